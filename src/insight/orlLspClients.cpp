/*
 * Keeps one language server client per root folder and hands out the client a window asks for. The
 * map key is the root folder passed through QDir::cleanPath, so spellings of the same folder share
 * one client. Each new client gets a TextWanted that forwards to this collection's own TextWanted,
 * and its StatusNote is passed on here. Notes sent while a client is Failed get through only once
 * across all clients.
 */
#include "insight/orlLspClients.h"

#include <QDir>

// Example: "/p/src/../" and "/p" both give "/p".
QString TorlLspClients::Key(const QString &folder) {
  return QDir::cleanPath(folder);
}

TorlLspClient *TorlLspClients::Client(const TorlLspClientOptions &options) {
  const QString key = Key(options.RootFolder);
  if (const auto it = FClients.find(key); it != FClients.end()) {
    // A second call for the same root reuses the client and hands it the new options instead of
    // making another.
    it->second->SetOptions(options);
    return it->second;
  }
  auto *client = new TorlLspClient(options, this);
  // The collection's TextWanted is read at each call, not when the client is made, so setting it
  // later still reaches clients that already exist.
  client->TextWanted = [this](const QString &path) { return TextWanted ? TextWanted(path) : QString(); };
  connect(client, &TorlLspClient::StatusNote, this, [this, client](const QString &text) {
    if (client->State() == TorlLspClient::TState::Failed) {
      // FMissingNoted is set only here and nothing in this file clears it.
      if (FMissingNoted) return;
      FMissingNoted = true;
    }
    Q_EMIT StatusNote(text);
  });
  FClients.emplace(key, client);
  Q_EMIT ClientCreated(client);
  return client;
}

TorlLspClient *TorlLspClients::Find(const QString &rootFolder) const {
  const auto it = FClients.find(Key(rootFolder));
  return it == FClients.end() ? nullptr : it->second;
}

TorlLspClient *TorlLspClients::ClientOf(const QString &path) const {
  // The map is ordered by key, so when several clients have the path open, the one with the
  // smallest root key wins.
  for (const auto &[key, client] : FClients)
    if (client->IsOpen(path)) return client;
  return nullptr;
}

void TorlLspClients::Remove(const QString &rootFolder) {
  const auto it = FClients.find(Key(rootFolder));
  if (it == FClients.end()) return;
  TorlLspClient *client = it->second;
  // The entry leaves the map before the client is deleted, so Find, ClientOf and Clients stop
  // returning it.
  FClients.erase(it);
  delete client;
}

QList<TorlLspClient *> TorlLspClients::Clients() const {
  QList<TorlLspClient *> list;
  for (const auto &[key, client] : FClients)
    list << client;
  return list;
}
