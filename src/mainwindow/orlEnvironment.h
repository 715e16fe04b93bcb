#pragma once
// The process environment as NAME=VALUE lines, reference expansion in values, and setting variables.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Answers a variable's value, or nothing when it is not set.
using TorlEnvironmentLookup = std::function<std::optional<QString>(const QString &name)>;

// "$NAME" and "${NAME}" (NAME: a letter or underscore, then letters, digits, underscores) replaced by
// the variable's value, in one pass. A reference to an unset variable, and any other "$", stay as
// they are.
QString ExpandPosixReferences(const QString &value, const TorlEnvironmentLookup &lookup);
// "%NAME%" replaced by the variable's value (names without case); an unset one stays as it is.
QString ExpandWindowsReferences(const QString &value, const TorlEnvironmentLookup &lookup);
// The host's form of the two above, looking up the process environment.
QString ExpandEnvironmentReferences(const QString &value);

// The part of a NAME=VALUE line before its first "=" (the whole line without one).
QString EnvironmentLineName(const QString &line);
// The part after the first "=" (empty without one).
QString EnvironmentLineValue(const QString &line);
// Whether two variable names are the same on this host (without case on Windows).
bool SameEnvironmentName(const QString &a, const QString &b);

// The process environment, one NAME=VALUE line per variable, in the environment's own order.
QStringList ProcessEnvironmentLines();
// Sets a variable of the process environment; false when the system refuses the name or value.
bool SetProcessEnvironmentVariable(const QString &name, const QString &value);
