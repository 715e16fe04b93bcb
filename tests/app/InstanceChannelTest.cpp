// Handing a file to the running copy over the private local socket: what is taken, what is refused,
// and that copies with different settings files never meet.

#include "core/orlInstanceChannel.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each test gets its own runtime folder as XDG_RUNTIME_DIR, with mode 0700 so that the channel
// accepts it as private, plus a folder for the files that are handed over.
class InstanceChannelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", previous); }

  // Runs work on another thread (a second start) while this one serves the socket.
  template <typename T> T WhileServing(std::function<T()> work) {
    // The second start must run off this thread, because only this thread's event loop lets the
    // listening channel answer while HandOver waits.
    std::future<T> result = std::async(std::launch::async, std::move(work));
    // Polls every 10 ms, processing events between checks, until the work has finished.
    while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
      QCoreApplication::processEvents();
    return result.get();
  }
  bool HandOver(const QString &settings, const QString &file) {
    const bool taken =
        WhileServing<bool>([settings, file]() { return TorlInstanceChannel(settings).HandOver(file, 5000); });
    QCoreApplication::processEvents(); // the file's signal was posted before the answer
    return taken;
  }

  QTemporaryDir runtime, files;
  QByteArray previous;
};

TEST_F(InstanceChannelTest, RunningCopyTakesAnExistingFileAndTheNameIsPrivate) {
  const QString settings = files.filePath("quorvel.config.xml");
  TorlInstanceChannel running(settings);
  ASSERT_TRUE(running.Listen());
  // The socket lives inside the private runtime folder.
  EXPECT_TRUE(running.ServerName().startsWith(runtime.path()));
  QSignalSpy spy(&running, &TorlInstanceChannel::FileHandedOver);

  const QString file = files.filePath("hello world.pas");
  WriteTestFile(file, "program hello;\n");
  EXPECT_TRUE(HandOver(settings, file));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), file);

  // A second listener for the same settings file is refused while the first one lives.
  TorlInstanceChannel second(settings);
  EXPECT_FALSE(second.Listen());
  // Another settings file (another portable copy) has a channel of its own.
  EXPECT_NE(TorlInstanceChannel(files.filePath("other.config.xml")).ServerName(), running.ServerName());
  // A copy with other settings has no listener here, so the hand-over fails.
  EXPECT_FALSE(HandOver(files.filePath("other.config.xml"), file));
}

TEST_F(InstanceChannelTest, MessagesThatNameNoRegularFileAreRefused) {
  const QString file = files.filePath("a.pas");
  WriteTestFile(file, "x");
  // Each message below breaks one rule of the header, the path or the line end.
  const QByteArray header = TorlInstanceChannel::MessageHeader;
  const struct {
    const char *what;
    QByteArray message;
  } refused[] = {
      {"missing file", header + files.filePath("missing.pas").toUtf8() + '\n'},
      {"folder", header + files.path().toUtf8() + '\n'},
      {"relative path", header + "a.pas\n"},
      {"no line end", header + file.toUtf8()},
      {"NUL in the path", header + file.toUtf8() + QByteArray(1, '\0') + "x\n"},
      {"other header", "quorvel-open 2\n" + file.toUtf8() + '\n'},
      {"invalid UTF-8", header + file.toUtf8() + "\xff\n"},
      {"too long", header + '/' + QByteArray(TorlInstanceChannel::MaxMessageSize, 'a') + '\n'},
  };
  for (const auto &[what, message] : refused)
    EXPECT_EQ(TorlInstanceChannel::FileOfMessage(message), QString()) << what;
  // The same file in a well-formed message is taken, so each refusal above comes from its one
  // flaw.
  EXPECT_EQ(TorlInstanceChannel::FileOfMessage(header + file.toUtf8() + '\n'), file);
}

TEST_F(InstanceChannelTest, PeerSendingGarbageOrTooMuchIsAnsweredAndDropped) {
  const QString settings = files.filePath("quorvel.config.xml");
  TorlInstanceChannel running(settings);
  ASSERT_TRUE(running.Listen());
  QSignalSpy spy(&running, &TorlInstanceChannel::FileHandedOver);
  const QString name = running.ServerName();
  // The three peers send an unrelated protocol, an over-long line without a header, and a valid
  // header with an over-long path.
  for (const QByteArray &message :
       {QByteArray("GET / HTTP/1.0\r\n\r\n"), QByteArray(TorlInstanceChannel::MaxMessageSize * 4, 'x'),
        TorlInstanceChannel::MessageHeader + '/' +
            QByteArray(TorlInstanceChannel::MaxMessageSize * 2, 'a')}) {
    const QByteArray answer = WhileServing<QByteArray>([name, message]() {
      QLocalSocket socket;
      socket.connectToServer(name);
      // An unreachable server becomes a distinct answer, so the expectation below fails with a
      // clear message.
      if (!socket.waitForConnected(5000)) return QByteArray("not connected");
      socket.write(message);
      socket.waitForBytesWritten(5000);
      QByteArray read;
      // Reads until the running copy closes the connection.
      while (socket.waitForReadyRead(5000) || socket.bytesAvailable())
        read += socket.readAll();
      return read;
    });
    // Each peer receives the answer "refused" before the connection is closed.
    EXPECT_EQ(answer, "refused\n") << message.left(20).toStdString();
  }
  // No file signal fires for any of these peers.
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(InstanceChannelTest, SocketLeftByACopyThatDiedIsReplaced) {
  const QString settings = files.filePath("quorvel.config.xml");
  const QString name = TorlInstanceChannel(settings).ServerName();
  // Listen must replace the stale entry at the socket's path rather than fail on it.
  WriteTestFile(name, ""); // a file where the socket was
  TorlInstanceChannel running(settings);
  EXPECT_TRUE(running.Listen());
  const QString file = files.filePath("a.pas");
  WriteTestFile(file, "x");
  // The replacement answers hand-overs like any other listener.
  EXPECT_TRUE(HandOver(settings, file));
}

TEST_F(InstanceChannelTest, NoChannelWithoutAPrivateRuntimeFolder) {
  // A runtime folder that others can read is not private, so no server name is derived and every
  // operation fails.
  chmod(QFile::encodeName(runtime.path()).constData(), 0755);
  TorlInstanceChannel channel(files.filePath("quorvel.config.xml"));
  EXPECT_EQ(channel.ServerName(), QString());
  EXPECT_FALSE(channel.Listen());
  EXPECT_FALSE(channel.HandOver(files.filePath("quorvel.config.xml")));
}

} // namespace
