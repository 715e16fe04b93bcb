#pragma once
// Code insight in one editor, answered by the language server its document is open in
// (TorlLspDocumentSync):
//   - the completion list: Ctrl+Space, or by itself after "." and after a few identifier characters
//     once the keys pause; kind pictures, the declaration and comment of the chosen entry beside
//     it; typing filters it, Return or Tab insert, Escape closes;
//   - parameter hints after "(" and ",": the active parameter in bold, overloads stepped through
//     with Up/Down or the arrows;
//   - the declaration and comment of the identifier under the mouse after a dwell.
// Keys only queue work: requests go out from timers and answers arrive as signals, so typing never
// waits for the server; an answer for text that has changed since is dropped by the client.

#include "editing/orlLspDocumentSync.h"
#include "insight/orlLspAnswers.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QTimer;
class QsciScintilla;
class TorlLspReply;

class TorlCodeInsight : public QObject {
  Q_OBJECT
public:
  // Works in editor, with the document sync gives (both outlive it: it belongs to editor).
  TorlCodeInsight(QsciScintilla *editor, TorlLspDocumentSync *sync);
  ~TorlCodeInsight() override;

  // The list opens by itself after "." and after AutoTriggerLength identifier characters once the
  // keys have paused delayMs; off leaves Ctrl+Space only.
  void SetAutoCompletion(bool on, int delayMs);
  static constexpr int AutoTriggerLength = 3;

  // Asks for the completion list at the caret (Ctrl+Space).
  void Complete();
  bool CompletionListVisible() const;
  bool SignatureHintVisible() const;
  // The entries of the list shown (their labels), in order.
  QStringList CompletionLabels() const { return FShownLabels; }
  // The text of the parameter hint (rich text), empty when none is shown.
  QString SignatureHintText() const;

  // The insight object of an editor; none when it has none.
  static TorlCodeInsight *Of(QsciScintilla *editor);

Q_SIGNALS:
  // The completion list is on screen with its entries (after each filtering too).
  void CompletionShown();
  void SignatureHintShown();
  void HoverShown(const QString &html);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TorlLspClient *Client() const;
  bool KeyPress(QKeyEvent *event);
  void CharAdded(int ch);
  void RequestCompletion(bool explicitly);
  void CompletionArrived(const QJsonValue &result, long start);
  // Shows the entries that match the word typed since the list was asked for; closes it when none does.
  void ShowFiltered();
  void SelectionChanged(int index);
  void ShowDetail(const TorlCompletionEntry &item, const QString &documentation);
  void HideDetail();
  void RegisterPictures();

  void RequestSignature();
  void SignatureArrived(const QJsonValue &result);
  void ShowSignature();
  void HideSignature();

  void Dwell(int position, int x, int y);
  void HoverArrived(const QJsonValue &result, int x, int y);

  QString WordBefore(long position, long *start) const;

  QsciScintilla *FEditor;
  QPointer<TorlLspDocumentSync> FSync;
  bool FAuto = true;
  QTimer *FAutoTimer = nullptr;

  // The completion list: what the server offered, where the word being completed starts.
  QList<TorlCompletionEntry> FItems;
  QList<int> FShown; // indexes into FItems, in the order shown
  QStringList FShownLabels;
  long FWordStart = -1;
  QString FLastFilter;
  QPointer<TorlLspReply> FCompletionReply;
  QPointer<TorlLspReply> FResolveReply;
  QLabel *FDetail = nullptr;

  // Parameter hints.
  QPointer<TorlLspReply> FSignatureReply;
  QJsonArray FSignatures;
  int FActiveSignature = 0, FActiveParameter = 0;
  long FSignatureStart = -1; // the "(" the hint belongs to
  QLabel *FHint = nullptr;

  // Hover.
  QPointer<TorlLspReply> FHoverReply;
  bool FDwelling = false;
};
