#pragma once
// Find in Files without any widget: walks folders for the files whose names match the masks, searches
// them on worker threads and hands the hits back on the owner's thread in batches, in the order the
// files were found. The texts of files open in editors are searched instead of their files on disk.

#include "search/orlFileMasks.h"
#include "search/orlFileSearcher.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <memory>

struct TorlSearchFolder {
  QString Path;
  bool Recursive = true;
};

struct TorlFindRequest {
  QString Pattern;
  TorlSearchOptions Options;
  // For the files found in Folders; Files are searched whatever their names.
  QString Masks = QString::fromLatin1(TorlFileMasks::DefaultMasks);
  QList<TorlSearchFolder> Folders;
  QStringList Files;
  // Texts by absolute file name: searched in place of the file on disk (the editors' texts).
  QHash<QString, QString> Texts;
};

struct TorlFindSummary {
  int FilesSearched = 0;
  int FilesMatched = 0;
  qsizetype Hits = 0;
  int BinarySkipped = 0;
  int Unreadable = 0;
  // Lines on which the regular expression took too long (the engine gave up on them).
  int GaveUpLines = 0;
  bool Cancelled = false;
};

class TorlFindInFiles : public QObject {
  Q_OBJECT
public:
  explicit TorlFindInFiles(QObject *parent = nullptr);
  // Stops the search and waits for its threads (at most the file each is reading).
  ~TorlFindInFiles() override;

  // Starts a search (stopping one that runs); false with error set when the request cannot run: an
  // empty pattern, a malformed regular expression or file mask, nothing to search.
  bool Start(const TorlFindRequest &request, QString *error);
  // Ends the running search at once: Finished comes before this returns, and nothing of it after.
  void Stop();
  bool IsRunning() const { return FState != nullptr; }
  // The worker threads to use (at least one); by default one per processor core.
  void SetThreadCount(int count);

Q_SIGNALS:
  // Files with hits, and files that could not be read (their Error set), in the order found.
  void HitsFound(const QList<TorlFileHits> &files);
  void Finished(const TorlFindSummary &summary);

private:
  struct TState;
  void Drain(const std::shared_ptr<TState> &state);
  static void Walk(const std::shared_ptr<TState> &state, TorlFindInFiles *owner);
  static void Work(const std::shared_ptr<TState> &state, TorlFindInFiles *owner);
  static void Post(const std::shared_ptr<TState> &state, TorlFindInFiles *owner);

  QThreadPool FPool;
  std::shared_ptr<TState> FState;
  int FThreadCount = 0;
};
