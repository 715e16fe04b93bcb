/*
 * Adds language-server completion, parameter hints and hover tips to one QScintilla editor. The
 * object is a child of the editor, filters its key and focus events and listens to Scintilla
 * notifications. Typed characters reach CharAdded, which starts a delay timer for completion or
 * asks for signature help. Each request goes through the client of the TorlLspDocumentSync and
 * answers through a TorlLspReply. Only the latest reply of each kind is kept: a new request aborts
 * the previous one, and answers whose word, selection or dwell no longer holds are dropped.
 * Completion entries are filtered locally as the word grows, and details and documentation are
 * shown in popup labels beside the list or near the line.
 */
#include "editing/orlCodeInsight.h"

#include "editing/orlLspPositions.h"
#include "editing/orlPascalTokenizer.h"
#include "editing/orlQScintilla.h"
#include "insight/orlLspAnswers.h"
#include "ui/zphIcons.h"

#include <QApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

// Pictures of the list, by the number Scintilla knows them by.
enum TPicture { Routine = 1, Variable, Field, Type, Constant, Keyword, Unit };

// Maps an LSP CompletionItemKind number to a registered picture; 0 leaves the entry without one.
int PictureOf(int completionKind) {
  switch (completionKind) {
  case 2:
  case 3:
  case 4:
    return Routine; // method, function, constructor
  case 5:
  case 10:
    return Field; // field, property
  case 6:
    return Variable;
  case 7:
  case 8:
  case 13:
  case 22:
  case 25:
    return Type; // class, interface, enum, struct, type parameter
  case 9:
    return Unit; // module
  case 12:
  case 20:
  case 21:
    return Constant; // value, enum member, constant
  case 14:
    return Keyword;
  default:
    return 0;
  }
}

// Bytes from 0x80 count, so every byte of a UTF-8 multi-byte character is taken as part of a word.
bool IsIdentifierChar(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// A documentation value (a string, a MarkupContent or a list of marked strings) as rich text.
QString DocumentationHtml(const QJsonValue &value) {
  QString markdown;
  if (value.isString()) {
    markdown = value.toString();
  } else if (value.isObject()) {
    const QJsonObject o = value.toObject();
    // Plain text is escaped with its line breaks kept and returned as is; any other kind is
    // treated as Markdown.
    markdown = o.value(QLatin1String("kind")).toString() == QLatin1String("plaintext")
                   ? o.value(QLatin1String("value"))
                         .toString()
                         .toHtmlEscaped()
                         .replace(u'\n', QStringLiteral("<br>"))
                   : o.value(QLatin1String("value")).toString();
    if (o.value(QLatin1String("kind")).toString() == QLatin1String("plaintext")) return markdown;
    // An object with a language is a code snippet, so it is fenced as a Markdown code block.
    if (o.contains(QLatin1String("language")))
      markdown = QStringLiteral("```\n") + markdown + QStringLiteral("\n```");
  } else if (value.isArray()) {
    QStringList parts;
    for (const QJsonValue &v : value.toArray())
      parts << DocumentationHtml(v);
    // Each list entry is converted on its own, and the parts are joined with horizontal rules.
    return parts.join(QStringLiteral("<hr>"));
  }
  if (markdown.trimmed().isEmpty()) return {};
  QTextDocument document;
  document.setMarkdown(markdown);
  // The fragment only: the tip's own font and colours stay.
  QString html = document.toHtml();
  // Qt's full HTML document is cut down to what lies between the end of the body tag and the
  // closing body tag.
  const qsizetype body = html.indexOf(QLatin1String("<body"));
  if (body >= 0) {
    html = html.mid(html.indexOf(u'>', body) + 1);
    html.chop(html.size() - html.lastIndexOf(QLatin1String("</body>")));
  }
  return html;
}

QLabel *MakePopup(QWidget *editor) {
  // Parented to the editor, so it is deleted with it.
  auto *label = new QLabel(editor, Qt::ToolTip | Qt::FramelessWindowHint);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  label->setMargin(6);
  label->setFrameShape(QFrame::Box);
  label->setPalette(QToolTip::palette());
  label->setAutoFillBackground(true);
  label->setFont(QToolTip::font());
  return label;
}

// As wide as its longest line up to a limit, wrapped beyond it.
void FitPopup(QLabel *label) {
  constexpr int MaxWidth = 560;
  // Limits from an earlier fit are cleared first; otherwise a popup once fixed at MaxWidth would
  // stay that wide for short text.
  label->setMinimumWidth(0);
  label->setMaximumWidth(QWIDGETSIZE_MAX);
  label->setWordWrap(false);
  label->adjustSize();
  if (label->width() > MaxWidth) {
    label->setWordWrap(true);
    label->setFixedWidth(MaxWidth);
    label->adjustSize();
  }
}

} // namespace

