// The main window as a user meets it: its first start, the state it keeps, the menus it rebuilds,
// the New commands, opening, reopening and closing files and projects.

#include "../ui/ModalHelper.h"
#include "MainFormFixture.h"
#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlException.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMainFrame.h"
#include "mainwindow/qvWelcomePageFrame.h"
#include "support/TestFiles.h"
#include "ui/zphActionList.h"
#include "ui/zphActions.h"
#include "ui/zphHeadless.h"
#include "ui/zphItemWithLocationDialog.h"
#include "ui/zphSideBar.h"
#include "ui/zphSkins.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Clicks the button of a box whose caption, without "&", is caption.
void Click(QDialog *box, const QString &caption) {
  // Each button's text has its "&" mnemonic markers removed before a case-insensitive comparison,
  // so "&Yes", "Yes" and "yes" all match "Yes". The first match is clicked.
  for (QPushButton *button : box->findChildren<QPushButton *>())
    if (button->text().remove(QLatin1Char('&')).compare(caption, Qt::CaseInsensitive) == 0) {
      button->click();
      return;
    }
  // If no button matches, the test fails and the box is rejected, so the modal loop still ends and
  // the test goes on.
  ADD_FAILURE() << "no button " << caption.toStdString() << " in " << box->windowTitle().toStdString();
  box->reject();
}

// Answers the next box with the button and counts the answer.
void Answer(const QString &caption, QStringList *asked = nullptr) {
  // The handler is registered through WhenModal for the next box that comes. When asked is given,
  // the texts of all its labels are joined with spaces before the click, so a test can check the
  // question with contains.
  WhenModal([caption, asked](QDialog *box) {
    if (asked) {
      QStringList texts;
      for (QLabel *label : box->findChildren<QLabel *>())
        texts << label->text();
      *asked << texts.join(QLatin1Char(' '));
    }
    Click(box, caption);
  });
}

// Separators become "-" so that a whole menu can be compared as one list of strings.
QStringList Captions(const QList<QAction *> &actions) {
  QStringList captions;
  for (QAction *action : actions)
    captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return captions;
}

// A key as xdotool names it ("ctrl+shift+s", "F9", "ctrl+KP_Divide").
QString XdotoolKey(const QKeySequence &key) {
  // Only the first combination of the sequence is used. Modifiers always come in the order ctrl,
  // shift, alt. For example, Ctrl+Shift+S gives "ctrl+shift+" and the one-letter text "S" lowered,
  // which is "ctrl+shift+s". F9 keeps its case because its text is longer than one character, and
  // "Del" becomes "Delete".
  const QKeyCombination k = key[0];
  QString name;
  if (k.keyboardModifiers() & Qt::ControlModifier) name += "ctrl+";
  if (k.keyboardModifiers() & Qt::ShiftModifier) name += "shift+";
  if (k.keyboardModifiers() & Qt::AltModifier) name += "alt+";
  // The keypad slash is checked before the portable text is taken, because that text alone would
  // not tell it apart from the main "/" key.
  if ((k.keyboardModifiers() & Qt::KeypadModifier) && k.key() == Qt::Key_Slash) return name + "KP_Divide";
  const QString plain = QKeySequence(k.key()).toString(QKeySequence::PortableText);
  if (plain == "/") return name + "slash";
  return name + (plain.size() == 1 ? plain.toLower() : plain == "Del" ? QStringLiteral("Delete") : plain);
}

// Each test gets one services object and one temporary folder. Settings written before NewForm are
// the ones the form reads when it is built.
class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Every test runs with headless off, and TearDown turns it on again.
    SetHeadless(false);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    SetHeadless(true);
    // Any WhenModal handler still waiting at the end counts as a failure, so each answer a test
    // prepares must be used by a real box.
    EXPECT_EQ(ForgetPendingModals(), 0) << "a box the test answered never came";
  }

  // Each call builds a new form on the same services, which is how a restart is imitated.
  std::unique_ptr<TqvMainForm> NewForm() { return std::make_unique<TqvMainForm>(services.Context()); }
  QString Write(const QString &name, const QByteArray &text) {
    WriteTestFile(dir.filePath(name), text);
    return dir.filePath(name);
  }
  QString Setting(const QString &section, const QString &key) {
    return services.settings->ReadString(section, key, QStringLiteral("<none>"));
  }

  MainFormServices services;
  QTemporaryDir dir;
};
} // namespace

