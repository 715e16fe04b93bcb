/*
 * Measures the captions of a widget tree against the room their controls give them, and lists
 * named actions that lack a picture. ClippedTexts visits every descendant once. For each kind of
 * control it picks the text, the usable width and the usable height, and measures with the
 * control's own font metrics. Each shortfall goes into the list through Describe, so an empty list
 * means everything fits.
 */
#include "TextRoomCheck.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace {

// Formats one fault as the class, text, object name and width, then the window's object name (its
// class name when it has none), then the reason.
QString Describe(const QWidget *w, const QString &text, const QString &what) {
  return QStringLiteral("%1 \"%2\" (%3, %4 px wide in %5): %6")
      .arg(QString::fromLatin1(w->metaObject()->className()), text, w->objectName())
      .arg(w->width())
      .arg(w->window()->objectName().isEmpty() ? QString::fromLatin1(w->window()->metaObject()->className())
                                               : w->window()->objectName(),
           what);
}

// A multi-line caption needs only the room of its widest line; an empty text gives 0.
int Widest(const QFontMetrics &fm, const QString &text) {
  int widest = 0;
  for (const QString &line : text.split(u'\n'))
    widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// Mnemonic ampersands go but escaped ones stay: "&&" is parked as a control character first, so
// "&Save && Exit" becomes "Save & Exit".
QString Plain(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

} // namespace

QStringList ClippedTexts(const QWidget *root) {
  QStringList faults;
  for (const QWidget *w : root->findChildren<QWidget *>()) {
    // Hidden controls and separate windows are skipped, with visibility judged against the
    // top-level window.
    if (!w->isVisibleTo(root->window()) || w->isWindow()) continue;
    QString text;
    int room = 0, height = w->height();
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
      text = label->text();
      // Rich text is laid out as HTML, which plain font metrics would not match.
      if (text.isEmpty() || label->textFormat() == Qt::RichText ||
          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        continue;
      // The usable area is the contents rect shrunk by the label's margin on every side.
      const QRect inner = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                         -label->margin());
      // Wrapped labels are judged by the height they need at their width and by their longest
      // word, and then skip the checks below.
      if (label->wordWrap()) {
        if (label->heightForWidth(label->width()) > label->height())
          faults << Describe(w, text, QStringLiteral("wrapped text taller than the label"));
        // A single word wider than the label would still be cut.
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
          if (label->fontMetrics().horizontalAdvance(word) > inner.width())
            faults << Describe(w, word, QStringLiteral("word wider than the label"));
        continue;
      }
      room = inner.width();
      height = inner.height();
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
      text = Plain(button->text());
      if (text.isEmpty()) continue;
      QStyleOptionButton option;
      option.initFrom(button);
      const int icon = button->icon().isNull() ? 0 : button->iconSize().width();
      // Check boxes and radio buttons lose their indicator and its spacing, and push buttons lose
      // a fixed 8 px. Any icon's width comes off as well, and other button kinds are not checked.
      if (qobject_cast<const QCheckBox *>(button))
        room = w->width() - w->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, w) -
               w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, w) - icon;
      else if (qobject_cast<const QRadioButton *>(button))
        room = w->width() - w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, w) -
               w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, w) - icon;
      else if (qobject_cast<const QPushButton *>(button))
        room = w->width() - 8 - icon; // a frame and the least padding on either side
      else
        continue;
    } else {
      continue;
    }
    const QFontMetrics fm = w->fontMetrics();
    const int needed = Widest(fm, text);
    if (needed > room)
      faults << Describe(w, text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(room));
    // Each line needs one font height, so two lines at a height of 16 need 32 px.
    if (fm.height() * int(text.count(u'\n') + 1) > height)
      faults << Describe(w, text,
                         QStringLiteral("needs %1 px of height, has %2").arg(fm.height()).arg(height));
    // right() is x + width - 1, so a 51 px control at x 150 in a 200 px parent has right 200 and
    // is reported.
    if (const QWidget *parent = w->parentWidget(); parent && w->geometry().right() >= parent->width())
      faults << Describe(w, text, QStringLiteral("reaches past its parent's right edge"));
  }
  return faults;
}

QStringList ActionsWithoutPictures(const QWidget *root, const QStringList &names) {
  QStringList faults;
  for (const QString &name : names) {
    // Searches recursively by object name, and the faults keep the order of names.
    const auto *action = root->findChild<QAction *>(name);
    if (!action)
      faults << name + QStringLiteral(": no such action");
    else if (action->icon().isNull())
      faults << name + QStringLiteral(": no picture");
  }
  return faults;
}
