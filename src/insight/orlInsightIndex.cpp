/*
 * Keeps a searchable summary of each indexed source file's declarations that are visible outside
 * routines, and stores it in a cache file. Start queues a background run that loads the cache
 * once, keeps entries whose recorded sizes and times still match every file they were built from,
 * drops paths no longer listed, and parses the rest in chunks on the pool. Summarize reduces each
 * parsed model to one shared name text plus fixed-size symbol records, and Update and Remove
 * change single entries. FPending counts queued tasks so that whichever finishes last calls Save,
 * and FMutex guards FFiles, FDirty and FLoaded.
 */
#include "insight/orlInsightIndex.h"

#include "insight/orlInsightParser.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

namespace {
constexpr quint32 IndexMagic = 0x51564959; // "QVIY"
}

TorlInsightIndex::TorlInsightIndex(QString cacheFile, QString settingsKey, TParse parse)
    : FCacheFile(std::move(cacheFile)), FSettingsKey(std::move(settingsKey)), FParse(std::move(parse)) {
  // Typing never waits for the index: it keeps one core free and runs below normal priority.
  FPool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
  FPool.setThreadPriority(QThread::LowestPriority);
  // Idle pool threads exit after two seconds without work.
  FPool.setExpiryTimeout(2000);
}

TorlInsightIndex::~TorlInsightIndex() {
  // FStop is set first so running tasks leave at their next check; clear drops tasks not yet
  // started, and waitForDone waits for the running ones before the members are destroyed.
  FStop = true;
  FPool.clear();
  FPool.waitForDone();
}

void TorlInsightIndex::WaitForDone() {
  // Waits in 100 ms slices until IsRunning reports false.
  while (IsRunning())
    FPool.waitForDone(100);
}

std::vector<qint64> TorlInsightIndex::StampsOf(const QStringList &files) {
  // Two values per file, size then modification time in milliseconds, both -1 for a missing file;
  // two files give [size0, time0, size1, time1], the layout Run compares against.
  std::vector<qint64> stamps;
  stamps.reserve(size_t(files.size()) * 2);
  for (const QString &f : files) {
    const QFileInfo info(f);
    stamps.push_back(info.exists() ? info.size() : -1);
    stamps.push_back(info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1);
  }
  return stamps;
}

TorlIndexFile TorlInsightIndex::Summarize(const QString &path, const TorlInsightFileModel &model) {
  TorlIndexFile f;
  f.Path = path;
  f.Module = model.ModuleName;
  f.Files = model.Files;
  const auto &decls = model.Decls;
  // The Parent chain ends at -1; any routine ancestor marks the declaration as a local and drops
  // it.
  auto keep = [&](const TorlInsightDecl &d) {
    if (d.Kind == TorlInsightSymbolKind::Parameter || d.Kind == TorlInsightSymbolKind::TypeParameter)
      return false;
    if (d.Has(dfBody) && !d.Qualifier.isEmpty())
      return false; // the method's declaration in its class is listed
    // Only what is visible outside a routine: no locals.
    for (int p = d.Parent; p >= 0; p = decls[size_t(p)].Parent)
      if (decls[size_t(p)].IsRoutine()) return false;
    return true;
  };
  // A class name that is both a symbol and the container of its fields is stored once, and both
  // spans point at the same offset.
  QHash<QString, quint32> placed; // each name once in the text
  auto place = [&](const QString &name) {
    const auto it = placed.constFind(name);
    if (it != placed.constEnd()) return *it;
    const quint32 at = quint32(f.Names.size());
    f.Names += name;
    placed.insert(name, at);
    return at;
  };
  for (const TorlInsightDecl &d : decls) {
    if (!keep(d)) continue;
    // Truncation keeps the length within the quint16 span fields.
    const QString name = d.Name.left(0xFFFF);
    // Top-level declarations take the module name as their container.
    const QString container = (d.Parent >= 0 ? decls[size_t(d.Parent)].Name : model.ModuleName).left(0xFFFF);
    TorlIndexSymbol s;
    s.NameStart = place(name);
    s.NameLength = quint16(name.size());
    s.ContainerStart = place(container);
    s.ContainerLength = quint16(container.size());
    s.Kind = quint8(d.Kind);
    s.File = d.File;
    s.Line = d.NameLine;
    s.Column = d.NameColumn;
    s.Length = d.NameLength;
    f.Symbols.push_back(s);
  }
  return f;
}

