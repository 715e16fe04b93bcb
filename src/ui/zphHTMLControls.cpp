#include "ui/zphHTMLControls.h"

TzphHtmlScrollBox::TzphHtmlScrollBox(QWidget *parent) : QTextBrowser(parent) {
  setOpenExternalLinks(true);
  setOpenLinks(true);
  // Only the given document is shown: no relative file is ever fetched from disk.
  setSearchPaths({});
}

void TzphHtmlScrollBox::SetHtml(const QString &text) {
  setHtml(text);
}
