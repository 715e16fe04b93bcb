#pragma once
// The Output panel of the bottom dock: a terminal for a program run inside the window. It shows
// what the program writes with its colours, and what is typed into it goes to the program (keys
// become the bytes a terminal sends: Return, Backspace, Ctrl+C, Ctrl+D, arrows).

#include "run/orlTerminalText.h"

#include <QDockWidget>
#include <QPlainTextEdit>

class QLabel;
class QToolButton;

// The text of the panel. Read-only for the mouse and the clipboard; keys are handed on as bytes.
class TorlTerminalView : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TorlTerminalView(QWidget *parent = nullptr);

  // Shows the pieces: text over what follows the cursor on its line, new lines at the end.
  void Show(const QList<TorlTerminalPiece> &pieces);
  // Empty, with the cursor at the start.
  void Clear();
  // The bytes a terminal sends for a key; empty for a key it sends nothing for.
  static QByteArray KeyBytes(const QKeyEvent *event);

Q_SIGNALS:
  void Typed(const QByteArray &bytes);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  bool focusNextPrevChild(bool next) override;
  void insertFromMimeData(const QMimeData *source) override;
  bool canInsertFromMimeData(const QMimeData *source) const override;

private:
  QTextCharFormat Format(const TorlTerminalStyle &style) const;
  QColor Color(const TorlTerminalColor &color, bool foreground) const;
  // The cursor's column in the last line.
  int FColumn = 0;
};

class TorlOutputPanel : public QDockWidget {
  Q_OBJECT
public:
  explicit TorlOutputPanel(QWidget *parent = nullptr);

  TorlTerminalView *View() const { return FView; }
  // A program starts: the old output goes, the caption names it, and typing goes to it.
  void Begin(const QString &caption);
  // What the program wrote.
  void Write(const QString &text);
  // A line of the panel's own at the end (the program ended ...), in the window's quiet colour.
  void AddNote(const QString &text);
  void SetRunning(bool running);
  QString Text() const { return FView->toPlainText(); }

Q_SIGNALS:
  void Typed(const QByteArray &bytes);
  void StopClicked();

private:
  TorlTerminalView *FView;
  QLabel *FCaption;
  QToolButton *FStopButton;
  TorlTerminalText FParser;
};