TEST_F(MainWindowTest, FirstStartWithoutSettings) {
  auto form = NewForm();
  // With nothing open, the expected caption ends in a space.
  EXPECT_EQ(form->windowTitle(), "Quorvel 3.1 ");
  EXPECT_EQ(GetSkinName(), "Office 2007 Blue");
  EXPECT_FALSE(form->SideBar()->isHidden());
  EXPECT_FALSE(form->SideBarOnRight());
  EXPECT_TRUE(form->MessagesPanel()->isHidden());
  EXPECT_FALSE(form->actCompilerMessagesPanel->isChecked());
  EXPECT_TRUE(form->actSideBar->isChecked());
  // About three quarters of the screen's available area.
  const QSize available = form->screen()->availableGeometry().size();
  // A tolerance of two pixels allows for rounding. For an available area of 1920 by 1040, the
  // window is about 1440 by 780.
  EXPECT_NEAR(form->width(), available.width() * 3 / 4, 2);
  EXPECT_NEAR(form->height(), available.height() * 3 / 4, 2);
  EXPECT_EQ(form->DefaultProjectLocation, QDir::homePath() + "/NewProject");
  EXPECT_EQ(form->MainFrame()->CodeEditorStyleName(), "Classic");

  // The menu bar: seven menus; the Options list ends with the compiler path command.
  EXPECT_EQ(Captions(form->alMainMenu->Actions()),
            QStringList({"&File", "&Edit", "&Search", "&View", "&Project", "&Options", "&Help"}));
  // The command is on Ctrl with the keypad slash, not the main slash key.
  EXPECT_EQ(form->actCommentSelectedLines->shortcut(),
            QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Slash));
  EXPECT_TRUE(form->actions().contains(form->actGenerateGUID)) << "reachable by its shortcut";
  // Nothing open: editing, saving and project commands are off; New and Open are on.
  EXPECT_FALSE(form->actUndo->isEnabled());
  EXPECT_FALSE(form->actSaveAllFiles->isEnabled());
  EXPECT_FALSE(form->actCompile->isEnabled());
  EXPECT_TRUE(form->actOpen->isEnabled());
  EXPECT_FALSE(form->actReopen->isEnabled());

  // PrepareClose is what writes the window state. Each of the nine keys must exist afterwards,
  // even on a first start.
  form->PrepareClose();
  for (const char *key : {"Skin", "CompilerMessagesPanelVisibility", "SideBarVisibility", "SideBarOnRight",
                          "Maximized", "WindowLeft", "WindowTop", "WindowHeight", "WindowWidth"})
    EXPECT_NE(Setting("IDE", key), "<none>") << key;
  EXPECT_EQ(Setting("IDE", "SideBarVisibility"), "True");
  EXPECT_EQ(Setting("Options", "DefaultProjectLocation"), QDir::homePath() + "/NewProject");
}

TEST_F(MainWindowTest, StoredStateComesBackAfterARestart) {
  // These values stand in for what an earlier session stored.
  services.settings->WriteString("IDE", "SideBarOnRight", "True");
  services.settings->WriteString("IDE", "WindowWidth", "700");
  services.settings->WriteString("IDE", "WindowHeight", "x"); // unreadable: the window's own value
  services.settings->WriteString("IDE", "CompilerMessagesPanelVisibility", "True");
  {
    auto form = NewForm();
    EXPECT_TRUE(form->SideBarOnRight());
    EXPECT_EQ(form->width(), 700);
    // Width and height are read separately: 700 is taken, while the unreadable "x" leaves the
    // height at 480.
    EXPECT_EQ(form->height(), 480);
    EXPECT_TRUE(form->actCompilerMessagesPanel->isChecked());
    form->PrepareClose();
  }
  // Reload reads the settings again, as a restarted program would. The values written by
  // PrepareClose must match what was loaded.
  services.Reload();
  EXPECT_EQ(Setting("IDE", "SideBarOnRight"), "True");
  EXPECT_EQ(Setting("IDE", "WindowWidth"), "700");
  auto form = NewForm();
  EXPECT_TRUE(form->SideBarOnRight());
  // The right edge of the side bar meets the title bar's width, so the bar really sits on the
  // right.
  EXPECT_EQ(form->SideBar()->x() + form->SideBar()->width(), form->TitleBar()->width());
}

