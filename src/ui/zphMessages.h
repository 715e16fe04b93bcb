#pragma once
// The program's usual questions, on the message boxes.

#include <QString>

// Yes/No/Cancel confirmation; answers 6, 7 or 2.
int ConfirmYesNoCancel(const QString &text);
// Yes/No confirmation; true for Yes.
bool Confirm(const QString &text);
// An error with an OK button.
void ShowError(const QString &text);
