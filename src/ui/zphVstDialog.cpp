#include "ui/zphVstDialog.h"

#include "ui/zphTextRoom.h"
#include "ui/zphTranslate.h"

#include <QHelpEvent>
#include <QToolTip>

TZephrinVirtualTreeviewDialog::TZephrinVirtualTreeviewDialog(QWidget *owner) : TZephrinDialog(owner) {
  const int w = TitleBar()->width();
  auto f = Factory();
  TitleLabel = f->Label()->Caption(QString())->Bounds(24, 40, 80, 16)->FontStyle(fsBold)->Control();
  TSpTBXPanel *panel = f->Panel()->Bounds(24, 60, w - 48, 80)->Control();
  Tree = new QTreeWidget(panel);
  Tree->setObjectName(QStringLiteral("Tree"));
  Tree->setFrameShape(QFrame::NoFrame);
  Tree->setCursor(Qt::PointingHandCursor);
  // A plain list by default; a derived dialog with columns or levels turns these back on.
  Tree->setHeaderHidden(true);
  Tree->setRootIsDecorated(false);
  // Long entries (paths) keep both ends; the whole text shows as the tool tip.
  Tree->setTextElideMode(Qt::ElideMiddle);
  Tree->viewport()->installEventFilter(this);
  SetAlign(Tree, TzphAlign::alClient);
  CancelButton = f->Button()
                     ->Caption(TranslateText(QStringLiteral("Cancel")))
                     ->Bounds(w - 120, 144, 96, 24)
                     ->ModalResult(mrCancel)
                     ->Cursor(Qt::PointingHandCursor)
                     ->Cancel(true)
                     ->Control();
  OkButton = f->Button()
                 ->Caption(TranslateText(QStringLiteral("Ok")))
                 ->Bounds(CancelButton->x() - 104, 144, 96, 24)
                 ->ModalResult(mrOk)
                 ->Cursor(Qt::PointingHandCursor)
                 ->Default(true)
                 ->TabOrder(TabOrderOf(CancelButton))
                 ->Control();
  SetSize(width(), OkButton->y() + OkButton->height() + 24);
}

void TZephrinVirtualTreeviewDialog::showEvent(QShowEvent *event) {
  // Derived dialogs set the title after construction: it takes the room it needs up to the list's
  // width; a longer one (a path) is shortened in the middle, with the whole text as tool tip.
  const QString title = TitleLabel->property("zphElided").toBool() ? TitleLabel->toolTip() : QString();
  const QString full = title.isEmpty() ? TitleLabel->text() : title;
  const int room = TitleBar()->width() - TitleLabel->x() - 24;
  TitleLabel->setProperty("zphElided", false);
  TitleLabel->setText(full);
  const int needed = TextRoomNeeded(TitleLabel);
  if (needed > room) {
    TitleLabel->resize(room, TitleLabel->height());
    SetElidedPath(TitleLabel, full);
  } else {
    TitleLabel->resize(qMax(TitleLabel->width(), needed), TitleLabel->height());
  }
  TZephrinDialog::showEvent(event);
}

bool TZephrinVirtualTreeviewDialog::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Tree->viewport() && event->type() == QEvent::ToolTip) {
    auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = Tree->indexAt(help->pos());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString own = index.data(Qt::ToolTipRole).toString();
    const QRect cell = Tree->visualRect(index);
    // An entry's own tool tip wins; otherwise a shortened entry shows in full.
    if (!own.isEmpty())
      QToolTip::showText(help->globalPos(), own, Tree->viewport(), cell);
    else if (index.isValid() && Tree->fontMetrics().horizontalAdvance(text) + 8 > cell.width())
      QToolTip::showText(help->globalPos(), text, Tree->viewport(), cell);
    else
      QToolTip::hideText();
    return true;
  }
  return TZephrinDialog::eventFilter(watched, event);
}
