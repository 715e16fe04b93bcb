/*
 * Answers editor queries about Pascal sources: completion, signature help, hover, declaration,
 * implementation, references, highlights, outlines, folds and workspace symbols. TPrivate holds
 * the open documents' texts with versions, a cache of parsed models per path and a generation
 * counter that each change bumps. Model hands back a cached entry only while version and
 * generation match, else it revalidates, loads a saved blob or parses. Names resolve by walking
 * scopes outward: with statements, enclosing routines and their classes, the file's globals, then
 * used units in the compiler's order.
 */
#include "insight/orlInsightEngine.h"

#include "insight/orlInsightIndex.h"
#include "insight/orlInsightLexer.h"
#include "insight/orlInsightModel.h"
#include "insight/orlInsightParser.h"
#include "insight/orlInsightUnitResolver.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using K = TorlInsightSymbolKind;
constexpr quint32 ModelMagic = 0x51564D44; // "QVMD"
// Past this many cached models, half of those not holding an open document's text are dropped,
// least recently used first.
constexpr int MaxModels = 400;

// A parsed file with the lookup tables the queries need.
struct TEntry {
  QString Path;
  std::shared_ptr<const TorlInsightFileModel> Model;
  // StampsOf over the model's files, taken when it was parsed or loaded; compared again to tell
  // whether any of those files changed on disk since.
  std::vector<qint64> Stamps;
  // The engine generation at which the entry was last found valid.
  quint64 Generation = 0;
  quint64 DocVersion = 0; // for an open document's text
  // The UseCounter value of the entry's last use; eviction removes the smallest.
  quint64 LastUse = 0;
  // Slot 0 lists the top-level declarations, whose Parent is -1; slot i + 1 lists the children of
  // declaration i, in declaration order.
  std::vector<std::vector<int>> Children;   // [parent + 1]
  QHash<QString, std::vector<int>> Globals; // lower-case name -> top-level declarations
  // Top-level helper declarations, searched when a type's members are looked up.
  std::vector<int> Helpers;

  void Build() {
    const auto &decls = Model->Decls;
    Children.assign(decls.size() + 1, {});
    for (int i = 0; i < int(decls.size()); ++i) {
      const TorlInsightDecl &d = decls[size_t(i)];
      Children[size_t(d.Parent + 1)].push_back(i);
      // A qualified method body such as TFoo.Bar sits at top level but is left out of the unit's
      // names, so the class's own declaration of Bar is the one found.
      bool global = d.Parent < 0 && !(d.Has(dfBody) && !d.Qualifier.isEmpty());
      // Enumeration values are names of the unit, even those of a type nested in a class.
      if (d.Kind == K::EnumMember && d.Parent >= 0) {
        // An enumeration value counts as global unless one of its enclosing declarations is a
        // routine, so values of a routine's local enumeration stay local.
        global = true;
        for (int p = d.Parent; p >= 0 && global; p = decls[size_t(p)].Parent)
          global = !decls[size_t(p)].IsRoutine();
      }
      if (global) Globals[d.Name.toLower()].push_back(i);
      if (d.Kind == K::Helper && d.Parent < 0) Helpers.push_back(i);
    }
  }
  const TorlInsightDecl &Decl(int i) const { return Model->Decls[size_t(i)]; }
  // In a unit only declarations flagged as interface are seen from other files, and an enumeration
  // value takes the flag of its outermost enclosing declaration; in programs and libraries every
  // declaration counts.
  bool IsInterfaceVisible(int i) const {
    const TorlInsightDecl &d = Decl(i);
    if (d.Kind == K::EnumMember && d.Parent >= 0) {
      int top = d.Parent;
      while (Decl(top).Parent >= 0)
        top = Decl(top).Parent;
      return Decl(top).Has(dfInterface) || Model->ModuleKind != K::Unit;
    }
    return d.Has(dfInterface) || Model->ModuleKind != K::Unit;
  }
};

using TEntryPtr = std::shared_ptr<TEntry>;

// A reference to one declaration of one entry; holding the shared entry keeps its model alive
// while a query uses it.
struct TRef {
  TEntryPtr E;
  int D = -1;
  bool Valid() const { return E && D >= 0; }
  const TorlInsightDecl &Decl() const { return E->Decl(D); }
  bool operator==(const TRef &o) const { return E == o.E && D == o.D; }
};

// One invalid UTF-8 sequence anywhere sends the whole file through the Latin-1 fallback.
QString DecodeText(const QByteArray &bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes); // older sources in a single-byte code page
  return text;
}

bool IsIdentChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

// Lines count from 0; a line past the end gives an empty string, and the carriage return of a CRLF
// line is dropped.
QString LineOf(const QString &text, int line) {
  int start = 0;
  for (int l = 0; l < line; ++l) {
    start = int(text.indexOf(u'\n', start));
    if (start < 0) return {};
    ++start;
  }
  int end = int(text.indexOf(u'\n', start));
  if (end < 0) end = int(text.size());
  QString s = text.mid(start, end - start);
  if (s.endsWith(u'\r')) s.chop(1);
  return s;
}

// The identifier around a column and the dotted chain written before it: "a.b[1].c" at c gives
// segments {a, b} and word c.
struct TWordAt {
  QString Word;
  int Start = 0, End = 0;
  QStringList Chain;
  bool AfterDot = false;
  bool Inherited = false;
};

// With prefixOnly the word ends at the column, as completion wants the typed prefix; otherwise it
// spans the whole identifier. Walking left, "Self.Items[i]^.Cou" at its end yields the word Cou,
// skips "^" and "[i]", and builds Chain {Self, Items}.
TWordAt WordAt(const QString &line, int column, bool prefixOnly) {
  TWordAt w;
  column = std::clamp(column, 0, int(line.size()));
  int s = column;
  while (s > 0 && IsIdentChar(line[s - 1]))
    --s;
  int e = column;
  if (!prefixOnly)
    while (e < line.size() && IsIdentChar(line[e]))
      ++e;
  w.Start = s;
  w.End = e;
  w.Word = line.mid(s, e - s);
  int p = s;
  auto skipSpace = [&]() {
    while (p > 0 && line[p - 1].isSpace())
      --p;
  };
  skipSpace();
  while (p > 0 && line[p - 1] == u'.') {
    // Two dots are a range such as 1..n, not a member access, so the chain stops.
    if (p > 1 && line[p - 2] == u'.') break; // a range "a..b"
    --p;
    // AfterDot is set only by the dot right before the word.
    w.AfterDot = w.AfterDot || w.Chain.isEmpty();
    skipSpace();
    // skip (args), [index] and ^
    for (;;) {
      if (p > 0 && line[p - 1] == u'^') {
        --p;
        continue;
      }
      if (p > 0 && (line[p - 1] == u')' || line[p - 1] == u']')) {
        // Moves left to the matching opening bracket; unbalanced brackets run to the start of the
        // line.
        int depth = 0;
        while (p > 0) {
          const QChar c = line[p - 1];
          if (c == u')' || c == u']')
            ++depth;
          else if (c == u'(' || c == u'[')
            --depth;
          --p;
          if (depth == 0) break;
        }
        skipSpace();
        continue;
      }
      break;
    }
    int q = p;
    while (q > 0 && IsIdentChar(line[q - 1]))
      --q;
    // Something other than an identifier before the dot, such as a string literal, ends the chain.
    if (q == p) break;
    w.Chain.prepend(line.mid(q, p - q));
    p = q;
    skipSpace();
  }
  // `inherited Name`
  if (w.Chain.isEmpty()) {
    // With no chain, the word "inherited" just before the identifier marks a reference to the
    // ancestor's member.
    int q = p;
    while (q > 0 && IsIdentChar(line[q - 1]))
      --q;
    if (line.mid(q, p - q).compare(QLatin1String("inherited"), Qt::CaseInsensitive) == 0 && q < s)
      w.Inherited = true;
  }
  return w;
}