TorlCodeInsight::TorlCodeInsight(QsciScintilla *editor, TorlLspDocumentSync *sync)
    : QObject(editor), FEditor(editor), FSync(sync) {
  // Of finds this object by this name among the editor's direct children.
  setObjectName(QStringLiteral("CodeInsight"));
  editor->installEventFilter(this);
  FAutoTimer = new QTimer(this);
  FAutoTimer->setSingleShot(true);
  // 300 ms by default; SetAutoCompletion replaces it.
  FAutoTimer->setInterval(300);
  connect(FAutoTimer, &QTimer::timeout, this, [this] { RequestCompletion(false); });
  connect(editor, &QsciScintillaBase::SCN_CHARADDED, this, &TorlCodeInsight::CharAdded);
  connect(editor, &QsciScintillaBase::SCN_AUTOCSELECTIONCHANGE, this, [this](const char *, int, int) {
    // Scintilla's current index lines up with FShown because the list is shown in custom order,
    // unsorted.
    SelectionChanged(int(FEditor->SendScintilla(QsciScintilla::SCI_AUTOCGETCURRENT)));
  });
  connect(editor, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, [this] {
    HideDetail();
    FShownLabels.clear();
  });
  connect(editor, qOverload<const char *, int, int, int>(&QsciScintillaBase::SCN_AUTOCCOMPLETED), this,
          [this](const char *, int, int, int) {
            HideDetail();
            FShownLabels.clear();
          });
  // With the list open, a changed word at the same start refilters it after this notification
  // returns. The hint hides once the caret reaches or passes back over its '(' or leaves that
  // line.
  connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
    if (CompletionListVisible()) {
      long start = 0;
      const QString word = WordBefore(FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), &start);
      if (start == FWordStart && word != FLastFilter)
        QTimer::singleShot(0, this, &TorlCodeInsight::ShowFiltered);
    }
    if (SignatureHintVisible()) {
      const long caret = FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
      const auto line = [this](long pos) {
        return FEditor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
      };
      if (caret <= FSignatureStart || line(caret) != line(FSignatureStart)) HideSignature();
    }
  });
  connect(editor, &QsciScintillaBase::SCN_DWELLSTART, this, &TorlCodeInsight::Dwell);
  connect(editor, &QsciScintillaBase::SCN_DWELLEND, this, [this](int, int, int) {
    // Ending the dwell makes a late hover answer be dropped, and a pending one is aborted.
    FDwelling = false;
    if (FHoverReply) FHoverReply->Abort();
  });
  editor->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, 500L);
  RegisterPictures();
}

TorlCodeInsight::~TorlCodeInsight() {
  // QPointer is null for replies already gone, so only pending ones are aborted.
  for (const QPointer<TorlLspReply> &reply : {FCompletionReply, FResolveReply, FSignatureReply, FHoverReply})
    if (reply) reply->Abort();
}

