/*
 * Reads the language server's JSON answers into the navigation structs, checking each field and
 * skipping any entry whose name, URI or range does not read. ReadPosition, ReadRange and
 * ReadLocation build on one another and are shared by the parsers. ReadSymbols recurses into
 * children up to a fixed depth and orders each level by where it starts. SymbolPathAt then walks
 * the parsed tree level by level.
 */
#include "navigation/orlLspNavigation.h"

#include "insight/orlLspDocuments.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

bool TorlLspRange::Contains(int line, int character) const {
  if (line < StartLine || line > EndLine) return false;
  if (line == StartLine && character < StartCharacter) return false;
  if (line == EndLine && character > EndCharacter) return false;
  return true;
}

namespace {

// A position needs two non-negative integers; anything else makes the range unusable.
bool ReadPosition(const QJsonValue &value, int &line, int &character) {
  const QJsonObject o = value.toObject();
  const QJsonValue l = o.value(QLatin1String("line")), c = o.value(QLatin1String("character"));
  if (!l.isDouble() || !c.isDouble()) return false;
  const double ld = l.toDouble(), cd = c.toDouble();
  // The upper bound keeps the value within int's range before the conversion, which truncates any
  // fraction.
  if (ld < 0 || cd < 0 || ld > 1e9 || cd > 1e9) return false;
  line = int(ld);
  character = int(cd);
  return true;
}

bool ReadRange(const QJsonValue &value, TorlLspRange &range) {
  const QJsonObject o = value.toObject();
  // Filled in a local copy, so range is left as it was when either position fails to read.
  TorlLspRange r;
  if (!ReadPosition(o.value(QLatin1String("start")), r.StartLine, r.StartCharacter) ||
      !ReadPosition(o.value(QLatin1String("end")), r.EndLine, r.EndCharacter))
    return false;
  // A reversed range is taken as the empty range at its start.
  if (r.EndLine < r.StartLine || (r.EndLine == r.StartLine && r.EndCharacter < r.StartCharacter)) {
    // For example, start 4:10 and end 4:2 give the range 4:10 to 4:10.
    r.EndLine = r.StartLine;
    r.EndCharacter = r.StartCharacter;
  }
  range = r;
  return true;
}

bool ReadLocation(const QJsonObject &o, TorlLspLocation &location) {
  // A LocationLink is told apart by targetUri, a plain Location by uri; an empty path from the URI
  // rejects the entry.
  const bool link = o.contains(QLatin1String("targetUri"));
  const QString uri = o.value(QLatin1String(link ? "targetUri" : "uri")).toString();
  location.File = TorlLspDocuments::PathFromUri(uri);
  if (location.File.isEmpty()) return false;
  if (link) {
    // The range of the name comes first; the whole target range is used when that is absent or
    // malformed.
    if (ReadRange(o.value(QLatin1String("targetSelectionRange")), location.Range)) return true;
    return ReadRange(o.value(QLatin1String("targetRange")), location.Range);
  }
  return ReadRange(o.value(QLatin1String("range")), location.Range);
}

int ReadKind(const QJsonObject &o) {
  const int kind = o.value(QLatin1String("kind")).toInt();
  // A missing kind reads as 0, and values outside 1 to 26 also become 0.
  return kind >= 1 && kind <= 26 ? kind : 0;
}

// Orders by start line, then start character; stable_sort keeps entries with equal starts in the
// server's order.
bool Before(const TorlDocumentSymbol &a, const TorlDocumentSymbol &b) {
  return std::pair(a.Range.StartLine, a.Range.StartCharacter) <
         std::pair(b.Range.StartLine, b.Range.StartCharacter);
}

// Nesting is bounded: a hostile answer of endless depth must not take the stack.
constexpr int MaximumDepth = 64;

std::vector<TorlDocumentSymbol> ReadSymbols(const QJsonArray &array, int depth) {
  std::vector<TorlDocumentSymbol> symbols;
  for (const QJsonValue &item : array) {
    const QJsonObject o = item.toObject();
    TorlDocumentSymbol symbol;
    symbol.Name = o.value(QLatin1String("name")).toString();
    // A nameless entry is skipped together with its children.
    if (symbol.Name.isEmpty()) continue;
    symbol.Kind = ReadKind(o);
    symbol.Detail = o.value(QLatin1String("detail")).toString();
    if (o.contains(QLatin1String("location"))) {
      // SymbolInformation: the location's range is both.
      TorlLspLocation location;
      // The flat form has no children; a symbol whose location does not read is dropped.
      if (!ReadLocation(o.value(QLatin1String("location")).toObject(), location)) continue;
      symbol.Range = symbol.SelectionRange = location.Range;
    } else {
      if (!ReadRange(o.value(QLatin1String("range")), symbol.Range)) continue;
      if (!ReadRange(o.value(QLatin1String("selectionRange")), symbol.SelectionRange))
        symbol.SelectionRange = symbol.Range;
      // At MaximumDepth the symbol is still kept, but as a leaf whose children are not read.
      if (depth < MaximumDepth)
        symbol.Children = ReadSymbols(o.value(QLatin1String("children")).toArray(), depth + 1);
    }
    symbols.push_back(std::move(symbol));
  }
  std::stable_sort(symbols.begin(), symbols.end(), Before);
  return symbols;
}

} // namespace

namespace OrlLspNavigation {

QList<TorlLspLocation> ParseLocations(const QJsonValue &answer) {
  QList<TorlLspLocation> locations;
  // A single object is wrapped into a one-element array; null and non-object elements fail the
  // isObject check, so a null answer gives an empty list.
  const QJsonArray array = answer.isArray() ? answer.toArray() : QJsonArray{answer};
  for (const QJsonValue &item : array) {
    TorlLspLocation location;
    if (item.isObject() && ReadLocation(item.toObject(), location)) locations.append(location);
  }
  return locations;
}

std::vector<TorlDocumentSymbol> ParseDocumentSymbols(const QJsonValue &answer) {
  // A non-array answer converts to an empty array and gives no symbols.
  return ReadSymbols(answer.toArray(), 0);
}

QList<TorlWorkspaceSymbol> ParseWorkspaceSymbols(const QJsonValue &answer) {
  QList<TorlWorkspaceSymbol> symbols;
  for (const QJsonValue &item : answer.toArray()) {
    const QJsonObject o = item.toObject();
    TorlWorkspaceSymbol symbol;
    symbol.Name = o.value(QLatin1String("name")).toString();
    symbol.Kind = ReadKind(o);
    symbol.ContainerName = o.value(QLatin1String("containerName")).toString();
    // An entry needs both a name and a location that reads; Kind may stay 0.
    if (symbol.Name.isEmpty() ||
        !ReadLocation(o.value(QLatin1String("location")).toObject(), symbol.Location))
      continue;
    symbols.append(symbol);
  }
  return symbols;
}

QList<int> SymbolPathAt(const std::vector<TorlDocumentSymbol> &symbols, int line, int character) {
  QList<int> path;
  const std::vector<TorlDocumentSymbol> *level = &symbols;
  for (;;) {
    int found = -1;
    for (std::size_t i = 0; i < level->size(); ++i)
      if ((*level)[i].Range.Contains(line, character)) found = int(i); // the last one: nested ranges overlap
    if (found < 0) return path;
    path.append(found);
    level = &(*level)[std::size_t(found)].Children;
  }
}

} // namespace OrlLspNavigation