// A type's text down to a name: "specialize TList<Integer>" -> "TList", "^TFoo" -> "TFoo",
// "array of TFoo" -> "TFoo".
QString BareTypeName(QString t) {
  t = t.trimmed();
  // The last " of " is taken, so "array of array of TFoo" gives TFoo, and "packed array[0..1] of
  // ^TFoo" gives ^TFoo and then TFoo once the caret is removed.
  const int of = int(t.lastIndexOf(QLatin1String(" of "), -1, Qt::CaseInsensitive));
  if (of >= 0 && (t.startsWith(QLatin1String("array"), Qt::CaseInsensitive) ||
                  t.startsWith(QLatin1String("packed array"), Qt::CaseInsensitive)))
    t = t.mid(of + 4).trimmed();
  if (t.startsWith(QLatin1String("specialize "), Qt::CaseInsensitive)) t = t.mid(11).trimmed();
  while (t.startsWith(u'^'))
    t = t.mid(1).trimmed();
  // Generic arguments and anything from a parenthesis on are dropped: "TList<Integer>" gives
  // TList.
  const int angle = int(t.indexOf(u'<'));
  if (angle >= 0) t = t.left(angle).trimmed();
  const int paren = int(t.indexOf(u'('));
  if (paren >= 0) t = t.left(paren).trimmed();
  return t;
}

// d.File indexes the model's Files, 0 being the parsed file itself; an index outside the list
// gives an empty path.
TorlSourceRange NameRange(const TRef &r) {
  const TorlInsightDecl &d = r.Decl();
  return {r.E->Model->Files.value(d.File), d.NameLine, d.NameColumn, d.NameLine, d.NameColumn + d.NameLength};
}

TorlSourceRange FullRange(const TRef &r) {
  const TorlInsightDecl &d = r.Decl();
  return {r.E->Model->Files.value(d.File), d.StartLine, d.StartColumn, d.EndLine, d.EndColumn};
}

// Both ends are inclusive: a position on the start or end column lies inside.
bool Contains(const TorlInsightDecl &d, int line, int column) {
  if (line < d.StartLine || line > d.EndLine) return false;
  if (line == d.StartLine && column < d.StartColumn) return false;
  if (line == d.EndLine && column > d.EndColumn) return false;
  return true;
}

// Lower-cased with blanks removed, so "(A: Integer)" and "(a:integer)" match when bodies are
// paired with declarations.
QString NormalizedParams(const QString &params) {
  QString s = params.toLower();
  s.remove(u' ');
  return s;
}

} // namespace

struct TorlInsightEngine::TPrivate {
  TorlInsightOptions Options;
  TorlInsightTarget Target;
  std::unique_ptr<TorlInsightUnitResolver> Resolver;
  TorlInsightDefines Defines;
  QString SettingsKey;
  QString CacheFolder;

  QMutex DocsMutex;
  // Open documents by path: the editor's text and its version from DocCounter.
  QHash<QString, std::pair<QString, quint64>> Docs;
  // Pre-incremented, so the first version is 1 and a DocVersion of 0 in an entry means it came
  // from disk.
  quint64 DocCounter = 0;

  QMutex ModelsMutex;
  QHash<QString, TEntryPtr> Models;
  // Bumped by every document or file change and by Configure; entries from an older generation are
  // checked before reuse.
  std::atomic<quint64> Generation{1};
  std::atomic<quint64> UseCounter{0};

  std::unique_ptr<TorlInsightIndex> Index;
  bool IndexStarted = false;

