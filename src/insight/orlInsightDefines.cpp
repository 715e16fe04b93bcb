/*
 * Builds the table of conditional symbols a FreePascal compilation starts with and evaluates {$if}
 * expressions against it. Detect asks the installed compiler once for version, processor and
 * system. The constructor turns those, the mode and the given defines into upper-case names with
 * optional values. TExpression, a precedence-climbing reader, works over a const reference to that
 * table, so it lives only within one Evaluate call.
 */
#include "insight/orlInsightDefines.h"

#include <QMutex>
#include <QProcess>

TorlInsightTarget TorlInsightTarget::Detect() {
  // The statics make the compiler run at most once per process; the mutex makes concurrent first
  // callers wait for that one run instead of starting their own.
  static QMutex mutex;
  static bool done = false;
  static TorlInsightTarget detected;
  QMutexLocker lock(&mutex);
  if (!done) {
    // Set before the run, so a failed or timed-out run also fixes the defaults for every later
    // call.
    done = true;
    QProcess fpc;
    fpc.start(QStringLiteral("fpc"), {QStringLiteral("-iV"), QStringLiteral("-iTP"), QStringLiteral("-iTO")});
    if (fpc.waitForFinished(10000) && fpc.exitStatus() == QProcess::NormalExit && fpc.exitCode() == 0) {
      // The three switches answer one word each, such as "3.2.2 x86_64 linux"; any other word
      // count keeps all three defaults.
      const QStringList words = QString::fromLocal8Bit(fpc.readAllStandardOutput()).simplified().split(u' ');
      if (words.size() == 3) {
        detected.Version = words[0];
        detected.Cpu = words[1];
        detected.Os = words[2];
      }
    } else if (fpc.state() != QProcess::NotRunning) {
      // A run still going after the ten-second wait is killed and given one more second to end.
      fpc.kill();
      fpc.waitForFinished(1000);
    }
  }
  return detected;
}

