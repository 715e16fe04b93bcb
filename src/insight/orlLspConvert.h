#pragma once
// The engine's answers in the Language Server Protocol's JSON shapes.

#include "insight/orlInsightEngine.h"

#include <QJsonArray>
#include <QJsonObject>

namespace OrlLspConvert {

int SymbolKind(TorlInsightSymbolKind kind);
int CompletionItemKind(TorlInsightSymbolKind kind);

QJsonObject Position(int line, int character);
QJsonObject Range(const TorlSourceRange &range);
QJsonObject Location(const TorlSourceRange &range);
QJsonArray Locations(const std::vector<TorlSourceRange> &ranges);

// Hierarchical DocumentSymbol[]; each selectionRange lies within its range, as clients require.
QJsonArray DocumentSymbols(const std::vector<TorlInsightSymbol> &symbols);
// Flat SymbolInformation[] for workspace/symbol.
QJsonArray WorkspaceSymbols(const std::vector<TorlInsightSymbol> &symbols);
// A completion item without its documentation (completionItem/resolve adds it); data is handed back
// on resolve.
QJsonObject CompletionItem(const TorlCompletionItem &item, const QJsonValue &data);
QJsonObject MarkdownDocumentation(const QString &declaration, const QString &documentation);
QJsonObject SignatureHelp(const TorlSignatureHelp &help);
QJsonObject Hover(const TorlHover &hover);
QJsonArray FoldingRanges(const std::vector<TorlFoldingRange> &ranges);
QJsonArray Highlights(const std::vector<TorlSourceRange> &ranges);

} // namespace OrlLspConvert
