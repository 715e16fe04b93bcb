/*
 * Gives every main window its shared behaviour: the caption, bold status texts recoloured on each
 * skin change, file and font dialogs, exception guarding for handlers, and drops of local files.
 * The dialogs return false without showing anything when there is no display. QtFileFilter turns
 * the "Description|patterns" strings kept in OpenDialogFilter, or passed to ExecuteSaveDialog,
 * into Qt's filter form. Guarded is the common path for handlers: Bind wraps each triggered action
 * in it, and Deferred queues it to run once the event loop has control again.
 */
#include "mainwindow/orlBaseMainForm.h"

#include "core/orlException.h"
#include "ui/zphColors.h"
#include "ui/zphControls.h"
#include "ui/zphHeadless.h"
#include "ui/zphMessages.h"
#include "ui/zphSkins.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

QString QtFileFilter(const QString &filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are read in description and pattern pairs, and an unpaired last part is dropped.
  // Example: "Pascal (*.pas)|*.pas; *.pp|All|*.*" gives "Pascal (*.pas *.pp);;All (*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      patterns << (pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
    QString description = parts.at(i);
    // The description repeats the patterns in parentheses; Qt shows its own list after it.
    const qsizetype bracket = description.indexOf(QLatin1String(" ("));
    // The check is bracket > 0, so a description that starts with " (" is kept whole.
    if (bracket > 0) description.truncate(bracket);
    filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

TorlBaseMainForm::TorlBaseMainForm(const TorlMainFormContext &context, QWidget *parent)
    : TZephrinMainForm(parent), FContext(context) {
  FormCreate();
}

void TorlBaseMainForm::FormCreate() {
  setWindowTitle(FContext.Title);
  for (QLabel *label : {static_cast<QLabel *>(StatusText()), static_cast<QLabel *>(StatusRightText())}) {
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
  }
  // Skins are loaded only when a folder is given.
  if (!FContext.SkinsFolder.isEmpty()) LoadSkins(FContext.SkinsFolder);
  // The status texts get their colour only here, on a skin change; FormCreate does not call
  // RecolorStatusTexts itself.
  connect(TzphSkinEvents::Instance(), &TzphSkinEvents::SkinChanged, this, [this]() { RecolorStatusTexts(); });
  setAcceptDrops(true);
}

void TorlBaseMainForm::RecolorStatusTexts() {
  for (QLabel *label : {static_cast<QLabel *>(StatusText()), static_cast<QLabel *>(StatusRightText())}) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, UIColor(TzphColorRole::StatusText));
    label->setPalette(p);
  }
}

void TorlBaseMainForm::Guarded(const std::function<void()> &handler) {
  try {
    // Only exceptions derived from std::exception are caught and shown; any other kind passes on
    // to the caller.
    handler();
  } catch (const std::exception &e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}

void TorlBaseMainForm::Deferred(std::function<void()> handler) {
  // A zero timeout runs the handler after the current event is done, and using this as the context
  // drops the call if the form is destroyed first.
  QTimer::singleShot(0, this, [this, handler = std::move(handler)]() { Guarded(handler); });
}

void TorlBaseMainForm::Bind(QAction *action, std::function<void()> handler) {
  connect(action, &QAction::triggered, this, [this, handler = std::move(handler)]() { Guarded(handler); });
}

bool TorlBaseMainForm::ExecuteOpenDialog(QString &path) {
  if (IsHeadless()) return false;
  QFileDialog dialog(this, tr("Open"), OpenDialogFolder, QtFileFilter(OpenDialogFilter));
  dialog.setObjectName(QStringLiteral("dlgOpen"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Preselects the last file name, if one is kept.
  if (!OpenDialogFileName.isEmpty()) dialog.selectFile(OpenDialogFileName);
  // An accepted dialog with no selected file also counts as cancelled; path is written only when
  // true is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().constFirst();
  return true;
}

bool TorlBaseMainForm::ExecuteSaveDialog(const QString &filter, const QString &proposed, QString &path) {
  if (IsHeadless()) return false;
  QFileDialog dialog(this, tr("Save As"), proposed, QtFileFilter(filter));
  dialog.setObjectName(QStringLiteral("dlgSave"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The caller asks its own overwrite question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().constFirst();
  return true;
}

bool TorlBaseMainForm::ExecuteFontDialog(QFont &font) {
  if (IsHeadless()) return false;
  QFontDialog dialog(font, this);
  dialog.setObjectName(QStringLiteral("dlgFont"));
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  font = dialog.selectedFont();
  return true;
}

void TorlBaseMainForm::dragEnterEvent(QDragEnterEvent *event) {
  // Any drag carrying URLs is accepted here; URLs that are not local files are filtered out only
  // on drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TorlBaseMainForm::dropEvent(QDropEvent *event) {
  QStringList paths;
  for (const QUrl &url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << QFileInfo(url.toLocalFile()).absoluteFilePath();
  // A drop holding no local file is not accepted and emits nothing.
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  Q_EMIT FilesDropped(paths);
}
