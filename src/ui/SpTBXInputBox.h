#pragma once
// One-line input boxes: an edit box or a combo box under a prompt, OK and Cancel. Input is limited
// to 255 characters. Without a display they answer as Cancel at once.

#include <QString>
#include <QStringList>

// On OK answers true and the entered text in value; otherwise false and value unchanged.
bool InputQuery(const QString &caption, const QString &prompt, QString &value);
// The entered text on OK, defaultValue otherwise.
QString InputBox(const QString &caption, const QString &prompt, const QString &defaultValue);
// The combo box variant: editable takes any text, otherwise one of items.
bool InputChoiceQuery(const QString &caption, const QString &prompt, const QStringList &items, bool editable,
                      QString &value);
QString InputChoice(const QString &caption, const QString &prompt, const QStringList &items, bool editable,
                    const QString &defaultValue);