TorlInsightDefines::TorlInsightDefines(const TorlInsightTarget &target, const QString &mode,
                                       const QStringList &defines) {
  // Missing or non-numeric parts count as 0: "3.2.2" gives VER3, VER3_2, VER3_2_2 and
  // FPC_FULLVERSION 30202 (3*10000 + 2*100 + 2), while "3" alone gives VER3_0_0 and 30000.
  const QStringList v = target.Version.split(u'.');
  const int major = v.value(0).toInt(), minor = v.value(1).toInt(), patch = v.value(2).toInt();
  Define(QStringLiteral("FPC"));
  Define(QStringLiteral("VER%1").arg(major));
  Define(QStringLiteral("VER%1_%2").arg(major).arg(minor));
  Define(QStringLiteral("VER%1_%2_%3").arg(major).arg(minor).arg(patch));
  Define(QStringLiteral("FPC_FULLVERSION"), QString::number(major * 10000 + minor * 100 + patch));
  Define(QStringLiteral("FPC_VERSION"), QString::number(major));
  Define(QStringLiteral("FPC_RELEASE"), QString::number(minor));
  Define(QStringLiteral("FPC_PATCH"), QString::number(patch));
  for (const char *name :
       {"FPC_HAS_FEATURE_SUPPORT", "FPC_LINK_DYNAMIC", "FPC_HAS_TYPE_DOUBLE", "FPC_HAS_TYPE_SINGLE",
        "FPC_STATICRIPFIXED", "FPC_HAS_OPERATOR_ENUMERATOR", "FPC_HAS_UNICODESTRING", "FPC_HAS_CPSTRING"})
    Define(QLatin1String(name));
  // The features of a full target (the embedded ones leave some out).
  for (const char *feature :
       {"HEAP",        "INITFINAL",   "RTTI",      "CLASSES",       "EXCEPTIONS",  "EXITCODE",
        "ANSISTRINGS", "WIDESTRINGS", "TEXTIO",    "CONSOLEIO",     "FILEIO",      "RANDOM",
        "VARIANTS",    "OBJECTS",     "DYNARRAYS", "THREADING",     "COMMANDARGS", "PROCESSES",
        "STACKCHECK",  "DYNLIBS",     "RESOURCES", "UNICODESTRINGS"})
    Define(QStringLiteral("FPC_HAS_FEATURE_") + QLatin1String(feature));
  // Every processor gets CPU plus its upper-cased name, such as CPUX86_64 or CPUAARCH64; only the
  // four named below also get width, endianness and family names.
  const QString cpu = target.Cpu.toUpper();
  Define(QStringLiteral("CPU") + cpu);
  if (cpu == u"X86_64") {
    for (const char *name : {"CPUAMD64", "CPUX64", "CPU64", "CPUX86_64", "CPUINTEL", "FPC_HAS_TYPE_EXTENDED",
                             "ENDIAN_LITTLE", "FPC_LITTLE_ENDIAN", "CPU86"})
      Define(QLatin1String(name));
  } else if (cpu == u"I386") {
    for (const char *name : {"CPU32", "CPUX86", "CPUI386", "CPUINTEL", "CPU86", "FPC_HAS_TYPE_EXTENDED",
                             "ENDIAN_LITTLE", "FPC_LITTLE_ENDIAN"})
      Define(QLatin1String(name));
  } else if (cpu == u"AARCH64") {
    for (const char *name : {"CPU64", "CPUARM64", "ENDIAN_LITTLE", "FPC_LITTLE_ENDIAN"})
      Define(QLatin1String(name));
  } else if (cpu == u"ARM") {
    for (const char *name : {"CPU32", "ENDIAN_LITTLE", "FPC_LITTLE_ENDIAN"})
      Define(QLatin1String(name));
  }
  // The system's own name is defined as it stands, such as LINUX or WIN64.
  const QString os = target.Os.toUpper();
  Define(os);
  static const QStringList unixes = {QStringLiteral("LINUX"),   QStringLiteral("FREEBSD"),
                                     QStringLiteral("DARWIN"),  QStringLiteral("NETBSD"),
                                     QStringLiteral("OPENBSD"), QStringLiteral("SOLARIS"),
                                     QStringLiteral("HAIKU"),   QStringLiteral("ANDROID"),
                                     QStringLiteral("AIX"),     QStringLiteral("DRAGONFLY")};
  if (unixes.contains(os)) {
    Define(QStringLiteral("UNIX"));
    Define(QStringLiteral("HASUNIX"));
    // Of the listed systems, FREEBSD, DARWIN, NETBSD, OPENBSD and DRAGONFLY also get BSD.
    if (os != u"LINUX" && os != u"ANDROID" && os != u"HAIKU" && os != u"SOLARIS" && os != u"AIX")
      Define(QStringLiteral("BSD"));
  }
  // Any system name starting with WIN, such as WIN32 or WIN64, counts as Windows.
  if (os.startsWith(u"WIN")) {
    Define(QStringLiteral("WINDOWS"));
    Define(QStringLiteral("MSWINDOWS"));
  }
  // An empty mode becomes "fpc", for which SetMode sets no define, so no FPC_ mode symbol is
  // present.
  SetMode(mode.isEmpty() ? QStringLiteral("fpc") : mode);
  for (const QString &define : defines) {
    // -dNAME or -dNAME:=VALUE
    const int assign = define.indexOf(QLatin1String(":="));
    // Only a ":=" after at least one character splits name from value: "DEBUG:=2" defines DEBUG as
    // "2", while a text starting with ":=" is defined whole as a name.
    if (assign > 0)
      Define(define.left(assign), define.mid(assign + 2));
    else if (!define.isEmpty())
      Define(define);
  }
}

void TorlInsightDefines::Define(const QString &name, const QString &value) {
  // Names are trimmed and upper-cased so every lookup ignores case; defining a name again replaces
  // its value.
  FValues.insert(name.trimmed().toUpper(), value.trimmed());
}

void TorlInsightDefines::Undefine(const QString &name) {
  FValues.remove(name.trimmed().toUpper());
}

