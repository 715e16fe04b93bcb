// The language server's navigation answers (locations, document and project symbols): any JSON is
// read or passed over, never crashes or recurses without bound, and what is kept is sound: ranges
// run forwards, files are local paths, and the symbol found at any position lies on a real path.
#include "FuzzSupport.h"
#include "navigation/orlLspNavigation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

void CheckRange(const TorlLspRange &r) {
  FUZZ_CHECK(r.StartLine >= 0 && r.StartCharacter >= 0, QStringLiteral("negative start"));
  FUZZ_CHECK(r.EndLine > r.StartLine || (r.EndLine == r.StartLine && r.EndCharacter >= r.StartCharacter),
             QStringLiteral("range runs backwards"));
}

void CheckSymbols(const std::vector<TorlDocumentSymbol> &symbols) {
  for (const TorlDocumentSymbol &s : symbols) {
    FUZZ_CHECK(!s.Name.isEmpty(), QStringLiteral("nameless symbol kept"));
    CheckRange(s.Range);
    CheckRange(s.SelectionRange);
    CheckSymbols(s.Children);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
  const QJsonDocument document = QJsonDocument::fromJson(input);
  const QJsonValue answer = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());

  for (const TorlLspLocation &location : OrlLspNavigation::ParseLocations(answer)) {
    FUZZ_CHECK(location.File.startsWith(u'/'), FuzzShow(location.File));
    CheckRange(location.Range);
  }
  const std::vector<TorlDocumentSymbol> symbols = OrlLspNavigation::ParseDocumentSymbols(answer);
  CheckSymbols(symbols);
  for (const TorlWorkspaceSymbol &symbol : OrlLspNavigation::ParseWorkspaceSymbols(answer))
    CheckRange(symbol.Location.Range);

  // The innermost symbol at a few positions: every index on the path exists.
  for (const auto &[line, character] :
       {std::pair(0, 0), std::pair(3, 7), std::pair(100, 2), std::pair(1 << 30, 0)}) {
    const std::vector<TorlDocumentSymbol> *level = &symbols;
    for (const int index : OrlLspNavigation::SymbolPathAt(symbols, line, character)) {
      FUZZ_CHECK(index >= 0 && std::size_t(index) < level->size(), QStringLiteral("path leaves the tree"));
      FUZZ_CHECK((*level)[std::size_t(index)].Range.Contains(line, character), QStringLiteral("path misses"));
      level = &(*level)[std::size_t(index)].Children;
    }
  }
  return 0;
}
