#pragma once
// A pseudo terminal whose other end the debugged program gets as its terminal when no terminal
// emulator shows it (a GUI program, or no emulator installed): what the program writes arrives
// as text, and nothing it writes can reach gdb's own output, which carries the machine interface.
//
// In a terminal emulator's window the program gets this terminal too, relayed to the window's: the
// window's terminal belongs to the shell waiting in it, so the program could not make it its own
// (gdb then writes a warning into the window), and Ctrl+C there would not reach it.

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
  // Relays between this terminal and another one (a terminal emulator's, "/dev/pts/3") until this
  // object goes: what the program writes is shown there, what is typed there reaches the program.
  // The other terminal passes every key on unchanged meanwhile and gets its settings back at the end.
  bool RelayTo(const QString &device, QString *error = nullptr);

Q_SIGNALS:
  void Output(const QString &text);

private:
  void Read();
  void ReadRelayed();
  void EndRelay();
  int FMaster = -1;
  int FRelayed = -1;
  QSocketNotifier *FRelayNotifier = nullptr;
  QByteArray FRelayedSettings; // the relayed terminal's termios, restored at the end
  int FSlaveKeeper = -1;       // keeps the terminal open between two programs
  QString FSlaveName;
  QSocketNotifier *FNotifier = nullptr;
  QStringDecoder FDecoder{QStringDecoder::Utf8};
};