TorlCodeInsight *TorlCodeInsight::Of(QsciScintilla *editor) {
  return editor
             ? editor->findChild<TorlCodeInsight *>(QStringLiteral("CodeInsight"), Qt::FindDirectChildrenOnly)
             : nullptr;
}

TorlLspClient *TorlCodeInsight::Client() const {
  // Without a path there is no client, which makes each request here return early.
  return FSync && !FSync->Path().isEmpty() ? FSync->Client() : nullptr;
}

void TorlCodeInsight::SetAutoCompletion(bool on, int delayMs) {
  FAuto = on;
  // A negative delay counts as 0.
  FAutoTimer->setInterval(std::max(0, delayMs));
  if (!on) FAutoTimer->stop();
}

void TorlCodeInsight::RegisterPictures() {
  const struct {
    int Number;
    const char *Name;
  } pictures[] = {{Routine, "insight-routine"},
                  {Variable, "insight-variable"},
                  {Field, "insight-field"},
                  {Type, "insight-type"},
                  {Constant, "insight-constant"},
                  {Keyword, "insight-keyword"},
                  {Unit, "unit"}};
  const int size = 16;
  for (const auto &p : pictures) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    zphIcon(QLatin1String(p.Name)).paint(&painter, QRect(0, 0, size, size));
    painter.end();
    // Registered under the TPicture numbers that list entries name after their type separator.
    FEditor->registerImage(p.Number, image);
  }
}

bool TorlCodeInsight::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FEditor) {
    // KeyPress returning true swallows the key before the editor sees it.
    if (event->type() == QEvent::KeyPress) return KeyPress(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusOut) {
      HideSignature();
      HideDetail();
    }
  }
  return QObject::eventFilter(watched, event);
}

bool TorlCodeInsight::KeyPress(QKeyEvent *event) {
  // Only Ctrl, Shift and Alt count, so other modifiers such as keypad do not block the shortcuts.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (mods == Qt::ControlModifier && event->key() == Qt::Key_Space) {
    Complete();
    return true;
  }
  if (SignatureHintVisible() && !CompletionListVisible() && mods == Qt::NoModifier) {
    if (event->key() == Qt::Key_Escape) {
      HideSignature();
      return true;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && FSignatures.size() > 1) {
      const int n = int(FSignatures.size());
      // Adding n - 1 steps back without going negative: with 3 signatures, Up from 0 gives 2 and
      // Down from 2 gives 0.
      FActiveSignature = (FActiveSignature + (event->key() == Qt::Key_Down ? 1 : n - 1)) % n;
      ShowSignature();
      return true;
    }
  }
  return false;
}

// Walks back over identifier bytes, never past the line start. With the caret right after
// "foo.ba", start lands on "b", the word is "ba" and the byte before start is the dot.
QString TorlCodeInsight::WordBefore(long position, long *start) const {
  const long lineStart = FEditor->SendScintilla(
      QsciScintilla::SCI_POSITIONFROMLINE,
      FEditor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
  long p = position;
  while (p > lineStart &&
         IsIdentifierChar(int(FEditor->SendScintilla(QsciScintilla::SCI_GETCHARAT, p - 1) & 0xFF)))
    --p;
  *start = p;
  if (p == position) return {};
  // Positions are byte offsets, so the range is read as bytes and decoded as UTF-8.
  QByteArray bytes(int(position - p), Qt::Uninitialized);
  FEditor->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, p, position, bytes.data());
  return QString::fromUtf8(bytes);
}

// ---- Completion ----

bool TorlCodeInsight::CompletionListVisible() const {
  return FEditor->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) != 0;
}

