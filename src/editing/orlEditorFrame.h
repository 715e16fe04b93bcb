#pragma once
// One edited file in a tab of the editors container: its name, kind and flags, the tab's caption,
// hint and image, and the write-protection bar. The editing operations are the subclass's.

#include "editing/orlFrame.h"
#include "editing/orlInformationBar.h"

#include <QPointer>

class QAction;

class TorlEditorFrame : public TorlFrame {
  Q_OBJECT
public:
  explicit TorlEditorFrame(QWidget *parent = nullptr);

  quint8 Kind() const { return FKind; }
  QString FileName() const { return FFileName; }
  bool ReadOnly() const { return FReadOnly; }
  TorlInformationBar *InformationBar() const { return FInformationBar; }
  QAction *UnlockAction() const { return FUnlockAction; }
  int ImageIndex() const { return FImageIndex; }
  bool IsNew() const { return FIsNew; }
  bool Modified() const { return FModified; }

  virtual void SetReadOnly(bool value);
  virtual void LoadFromFile(const QString &fileName) = 0;
  virtual void Save() = 0;
  virtual void SaveAs(const QString &fileName) = 0;
  virtual void Activate() = 0;
  virtual void GotoLine(int line) = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual void CutToClipboard() = 0;
  virtual void CopyToClipboard() = 0;
  virtual void PasteFromClipboard() = 0;
  virtual void DeleteSelection() = 0;
  virtual void SelectAll() = 0;

  void SetFileName(const QString &fileName);
  void UpdateReadOnlyState();
  // Unlocks the editor: a content lock after the user agreed to its warning, else the file's
  // write protection.
  void Unlock();
  // Keeps the editor read-only whatever the file's permissions, with reason in the information bar.
  // With an unlockWarning, Unlock asks it first and then lets the text be edited (the file's
  // permissions stay); without one, the editor stays locked. An empty reason lifts the lock. kind
  // names the lock for whoever must set it again later (the window's session): "" for a lock the
  // editor finds again in the file itself when it loads it.
  void SetContentLock(const QString &reason, const QString &unlockWarning = QString(),
                      const QString &kind = QString());
  QString ContentLockReason() const { return FLockReason; }
  QString ContentLockKind() const { return FLockKind; }
  bool ContentLocked() const { return !FLockReason.isEmpty(); }
  void SetImageIndex(int index);
  void SetIsNew(bool value);
  void SetModified(bool value);

Q_SIGNALS:
  void ModifiedChanged(bool modified);
  // Loaded, saved under another name, or given back its old name after a failed save.
  void FileNameChanged(const QString &fileName);

protected:
  void SetKind(quint8 kind) { FKind = kind; }

private:
  quint8 FKind = 0;
  QString FFileName;
  bool FReadOnly = false;
  QString FLockReason;
  QString FUnlockWarning;
  QString FLockKind;
  QPointer<TorlInformationBar> FInformationBar;
  QPointer<QAction> FUnlockAction;
  int FImageIndex = -1;
  bool FIsNew = false;
  bool FModified = false;
};

// Whether a file on disk is write-protected (it exists and its owner may not write it).
bool IsFileReadOnly(const QString &fileName);
