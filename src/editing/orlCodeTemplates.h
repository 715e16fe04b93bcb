#pragma once
// Code templates: a list of named bodies, read from one text of "[name | description]" headers
// each followed by its body lines, and the Ctrl+J expansion of the token before the caret.

#include <QList>
#include <QString>
#include <optional>

struct TorlCodeTemplate {
  QString Name;
  QString Description;
  QStringList Body;
};

// What an expansion does to the caret's line: replace [TokenStart, TokenStart + TokenLength)
// with Text and put the caret at CaretOffset inside Text. Indexes are UTF-16 units in the line.
struct TorlTemplateExpansion {
  qsizetype TokenStart = 0;
  qsizetype TokenLength = 0;
  QString Text;
  qsizetype CaretOffset = 0;
};

class TorlCodeTemplates {
public:
  // Reads templates from the header-and-body text form; replaces any loaded before.
  void SetText(const QString &text);
  const QList<TorlCodeTemplate> &Templates() const { return FTemplates; }

  // The template named exactly like token (ignoring case), else the only one whose name begins
  // with it; nullptr when there is none or several.
  const TorlCodeTemplate *FindTemplate(const QString &token) const;

  // Expands the token that ends at caretIndex in line; empty when nothing applies. Lines after the
  // first are indented to the token's column and joined with lineBreak.
  std::optional<TorlTemplateExpansion> Expand(const QString &line, qsizetype caretIndex,
                                              const QString &lineBreak) const;

  // The token before the caret: back to a blank, a control character or one of "()[]{}.".
  static qsizetype TokenStart(const QString &line, qsizetype caretIndex);

private:
  QList<TorlCodeTemplate> FTemplates;
};

// The twenty-two Pascal templates of the code editor, in the header-and-body text form.
QString PascalCodeTemplatesText();