void TorlCodeInsight::CharAdded(int ch) {
  if (!Client()) return;
  if (ch == '(' || ch == ',') {
    // The '(' is already inserted, so caret - 1 is its position; it anchors the hint and decides
    // when it hides.
    if (ch == '(') FSignatureStart = FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS) - 1;
    // A ',' asks again only while a hint is shown, so the active parameter moves on.
    if (ch == '(' || SignatureHintVisible()) RequestSignature();
  } else if (ch == ')') {
    HideSignature();
  }
  if (!FAuto) return;
  // A "." also ends a list that is open (it is one of its stop characters) before it opens the next.
  if (ch == '.') {
    FAutoTimer->start();
  } else if (IsIdentifierChar(ch)) {
    if (CompletionListVisible()) return; // the list filters itself as the word grows
    long start = 0;
    const QString word = WordBefore(FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), &start);
    // A word right after a dot triggers at any length; otherwise it needs AutoTriggerLength
    // characters.
    const bool afterDot = start > 0 && FEditor->SendScintilla(QsciScintilla::SCI_GETCHARAT, start - 1) == '.';
    // A number is no identifier.
    if ((word.size() >= AutoTriggerLength || afterDot) && !word.front().isDigit())
      FAutoTimer->start();
    else
      FAutoTimer->stop();
  } else {
    FAutoTimer->stop();
  }
}

void TorlCodeInsight::Complete() {
  RequestCompletion(true);
}

void TorlCodeInsight::RequestCompletion(bool explicitly) {
  FAutoTimer->stop();
  TorlLspClient *client = Client();
  if (!client) return;
  const long caret = FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  long start = 0;
  const QString word = WordBefore(caret, &start);
  const bool afterDot = start > 0 && FEditor->SendScintilla(QsciScintilla::SCI_GETCHARAT, start - 1) == '.';
  // The timer path checks length and dot again, because the caret may have moved during the delay.
  if (!explicitly && !afterDot && word.size() < AutoTriggerLength) return;
  // Words typed in comments and strings are no code to complete unasked.
  if (!explicitly && caret > 0) {
    // Styles come lazily with painting; the word just typed may not have its own yet.
    FEditor->SendScintilla(QsciScintilla::SCI_COLOURISE,
                           FEditor->SendScintilla(QsciScintilla::SCI_GETENDSTYLED), caret);
    // The style of the byte just before the caret decides whether the word is code.
    const auto kind = TorlPascalTokenKind(FEditor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, caret - 1));
    if (kind == TorlPascalTokenKind::Comment || kind == TorlPascalTokenKind::String ||
        kind == TorlPascalTokenKind::Directive || kind == TorlPascalTokenKind::Char)
      return;
  }
  if (FCompletionReply) FCompletionReply->Abort();
  const auto p = OrlLspPositions::FromOffset(FEditor, caret);
  QJsonObject params = TorlLspClient::PositionParams(FSync->Path(), p.Line, p.Character);
  // LSP trigger kind 2 with "." is sent only right after a dot with no word typed yet; otherwise
  // kind 1, invoked.
  params.insert(QStringLiteral("context"),
                afterDot && word.isEmpty()
                    ? QJsonObject{{QStringLiteral("triggerKind"), 2},
                                  {QStringLiteral("triggerCharacter"), QStringLiteral(".")}}
                    : QJsonObject{{QStringLiteral("triggerKind"), 1}});
  FCompletionReply = client->Request(QStringLiteral("textDocument/completion"), params, FSync->Path());
  // start is captured so that the answer stays tied to the word the request was made for.
  connect(FCompletionReply, &TorlLspReply::Finished, this,
          [this, start](const QJsonValue &result) { CompletionArrived(result, start); });
}

void TorlCodeInsight::CompletionArrived(const QJsonValue &result, long start) {
  FItems = OrlLspAnswers::CompletionEntries(result);
  FWordStart = start;
  // A control character is never a word from WordBefore, so the first ShowFiltered always builds
  // the list.
  FLastFilter = QStringLiteral("\x01"); // nothing shown yet
  ShowFiltered();
}

