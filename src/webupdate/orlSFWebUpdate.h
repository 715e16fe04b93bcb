#pragma once
// The update check over a file-release feed: its entries, and the dialog to choose one of them.

#include "webupdate/orlSFFeed.h"
#include "webupdate/orlWebUpdate.h"

class QWidget;

class TorlSFWebUpdate : public TorlRssWebUpdate {
  Q_OBJECT
public:
  explicit TorlSFWebUpdate(QObject *parent = nullptr);

  // The acceptable entries of the last feed read.
  TorlDownloads Downloads;

  bool ParseFeed(const QByteArray &text) override;
  // Whether an entry is offered: it has a title and a link.
  virtual bool IsAcceptable(const TorlDownload &download) const;
  // Shows the choice of Downloads over owner; the chosen entry's index, or -1 when cancelled.
  int ChooseDownload(QWidget *owner);
};
