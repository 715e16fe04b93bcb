/*
 * Fetches the feed text without blocking and turns every outcome into exactly one Checked signal.
 * Check either reuses the preset FeedText or calls DownloadText, which starts a GET whose chunks
 * readyRead appends to FAnswer under a size cap and a deadline timer. DownloadEnded then sorts the
 * failure into FFailure and passes the text to Finish, which calls ParseFeed and emits Checked.
 * FRunning spans from Check to Finish, and FReply is set only while a request is in flight.
 */
#include "webupdate/orlWebUpdate.h"

#include "webupdate/orlSFFeed.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

TorlWebUpdate::TorlWebUpdate(QObject *parent) : QObject(parent) {}

TorlRssWebUpdate::TorlRssWebUpdate(QObject *parent) : TorlWebUpdate(parent) {}

// Disconnecting first keeps the finished signal that abort raises from reaching DownloadEnded on
// an object being destroyed.
TorlRssWebUpdate::~TorlRssWebUpdate() {
  if (FReply) {
    FReply->disconnect(this);
    FReply->abort();
  }
}

bool TorlRssWebUpdate::ParseFeed(const QByteArray &) {
  return false;
}

void TorlRssWebUpdate::Check() {
  if (FRunning) return;
  FRunning = true;
  FFailure.clear();
  if (!FeedText.isEmpty()) {
    // Queued through the event loop, so Checked never fires before Check has returned, even when
    // nothing is downloaded.
    QTimer::singleShot(0, this, [this]() { Finish(FeedText); });
    return;
  }
  DownloadText();
}

void TorlRssWebUpdate::DownloadText() {
  const QUrl url(FeedUrl, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // Only http and https are fetched; a file: or ftp: address, or one invalid in strict mode, fails
  // here without any network use.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    FFailure = tr("the feed address \"%1\" is not a web address").arg(FeedUrl);
    QTimer::singleShot(0, this, [this]() { Finish({}); });
    return;
  }
  // The manager and the deadline timer are made on the first download and reused by later checks.
  if (!FNetwork) {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    FNetwork = new QNetworkAccessManager(this);
    FDeadline = new QTimer(this);
    FDeadline->setSingleShot(true);
    connect(FDeadline, &QTimer::timeout, this, [this]() {
      // FTimedOut lets DownloadEnded name the timeout even though the reply itself only reports an
      // abort.
      FTimedOut = true;
      if (FReply) FReply->abort();
    });
  }
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
  // Always from the server, never from a cache.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setTransferTimeout(TimeoutMs);
  FAnswer.clear();
  FTooLarge = false;
  FTimedOut = false;
  FReply = FNetwork->get(request);
  connect(FReply, &QNetworkReply::readyRead, this, [this]() {
    // Reads at most one byte past the cap: with the 4 MiB default at most 4194305 bytes are held,
    // which is enough to tell that the answer is too large.
    FAnswer += FReply->read(MaxFeedSize + 1 - FAnswer.size());
    if (FAnswer.size() > MaxFeedSize) {
      FTooLarge = true;
      FReply->abort();
    }
  });
  connect(FReply, &QNetworkReply::finished, this, &TorlRssWebUpdate::DownloadEnded);
  FDeadline->start(TimeoutMs);
}

void TorlRssWebUpdate::DownloadEnded() {
  FDeadline->stop();
  QNetworkReply *reply = FReply;
  FReply = nullptr;
  reply->deleteLater();
  const bool failed = FTooLarge || reply->error() != QNetworkReply::NoError;
  if (!failed) FAnswer += reply->read(MaxFeedSize + 1 - FAnswer.size());
  const bool tooLarge = FTooLarge || FAnswer.size() > MaxFeedSize;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // The size test comes first because the abort on size also leaves OperationCanceledError, which
  // would otherwise be reported as a timeout.
  if (tooLarge)
    FFailure = tr("the answer is larger than %1 bytes").arg(MaxFeedSize);
  else if (FTimedOut || reply->error() == QNetworkReply::TimeoutError ||
           reply->error() == QNetworkReply::OperationCanceledError)
    FFailure = tr("no answer came within %1 seconds (timed out)").arg((TimeoutMs + 999) / 1000);
  else if (status == 404 || status == 410)
    FFailure = tr("the feed was not found (HTTP %1)").arg(status);
  else if (status >= 400)
    FFailure = tr("the server answered HTTP %1 %2")
                   .arg(status)
                   .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
  else if (failed)
    FFailure = reply->errorString();
  const QByteArray text = failed || tooLarge ? QByteArray() : FeedTextFromBlocks(FAnswer);
  FAnswer.clear();
  Finish(text);
}

void TorlRssWebUpdate::Finish(const QByteArray &text) {
  const bool result = !text.isEmpty() && ParseFeed(text);
  if (!result && FFailure.isEmpty())
    FFailure = text.isEmpty() ? tr("the answer was empty") : tr("the answer is not a release feed");
  FRunning = false;
  Q_EMIT Checked(result);
}
