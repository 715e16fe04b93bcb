#pragma once
// The language server's navigation answers read into plain data: locations (definition,
// implementation, references), the document's symbol tree (outline) and the project's symbols
// (workspace/symbol). Lines and characters are the protocol's: 0-based, characters in UTF-16 units.
// Anything malformed is skipped, never trusted: a server may answer null, a single object, a list
// or garbage.

#include <QJsonValue>
#include <QList>
#include <QString>

#include <vector>

struct TorlLspRange {
  int StartLine = 0, StartCharacter = 0, EndLine = 0, EndCharacter = 0;

  // Whether the position lies within the range (its end included: a caret right after a name is
  // still on it).
  bool Contains(int line, int character) const;
  bool operator==(const TorlLspRange &other) const = default;
};

struct TorlLspLocation {
  QString File; // a local path; locations of other URI schemes are left out
  TorlLspRange Range;
  bool operator==(const TorlLspLocation &other) const = default;
};

struct TorlDocumentSymbol {
  QString Name;
  QString Detail;
  int Kind = 0;                // the protocol's SymbolKind (12 function, 6 method, 5 class ...)
  TorlLspRange Range;          // the whole declaration
  TorlLspRange SelectionRange; // its name: where a jump goes
  std::vector<TorlDocumentSymbol> Children;
};

struct TorlWorkspaceSymbol {
  QString Name;
  int Kind = 0;
  QString ContainerName;
  TorlLspLocation Location;
};

namespace OrlLspNavigation {

// Location, Location[], LocationLink[] or null, as definition, declaration, implementation and
// references answer; a LocationLink goes to its targetSelectionRange.
QList<TorlLspLocation> ParseLocations(const QJsonValue &answer);
// DocumentSymbol[] (hierarchical) or SymbolInformation[] (flat; kept flat). Children are sorted by
// where they start, as the file reads.
std::vector<TorlDocumentSymbol> ParseDocumentSymbols(const QJsonValue &answer);
QList<TorlWorkspaceSymbol> ParseWorkspaceSymbols(const QJsonValue &answer);

// The path (a child index per level) to the innermost symbol whose range holds the position; empty
// when none does.
QList<int> SymbolPathAt(const std::vector<TorlDocumentSymbol> &symbols, int line, int character);

} // namespace OrlLspNavigation