void TorlInsightDefines::SetMode(const QString &mode) {
  static const char *modeDefines[] = {"FPC_OBJFPC",        "FPC_DELPHI", "FPC_TP",
                                      "FPC_MACPAS",        "FPC_ISO",    "FPC_EXTENDEDPASCAL",
                                      "FPC_DELPHIUNICODE", "FPC_GPC"};
  // All mode symbols go first, so switching from delphi to objfpc leaves FPC_OBJFPC and not
  // FPC_DELPHI as well.
  for (const char *name : modeDefines)
    Undefine(QLatin1String(name));
  // Stored lower-case; a mode not named below, such as fpc or gpc, ends with no mode symbol, and
  // FPC_GPC is only ever removed here.
  FMode = mode.trimmed().toLower();
  if (FMode == u"objfpc")
    Define(QStringLiteral("FPC_OBJFPC"));
  else if (FMode == u"delphi")
    Define(QStringLiteral("FPC_DELPHI"));
  else if (FMode == u"delphiunicode") {
    // delphiunicode also sets FPC_DELPHI, so tests for Delphi mode see it too.
    Define(QStringLiteral("FPC_DELPHI"));
    Define(QStringLiteral("FPC_DELPHIUNICODE"));
  } else if (FMode == u"tp")
    Define(QStringLiteral("FPC_TP"));
  else if (FMode == u"macpas")
    Define(QStringLiteral("FPC_MACPAS"));
  else if (FMode == u"iso")
    Define(QStringLiteral("FPC_ISO"));
  else if (FMode == u"extendedpascal")
    Define(QStringLiteral("FPC_EXTENDEDPASCAL"));
}

namespace {

// A small recursive-descent reader of {$if} expressions: numbers, strings, defined(), undefined(),
// not/and/or/xor, comparisons, + - * div mod. Names stand for their macro values.
class TExpression {
public:
  TExpression(const QString &text, const QHash<QString, QString> &values) : FText(text), FValues(values) {}

  // A value is a 64-bit number or a text; a text is true only when it reads TRUE in any case, and
  // every other text is false.
  struct TValue {
    bool IsNumber = true;
    qint64 Number = 0;
    QString Text;
    bool Truth() const {
      return IsNumber ? Number != 0 : Text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    }
  };

  bool Evaluate() {
    const TValue value = Expression(0);
    return value.Truth();
  }

private:
  enum Kind { End, Name, Number, String, Op };
  struct TTok {
    Kind K = End;
    QString Text;
    qint64 Number = 0;
  };

