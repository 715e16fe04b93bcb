#pragma once
// The dockable panel that lists the output lines of the last compile.

#include "compilation/orlBackgroundCompilation.h"

#include <QAbstractListModel>
#include <QDockWidget>
#include <QStringList>

class QListView;
class QMenu;
class QTimer;

// The lines behind the panel's list. Lines arrive in blocks, so a verbose compile of tens of
// thousands of lines costs one insertion per block, not one per line.
class TorlCompilerMessagesModel : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;

  void Append(const QStringList &lines);
  void Clear();
  const QStringList &Lines() const { return FLines; }
  // Every row gets this size: the list's sideways extent follows the widest line.
  void SetRowSize(QSize size);
  // Colours for error, warning, note and hint lines, chosen for the list's background.
  void SetColors(const QColor &error, const QColor &warning, const QColor &note, const QColor &hint);

private:
  QStringList FLines;
  QSize FRowSize;
  QColor FErrorColor;
  QColor FWarningColor;
  QColor FNoteColor;
  QColor FHintColor;
};

class TorlCompilerMessagesPanel : public QDockWidget, public IorlCompilerMessages {
  Q_OBJECT
public:
  explicit TorlCompilerMessagesPanel(QWidget *parent = nullptr);

  // Adds one line: trailing blanks and control characters are removed; an empty line adds nothing.
  // The list shows it with the next block (within a few milliseconds) or at FlushLines.
  void AddLine(const QString &line) override;
  void FlushLines() override;
  void Clear();
  // Writes all lines as UTF-16 little-endian text with a byte-order mark, each line ended by CR LF,
  // replacing the file atomically; raises EFileError naming the file when it cannot be written.
  void SaveToFile(const QString &fileName);
  // The selected lines in list order, each ended by CR LF (empty with nothing selected).
  QString SelectedText() const;
  void CopySelectedToClipboard();
  void SelectAll();
  void SetHorizontalExtent(int width);

  // Widest line added so far, in pixels; 0 after Clear.
  int MaxLineWidth() const { return FMaxLineWidth; }
  // Every line, including those not shown yet.
  QStringList Lines() const;
  QListView *MessageList() const { return FList; }
  // The list's context menu; empty until the owner fills it.
  QMenu *PopupMenu() const { return FPopupMenu; }

Q_SIGNALS:
  // The user double-clicked a line (OnMessageDblClick).
  void MessageDblClick(const QString &line);

protected:
  void changeEvent(QEvent *event) override;

private:
  void UpdateColors();
  void UpdateRowSize();

  TorlCompilerMessagesModel *FModel;
  QListView *FList;
  QMenu *FPopupMenu;
  QTimer *FFlushTimer;
  QStringList FPending;
  int FMaxLineWidth = 0;
};