TEST_F(MainWindowTest, MaximizedWindowNeitherReadsNorWritesBounds) {
  services.settings->WriteString("IDE", "Maximized", "True");
  services.settings->WriteString("IDE", "WindowWidth", "777");
  auto form = NewForm();
  EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
  // A maximized window ignores the stored width.
  EXPECT_NE(form->width(), 777);
  // The sentinel is written after the form is built. If PrepareClose wrote bounds while maximized,
  // it would overwrite the sentinel.
  services.settings->WriteString("IDE", "WindowLeft", "sentinel");
  form->PrepareClose();
  EXPECT_EQ(Setting("IDE", "WindowLeft"), "sentinel");
  EXPECT_EQ(Setting("IDE", "Maximized"), "True");
}

TEST_F(MainWindowTest, SkinAndStyleMenus) {
  auto form = NewForm();
  QAction *graphite = nullptr;
  for (QAction *action : form->al_actSkin->Actions())
    if (action->text() == "Graphite") graphite = action;
  ASSERT_NE(graphite, nullptr);
  // Triggering the entry applies the skin and stores it at once, with no close needed.
  graphite->trigger();
  EXPECT_EQ(GetSkinName(), "Graphite");
  EXPECT_EQ(Setting("IDE", "Skin"), "Graphite");

  // Opening a project rebuilds the menus: the chosen skin stays checked.
  form->OpenFile(Write("p/hello.qpr", "program hello;\nbegin\nend.\n"));
  QStringList checked;
  for (QAction *action : form->al_actSkin->Actions())
    if (action->isChecked()) checked << action->text();
  EXPECT_EQ(checked, QStringList{"Graphite"});

  // A stored style without a file: "Classic" is the checked one.
  services.settings->WriteString("Editor", "CodeEditorStyle", "Gone");
  // A real style file exists besides the built-in "Classic", while the stored name "Gone" has
  // none.
  WriteTestFile(services.home.filePath("Styles/Dark.ces"), "[Editor]\nBackground=0\n");
  form->RebuildMenus();
  checked.clear();
  for (QAction *action : form->al_actCodeEditorStyle->Actions())
    if (action->isChecked()) checked << action->text();
  EXPECT_EQ(checked, QStringList{"Classic"});
  // The skin is read through free functions rather than through the form, so the default is set
  // back for the tests that follow.
  SetSkin("Office 2007 Blue");
}

TEST_F(MainWindowTest, StyleChangeReachesEveryOpenEditor) {
  auto form = NewForm();
  // The file is put in the Styles folder under the services' home. RebuildMenus then lists "Red"
  // as an entry.
  WriteTestFile(services.home.filePath("Styles/Red.ces"), "[Editor]\nBackground=255\n");
  form->RebuildMenus();
  form->OpenFile(Write("a.pas", "unit a;\ninterface\nimplementation\nend.\n"));
  form->OpenFile(Write("b.pas", "unit b;\ninterface\nimplementation\nend.\n"));
  ASSERT_EQ(form->MainFrame()->EditorCount(), 2);
  for (QAction *action : form->al_actCodeEditorStyle->Actions())
    if (action->text() == "Red") {
      action->trigger();
      break;
    }
  // Pending events are processed before the open editors are checked.
  QApplication::processEvents();
  EXPECT_EQ(Setting("Editor", "CodeEditorStyle"), "Red");
  for (int i = 0; i < 2; ++i) {
    auto *editor = qobject_cast<TqvCodeEditorFrame *>(form->MainFrame()->EditorAt(i));
    // The default style's background must be the 255 from the file's Background line, in both
    // editors.
    EXPECT_EQ(
        editor->Editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT),
        255)
        << i;
  }
}

