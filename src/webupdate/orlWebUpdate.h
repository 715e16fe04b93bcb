#pragma once
// Fetching a release feed: the download settings, and a check that fetches the feed text without
// blocking the window and hands it to a parser.

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The download settings.
class TorlWebUpdate : public QObject {
  Q_OBJECT
public:
  explicit TorlWebUpdate(QObject *parent = nullptr);

  // The agent name sent with the request.
  QString UserAgent;
  // The feed's address.
  QString FeedUrl;
  // A preset feed text; when not empty it is parsed instead of downloading.
  QByteArray FeedText;
  // The whole download must end within this many milliseconds.
  int TimeoutMs = 10000;
  // A longer answer is abandoned, so a huge or endless answer cannot exhaust memory.
  qint64 MaxFeedSize = 4 * 1024 * 1024;
};

// Fetches the feed text and parses it with ParseFeed.
class TorlRssWebUpdate : public TorlWebUpdate {
  Q_OBJECT
public:
  explicit TorlRssWebUpdate(QObject *parent = nullptr);
  ~TorlRssWebUpdate() override;

  // Starts the check and returns at once; Checked follows from the event loop, also when there is
  // nothing to download. A check already running is left alone.
  void Check();
  bool Running() const { return FRunning; }

  // Reads the feed text; the base knows no format and answers false.
  virtual bool ParseFeed(const QByteArray &text);

  // Why the last check read no feed ("the feed was not found (HTTP 404)", "timed out after 10
  // seconds", "the answer is not a release feed"); empty when the feed was read.
  QString FailureText() const { return FFailure; }

Q_SIGNALS:
  // The check ended: true when there was a feed text and ParseFeed accepted it.
  void Checked(bool result);

private:
  void DownloadText();
  void DownloadEnded();
  void Finish(const QByteArray &text);

  QNetworkAccessManager *FNetwork = nullptr;
  QNetworkReply *FReply = nullptr;
  QTimer *FDeadline = nullptr;
  QByteArray FAnswer;
  bool FTooLarge = false;
  bool FTimedOut = false;
  bool FRunning = false;
  QString FFailure;
};
