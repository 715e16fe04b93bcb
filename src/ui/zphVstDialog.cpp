#include "ui/zphVstDialog.h"

#include "ui/zphTranslate.h"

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
  // Derived dialogs set the title after construction; it must not be cut off at the first width.
  TitleLabel->resize(qMax(TitleLabel->width(), TitleLabel->sizeHint().width()), TitleLabel->height());
  TZephrinDialog::showEvent(event);
}
