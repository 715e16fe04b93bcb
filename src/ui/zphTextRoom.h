#pragma once
// Room for texts: the program's windows are laid out in fixed pixels for one font, and another font
// or a translation can need more. These helpers widen what is too narrow and shorten paths in the
// middle, so no caption is ever cut off.

#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

// The width a text needs in a control: a label's text with its margins, a check box's or radio
// button's indicator, spacing and text, a push button's text and picture with room for its frame.
// 0 for other widgets, for rich-text and picture labels and for labels that wrap.
int TextRoomNeeded(const QWidget *control);

// Widens every label, check box and push button under root that is narrower than its text needs:
// labels and check boxes to the right, push buttons to the left (pushing the buttons of their row
// along). Answers how much wider root must grow so that every widened control keeps a margin of up
// to 24 pixels to the right edge of its parent (0 when everything fits).
int FitTexts(QWidget *root);

// Shows path in label, shortened in the middle to the label's width; the whole path becomes the tool
// tip when it had to be shortened.
void SetElidedPath(QLabel *label, const QString &path);
