// The update check against a real HTTP server on loopback that the test runs itself.

#include "../ui/ModalHelper.h"
#include "core/orlSettings.h"
#include "webupdate/orlWebUpdateVstDialog.h"
#include "webupdate/qvWebUpdate.h"
#include "ui/zphHeadless.h"

#include <QEventLoop>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>
#include <map>

namespace {
// A small HTTP/1.0 server: each path answers with a fixed body, never (a slow server), or with an
// endless body.
class TFeedServer : public QObject {
public:
  // Body answers 200 with the route's body and closes the connection. Silent reads the request and
  // never answers. Endless sends headers and an opening channel, then keeps writing spaces.
  enum class TKind { Body, Silent, Endless };
  struct TRoute {
    TKind Kind = TKind::Body;
    QByteArray Body;
  };

  TFeedServer() {
    // Each accepted socket becomes a child of the server object, so it is deleted along with it.
    // Its readyRead signal hands the data to Read.
    connect(&FServer, &QTcpServer::newConnection, this, [this]() {
      while (QTcpSocket *socket = FServer.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { Read(socket); });
      }
    });
    // Listening without a port picks a free one, which Url reads back through serverPort.
    EXPECT_TRUE(FServer.listen(QHostAddress::LocalHost));
  }

  QString Url(const QString &path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
  }
  // A later Route for the same path replaces the earlier one, which is how a test can add or
  // change a path after SetUp.
  void Route(const QByteArray &path, TRoute route) { FRoutes[path] = std::move(route); }

  // Counts requests per path, including paths with no route.
  std::map<QByteArray, int> Hits;
  QByteArray LastUserAgent;
  qint64 EndlessBytesSent = 0;

private:
  void Read(QTcpSocket *socket) {
    // Bytes are collected per socket until the blank line that ends the headers arrives, since one
    // request may come in over several readyRead signals.
    QByteArray &request = FRequests[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n")) return;
    const QList<QByteArray> lines = request.split('\n');
    // The path is the second space-separated word of the request line: "GET /good HTTP/1.1" gives
    // "/good".
    const QByteArray path = lines.value(0).split(' ').value(1);
    for (const QByteArray &line : lines)
      if (line.toLower().startsWith("user-agent:")) LastUserAgent = line.mid(11).trimmed();
    ++Hits[path];
    const auto route = FRoutes.find(path);
    if (route == FRoutes.end()) {
      // An unknown path gets 404 and a close, which the check reports as "the feed was not found
      // (HTTP 404)".
      socket->write("HTTP/1.0 404 Not Found\r\nConnection: close\r\n\r\nnothing here");
      socket->disconnectFromHost();
      return;
    }
    switch (route->second.Kind) {
    case TKind::Silent:
      // Neither writes nor closes, leaving the client to wait until its own timeout.
      return;
    case TKind::Body:
      socket->write("HTTP/1.0 200 OK\r\nContent-Type: application/rss+xml\r\nConnection: close\r\n\r\n" +
                    route->second.Body);
      socket->disconnectFromHost();
      return;
    case TKind::Endless:
      socket->write("HTTP/1.0 200 OK\r\nContent-Type: application/rss+xml\r\n\r\n<rss><channel>");
      // Each bytesWritten signal, while less than 64 KiB is still queued, writes another 16 KiB of
      // spaces. The channel is never closed and there is no Connection: close, so only the
      // client's size limit ends the transfer. EndlessBytesSent adds up the byte counts that write
      // reports.
      connect(socket, &QTcpSocket::bytesWritten, this, [this, socket]() {
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 65536) {
          const QByteArray chunk(16384, ' ');
          EndlessBytesSent += socket->write(chunk);
        }
      });
      return;
    }
  }

  QTcpServer FServer;
  std::map<QByteArray, TRoute> FRoutes;
  std::map<QTcpSocket *, QByteArray> FRequests;
};

// A null label leaves out download-label, so such an item can be shown to be skipped.
QByteArray Item(const char *label, const char *date, const char *link = "https://example.net/get") {
  QByteArray item = "<item><title>/files/quorvel</title><link>" + QByteArray(link) + "</link><pubDate>" +
                    date + "</pubDate>";
  if (label) item += "<files:download-label>" + QByteArray(label) + "</files:download-label>";
  return item + "</item>\n";
}

// The files prefix is declared so that download-label is read as a namespaced element.
QByteArray Feed(const QByteArray &items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\" "
         "xmlns:files=\"https://example.net/f\">"
         "<channel><title>files</title>" +
         items + "</channel></rss>";
}

