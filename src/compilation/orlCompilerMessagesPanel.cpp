#include "compilation/orlCompilerMessagesPanel.h"

#include "core/orlFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

QVariant TorlCompilerMessagesModel::data(const QModelIndex &index, int role) const {
  switch (role) {
  case Qt::ForegroundRole:
    // The kind was read when the line arrived.
    switch (TorlCompilerMessageKind(
        QIdentityProxyModel::data(index, TorlCompilerMessageModel::KindRole).toInt())) {
    case TorlCompilerMessageKind::Fatal:
    case TorlCompilerMessageKind::Error:
      return FErrorColor;
    case TorlCompilerMessageKind::Warning:
      return FWarningColor;
    case TorlCompilerMessageKind::Note:
      return FNoteColor;
    case TorlCompilerMessageKind::Hint:
      return FHintColor;
    default:
      return {};
    }
  default:
    return QIdentityProxyModel::data(index, role);
  }
}

void TorlCompilerMessagesModel::SetColors(const QColor &error, const QColor &warning, const QColor &note,
                                          const QColor &hint) {
  FErrorColor = error;
  FWarningColor = warning;
  FNoteColor = note;
  FHintColor = hint;
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::ForegroundRole});
}

namespace {
// The lines as a table of one column: Home and End go to the first and the last line, as in a list.
class TMessageTable : public QTableView {
public:
  using QTableView::QTableView;

protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
  }
};
} // namespace

TorlCompilerMessagesPanel::TorlCompilerMessagesPanel(QWidget *parent)
    : QDockWidget(parent), FOwnMessages(new TorlCompilerMessageModel(this)), FMessages(nullptr),
      FModel(new TorlCompilerMessagesModel(this)), FList(new TMessageTable(this)),
      FPopupMenu(new QMenu(this)) {
  setObjectName(QStringLiteral("CompilerMessagesPanel"));
  setWindowTitle(tr("Messages"));
  FPopupMenu->setObjectName(QStringLiteral("pmCompilerMessagesPanel"));

  FList->setObjectName(QStringLiteral("CompilerMessagesList"));
  FList->setModel(FModel);
  FList->setFrameShape(QFrame::NoFrame);
  FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A table of one column without headers: unlike a list view it takes a block of new rows without
  // laying out every row it already has.
  FList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FList->setTabKeyNavigation(false);
  FList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  FList->setShowGrid(false);
  FList->setWordWrap(false);
  FList->horizontalHeader()->hide();
  FList->verticalHeader()->hide();
  FList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FList->verticalHeader()->setMinimumSectionSize(1);
  FList->horizontalHeader()->setMinimumSectionSize(1);
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FList, &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
    if (!FPopupMenu->isEmpty()) FPopupMenu->popup(FList->viewport()->mapToGlobal(pos));
  });
  connect(FList, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
    if (!index.isValid()) return;
    Q_EMIT MessageDblClick(FMessages->Row(index.row()).Line);
    Q_EMIT MessageActivated(index.row());
  });
  setWidget(FList);
  connect(FModel, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex &, int first, int last) { RowsShown(first, last); });
  connect(FModel, &QAbstractItemModel::modelReset, this, [this]() {
    FLongestPlainLine = 0;
    SetHorizontalExtent(0);
  });
  SetMessages(nullptr);

  UpdateColors();
  UpdateRowSize();
  resize(width(), 150);
  hide();
}

void TorlCompilerMessagesPanel::SetMessages(TorlCompilerMessageModel *messages) {
  FMessages = messages ? messages : FOwnMessages;
  FModel->setSourceModel(FMessages);
  FMaxLineWidth = 0;
  FLongestPlainLine = 0;
  if (FMessages->rowCount() > 0)
    RowsShown(0, FMessages->rowCount() - 1);
  else
    UpdateRowSize();
}

void TorlCompilerMessagesPanel::AddLine(const QString &line) {
  FMessages->AppendLine(line);
}

void TorlCompilerMessagesPanel::FlushLines() {
  FMessages->Flush();
}