void TorlInsightIndex::Load() {
  // Called with FMutex held.
  if (FLoaded) return;
  // Set before the open, so a missing or rejected cache is not read again on later runs.
  FLoaded = true;
  QFile file(FCacheFile);
  if (!file.open(QIODevice::ReadOnly)) return;
  QDataStream in(&file);
  in.setVersion(QDataStream::Qt_6_4);
  quint32 magic = 0;
  qint32 version = 0;
  QString key;
  quint32 count = 0;
  in >> magic >> version >> key >> count;
  // A different magic, parser version or settings key leaves the index empty, so every file is
  // parsed again.
  if (magic != IndexMagic || version != TorlInsightParser::Version || key != FSettingsKey) return;
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    auto f = std::make_shared<TorlIndexFile>();
    in >> f->Path >> f->Module >> f->Files;
    quint32 stamps = 0;
    in >> stamps;
    // At most 256 files per entry, two stamps each; the caps keep damaged counts from causing huge
    // allocations.
    if (stamps > 2 * 256) {
      in.setStatus(QDataStream::ReadCorruptData);
      break;
    }
    f->Stamps.resize(stamps);
    for (qint64 &v : f->Stamps)
      in >> v;
    in >> f->Names;
    quint32 symbols = 0;
    in >> symbols;
    if (symbols > 10'000'000) {
      in.setStatus(QDataStream::ReadCorruptData);
      break;
    }
    f->Symbols.resize(symbols);
    // Symbols are raw records, read back byte for byte as Save wrote them, so the record layout
    // must match between writing and reading.
    const int bytes = int(symbols * sizeof(TorlIndexSymbol));
    if (in.readRawData(reinterpret_cast<char *>(f->Symbols.data()), bytes) != bytes) {
      in.setStatus(QDataStream::ReadPastEnd);
      break;
    }
    // Spans that leave the name text would read outside it.
    for (const TorlIndexSymbol &s : f->Symbols)
      if (qsizetype(s.NameStart) + s.NameLength > f->Names.size() ||
          qsizetype(s.ContainerStart) + s.ContainerLength > f->Names.size() || s.File >= f->Files.size())
        in.setStatus(QDataStream::ReadCorruptData);
    // An entry with a bad span is not inserted; the loop then stops on the status and everything
    // is cleared below.
    if (in.status() == QDataStream::Ok) FFiles.insert(f->Path, f);
  }
  if (in.status() != QDataStream::Ok) FFiles.clear(); // a damaged cache is rebuilt, not half used
}

void TorlInsightIndex::Save() {
  QMutexLocker lock(&FMutex);
  if (!FDirty) return;
  FDirty = false;
  QDir().mkpath(QFileInfo(FCacheFile).absolutePath());
  // QSaveFile writes aside and commit replaces the cache, so a failed write leaves the old cache
  // in place.
  QSaveFile file(FCacheFile);
  if (!file.open(QIODevice::WriteOnly)) return;
  QDataStream out(&file);
  out.setVersion(QDataStream::Qt_6_4);
  out << IndexMagic << qint32(TorlInsightParser::Version) << FSettingsKey << quint32(FFiles.size());
  for (const auto &f : std::as_const(FFiles)) {
    out << f->Path << f->Module << f->Files << quint32(f->Stamps.size());
    for (qint64 v : f->Stamps)
      out << v;
    out << f->Names << quint32(f->Symbols.size());
    out.writeRawData(reinterpret_cast<const char *>(f->Symbols.data()),
                     int(f->Symbols.size() * sizeof(TorlIndexSymbol)));
  }
  file.commit();
}

void TorlInsightIndex::Start(const QStringList &files) {
  FStarting = true;
  // The outer task holds one pending unit until Run has queued its chunks, so the count cannot
  // reach zero early; if Run queues three chunks the count is 4, and only the task whose decrement
  // returns 1 saves.
  FPending.fetch_add(1);
  FPool.start([this, files]() {
    Run(files);
    FStarting = false;
    if (FPending.fetch_sub(1) == 1) Save();
  });
}

void TorlInsightIndex::Run(const QStringList &files) {
  {
    QMutexLocker lock(&FMutex);
    Load();
  }
  // What the cache holds with the same sizes and times is kept; the rest is read again.
  QStringList stale;
  // Holds stamps per path so an include file shared by many units is checked once per run.
  QHash<QString, std::pair<qint64, qint64>> seen;
  for (const QString &path : files) {
    if (FStop) return;
    std::shared_ptr<const TorlIndexFile> cached;
    {
      QMutexLocker lock(&FMutex);
      cached = FFiles.value(path);
    }
    // An entry is fresh only with two stamps per listed file and every pair matching the disk; the
    // loop stops at the first mismatch.
    bool fresh = cached && cached->Stamps.size() == size_t(cached->Files.size()) * 2;
    for (qsizetype i = 0; fresh && i < cached->Files.size(); ++i) {
      const QString &f = cached->Files[i];
      auto it = seen.constFind(f);
      if (it == seen.constEnd()) {
        const QFileInfo info(f);
        it = seen.insert(f, {info.exists() ? info.size() : -1,
                             info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1});
      }
      fresh = it->first == cached->Stamps[size_t(i) * 2] && it->second == cached->Stamps[size_t(i) * 2 + 1];
    }
    if (!fresh) stale << path;
  }
  {
    // Files gone from the list are dropped from the index.
    QMutexLocker lock(&FMutex);
    const QSet<QString> wanted(files.begin(), files.end());
    for (auto it = FFiles.begin(); it != FFiles.end();) {
      // Entries under an empty path are kept.
      if (!wanted.contains(it.key()) && !it.key().isEmpty()) {
        it = FFiles.erase(it);
        FDirty = true;
      } else {
        ++it;
      }
    }
  }
  // Counts files parsed in this run.
  FParsed = 0;
  const int threads = std::max(1, FPool.maxThreadCount());
  // About four chunks per thread, capped at 64 files; 1000 stale files on 7 threads give 1000 / 28
  // + 1 = 36 per chunk, and 10 stale files give one file per task.
  const qsizetype chunk = std::max<qsizetype>(1, std::min<qsizetype>(64, stale.size() / (threads * 4) + 1));
  for (qsizetype start = 0; start < stale.size(); start += chunk) {
    const QStringList part = stale.mid(start, chunk);
    FPending.fetch_add(1);
    FPool.start([this, part]() {
      for (const QString &path : part) {
        if (FStop) break;
        const TorlInsightFileModel model = FParse(path);
        auto summary = std::make_shared<TorlIndexFile>(Summarize(path, model));
        // Stamps are taken after parsing, for every file the model lists.
        summary->Stamps = StampsOf(summary->Files);
        ++FParsed;
        // Parsing happens outside the lock; only the insertion is locked.
        QMutexLocker lock(&FMutex);
        FFiles.insert(path, std::move(summary));
        FDirty = true;
      }
      // The last finishing task saves, unless the index is stopping.
      if (FPending.fetch_sub(1) == 1 && !FStop) Save();
    });
  }
}

