/*
 * Builds the editor area: the top dock over a splitter that holds the left dock, a centre column
 * and the right dock, with the centre column stacking the tab widget over the bottom dock. FFrames
 * lists the hosted frames in the order they were added. Tabs cannot be moved and each frame is
 * appended as its tab is added, so a tab's index is also its index in FFrames, and ActiveEditor
 * relies on this. Editors are told apart from other pages by qobject_cast to TorlEditorFrame.
 */
#include "editing/orlEditorsFrame.h"

#include "editing/orlEditorFrame.h"
#include "ui/zphColors.h"
#include "ui/zphIcons.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVariant>

TorlDockArea::TorlDockArea(const QString &name, Qt::Orientation orientation, bool allowDrag, QWidget *parent)
    : QWidget(parent), FAllowDrag(allowDrag) {
  setObjectName(name);
  auto *layout =
      new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Hidden until AddPanel gives it a panel, so an empty area takes no room.
  hide();
}

void TorlDockArea::AddPanel(QWidget *panel) {
  layout()->addWidget(panel);
  panel->show();
  show();
}

void TorlDockArea::childEvent(QChildEvent *event) {
  QWidget::childEvent(event);
  if (event->removed()) {
    // Queued: the child is still half-alive while its removal is reported.
    QTimer::singleShot(0, this, [this]() {
      // Only direct widget children count; the layout is not a widget, so it never keeps the area
      // visible.
      const bool empty = findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
      setVisible(!empty);
    });
  }
}

TorlEditorsFrame::TorlEditorsFrame(QWidget *parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  TopDock = new TorlDockArea(QStringLiteral("TopDock"), Qt::Horizontal, false, this);
  outer->addWidget(TopDock);

  auto *horizontal = new QSplitter(Qt::Horizontal, this);
  horizontal->setChildrenCollapsible(false);
  horizontal->setHandleWidth(3);
  outer->addWidget(horizontal, 1);
  LeftDock = new TorlDockArea(QStringLiteral("LeftDock"), Qt::Vertical, true, horizontal);
  auto *centre = new QSplitter(Qt::Vertical, horizontal);
  centre->setObjectName(QStringLiteral("CentrePanel"));
  centre->setChildrenCollapsible(false);
  centre->setHandleWidth(3);
  RightDock = new TorlDockArea(QStringLiteral("RightDock"), Qt::Vertical, true, horizontal);
  horizontal->addWidget(LeftDock);
  horizontal->addWidget(centre);
  horizontal->addWidget(RightDock);
  // Index 1 is the centre column, so extra width goes to the tabs and not to the side docks.
  horizontal->setStretchFactor(1, 1);

  TabControl = new QTabWidget(centre);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabControl->setDocumentMode(true);
  TabControl->setMovable(false);
  BottomDock = new TorlDockArea(QStringLiteral("BottomDock"), Qt::Vertical, false, centre);
  centre->addWidget(TabControl);
  centre->addWidget(BottomDock);
  centre->setStretchFactor(0, 1);

  CloseButton = new QToolButton(TabControl);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setAutoRaise(true);
  // Disabled until an editor is added; CloseEditor keeps it enabled only while any editor remains.
  CloseButton->setEnabled(false);
  CloseButton->setIcon(zphIcon(QStringLiteral("tab-close")));
  CloseButton->setIconSize(QSize(16, 16));
  TabControl->setCornerWidget(CloseButton, Qt::TopRightCorner);

  TabsPopup = new QMenu(this);
  TabControl->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TabControl->tabBar(), &QWidget::customContextMenuRequested, this, &TorlEditorsFrame::ShowTabsPopup);
}

void TorlEditorsFrame::paintEvent(QPaintEvent *event) {
  // The ground behind the tab strip and the docks: the skin's panel colour, painted on each paint
  // so that a skin switch shows at once.
  const QColor ground = UIColor(TzphColorRole::PanelGradientEnd);
  // An invalid colour from the skin falls back to the palette's window colour.
  QPainter(this).fillRect(rect(), ground.isValid() ? ground : palette().color(QPalette::Window));
  QFrame::paintEvent(event);
}

TorlEditorsFrame::~TorlEditorsFrame() {
  // The frames go with the tab widget; forget them first so nothing looks them up half-destroyed.
  FFrames.clear();
}

void TorlEditorsFrame::SetTabImages(const QList<QIcon> &images) {
  // Stored on the tab widget as a property, where TorlFrame::SetTabImage reads it; each frame's
  // image index is then applied again so that its icon comes from the new list.
  TabControl->setProperty("TabImages", QVariant::fromValue(images));
  for (TorlFrame *f : FFrames)
    f->SetTabImage(f->TabImage());
}

QString TorlEditorsFrame::UniqueFrameName(const QString &prefix) const {
  // The tick count alone repeats when two frames arrive within one tick: step on to a free one.
  QElapsedTimer clock;
  clock.start();
  // Example: with frames editor_5000 and editor_5001 present and a tick of 5000, the loop tries
  // 5000, then 5001, and returns editor_5002.
  qint64 tick = clock.msecsSinceReference();
  for (;; ++tick) {
    const QString name = prefix + u'_' + QString::number(tick);
    const bool taken = std::any_of(FFrames.cbegin(), FFrames.cend(),
                                   [&name](const TorlFrame *f) { return f->objectName() == name; });
    if (!taken) return name;
  }
}

