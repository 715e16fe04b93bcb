// Reading the file-release feed: fields of an item, what makes a document a feed, and what it must
// never do (read outside the text).

#include "webupdate/orlSFFeed.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Acceptance filter passed to ParseSFFeed. An item is kept only when both its title and its link
// are non-empty, so an item with a title but no link is dropped.
bool TitleAndLink(const TorlDownload &d) {
  return !d.Title.isEmpty() && !d.Link.isEmpty();
}

// Wraps the given items in an rss/channel skeleton that declares the files and media prefixes. The
// prologue goes in front of the root element, which is how the entity tests put a DOCTYPE before
// the document.
QByteArray Feed(const QByteArray &items, const QByteArray &prologue = {}) {
  return prologue +
         "<rss version=\"2.0\" xmlns:files=\"https://example.net/files\" "
         "xmlns:media=\"http://search.yahoo.com/mrss/\">\n"
         "  <channel>\n    <title>releases</title>\n" +
         items + "  </channel>\n</rss>\n";
}

// One item that carries every field the parser reads. The title sits in CDATA, the description
// holds an escaped ampersand, and a second title follows the first to show that the first one
// wins.
const QByteArray FullItem =
    "<item>\n"
    "  <title><![CDATA[/3.2/quorvel-3.2.tar.gz]]></title>\n"
    "  <link>https://example.net/3.2/download</link>\n"
    "  <guid>https://example.net/3.2/guid</guid>\n"
    "  <description>Release &amp; notes</description>\n"
    "  <pubDate>Sat, 18 Jun 2011 12:00:00 GMT</pubDate>\n"
    "  <files:sf-file-id>4711</files:sf-file-id>\n"
    "  <files:extra-info>gzip compressed data</files:extra-info>\n"
    "  <files:download-count>12</files:download-count>\n"
    "  <files:default>default</files:default>\n"
    "  <files:download-label>Quorvel 3.2</files:download-label>\n"
    "  <media:content url=\"https://example.net/3.2/file\" filesize=\"1234\" type=\"x\">\n"
    "    <media:hash algo=\"md5\">0123abcd</media:hash>\n"
    "  </media:content>\n"
    "  <title>second title is ignored</title>\n"
    "</item>\n";
} // namespace

// Url, FileSize and HashAlgorithm come from attributes of media:content and media:hash. Hash comes
// from the text inside media:hash. Every other field comes from the text of the element named in
// FullItem.
TEST(Feed, AnItemFillsEveryField) {
  TorlDownloads downloads;
  ASSERT_TRUE(ParseSFFeed(Feed(FullItem), TitleAndLink, downloads));
  ASSERT_EQ(downloads.size(), 1u);
  const TorlDownload &d = downloads.front();
  EXPECT_EQ(d.Title, "/3.2/quorvel-3.2.tar.gz");
  EXPECT_EQ(d.Link, "https://example.net/3.2/download");
  EXPECT_EQ(d.Guid, "https://example.net/3.2/guid");
  EXPECT_EQ(d.Description, "Release & notes");
  EXPECT_EQ(d.PubDate, "Sat, 18 Jun 2011 12:00:00 GMT");
  EXPECT_EQ(d.FileId, "4711");
  EXPECT_EQ(d.ExtraInfo, "gzip compressed data");
  EXPECT_EQ(d.DownloadCount, "12");
  EXPECT_EQ(d.IsDefault, "default");
  EXPECT_EQ(d.DownloadLabel, "Quorvel 3.2");
  EXPECT_EQ(d.Url, "https://example.net/3.2/file");
  EXPECT_EQ(d.FileSize, "1234");
  EXPECT_EQ(d.HashAlgorithm, "md5");
  EXPECT_EQ(d.Hash, "0123abcd");
}