void TorlCompilerMessagesPanel::RowsShown(int first, int last) {
  // Measuring every line of a long compile would cost more than the list itself. A line can only
  // be wider than the widest so far if it has enough characters, unless it holds tabs or characters
  // that a wider fallback font may draw.
  const QFontMetrics metrics(FList->font());
  const int maxCharWidth = std::max(1, metrics.maxWidth());
  const auto mayBeWider = [maxCharWidth](const QString &line, int widest) {
    if (line.size() * maxCharWidth > widest) return true;
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c == u'\t' || c.unicode() > 0xFF; });
  };
  // In a fixed-pitch font a line of Latin-1 characters without tabs is as wide as its length says:
  // only one longer than every such line before needs measuring.
  const bool fixedPitch = QFontInfo(FList->font()).fixedPitch();
  const auto plain = [](const QString &line) {
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c != u'\t' && c.unicode() <= 0xFF; });
  };
  int widest = FMaxLineWidth;
  for (int row = first; row <= last; ++row) {
    const QString &line = FMessages->Row(row).Line;
    if (fixedPitch && plain(line)) {
      if (line.size() <= FLongestPlainLine) continue;
      FLongestPlainLine = line.size();
    } else if (!mayBeWider(line, widest)) {
      continue;
    }
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  if (widest > FMaxLineWidth) SetHorizontalExtent(widest);
  FList->scrollToBottom();
}

void TorlCompilerMessagesPanel::Clear() {
  FMessages->Clear();
}

QStringList TorlCompilerMessagesPanel::Lines() const {
  return FMessages->Lines();
}

void TorlCompilerMessagesPanel::SaveToFile(const QString &fileName) {
  FlushLines();
  QString text;
  for (const QString &line : FMessages->Lines())
    text += line + QStringLiteral("\r\n");
  QByteArray bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
      std::swap(bytes[i], bytes[i + 1]);
  }
  WriteFileBytes(fileName, bytes);
}

QString TorlCompilerMessagesPanel::SelectedText() const {
  QModelIndexList rows = FList->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
  QString text;
  for (const QModelIndex &index : rows)
    text += FMessages->Row(index.row()).Line + QStringLiteral("\r\n");
  return text;
}

void TorlCompilerMessagesPanel::CopySelectedToClipboard() {
  QApplication::clipboard()->setText(SelectedText());
}

void TorlCompilerMessagesPanel::SelectAll() {
  FlushLines();
  FList->selectAll();
}

void TorlCompilerMessagesPanel::SetHorizontalExtent(int width) {
  FMaxLineWidth = width;
  UpdateRowSize();
}

void TorlCompilerMessagesPanel::UpdateRowSize() {
  const QFontMetrics metrics(FList->font());
  // The item delegate keeps a margin on either side of the text; a row only as wide as its text
  // would cut the end of the widest line off behind an ellipsis.
  const int textMargins = 2 * (FList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FList) + 1);
  FList->verticalHeader()->setDefaultSectionSize(metrics.height() + 2);
  QHeaderView *columns = FList->horizontalHeader();
  columns->setDefaultSectionSize(FMaxLineWidth + 2 + textMargins);
  if (columns->count() > 0) columns->resizeSection(0, columns->defaultSectionSize());
}

void TorlCompilerMessagesPanel::changeEvent(QEvent *event) {
  QDockWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) UpdateColors();
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) UpdateRowSize();
}

// Red, amber, blue and green that stay readable: darker shades on a light background, lighter ones on
// a dark one. Notes and hints are quieter than warnings but still stand apart from plain output.
void TorlCompilerMessagesPanel::UpdateColors() {
  const bool darkBackground = FList->palette().color(QPalette::Base).lightness() < 128;
  if (darkBackground)
    FModel->SetColors(QColor(0xFF, 0x7B, 0x72), QColor(0xE3, 0xB3, 0x41), QColor(0x79, 0xB8, 0xFF),
                      QColor(0x7E, 0xCF, 0x8A));
  else
    FModel->SetColors(QColor(0xC0, 0x1C, 0x28), QColor(0x9A, 0x5B, 0x00), QColor(0x1F, 0x5F, 0xAD),
                      QColor(0x2E, 0x6E, 0x34));
}
