/*
 * Fills the inherited tree with one two-line row per download and tracks the current row's index,
 * which ChooseDownload reads once the dialog has closed.
 */
#include "webupdate/orlWebUpdateVstDialog.h"

#include "ui/zphTranslate.h"

TorlWebUpdateVstDialog::TorlWebUpdateVstDialog(QWidget *owner) : TZephrinVirtualTreeviewDialog(owner) {
  SetTitle(TranslateString("Available Updates"));
  TitleLabel->setText(TranslateString("Please choose an upgrade"));
  QFont font = Tree->font();
  font.setPointSize(8);
  Tree->setFont(font);
  Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tree->setAllColumnsShowFocus(true);
  Tree->setUniformRowHeights(true);
  connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
    // Rows are added in the order of Downloads, so the top-level index is also the entry's index.
    if (current) FSelectedIndex = Tree->indexOfTopLevelItem(current);
  });
}

void TorlWebUpdateVstDialog::SetDownloads(const TorlDownloads *downloads) {
  FDownloads = downloads;
  // Old rows are cleared first, so a second call lists only the new entries.
  Tree->clear();
  if (!downloads) return;
  for (const TorlDownload &download : *downloads) {
    auto *item = new QTreeWidgetItem(Tree);
    item->setText(0, download.DownloadLabel + QLatin1Char('\n') + download.PubDate);
    item->setSizeHint(0, QSize(0, 32));
  }
}
