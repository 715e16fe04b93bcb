// Renders the dialogs and panels of the libraries in a skin to PNG files, to look at them without a
// display: looks_shots <folder> [skin...]. Not a test; the pictures are for a person.

#include "compilation/orlCompilerMessagesPanel.h"
#include "editing/orlDiffView.h"
#include "editing/orlEditorsFrame.h"
#include "editing/orlInformationBar.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "editing/zphFindDialog.h"
#include "editing/zphReplaceDialog.h"
#include "ui/SpTBXInputBox.h"
#include "ui/SpTBXMessageDlg.h"
#include "ui/zphHeadless.h"
#include "ui/zphIcons.h"
#include "ui/zphItemWithLocationDialog.h"
#include "ui/zphSideBar.h"
#include "ui/zphSkins.h"
#include "ui/zphVstDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>

namespace {

// Shows the widget so it lays out and paints, grabs it, and hides it again. The file name is the
// skin lower-cased with spaces turned into hyphens, then the name: "Office 2007 Blue" and "find"
// give office-2007-blue-find.png in the folder. A failed write is reported on stderr but does not
// stop the run.
void Save(QWidget *w, const QString &folder, const QString &skin, const QString &name) {
  w->show();
  QApplication::processEvents();
  QString file = skin;
  file.replace(u' ', u'-');
  file = QDir(folder).filePath(file.toLower() + u'-' + name + QStringLiteral(".png"));
  if (!w->grab().save(file)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  w->hide();
}

// Saves the next modal box once it is up, then closes it.
void SaveNextModal(const QString &folder, const QString &skin, const QString &name) {
  // The timer fires inside the modal box's own event loop; until a modal dialog is active, it
  // schedules itself again every 50 ms.
  QTimer::singleShot(50, qApp, [folder, skin, name]() {
    auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!box) {
      SaveNextModal(folder, skin, name);
      return;
    }
    QString file = skin;
    file.replace(u' ', u'-');
    // The file is named the same way as in Save.
    box->grab().save(QDir(folder).filePath(file.toLower() + u'-' + name + QStringLiteral(".png")));
    // Closing with result 2 lets the blocking call that opened the box return, so main can go on.
    box->done(2);
  });
}

// Draws every named picture into one sheet, and the first 27 small ones, enlarged, into a second
// sheet. Both sheets and their child labels live only for this call.
void IconSheet(const QString &folder, const QString &skin) {
  const QStringList names = zphIconNames();
  QWidget sheet;
  sheet.setAutoFillBackground(true);
  // Thirteen 60 px columns, enough 64 px rows for all names, and 80 px below for the program
  // picture. For example, 30 names give (30 + 12) / 13 = 3 rows, so the sheet is 796 by 288 px.
  sheet.resize(16 + 60 * 13, 16 + 64 * ((names.size() + 12) / 13) + 80);
  int i = 0;
  for (const QString &name : names) {
    auto *label = new QLabel(&sheet);
    // Big names and the project-kind names are drawn at 48 px; all others at 16 px.
    const int size = name.endsWith(QStringLiteral("-big")) || name.contains(QStringLiteral("program")) ||
                             name == QStringLiteral("library") || name == QStringLiteral("unit") ||
                             name == QStringLiteral("include") || name == QStringLiteral("other-file")
                         ? 48
                         : 16;
    label->setPixmap(zphIcon(name).pixmap(size, size));
    label->setToolTip(name);
    // The position comes from the running index: index 14 sits in column 1 of row 1, at x 68 and y
    // 72.
    label->setGeometry(8 + 60 * (i % 13), 8 + 64 * (i / 13), 56, 56);
    label->setAlignment(Qt::AlignCenter);
    ++i;
  }
  // The 16-pixel pictures as the screen shows them, enlarged four times.
  QWidget zoom;
  zoom.setAutoFillBackground(true);
  // Nine 72 px tiles across and three rows down hold exactly the 27 pictures the loop stops at.
  zoom.resize(8 + 72 * 9, 8 + 72 * 3);
  int k = 0;
  for (const QString &name : names) {
    if (name.endsWith(QStringLiteral("-big"))) continue;
    const QPixmap small = zphIcon(name).pixmap(16, 16);
    if (QIcon(zphIcon(name)).isNull()) continue;
    auto *label = new QLabel(&zoom);
    // Fast scaling keeps the pixels blocky, so each screen pixel stays visible in the enlargement.
    label->setPixmap(small.scaled(64, 64, Qt::KeepAspectRatio, Qt::FastTransformation));
    label->setGeometry(8 + 72 * (k % 9), 8 + 72 * (k / 9), 64, 64);
    if (++k >= 27) break;
  }
  Save(&zoom, folder, skin, QStringLiteral("icons-zoom"));
  auto *app = new QLabel(&sheet);
  app->setPixmap(QIcon(QStringLiteral(":/app/quorvel.svg")).pixmap(64, 64));
  // Placed in the 80 px strip kept free below the grid.
  app->setGeometry(8, sheet.height() - 72, 64, 64);
  Save(&sheet, folder, skin, QStringLiteral("icons"));
}

} // namespace