TEST_F(MainWindowTest, NewItemsWriteTheirTemplates) {
  struct Case {
    // A pointer to member lets each case name the action that the form then triggers.
    QAction *TqvMainForm::*action;
    QString typed;
    QString file;
    QByteArray bytes;
  };
  // Templates use CRLF line ends and end with a line break. Include and other files are written
  // empty.
  const Case cases[] = {
      {&TqvMainForm::actNewConsoleProgram, "Hello", "Hello.qpr",
       "program Hello;\r\n{$APPTYPE CONSOLE}\r\nbegin\r\n\r\nend.\r\n"},
      {&TqvMainForm::actNewGUIProgram, "Win", "Win.qpr",
       "program Win;\r\n{$APPTYPE GUI}\r\nbegin\r\n\r\nend.\r\n"},
      {&TqvMainForm::actNewLibrary, "Lib", "Lib.qpr", "library Lib;\r\nbegin\r\n\r\nend.\r\n"},
      {&TqvMainForm::actNewUnit, "Tools.pp", "Tools.pp",
       "unit Tools;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n"},
      {&TqvMainForm::actNewInclude, "defs", "defs.inc", ""},
      {&TqvMainForm::actNewOther, "notes", "notes", ""},
  };
  auto form = NewForm();
  for (const Case &c : cases) {
    const QString folder = dir.filePath("work/" + c.typed); // created with its parents
    QString title;
    // The handler types the name and folder into the item dialog and presses OK. It also records
    // the title so it can be checked below.
    WhenModal([&](QDialog *dialog) {
      auto *item = qobject_cast<TZephrinItemWithLocationDialog *>(dialog);
      // An ASSERT inside the lambda only leaves the lambda, not the test.
      ASSERT_NE(item, nullptr);
      title = dialog->windowTitle();
      item->SetItemName(c.typed);
      item->SetLocation(folder);
      item->OkButton->click();
    });
    (form.get()->*c.action)->trigger();
    // The file name comes from what was typed: "defs" gets ".inc", "Tools.pp" keeps its own
    // extension, and "notes" stays without one.
    const QString path = folder + "/" + c.file;
    EXPECT_EQ(ReadTestFile(path), c.bytes) << c.file.toStdString();
    EXPECT_TRUE(title.endsWith("...")) << title.toStdString();
  }
  // Each program replaced the project before it; the unit Tools.pp (named like a program), the
  // include and the other file opened as editors beside the last one.
  ASSERT_NE(form->Project, nullptr);
  // Lib.qpr was the last program created, so it is the current project.
  EXPECT_EQ(QFileInfo(form->Project->FileName).fileName(), "Lib.qpr");
  EXPECT_EQ(form->MainFrame()->EditorCount(), 4) << "Lib.qpr, Tools.pp, defs.inc and notes";

  // An existing file: No leaves it untouched.
  const QString existing = dir.filePath("work/Hello/Hello.qpr");
  WriteTestFile(existing, "keep");
  // "No" to the overwrite question makes CreateFileWithText return false and leaves the file as it
  // was.
  Answer("No");
  EXPECT_FALSE(form->CreateFileWithText(existing, "program x;"));
  EXPECT_EQ(ReadTestFile(existing), "keep");
}

TEST_F(MainWindowTest, ClosingWithTwoModifiedFilesAndCancelOnTheSecondQuestion) {
  auto form = NewForm();
  const QString a = Write("a.pas", "unit a;\n"), b = Write("b.pas", "unit b;\n");
  form->OpenFile(a);
  form->OpenFile(b);
  for (int i = 0; i < 2; ++i)
    qobject_cast<TqvCodeEditorFrame *>(form->MainFrame()->EditorAt(i))->Editor->insert("changed ");
  QStringList asked;
  Answer("Yes", &asked); // b.pas, the right-most tab, is saved first
  Answer("Cancel", &asked);
  // When a save question is cancelled, close returns false and CloseCancelled is set.
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->CloseCancelled);
  // Cancel keeps every file open, the one already saved too.
  ASSERT_EQ(form->MainFrame()->EditorCount(), 2);
  // Index 1 is b.pas, which was saved before Cancel and so is no longer modified.
  EXPECT_FALSE(form->MainFrame()->EditorAt(1)->Modified());
  EXPECT_TRUE(form->MainFrame()->EditorAt(0)->Modified());
  EXPECT_EQ(ReadTestFile(b), "changed unit b;\n");
  EXPECT_EQ(ReadTestFile(a), "unit a;\n");
  // Exactly two questions were asked, b.pas first and then a.pas.
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked.at(0).contains("Do you want to save the changes to b.pas?")) << asked.at(0).toStdString();
  EXPECT_TRUE(asked.at(1).contains("Do you want to save the changes to a.pas?")) << asked.at(1).toStdString();
}

