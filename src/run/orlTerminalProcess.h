#pragma once
// A program run on a pseudo terminal of its own, for the Output panel: the terminal is its standard
// input, output and error and its controlling terminal, in a session of its own, so what it writes
// comes out with its colours, typed input reaches its ReadLn, and a stop ends it with everything it
// started.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;
class QTimer;
class TorlPseudoTerminal;

class TorlTerminalProcess : public QObject {
  Q_OBJECT
public:
  explicit TorlTerminalProcess(QObject *parent = nullptr);
  ~TorlTerminalProcess() override;

  // Starts program with arguments in folder; false with an error text when no terminal could be
  // had or the program did not start. Only one program runs at a time.
  bool Start(const QString &program, const QStringList &arguments, const QString &folder, QString *error);
  bool IsRunning() const;
  qint64 ProcessId() const;
  // Bytes typed into the terminal (the terminal's line editing and echo apply).
  void Write(const QByteArray &bytes);
  // Ends the program's session: SIGTERM, then SIGKILL to what is left after a short grace.
  void Stop();

Q_SIGNALS:
  void Output(const QString &text);
  // After the last output. crashed: ended by a signal (exitCode then means nothing).
  void Finished(int exitCode, bool crashed);

private:
  void ProcessEnded();
  QProcess *FProcess = nullptr;
  std::unique_ptr<TorlPseudoTerminal> FTerminal;
  QTimer *FKillTimer = nullptr;
  qint64 FSession = 0;
  // The session a stop was asked for, killed whole once its grace is over.
  qint64 FStopped = 0;
};
