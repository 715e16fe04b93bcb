// The protocol library: framing over reads of any size, JSON-RPC classification, incremental
// document changes in UTF-16 positions, file URIs, and the engine's answers as LSP JSON.

#include "insight/orlJsonRpc.h"
#include "insight/orlLspConvert.h"
#include "insight/orlLspDocuments.h"
#include "insight/orlLspFraming.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Feeds bytes in pieces of the given size; "E:<reason>" stands for an error, bodies as they are.
QStringList Read(const QByteArray &bytes, int piece) {
  // A fresh reader per call keeps bytes left over from one test out of the next. After each
  // appended piece, the inner loop drains the reader until it asks for more, because one piece can
  // finish no message, one, or several. Each Error is recorded as just "E", without the reason
  // text, and draining goes on, so the caller sees whether the reader recovers.
  TorlLspFrameReader reader;
  QStringList out;
  // mid clips the last piece, so a 10-byte stream read in pieces of 3 arrives as 3, 3, 3 and 1
  // bytes.
  for (qsizetype at = 0; at < bytes.size(); at += piece) {
    reader.Append(bytes.mid(at, piece));
    QByteArray body;
    QString error;
    for (;;) {
      const auto r = reader.Next(body, error);
      if (r == TorlLspFrameReader::TResult::NeedMore) break;
      out << (r == TorlLspFrameReader::TResult::Error ? QStringLiteral("E") : QString::fromUtf8(body));
    }
  }
  return out;
}

// The stream holds three messages: a body whose byte length differs from its character length, an
// empty object, and a hand-written frame whose header name is lower case, has two spaces before
// its value, ends its lines with a bare LF and carries a Content-Type. The reader is expected to
// return all three at every piece size.
TEST(LspFraming, WholeMessagesComeOutWhateverTheReadSizes) {
  // The body is 10 characters but 13 UTF-8 bytes: the accented letter takes 2 and the ideograph 3.
  // A reader that counted characters would cut it short.
  const QByteArray body =
      QStringLiteral("{\"x\":\"\u00e9\u4e2d\"}").toUtf8(); // byte count != character count
  const QByteArray stream =
      TorlLspFrameReader::Frame(body) + TorlLspFrameReader::Frame("{}") +
      "content-length:  2\nContent-Type: application/vscode-jsonrpc; charset=utf-8\n\n[]";
  // Pieces of 1 split every header line and every multibyte character; 100000 is longer than the
  // whole stream, so everything arrives in one append.
  for (int piece : {1, 2, 3, 7, 64, 100000})
    EXPECT_EQ(Read(stream, piece),
              (QStringList{QString::fromUtf8(body), QStringLiteral("{}"), QStringLiteral("[]")}))
        << "pieces of " << piece;
}

TEST(LspFraming, ABrokenHeaderIsReportedAndTheNextMessageStillComesThrough) {
  const QByteArray good = TorlLspFrameReader::Frame("{\"ok\":1}");
  // Each case is a header the reader must reject: no length, a negative or non-numeric value, one
  // that overflows 64 bits, one that fits but is above the reader's size limit, a repeated header,
  // a line with no colon, and 20000 bytes with no line end, which must end in an error rather than
  // in endless buffering.
  const struct {
    const char *name;
    QByteArray bad;
  } cases[] = {
      {"no length", "Content-Type: text/plain\r\n\r\n{\"a\":1}"},
      {"negative", "Content-Length: -5\r\n\r\n{}"},
      {"not a number", "Content-Length: 12abc\r\n\r\n{}"},
      {"overflowing", "Content-Length: 99999999999999999999999\r\n\r\n{}"},
      {"above the limit", "Content-Length: 999999999999\r\n\r\n{}"},
      {"twice", "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}x"},
      {"junk line", "hello there\r\n\r\n"},
      {"endless header", QByteArray(20000, 'x')},
  };
  // Every bad header is followed by a good frame and tried at three piece sizes, so recovery must
  // work whether the bad bytes come one at a time or all at once.
  for (const auto &c : cases)
    for (int piece : {1, 5, 100000}) {
      const QStringList out = Read(c.bad + good, piece);
      // Asserting first keeps first() and last() from running on an empty list.
      ASSERT_FALSE(out.isEmpty()) << c.name;
      EXPECT_EQ(out.first(), QStringLiteral("E")) << c.name << " in pieces of " << piece;
      // Only the first and last entries are checked, which leaves open how many entries recovery
      // produces in between; the test only requires that the good frame comes out at the end.
      EXPECT_EQ(out.last(), QStringLiteral("{\"ok\":1}")) << c.name << " in pieces of " << piece;
    }
}

