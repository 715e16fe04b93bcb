#pragma once
// Checks a window the way a user looks at it: every caption fully visible, every pictured action
// with a picture. Each answers descriptions of the faults found (empty when there are none).

#include <QStringList>

class QWidget;

// Every shown label, push button, check box and radio button under root whose text needs more room
// than the control has (measured with the control's own font metrics), or that reaches past its
// parent's edge.
QStringList ClippedTexts(const QWidget *root);
// Of the actions under root named in names (object names), those missing or without a picture.
QStringList ActionsWithoutPictures(const QWidget *root, const QStringList &names);
