// The German catalogue is carried in the program and used only for German.

#include "core/qvTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <gtest/gtest.h>

namespace {
QString Tr(const char *context, const char *text) {
  return QCoreApplication::translate(context, text);
}
} // namespace

TEST(Translations, GermanUsesTheCatalogueAndQtsOwn) {
  const QStringList installed = InstallTranslations(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(installed.contains("quorvel_de")) << installed.join(' ').toStdString();
  if (QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).exists("qtbase_de.qm")) {
    EXPECT_TRUE(installed.contains("qtbase_de"));
  }
  EXPECT_EQ(Tr("Quorvel", "There is no updates available."), "Es sind keine Aktualisierungen verfügbar.");
  EXPECT_EQ(Tr("Quorvel", "WHAT IS IT?"), "WAS IST DAS?");
  EXPECT_EQ(Tr("TZephrinFindDialog", "Find"), "Suchen");
  EXPECT_EQ(Tr("TqvMainForm", "Cannot build \"%1\": there is no such file.").arg("a.qpr"),
            "„a.qpr“ kann nicht erstellt werden: Diese Datei gibt es nicht.");
  RemoveTranslations();
  EXPECT_EQ(Tr("TZephrinFindDialog", "Find"), "Find");
}

TEST(Translations, WithoutACatalogueEveryTextStaysAsWritten) {
  for (const QLocale &locale :
       {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French), QLocale(QLocale::C)}) {
    EXPECT_TRUE(InstallTranslations(locale).isEmpty()) << locale.name().toStdString();
    EXPECT_EQ(Tr("Quorvel", "There is no updates available."), "There is no updates available.");
    EXPECT_EQ(Tr("TZephrinFindDialog", "Find"), "Find");
  }
  RemoveTranslations();
}
