#pragma once
// While an object of this class lives, SIGINT and SIGTERM no longer end the program at once: each
// one reaches OnSignal on the thread that owns the object, through its event loop, so that a running
// compile (which runs in a process group of its own and does not see a terminal's Ctrl+C) can be
// stopped first. The previous handlers come back when the object is destroyed. One object at a time.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TorlTerminationSignals : public QObject {
  Q_OBJECT
public:
  explicit TorlTerminationSignals(std::function<void(int signal)> onSignal, QObject *parent = nullptr);
  ~TorlTerminationSignals() override;

  // Whether the handlers are in place (false where the host has no such signals or a second object
  // was made while the first lives).
  bool Installed() const { return FInstalled; }

private:
  void Deliver();
  std::function<void(int)> FOnSignal;
  QSocketNotifier *FNotifier = nullptr;
  bool FInstalled = false;
};
