#pragma once
// The dockable panel that lists the output lines of the last compile: a view over a message model.

#include "compilation/orlBackgroundCompilation.h"
#include "compilation/orlCompilerMessageModel.h"

#include <QIdentityProxyModel>
#include <QDockWidget>
#include <QStringList>

class QTableView;
class QMenu;

// The panel's view of the message model: the model's rows with a colour per message kind.
class TorlCompilerMessagesModel : public QIdentityProxyModel {
  Q_OBJECT
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex &index, int role) const override;

  // Colours for error, warning, note and hint lines, chosen for the list's background.
  void SetColors(const QColor &error, const QColor &warning, const QColor &note, const QColor &hint);

private:
  QColor FErrorColor;
  QColor FWarningColor;
  QColor FNoteColor;
  QColor FHintColor;
};

class TorlCompilerMessagesPanel : public QDockWidget, public IorlCompilerMessages {
  Q_OBJECT
public:
  explicit TorlCompilerMessagesPanel(QWidget *parent = nullptr);

  // The model the list shows (not owned); without one the panel shows a model of its own.
  void SetMessages(TorlCompilerMessageModel *messages);
  TorlCompilerMessageModel *Messages() const { return FMessages; }

  // Adds one line to the model: trailing blanks and control characters are removed; an empty line
  // adds nothing. The list shows it with the model's next block or at FlushLines.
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
  QTableView *MessageList() const { return FList; }
  // The list's context menu; empty until the owner fills it.
  QMenu *PopupMenu() const { return FPopupMenu; }

Q_SIGNALS:
  // The user double-clicked a line (OnMessageDblClick): its text and its row in the model.
  void MessageDblClick(const QString &line);
  void MessageActivated(int row);

protected:
  void changeEvent(QEvent *event) override;

private:
  void UpdateColors();
  void UpdateRowSize();
  // Widens the rows for the new rows first..last when one of them is wider than all before.
  void RowsShown(int first, int last);

  TorlCompilerMessageModel *FOwnMessages;
  TorlCompilerMessageModel *FMessages;
  TorlCompilerMessagesModel *FModel;
  QTableView *FList;
  QMenu *FPopupMenu;
  int FMaxLineWidth = 0;
  qsizetype FLongestPlainLine = 0; // characters of the longest measured Latin-1 line
};
