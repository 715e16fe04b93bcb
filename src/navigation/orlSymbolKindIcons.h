#pragma once
// Pictures for the protocol's symbol kinds: a letter on a coloured tile per family (routines,
// types, variables, constants, units), drawn once and kept, so that every list of symbols
// (outline, Go to Symbol) shows the same ones.

#include <QIcon>

QIcon SymbolKindIcon(int kind);
