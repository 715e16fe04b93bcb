#include "compilation/orlCompilerMessagesPanel.h"

#include "compilation/orlCompilerMessageParser.h"
#include "core/orlFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

int TorlCompilerMessagesModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(FLines.size());
}

QVariant TorlCompilerMessagesModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= FLines.size()) return {};
  switch (role) {
  case Qt::DisplayRole:
  case Qt::ToolTipRole:
    return FLines.at(index.row());
  case Qt::SizeHintRole:
    return FRowSize.isValid() ? QVariant(FRowSize) : QVariant();
  case Qt::ForegroundRole: {
    // Parsed only for the rows being painted.
    switch (TorlCompilerMessageParser::Parse(FLines.at(index.row())).Kind) {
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
  }
  default:
    return {};
  }
}

void TorlCompilerMessagesModel::Append(const QStringList &lines) {
  if (lines.isEmpty()) return;
  const int first = int(FLines.size());
  beginInsertRows(QModelIndex(), first, first + int(lines.size()) - 1);
  FLines.append(lines);
  endInsertRows();
}

void TorlCompilerMessagesModel::Clear() {
  beginResetModel();
  FLines.clear();
  endResetModel();
}

void TorlCompilerMessagesModel::SetRowSize(QSize size) {
  if (size == FRowSize) return;
  // The view reads a uniform row size from the first row again on a layout change.
  Q_EMIT layoutAboutToBeChanged();
  FRowSize = size;
  Q_EMIT layoutChanged();
}

void TorlCompilerMessagesModel::SetColors(const QColor &error, const QColor &warning, const QColor &note,
                                          const QColor &hint) {
  FErrorColor = error;
  FWarningColor = warning;
  FNoteColor = note;
  FHintColor = hint;
  if (!FLines.isEmpty()) Q_EMIT dataChanged(index(0), index(int(FLines.size()) - 1), {Qt::ForegroundRole});
}

namespace {
QString WithoutTrailingControls(const QString &line) {
  qsizetype n = line.size();
  while (n > 0 && (line.at(n - 1).unicode() <= u' ' || line.at(n - 1).unicode() == 0x7F))
    --n;
  return n == line.size() ? line : line.left(n);
}
} // namespace

TorlCompilerMessagesPanel::TorlCompilerMessagesPanel(QWidget *parent)
    : QDockWidget(parent), FModel(new TorlCompilerMessagesModel(this)), FList(new QListView(this)),
      FPopupMenu(new QMenu(this)), FFlushTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("CompilerMessagesPanel"));
  setWindowTitle(tr("Messages"));
  FPopupMenu->setObjectName(QStringLiteral("pmCompilerMessagesPanel"));

  FList->setObjectName(QStringLiteral("CompilerMessagesList"));
  FList->setModel(FModel);
  FList->setFrameShape(QFrame::NoFrame);
  FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->setUniformItemSizes(true);
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FList, &QListView::customContextMenuRequested, this, [this](const QPoint &pos) {
    if (!FPopupMenu->isEmpty()) FPopupMenu->popup(FList->viewport()->mapToGlobal(pos));
  });
  connect(FList, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
    if (index.isValid()) Q_EMIT MessageDblClick(FModel->Lines().at(index.row()));
  });
  setWidget(FList);

  // Lines are shown in blocks: one insertion and one repaint per block keeps a verbose compile from
  // being slowed by the list.
  FFlushTimer->setSingleShot(true);
  FFlushTimer->setInterval(50);
  connect(FFlushTimer, &QTimer::timeout, this, &TorlCompilerMessagesPanel::FlushLines);

  UpdateColors();
  UpdateRowSize();
  resize(width(), 150);
  hide();
}

void TorlCompilerMessagesPanel::AddLine(const QString &line) {
  if (line.isEmpty()) return;
  FPending.append(WithoutTrailingControls(line));
  // The list lays all its rows out again for every block it receives, so a long list takes its
  // blocks less often: the time spent on layouts then grows with the lines, not with their square.
  if (!FFlushTimer->isActive()) FFlushTimer->start(std::clamp(FModel->rowCount() / 200, 50, 500));
}

void TorlCompilerMessagesPanel::FlushLines() {
  FFlushTimer->stop();
  if (FPending.isEmpty()) return;
  // Measuring every line of a long compile would cost more than the list itself. A line can only
  // be wider than the widest so far if it has enough characters, unless it holds tabs or characters
  // that a wider fallback font may draw.
  const QFontMetrics metrics(FList->font());
  const int maxCharWidth = std::max(1, metrics.maxWidth());
  const auto mayBeWider = [maxCharWidth](const QString &line, int widest) {
    if (line.size() * maxCharWidth > widest) return true;
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c == u'\t' || c.unicode() > 0xFF; });
  };
  int widest = FMaxLineWidth;
  for (const QString &line : std::as_const(FPending))
    if (mayBeWider(line, widest)) widest = std::max(widest, metrics.horizontalAdvance(line));
  FModel->Append(FPending);
  FPending.clear();
  if (widest > FMaxLineWidth) SetHorizontalExtent(widest);
  FList->scrollToBottom();
}

void TorlCompilerMessagesPanel::Clear() {
  FFlushTimer->stop();
  FPending.clear();
  FModel->Clear();
  SetHorizontalExtent(0);
}

QStringList TorlCompilerMessagesPanel::Lines() const {
  return FModel->Lines() + FPending;
}

void TorlCompilerMessagesPanel::SaveToFile(const QString &fileName) {
  FlushLines();
  QString text;
  for (const QString &line : FModel->Lines())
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
    text += FModel->Lines().at(index.row()) + QStringLiteral("\r\n");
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
  FModel->SetRowSize(QSize(FMaxLineWidth + 2 + textMargins, metrics.height() + 2));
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
