#pragma once
// The program's message boxes: a picture, the text, an optional check box and one of four button
// sets. Answers are modal results (1 OK, 2 Cancel, 6 Yes, 7 No). Without a display a box writes its
// text to standard error and answers at once: OK for an OK-only box, otherwise the answer that
// changes nothing (No for Yes/No, Cancel where there is a Cancel).

#include <QPixmap>
#include <QString>

// Message kinds.
enum : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };
// Button bits and the four sets a box accepts.
enum : int { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
enum : int {
  mbOKOnly = mbOK,
  mbYesNo = mbYes | mbNo,
  mbOKCancel = mbOK | mbCancel,
  mbYesNoCancel = mbYes | mbNo | mbCancel
};

// The state of the optional check box after its last click.
extern bool MessageBoxChecked;

int MessageDialog(const QString &text, int kind, int buttons);
// The same with a check box under the text when checkCaption is not empty.
int MessageDialogWithCheckBox(const QString &text, int kind, int buttons, const QString &checkCaption,
                              bool checked);

// Replaces the error picture; a null picture is ignored.
void SetErrorPicture(const QPixmap &picture);
