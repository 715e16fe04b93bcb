/*
 * Shows Find References results as a two-level tree: one row per file and, under it, one row per
 * hit with its 1-based line and trimmed line text. SetReferences rebuilds the tree and the title
 * from scratch, and SetNote replaces both with a message. Each hit row carries its file, line and
 * character in item data roles. A double click, or Return in the tree, passes the row to Activate,
 * which emits ReferenceActivated with those values.
 */
#include "navigation/orlReferencesPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// These roles are set on column 0 of hit rows only; file rows carry none, which is how Activate
// tells the two apart.
constexpr int FileRole = Qt::UserRole + 1;
constexpr int LineRole = Qt::UserRole + 2;
constexpr int CharacterRole = Qt::UserRole + 3;
} // namespace

TorlReferencesPanel::TorlReferencesPanel(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ReferencesPanel"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FTitle = new QLabel(this);
  FTitle->setObjectName(QStringLiteral("ReferencesTitle"));
  FTitle->setContentsMargins(4, 2, 4, 2);
  FTree = new QTreeWidget(this);
  FTree->setObjectName(QStringLiteral("ReferencesTree"));
  FTree->setColumnCount(2);
  FTree->setHeaderLabels({tr("Line"), tr("Text")});
  FTree->setRootIsDecorated(true);
  FTree->setUniformRowHeights(true);
  FTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // The filter catches Return and Enter on the tree so that they activate the current hit; see
  // eventFilter.
  FTree->installEventFilter(this);
  FTitle->setText(tr("Find References lists the uses of the name at the caret."));
  layout->addWidget(FTitle);
  layout->addWidget(FTree, 1);
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { Activate(item); });
}

void TorlReferencesPanel::SetReferences(const QString &name, const QList<TorlReference> &references) {
  FTree->clear();
  FCount = int(references.size());
  // QHash keeps no order, so order records each file once, at its first hit; files appear in the
  // order of the input list.
  QList<QString> order;
  QHash<QString, QList<TorlReference>> byFile;
  for (const TorlReference &reference : references) {
    if (!byFile.contains(reference.Location.File)) order.append(reference.Location.File);
    byFile[reference.Location.File].append(reference);
  }
  for (const QString &file : order) {
    QList<TorlReference> hits = byFile.value(file);
    // A stable sort keeps hits at the same line and character in their input order.
    std::stable_sort(hits.begin(), hits.end(), [](const TorlReference &a, const TorlReference &b) {
      return std::pair(a.Location.Range.StartLine, a.Location.Range.StartCharacter) <
             std::pair(b.Location.Range.StartLine, b.Location.Range.StartCharacter);
    });
    auto *fileItem = new QTreeWidgetItem(FTree);
    fileItem->setText(0, QStringLiteral("%1 (%2)").arg(QFileInfo(file).fileName()).arg(hits.size()));
    fileItem->setToolTip(0, QDir::toNativeSeparators(file));
    fileItem->setFirstColumnSpanned(true);
    for (const TorlReference &hit : hits) {
      auto *item = new QTreeWidgetItem(fileItem);
      // Protocol lines start at 0, so a hit at StartLine 0 shows as "1"; LineRole keeps the
      // 0-based value.
      item->setText(0, QString::number(hit.Location.Range.StartLine + 1));
      item->setText(1, hit.LineText.trimmed());
      item->setToolTip(1, hit.LineText);
      item->setData(0, FileRole, file);
      item->setData(0, LineRole, hit.Location.Range.StartLine);
      item->setData(0, CharacterRole, hit.Location.Range.StartCharacter);
    }
  }
  FTree->expandAll();
  FTitle->setText(FCount == 0 ? tr("No references to %1 found.").arg(name)
                              : tr("References to %1: %2").arg(name).arg(FCount));
  // Selecting the first hit lets Return activate it at once; with no references there is no
  // top-level item and nothing is selected.
  if (QTreeWidgetItem *first = FTree->topLevelItem(0)) FTree->setCurrentItem(first->child(0));
}

void TorlReferencesPanel::SetNote(const QString &note) {
  FTree->clear();
  FCount = 0;
  FTitle->setText(note);
}

void TorlReferencesPanel::Activate(QTreeWidgetItem *item) {
  // A null item or a file row has no FileRole text and is ignored.
  if (!item || item->data(0, FileRole).toString().isEmpty()) return;
  Q_EMIT ReferenceActivated(item->data(0, FileRole).toString(), item->data(0, LineRole).toInt(),
                            item->data(0, CharacterRole).toInt());
}

bool TorlReferencesPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FTree && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Activate(FTree->currentItem());
      // Returning true keeps the key away from the tree's own handling.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
