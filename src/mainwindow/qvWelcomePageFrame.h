#pragma once
// The welcome page, the editors area's first tab: the program's logo and the list of recent
// projects. A click on a project's name reopens it; a click on the folder line below it shows the
// folder in the system's file browser.

#include "editing/orlFrame.h"

#include <QPixmap>

#include <QPointer>

class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TSpTBXLabel;
class TSpTBXPanel;
class TzphActionList;

// One titled list of the page, with its own copies of the listed actions.
class TqvWelcomePageSection : public QObject {
  Q_OBJECT
public:
  TqvWelcomePageSection(QWidget *page, QWidget *parent);

  TSpTBXLabel *Title = nullptr;
  TSpTBXPanel *ListPanel = nullptr;
  QTreeWidget *Tree = nullptr;
  TzphActionList *Actions = nullptr;
  int ChildrenPerEntry = 1;
  int VisibleEntries = 9;

  void SetTop(int top);
  int GetTop() const;
  void SetTitle(const QString &text);
  void SetVisibleEntries(int count);
  // Replaces the listed entries by copies of the list's actions whose tag is 0 or more.
  void LoadActions(const TzphActionList *source);
  // With no entry the list says what to do, with buttons for these two commands.
  void SetEmptyActions(QAction *newAction, QAction *openAction);
  QWidget *EmptyNote = nullptr;

private:
  void ItemClicked(QTreeWidgetItem *item);
  void UpdateEmptyNote();
  void Resize();

  QWidget *FPage;
  bool InChange = false;
  QPointer<QAction> FNewAction;
  QPointer<QAction> FOpenAction;
};

class TqvWelcomePageFrame : public TorlFrame {
  Q_OBJECT
public:
  explicit TqvWelcomePageFrame(QWidget *parent = nullptr);

  TSpTBXPanel *Background = nullptr;
  QLabel *Logo = nullptr;
  TqvWelcomePageSection *RecentProjects = nullptr;

  // Shows picture at the top and moves the section down by its height.
  void SetLogo(const QPixmap &picture);
};

// The program's logo, drawn from its own artwork.
QPixmap LogoPicture();
