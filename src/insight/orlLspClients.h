#pragma once
// The language server clients of one window, one per root folder: the open project's, and one for
// the folder of each file opened outside a project. Which root a file belongs to is the window's
// decision; this keeps the clients, hands them the text of the open documents and passes their
// notes on.

#include "insight/orlLspClient.h"

#include <QObject>

#include <functional>
#include <map>

class TorlLspClients : public QObject {
  Q_OBJECT
public:
  explicit TorlLspClients(QObject *parent = nullptr) : QObject(parent) {}

  // The client rooted at options.RootFolder, made on first use; an existing one takes these options.
  TorlLspClient *Client(const TorlLspClientOptions &options);
  // The client rooted at folder; none when there is none.
  TorlLspClient *Find(const QString &rootFolder) const;
  // The client that has path open; none when no client has it.
  TorlLspClient *ClientOf(const QString &path) const;
  // Stops the client's server and deletes it.
  void Remove(const QString &rootFolder);
  QList<TorlLspClient *> Clients() const;

  // The current text of an open document, handed to every client (see TorlLspClient::TextWanted).
  std::function<QString(const QString &path)> TextWanted;

Q_SIGNALS:
  void ClientCreated(TorlLspClient *client);
  // A client's note for the status bar; the note that the server is missing comes once, not once
  // per client.
  void StatusNote(const QString &text);

private:
  static QString Key(const QString &folder);
  std::map<QString, TorlLspClient *> FClients;
  bool FMissingNoted = false;
};