// The header promises 8 bytes but only 5 body bytes arrive first, so Next must wait and Pending
// must count the buffered part. The 3 further bytes complete {"a":12} exactly, after which nothing
// is left pending.
TEST(LspFraming, AnUnfinishedMessageWaitsAndCountsAsPending) {
  TorlLspFrameReader reader;
  reader.Append("Content-Length: 8\r\n\r\n{\"a\":");
  QByteArray body;
  QString error;
  EXPECT_EQ(reader.Next(body, error), TorlLspFrameReader::TResult::NeedMore);
  EXPECT_GT(reader.Pending(), 0);
  reader.Append("12}");
  EXPECT_EQ(reader.Next(body, error), TorlLspFrameReader::TResult::Message);
  EXPECT_EQ(body, "{\"a\":12}");
  EXPECT_EQ(reader.Pending(), 0);
}

// Each case gives the kind Parse must report, the error code, and the id it must recover. The code
// is 0 for every well-formed message, including a response that carries an error object. An
// integer or string id is kept even when the message is invalid, so an error reply can echo it. A
// fractional, huge, object or null id, or any body that is not valid JSON, leaves the id Null.
TEST(JsonRpc, MessagesAreToldApartAndBadOnesGetTheirCode) {
  using K = TorlJsonRpcMessage::TKind;
  const struct {
    const char *body;
    K kind;
    int code;
    QJsonValue id;
  } cases[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"a","params":{}})", K::Request, 0, 1},
      {R"({"jsonrpc":"2.0","id":"x7","method":"a"})", K::Request, 0, QStringLiteral("x7")},
      {R"({"jsonrpc":"2.0","method":"a","params":[1]})", K::Notification, 0, QJsonValue::Null},
      {R"({"jsonrpc":"2.0","id":3,"result":null})", K::Response, 0, 3},
      {R"({"jsonrpc":"2.0","id":3,"error":{"code":1,"message":"m"}})", K::Response, 0, 3},
      {R"({"jsonrpc":"2.0","id":1,"method":"a")", K::Invalid, OrlJsonRpc::ParseError, QJsonValue::Null},
      {"", K::Invalid, OrlJsonRpc::ParseError, QJsonValue::Null},
      {"[1,2]", K::Invalid, OrlJsonRpc::InvalidRequest, QJsonValue::Null},
      {" 42 ", K::Invalid, OrlJsonRpc::InvalidRequest, QJsonValue::Null},
      {R"({"id":4,"method":"a"})", K::Invalid, OrlJsonRpc::InvalidRequest, 4},
      {R"({"jsonrpc":"2.0","id":5,"method":7})", K::Invalid, OrlJsonRpc::InvalidRequest, 5},
      {R"({"jsonrpc":"2.0","id":6,"method":"a","params":"s"})", K::Invalid, OrlJsonRpc::InvalidRequest, 6},
      {R"({"jsonrpc":"2.0","id":1.5,"method":"a"})", K::Invalid, OrlJsonRpc::InvalidRequest,
       QJsonValue::Null},
      {R"({"jsonrpc":"2.0","id":{},"method":"a"})", K::Invalid, OrlJsonRpc::InvalidRequest, QJsonValue::Null},
      {R"({"jsonrpc":"2.0","id":1e300,"method":"a"})", K::Invalid, OrlJsonRpc::InvalidRequest,
       QJsonValue::Null},
      {R"({"jsonrpc":"2.0","id":null,"method":"a"})", K::Invalid, OrlJsonRpc::InvalidRequest,
       QJsonValue::Null},
      {R"({"jsonrpc":"2.0","id":8})", K::Invalid, OrlJsonRpc::InvalidRequest, 8},
  };
  for (const auto &c : cases) {
    const TorlJsonRpcMessage m = TorlJsonRpcMessage::Parse(c.body);
    EXPECT_EQ(m.Kind, c.kind) << c.body;
    EXPECT_EQ(m.ErrorCode, c.code) << c.body;
    // Ids compare as QJsonValue, so the string "x7" and a number never match each other.
    EXPECT_EQ(m.Id, c.id) << c.body;
  }
  // Deep nesting is refused, not a stack overflow.
  EXPECT_EQ(TorlJsonRpcMessage::Parse(QByteArray(100000, '[')).Kind, K::Invalid);
}

