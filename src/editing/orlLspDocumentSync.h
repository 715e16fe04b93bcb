#pragma once
// Keeps a language server client told of one editor's text: the document is opened with the
// editor's text, every edit goes to the client as the range it replaced and its new text, and the
// document is closed when the editor goes or changes its file. An edit costs a look at its own line
// and a queued change; the client sends them when the keys pause.

#include "insight/orlLspClient.h"

#include <QObject>
#include <QPointer>

class QsciScintilla;

class TorlLspDocumentSync : public QObject {
  Q_OBJECT
public:
  // Follows editor's text; belongs to owner (the editor's frame, which other views of the same text
  // may share).
  TorlLspDocumentSync(QsciScintilla *editor, QObject *owner);
  ~TorlLspDocumentSync() override;

  // Opens the editor's text as path in client (closing what was open before); a null client or an
  // empty path detaches.
  void Attach(TorlLspClient *client, const QString &path);
  TorlLspClient *Client() const { return FClient; }
  QString Path() const { return FPath; }
  QsciScintilla *Editor() const { return FEditor; }

  // The synchronizer owner has; none when it has none.
  static TorlLspDocumentSync *Of(const QObject *owner);

  // Texts above this size are not given to the server (its answers would cost more than they help).
  static constexpr long MaxDocumentBytes = 16L * 1024 * 1024;

private:
  void Modified(int position, int type, const char *text, int length);
  void Detach();

  QsciScintilla *FEditor;
  QPointer<TorlLspClient> FClient;
  QString FPath;
  // The range a deletion is about to remove, taken before it goes.
  TorlLspClient::TChange FDeleting;
  bool FHaveDeleting = false;
};
