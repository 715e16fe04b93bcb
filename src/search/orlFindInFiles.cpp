#include "search/orlFindInFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QWaitCondition>
#include <map>
#include <vector>

struct TorlFindInFiles::TState {
  TorlFindRequest Request;
  TorlFileMasks Masks{QString()};
  std::atomic_bool Cancel{false};
  QMutex Mutex;
  QWaitCondition MoreFiles;
  // Filled by the walker, taken in order by the workers.
  std::vector<QString> Files;
  bool WalkDone = false;
  std::size_t NextTake = 0;
  // Searched files wait here until every file found before them is searched too.
  std::map<std::size_t, TorlFileHits> Done;
  std::size_t NextReady = 0;
  QList<TorlFileHits> Ready;
  bool DrainPosted = false;
  bool Reported = false; // Finished was sent
  TorlFindSummary Summary;
};

TorlFindInFiles::TorlFindInFiles(QObject *parent) : QObject(parent) {
  SetThreadCount(QThread::idealThreadCount());
}

TorlFindInFiles::~TorlFindInFiles() {
  if (FState) FState->Cancel = true;
  {
    // Wake the workers that wait for files so that they see the cancel.
    if (FState) {
      QMutexLocker lock(&FState->Mutex);
      FState->MoreFiles.wakeAll();
    }
  }
  FPool.waitForDone();
}

void TorlFindInFiles::SetThreadCount(int count) {
  FThreadCount = std::clamp(count, 1, 16);
  // The walker runs beside the workers.
  FPool.setMaxThreadCount(FThreadCount + 1);
}

bool TorlFindInFiles::Start(const TorlFindRequest &request, QString *error) {
  Stop();
  const TorlFileSearcher probe(request.Pattern, request.Options);
  QString problem = probe.Error();
  TorlFileMasks masks(request.Masks);
  if (problem.isEmpty()) problem = masks.Error();
  if (problem.isEmpty() && request.Folders.isEmpty() && request.Files.isEmpty())
    problem = tr("There is nothing to search: no folder and no open file.");
  if (!problem.isEmpty()) {
    if (error) *error = problem;
    return false;
  }
  auto state = std::make_shared<TState>();
  state->Request = request;
  state->Masks = std::move(masks);
  FState = state;
  FPool.start([state, this]() { Walk(state, this); });
  for (int i = 0; i < FThreadCount; ++i)
    FPool.start([state, this]() { Work(state, this); });
  return true;
}

void TorlFindInFiles::Stop() {
  if (!FState) return;
  std::shared_ptr<TState> state = std::move(FState);
  TorlFindSummary summary;
  {
    QMutexLocker lock(&state->Mutex);
    state->Cancel = true;
    state->Reported = true;
    state->MoreFiles.wakeAll();
    summary = state->Summary;
  }
  summary.Cancelled = true;
  Q_EMIT Finished(summary);
}

void TorlFindInFiles::Post(const std::shared_ptr<TState> &state, TorlFindInFiles *owner) {
  // Called with the state's mutex held.
  if (state->DrainPosted) return;
  state->DrainPosted = true;
  QMetaObject::invokeMethod(
      owner, [owner, state]() { owner->Drain(state); }, Qt::QueuedConnection);
}

