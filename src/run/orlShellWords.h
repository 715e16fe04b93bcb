#pragma once
// Splits a text into words the way a POSIX shell does before it runs a command: blanks separate,
// single quotes keep everything, double quotes keep everything but a backslash before $ ` " \ or a
// line end, and a backslash outside quotes keeps the next character. Nothing is expanded: "$HOME",
// "*" and ";" stay as they are, since no shell is involved.

#include <QString>
#include <QStringList>

// True and the words, or false and an error text (a quote left open).
bool SplitShellWords(const QString &text, QStringList &words, QString *error = nullptr);