// Replaces one entry from a model already parsed elsewhere, without reading the file again.
void TorlInsightIndex::Update(const QString &path, const TorlInsightFileModel &model) {
  auto summary = std::make_shared<TorlIndexFile>(Summarize(path, model));
  summary->Stamps = StampsOf(summary->Files);
  QMutexLocker lock(&FMutex);
  FFiles.insert(path, std::move(summary));
  FDirty = true;
}

void TorlInsightIndex::Remove(const QString &path) {
  QMutexLocker lock(&FMutex);
  // Keeps FDirty set if an earlier change already set it.
  FDirty = FFiles.remove(path) > 0 || FDirty;
}

std::vector<TorlIndexHit> TorlInsightIndex::Find(const QString &query, int limit,
                                                 const std::atomic_bool &cancel) const {
  std::vector<std::shared_ptr<const TorlIndexFile>> files;
  {
    QMutexLocker lock(&FMutex);
    files.reserve(size_t(FFiles.size()));
    for (const auto &f : FFiles)
      files.push_back(f);
  }
  // Sorting by path gives a stable result order, which the hash iteration lacks.
  std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) { return a->Path < b->Path; });
  // Names starting with the query first, then those containing it.
  std::vector<TorlIndexHit> result, containing;
  auto hit = [](const TorlIndexFile &f, const TorlIndexSymbol &s) {
    TorlIndexHit h;
    // s.File indexes the entry's file list; an index out of range falls back to the entry's own
    // path.
    h.File = f.Files.value(s.File, f.Path);
    h.Name = f.Name(s).toString();
    h.Container = f.Container(s).toString();
    h.Kind = TorlInsightSymbolKind(s.Kind);
    h.Line = s.Line;
    h.Column = s.Column;
    h.Length = s.Length;
    return h;
  };
  for (const auto &f : files) {
    if (cancel) return {};
    for (const TorlIndexSymbol &s : f->Symbols) {
      const QStringView name = f->Name(s);
      // Prefix matches fill the result up to the limit; names that merely contain the query are
      // collected separately and appended only while room remains, so with limit 2 and three
      // prefix matches no containing name appears.
      if (name.startsWith(query, Qt::CaseInsensitive)) {
        if (int(result.size()) < limit) result.push_back(hit(*f, s));
      } else if (int(containing.size()) < limit && name.contains(query, Qt::CaseInsensitive)) {
        containing.push_back(hit(*f, s));
      }
    }
  }
  for (auto &c : containing) {
    if (int(result.size()) >= limit) break;
    result.push_back(std::move(c));
  }
  return result;
}

QStringList TorlInsightIndex::FilesUnder(const QString &folder) const {
  QStringList result;
  // The trailing slash stops "/a/src" from matching "/a/src2/x.pas".
  const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
  QMutexLocker lock(&FMutex);
  for (auto it = FFiles.constBegin(); it != FFiles.constEnd(); ++it)
    if (it.key().startsWith(prefix)) result << it.key();
  std::sort(result.begin(), result.end());
  return result;
}

QString TorlInsightIndex::IncluderOf(const QString &file) const {
  QMutexLocker lock(&FMutex);
  for (auto it = FFiles.constBegin(); it != FFiles.constEnd(); ++it)
    if (it.value()->Files.size() > 1 && it.value()->Files.mid(1).contains(file)) return it.key();
  return {};
}

int TorlInsightIndex::FileCount() const {
  QMutexLocker lock(&FMutex);
  return int(FFiles.size());
}

int TorlInsightIndex::SymbolCount() const {
  QMutexLocker lock(&FMutex);
  int n = 0;
  // Sums the symbol records of all entries under the lock.
  for (const auto &f : FFiles)
    n += int(f->Symbols.size());
  return n;
}