// Runs one check of an update object to its end; answers its result.
bool RunCheck(TqvWebUpdate &update) {
  // result is set only from Checked, which also quits the loop, so exec returns once the check has
  // reported.
  bool result = false;
  QEventLoop loop;
  QObject::connect(&update, &TorlRssWebUpdate::Checked, &loop, [&loop, &result](bool r) {
    result = r;
    loop.quit();
  });
  update.Check();
  loop.exec();
  return result;
}

class WebUpdate : public ::testing::Test {
protected:
  void SetUp() override {
    // Headless mode is turned off for each test, and TearDown puts back the mode saved here.
    FWasHeadless = IsHeadless();
    SetHeadless(false);
    // /good holds four items: 3.2 dated 18 June, 3.1 dated 17 June, one with no label dated 19
    // June, and 3.3 dated 20 June at +0200. Only 3.2 and 3.3 are offered, because 3.1 is not newer
    // and the unlabelled item is left out.
    FServer.Route("/good",
                  {TFeedServer::TKind::Body,
                   Feed(Item("Quorvel 3.2", "Sat, 18 Jun 2011 12:00:00 GMT", "https://example.net/3.2") +
                        Item("Quorvel 3.1", "Fri, 17 Jun 2011 00:00:00 GMT") +
                        Item(nullptr, "Sun, 19 Jun 2011 12:00:00 GMT") +
                        Item("Quorvel 3.3", "Mon, 20 Jun 2011 12:00:00 +0200", "https://example.net/3.3"))});
    // /empty answers 200 with no body; /notrss has a channel, but not under an rss root.
    FServer.Route("/empty", {TFeedServer::TKind::Body, {}});
    FServer.Route("/notrss", {TFeedServer::TKind::Body, "<html><body><channel/></body></html>"});
    FServer.Route("/nolabel",
                  {TFeedServer::TKind::Body, Feed(Item(nullptr, "Sat, 18 Jun 2011 12:00:00 GMT"))});
    FServer.Route("/slow", {TFeedServer::TKind::Silent, {}});
    FServer.Route("/endless", {TFeedServer::TKind::Endless, {}});
  }
  void TearDown() override { SetHeadless(FWasHeadless); }

  // Runs Help > Check For Updates to its end, answering the dialog or box with answer; the text of
  // the box, or the dialog's rows.
  QStringList RunCommand(const QString &path, const std::function<void(QDialog *)> &answer) {
    QStringList seen;
    // Collects the update dialog's tree rows, or the MessageText label of a message box, before
    // answer closes the dialog.
    WhenModal([&seen, &answer](QDialog *dialog) {
      if (auto *list = qobject_cast<TorlWebUpdateVstDialog *>(dialog)) {
        for (int i = 0; i < list->Tree->topLevelItemCount(); ++i)
          seen << list->Tree->topLevelItem(i)->text(0);
      } else if (auto *text = dialog->findChild<QLabel *>(QStringLiteral("MessageText"))) {
        seen << text->text();
      }
      answer(dialog);
    });
    QEventLoop loop;
    // The settings object lives on this frame until Done, so it outlives the check that reads it.
    TFakeSettings settings(FServer.Url(path));
    TqvWebUpdate::CheckForUpdates(nullptr, &settings);
    // Current answers the update that CheckForUpdates started. If it is null, the test fails and
    // returns whatever was seen.
    TqvWebUpdate *update = TqvWebUpdate::Current();
    EXPECT_TRUE(update);
    if (!update) return seen;
    // The tests never start a browser; they see the chosen link instead.
    update->OpenInBrowser = false;
    QObject::connect(update, &TqvWebUpdate::LinkChosen, &loop,
                     [this](const QString &link) { Opened << link; });
    // The busy override cursor is shown while the check runs, and no override cursor remains after
    // Done.
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
              Qt::BusyCursor);
    QObject::connect(update, &TqvWebUpdate::Done, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    return seen;
  }

  class TFakeSettings : public TorlSettings {
  public:
    explicit TFakeSettings(QString url) : FUrl(std::move(url)) {}
    void Load() override {}
    void Save() override {}
    // Only Update/FeedUrl answers the test server's address. Every other key gives its default,
    // and writes are dropped.
    QString ReadString(const QString &section, const QString &key, const QString &def) const override {
      return section == "Update" && key == "FeedUrl" ? FUrl : def;
    }
    void WriteString(const QString &, const QString &, const QString &) override {}

  private:
    QString FUrl;
  };

  TFeedServer FServer;
  // The links the checks chose, in order.
  QStringList Opened;
  bool FWasHeadless = true;
};

// The text of the message box when a feed was read but offered nothing newer.
const QString NoUpdates = QStringLiteral("There is no updates available.");
} // namespace