int main(int argc, char **argv) {
  // The platform has to be chosen before QApplication is built; offscreen lets the tool run
  // without a display, while a setting the caller gave still wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Without a folder the tool prints its usage and exits with 2.
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: looks_shots <folder> [skin...]\n");
    return 2;
  }
  const QString folder = args.at(1);
  QDir().mkpath(folder);
  QStringList skins = args.mid(2);
  // Without skin arguments, one light and one dark skin are shot.
  if (skins.isEmpty()) skins = {QStringLiteral("Office 2007 Blue"), QStringLiteral("Graphite")};
  for (const QString &skin : skins) {
    // Every picture below is taken in this skin, and each widget lives in its own block, so it is
    // gone before the next one.
    SetSkin(skin);
    {
      TZephrinFindDialog d(nullptr);
      d.SetFindText(QStringLiteral("WriteLn"));
      d.MatchCaseBox->setChecked(true);
      Save(&d, folder, skin, QStringLiteral("find"));
    }
    {
      TZephrinReplaceDialog d(nullptr);
      d.SetFindText(QStringLiteral("Count"));
      d.SetReplaceText(QStringLiteral("ItemCount"));
      Save(&d, folder, skin, QStringLiteral("replace"));
    }
    {
      TZephrinItemWithLocationDialog d(nullptr, false);
      d.SetTitle(QStringLiteral("New Console Program"));
      d.SetNameCaption(QStringLiteral("Name:"));
      d.SetLocationCaption(QStringLiteral("Location:"));
      d.SetItemName(QStringLiteral("hello.lpr"));
      d.SetLocation(QDir::homePath() + QStringLiteral("/projects/a rather deep folder/with more/hello"));
      Save(&d, folder, skin, QStringLiteral("new-item"));
    }
    {
      TZephrinVirtualTreeviewDialog d;
      d.TitleLabel->setText(QStringLiteral("Available updates"));
      new QTreeWidgetItem(d.Tree, {QStringLiteral("Quorvel 3.2 (portable)")});
      new QTreeWidgetItem(d.Tree, {QStringLiteral("Quorvel 3.2 sources")});
      Save(&d, folder, skin, QStringLiteral("tree-dialog"));
    }
    {
      TorlCompilerMessagesPanel panel;
      panel.resize(640, 170);
      // One line of each kind, from the command line through note, hint, warning and error to
      // fatal, so the picture shows every sort of entry.
      for (const char *line : {"/usr/bin/fpc -O2 -B \"hello.lpr\"", "Free Pascal Compiler version 3.2.2",
                               "Compiling hello.lpr", "hello.lpr(3,7) Note: Local variable \"i\" not used",
                               "hello.lpr(5,3) Hint: Variable \"s\" does not seem to be initialized",
                               "hello.lpr(7,12) Warning: Implicit string type conversion",
                               "hello.lpr(9,5) Error: Identifier not found \"WriteLm\"",
                               "hello.lpr(12) Fatal: There were 1 errors compiling module, stopping"})
        panel.AddLine(QString::fromLatin1(line));
      // Flushed before the grab, so the added lines are in the picture.
      panel.FlushLines();
      Save(&panel, folder, skin, QStringLiteral("messages"));
    }
    {
      TorlDiffView view;
      view.resize(720, 220);
      // The right side adds a line and carries one over-long line, so the sideways scroll bar
      // appears.
      view.SetLines(
          {"program hello;", "var", "  i: Integer;", "begin", "  WriteLn('Hello');", "end."},
          {"program hello;", "uses SysUtils;", "var", "  n: Integer;", "begin",
           "  WriteLn('Hello, ' + ParamStr(1) + '! This line is long enough to need a sideways scroll "
           "bar in a narrow view.');",
           "end."});
      Save(&view, folder, skin, QStringLiteral("difference"));
    }
    {
      QWidget window;
      window.resize(640, 480);
      // The side bar takes the left 80 px, and the editors frame takes the remaining 560 px.
      auto *side = new TzphSideBar(&window);
      side->setGeometry(0, 0, 80, 480);
      auto *menu = new QMenu(&window);
      for (const char *name : {"console-program", "gui-program", "library", "unit", "include", "other-file"})
        menu->addAction(zphIcon(QString::fromLatin1(name)), QString::fromLatin1(name));
      for (const char *name : {"new-big", "open-big"}) {
        auto *a = new QAction(zphIcon(QString::fromLatin1(name)), QString::fromLatin1(name), &window);
        // new-big gets a drop-down of the project kinds; open-big gets a plain button.
        if (QString::fromLatin1(name) == QStringLiteral("new-big"))
          side->FileBar()->AddDropDownButton(a, menu);
        else
          side->FileBar()->AddButton(a);
      }
      RealignChildren(side);
      for (const char *name : {"run-big", "build-big", "compile-big"})
        side->ProjectBar()->AddButton(
            new QAction(zphIcon(QString::fromLatin1(name)), QString::fromLatin1(name), &window));
      // Every tool button in the side bar gets 48 px pictures in a 56 px button.
      for (auto *b : side->findChildren<QToolButton *>())
        b->setIconSize(QSize(48, 48)), b->resize(56, 56);
      auto *editors = new TorlEditorsFrame(&window);
      editors->setGeometry(80, 0, 560, 480);
      for (const char *tab : {"hello", "unit1", "strings"}) {
        auto *page = new QWidget;
        editors->TabControl->addTab(page, QString::fromLatin1(tab));
      }
      editors->CloseButton->setEnabled(true);
      // The bar, the field and the check boxes go on the first tab's page, so they show in the
      // grab.
      auto *bar = new TorlInformationBar(editors->TabControl->widget(0));
      bar->SetText(QStringLiteral("The current file is write protected."));
      bar->AddAction(new QAction(QStringLiteral("Unlock"), bar));
      bar->setGeometry(0, 0, 556, bar->height());
      auto *edit = new QLineEdit(QStringLiteral("a field"), editors->TabControl->widget(0));
      edit->setGeometry(20, 60, 160, 22);
      auto *check = new QCheckBox(QStringLiteral("Whole Words"), editors->TabControl->widget(0));
      check->setGeometry(20, 92, 160, 20);
      auto *check2 = new QCheckBox(QStringLiteral("Case Sensitive"), editors->TabControl->widget(0));
      check2->setChecked(true);
      check2->setGeometry(20, 114, 160, 20);
      Save(&window, folder, skin, QStringLiteral("side-bar-and-tabs"));
    }
    {
      TorlEditorsFrame editors;
      editors.resize(720, 360);
      // A code editor is added as a page and filled with a short program before the grab.
      auto *frame = new TqvCodeEditorFrame(&editors);
      editors.AddEditor(frame);
      frame->SetTabCaption(QStringLiteral("hello"));
      frame->Editor->SetFullText(
          QStringLiteral("program hello;\n{$mode objfpc}\nvar\n  i: Integer;\nbegin\n"
                         "  for i := 1 to 3 do\n    WriteLn('Hello ', i); // greet\nend.\n"));
      Save(&editors, folder, skin, QStringLiteral("code-editor"));
    }
    // Both boxes are opened with headless mode off; it is set back on before the icon sheets.
    SetHeadless(false);
    // Must be armed before the call, because MessageDialogWithCheckBox blocks until the box is
    // closed.
    SaveNextModal(folder, skin, QStringLiteral("message-box"));
    MessageDialogWithCheckBox(QStringLiteral("The file /home/someone/projects/hello/hello.lpr was changed by "
                                             "another program. Do you want to reload it?"),
                              mtConfirmation, mbYesNoCancel, QStringLiteral("Do not ask again"), false);
    // Armed again for the input box, which likewise blocks until SaveNextModal closes it.
    SaveNextModal(folder, skin, QStringLiteral("input-box"));
    QString value = QStringLiteral("DEBUG;TRACE");
    InputQuery(
        QStringLiteral("Conditional Defines"),
        QStringLiteral("Enter the conditional defines, separated by semicolons, for this compile mode:"),
        value);
    SetHeadless(true);
    // The icon sheets come last for each skin.
    IconSheet(folder, skin);
  }
  return 0;
}