TEST(Feed, ItemsAreKeptInOrderWhenAcceptedAndMissingPartsStayEmpty) {
  // The list starts with three default entries; the parse clears them, which the size of 2 below
  // shows.
  TorlDownloads downloads(3); // cleared by the parse
  const QByteArray items =
      "<item><title>a</title><link>l1</link>"
      "<media:content><media:hash algo=\"sha1\">x<b/>y</media:hash></media:content></item>\n"
      "<item><title>no link</title></item>\n"
      "<other><item><title>nested</title><link>l</link></item></other>\n"
      "<item><link>l3</link><title>c</title></item>\n";
  // Undeclared prefixes are read as written.
  ASSERT_TRUE(ParseSFFeed("<rss><channel>" + items + "</channel></rss>", TitleAndLink, downloads));
  // Of the four items, the second has no link and fails TitleAndLink, and the one wrapped in
  // <other> is skipped. Only "a" and "c" remain, in document order.
  ASSERT_EQ(downloads.size(), 2u);
  EXPECT_EQ(downloads[0].Title, "a");
  EXPECT_EQ(downloads[0].HashAlgorithm, "sha1");
  // The <b/> child makes the hash element hold more than text, so Hash stays empty while its algo
  // attribute is still read.
  EXPECT_EQ(downloads[0].Hash, ""); // the hash element holds more than text
  EXPECT_EQ(downloads[0].Url, "");
  EXPECT_EQ(downloads[0].DownloadLabel, "");
  // Link before title still fills both fields, so the order of elements inside an item does not
  // matter.
  EXPECT_EQ(downloads[1].Title, "c");
}

// A feed needs an rss root whose first child element is channel, with only whitespace or comments
// before it. Text or another element first, a truncated document, mismatched tags or a second root
// each make the parse fail.
TEST(Feed, OnlyADocumentStartingWithAChannelIsAFeed) {
  struct Case {
    QByteArray Text;
    bool Result;
  };
  const Case cases[] = {
      {"", false},
      {"   ", false},
      {"not xml at all", false},
      {"<html><body><p>Not found</p></body></html>", false},
      {"<rss/>", false},
      {"<rss>text<channel/></rss>", false},
      {"<rss><title/><channel/></rss>", false},
      {"<rss><!-- c --><channel/></rss>", true},
      {"<rss>\n  <channel></channel>\n</rss>", true},
      {Feed(FullItem).replace("</rss>", ""), false},        // cut short
      {Feed(FullItem).replace("</item>", "</itm>"), false}, // not well-formed
      {Feed(FullItem) + "<second/>", false},
  };
  for (const Case &c : cases) {
    // Starts non-empty so that a failed parse can be seen to leave the list empty.
    TorlDownloads downloads(1);
    EXPECT_EQ(ParseSFFeed(c.Text, TitleAndLink, downloads), c.Result) << c.Text.constData();
    if (!c.Result) {
      EXPECT_TRUE(downloads.empty()) << c.Text.constData();
    }
  }
}

TEST(Feed, ExternalEntitiesAreNeverRead) {
  QTemporaryDir dir;
  const QString secret = dir.filePath("secret.txt");
  WriteTestFile(secret, "TOP-SECRET");
  // The DOCTYPE declares an external entity naming the secret file and an internal one. The parse
  // may succeed or fail, but the file's text must never reach a title.
  const QByteArray prologue = "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [\n  <!ENTITY xxe SYSTEM \"file://" +
                              secret.toUtf8() + "\">\n  <!ENTITY inner \"inside\">\n]>\n";
  TorlDownloads downloads;
  const bool parsed = ParseSFFeed(
      Feed("<item><title>a &xxe; b &inner;</title><link>l</link></item>", prologue), TitleAndLink, downloads);
  for (const TorlDownload &d : downloads)
    EXPECT_FALSE(d.Title.contains("TOP-SECRET"));
  // When the document is accepted, the text before the first entity reference is kept.
  if (parsed) {
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_TRUE(downloads[0].Title.startsWith("a "));
  }

  // Entities that expand to a huge text are cut off rather than filling memory.
  QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [\n<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxx\">\n";
  // Each entity a1 to a9 holds ten references to the one below it. a0 is 24 characters, so a1
  // expands to 240 characters and a9 to 24,000,000,000.
  for (int i = 1; i < 10; ++i)
    bomb += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n")
                .arg(i)
                .arg(i - 1)
                .toUtf8();
  bomb += "]>\n";
  // Such a document must be refused instead of expanded.
  EXPECT_FALSE(
      ParseSFFeed(Feed("<item><title>&a9;</title><link>l</link></item>", bomb), TitleAndLink, downloads));
}

TEST(Feed, TheAnswerIsTakenBlockByBlockUpToANul) {
  // The NUL at index 10 cuts the first 1024-byte block to its first 10 bytes. The following 5-byte
  // block is taken whole, giving ten 'a' characters followed by "bbbbb".
  QByteArray answer(1024, 'a');
  answer[10] = '\0';
  answer += QByteArray(5, 'b');
  EXPECT_EQ(FeedTextFromBlocks(answer), QByteArray(10, 'a') + "bbbbb");
  EXPECT_EQ(FeedTextFromBlocks("plain"), "plain");
  EXPECT_EQ(FeedTextFromBlocks(""), "");
}
