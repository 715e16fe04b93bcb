#pragma once
// The last compile's messages in one code editor: a picture per kind in the symbol margin, a
// squiggle under the message's column and the message as the tooltip of both. Scintilla moves marks
// and squiggles with their text while it is edited; an edit on a marked line takes that line's marks
// away, since the message no longer describes it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QsciScintilla;

struct TorlCompileMark {
  enum TKind { Error, Warning, Note };
  TKind Kind = Error;
  int Line = 0;   // 1-based
  int Column = 0; // 1-based; 0 when the message gave none (no squiggle then)
  QString Text;   // the whole message line
};

class TorlCompileMarks : public QObject {
  Q_OBJECT
public:
  // The marks of the editor, made on first use; they live as long as the editor.
  static TorlCompileMarks *Of(QsciScintilla *editor);

  // Replaces the editor's marks; lines past the end are left out.
  void SetMarks(const QList<TorlCompileMark> &marks);
  void Clear();

  // Where each mark stands now (1-based lines, in the order given), and the messages of a line.
  QList<int> MarkLines() const;
  QString ToolTipAtLine(int line) const;
  // Whether a squiggle covers the text position.
  bool Underlined(int position) const;

private:
  explicit TorlCompileMarks(QsciScintilla *editor);
  void Define();
  void LineEdited(int position);
  void ShowToolTip(int position, int x, int y);

  struct TPlaced {
    int Handle = -1;
    TorlCompileMark Mark;
  };
  QPointer<QsciScintilla> FEditor;
  QList<TPlaced> FPlaced;
};
