#pragma once
// The background index: the global symbols of every project and library source, read on a pool of
// low-priority threads (one fewer than the machine has) and kept in a cache file, so a later start
// reads again only the files whose size or time changed.

#include "insight/orlInsightModel.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// Plain data, so a file's symbols are written and read back as one block; names are spans of the
// file's name text.
struct TorlIndexSymbol {
  quint32 NameStart = 0, ContainerStart = 0;
  quint16 NameLength = 0, ContainerLength = 0;
  quint8 Kind = 0;
  quint8 File = 0;
  qint32 Line = 0, Column = 0, Length = 0;
};

struct TorlIndexFile {
  QString Path;
  QString Module;
  QStringList Files;          // the file and its include files
  std::vector<qint64> Stamps; // size and modification time (ms) of each, in pairs
  QString Names;              // every symbol's and container's name, one after the other
  std::vector<TorlIndexSymbol> Symbols;
  QStringView Name(const TorlIndexSymbol &s) const {
    return QStringView(Names).mid(s.NameStart, s.NameLength);
  }
  QStringView Container(const TorlIndexSymbol &s) const {
    return QStringView(Names).mid(s.ContainerStart, s.ContainerLength);
  }
};

struct TorlIndexHit {
  QString File, Name, Container;
  TorlInsightSymbolKind Kind = TorlInsightSymbolKind::Variable;
  int Line = 0, Column = 0, Length = 0;
};

class TorlInsightIndex {
public:
  using TParse = std::function<TorlInsightFileModel(const QString &path)>;
  // `cacheFile` holds the index between runs; `settingsKey` tells apart caches made with other
  // defines or search paths.
  TorlInsightIndex(QString cacheFile, QString settingsKey, TParse parse);
  ~TorlInsightIndex();

  // Reads `files` (what changed since the cache) in the background; returns at once.
  void Start(const QStringList &files);
  bool IsRunning() const { return FPending.load() > 0 || FStarting.load(); }
  void WaitForDone();
  // A file read again now (an open editor's text, or a change seen outside).
  void Update(const QString &path, const TorlInsightFileModel &model);
  void Remove(const QString &path);

  std::vector<TorlIndexHit> Find(const QString &query, int limit, const std::atomic_bool &cancel) const;
  // The indexed files under a folder (for references within a project).
  QStringList FilesUnder(const QString &folder) const;
  // The unit that includes `file` (empty when none does).
  QString IncluderOf(const QString &file) const;
  int FileCount() const;
  int SymbolCount() const;
  // How many of the last run's files were read again (not taken from the cache).
  int ParsedCount() const { return FParsed.load(); }

  static TorlIndexFile Summarize(const QString &path, const TorlInsightFileModel &model);
  static std::vector<qint64> StampsOf(const QStringList &files);

private:
  void Load();
  void Save();
  void Run(const QStringList &files);

  QString FCacheFile;
  QString FSettingsKey;
  TParse FParse;
  mutable QMutex FMutex;
  QHash<QString, std::shared_ptr<const TorlIndexFile>> FFiles;
  QThreadPool FPool;
  std::atomic_int FPending{0};
  std::atomic_bool FStarting{false};
  std::atomic_bool FStop{false};
  std::atomic_int FParsed{0};
  bool FLoaded = false;
  bool FDirty = false;
};
