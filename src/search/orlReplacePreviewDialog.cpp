/*
 * Fills a two-column tree with one row per file that has hit lines, and under it up to 200 of
 * those lines as they are now and as searcher.Replaced would make them. A total of the matches
 * that would be replaced goes under the tree. Files where the expression gave up are listed but
 * start unchecked and cannot be checked by the user. Each file row keeps the file's raw name in
 * its UserRole data, and CheckedFiles and SetChecked both match on that name.
 */
#include "search/orlReplacePreviewDialog.h"

#include "ui/zphControls.h"

#include <QDir>
#include <QFontDatabase>
#include <QHeaderView>
#include <QTreeWidget>

TorlReplacePreviewDialog::TorlReplacePreviewDialog(QWidget *owner, const QList<TorlFileHits> &files,
                                                   const TorlFileSearcher &searcher,
                                                   const QString &replacement)
    : TZephrinDialog(owner), FTree(new QTreeWidget(this)) {
  SetTitle(tr("Replace in Files"));
  // The layout uses fixed pixels: the tree sits under the bold caption, and the buttons and the
  // total sit 12 pixels below the tree.
  constexpr int Width = 760, TreeTop = 44, TreeHeight = 380;
  TSpTBXLabel *label = nullptr;
  Factory()
      ->Label(&label)
      ->Caption(tr("Replace \"%1\" with \"%2\" in the checked files:").arg(searcher.Pattern(), replacement))
      ->FontStyle(fsBold)
      ->Bounds(16, 16, Width - 32, 16);
  FTree->setObjectName(QStringLiteral("ReplacePreviewTree"));
  FTree->setGeometry(16, TreeTop, Width - 32, TreeHeight);
  FTree->setColumnCount(2);
  FTree->setHeaderLabels({tr("Now"), tr("After replacing")});
  FTree->setUniformRowHeights(true);
  FTree->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Only matches in checkable files are counted, so the total shows what Replace would change.
  qsizetype hits = 0;
  for (const TorlFileHits &file : files) {
    // A file without hit lines gets no row at all.
    if (file.Lines.isEmpty()) continue;
    auto *item = new QTreeWidgetItem(FTree);
    item->setText(
        0, file.HitCount() == 1
               ? tr("%1 (1 match)").arg(QDir::toNativeSeparators(file.FileName))
               : tr("%1 (%2 matches)").arg(QDir::toNativeSeparators(file.FileName)).arg(file.HitCount()));
    // The raw name is stored, not the native-separator caption, so CheckedFiles answers names in
    // the form they were given.
    item->setData(0, Qt::UserRole, file.FileName);
    item->setFirstColumnSpanned(false);
    if (file.GaveUpCount() > 0) {
      // Its matches are not all known: replacing would skip some without a word.
      item->setText(1, tr("Not to be replaced: the expression took too long on a line."));
      // The checkable flag is removed, so the user cannot tick this file.
      item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Unchecked);
    } else {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Checked);
      hits += file.HitCount();
    }
    // A very long list of lines is cut: the check box is per file anyway.
    constexpr int MaxLinesShown = 200;
    // A file with 250 hit lines shows 200 children, followed by one row reading "... and 50 more
    // lines".
    for (int i = 0; i < file.Lines.size() && i < MaxLinesShown; ++i) {
      const TorlLineHit &line = file.Lines[i];
      auto *child = new QTreeWidgetItem(item);
      child->setText(0, QStringLiteral("%1: %2").arg(line.Line).arg(line.Text.trimmed()));
      // A line where the expression gave up shows a note instead of replaced text, because its
      // matches are not all known.
      child->setText(1, line.GaveUp ? tr("(the expression took too long here)")
                                    : searcher.Replaced(line.Text, replacement).trimmed());
      // Child rows are only enabled, so they can be neither selected nor checked.
      child->setFlags(Qt::ItemIsEnabled);
    }
    if (file.Lines.size() > MaxLinesShown)
      (new QTreeWidgetItem(item))
          ->setText(0, tr("... and %1 more lines").arg(file.Lines.size() - MaxLinesShown));
  }
  FTree->expandAll();
  // The columns get even widths: (760 - 40) / 2 = 360 pixels for the first column.
  FTree->header()->resizeSection(0, (Width - 40) / 2);
  // The buttons are right-aligned 16 pixels from the edge, with 96 pixels for each and 8 between
  // them: their x positions are 544 and 648.
  const TOkCancel buttons = AddOkCancelButtons(tr("Replace"), tr("Cancel"), Width - 16 - 96 - 8 - 96,
                                               Width - 16 - 96, TreeTop + TreeHeight + 12);
  buttons.Ok->setObjectName(QStringLiteral("ReplacePreviewOk"));
  TSpTBXLabel *total = nullptr;
  Factory()
      ->Label(&total)
      ->Caption(hits == 1 ? tr("1 match") : tr("%1 matches").arg(hits))
      ->Bounds(16, TreeTop + TreeHeight + 16, 300, 16);
  // The height comes to 44 + 380 + 12 + 24 + 16 = 476, leaving room for the buttons under the
  // tree.
  SetSize(Width, TreeTop + TreeHeight + 12 + 24 + 16);
}

// Only top-level items are looked at, in tree order; an item counts only when fully Checked.
QStringList TorlReplacePreviewDialog::CheckedFiles() const {
  QStringList files;
  for (int i = 0; i < FTree->topLevelItemCount(); ++i)
    if (const QTreeWidgetItem *item = FTree->topLevelItem(i); item->checkState(0) == Qt::Checked)
      files << item->data(0, Qt::UserRole).toString();
  return files;
}

// Every top-level row with that raw name is set; a name not listed changes nothing.
void TorlReplacePreviewDialog::SetChecked(const QString &fileName, bool checked) {
  for (int i = 0; i < FTree->topLevelItemCount(); ++i)
    if (QTreeWidgetItem *item = FTree->topLevelItem(i); item->data(0, Qt::UserRole).toString() == fileName)
      item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}
