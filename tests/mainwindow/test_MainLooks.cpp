// The main window and the dialogs it opens as a user sees them in every skin: no caption cut off,
// every command that has a picture in a desktop IDE shows one.

#include "../looks/TextRoomCheck.h"
#include "../ui/ModalHelper.h"
#include "MainFormFixture.h"
#include "support/TestFiles.h"
#include "ui/zphActionList.h"
#include "ui/zphHeadless.h"
#include "ui/zphSkins.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace {
// Names come from GetSkinNames in the order it gives them.
QStringList Skins() {
  QStringList names;
  GetSkinNames(&names);
  return names;
}

// Opens a dialog through an action and checks it while it is shown.
QStringList CheckDialogOf(QAction *action) {
  // The handler runs while the dialog is shown, records its clipped captions and closes it; an
  // action that showed no dialog counts as a fault of its own.
  QStringList faults;
  bool seen = false;
  WhenModal([&faults, &seen](QDialog *dialog) {
    seen = true;
    faults = ClippedTexts(dialog);
    dialog->done(2);
  });
  action->trigger();
  // Lets a dialog the action opens through the event queue come up before seen is read.
  QApplication::processEvents();
  if (!seen) faults << action->objectName() + QStringLiteral(": no dialog was shown");
  return faults;
}
} // namespace

TEST(MainLooks, NoCaptionIsCutOffInTheWindowOrItsDialogsInAnySkin) {
  // Headless mode is off so the window and dialogs are laid out as on screen; the long folder name
  // gives the captions more text to fit.
  SetHeadless(false);
  MainFormServices services;
  QTemporaryDir dir;
  WriteTestFile(dir.filePath("a rather long project name/hello.qpr"), "program hello;\nbegin\nend.\n");
  TqvMainForm form(services.Context());
  form.OpenFile(dir.filePath("a rather long project name/hello.qpr"));
  form.resize(900, 650);
  form.show();
  // Each skin is applied, then the window and each listed dialog are checked; SCOPED_TRACE names
  // the skin in any failure.
  for (const QString &skin : Skins()) {
    SetSkin(skin);
    SCOPED_TRACE(skin.toStdString());
    QApplication::processEvents();
    EXPECT_EQ(ClippedTexts(&form), QStringList());
    for (QAction *action : {form.actNewConsoleProgram, form.actNewLibrary, form.actNewOther,
                            form.actSetRunParameters, form.actSetSearchPath, form.actSetEnvironmentVariables,
                            form.actSetCompilerPath, form.actManageCompileModes, form.actAbout})
      EXPECT_EQ(CheckDialogOf(action), QStringList()) << action->objectName().toStdString();
  }
  // A fixed skin is set again after the loop, so later tests do not run under whichever skin came
  // last.
  SetSkin("Office 2007 Blue");
  SetHeadless(true);
}

TEST(MainLooks, CommandsWithAPictureHaveOne) {
  MainFormServices services;
  TqvMainForm form(services.Context());
  const QStringList pictured = {"actNew",
                                "actOpen",
                                "actSaveFile",
                                "actSaveAllFiles",
                                "actCloseFile",
                                "actUndo",
                                "actRedo",
                                "actCut",
                                "actCopy",
                                "actPaste",
                                "actFindText",
                                "actReplaceText",
                                "actCompile",
                                "actBuild",
                                "actRun",
                                "actStop",
                                "actCompilerMessagesPanel",
                                "actFullScreen",
                                "actFormatSourceCode",
                                "actAbout",
                                "actNewConsoleProgram",
                                "actNewGUIProgram",
                                "actNewLibrary",
                                "actNewUnit",
                                "actNewInclude",
                                "actNewOther"};
  // ActionsWithoutPictures returns the listed names whose action lacks a picture, so an empty list
  // passes.
  EXPECT_EQ(ActionsWithoutPictures(&form, pictured), QStringList());
}
