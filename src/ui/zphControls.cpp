/*
 * Implements the controls and the layout helpers they share. Alignment, anchors and tab order are
 * kept as dynamic properties on each child and in one hidden TzphArranger per parent. The arranger
 * watches the parent's resize events and lays the children out again: first the anchored ones, by
 * the change in parent size, then the aligned ones, by cutting strips off the parent's contents
 * rect in the order top, bottom, left, right, client. The free functions, which the fluent
 * configurations call, find or create the arranger of the child's parent. The controls wrap Qt
 * widgets, give them default sizes and turn Qt signals and events into single handler fields such
 * as OnClick and OnChange.
 */
#include "ui/zphControls.h"

#include "ui/zphColors.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Names of the dynamic properties on children: the alignment as an int, the anchor set, and the
// parent size the anchored child was last placed against.
const char *const KAlign = "zphAlign";
const char *const KAnchors = "zphAnchors";
const char *const KAnchorParentSize = "zphAnchorParentSize";

// One per parent that has aligned or anchored children, or a tab chain of its own.
class TzphArranger : public QObject {
public:
  // Parented to the widget it serves, so it dies with it; the event filter it installs is how
  // resizes reach Arrange.
  explicit TzphArranger(QWidget *parent) : QObject(parent), FParent(parent) {
    setObjectName(QStringLiteral("zphArranger"));
    parent->installEventFilter(this);
  }

  // Finds the arranger by scanning the parent's direct children; create=false lets callers that
  // only read avoid adding one.
  static TzphArranger *Of(QWidget *parent, bool create) {
    for (QObject *child : parent->children())
      if (auto *a = dynamic_cast<TzphArranger *>(child)) return a;
    return create ? new TzphArranger(parent) : nullptr;
  }

