#pragma once
// The tabbed area that hosts the open files and other pages: tabs in order of adding, the active
// editor, lookup by file name, cyclic switching, the close button at the right of the tab strip
// and four dock areas around the tabs.

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPointer>

class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class TorlEditorFrame;
class TorlFrame;

// A dock area beside the tabs: holds panels one above or beside the other and takes room only
// while it holds any.
class TorlDockArea : public QWidget {
  Q_OBJECT
public:
  TorlDockArea(const QString &name, Qt::Orientation orientation, bool allowDrag, QWidget *parent);
  void AddPanel(QWidget *panel);
  bool AllowDrag() const { return FAllowDrag; }

protected:
  void childEvent(QChildEvent *event) override;

private:
  bool FAllowDrag;
};

class TorlEditorsFrame : public QFrame {
  Q_OBJECT
public:
  explicit TorlEditorsFrame(QWidget *parent = nullptr);
  ~TorlEditorsFrame() override;

  QTabWidget *TabControl = nullptr;
  QToolButton *CloseButton = nullptr;
  TorlDockArea *TopDock = nullptr;
  TorlDockArea *LeftDock = nullptr;
  TorlDockArea *RightDock = nullptr;
  TorlDockArea *BottomDock = nullptr;
  QMenu *TabsPopup = nullptr;

  // The hosted frames in tab order.
  const QList<TorlFrame *> &Frames() const { return FFrames; }
  // The images the tabs show (an editor's ImageIndex indexes this list).
  void SetTabImages(const QList<QIcon> &images);

  void AddPage(TorlFrame *frame);
  void AddEditor(TorlEditorFrame *frame);
  TorlEditorFrame *FindEditor(const QString &fileName) const;
  bool ActivateEditor(const QString &fileName, int kind);
  TorlEditorFrame *ActiveEditor() const;
  int EditorCount() const;
  TorlEditorFrame *EditorAt(int index) const;
  void CloseActiveEditor();
  void CloseEditor(TorlEditorFrame *editor);
  bool ActivateLastEditor();
  void NextTab();
  void PreviousTab();

  // Refills the tab strip's popup menu (the close item, then the owner's items) as it does right
  // before showing it.
  void PrepareTabsPopup();

protected:
  void paintEvent(QPaintEvent *event) override;

Q_SIGNALS:
  // Raised after the popup holds its close item, so that the owner can add its own items.
  void OnTabsPopup(QMenu *popup);

private:
  void AddFrame(TorlFrame *frame, const QString &prefix, bool closeEnabled);
  QString UniqueFrameName(const QString &prefix) const;
  void ShowTabsPopup(const QPoint &pos);

  QList<TorlFrame *> FFrames;
};