  void Configure(TorlInsightOptions options) {
    Options = std::move(options);
    Options.RootFolder = Options.RootFolder.isEmpty() ? QString() : QDir::cleanPath(Options.RootFolder);
    // Detect runs the compiler only on its first call; later Configure calls get the same answer.
    Target = TorlInsightTarget::Detect();
    Resolver = std::make_unique<TorlInsightUnitResolver>(Options, Target);
    Defines = TorlInsightDefines(Target, Options.Mode, Options.Defines);
    // The key covers everything that changes what the parser produces, so different settings get
    // different cache folders and never read each other's blobs; the \x1 after each part keeps
    // "ab" + "c" apart from "a" + "bc". The first 16 hex digits are kept.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &part :
         QStringList{Target.Version, Target.Cpu, Target.Os, Defines.Mode(), Options.Defines.join(u'\n'),
                     Options.IncludeFolders.join(u'\n'), Options.UnitFolders.join(u'\n'),
                     Resolver->FpcSourceFolder(), QString::number(TorlInsightParser::Version)})
      hash.addData((part + u'\x1').toUtf8());
    SettingsKey = QString::fromLatin1(hash.result().toHex().left(16));
    QString base = Options.CacheFolder;
    if (base.isEmpty()) // the program names the folder through its organisation and application names
      base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    CacheFolder = base + QStringLiteral("/insight/") + SettingsKey;
    // The index parses through ParseFile, so an open document's unsaved text is what gets indexed.
    Index = std::make_unique<TorlInsightIndex>(CacheFolder + QStringLiteral("/index.dat"), SettingsKey,
                                               [this](const QString &path) { return ParseFile(path); });
    // Models built under the old settings are discarded and the generation bumped so none of them
    // is reused.
    QMutexLocker lock(&ModelsMutex);
    Models.clear();
    ++Generation;
  }

  // An open document's text wins over the file on disk, both for the main file and for each
  // include read through Settings.
  std::optional<QString> ReadText(const QString &path) {
    {
      QMutexLocker lock(&DocsMutex);
      const auto it = Docs.constFind(path);
      if (it != Docs.constEnd()) return it->first;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Far beyond any real source: not read, so a stray huge file cannot exhaust memory.
    if (file.size() > 64 * 1024 * 1024) return std::nullopt;
    return DecodeText(file.readAll());
  }

  TorlInsightParseSettings Settings(const QString &path) {
    TorlInsightParseSettings s;
    s.Defines = Defines;
    // Include folders depend on the file's own location, so settings are made per path.
    s.IncludeFolders = Resolver->IncludeFoldersFor(path);
    s.ReadFile = [this](const QString &p) { return ReadText(p); };
    return s;
  }

  TorlInsightFileModel ParseFile(const QString &path) {
    const std::optional<QString> text = ReadText(path);
    // An unreadable file still gets a model: empty, with one error and its path as the only file,
    // so its stamp can be taken.
    if (!text) {
      TorlInsightFileModel empty;
      empty.Files << path;
      empty.ErrorCount = 1;
      empty.FirstError = QStringLiteral("%1: cannot be read").arg(path);
      return empty;
    }
    return TorlInsightParser::Parse(path, *text, Settings(path));
  }

  // One blob per source path, named by the SHA-1 of the path in hex.
  QString BlobPath(const QString &path) const {
    return CacheFolder + QStringLiteral("/models/") +
           QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".qim");
  }

  std::shared_ptr<TorlInsightFileModel> LoadBlob(const QString &path) {
    QFile file(BlobPath(path));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    qint32 version = 0;
    QString storedPath;
    QStringList files;
    quint32 count = 0;
    in >> magic >> version >> storedPath >> files >> count;
    // A blob is refused when the magic, parser version or stored path differ, when there are not
    // exactly two stamps per file, when any stamp differs from the files on disk now, or when the
    // stream fails; the caller then parses afresh. Fields are read in the order SaveBlob writes
    // them.
    if (magic != ModelMagic || version != TorlInsightParser::Version || storedPath != path ||
        count != quint32(files.size()) * 2)
      return nullptr;
    std::vector<qint64> stamps(count);
    for (auto &s : stamps)
      in >> s;
    if (stamps != TorlInsightIndex::StampsOf(files)) return nullptr;
    auto model = std::make_shared<TorlInsightFileModel>();
    in >> *model;
    if (in.status() != QDataStream::Ok) return nullptr;
    return model;
  }

  void SaveBlob(const QString &path, const TorlInsightFileModel &model, const std::vector<qint64> &stamps) {
    const QString blob = BlobPath(path);
    QDir().mkpath(QFileInfo(blob).absolutePath());
    // QSaveFile writes to a temporary file and replaces the blob only on commit, so a reader sees
    // the old blob or the whole new one; a blob that cannot be written is skipped, as it is only a
    // cache.
    QSaveFile file(blob);
    if (!file.open(QIODevice::WriteOnly)) return;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << ModelMagic << qint32(TorlInsightParser::Version) << path << model.Files << quint32(stamps.size());
    for (qint64 s : stamps)
      out << s;
    out << model;
    file.commit();
  }

  TEntryPtr Model(const QString &path) {
    // An empty path, or a path that is neither open nor a file on disk, gives nullptr.
    if (path.isEmpty()) return nullptr;
    const quint64 generation = Generation.load();
    std::optional<quint64> docVersion;
    QString docText;
    {
      QMutexLocker lock(&DocsMutex);
      const auto it = Docs.constFind(path);
      if (it != Docs.constEnd()) {
        docVersion = it->second;
        docText = it->first;
      }
    }
    TEntryPtr cached;
    {
      QMutexLocker lock(&ModelsMutex);
      cached = Models.value(path);
    }
    if (cached) {
      // Reused as it is when the document version matches (0 on both sides for a disk file) and
      // the generation is current.
      if (docVersion ? cached->DocVersion == *docVersion && cached->Generation == generation
                     : cached->DocVersion == 0 && cached->Generation == generation) {
        cached->LastUse = ++UseCounter;
        return cached;
      }
      // After a generation bump a disk-backed entry whose files are unchanged on disk is moved to
      // the new generation instead of being parsed again; an open document's entry is always
      // parsed again.
      if (!docVersion && cached->DocVersion == 0 &&
          cached->Stamps == TorlInsightIndex::StampsOf(cached->Model->Files)) {
        cached->Generation = generation;
        cached->LastUse = ++UseCounter;
        return cached;
      }
    }
    auto entry = std::make_shared<TEntry>();
    entry->Path = path;
    entry->Generation = generation;
    entry->LastUse = ++UseCounter;
    // An open document is parsed from its editor text and is not written to the blob cache.
    if (docVersion) {
      entry->DocVersion = *docVersion;
      entry->Model =
          std::make_shared<TorlInsightFileModel>(TorlInsightParser::Parse(path, docText, Settings(path)));
    } else {
      std::shared_ptr<TorlInsightFileModel> model = LoadBlob(path);
      if (!model) {
        if (!QFileInfo(path).isFile()) return nullptr;
        model = std::make_shared<TorlInsightFileModel>(ParseFile(path));
        entry->Stamps = TorlInsightIndex::StampsOf(model->Files);
        SaveBlob(path, *model, entry->Stamps);
      } else {
        entry->Stamps = TorlInsightIndex::StampsOf(model->Files);
      }
      entry->Model = std::move(model);
    }
    entry->Build();
    // The insert replaces any entry another thread built meanwhile for the same path.
    QMutexLocker lock(&ModelsMutex);
    Models.insert(path, entry);
    // With 401 entries of which one is an open document, the 400 others are sorted by LastUse and
    // the 200 oldest removed.
    if (Models.size() > MaxModels) {
      // Drop the least recently used half (never an open document's).
      std::vector<std::pair<quint64, QString>> uses;
      for (auto it = Models.constBegin(); it != Models.constEnd(); ++it)
        if (it.value()->DocVersion == 0) uses.emplace_back(it.value()->LastUse, it.key());
      std::sort(uses.begin(), uses.end());
      for (size_t i = 0; i < uses.size() / 2; ++i)
        Models.remove(uses[i].second);
    }
    return entry;
  }

  // ---- scopes

  // The units a file uses, as the compiler searches them: the implementation's uses from the last
  // to the first, then the interface's, then the mode's implicit unit and System.
  std::vector<TEntryPtr> UsedUnits(const TEntryPtr &e) {
    std::vector<TEntryPtr> result;
    const auto &uses = e->Model->Uses;
    QStringList names;
    // Interface uses A, B and implementation uses C give the order C, B, A, then objpas in objfpc
    // mode, then system.
    for (int impl = 1; impl >= 0; --impl)
      for (auto it = uses.rbegin(); it != uses.rend(); ++it)
        if (it->Implementation == bool(impl))
          names << (it->InFile.isEmpty() ? it->Name : QStringLiteral("\x1") + it->InFile);
    const QString mode = Defines.Mode();
    if (mode == u"objfpc" || mode == u"delphi" || mode == u"delphiunicode")
      names << QStringLiteral("objpas");
    else if (mode == u"macpas")
      names << QStringLiteral("macpas");
    names << QStringLiteral("system");
    QSet<QString> seen;
    for (const QString &name : names) {
      QString path;
      if (name.startsWith(u'\x1')) {
        path = QDir::cleanPath(QFileInfo(e->Path).absoluteDir().filePath(name.mid(1)));
      } else {
        // The unit's own name, the file itself and any path already seen are skipped, so a unit
        // reached twice is searched once.
        if (name.compare(e->Model->ModuleName, Qt::CaseInsensitive) == 0) continue;
        path = Resolver->FindUnit(name, e->Path);
      }
      if (path.isEmpty() || seen.contains(path) || path == e->Path) continue;
      seen.insert(path);
      if (TEntryPtr used = Model(path)) result.push_back(used);
    }
    return result;
  }

  // Innermost first: the routines with a body around a position of the main file.
  std::vector<int> RoutinesAt(const TEntryPtr &e, int line, int column) {
    std::vector<int> chain;
    // A negative line, as for a context with no position, has no enclosing routines.
    if (line < 0) return chain;
    int best = -1;
    const auto &decls = e->Model->Decls;
    for (int i = 0; i < int(decls.size()); ++i) {
      const TorlInsightDecl &d = decls[size_t(i)];
      // Only bodies of the parsed file itself (File 0) count; text from include files has other
      // File numbers.
      if (d.File == 0 && d.Has(dfBody) && Contains(d, line, column))
        best = i; // later declarations are nested deeper
    }
    // Walking Parent outwards keeps only declarations with a body, so a nested procedure gives
    // itself, then its outer routine.
    for (int r = best; r >= 0; r = decls[size_t(r)].Parent)
      if (decls[size_t(r)].Has(dfBody)) chain.push_back(r);
    return chain;
  }

  using TVisit = std::function<bool(const TRef &)>; // false: stop

  // Children of a structure and its ancestors (and helpers of the type): `visit` for each.
  bool VisitMembers(const TRef &type, const TVisit &visit, int depth = 0,
                    std::set<std::pair<TEntry *, int>> *seenSet = nullptr) {
    // The depth limit and the seen set stop cycles, such as a class naming itself as ancestor; a
    // type reached twice, through a helper and the ancestor chain, is visited once.
    if (!type.Valid() || depth > 24) return true;
    std::set<std::pair<TEntry *, int>> local;
    auto &seen = seenSet ? *seenSet : local;
    if (!seen.insert({type.E.get(), type.D}).second) return true;
    const TorlInsightDecl &t = type.Decl();
    // A unit used as a type, as in Unit.Name, offers its interface-visible globals.
    if (t.Kind == K::Unit || t.Kind == K::Program || t.Kind == K::Library) {
      for (auto it = type.E->Globals.constBegin(); it != type.E->Globals.constEnd(); ++it)
        for (int i : it.value())
          if (type.E->IsInterfaceVisible(i) && !visit({type.E, i})) return false;
      return true;
    }
    for (int c : type.E->Children[size_t(type.D + 1)]) {
      const TorlInsightDecl &d = type.E->Decl(c);
      if (d.Kind == K::Parameter) continue;
      if (!visit({type.E, c})) return false;
    }
    // A helper's qualifier names the helped type, whose members are visited after the helper's
    // own.
    if (t.Kind == K::Helper && !t.Qualifier.isEmpty()) {
      if (!VisitMembers(TypeFromName(type, t.Qualifier), visit, depth + 1, &seen)) return false;
    }
    QString ancestor = t.TypeName;
    // A class without a written ancestor descends from TObject, except TObject itself, which ends
    // the chain.
    if (ancestor.isEmpty() && t.Kind == K::Class &&
        t.Name.compare(QLatin1String("TObject"), Qt::CaseInsensitive) != 0)
      ancestor = QStringLiteral("TObject");
    if (!ancestor.isEmpty() && t.IsStructure()) {
      // A false from visit comes back up through each level of recursion, ending the whole walk.
      if (!VisitMembers(TypeFromName(type, ancestor), visit, depth + 1, &seen)) return false;
    }
    return true;
  }

  // Helpers for `type` visible from `from`.
  void VisitHelpers(const TEntryPtr &from, const TRef &type, const TVisit &visit) {
    if (!from || !type.Valid()) return;
    std::vector<TEntryPtr> entries{from};
    for (const TEntryPtr &u : UsedUnits(from))
      entries.push_back(u);
    for (const TEntryPtr &e : entries)
      for (int h : e->Helpers) {
        const TorlInsightDecl &helper = e->Decl(h);
        // Helpers of the file itself count wherever declared; those of used units only when
        // interface-visible.
        if (e != from && !e->IsInterfaceVisible(h)) continue;
        // Matched by bare name ignoring case, so a helper for "specialize TList<Integer>" applies
        // to TList.
        if (BareTypeName(helper.Qualifier).compare(type.Decl().Name, Qt::CaseInsensitive) != 0) continue;
        for (int c : e->Children[size_t(h + 1)])
          if (!visit({e, c})) return;
      }
  }

  // The declaration a type name means where `context` is declared.
  TRef TypeFromName(const TRef &context, const QString &typeText, int depth = 0) {
    const QString name = BareTypeName(typeText);
    if (name.isEmpty() || depth > 16) return {};
    const QStringList parts = name.split(u'.');
    // The search walks out from the context's level through its parents and stops at the first
    // level holding the first part's name; the context itself is excluded, so a declaration whose
    // type repeats its own name does not resolve to itself.
    std::vector<TRef> found;
    // Types declared around the context first (nested and local types).
    for (int p = context.D; p >= 0 && found.empty(); p = context.E->Decl(p).Parent)
      for (int c : context.E->Children[size_t(p + 1)])
        if (context.E->Decl(c).Name.compare(parts.first(), Qt::CaseInsensitive) == 0 && c != context.D)
          found.push_back({context.E, c});
    if (found.empty()) found = LookupUnitLevel(context.E, parts.first());
    TRef r = PreferDefinition(found);
    // Later parts are members of the type so far: "TOuter.TInner" finds TOuter, takes its type and
    // looks up TInner in it.
    for (qsizetype i = 1; i < parts.size() && r.Valid(); ++i)
      r = FindMember(TypeOf(r, depth + 1), parts[i]);
    return TypeOf(r, depth + 1);
  }

  // The full declaration rather than a forward one.
  TRef PreferDefinition(const std::vector<TRef> &found) {
    // Preference order: a full structure, type or enumeration; then any full declaration; then the
    // first found, even a forward one.
    for (const TRef &r : found)
      if (!r.Decl().Has(dfForward) &&
          (r.Decl().IsStructure() || r.Decl().Kind == K::Type || r.Decl().Kind == K::Enum))
        return r;
    for (const TRef &r : found)
      if (!r.Decl().Has(dfForward)) return r;
    return found.empty() ? TRef{} : found.front();
  }

  // What a declaration's value is: the structure, enumeration or unit its type leads to.
  TRef TypeOf(const TRef &r, int depth = 0) {
    if (!r.Valid() || depth > 16) return {};
    const TorlInsightDecl &d = r.Decl();
    switch (d.Kind) {
    case K::Unit:
    case K::Program:
    case K::Library:
    case K::Enum:
      return r;
    case K::Class:
    case K::Object:
    case K::Record:
    case K::Interface:
    case K::Helper:
      // A forward class declaration is swapped for the full one found at unit level when there is
      // one.
      if (d.Has(dfForward)) {
        const TRef full = PreferDefinition(LookupUnitLevel(r.E, d.Name));
        if (full.Valid() && !(full == r) && !full.Decl().Has(dfForward)) return full;
      }
      return r;
    case K::Constructor: {
      // A constructor's value is its class: the structure it is declared in, or the type its
      // qualifier names for an out-of-class body.
      if (d.Parent >= 0 && r.E->Decl(d.Parent).IsStructure()) return {r.E, d.Parent};
      if (!d.Qualifier.isEmpty()) return TypeFromName(r, d.Qualifier, depth + 1);
      return {};
    }
    case K::Type:
      if (d.TypeName.isEmpty()) return {};
      // A type whose first child is a field is an inline record, or an array of one, and its own
      // children serve as members.
      if (!r.E->Children[size_t(r.D + 1)].empty() &&
          r.E->Decl(r.E->Children[size_t(r.D + 1)].front()).Kind == K::Field)
        return r; // an array of an inline record
      return TypeFromName(r, d.TypeName, depth + 1);
    default:
      break;
    }
    // A variable of an inline record type has the record's fields as its children.
    if (!r.E->Children[size_t(r.D + 1)].empty() && (d.Kind == K::Variable || d.Kind == K::Field) &&
        r.E->Decl(r.E->Children[size_t(r.D + 1)].front()).Kind == K::Field)
      return r;
    // Everything else follows its type text; a routine's TypeName is its result type, so a
    // function leads to its result's type.
    if (d.TypeName.isEmpty()) return {};
    return TypeFromName(r, d.TypeName, depth + 1);
  }

  TRef FindMember(const TRef &type, const QString &name) {
    TRef found;
    VisitMembers(type, [&](const TRef &m) {
      // Type parameters are skipped so a generic's T is not taken for a member; the first match
      // ends the walk.
      if (m.Decl().Name.compare(name, Qt::CaseInsensitive) == 0 && m.Decl().Kind != K::TypeParameter) {
        found = m;
        return false;
      }
      return true;
    });
    return found;
  }

  std::vector<TRef> FindMembers(const TRef &type, const QString &name, const TEntryPtr &from) {
    std::vector<TRef> found;
    auto collect = [&](const TRef &m) {
      if (m.Decl().Name.compare(name, Qt::CaseInsensitive) == 0) found.push_back(m);
      return true;
    };
    // Helpers are searched first; if one supplies the name, the type's own members are not
    // searched.
    VisitHelpers(from, type, collect);
    if (found.empty()) VisitMembers(type, collect);
    // The nearest class's declarations hide the ancestors' of the same name unless overloaded.
    if (found.size() > 1 && !found.front().Decl().IsRoutine()) found.resize(1);
    return found;
  }

  // Names at unit level: the unit's own declarations, then its used units, then System.
  std::vector<TRef> LookupUnitLevel(const TEntryPtr &e, const QString &name) {
    // Each level answers only if it holds the name: the file's own globals, implementation ones
    // included; then each used unit's interface in UsedUnits order, the first unit holding the
    // name winning.
    std::vector<TRef> found;
    if (!e) return found;
    const QString lower = name.toLower();
    auto inEntry = [&](const TEntryPtr &u, bool interfaceOnly) {
      const auto it = u->Globals.constFind(lower);
      if (it == u->Globals.constEnd()) return;
      for (int i : it.value())
        if (!interfaceOnly || u->IsInterfaceVisible(i)) found.push_back({u, i});
    };
    inEntry(e, false);
    if (!found.empty()) return found;
    for (const TEntryPtr &u : UsedUnits(e)) {
      inEntry(u, true);
      if (!found.empty()) return found;
    }
    return found;
  }

  struct TContext {
    TEntryPtr E;
    int Line = -1, Column = 0;
  };

  // The class whose method body `routine` is (for Self, inherited and its members).
  TRef ClassOfMethod(const TEntryPtr &e, int routine) {
    // Walks out from the routine to the first body with a qualifier, so a procedure nested in
    // TFoo.Bar still finds TFoo.
    for (int r = routine; r >= 0; r = e->Decl(r).Parent) {
      const TorlInsightDecl &d = e->Decl(r);
      if (d.Has(dfBody) && !d.Qualifier.isEmpty()) return TypeFromName({e, r}, d.Qualifier);
    }
    return {};
  }

  // Every scope at a position, nearest first; `visit` gets each declaration and the scope's number.
  // Stops when visit answers false.
  void VisitScopes(const TContext &c, const std::function<bool(const TRef &, int)> &visit,
                   const TorlCancelFlag &cancel, const QString &only = QString()) {
    const TEntryPtr &e = c.E;
    // Scope numbers grow outwards by one per with expression, per routine level, per class's
    // members, for the file and per used unit; Lookup uses them to tell scopes apart. -1 marks
    // Result and -2 Self.
    int scope = 0;
    const QString lower = only.toLower();
    auto matches = [&](const TorlInsightDecl &d) {
      return only.isEmpty() || d.Name.compare(only, Qt::CaseInsensitive) == 0;
    };
    // with statements, innermost first, their expressions from the last
    if (c.Line >= 0) {
      std::vector<const TorlInsightWith *> withs;
      for (const TorlInsightWith &w : e->Model->Withs) {
        if (w.File != 0) continue;
        // A with statement counts when the position lies within it, both ends inclusive.
        const bool after = c.Line > w.StartLine || (c.Line == w.StartLine && c.Column >= w.StartColumn);
        const bool before = c.Line < w.EndLine || (c.Line == w.EndLine && c.Column <= w.EndColumn);
        if (after && before) withs.push_back(&w);
      }
      // Sorted by start, latest first: a nested with starts after its outer one, so inner members
      // shadow outer ones.
      std::sort(withs.begin(), withs.end(), [](const auto *a, const auto *b) {
        return a->StartLine != b->StartLine ? a->StartLine > b->StartLine : a->StartColumn > b->StartColumn;
      });
      for (const TorlInsightWith *w : withs) {
        // In "with A, B do" B is searched before A, so the later expression shadows the earlier.
        for (auto x = w->Expressions.crbegin(); x != w->Expressions.crend(); ++x) {
          if (cancel) return;
          // The expression is read where the statement starts, outside itself.
          const TContext before = w->StartColumn > 0 ? TContext{e, w->StartLine, w->StartColumn - 1}
                                                     : TContext{e, w->StartLine - 1, INT_MAX / 2};
          const TRef type = ExpressionType(before, *x, cancel);
          bool go = true;
          auto v = [&](const TRef &m) {
            if (matches(m.Decl()) && !visit(m, scope)) go = false;
            return go;
          };
          if (type.Valid()) {
            VisitHelpers(e, type, v);
            if (go) VisitMembers(type, v);
          }
          if (!go) return;
          ++scope;
        }
      }
    }
    // routines around the position, innermost first
    for (int r : RoutinesAt(e, c.Line, c.Column)) {
      for (int child : e->Children[size_t(r + 1)]) {
        const TorlInsightDecl &d = e->Decl(child);
        if (matches(d) && !visit({e, child}, scope)) return;
        // Values of an enumeration declared locally are names of the routine's scope too.
        if (d.Kind == K::Type || d.Kind == K::Enum)
          for (int m : e->Children[size_t(child + 1)])
            if (e->Decl(m).Kind == K::EnumMember && matches(e->Decl(m)) && !visit({e, m}, scope)) return;
      }
      const TorlInsightDecl &routine = e->Decl(r);
      // Result is offered in functions and in methods or operators with a result type; the visit
      // gets the routine itself with scope -1.
      if (routine.Kind == K::Function || (routine.Kind == K::Method && !routine.TypeName.isEmpty()) ||
          (routine.Kind == K::Operator && !routine.TypeName.isEmpty())) {
        if ((only.isEmpty() || lower == u"result") && !visit({e, r}, -1))
          return; // `Result` stands for the routine's value
      }
      ++scope;
      // A method body's class supplies Self with scope -2 and then its members, one scope further
      // out than the routine's locals.
      if (!routine.Qualifier.isEmpty()) {
        const TRef cls = TypeFromName({e, r}, routine.Qualifier);
        if (cls.Valid()) {
          if ((only.isEmpty() || lower == u"self") && !visit(cls, -2)) return;
          bool go = true;
          auto v = [&](const TRef &m) {
            if (matches(m.Decl()) && !visit(m, scope)) go = false;
            return go;
          };
          VisitMembers(cls, v);
          if (!go) return;
          ++scope;
        }
      }
    }
    if (cancel) return;
    // the unit itself: implementation and interface
    auto visitEntry = [&](const TEntryPtr &u, bool interfaceOnly) {
      // With a name to find, the Globals table is looked up directly instead of visiting every
      // global.
      if (!only.isEmpty()) {
        const auto it = u->Globals.constFind(lower);
        if (it == u->Globals.constEnd()) return true;
        for (int i : it.value())
          if ((!interfaceOnly || u->IsInterfaceVisible(i)) && !visit({u, i}, scope)) return false;
        return true;
      }
      for (auto it = u->Globals.constBegin(); it != u->Globals.constEnd(); ++it)
        for (int i : it.value())
          if ((!interfaceOnly || u->IsInterfaceVisible(i)) && !visit({u, i}, scope)) return false;
      return true;
    };
    // The file's own globals are seen in full, implementation included; used units only through
    // their interfaces.
    if (!visitEntry(e, false)) return;
    ++scope;
    for (const TEntryPtr &u : UsedUnits(e)) {
      if (cancel) return;
      if (!visitEntry(u, true)) return;
      ++scope;
    }
  }

  // What a name means at a position: the nearest scope's declarations (all overloads of a routine).
  std::vector<TRef> Lookup(const TContext &c, const QString &name, const TorlCancelFlag &cancel) {
    std::vector<TRef> found;
    int foundScope = INT_MIN;
    VisitScopes(
        c,
        [&](const TRef &r, int scope) {
          // The first find fixes the scope. A routine keeps the walk going so routines of the same
          // scope are added as overloads; a forward declaration keeps collecting through later
          // scopes; anything else ends with that one declaration.
          if (found.empty()) {
            found.push_back(r);
            foundScope = scope;
            return r.Decl().IsRoutine() || r.Decl().Has(dfForward);
          }
          if (scope != foundScope && !(found.front().Decl().Has(dfForward))) return false;
          if (r.Decl().IsRoutine() || found.front().Decl().Has(dfForward)) found.push_back(r);
          return true;
        },
        cancel, name);
    // `Result` inside a function: the function (its type is the result's).
    return found;
  }

  // The type the expression "a.b(x).c" has at a position.
  TRef ExpressionType(const TContext &c, const QString &expression, const TorlCancelFlag &cancel) {
    QString bare;
    int depth = 0;
    // Brackets with their contents, carets and blanks are dropped: "List[i]^.Owner" becomes
    // "List.Owner".
    for (QChar ch : expression) {
      if (ch == u'(' || ch == u'[')
        ++depth;
      else if (ch == u')' || ch == u']')
        --depth;
      else if (depth == 0 && ch != u'^' && !ch.isSpace())
        bare += ch;
    }
    const QStringList parts = bare.split(u'.', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    const TRef r = ResolveChain(c, parts, false, cancel);
    return TypeOf(r);
  }

  // The declaration the last of `chain` names.
  TRef ResolveChain(const TContext &c, const QStringList &chain, bool inherited,
                    const TorlCancelFlag &cancel) {
    if (chain.isEmpty()) return {};
    TRef current;
    const QString &first = chain.first();
    // For inherited the search starts in the ancestor of the class whose method encloses the
    // position, TObject when none is written. With the flag the first element is the member;
    // otherwise the chain starts with the keyword and the member is its second element.
    if (inherited || first.compare(QLatin1String("inherited"), Qt::CaseInsensitive) == 0) {
      const std::vector<int> routines = RoutinesAt(c.E, c.Line, c.Column);
      const TRef cls = routines.empty() ? TRef{} : ClassOfMethod(c.E, routines.front());
      if (!cls.Valid()) return {};
      const QString ancestor =
          cls.Decl().TypeName.isEmpty() ? QStringLiteral("TObject") : cls.Decl().TypeName;
      const TRef base = TypeFromName(cls, ancestor);
      const QString name = inherited ? first : (chain.size() > 1 ? chain[1] : QString());
      if (name.isEmpty()) return {};
      current = FindMember(base, name);
      const int skip = inherited ? 1 : 2;
      for (qsizetype i = skip; i < chain.size() && current.Valid(); ++i)
        current = FindMember(TypeOf(current), chain[i]);
      return current;
    }
    // Otherwise the first element is looked up in scope and each later one as a member of the
    // previous one's type, helpers included.
    const std::vector<TRef> found = Lookup(c, first, cancel);
    current = found.empty() ? TRef{} : found.front();
    for (qsizetype i = 1; i < chain.size() && current.Valid(); ++i) {
      if (cancel) return {};
      const TRef owner = TypeOf(current);
      const std::vector<TRef> members = FindMembers(owner, chain[i], c.E);
      current = members.empty() ? TRef{} : members.front();
    }
    return current;
  }

  // ---- queries

  struct TAt {
    TEntryPtr E;
    QString Line;
    TWordAt Word;
  };

  std::optional<TAt> At(const QString &file, int line, int column, bool prefixOnly) {
    // Both the model and the text are needed; line and column count from 0.
    TEntryPtr e = Model(file);
    if (!e) return std::nullopt;
    const std::optional<QString> text = ReadText(file);
    if (!text) return std::nullopt;
    TAt at;
    at.E = e;
    at.Line = LineOf(*text, line);
    at.Word = WordAt(at.Line, column, prefixOnly);
    return at;
  }

  // The declaration(s) of what is at a position, with a method body leading to its declaration.
  std::vector<TRef> DeclarationsAt(const QString &file, int line, int column, const TorlCancelFlag &cancel) {
    const std::optional<TAt> at = At(file, line, column, false);
    if (!at || at->Word.Word.isEmpty()) return {};
    const TEntryPtr &e = at->E;
    // On a declaration's own name
    for (int i = 0; i < int(e->Model->Decls.size()); ++i) {
      const TorlInsightDecl &d = e->Decl(i);
      // NameColumn must equal the word's start, which WordAt gives for any column inside the name.
      if (d.File != 0 || d.NameLine != line || d.NameColumn != at->Word.Start) continue;
      if (d.Has(dfBody)) {
        const TRef decl = DeclarationOfBody({e, i});
        if (decl.Valid()) return {decl};
      }
      return {{e, i}};
    }
    const TContext c{e, line, at->Word.Start};
    if (at->Word.Chain.isEmpty() && !at->Word.Inherited) {
      std::vector<TRef> found = Lookup(c, at->Word.Word, cancel);
      return found;
    }
    if (at->Word.Inherited) {
      const TRef r = ResolveChain(c, {at->Word.Word}, true, cancel);
      return r.Valid() ? std::vector<TRef>{r} : std::vector<TRef>{};
    }
    QStringList chain = at->Word.Chain;
    // For a.b.c the chain {a, b} is resolved and c is looked up among the members of b's type.
    const TRef owner = TypeOf(ResolveChain(c, chain, false, cancel));
    return FindMembers(owner, at->Word.Word, e);
  }

  // A method body's (or an implemented routine's) declaration.
  TRef DeclarationOfBody(const TRef &body) {
    const TorlInsightDecl &d = body.Decl();
    // A qualified body pairs with its class's member of the same name: one with the same
    // parameters wins, else the first of that name.
    if (!d.Qualifier.isEmpty()) {
      const TRef cls = TypeFromName(body, d.Qualifier);
      if (!cls.Valid()) return {};
      TRef first;
      for (int c : cls.E->Children[size_t(cls.D + 1)]) {
        const TorlInsightDecl &m = cls.E->Decl(c);
        if (m.Name.compare(d.Name, Qt::CaseInsensitive) != 0) continue;
        if (!first.Valid()) first = {cls.E, c};
        if (NormalizedParams(m.Params) == NormalizedParams(d.Params)) return {cls.E, c};
      }
      return first;
    }
    // An unqualified top-level body pairs with another global routine of its name that has no
    // body, such as its interface declaration or forward.
    if (d.Parent < 0) {
      // the interface declaration or forward of a routine implemented here
      TRef first;
      for (int i : body.E->Globals.value(d.Name.toLower())) {
        const TorlInsightDecl &m = body.E->Decl(i);
        if (i == body.D || !m.IsRoutine() || m.Has(dfBody)) continue;
        if (!first.Valid()) first = {body.E, i};
        if (NormalizedParams(m.Params) == NormalizedParams(d.Params)) return {body.E, i};
      }
      return first;
    }
    // Nested routines answer nothing here, and DeclarationsAt then answers the body itself.
    return {};
  }

  std::vector<TRef> BodiesOf(const TRef &r) {
    std::vector<TRef> result;
    const TorlInsightDecl &d = r.Decl();
    if (!d.IsRoutine()) return result;
    if (d.Has(dfBody)) return {r};
    QString qualifier;
    // A member's bodies are qualified by its enclosing structures: for TOuter.TInner.Method the
    // qualifier is "touter.tinner".
    if (d.Parent >= 0 && r.E->Decl(d.Parent).IsStructure()) {
      // TOuter.TInner.Method: every enclosing structure's name
      QStringList names;
      for (int p = d.Parent; p >= 0; p = r.E->Decl(p).Parent)
        names.prepend(r.E->Decl(p).Name);
      qualifier = names.join(u'.').toLower();
    }
    const auto &decls = r.E->Model->Decls;
    std::vector<TRef> all;
    for (int i = 0; i < int(decls.size()); ++i) {
      const TorlInsightDecl &b = decls[size_t(i)];
      if (!b.Has(dfBody) || b.Name.compare(d.Name, Qt::CaseInsensitive) != 0) continue;
      // A body matches when its qualifier equals that text or is a dotted suffix of it, so
      // "TInner.Method" matches too; a free routine's body must be unqualified and share the
      // parent. Only this model's declarations are searched.
      if (qualifier.isEmpty()
              ? !b.Qualifier.isEmpty() || b.Parent != d.Parent
              : !(b.Qualifier.toLower() == qualifier || qualifier.endsWith(u'.' + b.Qualifier.toLower())))
        continue;
      all.push_back({r.E, i});
      // Bodies with the same parameters are preferred; when none has them, every body of that name
      // is answered.
      if (NormalizedParams(b.Params) == NormalizedParams(d.Params)) result.push_back({r.E, i});
    }
    return result.empty() ? all : result;
  }

  TorlCompletionItem ItemOf(const TRef &r) {
    const TorlInsightDecl &d = r.Decl();
    TorlCompletionItem item;
    item.Label = d.Name;
    item.Kind = d.Kind;
    item.Detail = d.Detail;
    item.Documentation = d.Doc;
    item.InsertText = d.Name;
    return item;
  }

  std::vector<TorlCompletionItem> Complete(const QString &file, int line, int column,
                                           const TorlCancelFlag &cancel) {
    const std::optional<TAt> at = At(file, line, column, true);
    if (!at) return {};
    const QString &prefix = at->Word.Word;
    std::vector<TorlCompletionItem> items;
    QSet<QString> seen;
    auto add = [&](const TRef &r) {
      const TorlInsightDecl &d = r.Decl();
      // Generic parameters are not offered after a dot, and qualified bodies are left out as their
      // declarations are listed.
      if (d.Kind == K::TypeParameter && !at->Word.Chain.isEmpty()) return true;
      if (d.Has(dfBody) && !d.Qualifier.isEmpty()) return true;
      if (!prefix.isEmpty() && !d.Name.startsWith(prefix, Qt::CaseInsensitive)) return true;
      // one item per name and declaration text: overloads stay, hidden names go
      const QString key = d.Name.toLower() + u'\x1' + (d.IsRoutine() ? d.Params : QString());
      if (seen.contains(key)) return true;
      seen.insert(key);
      items.push_back(ItemOf(r));
      // A cancelled request stops the walk.
      return !cancel;
    };
    const TContext c{at->E, line, at->Word.Start};
    // After a dot the owner's members, helpers first, are listed; otherwise every name in scope,
    // nearest first, so a nearer declaration hides a farther one of the same key.
    if (!at->Word.Chain.isEmpty()) {
      const TRef owner = TypeOf(ResolveChain(c, at->Word.Chain, false, cancel));
      if (owner.Valid()) {
        VisitHelpers(at->E, owner, add);
        VisitMembers(owner, add);
      }
    } else {
      VisitScopes(
          c,
          [&](const TRef &r, int scope) {
            if (scope < 0) return true; // Result and Self are words, not declarations to list
            return add(r);
          },
          cancel);
    }
    if (cancel) return {};
    return items;
  }
};