TEST(LspDocuments, IncrementalChangesCountUtf16UnitsAndClampToTheLine) {
  TorlLspDocuments docs;
  const QString uri = QStringLiteral("file:///p/a.pas");
  // U+1F600 takes two UTF-16 units; columns after it count both.
  docs.Open(uri, QStringLiteral("a := '\U0001F600';\r\nb;\nend."), 1);
  // change builds one content-change object from a start position, an end position and the
  // replacement text.
  const auto change = [](int l1, int c1, int l2, int c2, const QString &text) {
    return QJsonObject{
        {QStringLiteral("range"), QJsonObject{{QStringLiteral("start"), OrlLspConvert::Position(l1, c1)},
                                              {QStringLiteral("end"), OrlLspConvert::Position(l2, c2)}}},
        {QStringLiteral("text"), text}};
  };
  QString error;
  ASSERT_TRUE(docs.Change(uri, 2, {change(0, 6, 0, 8, QStringLiteral("x"))}, error)) << error.toStdString();
  EXPECT_EQ(docs.Find(uri)->Text, QStringLiteral("a := 'x';\r\nb;\nend."));
  // Past the line's end means before its CRLF; changes apply in order.
  ASSERT_TRUE(docs.Change(
      uri, 3, {change(0, 99, 0, 99, QStringLiteral(" // c")), change(1, 0, 2, 0, QString())}, error));
  EXPECT_EQ(docs.Find(uri)->Text, QStringLiteral("a := 'x'; // c\r\nend."));
  // The version is the one passed to Change, not a count of changes.
  EXPECT_EQ(docs.Find(uri)->Version, 3);
  // Past the last line is the end of the text.
  ASSERT_TRUE(docs.Change(uri, 4, {change(9, 0, 9, 0, QStringLiteral("\n"))}, error));
  EXPECT_TRUE(docs.Find(uri)->Text.endsWith(QStringLiteral("end.\n")));
  // A whole-text change replaces everything.
  ASSERT_TRUE(docs.Change(uri, 5, {QJsonObject{{QStringLiteral("text"), QStringLiteral("new")}}}, error));
  // A change object without a range replaces the whole text.
  EXPECT_EQ(docs.Find(uri)->Text, QStringLiteral("new"));
  // A column inside a surrogate pair never splits it.
  docs.Open(uri, QStringLiteral("\U0001F600z"), 1);
  ASSERT_TRUE(docs.Change(uri, 2, {change(0, 1, 0, 1, QStringLiteral("!"))}, error));
  // Column 1 lies between the two units of the emoji, yet "!" is expected before the emoji, so a
  // column inside a pair moves back to the pair's start.
  EXPECT_EQ(docs.Find(uri)->Text, QStringLiteral("!\U0001F600z"));
}

