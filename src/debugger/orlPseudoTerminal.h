#pragma once
// A pseudo terminal whose other end the debugged program gets as its terminal when no terminal
// emulator shows it (a GUI program, or no emulator installed): what the program writes arrives
// as text, and nothing it writes can reach gdb's own output, which carries the machine interface.

#include <QObject>
#include <QString>
#include <QStringDecoder>

class QSocketNotifier;

class TorlPseudoTerminal : public QObject {
  Q_OBJECT
public:
  explicit TorlPseudoTerminal(QObject *parent = nullptr);
  ~TorlPseudoTerminal() override;

  // Opens the terminal; false with an error text when the system has none to give.
  bool Open(QString *error = nullptr);
  // The path of the program's end ("/dev/pts/7"); empty until opened.
  QString SlaveName() const { return FSlaveName; }
  void Write(const QByteArray &bytes);

Q_SIGNALS:
  void Output(const QString &text);

private:
  void Read();
  int FMaster = -1;
  int FSlaveKeeper = -1; // keeps the terminal open between two programs
  QString FSlaveName;
  QSocketNotifier *FNotifier = nullptr;
  QStringDecoder FDecoder{QStringDecoder::Utf8};
};