// ---- the public face

TorlInsightEngine::TorlInsightEngine(TorlInsightOptions options) : d(std::make_unique<TPrivate>()) {
  d->Configure(std::move(options));
}

TorlInsightEngine::~TorlInsightEngine() {
  d->Index.reset(); // stops the background work before the rest goes
}

void TorlInsightEngine::SetOptions(TorlInsightOptions options) {
  // The old index is destroyed before Configure replaces it, and indexing restarts only if it had
  // been started.
  const bool indexing = d->IndexStarted;
  d->Index.reset();
  d->Configure(std::move(options));
  d->IndexStarted = false;
  if (indexing) StartIndexing();
}

void TorlInsightEngine::StartIndexing() {
  d->IndexStarted = true;
  QStringList files;
  // Project sources under the root, library files excluded, stop once past 50000 files; the
  // library's files are added after them.
  if (!d->Options.RootFolder.isEmpty()) {
    QDirIterator it(d->Options.RootFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = QDir::cleanPath(it.next());
      if (TorlInsightUnitResolver::IsPascalSource(path) && !d->Resolver->IsLibraryFile(path)) files << path;
      if (files.size() > 50000) break;
    }
  }
  files << d->Resolver->LibraryFiles();
  d->Index->Start(files);
}

bool TorlInsightEngine::IsIndexing() const {
  return d->Index && d->Index->IsRunning();
}