void TorlEditorsFrame::AddFrame(TorlFrame *frame, const QString &prefix, bool closeEnabled) {
  frame->setObjectName(UniqueFrameName(prefix));
  // Set before the tab exists so that SetTabImage below can find the tab through it.
  frame->SetTabWidget(TabControl);
  // "?" is only a placeholder caption until SetTabCaption replaces it.
  const int index = TabControl->addTab(frame, QStringLiteral("?"));
  FFrames.append(frame);
  TabControl->setCurrentIndex(index);
  // Applied again now that the frame has a tab, because an image index set earlier could not be
  // shown then.
  frame->SetTabImage(frame->TabImage());
  // Pages added with AddPage turn the button off, and editors turn it on.
  CloseButton->setEnabled(closeEnabled);
}

void TorlEditorsFrame::AddPage(TorlFrame *frame) {
  AddFrame(frame, QStringLiteral("frame"), false);
}

void TorlEditorsFrame::AddEditor(TorlEditorFrame *frame) {
  AddFrame(frame, QStringLiteral("editor"), true);
}

TorlEditorFrame *TorlEditorsFrame::FindEditor(const QString &fileName) const {
  for (TorlFrame *f : FFrames) {
    auto *editor = qobject_cast<TorlEditorFrame *>(f);
    if (!editor) continue;
    // Matches the full name or the name part alone, ignoring case: "Unit1.pas" finds
    // "/src/unit1.pas". The first match in tab order wins.
    const QString name = editor->FileName();
    if (name.compare(fileName, Qt::CaseInsensitive) == 0 ||
        QFileInfo(name).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
      return editor;
  }
  return nullptr;
}

bool TorlEditorsFrame::ActivateEditor(const QString &fileName, int kind) {
  TorlEditorFrame *editor = FindEditor(fileName);
  // A file that is open under another kind counts as not found.
  if (!editor || editor->Kind() != kind) return false;
  editor->Activate();
  return true;
}

TorlEditorFrame *TorlEditorsFrame::ActiveEditor() const {
  const int i = TabControl->currentIndex();
  // A negative index with no tabs and a non-editor page at the current index both give null.
  if (i < 0 || i >= FFrames.size()) return nullptr;
  return qobject_cast<TorlEditorFrame *>(FFrames.at(i));
}

int TorlEditorsFrame::EditorCount() const {
  return int(std::count_if(FFrames.cbegin(), FFrames.cend(),
                           [](TorlFrame *f) { return qobject_cast<TorlEditorFrame *>(f) != nullptr; }));
}

TorlEditorFrame *TorlEditorsFrame::EditorAt(int index) const {
  // Counts editors only and skips other pages: with frames [page, editorA, editorB], index 1
  // returns editorB.
  if (index < 0) return nullptr;
  for (TorlFrame *f : FFrames) {
    if (auto *editor = qobject_cast<TorlEditorFrame *>(f)) {
      if (index == 0) return editor;
      --index;
    }
  }
  return nullptr;
}

void TorlEditorsFrame::CloseActiveEditor() {
  CloseEditor(ActiveEditor());
}

void TorlEditorsFrame::CloseEditor(TorlEditorFrame *editor) {
  if (editor && FFrames.contains(editor)) {
    // Asked before the tab goes: removing the current page already moves the focus elsewhere.
    QWidget *focus = QApplication::focusWidget();
    // Having no focus widget at all is treated as the editors having had the focus.
    const bool hadFocus = !focus || editor->isAncestorOf(focus) || TabControl->isAncestorOf(focus);
    FFrames.removeOne(editor);
    TabControl->removeTab(TabControl->indexOf(editor));
    // Later: the close may have been asked for from inside the editor's own event handling.
    editor->hide();
    // Unparented so that it leaves the widget tree at once, while the deletion itself waits for
    // the event loop.
    editor->setParent(nullptr);
    editor->deleteLater();
    // Typing goes on in the file that takes the closed one's place.
    if (hadFocus)
      if (auto *next = qobject_cast<TorlEditorFrame *>(TabControl->currentWidget())) next->Activate();
  }
  // Runs for a null editor too, so CloseActiveEditor with no editor open still refreshes the
  // button.
  CloseButton->setEnabled(EditorCount() > 0);
}

bool TorlEditorsFrame::ActivateLastEditor() {
  // Searches from the end of tab order, so the rightmost editor is chosen even when pages follow
  // it.
  for (auto it = FFrames.crbegin(); it != FFrames.crend(); ++it) {
    if (qobject_cast<TorlEditorFrame *>(*it)) {
      (*it)->ClickTab();
      return true;
    }
  }
  return false;
}

void TorlEditorsFrame::NextTab() {
  const int count = TabControl->count();
  if (count == 0) return;
  const int i = TabControl->currentIndex();
  // Wraps around: with 3 tabs, index 2 goes to 0.
  TabControl->setCurrentIndex(i >= count - 1 ? 0 : i + 1);
}

void TorlEditorsFrame::PreviousTab() {
  const int count = TabControl->count();
  if (count == 0) return;
  const int i = TabControl->currentIndex();
  // Wraps the other way: index 0 goes to count - 1.
  TabControl->setCurrentIndex(i <= 0 ? count - 1 : i - 1);
}

void TorlEditorsFrame::PrepareTabsPopup() {
  // Rebuilt on each call, so items added last time do not pile up.
  TabsPopup->clear();
  QAction *close = TabsPopup->addAction(CloseButton->icon(), CloseButton->toolTip());
  close->setEnabled(CloseButton->isEnabled());
  close->setShortcut(CloseButton->shortcut());
  // The menu item only clicks the button, so it does exactly what the button does.
  connect(close, &QAction::triggered, CloseButton, &QToolButton::click);
  Q_EMIT OnTabsPopup(TabsPopup);
}

void TorlEditorsFrame::ShowTabsPopup(const QPoint &pos) {
  PrepareTabsPopup();
  TabsPopup->popup(TabControl->tabBar()->mapToGlobal(pos));
}
