/*
 * Parses a file-release feed into Downloads through the overridable IsAcceptable filter, and shows
 * those entries in the choice dialog.
 */
#include "webupdate/orlSFWebUpdate.h"

#include "webupdate/orlWebUpdateVstDialog.h"

TorlSFWebUpdate::TorlSFWebUpdate(QObject *parent) : TorlRssWebUpdate(parent) {}

bool TorlSFWebUpdate::ParseFeed(const QByteArray &text) {
  // The lambda calls the virtual IsAcceptable, so a subclass's stricter rule decides which items
  // are kept.
  return ParseSFFeed(
      text, [this](const TorlDownload &download) { return IsAcceptable(download); }, Downloads);
}

bool TorlSFWebUpdate::IsAcceptable(const TorlDownload &download) const {
  return !download.Title.isEmpty() && !download.Link.isEmpty();
}

int TorlSFWebUpdate::ChooseDownload(QWidget *owner) {
  TorlWebUpdateVstDialog dialog(owner);
  dialog.SetDownloads(&Downloads);
  return dialog.ShowModal() == mrOk ? dialog.SelectedIndex() : -1;
}