TorlInsightIndexStats TorlInsightEngine::IndexStats() const {
  TorlInsightIndexStats stats;
  if (d->Index) {
    stats.Files = d->Index->FileCount();
    stats.Symbols = d->Index->SymbolCount();
    stats.Read = d->Index->ParsedCount();
  }
  return stats;
}

void TorlInsightEngine::OpenDocument(const QString &file, const QString &text) {
  {
    QMutexLocker lock(&d->DocsMutex);
    // Each text gets a fresh version, so this file's cached model no longer matches and is parsed
    // again on its next use.
    d->Docs.insert(file, {text, ++d->DocCounter});
  }
  ++d->Generation; // files including or using this one see the new text
}

void TorlInsightEngine::ChangeDocument(const QString &file, const QString &text) {
  OpenDocument(file, text);
}

void TorlInsightEngine::CloseDocument(const QString &file) {
  {
    QMutexLocker lock(&d->DocsMutex);
    // The model parsed from the editor text goes too, so the next query reads the file from disk.
    d->Docs.remove(file);
  }
  QMutexLocker lock(&d->ModelsMutex);
  d->Models.remove(file);
  ++d->Generation;
}

void TorlInsightEngine::FilesChanged(const QStringList &files) {
  {
    QMutexLocker lock(&d->ModelsMutex);
    for (const QString &f : files)
      d->Models.remove(f);
    ++d->Generation;
  }
  // A file that no longer exists leaves the index; an existing Pascal source is parsed into it
  // again only once indexing has started, through ReadText, so an open document's text is what is
  // indexed.
  for (const QString &f : files) {
    if (!QFileInfo(f).isFile())
      d->Index->Remove(f);
    else if (TorlInsightUnitResolver::IsPascalSource(f) && d->IndexStarted)
      d->Index->Update(f, d->ParseFile(f));
  }
}

