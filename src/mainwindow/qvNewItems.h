#pragma once
// The kinds of new item the New commands create: their dialog texts, file names and templates.

#include <QByteArray>
#include <QString>
#include <array>

enum class TqvNewItemKind { ConsoleProgram, GUIProgram, Library, Unit, Include, Other };

struct TqvNewItem {
  TqvNewItemKind Kind;
  QString ActionName; // the New command's action
  QString Caption;    // the New command's caption
  QString Title;      // the dialog's title, without the trailing "..."
  QString NameCaption;
  QString LocationCaption;
  QString InitialName;
  QString DefaultExtension; // appended when the typed name has none; empty for "Other"
  QString Template;         // "%s" stands for the name without its extension; "\n" breaks lines
};

const std::array<TqvNewItem, 6> &NewItems();
const TqvNewItem &NewItem(TqvNewItemKind kind);

// The new file's path: the folder, a separator and the name, with the default extension appended when
// the name has none (an extension the user typed stays). "Other" takes the name exactly as typed.
QString NewItemPath(const TqvNewItem &item, const QString &folder, const QString &name);
// The template with "%s" replaced by name without its extension.
QString NewItemContent(const TqvNewItem &item, const QString &name);
// Text written as lines: every line, the last included, followed by CR LF; no text gives no bytes.
QByteArray TextFileBytes(const QString &text);
