/*
 * Turns gdb's Pascal-mode text for a value into a TorlDebugValue tree with display strings. Parse
 * runs TValueParser to split braced text into children, CompleteExpressions then gives each child
 * a full gdb expression built from its parent's, and Present rewrites scalars into Pascal notation
 * and gives each structured value a folded one-line summary. If the parser fails or text is left
 * over, the raw text becomes the value with no children.
 */
#include "debugger/orlDebugValue.h"

#include <QRegularExpression>

namespace {

// Deeper nesting makes Value fail, so the whole text is shown raw instead of recursing further.
constexpr int MaxDepth = 100;

bool IsHexPointer(const QString &text) {
  static const QRegularExpression pattern(QStringLiteral("^0x[0-9a-fA-F]+$"));
  return pattern.match(text).hasMatch();
}

bool IsStringType(const QString &type) {
  const QString upper = type.toUpper();
  return upper == QLatin1String("ANSISTRING") || upper == QLatin1String("UNICODESTRING") ||
         upper == QLatin1String("WIDESTRING") || upper == QLatin1String("RAWBYTESTRING") ||
         upper == QLatin1String("UTF8STRING") || upper == QLatin1String("STRING");
}

class TValueParser {
public:
  // Holds a reference, so the text must outlive the parser; in Parse, gdbText lives for the whole
  // call.
  explicit TValueParser(const QString &text) : FText(text) {}

  bool AtEnd() const { return FPos >= FText.size(); }
  QChar Peek() const { return AtEnd() ? QChar() : FText.at(FPos); }
  void SkipBlanks() {
    while (!AtEnd() && Peek() == u' ')
      ++FPos;
  }

  // One value up to a ',' or closing bracket at this level; nested parts fill value's children.
  bool Value(TorlDebugValue &value, int depth) {
    if (depth > MaxDepth) return false;
    SkipBlanks();
    if (Peek() == u'{') return Aggregate(value, depth);
    const qsizetype start = FPos;
    if (!SkipScalar()) return false;
    value.Value = FText.mid(start, FPos - start).trimmed();
    return true;
  }

private:
  // {A = 1, B = 'x'}, {[1] = 1, [2] = 2}, {<TOBJECT> = {...}, F = 3}, {1, 2, 3}
  bool Aggregate(TorlDebugValue &value, int depth) {
    ++FPos; // '{'
    int index = 0;
    for (;;) {
      SkipBlanks();
      if (Peek() == u'}') {
        ++FPos;
        break;
      }
      TorlDebugValue child;
      bool ancestor = false;
      const qsizetype start = FPos;
      QString label;
      // An index label such as [3] keeps its brackets, so CompleteExpressions can append it
      // straight to the base.
      if (Peek() == u'[') {
        const qsizetype close = FText.indexOf(u']', FPos);
        if (close < 0) return false;
        label = FText.mid(FPos, close - FPos + 1);
        FPos = close + 1;
      } else if (Peek() == u'<') {
        const qsizetype close = FText.indexOf(u'>', FPos);
        if (close < 0) return false;
        label = FText.mid(FPos + 1, close - FPos - 1);
        FPos = close + 1;
        ancestor = true;
      } else {
        // A plain field name; a scalar element like 42 is also read here and undone below when no
        // '=' follows.
        while (!AtEnd() && (Peek().isLetterOrNumber() || Peek() == u'_' || Peek() == u'$'))
          ++FPos;
        label = FText.mid(start, FPos - start);
      }
      SkipBlanks();
      if (!label.isEmpty() && Peek() == u'=') {
        ++FPos;
      } else {
        // An element without a label: {1, 2, 3}.
        FPos = start;
        label = QStringLiteral("[%1]").arg(index);
      }
      if (!Value(child, depth + 1)) return false;
      child.Name = label;
      child.Expression = ancestor ? QString() : label;
      // Hidden virtual-table pointers are dropped, but index still counts them, so later
      // unlabelled elements keep their positions.
      if (!label.startsWith(QLatin1String("_vptr$"))) value.Children.append(std::move(child));
      ++index;
      SkipBlanks();
      if (Peek() == u',') {
        ++FPos;
        continue;
      }
      if (Peek() == u'}') {
        ++FPos;
        break;
      }
      return false;
    }
    return true;
  }

  // A scalar runs to the next ',' or '}' outside quotes, brackets and angle brackets.
  bool SkipScalar() {
    // Separators inside brackets or angle brackets belong to the scalar: in [RED, BLUE] or 0x10
    // <f, g> the comma does not end it. Single-quoted text has no escapes; double-quoted text
    // skips the character after a backslash. Only an unclosed quote fails; running to the end
    // succeeds.
    int brackets = 0, angles = 0;
    while (!AtEnd()) {
      const QChar c = Peek();
      if (c == u'\'') {
        ++FPos;
        while (!AtEnd() && Peek() != u'\'')
          ++FPos;
        if (AtEnd()) return false;
        ++FPos;
        continue;
      }
      if (c == u'"') {
        ++FPos;
        while (!AtEnd() && Peek() != u'"') {
          if (Peek() == u'\\') ++FPos;
          ++FPos;
        }
        if (AtEnd()) return false;
        ++FPos;
        continue;
      }
      if (c == u'[' || c == u'(')
        ++brackets;
      else if (c == u']' || c == u')')
        --brackets;
      else if (c == u'<')
        ++angles;
      else if (c == u'>')
        angles = qMax(0, angles - 1);
      else if ((c == u',' || c == u'}') && brackets <= 0 && angles == 0)
        return true;
      ++FPos;
    }
    return true;
  }