  // Reads and then restores the position, so the operator loop can look at the next token and
  // leave it unread when it ends the expression.
  TTok Peek() {
    const int save = FPos;
    TTok t = Read();
    FPos = save;
    return t;
  }
  TTok Read() {
    TTok t;
    while (FPos < FText.size() && FText[FPos].isSpace())
      ++FPos;
    if (FPos >= FText.size()) return t;
    const QChar c = FText[FPos];
    // Names come back upper-cased, which is why keywords and defines are compared as OR, DEFINED
    // and so on.
    if (c.isLetter() || c == u'_') {
      const int start = FPos;
      while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || FText[FPos] == u'_'))
        ++FPos;
      t.K = Name;
      t.Text = FText.mid(start, FPos - start).toUpper();
      return t;
    }
    // A number runs over letters too; "$" marks hex, so "$FF" is 255, and a text that does not
    // convert, such as "10abc", yields 0.
    if (c.isDigit() || c == u'$') {
      const int start = FPos;
      ++FPos;
      while (FPos < FText.size() && FText[FPos].isLetterOrNumber())
        ++FPos;
      QString n = FText.mid(start, FPos - start);
      bool ok = false;
      t.Number = n.startsWith(u'$') ? n.mid(1).toLongLong(&ok, 16) : n.toLongLong(&ok);
      t.K = Number;
      return t;
    }
    // Quoted text has no escapes: it ends at the next quote, or at the end of the expression when
    // unclosed.
    if (c == u'\'') {
      const int start = ++FPos;
      while (FPos < FText.size() && FText[FPos] != u'\'')
        ++FPos;
      t.K = String;
      t.Text = FText.mid(start, FPos - start);
      if (FPos < FText.size()) ++FPos;
      return t;
    }
    t.K = Op;
    t.Text = c;
    ++FPos;
    if (FPos < FText.size()) {
      const QChar d = FText[FPos];
      // Only <=, <> and >= are joined; any other character is an operator token of its own.
      if ((c == u'<' && (d == u'=' || d == u'>')) || (c == u'>' && d == u'=')) {
        t.Text += d;
        ++FPos;
      }
    }
    return t;
  }

  // Levels: 1 for comparisons and IN, 2 for + - OR XOR, 3 for * / AND DIV MOD SHL SHR; 0 marks a
  // token that ends the current expression.
  static int Precedence(const TTok &t) {
    if (t.K == Op) {
      if (t.Text == u"=" || t.Text == u"<>" || t.Text == u"<" || t.Text == u">" || t.Text == u"<=" ||
          t.Text == u">=")
        return 1;
      if (t.Text == u"+" || t.Text == u"-") return 2;
      if (t.Text == u"*" || t.Text == u"/") return 3;
    } else if (t.K == Name) {
      if (t.Text == u"OR" || t.Text == u"XOR") return 2;
      if (t.Text == u"AND" || t.Text == u"DIV" || t.Text == u"MOD" || t.Text == u"SHL" || t.Text == u"SHR")
        return 3;
      if (t.Text == u"IN") return 1;
    }
    return 0;
  }

  // The right operand is read at the operator's own level, so equal levels bind to the left. For 1
  // - 2 - 3 the inner call stops at the second "-", giving (1 - 2) - 3 = -4.
  TValue Expression(int minPrecedence) {
    // Beyond 100 nested levels the answer is the number 0, so runaway nesting reads as false.
    if (++FDepth > 100) {
      --FDepth;
      return {};
    }
    TValue left = Factor();
    for (;;) {
      const TTok op = Peek();
      const int p = Precedence(op);
      if (p == 0 || p <= minPrecedence) break;
      Read();
      const TValue right = Expression(p);
      left = Apply(op.Text, left, right);
    }
    --FDepth;
    return left;
  }

  static TValue Apply(const QString &op, const TValue &a, const TValue &b) {
    TValue r;
    // When either side is text both are compared as text ignoring case, numbers written in
    // decimal; "+" concatenates, and any other operator leaves the number 0.
    if (!a.IsNumber || !b.IsNumber) {
      const QString x = a.IsNumber ? QString::number(a.Number) : a.Text;
      const QString y = b.IsNumber ? QString::number(b.Number) : b.Text;
      const int c = x.compare(y, Qt::CaseInsensitive);
      if (op == u"=")
        r.Number = c == 0;
      else if (op == u"<>")
        r.Number = c != 0;
      else if (op == u"<")
        r.Number = c < 0;
      else if (op == u">")
        r.Number = c > 0;
      else if (op == u"<=")
        r.Number = c <= 0;
      else if (op == u">=")
        r.Number = c >= 0;
      else if (op == u"+") {
        r.IsNumber = false;
        r.Text = x + y;
      }
      return r;
    }
    // Division and MOD by zero give 0, shifts by a count outside 0..62 give 0, and "/" divides as
    // DIV does.
    const qint64 x = a.Number, y = b.Number;
    if (op == u"=")
      r.Number = x == y;
    else if (op == u"<>")
      r.Number = x != y;
    else if (op == u"<")
      r.Number = x < y;
    else if (op == u">")
      r.Number = x > y;
    else if (op == u"<=")
      r.Number = x <= y;
    else if (op == u">=")
      r.Number = x >= y;
    else if (op == u"+")
      r.Number = x + y;
    else if (op == u"-")
      r.Number = x - y;
    else if (op == u"*")
      r.Number = x * y;
    else if (op == u"OR")
      r.Number = (x != 0) || (y != 0);
    else if (op == u"XOR")
      r.Number = (x != 0) != (y != 0);
    else if (op == u"AND")
      r.Number = (x != 0) && (y != 0);
    else if (op == u"DIV" || op == u"/")
      r.Number = y == 0 ? 0 : x / y;
    else if (op == u"MOD")
      r.Number = y == 0 ? 0 : x % y;
    else if (op == u"SHL")
      r.Number = (y >= 0 && y < 63) ? x << y : 0;
    else if (op == u"SHR")
      r.Number = (y >= 0 && y < 63) ? x >> y : 0;
    return r;
  }

  // The name inside defined(X) or declared(X), with or without parentheses.
  QString Argument() {
    // With a parenthesis the tokens up to ")" are joined, so defined(a.b) gives "A.B"; without
    // one, the next token's text is taken.
    TTok t = Read();
    if (t.K == Op && t.Text == u"(") {
      TTok name = Read();
      QString text = name.Text;
      // defined(a.b) or declared(x) with more inside: read to the closing parenthesis
      for (TTok next = Read(); next.K != End && !(next.K == Op && next.Text == u")"); next = Read())
        text += next.Text;
      return text;
    }
    return t.Text;
  }

  TValue Factor() {
    TValue v;
    const TTok t = Read();
    switch (t.K) {
    case Number:
      v.Number = t.Number;
      return v;
    case String:
      v.IsNumber = false;
      v.Text = t.Text;
      return v;
    case Op:
      if (t.Text == u"(") {
        v = Expression(0);
        // The closing parenthesis is consumed only when present, so an unclosed group still yields
        // its value.
        if (Peek().K == Op && Peek().Text == u")") Read();
      } else if (t.Text == u"-") {
        // Unary minus negates only the number; a text value keeps its text.
        v = Factor();
        v.Number = -v.Number;
      }
      return v;
    case Name:
      if (t.Text == u"NOT") {
        v = Factor();
        // NOT turns any value into the number 0 or 1 by its truth.
        v.Number = !v.Truth();
        v.IsNumber = true;
      } else if (t.Text == u"DEFINED") {
        // DEFINED and UNDEFINED test only whether the upper-cased name is in the table, whatever
        // its value.
        v.Number = FValues.contains(Argument().toUpper());
      } else if (t.Text == u"UNDEFINED") {
        v.Number = !FValues.contains(Argument().toUpper());
      } else if (t.Text == u"SIZEOF") {
        v.Number = SizeOf(Argument().toUpper());
      } else if (t.Text == u"DECLARED" || t.Text == u"OPTION" || t.Text == u"HIGH" || t.Text == u"LOW") {
        // Needs the compiler's symbol table: unknown, taken as false.
        Argument();
      } else if (t.Text == u"TRUE") {
        v.Number = 1;
      } else if (t.Text == u"FALSE") {
        v.Number = 0;
      } else {
        // A defined name takes its value: a number as a number, an empty value (a plain define) as
        // 0 and so false, other text as text.
        const auto it = FValues.constFind(t.Text);
        if (it != FValues.constEnd()) {
          bool ok = false;
          const qint64 n = it->toLongLong(&ok);
          if (ok)
            v.Number = n;
          else if (it->isEmpty())
            v.Number = 0;
          else {
            v.IsNumber = false;
            v.Text = *it;
          }
        } else {
          // An unknown name reads as itself, so `{$if FPC_TARGET = LINUX}`-style comparisons work.
          v.IsNumber = false;
          v.Text = t.Text;
        }
      }
      return v;
    case End:
      // An empty expression, or one that ends early, reads as 0 and so false.
      return v;
    }
    return v;
  }

  // The size of the basic types on this target and mode; 0 for types it does not know.
  qint64 SizeOf(const QString &type) const {
    // Pointer-sized types are 8 bytes when CPU64 is defined, else 4; Integer is 4 in objfpc or
    // delphi modes (delphiunicode sets FPC_DELPHI too), else 2; Extended is 10 where
    // FPC_HAS_TYPE_EXTENDED is set, so x86_64 answers 10 and aarch64 8.
    const qint64 pointer = FValues.contains(QStringLiteral("CPU64")) ? 8 : 4;
    const bool longInteger =
        FValues.contains(QStringLiteral("FPC_OBJFPC")) || FValues.contains(QStringLiteral("FPC_DELPHI"));
    static const QHash<QString, int> fixed = {
        {"BYTE", 1},     {"SHORTINT", 1}, {"CHAR", 1},     {"ANSICHAR", 1},    {"BOOLEAN", 1},
        {"WORD", 2},     {"SMALLINT", 2}, {"WIDECHAR", 2}, {"UNICODECHAR", 2}, {"LONGINT", 4},
        {"LONGWORD", 4}, {"CARDINAL", 4}, {"DWORD", 4},    {"SINGLE", 4},      {"INT64", 8},
        {"QWORD", 8},    {"DOUBLE", 8},   {"COMP", 8},     {"CURRENCY", 8}};
    const auto it = fixed.constFind(type);
    if (it != fixed.constEnd()) return *it;
    if (type == u"INTEGER") return longInteger ? 4 : 2;
    if (type == u"POINTER" || type == u"SIZEINT" || type == u"SIZEUINT" || type == u"PTRINT" ||
        type == u"PTRUINT" || type == u"NATIVEINT" || type == u"NATIVEUINT" || type == u"CODEPOINTER")
      return pointer;
    if (type == u"EXTENDED") return FValues.contains(QStringLiteral("FPC_HAS_TYPE_EXTENDED")) ? 10 : 8;
    return 0;
  }

  const QString &FText;
  const QHash<QString, QString> &FValues;
  int FPos = 0;
  int FDepth = 0;
};

} // namespace

// Only one expression is read; tokens left after it, as in "1 2", are ignored.
bool TorlInsightDefines::Evaluate(const QString &expression) const {
  TExpression e(expression, FValues);
  return e.Evaluate();
}
