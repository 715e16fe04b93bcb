#include "webupdate/orlSFFeed.h"

#include <QSet>
#include <QXmlStreamReader>

namespace {
// The text of the current element and everything inside it; entity references that could not be
// resolved contribute nothing. Leaves the reader on the element's end. Sets textOnly to whether the
// element held no child element.
QString ElementText(QXmlStreamReader &reader, bool *textOnly = nullptr) {
  QString text;
  bool onlyText = true;
  int depth = 1;
  while (depth > 0 && !reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::StartElement:
      onlyText = false;
      ++depth;
      break;
    case QXmlStreamReader::EndElement:
      --depth;
      break;
    case QXmlStreamReader::Characters:
      text += reader.text();
      break;
    default:
      break;
    }
  }
  if (textOnly) *textOnly = onlyText;
  return text;
}

void ReadMediaContent(QXmlStreamReader &reader, TorlDownload &download) {
  const QXmlStreamAttributes attributes = reader.attributes();
  download.Url = attributes.value(QLatin1String("url")).toString();
  download.FileSize = attributes.value(QLatin1String("filesize")).toString();
  bool hashSeen = false;
  while (reader.readNextStartElement()) {
    if (!hashSeen && reader.qualifiedName() == QLatin1String("media:hash")) {
      hashSeen = true;
      download.HashAlgorithm = reader.attributes().value(QLatin1String("algo")).toString();
      bool textOnly = true;
      const QString text = ElementText(reader, &textOnly);
      if (textOnly) download.Hash = text;
    } else {
      reader.skipCurrentElement();
    }
  }
}

TorlDownload ReadItem(QXmlStreamReader &reader) {
  TorlDownload download;
  const std::pair<const char *, QString TorlDownload::*> textFields[] = {
      {"title", &TorlDownload::Title},
      {"link", &TorlDownload::Link},
      {"guid", &TorlDownload::Guid},
      {"description", &TorlDownload::Description},
      {"pubDate", &TorlDownload::PubDate},
      {"files:sf-file-id", &TorlDownload::FileId},
      {"files:extra-info", &TorlDownload::ExtraInfo},
      {"files:download-count", &TorlDownload::DownloadCount},
      {"files:default", &TorlDownload::IsDefault},
      {"files:download-label", &TorlDownload::DownloadLabel},
  };
  // The first element of a name counts, as a lookup of a single node would find it.
  QSet<QString> seen;
  while (reader.readNextStartElement()) {
    const QString name = reader.qualifiedName().toString();
    if (seen.contains(name)) {
      reader.skipCurrentElement();
      continue;
    }
    seen.insert(name);
    bool handled = false;
    for (const auto &[fieldName, field] : textFields) {
      if (name == QLatin1String(fieldName)) {
        download.*field = ElementText(reader);
        handled = true;
        break;
      }
    }
    if (handled) continue;
    if (name == QLatin1String("media:content"))
      ReadMediaContent(reader, download);
    else
      reader.skipCurrentElement();
  }
  return download;
}

// Moves to the first child of the current element that is an element or text; answers whether it
// is an element named "channel".
bool FirstChildIsChannel(QXmlStreamReader &reader) {
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::StartElement:
      return reader.qualifiedName() == QLatin1String("channel");
    case QXmlStreamReader::Characters:
      if (!reader.isWhitespace()) return false;
      break;
    case QXmlStreamReader::EndElement:
      return false;
    default:
      break;
    }
  }
  return false;
}
} // namespace

bool ParseSFFeed(const QByteArray &text, const std::function<bool(const TorlDownload &)> &isAcceptable,
                 TorlDownloads &downloads) {
  downloads.clear();
  QXmlStreamReader reader(text);
  // Prefixes are taken as written ("files:", "media:"), whether or not the feed declares them.
  reader.setNamespaceProcessing(false);
  if (!reader.readNextStartElement()) return false;
  if (!FirstChildIsChannel(reader)) return false;
  TorlDownloads found;
  while (reader.readNextStartElement()) {
    if (reader.qualifiedName() != QLatin1String("item")) {
      reader.skipCurrentElement();
      continue;
    }
    TorlDownload download = ReadItem(reader);
    if (!reader.hasError() && isAcceptable(download)) found.push_back(std::move(download));
  }
  // The rest of the document must be well-formed too, as a document loaded whole would be.
  while (!reader.atEnd())
    reader.readNext();
  if (reader.hasError()) return false;
  downloads = std::move(found);
  return true;
}

QByteArray FeedTextFromBlocks(const QByteArray &answer) {
  constexpr qsizetype BlockSize = 1024;
  QByteArray text;
  text.reserve(answer.size());
  for (qsizetype at = 0; at < answer.size(); at += BlockSize) {
    const QByteArray block = answer.mid(at, BlockSize);
    const qsizetype nul = block.indexOf('\0');
    text += nul < 0 ? block : block.left(nul);
  }
  return text;
}