void TorlCodeInsight::ShowFiltered() {
  const long caret = FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  long start = 0;
  const QString word = WordBefore(caret, &start);
  // A different word start means the caret is now in another word, so the answer is stale and the
  // list closes.
  if (FItems.isEmpty() || start != FWordStart) {
    if (CompletionListVisible()) FEditor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
    return;
  }
  // Same word with the list still open: nothing to rebuild.
  if (word == FLastFilter && CompletionListVisible()) return;
  FLastFilter = word;
  FShown.clear();
  for (int i = 0; i < FItems.size(); ++i)
    if (FItems[i].Label.startsWith(word, Qt::CaseInsensitive)) FShown << i;
  // Nothing starts so: entries that hold the word anywhere.
  if (FShown.isEmpty() && !word.isEmpty())
    for (int i = 0; i < FItems.size(); ++i)
      if (FItems[i].Label.contains(word, Qt::CaseInsensitive)) FShown << i;
  if (FShown.isEmpty()) {
    if (CompletionListVisible()) FEditor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
    HideDetail();
    return;
  }
  QByteArray list;
  FShownLabels.clear();
  for (int i : std::as_const(FShown)) {
    const TorlCompletionEntry &item = FItems[i];
    if (!list.isEmpty()) list += '\n';
    list += item.Label.toUtf8();
    FShownLabels << item.Label;
    // Each entry is the label, the 0x1F type separator and a picture number, with entries joined
    // by newlines; the separators set below must match.
    if (const int picture = PictureOf(item.Kind)) list += '\x1F' + QByteArray::number(picture);
  }
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETSEPARATOR, long('\n'));
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETTYPESEPARATOR, long('\x1F'));
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETIGNORECASE, 1L);
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR,
                         1L);                                      // SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETORDER, 2L);    // SC_ORDER_CUSTOM
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETAUTOHIDE, 0L); // the list follows the filter here
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETCHOOSESINGLE, 0L);
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETDROPRESTOFWORD, 1L);
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETMAXHEIGHT, 12L);
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSETCANCELATSTART, 1L);
  // Any character that cannot continue an identifier ends the list without taking an entry.
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSTOPS, 0UL, " ()[]{};:,.+-*/=<>^@'\"\t#$&");
  // caret - FWordStart is the byte length already typed, which Scintilla uses to filter and to
  // replace on selection.
  FEditor->SendScintilla(QsciScintilla::SCI_AUTOCSHOW, static_cast<unsigned long>(caret - FWordStart),
                         list.constData());
  Q_EMIT CompletionShown();
  // The detail popup follows the entry selected first.
  SelectionChanged(int(FEditor->SendScintilla(QsciScintilla::SCI_AUTOCGETCURRENT)));
}

void TorlCodeInsight::SelectionChanged(int index) {
  if (index < 0 || index >= FShown.size() || !CompletionListVisible()) {
    HideDetail();
    return;
  }
  const TorlCompletionEntry &item = FItems[FShown[index]];
  // The known detail shows at once, before any documentation arrives.
  ShowDetail(item, QString());
  if (FResolveReply) FResolveReply->Abort();
  TorlLspClient *client = Client();
  if (!client) return;
  const QJsonObject raw = item.Raw.toObject();
  if (raw.contains(QLatin1String("documentation"))) {
    ShowDetail(item, DocumentationHtml(raw.value(QLatin1String("documentation"))));
    return;
  }
  // Entries without documentation are resolved; the answer is used only if the same entry is still
  // selected in an open list.
  FResolveReply = client->Request(QStringLiteral("completionItem/resolve"), raw);
  const int wanted = FShown[index];
  connect(FResolveReply, &TorlLspReply::Finished, this, [this, wanted](const QJsonValue &result) {
    const int current = int(FEditor->SendScintilla(QsciScintilla::SCI_AUTOCGETCURRENT));
    if (!CompletionListVisible() || current < 0 || current >= FShown.size() || FShown[current] != wanted)
      return;
    const QJsonObject o = result.toObject();
    TorlCompletionEntry item = FItems[wanted];
    if (o.contains(QLatin1String("detail"))) item.Detail = o.value(QLatin1String("detail")).toString();
    ShowDetail(item, DocumentationHtml(o.value(QLatin1String("documentation"))));
  });
}

