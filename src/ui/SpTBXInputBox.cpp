/*
 * Shows a modal one-line input box and hands back what was typed. RunInputBox builds a fixed-size
 * form with a prompt label, OK and Cancel, then asks the caller's lambda for the input control and
 * reads that control's text back only when OK ends the dialog. InputQuery supplies an edit box and
 * InputChoiceQuery a combo box, and each copies the text into value only on OK. InputBox and
 * InputChoice wrap them and return defaultValue on Cancel.
 */
#include "ui/SpTBXInputBox.h"

#include "ui/zphForm.h"
#include "ui/zphHeadless.h"
#include "ui/zphTranslate.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

namespace {

// Maximum length of the entered text. The starting value is also cut to it with left(), so a
// longer default still fits the control's MaxLength.
const int KMaxInput = 255;

// Builds the box around the input control that makeInput places on the panel, shows it and answers
// whether OK was pressed; text is the control's text then.
template <class MakeInput>
bool RunInputBox(const QString &caption, const QString &prompt, MakeInput &&makeInput, QString &text) {
  if (IsHeadless()) {
    std::fprintf(stderr, "%s: %s (no display: cancelled)\n", qUtf8Printable(caption), qUtf8Printable(prompt));
    return false;
  }
  TZephrinForm form;
  form.setObjectName(QStringLiteral("InputBox"));
  form.TitleBar()->SetCaptionButtons(false, false, false);
  form.TitleBar()->SetFixedSize(true);
  form.TitleBar()->SetCaption(caption);
  // Base client size for a one-line prompt; the height grows later by extra.
  form.SetSize(280, 119);
  TSpTBXPanel *panel = form.Factory()->Panel()->Borders(false)->Align(TzphAlign::alClient)->Control();
  auto f = form.Factory()->WithParent(panel);

  TSpTBXLabel *label = f->Label()->Bounds(26, 20, 224, 20)->Caption(prompt)->Control();
  label->setObjectName(QStringLiteral("Prompt"));
  label->setTextFormat(Qt::PlainText);
  label->setMaximumWidth(224);
  label->adjustSize(); // auto-size within the maximum width
  // A prompt wider than the box wraps at its words, and the box grows by the extra lines.
  int extra = 0;
  // Wrapping is chosen only when the auto-sized label hit its 224-pixel maximum and the unwrapped
  // prompt is wider still. For example, a prompt 300 pixels wide wraps, while a 150-pixel prompt
  // keeps its width and only gets its height set to 20.
  if (label->width() >= 224 && label->fontMetrics().horizontalAdvance(prompt) > 224) {
    label->setWordWrap(true);
    label->resize(224, 20);
    // The wrapped height is capped at 400, so extra is at most 380. A prompt of three 20-pixel
    // lines gives a height of 60 and extra of 40, which moves the buttons to 114 and the input to
    // 84.
    const int height = qMin(label->heightForWidth(224), 400);
    extra = qMax(0, height - 20);
    label->resize(224, 20 + extra);
  } else {
    label->resize(label->width(), 20);
  }

  // ModalResult makes the button end exec with mrOk, which is the value tested after exec returns;
  // Default lets Enter press it.
  f->Button()
      ->Cursor(Qt::PointingHandCursor)
      ->Caption(TranslateString("OK"))
      ->ModalResult(mrOk)
      ->Default(true)
      ->Bounds(92, 74 + extra, 75, 25);
  f->Button()
      ->Cursor(Qt::PointingHandCursor)
      ->Caption(TranslateString("Cancel"))
      ->ModalResult(mrCancel)
      ->Cancel(true)
      ->Bounds(173, 74 + extra, 75, 25);

  // The input is built last, after the label and buttons, and placed under the prompt at its own
  // hinted height. Tab order slot 0 puts it first.
  QWidget *input = makeInput(f);
  input->setGeometry(24, 44 + extra, 224, input->sizeHint().height());
  SetTabOrder(input, 0);
  // The final height adds the panel's own top offset within the form to the base 119 plus the
  // extra prompt lines.
  form.SetSize(280, panel->y() + 119 + extra);
  // Centres the form on the primary screen's available area; with no primary screen the form keeps
  // its default position.
  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    form.move(area.x() + (area.width() - form.width()) / 2, area.y() + (area.height() - form.height()) / 2);
  }
  input->setFocus();
  const bool ok = form.exec() == mrOk;
  if (ok) {
    // The text is read according to the control's type. A non-editable combo with nothing selected
    // gives an empty currentText.
    if (auto *edit = qobject_cast<QLineEdit *>(input))
      text = edit->text();
    else if (auto *combo = qobject_cast<QComboBox *>(input))
      text = combo->currentText();
  }
  return ok;
}

} // namespace

bool InputQuery(const QString &caption, const QString &prompt, QString &value) {
  QString text;
  const bool ok = RunInputBox(
      caption, prompt,
      [&value](const IzphControlFactory &f) -> QWidget * {
        // The edit starts with the value cut to 255 characters and fully selected, so typing
        // replaces it.
        TSpTBXEdit *edit = f->Edit()->Text(value.left(KMaxInput))->MaxLength(KMaxInput)->Control();
        edit->setObjectName(QStringLiteral("InputEdit"));
        edit->selectAll();
        return edit;
      },
      text);
  // value is written only on OK; after Cancel the caller's value is exactly as passed in.
  if (ok) value = text;
  return ok;
}

QString InputBox(const QString &caption, const QString &prompt, const QString &defaultValue) {
  QString value = defaultValue;
  return InputQuery(caption, prompt, value) ? value : defaultValue;
}

bool InputChoiceQuery(const QString &caption, const QString &prompt, const QStringList &items, bool editable,
                      QString &value) {
  QString text;
  const bool ok = RunInputBox(
      caption, prompt,
      [&](const IzphControlFactory &f) -> QWidget * {
        // csDropDown takes free text as well as the list; csDropDownList allows only one of the
        // items.
        TSpTBXComboBox *combo =
            f->ComboBox()
                ->Style(editable ? TzphComboBoxStyle::csDropDown : TzphComboBoxStyle::csDropDownList)
                ->Control();
        combo->setObjectName(QStringLiteral("InputCombo"));
        combo->addItems(items);
        if (editable) {
          combo->lineEdit()->setMaxLength(KMaxInput);
          combo->setEditText(value.left(KMaxInput));
        } else {
          // indexOf gives -1 when value is not among the items, and OK then returns an empty
          // string.
          combo->setCurrentIndex(int(items.indexOf(value))); // -1: nothing selected
        }
        return combo;
      },
      text);
  if (ok) value = text;
  return ok;
}

QString InputChoice(const QString &caption, const QString &prompt, const QStringList &items, bool editable,
                    const QString &defaultValue) {
  QString value = defaultValue;
  return InputChoiceQuery(caption, prompt, items, editable, value) ? value : defaultValue;
}
