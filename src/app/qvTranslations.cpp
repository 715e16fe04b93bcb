#include "app/qvTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<QTranslator>> GTranslators;

bool Install(const QLocale &locale, const QString &name, const QString &folder, QStringList &installed) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, name, QStringLiteral("_"), folder)) return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  installed << QFileInfo(translator->filePath()).completeBaseName();
  GTranslators.push_back(std::move(translator));
  return true;
}
} // namespace

QStringList InstallTranslations(const QLocale &locale) {
  RemoveTranslations();
  QStringList installed;
  // Only a language the program has a catalogue for changes anything, Qt's dialogs included, so a
  // window is never half in one language and half in another.
  if (!Install(locale, QStringLiteral("quorvel"), QStringLiteral(":/i18n"), installed)) return installed;
  Install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath), installed);
  return installed;
}

void RemoveTranslations() {
  for (const auto &translator : GTranslators)
    QCoreApplication::removeTranslator(translator.get());
  GTranslators.clear();
}
