#pragma once
// A box showing a small HTML document (paragraphs, fonts, colours, bold, underline, breaks, links);
// links open in the desktop's browser.

#include <QTextBrowser>

class IzphHtmlControl {
public:
  virtual ~IzphHtmlControl() = default;
  virtual void SetHtml(const QString &text) = 0;
};

class TzphHtmlScrollBox : public QTextBrowser, public IzphHtmlControl {
  Q_OBJECT
public:
  explicit TzphHtmlScrollBox(QWidget *parent = nullptr);
  void SetHtml(const QString &text) override;
};
