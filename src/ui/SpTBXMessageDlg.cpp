/*
 * Builds and runs the program's message boxes. MessageDialogWithCheckBox first forces the button
 * set and kind into the supported ones. With a display, it lays out a picture (none for the custom
 * kind), the wrapped text, an optional check box and the buttons from AddButtons, widening the box
 * for long words and lengthening it for long text, then centres it and returns exec's modal
 * result. The pictures are drawn once from SVG resources into a static array that SetErrorPicture
 * can overwrite.
 */
#include "ui/SpTBXMessageDlg.h"

#include "ui/zphForm.h"
#include "ui/zphHeadless.h"
#include "ui/zphTranslate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QSvgRenderer>
#include <cstdio>

// Written only by the check box's click handler and never reset here, so it holds the last clicked
// state from whichever box was shown.
bool MessageBoxChecked = false;

namespace {

const int KPictureLeft = 20, KPictureTop = 23, KPictureSize = 33;
// Client width is 285 before any widening for long words.
const int KBaseClientHeight = 141, KClientWidth = 261 + 24;
// The text starts at 23, so text up to 52 pixels high (23 + 52 + 4 = 79) adds no height.
const int KButtonsTop = 79;
// Texts taller than this scroll off in no box: the box grows instead, up to this height.
const int KMaxTextHeight = 480;
const int KMaxExtraWidth = 440;

// Renders an SVG resource into a transparent 33-pixel square pixmap.
QPixmap DrawPicture(const char *resource) {
  QPixmap pixmap(KPictureSize, KPictureSize);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(QString::fromLatin1(resource));
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

// kind indexes the array directly, so only the four picture kinds 0 to 3 may reach it; the dialog
// never calls it for mtCustom. The array is built on the first call.
QPixmap &Picture(int kind) {
  static QPixmap pictures[4] = {DrawPicture(":/ui/warning.svg"), DrawPicture(":/ui/error.svg"),
                                DrawPicture(":/ui/info.svg"), DrawPicture(":/ui/confirm.svg")};
  return pictures[kind];
}

void SetPicture(int kind, const QPixmap &picture) {
  if (!picture.isNull()) Picture(kind) = picture;
}

QString Title(int kind) {
  switch (kind) {
  case mtWarning:
    return TranslateText(QStringLiteral("Warning"));
  case mtError:
    return TranslateText(QStringLiteral("Error"));
  case mtInformation:
    return TranslateText(QStringLiteral("Information"));
  case mtConfirmation:
    return TranslateText(QStringLiteral("Confirm"));
  default:
    // mtCustom and any other value take the application's display name as the title.
    return QApplication::applicationDisplayName();
  }
}

bool Supported(int buttons) {
  return buttons == mbOKOnly || buttons == mbYesNo || buttons == mbOKCancel || buttons == mbYesNoCancel;
}

// For example, mbYesNoCancel (11) has the Cancel bit 8 set and answers mrCancel, while mbOKOnly
// (4) falls through to mrOk.
int HeadlessAnswer(int buttons) {
  if (buttons == mbYesNo) return mrNo;
  if (buttons & mbCancel) return mrCancel;
  return mrOk;
}

// The box closes only through its buttons (and Escape, where a button answers it).
class TzphMessageForm : public TZephrinForm {
public:
  using TZephrinForm::TZephrinForm;

protected:
  void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace

void SetErrorPicture(const QPixmap &picture) {
  SetPicture(mtError, picture);
}

int MessageDialog(const QString &text, int kind, int buttons) {
  return MessageDialogWithCheckBox(text, kind, buttons, QString(), false);
}

// The buttons of a set in three places from the right edge; unused places stay hidden.
static void AddButtons(const IzphControlFactory &f, int buttons, int wider, int buttonsTop, bool withCheck) {
  // Three slots at lefts 9, 90 and 171, shifted by wider, each 75 pixels wide with 6 pixels
  // between. All are created hidden, and use() shows only the ones the set needs.
  TSpTBXButton *buttonAt[3];
  const int lefts[3] = {9 + wider, 90 + wider, 171 + wider};
  for (int i = 0; i < 3; ++i) {
    buttonAt[i] = f->Button()
                      ->Bounds(lefts[i], buttonsTop, 75, 25)
                      ->Cursor(Qt::PointingHandCursor)
                      ->Anchors(akRight | akBottom)
                      ->TabOrder(i + (withCheck ? 1 : 0))
                      ->Control();
    buttonAt[i]->hide();
  }
  const auto use = [&buttonAt](int index, const char *caption, int result, bool isDefault, bool isCancel) {
    TSpTBXButton *b = buttonAt[index];
    b->setText(TranslateText(QString::fromLatin1(caption)));
    b->ModalResult = result;
    b->setDefault(isDefault);
    b->Cancel = isCancel;
    b->show();
  };
  // OK-only uses the middle slot, two-button sets use the right two, and Yes/No/Cancel fills all
  // three. Only the button marked Cancel answers Escape: No in the Yes/No set, Cancel where one
  // exists, and none in the OK-only set.
  switch (buttons) {
  case mbOKOnly:
    use(1, "&OK", mrOk, true, false);
    break;
  case mbYesNo:
    use(1, "&Yes", mrYes, true, false);
    use(2, "&No", mrNo, false, true);
    break;
  case mbOKCancel:
    use(1, "&OK", mrOk, true, false);
    use(2, "&Cancel", mrCancel, false, true);
    break;
  default: // Yes, No, Cancel
    use(0, "&Yes", mrYes, true, false);
    use(1, "&No", mrNo, false, false);
    use(2, "&Cancel", mrCancel, false, true);
    break;
  }
}

int MessageDialogWithCheckBox(const QString &text, int kind, int buttons, const QString &checkCaption,
                              bool checked) {
  // Any other set would leave the box without a way to close: it gets the OK button.
  if (!Supported(buttons)) buttons = mbOKOnly;
  // Out-of-range kinds become mtCustom, which also keeps Picture's index within its four entries.
  if (kind < mtWarning || kind > mtCustom) kind = mtCustom;
  if (IsHeadless()) {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(Title(kind)), qUtf8Printable(text));
    return HeadlessAnswer(buttons);
  }

  TzphMessageForm form;
  form.setObjectName(QStringLiteral("MessageBox"));
  form.TitleBar()->SetCaptionButtons(false, false, false);
  form.TitleBar()->SetFixedSize(true);
  form.TitleBar()->SetCaption(Title(kind));
  form.SetSize(KClientWidth, KBaseClientHeight);
  TSpTBXPanel *panel = form.Factory()->Panel()->Borders(false)->Align(TzphAlign::alClient)->Control();
  auto f = form.Factory()->WithParent(panel);

  TSpTBXLabel *label = f->Label()->Bounds(68, 23, 180, 19)->Caption(text)->Control();
  label->setObjectName(QStringLiteral("MessageText"));
  label->setTextFormat(Qt::PlainText); // a message naming "<file>" shows as written
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A custom box has no picture, so the text moves left to 20 and its column widens from 180 to
  // 200.
  if (kind == mtCustom) {
    label->move(20, 23);
    label->resize(label->width() + 20, label->height());
  } else {
    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setGeometry(KPictureLeft, KPictureTop, KPictureSize, KPictureSize);
    picture->setPixmap(Picture(kind));
    picture->setScaledContents(true);
  }
  // A word too wide for the text's column (a long path) widens the box rather than being cut off;
  // the buttons keep their place at its right edge.
  int widest = 0;
  // Example: a 260-pixel path in a 180-pixel column gives widest 262 and wider 82. The box becomes
  // 367 wide and the buttons shift 82 pixels right. The widening is capped at 440.
  for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    widest = qMax(widest, label->fontMetrics().horizontalAdvance(word) + 2);
  const int wider = qBound(0, widest - label->width(), KMaxExtraWidth);
  label->resize(label->width() + wider, label->height());
  // A long text makes the box taller rather than running under the buttons.
  const int textHeight = qMin(label->heightForWidth(label->width()), KMaxTextHeight);
  // Example: text 100 pixels high gives extra = 23 + 100 + 4 − 79 = 48, so the check box and
  // buttons drop by 48 and the box grows by 48.
  const int extra = qMax(0, 23 + textHeight + 4 - KButtonsTop);
  label->resize(label->width(), qMax(19, textHeight));

  // The check box is created even without a caption and is hidden below in that case.
  TSpTBXCheckBox *check = f->CheckBox()
                              ->Bounds(68, KButtonsTop + extra, 180, 21)
                              ->Cursor(Qt::PointingHandCursor)
                              ->Caption(checkCaption)
                              ->OnClick([](QObject *sender) {
                                MessageBoxChecked = static_cast<TSpTBXCheckBox *>(sender)->isChecked();
                              })
                              ->Control();
  check->setChecked(checked);
  int buttonsTop = KButtonsTop + extra;
  int clientHeight = KBaseClientHeight + extra;
  const bool withCheck = !checkCaption.isEmpty();
  if (withCheck) {
    // Only widens the check box to fit its caption; it never narrows below the set 180.
    check->resize(qMax(check->width(), check->sizeHint().width()), check->height()); // auto-size
    SetTabOrder(check, 0);
    // The buttons go 4 pixels below the check box, and the box grows by the check box's height
    // plus 4.
    buttonsTop = check->y() + check->height() + 4;
    clientHeight += check->height() + 4;
  } else {
    check->hide();
  }
  form.SetSize(KClientWidth + wider, clientHeight);

  AddButtons(f, buttons, wider, buttonsTop, withCheck);

  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    form.move(area.x() + (area.width() - form.width()) / 2, area.y() + (area.height() - form.height()) / 2);
  }
  // exec returns the modal result of the pressed button; the form ignores close events, so only a
  // button or Escape ends it.
  return form.exec();
}