std::vector<TorlCompletionItem> TorlInsightEngine::Complete(const QString &file, int line, int column,
                                                            const TorlCancelFlag &cancel) {
  return d->Complete(file, line, column, cancel);
}

std::optional<TorlSignatureHelp> TorlInsightEngine::SignatureHelp(const QString &file, int line, int column,
                                                                  const TorlCancelFlag &cancel) {
  const std::optional<QString> text = d->ReadText(file);
  if (!text) return std::nullopt;
  // Back from the position to the unclosed parenthesis, counting the commas at its level.
  const QString lineText = LineOf(*text, line);
  int p = std::clamp(column, 0, int(lineText.size()));
  int depth = 0, commas = 0;
  bool inString = false;
  // Quotes from the line start to the column decide whether the column is inside a string; walking
  // back then toggles at every quote, so commas and brackets inside strings are ignored.
  for (int i = 0; i < p; ++i)
    if (lineText[i] == u'\'') inString = !inString;
  int open = -1;
  // For "Foo(a, Bar(b), c" at its end: the comma before c counts, ")" and "(" balance Bar's call,
  // the comma after a counts, and the "(" at depth 0 is Foo's, so commas is 2 and the third
  // parameter is active. An open "[" is an index and ";" a statement boundary, giving no help.
  while (p > 0) {
    const QChar ch = lineText[--p];
    if (ch == u'\'') {
      inString = !inString;
      continue;
    }
    if (inString) continue;
    if (ch == u')' || ch == u']')
      ++depth;
    else if (ch == u'(' || ch == u'[') {
      if (depth == 0) {
        if (ch == u'[') return std::nullopt;
        open = p;
        break;
      }
      --depth;
    } else if (ch == u',' && depth == 0)
      ++commas;
    else if (ch == u';' && depth == 0)
      return std::nullopt;
  }
  // An opening parenthesis at column 0 has no name before it.
  if (open <= 0) return std::nullopt;
  int nameEnd = open;
  while (nameEnd > 0 && lineText[nameEnd - 1].isSpace())
    --nameEnd;
  // The column at the end of the name, blanks before "(" skipped, resolves like a position on the
  // name.
  const std::vector<TRef> found = d->DeclarationsAt(file, line, nameEnd, cancel);
  TorlSignatureHelp help;
  for (const TRef &r : found) {
    const TorlInsightDecl &decl = r.Decl();
    if (!decl.IsRoutine()) continue;
    TorlSignature s;
    s.Label = decl.Name + decl.Params +
              (decl.TypeName.isEmpty() ? QString() : QStringLiteral(": ") + decl.TypeName);
    s.Documentation = decl.Doc;
    // Each parameter name's range, in order (a, b: Integer gives two).
    for (int c : r.E->Children[size_t(r.D + 1)]) {
      const TorlInsightDecl &param = r.E->Decl(c);
      if (param.Kind != K::Parameter) continue;
      // Each parameter is searched as a whole word after the previous match, starting after the
      // routine name, so "a, b: Integer" gives two ranges in order.
      const int from = s.Parameters.empty() ? int(decl.Name.size()) : s.Parameters.back().second;
      QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(param.Name)),
                              QRegularExpression::CaseInsensitiveOption);
      const auto m = word.match(s.Label, from);
      if (m.hasMatch()) s.Parameters.emplace_back(int(m.capturedStart()), int(m.capturedEnd()));
    }
    help.Signatures.push_back(std::move(s));
  }
  if (help.Signatures.empty() || cancel) return std::nullopt;
  help.ActiveParameter = commas;
  // The active signature is the first with more parameters than commas; when none has,
  // ActiveSignature keeps its initial value.
  for (size_t i = 0; i < help.Signatures.size(); ++i)
    if (int(help.Signatures[i].Parameters.size()) > commas) {
      help.ActiveSignature = int(i);
      break;
    }
  return help;
}

