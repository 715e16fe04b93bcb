#pragma once
// Small helpers for tests that work on real files in temporary folders.

#include <QByteArray>
#include <QString>

// Writes bytes to a file, creating its folder; fails the test when it cannot.
void WriteTestFile(const QString &path, const QByteArray &bytes);
// The whole content of a file (empty when missing).
QByteArray ReadTestFile(const QString &path);
