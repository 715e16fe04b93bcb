// The German catalogue is carried in the program and used only for German.

#include "app/qvTranslations.h"
#include "mainwindow/qvNewItems.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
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
  EXPECT_EQ(Tr("zphTranslate", "There is no updates available."),
            "Es sind keine Aktualisierungen verfügbar.");
  EXPECT_EQ(Tr("zphTranslate", "WHAT IS IT?"), "WAS IST DAS?");
  EXPECT_EQ(Tr("TZephrinFindDialog", "Find"), "Suchen");
  EXPECT_EQ(Tr("TqvMainForm", "Cannot build \"%1\": there is no such file.").arg("a.qpr"),
            "„a.qpr“ kann nicht erstellt werden: Diese Datei gibt es nicht.");
  RemoveTranslations();
  EXPECT_EQ(Tr("TZephrinFindDialog", "Find"), "Find");
}

// The New commands' texts live in a table outside any class; each must still reach the catalogue in
// the main window's context, where the window translates them ("&Unit" stays "&Unit" in German, so the
// catalogue itself is asked rather than comparing with the source).
TEST(Translations, NewItemTextsAreInTheGermanCatalogue) {
  QTranslator german;
  ASSERT_TRUE(german.load(QLocale(QLocale::German, QLocale::Germany), "quorvel", "_", ":/i18n"));
  for (const TqvNewItem &item : NewItems())
    for (const QString &text : {item.Caption, item.Title, item.NameCaption, item.LocationCaption})
      EXPECT_FALSE(german.translate("TqvMainForm", qPrintable(text)).isEmpty()) << text.toStdString();
  EXPECT_EQ(german.translate("TqvMainForm", qPrintable(NewItem(TqvNewItemKind::ConsoleProgram).Caption)),
            "&Konsolenprogramm");
}

TEST(Translations, WithoutACatalogueEveryTextStaysAsWritten) {
  for (const QLocale &locale :
       {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French), QLocale(QLocale::C)}) {
    EXPECT_TRUE(InstallTranslations(locale).isEmpty()) << locale.name().toStdString();
    EXPECT_EQ(Tr("zphTranslate", "There is no updates available."), "There is no updates available.");
    EXPECT_EQ(Tr("TZephrinFindDialog", "Find"), "Find");
  }
  RemoveTranslations();
}