void TorlCodeInsight::ShowDetail(const TorlCompletionEntry &item, const QString &documentation) {
  if (item.Detail.isEmpty() && documentation.isEmpty()) {
    HideDetail();
    return;
  }
  if (!FDetail) FDetail = MakePopup(FEditor);
  QString html;
  if (!item.Detail.isEmpty()) html = QStringLiteral("<code>%1</code>").arg(item.Detail.toHtmlEscaped());
  // Overloads is the number of other entries folded into this one.
  if (item.Overloads > 0)
    html += QStringLiteral("<br><i>") +
            (item.Overloads == 1 ? tr("(1 more overload)") : tr("(%1 more overloads)").arg(item.Overloads)) +
            QStringLiteral("</i>");
  if (!documentation.isEmpty()) html += (html.isEmpty() ? QString() : QStringLiteral("<hr>")) + documentation;
  FDetail->setText(html);
  FitPopup(FDetail);
  // Beside the list where there is room, else below the caret's line.
  QRect list;
  // The visible QListWidget child is taken as the completion list; with none visible, the popup
  // goes below the caret.
  for (QListWidget *w : FEditor->findChildren<QListWidget *>())
    if (w->isVisible()) list = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  QPoint at;
  if (list.isValid()) {
    at = list.topRight() + QPoint(4, 0);
    const QScreen *screen = QApplication::screenAt(list.center());
    // If it would pass the screen's right edge, it moves to the list's left side.
    if (screen && at.x() + FDetail->width() > screen->availableGeometry().right())
      at = QPoint(list.left() - FDetail->width() - 4, list.top());
  } else {
    const long caret = FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    at = FEditor->viewport()->mapToGlobal(
        QPoint(int(FEditor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0L, caret)),
               int(FEditor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L, caret)) +
                   int(FEditor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0L)) * 13));
  }
  FDetail->move(at);
  FDetail->show();
}

void TorlCodeInsight::HideDetail() {
  if (FDetail) FDetail->hide();
  if (FResolveReply) FResolveReply->Abort();
}

// ---- Parameter hints ----

bool TorlCodeInsight::SignatureHintVisible() const {
  return FHint && FHint->isVisible();
}

QString TorlCodeInsight::SignatureHintText() const {
  return SignatureHintVisible() ? FHint->text() : QString();
}

