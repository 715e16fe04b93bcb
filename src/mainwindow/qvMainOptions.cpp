// The main window's option and help commands: the compiler path, run parameters, search path,
// default project location, environment variables, compile modes, code editor styles, file
// associations, the update check and the about window.

#include "mainwindow/qvMain.h"
#include "core/qvSettingKeys.h"

#include "core/orlAdvancedCore.h"
#include "associations/orlFileAssociations.h"
#include "core/orlSettings.h"
#include "editing/orlSynCodeEditorStylesPas.h"
#include "editing/orlSynCodeEditorStylesPasDialog.h"
#include "editing/qvCodeEditorStylesDialog.h"
#include "freepascal/qvCompileModesManagementDialog.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/orlCSVEditDialog.h"
#include "mainwindow/orlEnvironmentVariablesDialog.h"
#include "mainwindow/qvAbout.h"
#include "mainwindow/qvCompilerPathDialog.h"
#include "mainwindow/qvMainFrame.h"
#include "mainwindow/qvRunParametersDialog.h"
#include "webupdate/qvWebUpdate.h"
#include "ui/SpTBXInputBox.h"
#include "ui/zphActionList.h"
#include "ui/zphActions.h"
#include "ui/zphMessages.h"

#include <QCoreApplication>

// Builds the option and help commands. It adds a separator and a Set Compiler Path entry to the
// Options list, then binds each option action to a handler that opens a dialog or an input box and
// keeps the answer in the settings or in a member. The dialog handlers write back only when
// ShowModal answers 1, while the default project location takes whatever the input box returns.
// SetCompilerPath is also offered through OnCompilerPathWanted, so other code can ask for a
// compiler path and learn whether one is now set. The register and unregister commands share one
// lambda, which picks between the core's association methods and the direct registration calls.
void TqvMainForm::CreateOptionCommands() {
  // Added at start to the Options list: the compiler path.
  AddAction(al_actOptions, QStringLiteral("-"), true, -1, nullptr);
  actSetCompilerPath = AddAction(al_actOptions, tr("&Set Compiler Path..."), true, 0, nullptr);
  actSetCompilerPath->setObjectName(QStringLiteral("actSetCompilerPath"));
  Bind(actSetCompilerPath, [this]() { SetCompilerPath(); });
  // Callers get true only when the dialog was accepted and left a non-empty path; a cancel or an
  // emptied path answers false.
  OnCompilerPathWanted = [this]() { return SetCompilerPath(); };

  Bind(actSetRunParameters, [this]() {
    // Without an open project there is nothing to hold the parameters, so the command does
    // nothing.
    if (Project) TqvRunParametersDialog::Execute(this, *Project);
  });
  Bind(actSetSearchPath, [this]() {
    TorlCSVEditDialog dialog(this);
    dialog.SetTitleText(tr("Set Search Path..."));
    dialog.SetDelimitedText(Settings()->Read(QvSetting::SearchPath));
    // A cancelled dialog leaves both the stored search path and the language servers untouched.
    if (dialog.ShowModal() != 1) return;
    Settings()->Write(QvSetting::SearchPath, dialog.GetDelimitedText());
    UpdateInsightClients(); // the language servers look for units there too
  });
  Bind(actSetDefaultProjectLocation, [this]() {
    // The answer is kept in the member only; this handler writes nothing to the settings.
    DefaultProjectLocation = InputBox(tr("Set Default Project Location"), tr("Please, enter a new value:"),
                                      DefaultProjectLocation);
  });
  Bind(actSetEnvironmentVariables, [this]() {
    TorlEnvironmentVariablesDialog dialog(this);
    dialog.LoadVariables();
    // LoadVariables fills the dialog before it is shown, and the variables are applied only when
    // it is accepted.
    if (dialog.ShowModal() == 1) dialog.ApplyVariables();
  });

  // Code editor styles: Manage... in the style menu; editing one style goes through the collection.
  if (FCodeEditorStyles) TorlSynCodeEditorStylesPasDialog::InstallAsStyleEditor(*FCodeEditorStyles, this);

  // Both association commands share this lambda. The privilege check runs before the input box, so
  // no extension is asked for when it could not be written.
  const auto association = [this](bool doRegister) {
    if (!CanWriteFileAssociations()) {
      ShowError(tr("Insufficient Privileges to perform this operation."));
      return;
    }
    const QString extension = InputBox(doRegister ? tr("Register Association") : tr("Unregister Association"),
                                       tr("File Extension") + QLatin1Char(':'), QString())
                                  .trimmed();
    // An empty or whitespace-only answer, such as "  " trimmed to "", ends the command without
    // touching any association.
    if (extension.isEmpty()) return;
    // With a core present the change goes through it; otherwise the running executable's own path
    // is registered or unregistered directly.
    if (Core()) {
      if (doRegister)
        Core()->Associate(extension);
      else
        Core()->Unassociate(extension);
    } else if (doRegister) {
      RegisterFileAssociation(extension, QCoreApplication::applicationFilePath(), true, true);
    } else {
      UnregisterFileAssociation(extension, QCoreApplication::applicationFilePath(), true, true);
    }
  };
  Bind(actRegisterAssociation, [association]() { association(true); });
  Bind(actUnregisterAssociation, [association]() { association(false); });

  Bind(actCheckForUpdates, [this]() { TqvWebUpdate::CheckForUpdates(this, Settings()); });
  Bind(actAbout, [this]() { ShowAbout(this); });
}

bool TqvMainForm::SetCompilerPath() {
  QString path = CompilerPath;
  // Works on a copy, so a cancelled dialog leaves CompilerPath unchanged and returns false.
  if (!TqvCompilerPathDialog::Execute(this, path)) return false;
  CompilerPath = path;
  Settings()->Write(QvSetting::CompilerPath, path);
  UpdateActionStates();
  return !CompilerPath.isEmpty();
}

// Opens the compile modes dialog with the project's modes and its current mode preselected. On
// acceptance it saves the project and rebuilds the menus so they list the modes as they now stand.
void TqvMainForm::ManageCompileModes() {
  if (!Project) return;
  TqvCompileModesManagementDialog dialog(this);
  dialog.SetCompileModes(Project->CompileModes());
  dialog.SelectMode(Project->Options()->CompileMode);
  if (dialog.ShowModal() != 1) return;
  Project->Save();
  RebuildMenus();
}

// Shows the styles dialog with the style collection and the settings.
void TqvMainForm::ManageCodeEditorStyles() {
  if (!FCodeEditorStyles) return;
  TqvCodeEditorStylesDialog dialog(FCodeEditorStyles, Settings(), this);
  dialog.ShowModal();
  // Whatever the answer: a style may have been edited, renamed or deleted.
  ApplyEditorFontAndStyle();
  RebuildMenus();
}
