/*
 * Keeps an editor tab's file name, tab caption, hint and image, and its read-only state in step,
 * and shows an information bar while the editor is read-only. SetFileName and SetContentLock both
 * end in UpdateReadOnlyState, which makes the editor read-only under a content lock or when the
 * file's owner may not write it, and replaces the bar whenever its text or Unlock button no longer
 * fits. Unlock either lifts the content lock after confirmation or grants owner write permission,
 * then reads the state again. The modified flag picks the tab image, one past the base image
 * index.
 */
#include "editing/orlEditorFrame.h"

#include "editing/orlInformationBar.h"
#include "ui/zphMessages.h"
#include "ui/zphControls.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

// An empty name or a file not on disk counts as writable, so an unsaved new file never gets the
// write-protection bar.
bool IsFileReadOnly(const QString &fileName) {
  if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return false;
  return !(QFile::permissions(fileName) & QFileDevice::WriteOwner);
}

TorlEditorFrame::TorlEditorFrame(QWidget *parent) : TorlFrame(parent) {}

void TorlEditorFrame::SetReadOnly(bool value) {
  FReadOnly = value;
}

void TorlEditorFrame::SetFileName(const QString &fileName) {
  const bool changed = FFileName != fileName;
  FFileName = fileName;
  SetTabCaption(QFileInfo(fileName).completeBaseName());
  SetTabHint(fileName);
  UpdateReadOnlyState();
  if (changed) Q_EMIT FileNameChanged(fileName);
}

void TorlEditorFrame::SetContentLock(const QString &reason, const QString &unlockWarning,
                                     const QString &kind) {
  FLockReason = reason;
  FUnlockWarning = unlockWarning;
  FLockKind = reason.isEmpty() ? QString() : kind;
  UpdateReadOnlyState();
}

void TorlEditorFrame::UpdateReadOnlyState() {
  const bool locked = !FLockReason.isEmpty();
  SetReadOnly(locked || IsFileReadOnly(FFileName));
  const QString text = locked ? FLockReason : tr("The current file is write protected.");
  // A content lock without an unlock warning offers no Unlock button; write protection of the file
  // always offers one.
  const bool canUnlock = !locked || !FUnlockWarning.isEmpty();
  // An existing bar is kept only when both its text and the presence of its Unlock action match.
  // Lifting a content lock on a protected file changes the text, so the bar is rebuilt with the
  // file's message.
  const bool barFits =
      FInformationBar && FInformationBar->TextLabel->text() == text && bool(FUnlockAction) == canUnlock;
  if (FInformationBar && (!FReadOnly || !barFits)) {
    // The bar may be running its own button's click right now: hide it at once, free it later.
    TorlInformationBar *bar = FInformationBar;
    QAction *action = FUnlockAction;
    FInformationBar = nullptr;
    FUnlockAction = nullptr;
    bar->hide();
    bar->deleteLater();
    if (action) action->deleteLater();
  }
  if (FReadOnly && !FInformationBar) {
    FInformationBar = new TorlInformationBar(ClientPanel);
    FInformationBar->setObjectName(QStringLiteral("InformationBar"));
    FInformationBar->SetText(text);
    if (canUnlock) {
      FUnlockAction = new QAction(tr("Unlock"), this);
      connect(FUnlockAction, &QAction::triggered, this, &TorlEditorFrame::Unlock);
      FInformationBar->AddAction(FUnlockAction);
    }
    ClientLayout()->insertWidget(0, FInformationBar);
  }
}

void TorlEditorFrame::Unlock() {
  if (!FLockReason.isEmpty()) {
    // Only the editor is unlocked: the file's permissions are not this lock's business.
    if (FUnlockWarning.isEmpty() || !Confirm(FUnlockWarning)) return;
    // With the lock cleared, UpdateReadOnlyState falls back to the file's permissions, so a
    // write-protected file still keeps its own bar.
    SetContentLock(QString());
    return;
  }
  // A failure is not reported: the state read afterwards keeps the bar when the file stays locked.
  if (!FFileName.isEmpty())
    QFile::setPermissions(FFileName, QFile::permissions(FFileName) | QFileDevice::WriteOwner);
  UpdateReadOnlyState();
}

void TorlEditorFrame::SetImageIndex(int index) {
  FImageIndex = index;
  SetTabImage(index);
}

void TorlEditorFrame::SetIsNew(bool value) {
  FIsNew = value;
  // A new file starts modified, so its tab shows the modified image until it is saved.
  if (value) SetModified(true);
}

void TorlEditorFrame::SetModified(bool value) {
  const bool changed = FModified != value;
  FModified = value;
  if (value) {
    SetTabImage(FImageIndex + 1);
  } else {
    // Clearing the modified flag also ends the new state.
    FIsNew = false;
    SetTabImage(FImageIndex);
  }
  if (changed) Q_EMIT ModifiedChanged(value);
}
