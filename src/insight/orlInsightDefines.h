#pragma once
// The conditional defines the compiler starts a file with (its version, the target's processor and
// system, the mode, the -d switches) and the evaluation of {$if} expressions over them.

#include <QHash>
#include <QString>
#include <QStringList>

struct TorlInsightTarget {
  QString Version = QStringLiteral("3.2.2"); // fpc -iV
  QString Cpu = QStringLiteral("x86_64");    // fpc -iTP
  QString Os = QStringLiteral("linux");      // fpc -iTO
  // What the installed compiler answers; the defaults above when it cannot be run.
  static TorlInsightTarget Detect();
};

class TorlInsightDefines {
public:
  TorlInsightDefines() = default;
  TorlInsightDefines(const TorlInsightTarget &target, const QString &mode, const QStringList &defines);

  void Define(const QString &name, const QString &value = QString());
  void Undefine(const QString &name);
  bool IsDefined(const QString &name) const { return FValues.contains(name.toUpper()); }
  // A macro's value ({$define Name:=Value}); empty for a plain define or none.
  QString Value(const QString &name) const { return FValues.value(name.toUpper()); }
  // {$mode X}: the mode's own define replaces the previous one's.
  void SetMode(const QString &mode);
  QString Mode() const { return FMode; }
  // The value of a {$if}/{$elseif} expression; an expression it cannot read is false.
  bool Evaluate(const QString &expression) const;

private:
  QHash<QString, QString> FValues; // upper-case names
  QString FMode;
};
