#pragma once
// The program's update check: its release date, the feed address from the settings, and the whole
// Help > Check For Updates command.

#include "webupdate/orlSFWebUpdate.h"

#include <QDate>
#include <QPointer>
#include <functional>

class TorlSettings;

class TqvWebUpdate : public TorlSFWebUpdate {
  Q_OBJECT
public:
  explicit TqvWebUpdate(QObject *parent = nullptr);
  ~TqvWebUpdate() override;

  // This version's release date: newer entries are offered.
  static inline const QDate ReleaseDate{2011, 6, 17};
  // The feed of the program's file releases, newest first; the setting Update/FeedUrl replaces it.
  static inline const QString DefaultFeedUrl =
      QStringLiteral("https://quorvel.org/api/file/index/project-id/3101/mtime/desc/rss");
  static QString FeedUrlSetting(const TorlSettings *settings);

  // Acceptable entries also carry a download label and were published after ReleaseDate.
  bool IsAcceptable(const TorlDownload &download) const override;
  // Whether the RFC 822 date falls on a local calendar day after ReleaseDate.
  static bool IsNewer(const QString &pubDate);

  // Check For Updates: fetches the feed without blocking the window (a busy cursor shows meanwhile),
  // lets the user choose among newer releases and opens the chosen one's link in the browser, says
  // "There is no updates available." when the feed was read and holds nothing newer, or says that
  // the check failed and why. Returns at once; a check already running is left alone.
  // The settings give the feed address (may be null: the default address).
  static void CheckForUpdates(QWidget *parent, const TorlSettings *settings);

  // Whether a link from the feed may be handed to the browser: web addresses only, so a feed cannot
  // make the desktop open a local file or another program's scheme.
  static bool IsWebLink(const QString &link);

  // Whether the chosen entry's link is opened in the browser (LinkChosen is sent either way).
  bool OpenInBrowser = true;
  // The check that CheckForUpdates started and that has not ended yet.
  static TqvWebUpdate *Current();

Q_SIGNALS:
  // The user chose a release whose link is a web address.
  void LinkChosen(const QString &link);
  // Check has done everything it does, after the dialog or the box closed.
  void Done();

private:
  bool FBusyCursor = false;
};