TEST_F(MainWindowTest, TabMenuOnTheWelcomePageAndOnAnEditor) {
  auto form = NewForm();
  form->MainFrame()->ShowWelcomePage();
  // On the welcome page, the tab menu offers no Edit or Search command.
  form->MainFrame()->PrepareTabsPopup();
  for (QAction *action : form->MainFrame()->TabsPopup->actions())
    EXPECT_FALSE(form->al_actEdit->Contains(action) || form->al_actSearch->Contains(action))
        << action->text().toStdString();

  form->OpenFile(Write("a.pas", "unit a;\n"));
  form->MainFrame()->PrepareTabsPopup();
  const QStringList captions = Captions(form->MainFrame()->TabsPopup->actions());
  // On an editor tab, the menu starts with Undo, and a separator comes right before Find.
  ASSERT_GE(captions.size(), 3);
  EXPECT_EQ(captions.first(), "&Undo");
  EXPECT_EQ(captions.at(captions.indexOf("&Find...") - 1), "-");
}

TEST_F(MainWindowTest, ReopenMenuAndWelcomePageListTheNewestFirst) {
  auto form = NewForm();
  QStringList paths;
  for (int i = 0; i < 3; ++i) {
    // Each project gets its own folder, p0 to p2.
    paths << Write(QStringLiteral("p%1/prog%1.qpr").arg(i), "program p;\nbegin\nend.\n");
    form->OpenFile(paths.last());
  }
  QList<QAction *> slots;
  for (QAction *action : form->al_actReopen->Actions())
    if (action->isVisible() && action->text() != "-" && action->text() != "Clear") slots << action;
  ASSERT_EQ(slots.size(), 3);
  EXPECT_EQ(slots.first()->text(), paths.last());
  // The list always has eleven actions, however many projects are stored.
  EXPECT_EQ(form->al_actReopen->Count(), 11) << "nine slots, a separator and Clear";
  QTreeWidget *tree = form->MainFrame()->WelcomePage->RecentProjects->Tree;
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "prog2.qpr");
  // The first child line of a project item is its folder, with a trailing slash.
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QFileInfo(paths.last()).absolutePath() + "/");

  // This brings the total to eleven projects opened, two more than the nine slots.
  for (int i = 3; i < 11; ++i)
    form->OpenFile(Write(QStringLiteral("p%1/prog%1.qpr").arg(i), "program p;\nbegin\nend.\n"));
  int visible = 0;
  for (QAction *action : form->al_actReopen->Actions())
    visible += action->isVisible() && ActionTag(action) == 0;
  EXPECT_EQ(visible, 9);
  // The newest project, prog10, takes the first slot.
  EXPECT_EQ(form->al_actReopen->Action(0)->text(), dir.filePath("p10/prog10.qpr"));

  // Clicking a name on the welcome page reopens that project.
  tree = form->MainFrame()->WelcomePage->RecentProjects->Tree;
  // The items run from newest to oldest: prog10, prog9, prog8. So index 2 reopens prog8.
  Q_EMIT tree->itemClicked(tree->topLevelItem(2), 0);
  QApplication::processEvents();
  EXPECT_EQ(form->Project->FileName, dir.filePath("p8/prog8.qpr"));

  // Clear asks for confirmation. "Yes" empties the list, which disables Reopen and empties the
  // welcome page's tree.
  Answer("Yes");
  form->al_actReopen->Actions().last()->trigger(); // Clear
  QApplication::processEvents();
  EXPECT_FALSE(form->actReopen->isEnabled());
  EXPECT_EQ(form->MainFrame()->WelcomePage->RecentProjects->Tree->topLevelItemCount(), 0);
}

