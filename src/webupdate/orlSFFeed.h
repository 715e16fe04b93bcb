#pragma once
// The entries of a file-release feed (RSS 2.0 with "files:" and "media:" elements) and its parser.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// One released file, as one feed "item" describes it; a missing element leaves its field empty.
struct TorlDownload {
  QString Title;         // "title"
  QString Link;          // "link"
  QString Guid;          // "guid"
  QString Description;   // "description"
  QString PubDate;       // "pubDate"
  QString FileId;        // "files:sf-file-id"
  QString ExtraInfo;     // "files:extra-info"
  QString Url;           // "url" of "media:content"
  QString FileSize;      // "filesize" of "media:content"
  QString DownloadCount; // "files:download-count"
  QString IsDefault;     // "files:default"
  QString DownloadLabel; // "files:download-label"
  QString HashAlgorithm; // "algo" of "media:hash" inside "media:content"
  QString Hash;          // the text of "media:hash" when it holds text only
};

// The list of entries; it owns them.
using TorlDownloads = std::vector<TorlDownload>;

// Reads the feed into downloads (cleared first), keeping the items that isAcceptable accepts, in
// document order. Answers whether the text is a well-formed XML document whose root element starts
// with a "channel" element. Nothing outside the text is ever read: an external entity stays
// unresolved and adds no text.
bool ParseSFFeed(const QByteArray &text, const std::function<bool(const TorlDownload &)> &isAcceptable,
                 TorlDownloads &downloads);

// The answer's bytes as the feed text: each block of 1024 bytes up to its first NUL byte.
QByteArray FeedTextFromBlocks(const QByteArray &answer);
