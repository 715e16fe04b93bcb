#pragma once
// Set Compiler Path: an edit for the compiler's path, a file chooser ("...") and Autodetect.

#include "ui/zphDialog.h"

#include <functional>

class TqvCompilerPathDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TqvCompilerPathDialog(QWidget *owner = nullptr);

  // Shows the dialog with path in its edit; on OK path becomes the edit's text and the answer is true.
  static bool Execute(QWidget *owner, QString &path);

  // The file chooser's filter: the compiler by name, then every file.
  static QString BrowseFilter();
  // Lets the user choose the compiler file; the edit gets the chosen path.
  void BrowseForCompiler();
  // Looks for an installed compiler; the edit gets its path, or an error box says none was found
  // and the edit keeps its text.
  void AutodetectCompiler();

  // Where the installed compiler's fixed folders are looked up (the file-system root when empty).
  QString FileSystemRoot;
  // Asks for a file (title, folder to start in, filter); empty when cancelled. Defaults to the
  // host's open-file dialog.
  std::function<QString(const QString &title, const QString &folder, const QString &filter)> ChooseFile;

  TSpTBXLabel *PathLabel = nullptr;
  TSpTBXEdit *CompilerPathEdit = nullptr;
  TSpTBXButton *BrowseButton = nullptr;
  TSpTBXButton *OkButton = nullptr;
  TSpTBXButton *CancelButton = nullptr;
  TSpTBXButton *AutodetectButton = nullptr;
};