TEST_F(MainWindowTest, MissingRecentProjectCanBeDeletedOrRenamed) {
  auto form = NewForm();
  const QString gone = dir.filePath("gone/gone.qpr"), other = dir.filePath("other.qpr");
  // The list keeps the order of Add: other, gone, then last.
  services.recents->Add(other);
  services.recents->Add(gone);
  services.recents->Add(dir.filePath("last.qpr"));
  form->RebuildMenus();

  QString title;
  // The box offers a choice that cannot be typed over. Choosing Rename leads to a second box for
  // the new path, whose handler is registered inside the first one's.
  WhenModal([&](QDialog *box) {
    title = box->windowTitle();
    auto *combo = box->findChild<QComboBox *>("InputCombo");
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    combo->setCurrentText("Rename");
    Click(box, "OK");
    WhenModal([&](QDialog *edit) {
      edit->findChild<QLineEdit *>("InputEdit")->setText(dir.filePath("renamed.qpr"));
      Click(edit, "OK");
    });
  });
  form->OpenFile(gone);
  // This is the exact title the code shows for a missing item.
  EXPECT_EQ(title, "The item does not longer exists.");
  QStringList list;
  services.recents->GetList(&list);
  // The renamed path keeps the place that gone.qpr had in the list.
  EXPECT_EQ(list, QStringList({other, dir.filePath("renamed.qpr"), dir.filePath("last.qpr")}));

  WhenModal([&](QDialog *box) {
    box->findChild<QComboBox *>("InputCombo")->setCurrentText("Delete");
    Click(box, "OK");
  });
  // other.qpr was never written either, so opening it asks the same question, and Delete removes
  // it.
  form->OpenFile(other);
  services.recents->GetList(&list);
  EXPECT_EQ(list, QStringList({dir.filePath("renamed.qpr"), dir.filePath("last.qpr")}));
}

TEST_F(MainWindowTest, OpeningFilesCloseAllAndGoTo) {
  auto form = NewForm();
  const QString a = Write("a.pas", "unit a;\n\n\n\n\nend.\n");
  form->OpenFile(a);
  // Opening the same path twice leaves a single tab.
  form->OpenFile(a);
  form->OpenFile("a.pas"); // a bare name that is no file here: nothing happens
  EXPECT_EQ(form->MainFrame()->EditorCount(), 1);
  // OpenInEditor, given the bare name, matches the tab that is already open.
  form->MainFrame()->OpenInEditor("a.pas", false, false); // the bare name finds the open tab
  EXPECT_EQ(form->MainFrame()->EditorCount(), 1);
  auto *editor = form->ActiveCodeEditor();
  ASSERT_NE(editor, nullptr);
  for (const char *typed : {"x", "", "-3"}) {
    WhenModal([typed](QDialog *box) {
      box->findChild<QLineEdit *>("InputEdit")->setText(typed);
      Click(box, "OK");
    });
    form->actGoto->trigger();
    int column = 0, line = 0;
    editor->GetCaretPosition(column, line);
    EXPECT_EQ(line, 1) << typed;
  }
  WhenModal([](QDialog *box) {
    box->findChild<QLineEdit *>("InputEdit")->setText("4");
    Click(box, "OK");
  });
  form->actGoto->trigger();
  int column = 0, line = 0;
  editor->GetCaretPosition(column, line);
  EXPECT_EQ(line, 4);

  form->OpenFile(Write("c.pas", "unit c;\n"));
  form->MainFrame()->ShowWelcomePage();
  // Close All closes every editor even while the welcome page is the active tab.
  form->actCloseAllFiles->trigger();
  EXPECT_EQ(form->MainFrame()->EditorCount(), 0);
  EXPECT_EQ(form->MainFrame()->TabControl->count(), 1) << "the welcome page stays";
  EXPECT_FALSE(form->actCloseAllFiles->isEnabled());
}

