#pragma once
// Values as gdb prints them in Pascal ("set language pascal", "set print array-indexes on"),
// turned into what the Locals and Watches panels show: a tree of members and elements in Pascal
// notation. Records, objects and arrays come whole in the text and are split here; a pointer or a
// class reference is opened later by evaluating "expression^". gdb 13 crashes when it prints the
// Pascal form of an array type, so types come from the C form and values from the Pascal one.

#include <QList>
#include <QString>

struct TorlDebugValue {
  QString Name;
  QString Value;      // in Pascal notation: 'text', nil, $7FFF0010, [RED, BLUE], (...)
  QString Type;       // may be empty
  QString Expression; // what gdb evaluates to get this value again; empty for an ancestor part
  QList<TorlDebugValue> Children;
  // Children are not in the text: a non-nil pointer or class reference, opened by evaluating
  // DereferenceExpression().
  bool Dereferenceable = false;

  bool Expandable() const { return !Children.isEmpty() || Dereferenceable; }
  QString DereferenceExpression() const { return QStringLiteral("(%1)^").arg(Expression); }
};

class TorlDebugValueText {
public:
  // A value from gdb's Pascal text. Never fails: text it cannot take apart is shown as it is.
  static TorlDebugValue Parse(const QString &name, const QString &expression, const QString &gdbText,
                              const QString &type = QString());
  // A C type name from gdb ("LONGINT (*)[]", "TREC", "LONGINT [3]") in Pascal terms.
  static QString PascalType(const QString &cType);
  // A pointer as Pascal writes it: $ and upper-case hex digits, nil for 0.
  static QString PascalPointer(const QString &gdbHex);
};
