/*
 * Makes controls wide enough for their texts. TextRoomNeeded measures a label's or button's text
 * with font and style metrics. FitTexts walks every widget under a root, widens the ones narrower
 * than that, and answers the most any parent must grow. SetElidedPath sets the "zphElided"
 * property, which makes TextRoomNeeded answer 0, so FitTexts leaves such labels alone.
 */
#include "ui/zphTextRoom.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>

namespace {

const int KRightMargin = 24;

QString WithoutMnemonics(QString text) {
  // Doubled ampersands, which show as one '&', wait on a placeholder while the single mnemonic
  // ampersands are removed: "Save && &Exit" becomes "Save & Exit".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

int WidestLine(const QFontMetrics &metrics, const QString &text) {
  int widest = 0;
  for (const QString &line : text.split(u'\n'))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

bool IsPlainLabel(const QLabel *label) {
  if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull()) return false;
  return label->textFormat() == Qt::PlainText ||
         (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// Controls whose own code keeps their width (a label showing an elided path) are left alone.
bool Managed(const QWidget *control) {
  return control->property("zphElided").toBool();
}

} // namespace

int TextRoomNeeded(const QWidget *control) {
  if (!control || Managed(control)) return 0;
  if (const auto *label = qobject_cast<const QLabel *>(control)) {
    if (!IsPlainLabel(label)) return 0;
    const int frame = label->frameWidth() * 2;
    const int margins =
        label->margin() * 2 + label->contentsMargins().left() + label->contentsMargins().right();
    // A 100-pixel text in a label with frame width 1 and no margins needs 100 + 2 + 1 = 103.
    return WidestLine(label->fontMetrics(), label->text()) + frame + margins + 1;
  }
  const auto *button = qobject_cast<const QAbstractButton *>(control);
  if (!button || button->text().isEmpty()) return 0;
  const QString text = WithoutMnemonics(button->text());
  const int textWidth = WidestLine(button->fontMetrics(), text);
  const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
  if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
    const bool check = qobject_cast<const QCheckBox *>(button);
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle *style = button->style();
    const int indicator = style->pixelMetric(
        check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &option, button);
    const int spacing = style->pixelMetric(
        check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, &option, button);
    return indicator + spacing + icon + textWidth + 4; // the focus frame around the text
  }
  if (qobject_cast<const QPushButton *>(button)) return textWidth + icon + 16; // frame and padding
  return 0;
}

int FitTexts(QWidget *root) {
  if (!root) return 0;
  int grow = 0;
  // findChildren searches recursively, so nested panels count too; the list is taken once, before
  // any geometry changes.
  const auto controls = root->findChildren<QWidget *>();
  for (QWidget *control : controls) {
    QWidget *parent = control->parentWidget();
    if (!parent || control->isWindow() || control->isHidden()) continue;
    const int needed = TextRoomNeeded(control);
    // Unmeasured controls (which answer 0) and those that already fit are skipped; no control is
    // ever narrowed.
    if (needed <= control->width()) continue;
    const int extra = needed - control->width();
    QRect r = control->geometry();
    if (qobject_cast<QPushButton *>(control)) {
      // Grow to the left. The buttons left of it in the same row move left only as far as they must
      // to keep their gap; when the row would then start left of where it started, the whole row
      // moves right instead and the form grows.
      QList<QWidget *> row;
      for (QWidget *sibling : parent->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (!sibling->isHidden() && sibling->y() == r.y()) row.append(sibling);
      std::sort(row.begin(), row.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
      // Taken before anything moves, so that afterwards the code can tell whether the row now
      // starts further left.
      const int rowStart = row.isEmpty() ? r.x() : std::min(row.first()->x(), r.x());
      r.setLeft(r.left() - extra);
      control->setGeometry(r);
      int limit = r.x();
      for (qsizetype i = row.indexOf(control) - 1; i >= 0; --i) {
        QWidget *left = row.at(i);
        // The gap kept is the old spacing capped at 8; for the control's neighbour, extra is added
        // back so the control's old left edge is used. Example: a control at 300, width 80,
        // needing 100 moves to 280; a neighbour at 200, width 90, had a gap of 10, kept as 8, so
        // it moves to 182.
        const int gap = std::min(8, std::max(0, row.at(i + 1)->x() + (row.at(i + 1) == control ? extra : 0) -
                                                    (left->x() + left->width())));
        if (left->x() + left->width() + gap > limit) left->move(limit - gap - left->width(), left->y());
        limit = left->x();
      }
      const int start = row.isEmpty() ? r.x() : std::min(row.first()->x(), r.x());
      // Continuing the example: the row now starts at 182 instead of 200, so every button shifts
      // right by 18, the control ends at 398, and grow covers that edge plus 24.
      if (start < rowStart) {
        int right = 0;
        for (QWidget *w : row) {
          w->move(w->x() + rowStart - start, w->y());
          right = std::max(right, w->x() + w->width());
        }
        grow = std::max(grow, right + KRightMargin - parent->width());
      }
      continue;
    }
    // A parent 400 wide with a control at 300, width 80, keeps its 20-pixel margin; widened to 120
    // the control ends at 420, so grow is 420 + 20 - 400 = 40.
    const int rightMargin = std::clamp(parent->width() - (r.x() + r.width()), 0, KRightMargin);
    r.setWidth(needed);
    control->setGeometry(r);
    grow = std::max(grow, r.x() + r.width() + rightMargin - parent->width());
  }
  return std::max(0, grow);
}

void SetElidedPath(QLabel *label, const QString &path) {
  if (!label) return;
  // Marked first, so TextRoomNeeded answers 0 and FitTexts never widens the label back toward the
  // full path.
  label->setProperty("zphElided", true);
  label->setTextFormat(Qt::PlainText);
  const int room = label->contentsRect().width() - label->margin() * 2;
  const QString shown = label->fontMetrics().elidedText(path, Qt::ElideMiddle, std::max(0, room));
  label->setText(shown);
  label->setToolTip(shown == path ? QString() : path);
}