// Any text file opens, plain when it is no Pascal source; a unit named like a program stays an
// editor; a folder or an unreadable file is refused with its name, and no tab stands for it.
TEST_F(MainWindowTest, AnyTextFileOpensAndWhatCannotBeReadIsRefused) {
  auto form = NewForm();
  // None of these names has a Pascal extension, so each opens in a plain editor with no lexer.
  for (const char *name : {"notes.txt", "README.md", "setup.ini", "Makefile"}) {
    form->OpenFile(Write(name, "some text\n"));
    ASSERT_NE(form->ActiveCodeEditor(), nullptr) << name;
    EXPECT_EQ(form->ActiveCodeEditor()->FileName(), dir.filePath(name));
    EXPECT_EQ(form->ActiveCodeEditor()->Editor->lexer(), nullptr) << name;
  }
  EXPECT_EQ(form->MainFrame()->EditorCount(), 4);

  // The directive and the two comments come before "Unit", yet the file is still recognised as a
  // unit. It opens as an editor with a lexer, sets no project and writes no fp.cfg.
  form->OpenFile(Write(
      "tools.pp", "{$mode objfpc}\n// a unit\n(* named like a program *)\nUnit tools;\ninterface\nend.\n"));
  EXPECT_EQ(form->Project, nullptr);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("fp.cfg")));
  ASSERT_NE(form->ActiveCodeEditor(), nullptr);
  EXPECT_NE(form->ActiveCodeEditor()->Editor->lexer(), nullptr);
  // The word "unit" inside the braces comment is skipped, and "program" makes this file the
  // project.
  form->OpenFile(Write("hello.pp", "{ unit in a comment }\nprogram hello;\nbegin end.\n"));
  ASSERT_NE(form->Project, nullptr);
  EXPECT_EQ(form->Project->FileName, dir.filePath("hello.pp"));

  const int tabs = form->MainFrame()->EditorCount();
  // A folder named like a Pascal file is refused with an EFileError that names it.
  QDir(dir.path()).mkdir("folder.pas");
  try {
    form->OpenFile(dir.filePath("folder.pas"));
    ADD_FAILURE() << "no error";
  } catch (const EFileError &e) {
    EXPECT_TRUE(e.Message().contains("folder")) << e.Message().toStdString();
  }
  // Root can read a file without read permission, so this check is skipped when running as root.
  if (geteuid() != 0) {
    const QString locked = Write("locked.pas", "unit locked;\n");
    // Only the owner's write permission is left, so the file cannot be read.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    try {
      form->OpenFile(locked);
      ADD_FAILURE() << "no error";
    } catch (const EFileError &e) {
      EXPECT_TRUE(e.Message().contains(locked)) << e.Message().toStdString();
    }
  }
  // Neither refused path added a tab.
  EXPECT_EQ(form->MainFrame()->EditorCount(), tabs);
}

// File > New > Text File is untitled until Save asks its name.
TEST_F(MainWindowTest, UntitledTextFile) {
  auto form = NewForm();
  form->actNewTextFile->trigger();
  TqvCodeEditorFrame *editor = form->ActiveCodeEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->FileName().isEmpty());
  EXPECT_EQ(editor->TabCaption(), "Untitled");
  // A new untitled file counts as modified before anything is typed, and Save As is on for it.
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(editor->Editor->lexer(), nullptr);
  EXPECT_TRUE(form->actSaveAs->isEnabled());
}

TEST_F(MainWindowTest, FileChangedOnDiskIsReloaded) {
  auto form = NewForm();
  const QString a = Write("a.pas", "unit a;\n");
  form->OpenFile(a);
  auto *editor = form->ActiveCodeEditor();
  // Another program writes the file (a second later, so the time stamp differs).
  QFile file(a);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("unit changed;\n");
  file.flush();
  // The time stamp is set a few seconds ahead so it differs from the one seen when the file was
  // opened.
  file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  file.close();
  // The editor has no changes of its own, so the file is reloaded without asking.
  form->CheckFilesChangedOnDisk();
  EXPECT_EQ(editor->Editor->text(), "unit changed;\n");

  // With changes of its own the user is asked; No keeps the text in the editor.
  editor->Editor->insert("mine ");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("unit third;\n");
  file.flush();
  file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
  file.close();
  // "No" keeps the editor's own text, and the editor stays modified.
  Answer("No");
  form->CheckFilesChangedOnDisk();
  EXPECT_EQ(editor->Editor->text(), "mine unit changed;\n");
  EXPECT_TRUE(editor->Modified());
}

