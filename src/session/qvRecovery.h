#pragma once
// Copies of unsaved editors, so that a crash or a kill loses at most the last few seconds of typing.
// Each running program keeps its copies in a folder of its own under the recovery folder, held by a
// lock file while it runs; a folder whose lock is stale was left by a program that did not end
// normally, and its copies are offered at the next start.

#include <QList>
#include <QStringList>
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

struct TqvRecoveryEntry {
  // The edited file's full name; empty for a file that was never saved.
  QString FileName;
  // The encoding the file is saved in; the copy itself always holds UTF-8.
  QString Encoding;
  QString Text;
  // Where the caret was (from 0) and the header lines of the collapsed folds.
  int CaretLine = 0;
  int CaretColumn = 0;
  QList<int> CollapsedFolds{};
  // The copy's file, for an entry read by ClaimOrphans.
  QString CopyFile{};
};

class TqvRecovery {
public:
  // folder: "<settings folder>/Recovery".
  explicit TqvRecovery(const QString &folder);
  ~TqvRecovery();
  TqvRecovery(const TqvRecovery &) = delete;
  TqvRecovery &operator=(const TqvRecovery &) = delete;

  // Creates this program's folder and takes its lock; false when that cannot be done (then nothing
  // is written).
  bool Start();
  bool Started() const { return FLock != nullptr; }

  // Writes (atomically) or replaces the copy kept under key; false when it cannot be written.
  bool Write(const QString &key, const TqvRecoveryEntry &entry);
  void Remove(const QString &key);
  // Ends this program's recovery: every copy goes, with the folder and its lock.
  void Finish();

  // Copies left by programs that are no longer running, oldest folder first. Taking them locks
  // those folders, so that two programs started together do not both offer them. The copies that
  // cannot be read go to damaged (their files' names).
  QList<TqvRecoveryEntry> ClaimOrphans(QStringList *damaged = nullptr);
  // Deletes the copy of a claimed entry: its text is in an editor now, or the user declined it.
  void Release(const TqvRecoveryEntry &entry);
  // Moves a claimed copy that could not be restored (damaged, or its editor could not be made) into
  // KeptFolder(), where no later start offers it again; answers its new name, or its old one when it
  // cannot be moved (then it stays where it is and is offered again).
  QString Keep(const QString &copyFile);
  // "<folder>/Not restored".
  QString KeptFolder() const;
  // Lets go of the folders claimed by ClaimOrphans; a folder goes only once it holds no copy.
  void DiscardClaimed();

  // A copy's file contents; nothing for a damaged or foreign file.
  static QByteArray Serialize(const TqvRecoveryEntry &entry);
  static std::optional<TqvRecoveryEntry> Parse(const QByteArray &bytes);

private:
  QString CopyFile(const QString &key) const;

  QString FFolder;
  QString FOwnFolder;
  std::unique_ptr<QLockFile> FLock;
  QList<QString> FClaimedFolders;
  QList<std::shared_ptr<QLockFile>> FClaimedLocks;
};
