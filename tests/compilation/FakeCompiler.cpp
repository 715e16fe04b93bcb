/*
 * Writes a bash script with the given body into a folder, marks it executable for its owner and
 * returns its path.
 */
#include "FakeCompiler.h"

#include "support/TestFiles.h"

#include <QFile>

QString WriteFakeCompiler(const QString &folder, const QString &name, const QString &body) {
  const QString path = folder + QLatin1Char('/') + name;
  WriteTestFile(path, ("#!/bin/bash\n" + body + "\n").toUtf8());
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  return path;
}
