#pragma once
// The language server's answers as the editor shows them: completion items sorted and with their
// overloads taken together, and a signature's label cut around its active parameter. Answers come
// from another process: any shape is taken without complaint, what does not fit is left out.

#include <QJsonValue>
#include <QList>
#include <QString>

struct TorlCompletionEntry {
  QString Label, Detail;
  int Kind = 0;      // the protocol's CompletionItemKind, 0 when none
  int Overloads = 0; // further items of the same name and kind
  QJsonValue Raw;    // the first item, handed back for completionItem/resolve
};

// A signature's label in three parts: before the active parameter, the parameter, after it (the
// parameter is empty when none is active or its place is not in the label).
struct TorlSignatureParts {
  QString Before, Parameter, After;
};

namespace OrlLspAnswers {

// The items of a CompletionList or CompletionItem[] result, sorted by label without regard to case;
// items without a label are left out.
QList<TorlCompletionEntry> CompletionEntries(const QJsonValue &result);
// The signature's parts for parameter index active (the signature's own activeParameter wins).
TorlSignatureParts SignatureParts(const QJsonValue &signature, int active);

} // namespace OrlLspAnswers