  const QString &FText;
  qsizetype FPos = 0;
};

// Member expressions are relative while parsing; this makes them full ones.
void CompleteExpressions(TorlDebugValue &value, const QString &base) {
  // For base R, a child [1] becomes R[1] and a child A becomes R.A, and grandchildren build on
  // those results.
  for (TorlDebugValue &child : value.Children) {
    if (child.Expression.isEmpty()) {
      // An ancestor's members belong to the object itself.
      CompleteExpressions(child, base);
      continue;
    }
    child.Expression =
        child.Expression.startsWith(u'[') ? base + child.Expression : base + u'.' + child.Expression;
    CompleteExpressions(child, child.Expression);
  }
}

// A scalar in Pascal notation; whether it can be opened as a pointer.
void PresentScalar(TorlDebugValue &value) {
  QString text = value.Value;
  static const QRegularExpression addressAndString(QStringLiteral("^0x[0-9a-fA-F]+ ('.*)$"));
  static const QRegularExpression codeAndChar(QStringLiteral("^-?\\d+ ('.*'|#\\d+)$"));
  // Worked cases: 0x401000 'abc' shows 'abc'; 65 'A' shows 'A'; 0x10 <foo> shows $10 <foo>.
  if (const auto m = addressAndString.match(text); m.hasMatch()) {
    value.Value = m.captured(1);
    return;
  }
  if (const auto m = codeAndChar.match(text); m.hasMatch()) {
    value.Value = m.captured(1);
    return;
  }
  static const QRegularExpression pointerAndTarget(QStringLiteral("^(0x[0-9a-fA-F]+) <(.*)>$"));
  if (const auto m = pointerAndTarget.match(text); m.hasMatch()) {
    value.Value =
        TorlDebugValueText::PascalPointer(m.captured(1)) + QStringLiteral(" <") + m.captured(2) + u'>';
    return;
  }
  if (IsHexPointer(text)) {
    // A nil string shows as the empty string '' and other nil pointers as nil. Only a non-nil
    // pointer whose type is neither a string nor an untyped POINTER can be opened.
    const bool isNil = text.mid(2).toULongLong(nullptr, 16) == 0;
    if (isNil && IsStringType(value.Type)) {
      value.Value = QStringLiteral("''");
      return;
    }
    value.Value = TorlDebugValueText::PascalPointer(text);
    value.Dereferenceable =
        !isNil && !IsStringType(value.Type) && value.Type.toUpper() != QLatin1String("POINTER");
  }
}

void Present(TorlDebugValue &value) {
  if (value.Children.isEmpty()) {
    PresentScalar(value);
    return;
  }
  for (TorlDebugValue &child : value.Children)
    Present(child);
  // A short summary in the row of a structured value, as the Locals panel shows it folded.
  QStringList parts;
  int length = 0;
  for (const TorlDebugValue &child : value.Children) {
    const bool element = child.Name.startsWith(u'[');
    // Elements show just their values and fields show name: value, e.g. (A: 1; B: 'x') or (1; 2;
    // 3).
    const QString part = element ? child.Value : child.Name + QStringLiteral(": ") + child.Value;
    // Each part counts two more for the '; ' separator; once the total passes 120, '...' replaces
    // the remaining parts.
    length += part.size() + 2;
    if (length > 120) {
      parts.append(QStringLiteral("..."));
      break;
    }
    parts.append(part);
  }
  value.Value = u'(' + parts.join(QStringLiteral("; ")) + u')';
}

} // namespace

TorlDebugValue TorlDebugValueText::Parse(const QString &name, const QString &expression,
                                         const QString &gdbText, const QString &type) {
  TorlDebugValue value;
  value.Name = name;
  value.Expression = expression;
  value.Type = PascalType(type);
  TValueParser parser(gdbText);
  TorlDebugValue parsed;
  // The comma operator skips trailing blanks before the end test, so text left after the value
  // makes the parse count as failed.
  if (parser.Value(parsed, 0) && (parser.SkipBlanks(), parser.AtEnd())) {
    value.Value = parsed.Value;
    value.Children = std::move(parsed.Children);
    CompleteExpressions(value, expression);
  } else {
    value.Value = gdbText;
    value.Children.clear();
  }
  Present(value);
  return value;
}

QString TorlDebugValueText::PascalType(const QString &cType) {
  // Examples: LONGINT (*)[] gives array of LONGINT, LONGINT [3] gives array[3] of LONGINT, TREC *
  // gives ^TREC, and CHAR * [2] gives array[2] of ^CHAR through the recursion.
  static const QRegularExpression dynamicArray(QStringLiteral("^(.+) \\(\\*\\)\\[\\]$"));
  static const QRegularExpression staticArray(QStringLiteral("^(.+) \\[(\\d+)\\]$"));
  if (const auto m = dynamicArray.match(cType); m.hasMatch())
    return QStringLiteral("array of ") + PascalType(m.captured(1));
  if (const auto m = staticArray.match(cType); m.hasMatch())
    return QStringLiteral("array[%1] of ").arg(m.captured(2)) + PascalType(m.captured(1));
  if (cType.endsWith(QLatin1String(" *"))) return u'^' + PascalType(cType.chopped(2));
  return cType;
}

QString TorlDebugValueText::PascalPointer(const QString &gdbHex) {
  bool ok = false;
  // The first two characters are dropped unread; 0x7fff0010 gives $7FFF0010, and text that is not
  // hex after them comes back unchanged.
  const quint64 address = gdbHex.mid(2).toULongLong(&ok, 16);
  if (!ok) return gdbHex;
  if (address == 0) return QStringLiteral("nil");
  return u'$' + QString::number(address, 16).toUpper();
}