  void Arrange() {
    // A nested call made while arranging returns at once.
    if (FArranging) return;
    FArranging = true;
    const QSize size = FParent->size();
    // Aligned children grouped by alignment value, keeping their order among the parent's
    // children.
    QList<QWidget *> aligned[6];
    for (QObject *object : FParent->children()) {
      auto *child = qobject_cast<QWidget *>(object);
      if (!child || child->isWindow()) continue;
      const auto align = GetAlign(child);
      if (align != TzphAlign::alNone) {
        aligned[int(align)].append(child);
        continue;
      }
      const QVariant ref = child->property(KAnchorParentSize);
      // Only children placed while anchored carry a reference size; all others are left where they
      // are.
      if (!ref.isValid()) continue;
      const QSize old = ref.toSize();
      // dx and dy are how much the parent has grown since the child was last placed. Example: a
      // child anchored right and bottom at (100,50) on a 300×200 parent moves to (140,70) when the
      // parent grows to 340×220; anchored left and right instead, its width grows by 40.
      const int dx = size.width() - old.width(), dy = size.height() - old.height();
      const TzphAnchors anchors = GetAnchors(child);
      QRect r = child->geometry();
      // A child anchored on both opposite sides stretches, one anchored on the far side only
      // moves, and one anchored on the near side only, or on neither, stays put.
      if ((anchors & akRight) && (anchors & akLeft))
        r.setWidth(r.width() + dx);
      else if (anchors & akRight)
        r.moveLeft(r.left() + dx);
      if ((anchors & akBottom) && (anchors & akTop))
        r.setHeight(r.height() + dy);
      else if (anchors & akBottom)
        r.moveTop(r.top() + dy);
      child->setGeometry(r);
      // The new size becomes the reference, so the next resize applies only its own difference.
      child->setProperty(KAnchorParentSize, size);
    }
    // rest starts as the area inside the parent's frame and shrinks as each strip is taken; hidden
    // children take no room.
    QRect rest = FParent->contentsRect();
    // Top strips stack downward; each keeps its own height and takes the full remaining width.
    for (QWidget *w : aligned[int(TzphAlign::alTop)]) {
      if (w->isHidden()) continue;
      w->setGeometry(rest.left(), rest.top(), rest.width(), w->height());
      rest.setTop(rest.top() + w->height());
    }
    for (QWidget *w : aligned[int(TzphAlign::alBottom)]) {
      if (w->isHidden()) continue;
      // QRect's bottom is inclusive, hence the +1. Example: with rest spanning y 0 to 99, a
      // 20-pixel child is placed at y 80 and rest then ends at y 79.
      w->setGeometry(rest.left(), rest.bottom() + 1 - w->height(), rest.width(), w->height());
      rest.setBottom(rest.bottom() - w->height());
    }
    // Left and right strips take the height left over after the top and bottom ones.
    for (QWidget *w : aligned[int(TzphAlign::alLeft)]) {
      if (w->isHidden()) continue;
      w->setGeometry(rest.left(), rest.top(), w->width(), rest.height());
      rest.setLeft(rest.left() + w->width());
    }
    for (QWidget *w : aligned[int(TzphAlign::alRight)]) {
      if (w->isHidden()) continue;
      w->setGeometry(rest.right() + 1 - w->width(), rest.top(), w->width(), rest.height());
      rest.setRight(rest.right() - w->width());
    }
    // Every client child gets the same remaining rectangle, so several of them would overlap.
    for (QWidget *w : aligned[int(TzphAlign::alClient)])
      if (!w->isHidden()) w->setGeometry(rest);
    // Cleared before descending, so the arrangers of the children below run on their own.
    FArranging = false;
    // Hidden children get no resize event, so their own children are fitted from here.
    for (QObject *object : FParent->children())
      if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow())
        if (TzphArranger *a = Of(child, false)) a->Arrange();
  }

  QList<QWidget *> TabChain() {
    // FTabList is the tab order of the direct children. Dead entries are dropped, and children not
    // yet listed are appended in their order among the parent's children.
    FTabList.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    for (QObject *object : FParent->children())
      if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow())
        if (!FTabList.contains(child)) FTabList.append(child);
    QList<QWidget *> chain;
    for (const auto &w : FTabList)
      chain.append(w.data());
    return chain;
  }

  // w and the widgets inside it, in their present focus order. A widget that hands its focus to a
  // child of its own is moved by Qt as one block.
  static QList<QWidget *> WithDescendants(QWidget *w) {
    QList<QWidget *> block{w};
    // A widget whose focus proxy is one of its own children is returned alone, since Qt moves the
    // whole block with it.
    if (QWidget *proxy = w->focusProxy(); proxy && w->isAncestorOf(proxy)) return block;
    // Walks the focus chain from w round to w again, collecting the widgets inside it.
    for (QWidget *next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain())
      if (w->isAncestorOf(next)) block.append(next);
    return block;
  }

  // Removes the child, puts it back at order clamped to 0 through the list size, then rewrites the
  // whole chain so that Qt's focus order matches. Example: with children A, B and C,
  // SetTabOrder(C, 0) gives C, A, B, and an order of 99 puts C last.
  void SetTabOrder(QWidget *child, int order) {
    TabChain();
    FTabList.removeAll(child);
    FTabList.insert(qBound(0, order, int(FTabList.size())), child);
    // Each sibling moves with the controls inside it, so a panel's edits keep their place after the
    // panel instead of falling behind the last sibling.
    QList<QWidget *> chain;
    for (const auto &w : FTabList)
      chain += WithDescendants(w.data());
    // Links each widget to the next in turn; Qt needs the pairs in sequence to build the full
    // chain.
    for (qsizetype i = 1; i < chain.size(); ++i)
      QWidget::setTabOrder(chain[i - 1], chain[i]);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == FParent && event->type() == QEvent::Resize) Arrange();
    // Returns false so that the parent still handles its own resize.
    return false;
  }

private:
  // A plain pointer: the arranger is a child of FParent and is destroyed with it.
  QWidget *FParent;
  bool FArranging = false;
  // Weak entries, so destroyed children drop out on the next TabChain call.
  QList<QPointer<QWidget>> FTabList;
};

} // namespace

QFont DefaultFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  // Falls back to any sans serif face where the named family is missing.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// Storing the alignment and arranging at once places the child right away, without waiting for the
// parent's next resize; a child without a parent only keeps the property.
void SetAlign(QWidget *child, TzphAlign align) {
  if (!child) return;
  child->setProperty(KAlign, int(align));
  if (QWidget *parent = child->parentWidget()) TzphArranger::Of(parent, true)->Arrange();
}

