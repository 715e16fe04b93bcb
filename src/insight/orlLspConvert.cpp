/*
 * Turns the insight engine's symbols, ranges, completions, hovers, signature help and folds into
 * the Language Server Protocol's JSON objects. Kinds are mapped through switch tables to LSP
 * numbers, and negative lines and columns are raised to 0 by Position, which every range passes
 * through. Document symbols keep their nesting, and each symbol's range is widened so that it
 * holds its selection range. Workspace symbols are the same tree flattened with parents first.
 */
#include "insight/orlLspConvert.h"

#include "insight/orlLspDocuments.h"

#include <algorithm>

namespace OrlLspConvert {

using K = TorlInsightSymbolKind;

int SymbolKind(TorlInsightSymbolKind kind) {
  // LSP SymbolKind numbers.
  switch (kind) {
  case K::Unit:
  case K::Program:
    return 2; // Module
  case K::Library:
    return 4; // Package
  case K::Namespace:
    return 3;
  case K::Constant:
    return 14;
  case K::ResourceString:
    return 15; // String
  case K::Type:
  case K::Class:
  case K::Object:
  case K::Helper:
    return 5; // Class
  case K::Variable:
  case K::ThreadVariable:
  case K::Parameter:
    return 13;
  case K::Field:
    return 8;
  case K::Property:
    return 7;
  case K::Label:
    return 20; // Key
  case K::Procedure:
  case K::Function:
    return 12;
  case K::Method:
  case K::Destructor:
    return 6;
  case K::Constructor:
    return 9;
  case K::Operator:
    return 25;
  case K::Record:
    return 23; // Struct
  case K::Interface:
    return 11;
  case K::Enum:
    return 10;
  case K::EnumMember:
    return 22;
  case K::TypeParameter:
    return 26;
  }
  // Reached only for a value outside the enumerators; it gives the same number as a variable.
  return 13;
}

int CompletionItemKind(TorlInsightSymbolKind kind) {
  // LSP CompletionItemKind numbers.
  switch (kind) {
  case K::Unit:
  case K::Program:
  case K::Library:
  case K::Namespace:
    return 9; // Module
  case K::Constant:
  case K::ResourceString:
    return 21;
  case K::Type:
  case K::Class:
  case K::Object:
  case K::Helper:
    return 7; // Class
  case K::Variable:
  case K::ThreadVariable:
  case K::Parameter:
    return 6;
  case K::Field:
    return 5;
  case K::Property:
    return 10;
  case K::Label:
    return 12; // Value
  case K::Procedure:
  case K::Function:
    return 3;
  case K::Method:
  case K::Destructor:
    return 2;
  case K::Constructor:
    return 4;
  case K::Operator:
    return 24;
  case K::Record:
    return 22; // Struct
  case K::Interface:
    return 8;
  case K::Enum:
    return 13;
  case K::EnumMember:
    return 20;
  case K::TypeParameter:
    return 25;
  }
  // Like SymbolKind's fallback, an unknown kind is treated as a variable.
  return 6;
}

QJsonObject Position(int line, int character) {
  return {{QStringLiteral("line"), std::max(line, 0)}, {QStringLiteral("character"), std::max(character, 0)}};
}

QJsonObject Range(const TorlSourceRange &range) {
  return {{QStringLiteral("start"), Position(range.StartLine, range.StartColumn)},
          {QStringLiteral("end"), Position(range.EndLine, range.EndColumn)}};
}

QJsonObject Location(const TorlSourceRange &range) {
  return {{QStringLiteral("uri"), TorlLspDocuments::UriFromPath(range.File)},
          {QStringLiteral("range"), Range(range)}};
}

QJsonArray Locations(const std::vector<TorlSourceRange> &ranges) {
  QJsonArray array;
  // A range without a file has no URI to name it, so it is left out and the array can be shorter
  // than the input.
  for (const TorlSourceRange &r : ranges)
    if (!r.File.isEmpty()) array.append(Location(r));
  return array;
}

namespace {

bool Before(int line1, int column1, int line2, int column2) {
  // A strict order: equal positions are not before each other.
  return line1 < line2 || (line1 == line2 && column1 < column2);
}

// The smallest range that holds both.
TorlSourceRange Union(TorlSourceRange a, const TorlSourceRange &b) {
  // Example: a 3:4–5:0 and b 2:10–2:15 give 2:10–5:0, because b starts first and a ends last.
  if (Before(b.StartLine, b.StartColumn, a.StartLine, a.StartColumn)) {
    a.StartLine = b.StartLine;
    a.StartColumn = b.StartColumn;
  }
  if (Before(a.EndLine, a.EndColumn, b.EndLine, b.EndColumn)) {
    a.EndLine = b.EndLine;
    a.EndColumn = b.EndColumn;
  }
  return a;
}

QJsonObject DocumentSymbol(const TorlInsightSymbol &symbol) {
  // An empty name becomes "?" so the name is never empty; the range is the union with the
  // selection range.
  QJsonObject o{{QStringLiteral("name"), symbol.Name.isEmpty() ? QStringLiteral("?") : symbol.Name},
                {QStringLiteral("kind"), SymbolKind(symbol.Kind)},
                {QStringLiteral("range"), Range(Union(symbol.Range, symbol.SelectionRange))},
                {QStringLiteral("selectionRange"), Range(symbol.SelectionRange)}};
  if (!symbol.Detail.isEmpty()) o.insert(QStringLiteral("detail"), symbol.Detail);
  // Recurses through DocumentSymbols, so children are nested to any depth.
  if (!symbol.Children.empty()) o.insert(QStringLiteral("children"), DocumentSymbols(symbol.Children));
  return o;
}

void Flatten(const std::vector<TorlInsightSymbol> &symbols, QJsonArray &into) {
  for (const TorlInsightSymbol &s : symbols) {
    QJsonObject o{
        {QStringLiteral("name"), s.Name},
        {QStringLiteral("kind"), SymbolKind(s.Kind)},
        {QStringLiteral("location"), Location(s.SelectionRange.File.isEmpty() ? s.Range : s.SelectionRange)}};
    if (!s.ContainerName.isEmpty()) o.insert(QStringLiteral("containerName"), s.ContainerName);
    into.append(o);
    // Children follow their parent in the flat array, depth first.
    Flatten(s.Children, into);
  }
}

} // namespace

QJsonArray DocumentSymbols(const std::vector<TorlInsightSymbol> &symbols) {
  QJsonArray array;
  for (const TorlInsightSymbol &s : symbols)
    array.append(DocumentSymbol(s));
  return array;
}

QJsonArray WorkspaceSymbols(const std::vector<TorlInsightSymbol> &symbols) {
  QJsonArray array;
  Flatten(symbols, array);
  return array;
}

QJsonObject CompletionItem(const TorlCompletionItem &item, const QJsonValue &data) {
  QJsonObject o{{QStringLiteral("label"), item.Label},
                {QStringLiteral("kind"), CompletionItemKind(item.Kind)}};
  if (!item.Detail.isEmpty()) o.insert(QStringLiteral("detail"), item.Detail);
  // insertText is omitted when it equals the label, since the label is then inserted anyway.
  if (!item.InsertText.isEmpty() && item.InsertText != item.Label)
    o.insert(QStringLiteral("insertText"), item.InsertText);
  // An undefined data value leaves the key out, so resolve gets no data for this item.
  if (!data.isUndefined()) o.insert(QStringLiteral("data"), data);
  return o;
}

QJsonObject MarkdownDocumentation(const QString &declaration, const QString &documentation) {
  QString text;
  // The declaration becomes a fenced Pascal code block, and a blank line separates it from the
  // documentation. When both are empty the value is an empty markdown string.
  if (!declaration.isEmpty()) text = QStringLiteral("```pascal\n") + declaration + QStringLiteral("\n```");
  if (!documentation.isEmpty()) {
    if (!text.isEmpty()) text += QStringLiteral("\n\n");
    text += documentation;
  }
  return {{QStringLiteral("kind"), QStringLiteral("markdown")}, {QStringLiteral("value"), text}};
}

QJsonObject SignatureHelp(const TorlSignatureHelp &help) {
  QJsonArray signatures;
  for (const TorlSignature &s : help.Signatures) {
    QJsonArray parameters;
    // Each parameter is given as start and end offsets into the signature label. They are clamped
    // into the label: with a label of 10 characters, (8, 14) becomes [8, 10].
    for (const auto &[start, end] : s.Parameters)
      parameters.append(
          QJsonObject{{QStringLiteral("label"), QJsonArray{std::clamp(start, 0, int(s.Label.size())),
                                                           std::clamp(end, 0, int(s.Label.size()))}}});
    QJsonObject o{{QStringLiteral("label"), s.Label}, {QStringLiteral("parameters"), parameters}};
    if (!s.Documentation.isEmpty())
      o.insert(QStringLiteral("documentation"),
               QJsonObject{{QStringLiteral("kind"), QStringLiteral("markdown")},
                           {QStringLiteral("value"), s.Documentation}});
    signatures.append(o);
  }
  return {{QStringLiteral("signatures"), signatures},
          {QStringLiteral("activeSignature"), std::max(help.ActiveSignature, 0)},
          {QStringLiteral("activeParameter"), std::max(help.ActiveParameter, 0)}};
}

QJsonObject Hover(const TorlHover &hover) {
  QJsonObject o{{QStringLiteral("contents"), MarkdownDocumentation(hover.Declaration, hover.Documentation)}};
  // A range that is all zero and has no file counts as no range, so the key is left out.
  if (!hover.Range.File.isEmpty() || hover.Range.EndLine > 0 || hover.Range.EndColumn > 0)
    o.insert(QStringLiteral("range"), Range(hover.Range));
  return o;
}

QJsonArray FoldingRanges(const std::vector<TorlFoldingRange> &ranges) {
  QJsonArray array;
  for (const TorlFoldingRange &r : ranges) {
    if (r.EndLine <= r.StartLine) continue;
    QJsonObject o{{QStringLiteral("startLine"), r.StartLine}, {QStringLiteral("endLine"), r.EndLine}};
    if (!r.Kind.isEmpty()) o.insert(QStringLiteral("kind"), r.Kind);
    array.append(o);
  }
  return array;
}

QJsonArray Highlights(const std::vector<TorlSourceRange> &ranges) {
  QJsonArray array;
  for (const TorlSourceRange &r : ranges)
    array.append(QJsonObject{{QStringLiteral("range"), Range(r)}, {QStringLiteral("kind"), 1}});
  return array;
}

} // namespace OrlLspConvert