std::optional<TorlHover> TorlInsightEngine::Hover(const QString &file, int line, int column,
                                                  const TorlCancelFlag &cancel) {
  const std::vector<TRef> found = d->DeclarationsAt(file, line, column, cancel);
  if (found.empty() || cancel) return std::nullopt;
  const std::optional<QString> text = d->ReadText(file);
  const TWordAt w = WordAt(LineOf(text.value_or(QString()), line), column, false);
  TorlHover hover;
  const TorlInsightDecl &decl = found.front().Decl();
  // The first declaration found is shown; the range is the whole identifier under the position.
  hover.Declaration = decl.Detail.isEmpty() ? decl.Name : decl.Detail;
  hover.Documentation = decl.Doc;
  hover.Range = {file, line, w.Start, line, w.End};
  return hover;
}

std::vector<TorlSourceRange> TorlInsightEngine::Declaration(const QString &file, int line, int column,
                                                            const TorlCancelFlag &cancel) {
  std::vector<TorlSourceRange> result;
  for (const TRef &r : d->DeclarationsAt(file, line, column, cancel))
    if (r.D >= 0) result.push_back(NameRange(r));
  // A cancelled request answers nothing rather than a partial list.
  return cancel ? std::vector<TorlSourceRange>{} : result;
}

std::vector<TorlSourceRange> TorlInsightEngine::Implementation(const QString &file, int line, int column,
                                                               const TorlCancelFlag &cancel) {
  std::vector<TorlSourceRange> result;
  for (const TRef &r : d->DeclarationsAt(file, line, column, cancel))
    for (const TRef &body : d->BodiesOf(r))
      result.push_back(NameRange(body));
  return cancel ? std::vector<TorlSourceRange>{} : result;
}

