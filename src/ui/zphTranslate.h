#pragma once
// Translation hooks. The UI library's own captions go through TranslateText, which keeps them as they
// are; the program's texts go through TranslateString, which asks the installed Qt catalogues in the
// context "zphTranslate" that all its texts share, and answers the text unchanged when none is
// installed.

#include <QString>

QString TranslateText(const QString &text);
QString TranslateString(const char *text);
