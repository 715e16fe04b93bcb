#pragma once
// Applying code editor styles to a QScintilla editor that uses TorlFreePascalLexer.

#include "editing/orlEditorMarkers.h"
#include "editing/orlSynCodeEditorStyle.h"

#include <QColor>

class QsciScintilla;
class TorlFreePascalLexer;

// A style colour (0x00BBGGRR) as a QColor; clNone gives an invalid QColor; negative values (system
// colours) map to the application palette.
QColor ColorFromTColor(TColor color);
// The reverse for a valid QColor (alpha dropped); an invalid one gives clNone.
TColor TColorFromColor(const QColor &color);

// The gutter settings as applied to an editor. QScintilla has no gradient or border of its own: the
// margins take the gradient's start colour, and a border style other than 0 shows a one-pixel margin
// (GutterBorderMargin) in the border colour. The full settings are kept on the editor so that the
// frame can paint the gradient and CopyEditorStyle can pass them on.
struct TorlEditorGutter {
  QColor TextColor;
  int BorderStyle = 0;
  QColor BorderColor;
  QColor GradientStartColor;
  QColor GradientEndColor;
};
constexpr int GutterBorderMargin = orlEditorMarkers::BorderMargin;
TorlEditorGutter EditorGutter(const QsciScintilla *editor);

// Extra line spacing, colours, selection, active line, gutter and the eleven token styles. The editor's
// lexer must be a TorlFreePascalLexer; without one only the editor's own settings are applied.
void ApplyStyleToEditor(QsciScintilla *editor, const TPascalCodeEditorStyle &style);
// The built-in "Classic" style.
void ApplyClassicStyle(QsciScintilla *editor);
// Loads and applies the style file; nothing happens when it does not exist.
void ApplyStyleFile(QsciScintilla *editor, const QString &fileName);
// Gives target the look of source: colours, font, selection, the same lexer object and the gutter.
void CopyEditorStyle(QsciScintilla *source, QsciScintilla *target);