// Each batch starts with a valid whole-text change and ends with a bad one: a range whose start is
// after its end, a negative line, or an object with no text. The text must still be "abc" and the
// version still 1 afterwards. So Change must reject the whole batch rather than keep the changes
// before the bad one.
TEST(LspDocuments, AMalformedChangeLeavesTheTextAsItWas) {
  TorlLspDocuments docs;
  const QString uri = QStringLiteral("file:///p/a.pas");
  docs.Open(uri, QStringLiteral("abc"), 1);
  const QJsonObject good{{QStringLiteral("text"), QStringLiteral("xyz")}};
  const QJsonObject backwards{
      {QStringLiteral("range"), QJsonObject{{QStringLiteral("start"), OrlLspConvert::Position(0, 2)},
                                            {QStringLiteral("end"), OrlLspConvert::Position(0, 1)}}},
      {QStringLiteral("text"), QString()}};
  const QJsonObject negative{
      {QStringLiteral("range"),
       QJsonObject{{QStringLiteral("start"),
                    QJsonObject{{QStringLiteral("line"), -1}, {QStringLiteral("character"), 0}}},
                   {QStringLiteral("end"), OrlLspConvert::Position(0, 1)}}},
      {QStringLiteral("text"), QString()}};
  QString error;
  for (const QJsonArray &changes :
       {QJsonArray{good, backwards}, QJsonArray{good, negative}, QJsonArray{good, QJsonObject()}}) {
    EXPECT_FALSE(docs.Change(uri, 9, changes, error));
    EXPECT_EQ(docs.Find(uri)->Text, QStringLiteral("abc"));
    EXPECT_EQ(docs.Find(uri)->Version, 1);
  }
  // A change to a URI that was never opened fails too.
  EXPECT_FALSE(docs.Change(QStringLiteral("file:///p/other.pas"), 2, {good}, error));
}

// Each URI must decode to the given path. Percent escapes for space, '#' and '%' are undone,
// escaped UTF-8 bytes become the accented letters, and "." and ".." segments are resolved. Any
// scheme other than file, a file URI without a path, or text that is not a URI gives an empty
// path.
TEST(LspDocuments, FileUrisAndPathsConvertBothWays) {
  const struct {
    const char *uri;
    QString path;
  } cases[] = {
      {"file:///home/u/a.pas", QStringLiteral("/home/u/a.pas")},
      {"file:///home/u/my%20dir/a%23b%25c.pas", QStringLiteral("/home/u/my dir/a#b%c.pas")},
      {"file:///home/u/%C3%A9t%C3%A9/x.pp", QStringLiteral("/home/u/\u00e9t\u00e9/x.pp")},
      {"file:///home/u/../v/./a.pas", QStringLiteral("/home/v/a.pas")},
      {"untitled:Untitled-1", QString()},
      {"https://example.org/a.pas", QString()},
      {"file:", QString()},
      {"not a uri", QString()},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(TorlLspDocuments::PathFromUri(QString::fromUtf8(c.uri)), c.path) << c.uri;
    // Only non-empty paths are converted back, checking that the UriFromPath output decodes to the
    // same path.
    if (!c.path.isEmpty()) {
      EXPECT_EQ(TorlLspDocuments::PathFromUri(TorlLspDocuments::UriFromPath(c.path)), c.path) << c.uri;
    }
  }
  // Space and '#' must be escaped; an unescaped '#' would start a URI fragment and cut off the
  // rest of the name.
  EXPECT_EQ(TorlLspDocuments::UriFromPath(QStringLiteral("/a b/c#d.pas")),
            QStringLiteral("file:///a%20b/c%23d.pas"));
}