TEST_F(MainWindowTest, EveryWindowShortcutWinsOverTheEditorAndHasARowInTheKeyTest) {
  auto form = NewForm();
  form->OpenFile(Write("hello.qpr", "program hello;\nbegin\nend.\n")); // the Mode menu's command too
  TorlSynEdit *editor = form->ActiveCodeEditor()->Editor;
  // The key script is found relative to QUORVEL_TEST_DATA.
  QFile script(QDir::cleanPath(QStringLiteral(QUORVEL_TEST_DATA "/../../e2e/shortcuts.sh")));
  ASSERT_TRUE(script.open(QIODevice::ReadOnly));
  const QString rows = QString::fromUtf8(script.readAll());

  const QList<QKeySequence> keys = form->WindowShortcuts();
  ASSERT_GT(keys.size(), 30);
  for (QAction *action : form->actions()) {
    const bool enabled = action->isEnabled();
    // Each action is enabled for the check and set back to its earlier state afterwards.
    action->setEnabled(true); // as while a project is open, a compile runs...
    for (const QKeySequence &key : action->shortcuts()) {
      // A ShortcutOverride the editor leaves unaccepted lets the key go on to the window's
      // shortcut.
      QKeyEvent override(QEvent::ShortcutOverride, key[0].key(), key[0].keyboardModifiers());
      override.setAccepted(false);
      QCoreApplication::sendEvent(editor, &override);
      EXPECT_FALSE(override.isAccepted()) << "the editor takes " << key.toString().toStdString();
      // Rows in the script look like "row ctrl+shift+s ", which is why the key's name is wrapped
      // in a line break and a space.
      EXPECT_TRUE(rows.contains("\nrow " + XdotoolKey(key) + " ", Qt::CaseInsensitive))
          << "no row for " << XdotoolKey(key).toStdString() << " in shortcuts.sh";
    }
    action->setEnabled(enabled);
  }

  // What the editor still binds to a window key does what the window's command does; Duplicate
  // moved from Ctrl+D (Format Source Code) to Ctrl+Shift+D.
  const QList<QsciCommand::Command> same = {
      QsciCommand::Undo,  QsciCommand::Redo,   QsciCommand::SelectionCut, QsciCommand::SelectionCopy,
      QsciCommand::Paste, QsciCommand::Delete, QsciCommand::SelectAll};
  // Both the key and the alternate key of each editor command are checked. A value of 0 means no
  // key is bound.
  for (const QsciCommand *command : editor->standardCommands()->commands()) {
    for (const int bound : {command->key(), command->alternateKey()}) {
      if (bound && keys.contains(QKeySequence(bound))) {
        EXPECT_TRUE(same.contains(command->command())) << command->description().toStdString();
      }
    }
  }
  // The key is compared as the combined integer of the modifiers and D.
  EXPECT_EQ(editor->standardCommands()->find(QsciCommand::SelectionDuplicate)->key(),
            QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D).toCombined());
}

// At 640 by 480 with the messages panel left high, the editor still shows at least 15 lines: the
// panel gives way.
TEST_F(MainWindowTest, SmallWindowKeepsFifteenEditorLines) {
  // The panel starts visible and 400 pixels high, which is more than a 480-pixel window can give
  // it.
  services.settings->WriteString("IDE", "CompilerMessagesPanelVisibility", "True");
  services.settings->WriteString("IDE", "CompilerMessagesPanelHeight", "400");
  auto form = NewForm();
  form->OpenFile(Write("small.pas", "unit small;\ninterface\nimplementation\nend.\n"));
  form->resize(640, 480);
  form->show();
  // The test waits until the window is exposed and pending events have run, so the layout has real
  // sizes.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QApplication::processEvents();
  TqvCodeEditorFrame *editor = form->ActiveCodeEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(form->MessagesPanel()->isVisible());
  EXPECT_LE(form->height(), 480);
  // SCI_LINESONSCREEN counts the whole lines the editor shows.
  EXPECT_GE(editor->Editor->SendScintilla(QsciScintilla::SCI_LINESONSCREEN), 15);
  form->PrepareClose();
}
