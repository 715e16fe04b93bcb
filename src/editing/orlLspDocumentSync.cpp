/*
 * Turns the editor's modification notifications into document changes for the attached client. A
 * deletion has its range measured before the text goes and an insertion once it has arrived, and
 * growing past the size limit detaches.
 */
#include "editing/orlLspDocumentSync.h"

#include "editing/orlLspPositions.h"

#include "editing/orlQScintilla.h"

TorlLspDocumentSync::TorlLspDocumentSync(QsciScintilla *editor, QObject *owner)
    : QObject(owner), FEditor(editor) {
  setObjectName(QStringLiteral("LspDocumentSync"));
  // Only the position, type, text and length of the notification are used.
  connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char *text, int length, int, int, int, int, int, int) {
            Modified(position, type, text, length);
          });
}

TorlLspDocumentSync::~TorlLspDocumentSync() {
  Detach();
}

TorlLspDocumentSync *TorlLspDocumentSync::Of(const QObject *owner) {
  // Found by object name among the owner's direct children.
  return owner ? owner->findChild<TorlLspDocumentSync *>(QStringLiteral("LspDocumentSync"),
                                                         Qt::FindDirectChildrenOnly)
               : nullptr;
}

void TorlLspDocumentSync::Detach() {
  if (FClient && !FPath.isEmpty()) FClient->CloseDocument(FPath);
  FClient = nullptr;
  FPath.clear();
}

void TorlLspDocumentSync::Attach(TorlLspClient *client, const QString &path) {
  // Nothing to do when already attached to the same client and path and the client still has the
  // document open.
  if (client == FClient && path == FPath && (!client || client->IsOpen(path))) return;
  Detach();
  if (!client || path.isEmpty()) return;
  const long length = FEditor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  if (length > MaxDocumentBytes) return;
  FClient = client;
  FPath = path;
  client->OpenDocument(path, FEditor->text());
}

void TorlLspDocumentSync::Modified(int position, int type, const char *text, int length) {
  if (!FClient || FPath.isEmpty()) return;
  if (type & QsciScintilla::SC_MOD_BEFOREDELETE) {
    // Positions are converted now, while the text still holds the range; after the deletion its
    // end no longer exists.
    const auto start = OrlLspPositions::FromOffset(FEditor, position);
    const auto end = OrlLspPositions::FromOffset(FEditor, long(position) + length);
    FDeleting = {start.Line, start.Character, end.Line, end.Character, QString()};
    FHaveDeleting = true;
  } else if (type & QsciScintilla::SC_MOD_DELETETEXT) {
    // The deletion is sent as its old range replaced by empty text.
    if (FHaveDeleting) FClient->ChangeDocument(FPath, FDeleting);
    FHaveDeleting = false;
  } else if (type & QsciScintilla::SC_MOD_INSERTTEXT) {
    const auto start = OrlLspPositions::FromOffset(FEditor, position);
    // An insertion is sent as an empty range at its start, replaced by the new text.
    FClient->ChangeDocument(
        FPath, {start.Line, start.Character, start.Line, start.Character, QString::fromUtf8(text, length)});
  } else {
    return;
  }
  // Checked after each edit, so growing past the limit closes the document with the server.
  if (FEditor->SendScintilla(QsciScintilla::SCI_GETLENGTH) > MaxDocumentBytes) Detach();
}
