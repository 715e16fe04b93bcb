#pragma once
// The program's language: its own catalogue and Qt's, for the locale's language when there is one.

#include <QLocale>
#include <QStringList>

// Installs the program's catalogue (compiled in) and Qt's own catalogue for the standard dialogs
// for the locale's language. Without a catalogue of that language every text stays as written.
// Answers the catalogues installed ("quorvel_de", "qtbase_de").
QStringList InstallTranslations(const QLocale &locale = QLocale());
// Removes what InstallTranslations installed.
void RemoveTranslations();
