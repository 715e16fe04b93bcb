/*
 * Runs the program's whole update command. CheckForUpdates creates one TqvWebUpdate owned by the
 * window, records it in GCurrent so that a second request is ignored, sets a busy cursor and
 * starts Check. Its Checked handler restores the cursor and shows the choice dialog, a no-updates
 * message or the failure text. It then clears GCurrent, emits Done and deletes the object.
 * IsAcceptable narrows the feed to labelled entries that are newer than ReleaseDate.
 */
#include "webupdate/qvWebUpdate.h"
#include "core/qvSettingKeys.h"

#include "core/orlSettings.h"
#include "webupdate/orlRfc822Date.h"
#include "ui/SpTBXMessageDlg.h"
#include "ui/zphMessages.h"
#include "ui/zphTranslate.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace {
// This is a weak pointer, so it becomes null by itself if the owning window deletes the check
// before it ends.
QPointer<TqvWebUpdate> GCurrent;
}

TqvWebUpdate::TqvWebUpdate(QObject *parent) : TorlSFWebUpdate(parent) {
  UserAgent = QStringLiteral("Quorvel");
  FeedUrl = DefaultFeedUrl;
}

TqvWebUpdate::~TqvWebUpdate() {
  // A check whose window closed before it ended still gives the cursor back.
  if (FBusyCursor) QApplication::restoreOverrideCursor();
}

bool TqvWebUpdate::IsWebLink(const QString &link) {
  const QUrl url(link, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // The host test also refuses an address with a web scheme whose host is empty.
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString TqvWebUpdate::FeedUrlSetting(const TorlSettings *settings) {
  if (!settings) return DefaultFeedUrl;
  const QString url = settings->Read(QvSetting::UpdateFeedUrl).trimmed();
  // A blank or whitespace-only setting falls back to the default address.
  return url.isEmpty() ? DefaultFeedUrl : url;
}

bool TqvWebUpdate::IsAcceptable(const TorlDownload &download) const {
  return TorlSFWebUpdate::IsAcceptable(download) && !download.DownloadLabel.isEmpty() &&
         IsNewer(download.PubDate);
}

bool TqvWebUpdate::IsNewer(const QString &pubDate) {
  QDateTime local;
  if (!ParseRfc822Date(pubDate, local)) return false;
  // Only calendar days are compared: an entry published on ReleaseDate itself is not newer, and an
  // unparsable date also counts as not newer.
  return local.date() > ReleaseDate;
}

TqvWebUpdate *TqvWebUpdate::Current() {
  return GCurrent.data();
}

void TqvWebUpdate::CheckForUpdates(QWidget *parent, const TorlSettings *settings) {
  if (GCurrent) return;
  // The check belongs to the window it was asked from (or the application), and ends with it.
  QObject *owner = parent ? static_cast<QObject *>(parent) : static_cast<QObject *>(qApp);
  auto *update = new TqvWebUpdate(owner);
  GCurrent = update;
  update->FeedUrl = FeedUrlSetting(settings);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  update->FBusyCursor = true;
  const QPointer<QWidget> window(parent);
  // The window is held weakly, so the dialog gets a null owner rather than a dangling one.
  connect(update, &TorlRssWebUpdate::Checked, update, [update, window](bool result) {
    QApplication::restoreOverrideCursor();
    update->FBusyCursor = false;
    if (result && !update->Downloads.empty()) {
      const int index = update->ChooseDownload(window);
      // The bounds test also covers the -1 that a cancelled dialog returns.
      if (index >= 0 && index < int(update->Downloads.size())) {
        const QString link = update->Downloads.at(size_t(index)).Link;
        if (!IsWebLink(link)) {
          ShowError(TranslateString("The link of this release is not a web address."));
        } else {
          Q_EMIT update->LinkChosen(link);
          if (update->OpenInBrowser) QDesktopServices::openUrl(QUrl(link));
        }
      }
    } else if (result) {
      // Only a feed that was read and holds nothing newer means there is none.
      MessageDialog(TranslateString("There is no updates available."), mtInformation, mbOKOnly);
    } else {
      ShowError(TranslateString("The check for updates failed: %1.").arg(update->FailureText()));
    }
    // A new check may start as soon as this one has ended.
    GCurrent = nullptr;
    Q_EMIT update->Done();
    update->deleteLater();
  });
  update->Check();
}