TzphAlign GetAlign(const QWidget *child) {
  const QVariant v = child ? child->property(KAlign) : QVariant();
  return v.isValid() ? TzphAlign(v.toInt()) : TzphAlign::alNone;
}

void SetAnchors(QWidget *child, TzphAnchors anchors) {
  if (!child) return;
  child->setProperty(KAnchors, anchors);
  // Takes the parent's size now as the reference for later moves.
  NoteAnchorPlacement(child);
}

TzphAnchors GetAnchors(const QWidget *child) {
  const QVariant v = child ? child->property(KAnchors) : QVariant();
  // Children never given anchors count as anchored left and top.
  return v.isValid() ? v.toUInt() : TzphAnchors(akLeft | akTop);
}

// Does nothing for a child without a parent or anchors; otherwise it makes sure the parent has an
// arranger watching its resizes, then stores the parent's size.
void NoteAnchorPlacement(QWidget *child) {
  QWidget *parent = child ? child->parentWidget() : nullptr;
  if (!parent || !child->property(KAnchors).isValid()) return;
  TzphArranger::Of(parent, true);
  child->setProperty(KAnchorParentSize, parent->size());
}

// Arranges the parent when it has an arranger, which also reaches the arranged widgets below it;
// otherwise it searches each child branch for widgets that do.
void RealignChildren(QWidget *parent) {
  if (!parent) return;
  if (TzphArranger *a = TzphArranger::Of(parent, false))
    a->Arrange();
  else
    for (QObject *object : parent->children())
      if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow()) RealignChildren(child);
}

void SetTabOrder(QWidget *child, int order) {
  // Tab order is kept per parent; a child without one is ignored.
  if (QWidget *parent = child ? child->parentWidget() : nullptr)
    TzphArranger::Of(parent, true)->SetTabOrder(child, order);
}

