/*
 * Builds the welcome page: a logo, a "Recent Projects" title and a panel. The panel shows a tree
 * with one bold row per recent project and folder rows under it, or, when the list is empty, a
 * note with New and Open buttons. TqvWelcomePageSection mirrors a source action list: LoadActions
 * makes its own QAction copies that forward to the originals, and a click on a row triggers a copy
 * or opens a folder. Placement is by absolute positions: SetTop puts the panel below the title,
 * Resize sizes the panel from row height and entry count, and SetLogo pushes the section down by
 * the logo's height.
 */
#include "mainwindow/qvWelcomePageFrame.h"

#include "mainwindow/qvRecentProjects.h"
#include "ui/zphActionList.h"
#include "ui/zphActions.h"
#include "ui/zphControls.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

QPixmap LogoPicture() {
  QSvgRenderer renderer(QStringLiteral(":/mainwindow/logo.svg"));
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  // The size is scaled by the device pixel ratio, so at ratio 2 the 400×64 logo is drawn into
  // 800×128 pixels and stays sharp. Without a QApplication the ratio is 1.
  QPixmap pixmap(QSize(400, 64) * ratio);
  // A new QPixmap's content is undefined, so it is cleared to transparent before the drawing.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  painter.end();
  // The ratio is set after painting, so the label lays the pixmap out at 400×64 logical pixels.
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

namespace {
// The action a row stands for is kept on the top-level row.
constexpr int ActionRole = Qt::UserRole + 1;
const QColor ListColor(250, 250, 250);
} // namespace

// FPage is the widget whose width the panel follows in Resize, and parent receives the title and
// panel. The welcome frame passes Background as both.
TqvWelcomePageSection::TqvWelcomePageSection(QWidget *page, QWidget *parent) : QObject(parent), FPage(page) {
  Actions = new TzphActionList(QStringLiteral("RecentProjectsActions"), this);

  Title = new TSpTBXLabel(parent);
  Title->setObjectName(QStringLiteral("RecentProjectsTitle"));
  QFont font = Title->font();
  font.setPointSize(18);
  Title->setFont(font);
  Title->move(32, 0);

  ListPanel = new TSpTBXPanel(parent);
  ListPanel->setObjectName(QStringLiteral("RecentProjectsPanel"));
  ListPanel->SetBorders(false);
  ListPanel->SetColor(ListColor);
  // The panel is inset 32 px on each side: a page 600 wide gives 536. The max keeps the width at
  // zero on pages narrower than 64.
  ListPanel->setGeometry(32, 0, std::max(0, parent->width() - 64), 100);
  SetAnchors(ListPanel, akLeft | akTop | akRight);

  Tree = new QTreeWidget(ListPanel);
  Tree->setObjectName(QStringLiteral("RecentProjectsTree"));
  Tree->setHeaderHidden(true);
  Tree->setRootIsDecorated(false);
  Tree->setIndentation(16);
  Tree->setFrameShape(QFrame::NoFrame);
  Tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Tree->setCursor(Qt::PointingHandCursor);
  Tree->setFocusPolicy(Qt::NoFocus);
  // With selection and expanding turned off, rows act as links and folder rows stay shown.
  Tree->setSelectionMode(QAbstractItemView::NoSelection);
  Tree->setItemsExpandable(false);
  Tree->setExpandsOnDoubleClick(false);
  Tree->setMouseTracking(true);
  QPalette p = Tree->palette();
  p.setColor(QPalette::Base, ListColor);
  p.setColor(QPalette::Window, ListColor);
  p.setColor(QPalette::Text, QColor(0x1f, 0x3f, 0x6f));
  Tree->setPalette(p);
  Tree->setStyleSheet(
      QStringLiteral("QTreeView::item { padding: 2px; } QTreeView::item:hover { background: #e4eef9; }"));
  auto *layout = new QVBoxLayout(ListPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Tree);
  connect(Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { ItemClicked(item); });

  // The note shares the panel's layout with the tree, and UpdateEmptyNote shows only one of the
  // two.
  EmptyNote = new QWidget(ListPanel);
  EmptyNote->setObjectName(QStringLiteral("RecentProjectsEmptyNote"));
  auto *noteLayout = new QVBoxLayout(EmptyNote);
  noteLayout->setContentsMargins(12, 12, 12, 12);
  auto *text = new QLabel(tr("No project was opened yet. Start a new program, or open a program or unit "
                             "that is already on disk; it will be listed here."),
                          EmptyNote);
  text->setWordWrap(true);
  text->setObjectName(QStringLiteral("RecentProjectsEmptyText"));
  QPalette textPalette = text->palette();
  textPalette.setColor(QPalette::WindowText, QColor(0x1f, 0x3f, 0x6f));
  text->setPalette(textPalette);
  auto *buttons = new QHBoxLayout;
  auto *newButton = new QPushButton(tr("&New Program..."), EmptyNote);
  newButton->setObjectName(QStringLiteral("RecentProjectsNewButton"));
  auto *openButton = new QPushButton(tr("&Open..."), EmptyNote);
  openButton->setObjectName(QStringLiteral("RecentProjectsOpenButton"));
  for (QPushButton *button : {newButton, openButton}) {
    button->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  noteLayout->addWidget(text);
  noteLayout->addLayout(buttons);
  noteLayout->addStretch(1);
  connect(newButton, &QPushButton::clicked, this, [this]() {
    // The action is looked up when the button is clicked, so actions set later by SetEmptyActions
    // are used.
    if (FNewAction) FNewAction->trigger();
  });
  connect(openButton, &QPushButton::clicked, this, [this]() {
    if (FOpenAction) FOpenAction->trigger();
  });
  layout->addWidget(EmptyNote);
  // At construction the tree is empty and no actions are set, so both the tree and the note start
  // hidden.
  UpdateEmptyNote();
}

void TqvWelcomePageSection::SetEmptyActions(QAction *newAction, QAction *openAction) {
  FNewAction = newAction;
  FOpenAction = openAction;
  UpdateEmptyNote();
}

void TqvWelcomePageSection::UpdateEmptyNote() {
  const bool empty = Tree->topLevelItemCount() == 0;
  Tree->setVisible(!empty);
  // The note appears only when the list is empty and at least one of the two actions is set.
  // Otherwise the panel shows neither.
  EmptyNote->setVisible(empty && (FNewAction || FOpenAction));
}

void TqvWelcomePageSection::SetTop(int top) {
  Title->move(Title->x(), top);
  // The panel sits 48 px below the title's bottom: a top of 32 and a title 30 high put it at 110.
  ListPanel->move(ListPanel->x(), top + Title->height() + 48);
  NoteAnchorPlacement(ListPanel);
}

int TqvWelcomePageSection::GetTop() const {
  return Title->y();
}

void TqvWelcomePageSection::SetTitle(const QString &text) {
  Title->setText(text);
  Title->adjustSize();
  // A new text changes the title's height, so the panel is placed again from the same top.
  SetTop(GetTop());
  Resize();
}

void TqvWelcomePageSection::SetVisibleEntries(int count) {
  VisibleEntries = count;
  Resize();
}

void TqvWelcomePageSection::Resize() {
  // The room of VisibleEntries entries, each with its child rows.
  const int rowHeight = Tree->fontMetrics().height() + 6;
  // Each entry takes its own row plus ChildrenPerEntry folder rows. With a font 14 high (rows of
  // 20), 9 entries and one child row each, the panel is 360 high.
  ListPanel->resize(std::max(0, FPage->width() - 64), rowHeight * VisibleEntries * (ChildrenPerEntry + 1));
  NoteAnchorPlacement(ListPanel);
}

void TqvWelcomePageSection::LoadActions(const TzphActionList *source) {
  // The tree is cleared before the old copies are deleted, so no row still refers to a deleted
  // copy.
  Tree->clear();
  const QList<QAction *> old = Actions->Actions();
  for (auto it = old.rbegin(); it != old.rend(); ++it)
    delete *it;
  if (!source) {
    UpdateEmptyNote();
    return;
  }

  for (QAction *action : source->Actions()) {
    // Actions with a negative tag get neither a copy nor a row.
    if (ActionTag(action) < 0) continue;
    auto *copy = new QAction(action->text(), Actions);
    copy->setEnabled(action->isEnabled());
    copy->setData(action->data());
    // Executing the copy executes the original's handler.
    QPointer<QAction> original(action);
    connect(copy, &QAction::triggered, this, [original]() {
      if (original) original->trigger();
    });
    Actions->Add(copy);

    const QString path = action->text();
    // The row shows only the name, with the full path in its tool tip: "C:\Src\Hello.qpr" shows
    // "Hello.qpr", and its folder row shows "C:\Src\".
    auto *entry = new QTreeWidgetItem(Tree, {NameLine(path)});
    entry->setData(0, ActionRole, QVariant::fromValue<QObject *>(copy));
    entry->setToolTip(0, path);
    QFont bold = entry->font(0);
    bold.setBold(true);
    entry->setFont(0, bold);
    for (int i = 0; i < ChildrenPerEntry; ++i) {
      auto *folder = new QTreeWidgetItem(entry, {FolderLine(path)});
      folder->setForeground(0, QColor(0x5a, 0x6b, 0x80));
      folder->setToolTip(0, FolderLine(path));
    }
    // Expanding is turned off for the user, so the rows are expanded here or their folder rows
    // would never show.
    entry->setExpanded(true);
  }
  UpdateEmptyNote();
}

void TqvWelcomePageSection::ItemClicked(QTreeWidgetItem *item) {
  // InChange stops a second call from running while one is in progress.
  if (InChange || !item) return;
  InChange = true;
  // No row stays highlighted.
  Tree->clearSelection();
  Tree->setCurrentItem(nullptr);
  // Folder rows are opened in the system's file browser. Top-level rows carry their action copy
  // under ActionRole, and a disabled copy is not triggered.
  if (item->parent()) {
    const QString folder = item->text(0);
    if (!folder.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  } else if (auto *action = qobject_cast<QAction *>(item->data(0, ActionRole).value<QObject *>())) {
    if (action->isEnabled()) action->trigger();
  }
  InChange = false;
}

TqvWelcomePageFrame::TqvWelcomePageFrame(QWidget *parent) : TorlFrame(parent) {
  setObjectName(QStringLiteral("WelcomePage"));
  Background = new TSpTBXPanel(ClientPanel);
  Background->setObjectName(QStringLiteral("WelcomeBackground"));
  Background->SetBorders(false);
  Background->SetColor(Qt::white);
  ClientLayout()->addWidget(Background);
  Background->resize(600, 500);
  // The section is placed 32 px from the top with room for nine entries. SetTitle runs after
  // SetTop so the panel is placed below the title's real height.
  RecentProjects = new TqvWelcomePageSection(Background, Background);
  RecentProjects->SetTop(32);
  RecentProjects->SetTitle(tr("Recent Projects"));
  RecentProjects->SetVisibleEntries(9);
}

void TqvWelcomePageFrame::SetLogo(const QPixmap &picture) {
  // The label is made on the first call only; later calls replace its picture.
  if (!Logo) {
    Logo = new QLabel(Background);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->move(16, 20);
  }
  Logo->setPixmap(picture);
  Logo->adjustSize();
  Logo->show();
  // The section moves down from its current top by the logo's height.
  RecentProjects->SetTop(RecentProjects->GetTop() + Logo->height());
}