void TorlFindInFiles::Walk(const std::shared_ptr<TState> &state, TorlFindInFiles *owner) {
  QSet<QString> seen;
  std::vector<QString> batch;
  const auto flush = [&](bool done) {
    QMutexLocker lock(&state->Mutex);
    for (QString &file : batch)
      state->Files.push_back(std::move(file));
    batch.clear();
    if (done) {
      state->WalkDone = true;
      Post(state, owner); // also reports a search that found no file at all
    }
    state->MoreFiles.wakeAll();
  };
  const auto add = [&](const QString &path) {
    // A file reached again through a symbolic link is searched once, under the name it was first
    // found by.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString key = canonical.isEmpty() ? path : canonical;
    if (seen.contains(key)) return;
    seen.insert(key);
    batch.push_back(path);
    // Small batches early so the first files are searched while the walk goes on.
    if (batch.size() >= 64) flush(false);
  };
  for (const QString &file : state->Request.Files)
    add(QFileInfo(file).absoluteFilePath());
  flush(false);

  std::function<void(const QString &, bool)> walk = [&](const QString &folder, bool recursive) {
    if (state->Cancel) return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                                                 QDir::Hidden | QDir::System,
                                                             QDir::Name | QDir::DirsLast);
    for (const QFileInfo &entry : entries) {
      if (entry.isDir()) {
        // Linked folders are not followed: a link back up would never end.
        if (recursive && !entry.isSymLink()) walk(entry.filePath(), true);
      } else if ((entry.isFile() || (entry.isSymLink() && !entry.exists())) &&
                 state->Masks.Matches(entry.fileName())) {
        // Pipes and devices are left out (reading one may never end); a broken link is kept, to be
        // reported as unreadable.
        add(entry.absoluteFilePath());
      }
    }
  };
  for (const TorlSearchFolder &folder : state->Request.Folders)
    walk(QFileInfo(folder.Path).absoluteFilePath(), folder.Recursive);
  flush(true);
}

void TorlFindInFiles::Work(const std::shared_ptr<TState> &state, TorlFindInFiles *owner) {
  const TorlFileSearcher searcher(state->Request.Pattern, state->Request.Options);
  while (true) {
    std::size_t index = 0;
    QString file;
    {
      QMutexLocker lock(&state->Mutex);
      while (!state->Cancel && state->NextTake >= state->Files.size() && !state->WalkDone)
        state->MoreFiles.wait(&state->Mutex);
      if (state->Cancel || state->NextTake >= state->Files.size()) return;
      index = state->NextTake++;
      file = state->Files[index];
    }
    TorlFileHits hits;
    const auto text = state->Request.Texts.constFind(file);
    if (text != state->Request.Texts.cend()) {
      hits.FileName = file;
      hits.Lines = searcher.SearchText(*text, &state->Cancel, &hits.MatchDigest);
    } else {
      hits = searcher.SearchFile(file, &state->Cancel);
    }
    QMutexLocker lock(&state->Mutex);
    if (state->Cancel) return;
    state->Done.emplace(index, std::move(hits));
    bool added = false;
    for (auto it = state->Done.find(state->NextReady); it != state->Done.end();
         it = state->Done.find(state->NextReady)) {
      TorlFileHits &done = it->second;
      TorlFindSummary &summary = state->Summary;
      ++summary.FilesSearched;
      if (done.Binary) ++summary.BinarySkipped;
      if (!done.Error.isEmpty()) ++summary.Unreadable;
      if (const qsizetype hitCount = done.HitCount()) {
        ++summary.FilesMatched;
        summary.Hits += hitCount;
      }
      summary.GaveUpLines += done.GaveUpCount();
      if (!done.Lines.isEmpty() || !done.Error.isEmpty()) {
        state->Ready.append(std::move(done));
        added = true;
      }
      state->Done.erase(it);
      ++state->NextReady;
    }
    const bool last = state->WalkDone && state->NextReady == state->Files.size();
    if (added || last) Post(state, owner);
  }
}

void TorlFindInFiles::Drain(const std::shared_ptr<TState> &state) {
  QList<TorlFileHits> ready;
  bool finished = false;
  TorlFindSummary summary;
  {
    QMutexLocker lock(&state->Mutex);
    state->DrainPosted = false;
    if (state->Reported || state != FState) return; // stopped: nothing more of it
    ready.swap(state->Ready);
    finished = state->WalkDone && state->NextReady == state->Files.size();
    if (finished) state->Reported = true;
    summary = state->Summary;
  }
  if (!ready.isEmpty()) Q_EMIT HitsFound(ready);
  // A receiver of the hits may have stopped the search; Stop has reported its end then.
  if (finished && FState == state) {
    FState.reset();
    Q_EMIT Finished(summary);
  }
}