// Links the widgets in the given sequence directly through Qt, without touching any arranger's
// list.
void ChainTabOrder(std::initializer_list<QWidget *> widgets) {
  QWidget *previous = nullptr;
  for (QWidget *widget : widgets) {
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

int TabOrderOf(QWidget *child) {
  QWidget *parent = child ? child->parentWidget() : nullptr;
  if (!parent) return -1;
  // Creates the parent's arranger if needed; a child without a parent gives -1.
  return int(TzphArranger::Of(parent, true)->TabChain().indexOf(child));
}

// Splits comma text. Items are separated by commas or by blanks (any character up to space), and
// leading blanks are skipped. A quoted item may hold commas and blanks, and two quote marks inside
// the quotes stand for one. Example: a, "b c","""" gives a, then b c, then a single quote mark.
QStringList ParseCommaText(const QString &text) {
  QStringList items;
  const qsizetype n = text.size();
  qsizetype i = 0;
  auto blank = [&text](qsizetype k) { return text.at(k).unicode() <= u' '; };
  while (i < n && blank(i))
    ++i;
  while (i < n) {
    QString item;
    if (text.at(i) == u'"') {
      ++i;
      while (i < n) {
        if (text.at(i) == u'"') {
          if (i + 1 < n && text.at(i + 1) == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text.at(i++);
      }
    } else {
      const qsizetype start = i;
      while (i < n && !blank(i) && text.at(i) != u',')
        ++i;
      item = text.mid(start, i - start);
    }
    items.append(item);
    while (i < n && blank(i))
      ++i;
    if (i < n && text.at(i) == u',') {
      // A comma at the very end adds one empty last item, so "a," gives a and an empty string.
      if (i + 1 == n) items.append(QString());
      ++i;
      while (i < n && blank(i))
        ++i;
    }
  }
  return items;
}

// ---- controls (new ones take the classic default sizes of their kind)

TSpTBXPanel::TSpTBXPanel(QWidget *parent) : QFrame(parent) {
  // New panels draw a styled frame and take no focus.
  resize(185, 41);
  setFrameShape(QFrame::StyledPanel);
  setFocusPolicy(Qt::NoFocus);
}

void TSpTBXPanel::SetBorders(bool borders) {
  setFrameShape(borders ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TSpTBXPanel::SetSkinBackground(bool on) {
  // When on, the panel paints the skin's vertical gradient; SetColor turns this off.
  FSkinBackground = on;
  update();
}

void TSpTBXPanel::SetColor(const QColor &color) {
  FSkinBackground = false;
  FColor = color;
  update();
}

// The background is painted first and the frame is drawn over it. With neither the skin nor a
// valid colour, nothing is filled here.
void TSpTBXPanel::paintEvent(QPaintEvent *event) {
  if (FSkinBackground) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, UIColor(TzphColorRole::PanelGradientStart));
    gradient.setColorAt(1, UIColor(TzphColorRole::PanelGradientEnd));
    painter.fillRect(rect(), gradient);
  } else if (FColor.isValid()) {
    QPainter(this).fillRect(rect(), FColor);
  }
  QFrame::paintEvent(event);
}

TSpTBXLabel::TSpTBXLabel(QWidget *parent) : QLabel(parent) {
  resize(40, 13);
}

void TSpTBXLabel::mouseReleaseEvent(QMouseEvent *event) {
  QLabel::mouseReleaseEvent(event);
  // Fires only when the mouse is released inside the label, so a press dragged out of it does not
  // count as a click.
  if (OnClick && rect().contains(event->position().toPoint())) OnClick(this);
}

TSpTBXButton::TSpTBXButton(QWidget *parent) : QPushButton(parent) {
  resize(75, 25);
  // Not auto-default, so focusing the button does not make Return trigger it in a dialog; Default
  // sets that explicitly.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this]() {
    // The handler runs before the dialog closes, so it can still read the dialog's controls.
    if (OnClick) OnClick(this);
    if (ModalResult != 0)
      if (auto *dialog = qobject_cast<QDialog *>(window())) dialog->done(ModalResult);
  });
}

void TSpTBXButton::keyPressEvent(QKeyEvent *event) {
  // Return or Enter with no modifiers clicks a focused button.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TSpTBXEdit::TSpTBXEdit(QWidget *parent) : QLineEdit(parent) {
  resize(121, 21);
  // OnChange fires on every text change, including those made by setText in code.
  connect(this, &QLineEdit::textChanged, this, [this]() {
    if (OnChange) OnChange(this);
  });
}

void TSpTBXEdit::mouseReleaseEvent(QMouseEvent *event) {
  QLineEdit::mouseReleaseEvent(event);
  // Unlike the label, no position check is made: every release fires the handler.
  if (OnClick) OnClick(this);
}

TSpTBXCheckBox::TSpTBXCheckBox(QWidget *parent) : QCheckBox(parent) {
  resize(97, 17);
  // clicked fires on user toggles and on click(), not on setChecked.
  connect(this, &QCheckBox::clicked, this, [this]() {
    if (OnClick) OnClick(this);
  });
}

TSpTBXComboBox::TSpTBXComboBox(QWidget *parent) : QComboBox(parent) {
  resize(145, 21);
  // New combo boxes start editable, as the csDropDown style makes them.
  setEditable(true);
  connect(this, &QComboBox::currentTextChanged, this, [this]() {
    if (OnChange) OnChange(this);
  });
}

void TSpTBXComboBox::SetStyle(TzphComboBoxStyle style) {
  // The current text is saved because switching editability may change what is shown.
  const QString text = currentText();
  setEditable(style == TzphComboBoxStyle::csDropDown);
  if (isEditable()) setEditText(text);
}

TzphCustomListBox::TzphCustomListBox(QWidget *parent) : QListWidget(parent) {
  resize(121, 97);
  connect(this, &QListWidget::itemClicked, this, [this]() {
    if (OnClick) OnClick(this);
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this]() {
    if (OnDblClick) OnDblClick(this);
  });
}

void TzphCustomListBox::SetItems(const QStringList &items) {
  clear();
  addItems(items);
}

void TzphCustomListBox::keyPressEvent(QKeyEvent *event) {
  // A typed character goes to the handler first, which may change it or swallow it (null character).
  if (OnKeyPress && !event->text().isEmpty()) {
    QChar key = event->text().at(0);
    OnKeyPress(this, key);
    // A handler that sets the key to a null character swallows the keystroke; otherwise the event
    // goes on to the list.
    if (key.isNull()) return;
  }
  QListWidget::keyPressEvent(event);
}

void TSpTBXCheckListBox::SetItems(const QStringList &items) {
  clear();
  for (const QString &text : items) {
    auto *item = new QListWidgetItem(text, this);
    // Each item gets a check box and starts unchecked.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

TSpTBXSpinEdit::TSpTBXSpinEdit(QWidget *parent) : QDoubleSpinBox(parent) {
  resize(121, 21);
  // No decimals and a range about as wide as int, so the double spin box works as an integer one.
  setDecimals(0);
  setRange(-2147483647.0, 2147483647.0);
  connect(this, &QDoubleSpinBox::valueChanged, this, [this]() {
    if (OnChange) OnChange(this);
  });
}

TSpTBXTabControl::TSpTBXTabControl(QWidget *parent) : QTabWidget(parent) {
  resize(289, 193);
}

TzphTitleBar::TzphTitleBar(QWidget *parent) : TSpTBXPanel(parent) {
  // A title bar draws no frame and fills its background from the palette.
  SetBorders(false);
  setAutoFillBackground(true);
}

void TzphTitleBar::SetCaption(const QString &caption) {
  // The caption lives on the window, not on the bar.
  window()->setWindowTitle(caption);
}

QString TzphTitleBar::Caption() const {
  return window()->windowTitle();
}

void TzphTitleBar::SetFixedSize(bool fixed) {
  // The flag is stored even when nothing can be applied yet; a bar that is its own window changes
  // nothing.
  FFixedSize = fixed;
  QWidget *w = window();
  // A hidden window is fixed when it is shown, so the code that builds it can still size it.
  if (w == this || !w->isVisible()) return;
  // Fixing pins the minimum and maximum to the current size; releasing sets them back to the full
  // range.
  if (fixed)
    w->setFixedSize(w->size());
  else {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void TzphTitleBar::SetCaptionButtons(bool minimize, bool maximize, bool close) {
  QWidget *w = window();
  if (w == this) return;
  // CustomizeWindowHint makes the window show only the title-bar buttons whose hints are set here;
  // the close setting also governs the system menu.
  Qt::WindowFlags flags = w->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  flags.setFlag(Qt::WindowMinimizeButtonHint, minimize);
  flags.setFlag(Qt::WindowMaximizeButtonHint, maximize);
  flags.setFlag(Qt::WindowCloseButtonHint, close);
  flags.setFlag(Qt::WindowSystemMenuHint, close);
  const bool visible = w->isVisible();
  // setWindowFlags hides a visible window, so it is shown again to keep it on screen.
  w->setWindowFlags(flags);
  if (visible) w->show();
}

// The memo is a panel filled by a frameless QPlainTextEdit: the panel's frame serves as its
// border, and focus given to the panel passes on to the editor.
TzphMemo::TzphMemo(QWidget *parent) : TSpTBXPanel(parent), FMemo(new QPlainTextEdit(this)) {
  resize(185, 89);
  FMemo->setFrameShape(QFrame::NoFrame);
  FMemo->setFont(font());
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FMemo);
  setFocusProxy(FMemo);
}

QStringList TzphMemo::Lines() const {
  const QString text = FMemo->toPlainText();
  // Empty text gives no lines rather than one empty line, and text ending in a newline gives a
  // last empty line.
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TzphMemo::SetText(const QString &text) {
  FMemo->setPlainText(text);
}

void TzphMemo::SetScrollBars(bool vertical, bool horizontal) {
  FMemo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  FMemo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Without a horizontal scroll bar long lines wrap, so no text is out of reach.
  FMemo->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TzphMemo::changeEvent(QEvent *event) {
  TSpTBXPanel::changeEvent(event);
  // Fonts and palettes set on the memo land on the outer panel, so they are copied into the editor
  // here, with the panel's WindowText becoming the editor's Text colour.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
    FMemo->setFont(font());
    QPalette p = FMemo->palette();
    p.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    FMemo->setPalette(p);
  }
}