TEST(LspConvert, DocumentSymbolsNestAndKeepTheNameInsideTheRange) {
  TorlInsightSymbol method;
  method.Name = QStringLiteral("Run");
  method.Kind = TorlInsightSymbolKind::Method;
  method.Range = {QStringLiteral("/p/a.pas"), 5, 4, 5, 30};
  method.SelectionRange = {QStringLiteral("/p/a.pas"), 5, 14, 5, 17};
  TorlInsightSymbol cls;
  cls.Name = QStringLiteral("TThing");
  cls.Kind = TorlInsightSymbolKind::Class;
  cls.Detail = QStringLiteral("TThing = class");
  // An engine range that misses its own name (e.g. a comment-started range) is widened.
  cls.Range = {QStringLiteral("/p/a.pas"), 4, 10, 7, 6};
  cls.SelectionRange = {QStringLiteral("/p/a.pas"), 4, 2, 4, 8};
  cls.Children.push_back(method);
  const QJsonArray out = OrlLspConvert::DocumentSymbols({cls});
  ASSERT_EQ(out.size(), 1);
  const QJsonObject c = out.first().toObject();
  EXPECT_EQ(c.value(QLatin1String("kind")).toInt(), 5);
  EXPECT_EQ(c.value(QLatin1String("detail")).toString(), QStringLiteral("TThing = class"));
  EXPECT_EQ(c.value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject(),
            OrlLspConvert::Position(4, 2));
  const QJsonArray children = c.value(QLatin1String("children")).toArray();
  ASSERT_EQ(children.size(), 1);
  EXPECT_EQ(children.first().toObject().value(QLatin1String("kind")).toInt(), 6);

  // workspace/symbol is flat, at the name, with the container.
  cls.ContainerName = QStringLiteral("demo");
  // The flat list holds both the class and its child. Each location starts at the symbol's name
  // (4:2 for the class) rather than at its range.
  const QJsonArray flat = OrlLspConvert::WorkspaceSymbols({cls});
  ASSERT_EQ(flat.size(), 2);
  const QJsonObject location = flat.first().toObject().value(QLatin1String("location")).toObject();
  EXPECT_EQ(location.value(QLatin1String("uri")).toString(), QStringLiteral("file:///p/a.pas"));
  EXPECT_EQ(location.value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject(),
            OrlLspConvert::Position(4, 2));
  EXPECT_EQ(flat.first().toObject().value(QLatin1String("containerName")).toString(), QStringLiteral("demo"));
}

// Parameter labels are offset pairs into the signature label: 6 to 16 in "Twice(V: Integer):
// Integer" spans "V: Integer".
TEST(LspConvert, SignatureParametersAreOffsetsWithinTheLabel) {
  TorlSignatureHelp help;
  help.Signatures.push_back({QStringLiteral("Twice(V: Integer): Integer"), QString(), {{6, 16}}});
  // The second label is 24 units long, so its end offset of 99 is expected to come out as 24.
  help.Signatures.push_back(
      {QStringLiteral("Twice(V: string): string"), QStringLiteral("doubles"), {{6, 99}}});
  help.ActiveSignature = 1;
  const QJsonObject o = OrlLspConvert::SignatureHelp(help);
  const QJsonArray signatures = o.value(QLatin1String("signatures")).toArray();
  ASSERT_EQ(signatures.size(), 2);
  EXPECT_EQ(signatures.at(0)
                .toObject()
                .value(QLatin1String("parameters"))
                .toArray()
                .first()
                .toObject()
                .value(QLatin1String("label")),
            (QJsonArray{6, 16}));
  // An offset past the label is clamped rather than sent out of bounds.
  EXPECT_EQ(signatures.at(1)
                .toObject()
                .value(QLatin1String("parameters"))
                .toArray()
                .first()
                .toObject()
                .value(QLatin1String("label")),
            (QJsonArray{6, 24}));
  // The active signature index is passed through as given.
  EXPECT_EQ(o.value(QLatin1String("activeSignature")).toInt(), 1);
}

} // namespace
