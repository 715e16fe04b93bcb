#pragma once
// The UI library's controls. Forms are laid out in absolute pixels; Align and Anchors keep children
// fitted to their parent as the parent resizes, as the dialogs of the program expect.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <functional>
#include <initializer_list>

using TzphNotifyEvent = std::function<void(QObject *sender)>;
// Key-press handler: may change key; setting it to a null character swallows the key.
using TzphKeyPressEvent = std::function<void(QObject *sender, QChar &key)>;

enum class TzphAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TzphAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TzphAnchors = unsigned;
enum TzphFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TzphFontStyles = unsigned;
enum class TzphAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TzphComboBoxStyle { csDropDown, csDropDownList };

// "Tahoma" 8 pt, falling back to the host's sans-serif face.
QFont DefaultFont();

// Aligns child to an edge of its parent or to the rest of it (in the order top, bottom, left, right,
// client, each group in creation order).
void SetAlign(QWidget *child, TzphAlign align);
TzphAlign GetAlign(const QWidget *child);
// Anchored edges keep their distance to the parent's edges when the parent resizes.
void SetAnchors(QWidget *child, TzphAnchors anchors);
TzphAnchors GetAnchors(const QWidget *child);
// Records the child's current place as the one its anchors keep (after moving it in code).
void NoteAnchorPlacement(QWidget *child);
// Lays out the aligned and anchored children of parent and, below them, of their children now,
// also while the window is hidden (Qt delivers resize events only to shown widgets).
void RealignChildren(QWidget *parent);
// Position of child in its parent's tab chain; setting it moves the siblings after it one back.
void SetTabOrder(QWidget *child, int order);
int TabOrderOf(QWidget *child);
// Tab goes from each of widgets to the next, in the order given.
void ChainTabOrder(std::initializer_list<QWidget *> widgets);
// The items of a comma text: commas and blanks separate, double quotes keep an item together.
QStringList ParseCommaText(const QString &text);

// A panel. With the skin background it paints the current skin's panel colours; Color replaces it.
class TSpTBXPanel : public QFrame {
  Q_OBJECT
public:
  explicit TSpTBXPanel(QWidget *parent = nullptr);
  void SetBorders(bool borders);
  bool Borders() const { return frameShape() != QFrame::NoFrame; }
  void SetSkinBackground(bool on);
  bool SkinBackground() const { return FSkinBackground; }
  void SetColor(const QColor &color);
  QColor Color() const { return FColor; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  bool FSkinBackground = false;
  QColor FColor;
};

class TSpTBXLabel : public QLabel {
  Q_OBJECT
public:
  explicit TSpTBXLabel(QWidget *parent = nullptr);
  TzphNotifyEvent OnClick;

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
};

// A push button; a button with a modal result closes its dialog with that result, a cancel button
// answers Escape.
class TSpTBXButton : public QPushButton {
  Q_OBJECT
public:
  explicit TSpTBXButton(QWidget *parent = nullptr);
  int ModalResult = 0;
  bool Cancel = false;
  TzphNotifyEvent OnClick;

protected:
  // Enter on a focused button clicks that button; elsewhere it reaches the default button.
  void keyPressEvent(QKeyEvent *event) override;
};

class TSpTBXEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TSpTBXEdit(QWidget *parent = nullptr);
  TzphNotifyEvent OnChange;
  TzphNotifyEvent OnClick;

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
};

class TSpTBXCheckBox : public QCheckBox {
  Q_OBJECT
public:
  explicit TSpTBXCheckBox(QWidget *parent = nullptr);
  TzphNotifyEvent OnClick;
};

class TSpTBXComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TSpTBXComboBox(QWidget *parent = nullptr);
  void SetStyle(TzphComboBoxStyle style);
  TzphNotifyEvent OnChange;
};

// What the plain and the check list box share: the item list from a comma text and the events.
class TzphCustomListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TzphCustomListBox(QWidget *parent = nullptr);
  virtual void SetItems(const QStringList &items);
  TzphNotifyEvent OnClick;
  TzphNotifyEvent OnDblClick;
  TzphKeyPressEvent OnKeyPress;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

class TSpTBXListBox : public TzphCustomListBox {
  Q_OBJECT
public:
  using TzphCustomListBox::TzphCustomListBox;
};

// A list box whose items carry check boxes.
class TSpTBXCheckListBox : public TzphCustomListBox {
  Q_OBJECT
public:
  using TzphCustomListBox::TzphCustomListBox;
  void SetItems(const QStringList &items) override;
};

// A spin edit holding whole numbers in a floating value.
class TSpTBXSpinEdit : public QDoubleSpinBox {
  Q_OBJECT
public:
  explicit TSpTBXSpinEdit(QWidget *parent = nullptr);
  TzphNotifyEvent OnChange;
};

class TSpTBXTabControl : public QTabWidget {
  Q_OBJECT
public:
  explicit TSpTBXTabControl(QWidget *parent = nullptr);
};

// The content of every library form: it fills the form; its caption is the window title; caption
// buttons and a fixed frame are set through the window flags (native decorations stay).
class TzphTitleBar : public TSpTBXPanel {
  Q_OBJECT
public:
  explicit TzphTitleBar(QWidget *parent = nullptr);
  void SetCaption(const QString &caption);
  QString Caption() const;
  // Fixes the window frame at its size: at once when shown, else when the form is shown.
  void SetFixedSize(bool fixed);
  bool FixedSize() const { return FFixedSize; }
  void SetCaptionButtons(bool minimize, bool maximize, bool close);

private:
  bool FFixedSize = false;
};

// A panel holding a borderless memo that fills it and follows the panel's font.
class TzphMemo : public TSpTBXPanel {
  Q_OBJECT
public:
  explicit TzphMemo(QWidget *parent = nullptr);
  QPlainTextEdit *Memo() const { return FMemo; }
  QStringList Lines() const;
  void SetText(const QString &text);
  void SetScrollBars(bool vertical, bool horizontal);

protected:
  void changeEvent(QEvent *event) override;

private:
  QPlainTextEdit *FMemo;
};