TEST_F(WebUpdate, NewerReleasesWithALabelAreOfferedAndTheChosenLinkOpens) {
  // OK without choosing a row takes the first.
  const QStringList rows =
      RunCommand("/good", [](QDialog *d) { static_cast<TorlWebUpdateVstDialog *>(d)->OkButton->click(); });
  // Each row is the label, a newline, and the pubDate exactly as written in the feed, in feed
  // order.
  EXPECT_EQ(rows, QStringList({"Quorvel 3.2\nSat, 18 Jun 2011 12:00:00 GMT",
                               "Quorvel 3.3\nMon, 20 Jun 2011 12:00:00 +0200"}));
  EXPECT_EQ(Opened, QStringList{"https://example.net/3.2"});
  EXPECT_EQ(FServer.LastUserAgent, "Quorvel");

  Opened.clear();
  RunCommand("/good", [](QDialog *d) {
    auto *dialog = static_cast<TorlWebUpdateVstDialog *>(d);
    EXPECT_EQ(dialog->windowTitle(), "Available Updates");
    EXPECT_EQ(dialog->TitleLabel->text(), "Please choose an upgrade");
    // Choosing the second row opens 3.3's link instead of the first row's.
    dialog->Tree->setCurrentItem(dialog->Tree->topLevelItem(1));
    dialog->OkButton->click();
  });
  EXPECT_EQ(Opened, QStringList{"https://example.net/3.3"});

  Opened.clear();
  RunCommand("/good", [](QDialog *d) { static_cast<TorlWebUpdateVstDialog *>(d)->CancelButton->click(); });
  EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(WebUpdate, AFailedCheckSaysWhyAndOnlyAReadFeedSaysThereAreNoUpdates) {
  FServer.Route("/nothingnewer",
                {TFeedServer::TKind::Body, Feed(Item("Quorvel 3.1", "Fri, 17 Jun 2011 00:00:00 GMT"))});
  // /nothingnewer and /nolabel are read successfully but offer nothing, so both say there are no
  // updates. The other paths fail and name the cause.
  const std::pair<const char *, QString> cases[] = {
      {"/nothingnewer", NoUpdates},
      {"/nolabel", NoUpdates},
      {"/missing", "The check for updates failed: the feed was not found (HTTP 404)."},
      {"/notrss", "The check for updates failed: the answer is not a release feed."},
      {"/empty", "The check for updates failed: the answer was empty."},
  };
  for (const auto &[path, expected] : cases) {
    // accept closes the box whichever kind it is.
    const QStringList seen = RunCommand(path, [](QDialog *d) { d->accept(); });
    EXPECT_EQ(seen, QStringList{expected}) << path;
  }
}

TEST_F(WebUpdate, ASlowServerTimesOutWhileTheWindowKeepsAnswering) {
  TqvWebUpdate update;
  update.FeedUrl = FServer.Url("/slow");
  // The expected failure text shows these 1500 ms as "2 seconds".
  update.TimeoutMs = 1500;
  bool answeredMeanwhile = false;
  bool ended = false;
  QObject::connect(&update, &TorlRssWebUpdate::Checked, &update, [&ended]() { ended = true; });
  // Queued behind the check's start: it runs only if the check does not hold the event loop.
  QTimer::singleShot(0, &update, [&answeredMeanwhile, &ended]() { answeredMeanwhile = !ended; });
  // answeredMeanwhile is set only if the zero-delay timer ran before Checked, meaning the event
  // loop kept running while the check waited.
  EXPECT_FALSE(RunCheck(update));
  EXPECT_TRUE(answeredMeanwhile);
  EXPECT_GE(FServer.Hits["/slow"], 1); // a retried request may count twice
  EXPECT_EQ(update.FailureText(), "no answer came within 2 seconds (timed out)");
}

TEST_F(WebUpdate, AnEndlessAnswerIsCutAtTheSizeLimit) {
  TqvWebUpdate update;
  update.FeedUrl = FServer.Url("/endless");
  // 256 × 1024 = 262144, the number in the expected failure text.
  update.MaxFeedSize = 256 * 1024;
  update.TimeoutMs = 10 * 60 * 1000; // only the size limit can end this check
  EXPECT_FALSE(RunCheck(update));
  // More than half the limit must have been sent, so the check ended at the size limit rather than
  // failing early.
  EXPECT_GT(FServer.EndlessBytesSent, update.MaxFeedSize / 2);
  EXPECT_EQ(update.FailureText(), "the answer is larger than 262144 bytes");
}

TEST_F(WebUpdate, AFeedWithAnExternalEntityFetchesNothing) {
  FServer.Route("/secret", {TFeedServer::TKind::Body, "TOP-SECRET"});
  // mid(39) drops the 39-character XML declaration line that Feed starts with, so the DOCTYPE
  // follows this document's own declaration.
  const QByteArray feed = "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [\n<!ENTITY xxe SYSTEM \"" +
                          FServer.Url("/secret").toUtf8() + "\">\n]>\n" +
                          Feed(Item("Quorvel &xxe;", "Sat, 18 Jun 2011 12:00:00 GMT")).mid(39);
  FServer.Route("/entity", {TFeedServer::TKind::Body, feed});
  TqvWebUpdate update;
  update.FeedUrl = FServer.Url("/entity");
  RunCheck(update);
  // A retried request may fetch the feed again; the entity's address is never fetched.
  EXPECT_GE(FServer.Hits["/entity"], 1);
  // std::map's operator[] gives 0 for a path never requested.
  EXPECT_EQ(FServer.Hits["/secret"], 0);
  for (const TorlDownload &d : update.Downloads)
    EXPECT_FALSE(d.DownloadLabel.contains("TOP-SECRET"));
}

TEST_F(WebUpdate, NoServerAndNoWebAddressFailQuietly) {
  TqvWebUpdate update;
  // Opening and then closing a loopback server yields a port with nothing listening, so the
  // connection is refused.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  update.FeedUrl = QStringLiteral("http://127.0.0.1:%1/feed").arg(closed.serverPort());
  closed.close();
  EXPECT_FALSE(RunCheck(update));
  EXPECT_TRUE(update.FailureText().contains("refused", Qt::CaseInsensitive))
      << update.FailureText().toStdString();
  // A file URL, text with no scheme, and an empty address are each refused, with the address
  // quoted in the failure text.
  for (const char *url : {"file:///etc/hostname", "not a url", ""}) {
    update.FeedUrl = QString::fromLatin1(url);
    EXPECT_FALSE(RunCheck(update)) << url;
    EXPECT_EQ(update.FailureText(), QString("the feed address \"%1\" is not a web address").arg(url));
  }
  // A preset text is parsed without any download.
  update.FeedText = Feed(Item("Quorvel 3.2", "Sat, 18 Jun 2011 12:00:00 GMT"));
  // FeedText is parsed even though FeedUrl is still empty from the loop above, and it yields one
  // item.
  EXPECT_TRUE(RunCheck(update));
  EXPECT_EQ(update.Downloads.size(), 1u);
}

TEST(WebUpdateRules, NewerMeansALaterLocalDayInEveryTimeZone) {
  // The same dates are judged under each TZ. 18 June 12:00 GMT is newer everywhere, 17 June 00:00
  // GMT nowhere, and malformed dates are never newer.
  for (const char *zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12", "America/New_York", "Asia/Kolkata"}) {
    qputenv("TZ", zone);
    tzset();
    EXPECT_TRUE(TqvWebUpdate::IsNewer("Sat, 18 Jun 2011 12:00:00 GMT")) << zone;
    EXPECT_FALSE(TqvWebUpdate::IsNewer("Fri, 17 Jun 2011 00:00:00 GMT")) << zone;
    EXPECT_FALSE(TqvWebUpdate::IsNewer("18 Jun 2011 12:00:00 GMT")) << zone;
    EXPECT_FALSE(TqvWebUpdate::IsNewer("Sun, 5 Jun 2012 12:00:00 GMT")) << zone;
  }
  // 17 June 23:59:59 GMT is 18 June 13:59 in Kiritimati (UTC+14) and counts as newer there, while
  // in UTC it stays on 17 June and does not.
  qputenv("TZ", "Pacific/Kiritimati");
  tzset();
  EXPECT_TRUE(TqvWebUpdate::IsNewer("Fri, 17 Jun 2011 23:59:59 GMT"));
  qputenv("TZ", "UTC");
  tzset();
  EXPECT_FALSE(TqvWebUpdate::IsNewer("Fri, 17 Jun 2011 23:59:59 GMT"));
  qunsetenv("TZ");
  tzset();
}

TEST(WebUpdateRules, OnlyWebLinksOpenAndTheFeedAddressComesFromTheSettings) {
  EXPECT_TRUE(TqvWebUpdate::IsWebLink("https://example.net/get"));
  EXPECT_TRUE(TqvWebUpdate::IsWebLink("http://example.net"));
  for (const char *link :
       {"file:///etc/passwd", "javascript:alert(1)", "ssh://host", "/local/file", "", "http://"})
    EXPECT_FALSE(TqvWebUpdate::IsWebLink(link)) << link;
  // With no settings object, the feed address falls back to DefaultFeedUrl.
  EXPECT_EQ(TqvWebUpdate::FeedUrlSetting(nullptr), TqvWebUpdate::DefaultFeedUrl);
  EXPECT_TRUE(TqvWebUpdate::DefaultFeedUrl.endsWith("/api/file/index/project-id/3101/mtime/desc/rss"));
}
