#pragma once
// A pseudo terminal whose other end a program gets as its terminal when no terminal emulator shows
// it (the Output panel, a GUI program, or no emulator installed): what the program writes arrives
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

  // Opens the terminal; false with an error text when the system has none to give. With echo, the
  // terminal shows what is typed into it as a terminal does (for a program that reads its input);
  // without, only what the program writes comes out.
  bool Open(QString *error = nullptr, bool echo = false);
  // The path of the program's end ("/dev/pts/7"); empty until opened.
  QString SlaveName() const { return FSlaveName; }
  void Write(const QByteArray &bytes);
  // Reads what is waiting now (Output for it), as when the terminal signals it: for the last
  // words of a program that has just ended.
  void Read();
  // Relays between this terminal and another one (a terminal emulator's, "/dev/pts/3") until this
  // object goes: what the program writes is shown there, what is typed there reaches the program.
  // The other terminal passes every key on unchanged meanwhile and gets its settings back at the end.
  bool RelayTo(const QString &device, QString *error = nullptr);

Q_SIGNALS:
  void Output(const QString &text);

private:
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
