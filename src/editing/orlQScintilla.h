#pragma once
// QScintilla's headers use the Qt keywords "signals" and "slots", which the build turns off
// (QT_NO_KEYWORDS). Include QScintilla through this header: the keywords are defined just for it.

#if !defined(signals) && !defined(slots)
#define signals Q_SIGNALS
#define slots Q_SLOTS
#define ORL_QSCINTILLA_KEYWORDS
#endif

#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>

#ifdef ORL_QSCINTILLA_KEYWORDS
#undef signals
#undef slots
#undef ORL_QSCINTILLA_KEYWORDS
#endif