std::vector<TorlInsightSymbol> TorlInsightEngine::DocumentSymbols(const QString &file,
                                                                  const TorlCancelFlag &cancel) {
  const TEntryPtr e = d->Model(file);
  if (!e || cancel) return {};
  const auto &decls = e->Model->Decls;
  // Builds the outline recursively from the Children table, starting at slot 0 for the top-level
  // declarations.
  std::function<std::vector<TorlInsightSymbol>(int, const QString &)> build = [&](int parent,
                                                                                  const QString &container) {
    std::vector<TorlInsightSymbol> list;
    for (int i : e->Children[size_t(parent + 1)]) {
      const TorlInsightDecl &decl = decls[size_t(i)];
      if (decl.Kind == K::Parameter || decl.Kind == K::TypeParameter || decl.Kind == K::Label) continue;
      // Inside routines only nested routines are outlined, not locals.
      if (parent >= 0 && decls[size_t(parent)].IsRoutine() && !decl.IsRoutine()) continue;
      TorlInsightSymbol s;
      // Qualified bodies show as TFoo.Bar.
      s.Name = decl.Qualifier.isEmpty() ? decl.Name : decl.Qualifier + u'.' + decl.Name;
      s.Kind = decl.Kind;
      s.Detail = decl.Detail;
      s.Documentation = decl.Doc;
      s.ContainerName = container;
      s.Range = FullRange({e, i});
      s.SelectionRange = NameRange({e, i});
      // Inline records of variables are not listed as their members.
      if (decl.IsStructure() || decl.Kind == K::Enum || decl.IsRoutine() || decl.Kind == K::Type)
        s.Children = build(i, decl.Name);
      list.push_back(std::move(s));
    }
    return list;
  };
  return build(-1, e->Model->ModuleName);
}

std::vector<TorlInsightSymbol> TorlInsightEngine::WorkspaceSymbols(const QString &query,
                                                                   const TorlCancelFlag &cancel) {
  std::vector<TorlInsightSymbol> result;
  // At most 500 index hits; each range spans the name on one line.
  for (const TorlIndexHit &s : d->Index->Find(query, 500, cancel)) {
    TorlInsightSymbol symbol;
    symbol.Name = s.Name;
    symbol.Kind = s.Kind;
    symbol.ContainerName = s.Container;
    symbol.Range = {s.File, s.Line, s.Column, s.Line, s.Column + s.Length};
    symbol.SelectionRange = symbol.Range;
    result.push_back(std::move(symbol));
  }
  return cancel ? std::vector<TorlInsightSymbol>{} : result;
}

std::vector<TorlFoldingRange> TorlInsightEngine::FoldingRanges(const QString &file,
                                                               const TorlCancelFlag &cancel) {
  const TEntryPtr e = d->Model(file);
  if (!e || cancel) return {};
  // Fold kinds above 3 are shown as regions; kind 0 has no kind name.
  static const char *kinds[] = {"", "comment", "imports", "region"};
  std::vector<TorlFoldingRange> result;
  // Only folds in the file itself that span more than one line are kept.
  for (const TorlInsightFold &f : e->Model->Folds)
    if (f.File == 0 && f.EndLine > f.StartLine)
      result.push_back({f.StartLine, f.EndLine, QLatin1String(kinds[std::min<int>(f.Kind, 3)])});
  // Sorted by start; for equal starts the outer, longer fold comes first.
  std::sort(result.begin(), result.end(), [](const auto &a, const auto &b) {
    return a.StartLine != b.StartLine ? a.StartLine < b.StartLine : a.EndLine > b.EndLine;
  });
  return result;
}

namespace {

// Uses of `target` in one file: every identifier of that name whose declaration is the target.
template <typename TResolve>
void UsesIn(const QString &file, const QString &text, const TorlSourceRange &target, const QString &name,
            bool includeDeclaration, TResolve resolve, std::vector<TorlSourceRange> &out,
            const TorlCancelFlag &cancel) {
  // A text without the name anywhere is skipped before lexing.
  if (!text.contains(name, Qt::CaseInsensitive)) return;
  TorlInsightLexer lexer(text, 0);
  TorlInsightToken t;
  for (lexer.Next(t); t.Kind != TorlInsightTokenKind::Eof && !cancel; lexer.Next(t)) {
    // Only identifier tokens of the name's length and text, ignoring case, go on to be checked.
    if (t.Kind != TorlInsightTokenKind::Identifier || t.Length != name.size() ||
        QStringView(text).mid(t.Start, t.Length).compare(name, Qt::CaseInsensitive) != 0)
      continue;
    // The declaration itself is recognised by its file and start position and needs no resolution.
    const bool isDeclaration =
        file == target.File && t.Line == target.StartLine && t.Column == target.StartColumn;
    if (isDeclaration) {
      if (includeDeclaration) out.push_back(target);
      continue;
    }
    // Any other occurrence counts when resolving it lands on the target's start.
    for (const TorlSourceRange &r : resolve(t.Line, t.Column))
      if (r.File == target.File && r.StartLine == target.StartLine && r.StartColumn == target.StartColumn) {
        out.push_back({file, t.Line, t.Column, t.Line, t.Column + t.Length});
        break;
      }
  }
}

} // namespace

std::vector<TorlSourceRange> TorlInsightEngine::References(const QString &file, int line, int column,
                                                           bool includeDeclaration,
                                                           const TorlCancelFlag &cancel) {
  // The first declaration is the target, and its name is read from the source at its range, so the
  // spelling searched is the declaration's.
  const std::vector<TorlSourceRange> targets = Declaration(file, line, column, cancel);
  if (targets.empty()) return {};
  const TorlSourceRange target = targets.front();
  const QString name = d->ReadText(target.File).has_value()
                           ? LineOf(*d->ReadText(target.File), target.StartLine)
                                 .mid(target.StartColumn, target.EndColumn - target.StartColumn)
                           : QString();
  if (name.isEmpty()) return {};
  // Files searched: open documents, indexed files under the root folder, this file and the
  // target's file, each once and in sorted order; every occurrence is resolved through
  // Declaration.
  QStringList files;
  {
    QMutexLocker lock(&d->DocsMutex);
    files = d->Docs.keys();
  }
  if (!d->Options.RootFolder.isEmpty()) files << d->Index->FilesUnder(d->Options.RootFolder);
  files << file << target.File;
  files.removeDuplicates();
  std::sort(files.begin(), files.end());
  std::vector<TorlSourceRange> result;
  for (const QString &f : files) {
    if (cancel) return {};
    const std::optional<QString> text = d->ReadText(f);
    if (!text) continue;
    UsesIn(
        f, *text, target, name, includeDeclaration,
        [&](int l, int c) { return Declaration(f, l, c, cancel); }, result, cancel);
  }
  return cancel ? std::vector<TorlSourceRange>{} : result;
}

std::vector<TorlSourceRange> TorlInsightEngine::Highlights(const QString &file, int line, int column,
                                                           const TorlCancelFlag &cancel) {
  const std::vector<TorlSourceRange> targets = Declaration(file, line, column, cancel);
  if (targets.empty()) return {};
  const TorlSourceRange target = targets.front();
  const std::optional<QString> text = d->ReadText(file);
  const std::optional<QString> targetText = d->ReadText(target.File);
  if (!text || !targetText) return {};
  const QString name =
      LineOf(*targetText, target.StartLine).mid(target.StartColumn, target.EndColumn - target.StartColumn);
  std::vector<TorlSourceRange> result;
  // Highlights search only this file, the declaration included.
  UsesIn(
      file, *text, target, name, true, [&](int l, int c) { return Declaration(file, l, c, cancel); }, result,
      cancel);
  return cancel ? std::vector<TorlSourceRange>{} : result;
}