void TorlCodeInsight::RequestSignature() {
  TorlLspClient *client = Client();
  if (!client) return;
  if (FSignatureReply) FSignatureReply->Abort();
  const auto p =
      OrlLspPositions::FromOffset(FEditor, FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
  FSignatureReply =
      client->Request(QStringLiteral("textDocument/signatureHelp"),
                      TorlLspClient::PositionParams(FSync->Path(), p.Line, p.Character), FSync->Path());
  connect(FSignatureReply, &TorlLspReply::Finished, this, &TorlCodeInsight::SignatureArrived);
}

void TorlCodeInsight::SignatureArrived(const QJsonValue &result) {
  const QJsonObject help = result.toObject();
  const QJsonArray signatures = help.value(QLatin1String("signatures")).toArray();
  if (signatures.isEmpty()) {
    HideSignature();
    return;
  }
  // Stepping through overloads keeps its place while the parameter moves on.
  const bool same = signatures == FSignatures && SignatureHintVisible();
  FSignatures = signatures;
  if (!same)
    FActiveSignature =
        std::clamp(help.value(QLatin1String("activeSignature")).toInt(), 0, int(signatures.size()) - 1);
  FActiveParameter = help.value(QLatin1String("activeParameter")).toInt();
  ShowSignature();
}

void TorlCodeInsight::ShowSignature() {
  const QJsonObject signature = FSignatures.at(FActiveSignature).toObject();
  const TorlSignatureParts parts = OrlLspAnswers::SignatureParts(signature, FActiveParameter);
  QString html;
  if (FSignatures.size() > 1)
    html = QStringLiteral("<a href=\"up\">&#9650;</a> %1/%2 <a href=\"down\">&#9660;</a>&nbsp; ")
               .arg(FActiveSignature + 1)
               .arg(FSignatures.size());
  html +=
      QStringLiteral("<code>%1<b>%2</b>%3</code>")
          .arg(parts.Before.toHtmlEscaped(), parts.Parameter.toHtmlEscaped(), parts.After.toHtmlEscaped());
  const QString documentation = DocumentationHtml(signature.value(QLatin1String("documentation")));
  if (!documentation.isEmpty()) html += QStringLiteral("<hr>") + documentation;

  if (!FHint) {
    FHint = MakePopup(FEditor);
    FHint->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The arrow links step through overloads the same way as Up and Down.
    connect(FHint, &QLabel::linkActivated, this, [this](const QString &link) {
      const int n = int(FSignatures.size());
      if (n < 2) return;
      FActiveSignature = (FActiveSignature + (link == QLatin1String("down") ? 1 : n - 1)) % n;
      ShowSignature();
    });
  }
  FHint->setText(html);
  FitPopup(FHint);
  const long anchor =
      FSignatureStart >= 0 ? FSignatureStart : FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  const int x = int(FEditor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0L, anchor));
  const int y = int(FEditor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L, anchor));
  // Above the line, so that it never covers the completion list below it.
  QPoint at = FEditor->viewport()->mapToGlobal(QPoint(x, y - FHint->height() - 2));
  // If that would go above the editor's top edge, the hint goes below the line instead.
  if (at.y() < FEditor->mapToGlobal(QPoint(0, 0)).y())
    at.setY(FEditor->viewport()->mapToGlobal(QPoint(x, y)).y() +
            int(FEditor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0L)) + 2);
  FHint->move(at);
  FHint->show();
  Q_EMIT SignatureHintShown();
}

void TorlCodeInsight::HideSignature() {
  if (FSignatureReply) FSignatureReply->Abort();
  if (FHint) FHint->hide();
  // Clearing FSignatures makes the next answer count as new, so it takes the server's active
  // signature.
  FSignatures = QJsonArray();
}

// ---- Hover ----

void TorlCodeInsight::Dwell(int position, int x, int y) {
  TorlLspClient *client = Client();
  if (!client || position < 0 || CompletionListVisible()) return;
  // Only a dwell over an identifier byte asks for hover.
  if (!IsIdentifierChar(int(FEditor->SendScintilla(QsciScintilla::SCI_GETCHARAT, position) & 0xFF))) return;
  FDwelling = true;
  if (FHoverReply) FHoverReply->Abort();
  const auto p = OrlLspPositions::FromOffset(FEditor, position);
  FHoverReply =
      client->Request(QStringLiteral("textDocument/hover"),
                      TorlLspClient::PositionParams(FSync->Path(), p.Line, p.Character), FSync->Path());
  connect(FHoverReply, &TorlLspReply::Finished, this,
          [this, x, y](const QJsonValue &result) { HoverArrived(result, x, y); });
}

void TorlCodeInsight::HoverArrived(const QJsonValue &result, int x, int y) {
  // The mouse moved on, or another tip (a compile message) is shown there.
  if (!FDwelling || QToolTip::isVisible()) return;
  const QString html = DocumentationHtml(result.toObject().value(QLatin1String("contents")));
  if (html.isEmpty()) return;
  // The tip is placed at the dwell point the request was made for, not at the current mouse
  // position.
  QToolTip::showText(FEditor->viewport()->mapToGlobal(QPoint(x, y)), html, FEditor);
  Q_EMIT HoverShown(html);
}
