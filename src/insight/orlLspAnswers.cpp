/*
 * Turns a language server's completion and signature-help results into what the editor lists and
 * shows. CompletionEntries accepts either result shape, drops unlabelled items, sorts the rest,
 * and merges neighbouring items of the same label and kind into one entry with an overload count.
 * SignatureParts locates the active parameter in the signature label, either by offsets or by
 * text, and cuts the label around it. Both read through Qt's JSON accessors, so a missing or
 * mistyped member reads as empty or zero instead of failing.
 */
#include "insight/orlLspAnswers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace OrlLspAnswers {

QList<TorlCompletionEntry> CompletionEntries(const QJsonValue &result) {
  // A CompletionList carries its items under "items"; any other shape gives an empty array and so
  // no entries.
  const QJsonArray items =
      result.isArray() ? result.toArray() : result.toObject().value(QLatin1String("items")).toArray();
  QList<TorlCompletionEntry> entries;
  entries.reserve(items.size());
  for (const QJsonValue &v : items) {
    const QJsonObject o = v.toObject();
    TorlCompletionEntry entry;
    entry.Label = o.value(QLatin1String("label")).toString();
    if (entry.Label.isEmpty()) continue;
    entry.Detail = o.value(QLatin1String("detail")).toString();
    entry.Kind = o.value(QLatin1String("kind")).toInt();
    entry.Raw = o;
    entries.append(entry);
  }
  // Case is ignored first and only breaks ties, so "Add" sorts before "add" and identical labels
  // end up adjacent, which the merge below relies on. stable_sort keeps the server's order among
  // identical labels, so the first declaration stays first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TorlCompletionEntry &a, const TorlCompletionEntry &b) {
                     const int c = a.Label.compare(b.Label, Qt::CaseInsensitive);
                     return c != 0 ? c < 0 : a.Label < b.Label;
                   });
  // Overloads are one entry: the name is what goes in; the first declaration stands for them.
  QList<TorlCompletionEntry> unique;
  for (const TorlCompletionEntry &entry : std::as_const(entries)) {
    // Only adjacent items with exactly the same label and kind merge. Two "Add" functions become
    // one entry with Overloads 1, while a function and a type both named Add stay apart.
    if (!unique.isEmpty() && unique.last().Label == entry.Label && unique.last().Kind == entry.Kind) {
      ++unique.last().Overloads;
      continue;
    }
    unique.append(entry);
  }
  return unique;
}

TorlSignatureParts SignatureParts(const QJsonValue &signature, int active) {
  const QJsonObject o = signature.toObject();
  const QString label = o.value(QLatin1String("label")).toString();
  const QJsonArray parameters = o.value(QLatin1String("parameters")).toArray();
  // A numeric activeParameter on the signature replaces the index passed in.
  if (o.value(QLatin1String("activeParameter")).isDouble())
    active = o.value(QLatin1String("activeParameter")).toInt();
  qsizetype from = -1, to = -1;
  if (active >= 0 && active < parameters.size()) {
    const QJsonValue name = parameters.at(active).toObject().value(QLatin1String("label"));
    if (name.isArray() && name.toArray().size() == 2 && name.toArray().at(0).isDouble() &&
        name.toArray().at(1).isDouble()) {
      const double a = name.toArray().at(0).toDouble(), b = name.toArray().at(1).toDouble();
      // Offsets must lie inside the label and be in order. [4,9] in a 12-character label is kept,
      // while [9,4] or [4,20] leaves no parameter marked.
      if (a >= 0 && b <= double(label.size()) && a < b) {
        from = qsizetype(a);
        to = qsizetype(b);
      }
    } else if (name.isString() && !name.toString().isEmpty()) {
      // A string label is located by its first occurrence in the signature label.
      from = label.indexOf(name.toString());
      to = from < 0 ? -1 : from + name.toString().size();
    }
  }
  if (from < 0 || to <= from) return {label, {}, {}};
  // For example, label "f(a, b)" with parameter "b" gives from 5 and to 6, so the parts are "f(a,
  // ", "b" and ")".
  return {label.left(from), label.mid(from, to - from), label.mid(to)};
}

} // namespace OrlLspAnswers
