/*
 * Declares the fluent configurations and the factory that makes them. A configuration wraps one
 * widget through a QPointer, together with a shared pointer to its factory.
 * TzphFluentConfiguration gives every kind Apply, which checks the widget's type with
 * qobject_cast, runs a change on it and returns the configuration itself. Small mixin templates
 * for placing, cursor, caption, clicks, alignment, tab order, tab stop, fonts and lists each call
 * back into that Apply through the derived class, and each kind picks the mixins its control
 * supports. Factory() leads from a configuration back to its factory, so one expression can go on
 * to build further controls.
 */
#pragma once
// The fluent control factory: dialogs are built in code with one chained expression per control.
//
//   auto f = Factory()->WithParent(panel);
//   NameLabel = f->Label()->Caption("")->FontStyle(fsBold)->Bounds(24, 16, 80, 16)->Control();
//
// Factories and configurations are shared (std::shared_ptr); controls belong to their Qt parent and
// are never freed by a configuration. Every operation of a configuration but Factory checks that the
// wrapped control is of its kind and throws EzphError otherwise, before changing anything.

#include "ui/zphControls.h"
#include "ui/zphError.h"

#include <QCursor>
#include <QPointer>
#include <memory>

class TzphControlFactory;
using IzphControlFactory = std::shared_ptr<TzphControlFactory>;

// A configuration of one control; Factory answers the factory that made it, to go on with the chain.
class TzphWrappedControl : public std::enable_shared_from_this<TzphWrappedControl> {
public:
  // control may be null or of any class; nothing is checked until an operation runs.
  TzphWrappedControl(QWidget *control, IzphControlFactory factory);
  virtual ~TzphWrappedControl() = default;
  // Answers the factory that made or adopted this configuration, so a chain can move on to the
  // next control.
  IzphControlFactory Factory() const { return FFactory; }

protected:
  // Never returns, which lets CheckedControl hand back its cast result right after the call
  // without a second test.
  [[noreturn]] void ThrowTypeError(const char *expected) const;
  // Held weakly: a control deleted by its Qt parent turns this to null, and any later operation
  // then throws with "no control" instead of touching freed memory.
  QPointer<QWidget> FControl;
  // Keeps the factory alive for as long as any of its configurations is held.
  IzphControlFactory FFactory;
};
using IzphWrappedControl = std::shared_ptr<TzphWrappedControl>;

// The operations every kind shares.
template <class Self, class Ctl> class TzphFluentConfiguration : public TzphWrappedControl {
public:
  using TzphWrappedControl::TzphWrappedControl;
  using ControlType = Ctl;

  // Every operation checks its control here. qobject_cast answers null both for a deleted widget
  // and for one of another class, and either case throws before any change is made.
  Ctl *CheckedControl() const {
    auto *c = qobject_cast<Ctl *>(FControl.data());
    if (!c) ThrowTypeError(Ctl::staticMetaObject.className());
    return c;
  }
  // Casts down to the kind's own configuration class. This needs the configuration to be owned by
  // a shared_ptr, as the factory's make_shared provides, because shared_from_this fails otherwise.
  std::shared_ptr<Self> Me() { return std::static_pointer_cast<Self>(shared_from_this()); }

  std::shared_ptr<Self> Tag(int tag) {
    // Stored as a dynamic property named Tag, so it can be read back with property("Tag").
    return Apply([tag](Ctl *c) { c->setProperty("Tag", tag); });
  }
  std::shared_ptr<Self> Enabled(bool enabled) {
    return Apply([enabled](Ctl *c) { c->setEnabled(enabled); });
  }
  // Hands out the checked control in the middle of a chain, for callers that need it and still
  // want to go on configuring.
  std::shared_ptr<Self> GetControl(Ctl *&control) {
    control = CheckedControl();
    return Me();
  }
  // Ends a chain: returns the control, and throws if it is gone or of the wrong kind.
  Ctl *Control() const { return CheckedControl(); }

  // Runs f on the control at once and exactly once, so lambdas may capture arguments by reference.
  // The type check comes first, so a mismatch changes nothing. f may take any base of Ctl, which
  // lets the mixins pass lambdas over QWidget.
  template <class F> std::shared_ptr<Self> Apply(F &&f) {
    f(CheckedControl());
    return Me();
  }
};

// Position and size, kept by the anchors from then on.
template <class Self> class TzphPlaceOps {
public:
  // Each placement edits the current geometry, so Top and Left move the control and keep its size,
  // while Height and Width keep its top-left corner. Example: a control at (10,20) sized 80×16 is
  // at (10,40) with the same size after Top(40).
  std::shared_ptr<Self> Top(int v) {
    return Place([v](QRect &r) { r.moveTop(v); });
  }
  std::shared_ptr<Self> Left(int v) {
    return Place([v](QRect &r) { r.moveLeft(v); });
  }
  std::shared_ptr<Self> Height(int v) {
    return Place([v](QRect &r) { r.setHeight(v); });
  }
  std::shared_ptr<Self> Width(int v) {
    return Place([v](QRect &r) { r.setWidth(v); });
  }
  std::shared_ptr<Self> Bounds(int left, int top, int width, int height) {
    // Replaces the whole rectangle in one step, so there is only one geometry change and one new
    // anchor reference.
    return Place([=](QRect &r) { r = QRect(left, top, width, height); });
  }
  std::shared_ptr<Self> Anchors(TzphAnchors anchors) {
    // Stores the sides and takes the parent's present size as the reference for later resizes; the
    // control does not move.
    return S()->Apply([anchors](QWidget *c) { SetAnchors(c, anchors); });
  }

private:
  Self *S() { return static_cast<Self *>(this); }
  // After every move the parent's current size is recorded again, so anchored controls shift from
  // where they were last placed by hand rather than from their first position. f is captured by
  // reference, which holds because Apply runs the lambda before returning.
  template <class F> std::shared_ptr<Self> Place(F &&f) {
    return S()->Apply([&f](QWidget *c) {
      QRect r = c->geometry();
      f(r);
      c->setGeometry(r);
      NoteAnchorPlacement(c);
    });
  }
};

template <class Self> class TzphCursorOps {
public:
  std::shared_ptr<Self> Cursor(Qt::CursorShape cursor) {
    return static_cast<Self *>(this)->Apply([cursor](QWidget *c) { c->setCursor(cursor); });
  }
};

template <class Self> class TzphCaptionOps {
public:
  std::shared_ptr<Self> Caption(const QString &caption) {
    // The generic lambda receives the kind's own control class. The size only follows the text
    // when the AutoSize property is true, as the label's AutoSize sets it.
    return static_cast<Self *>(this)->Apply([&caption](auto *c) {
      c->setText(caption);
      if (c->property("AutoSize").toBool()) c->adjustSize();
    });
  }
};

template <class Self> class TzphClickOps {
public:
  std::shared_ptr<Self> OnClick(TzphNotifyEvent handler) {
    // Replaces any handler set before; the controls call it with themselves as the argument.
    return static_cast<Self *>(this)->Apply([&handler](auto *c) { c->OnClick = std::move(handler); });
  }
};

template <class Self> class TzphAlignOps {
public:
  std::shared_ptr<Self> Align(TzphAlign align) {
    // Setting an alignment lays out every aligned child of the control's parent again at once.
    return static_cast<Self *>(this)->Apply([align](QWidget *c) { SetAlign(c, align); });
  }
};

template <class Self> class TzphTabOrderOps {
public:
  std::shared_ptr<Self> TabOrder(int order) {
    // order is a position among the parent's direct children and is clamped into range by the
    // arranger.
    return static_cast<Self *>(this)->Apply([order](QWidget *c) { SetTabOrder(c, order); });
  }
};

template <class Self> class TzphTabStopOps {
public:
  std::shared_ptr<Self> TabStop(bool on) {
    // Turning the tab stop off still lets a mouse click focus the control, since the policy
    // becomes ClickFocus rather than NoFocus.
    return static_cast<Self *>(this)->Apply(
        [on](QWidget *c) { c->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); });
  }
};

template <class Self> class TzphFontOps {
public:
  std::shared_ptr<Self> FontName(const QString &name) {
    // Each font setter changes one attribute of the control's current font, so calls combine:
    // FontName followed by FontSize keeps the name.
    return Font([&name](QFont &f) { f.setFamily(name); });
  }
  std::shared_ptr<Self> FontSize(int points) {
    return Font([points](QFont &f) { f.setPointSize(points); });
  }
  std::shared_ptr<Self> FontStyle(TzphFontStyles style) {
    // Every style flag is written, so the given set replaces the previous style; FontStyle(fsBold)
    // also clears italic, underline and strike-out.
    return Font([style](QFont &f) {
      f.setBold(style & fsBold);
      f.setItalic(style & fsItalic);
      f.setUnderline(style & fsUnderline);
      f.setStrikeOut(style & fsStrikeOut);
    });
  }
  std::shared_ptr<Self> FontColor(const QColor &color) {
    // Both roles are set because labels draw with WindowText and editors with Text. On the memo,
    // the palette change is also passed on to its inner editor.
    return static_cast<Self *>(this)->Apply([&color](QWidget *c) {
      QPalette p = c->palette();
      p.setColor(QPalette::WindowText, color);
      p.setColor(QPalette::Text, color);
      c->setPalette(p);
    });
  }

private:
  template <class F> std::shared_ptr<Self> Font(F &&f) {
    // Edits a copy of the current font and sets it back, because a widget's font can only be
    // replaced whole.
    return static_cast<Self *>(this)->Apply([&f](QWidget *c) {
      QFont font = c->font();
      f(font);
      c->setFont(font);
    });
  }
};

template <class Self> class TzphListOps {
public:
  std::shared_ptr<Self> Items(const QString &commaText) {
    // The generic lambda reaches SetItems of the kind's own class, so a check list box gets
    // checkable, unchecked items and a plain list box gets plain ones; the list is replaced, not
    // extended.
    return static_cast<Self *>(this)->Apply(
        [&commaText](auto *c) { c->SetItems(ParseCommaText(commaText)); });
  }
  std::shared_ptr<Self> MultiSelect(bool on) {
    return static_cast<Self *>(this)->Apply([on](QListWidget *c) {
      // ExtendedSelection lets shift and control clicks select ranges and several items.
      c->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    });
  }
  std::shared_ptr<Self> OnDblClick(TzphNotifyEvent handler) {
    return static_cast<Self *>(this)->Apply([&handler](auto *c) { c->OnDblClick = std::move(handler); });
  }
  std::shared_ptr<Self> OnKeyPress(TzphKeyPressEvent handler) {
    // The handler sees the first character of each typed key; setting it to a null character
    // swallows the key.
    return static_cast<Self *>(this)->Apply([&handler](auto *c) { c->OnKeyPress = std::move(handler); });
  }
};

// A kind's class only has the operations of the mixins it lists, so calling, for example, Items on
// a label fails to compile rather than throwing.
class TzphLabelFluentConfiguration
    : public TzphFluentConfiguration<TzphLabelFluentConfiguration, TSpTBXLabel>,
      public TzphPlaceOps<TzphLabelFluentConfiguration>,
      public TzphCursorOps<TzphLabelFluentConfiguration>,
      public TzphCaptionOps<TzphLabelFluentConfiguration>,
      public TzphClickOps<TzphLabelFluentConfiguration>,
      public TzphFontOps<TzphLabelFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
  std::shared_ptr<TzphLabelFluentConfiguration> Alignment(TzphAlignment alignment);
  std::shared_ptr<TzphLabelFluentConfiguration> AutoSize(bool on);
};

// Panels get no tab order of their own, but TabStop can give them focus, which a new panel does
// not have.
class TzphPanelFluentConfiguration
    : public TzphFluentConfiguration<TzphPanelFluentConfiguration, TSpTBXPanel>,
      public TzphPlaceOps<TzphPanelFluentConfiguration>,
      public TzphAlignOps<TzphPanelFluentConfiguration>,
      public TzphTabStopOps<TzphPanelFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
  std::shared_ptr<TzphPanelFluentConfiguration> Color(const QColor &color);
  std::shared_ptr<TzphPanelFluentConfiguration> Borders(bool on);
};

class TzphButtonFluentConfiguration
    : public TzphFluentConfiguration<TzphButtonFluentConfiguration, TSpTBXButton>,
      public TzphPlaceOps<TzphButtonFluentConfiguration>,
      public TzphCursorOps<TzphButtonFluentConfiguration>,
      public TzphCaptionOps<TzphButtonFluentConfiguration>,
      public TzphClickOps<TzphButtonFluentConfiguration>,
      public TzphTabOrderOps<TzphButtonFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
  // Nonzero results close the dialog holding the button when it is clicked.
  std::shared_ptr<TzphButtonFluentConfiguration> ModalResult(int result);
  std::shared_ptr<TzphButtonFluentConfiguration> Default(bool on);
  std::shared_ptr<TzphButtonFluentConfiguration> Cancel(bool on);
};

// Edits get OnClick through TzphClickOps; the edit calls it on every mouse release.
class TzphEditFluentConfiguration : public TzphFluentConfiguration<TzphEditFluentConfiguration, TSpTBXEdit>,
                                    public TzphPlaceOps<TzphEditFluentConfiguration>,
                                    public TzphClickOps<TzphEditFluentConfiguration>,
                                    public TzphTabStopOps<TzphEditFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
  std::shared_ptr<TzphEditFluentConfiguration> Text(const QString &text);
  std::shared_ptr<TzphEditFluentConfiguration> MaxLength(int length);
  std::shared_ptr<TzphEditFluentConfiguration> OnChange(TzphNotifyEvent handler);
};

class TzphCheckBoxFluentConfiguration
    : public TzphFluentConfiguration<TzphCheckBoxFluentConfiguration, TSpTBXCheckBox>,
      public TzphPlaceOps<TzphCheckBoxFluentConfiguration>,
      public TzphCursorOps<TzphCheckBoxFluentConfiguration>,
      public TzphCaptionOps<TzphCheckBoxFluentConfiguration>,
      public TzphClickOps<TzphCheckBoxFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
};

// Combo boxes have no caption or click operations; their text and list are set through the methods
// below.
class TzphComboBoxFluentConfiguration
    : public TzphFluentConfiguration<TzphComboBoxFluentConfiguration, TSpTBXComboBox>,
      public TzphPlaceOps<TzphComboBoxFluentConfiguration>,
      public TzphCursorOps<TzphComboBoxFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
  // csDropDown makes the box editable and any other style makes it a pick-only list; the text
  // shown is kept across the switch when the box ends up editable.
  std::shared_ptr<TzphComboBoxFluentConfiguration> Style(TzphComboBoxStyle style);
  std::shared_ptr<TzphComboBoxFluentConfiguration> Items(const QString &commaText);
  // An index of -1 clears the selection.
  std::shared_ptr<TzphComboBoxFluentConfiguration> ItemIndex(int index);
  std::shared_ptr<TzphComboBoxFluentConfiguration> Text(const QString &text);
  std::shared_ptr<TzphComboBoxFluentConfiguration> OnChange(TzphNotifyEvent handler);
};

class TzphListBoxFluentConfiguration
    : public TzphFluentConfiguration<TzphListBoxFluentConfiguration, TSpTBXListBox>,
      public TzphPlaceOps<TzphListBoxFluentConfiguration>,
      public TzphCursorOps<TzphListBoxFluentConfiguration>,
      public TzphClickOps<TzphListBoxFluentConfiguration>,
      public TzphListOps<TzphListBoxFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
};

class TzphCheckListBoxFluentConfiguration
    : public TzphFluentConfiguration<TzphCheckListBoxFluentConfiguration, TSpTBXCheckListBox>,
      public TzphPlaceOps<TzphCheckListBoxFluentConfiguration>,
      public TzphCursorOps<TzphCheckListBoxFluentConfiguration>,
      public TzphClickOps<TzphCheckListBoxFluentConfiguration>,
      public TzphListOps<TzphCheckListBoxFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
};

class TzphSpinEditFluentConfiguration
    : public TzphFluentConfiguration<TzphSpinEditFluentConfiguration, TSpTBXSpinEdit>,
      public TzphPlaceOps<TzphSpinEditFluentConfiguration>,
      public TzphCursorOps<TzphSpinEditFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
  std::shared_ptr<TzphSpinEditFluentConfiguration> Value(int value);
  std::shared_ptr<TzphSpinEditFluentConfiguration> OnChange(TzphNotifyEvent handler);
};

// A tab control can only be aligned; it has no placing operations.
class TzphTabControlFluentConfiguration
    : public TzphFluentConfiguration<TzphTabControlFluentConfiguration, TSpTBXTabControl>,
      public TzphAlignOps<TzphTabControlFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
};

// Fonts and colours set here land on the memo's outer panel, which passes them on to its inner
// editor.
class TzphMemoFluentConfiguration : public TzphFluentConfiguration<TzphMemoFluentConfiguration, TzphMemo>,
                                    public TzphPlaceOps<TzphMemoFluentConfiguration>,
                                    public TzphFontOps<TzphMemoFluentConfiguration>,
                                    public TzphAlignOps<TzphMemoFluentConfiguration>,
                                    public TzphTabOrderOps<TzphMemoFluentConfiguration> {
public:
  using TzphFluentConfiguration::TzphFluentConfiguration;
  std::shared_ptr<TzphMemoFluentConfiguration> ScrollBars(bool vertical, bool horizontal);
  std::shared_ptr<TzphMemoFluentConfiguration> Text(const QString &text);
  std::shared_ptr<TzphMemoFluentConfiguration> Borders(bool on);
};

using IzphLabelFluentConfiguration = std::shared_ptr<TzphLabelFluentConfiguration>;
using IzphPanelFluentConfiguration = std::shared_ptr<TzphPanelFluentConfiguration>;
using IzphButtonFluentConfiguration = std::shared_ptr<TzphButtonFluentConfiguration>;
using IzphEditFluentConfiguration = std::shared_ptr<TzphEditFluentConfiguration>;
using IzphCheckBoxFluentConfiguration = std::shared_ptr<TzphCheckBoxFluentConfiguration>;
using IzphComboBoxFluentConfiguration = std::shared_ptr<TzphComboBoxFluentConfiguration>;
using IzphListBoxFluentConfiguration = std::shared_ptr<TzphListBoxFluentConfiguration>;
using IzphCheckListBoxFluentConfiguration = std::shared_ptr<TzphCheckListBoxFluentConfiguration>;
using IzphSpinEditFluentConfiguration = std::shared_ptr<TzphSpinEditFluentConfiguration>;
using IzphTabControlFluentConfiguration = std::shared_ptr<TzphTabControlFluentConfiguration>;
using IzphMemoFluentConfiguration = std::shared_ptr<TzphMemoFluentConfiguration>;

// Creates controls on Parent, named after their class within Owner. Each kind comes in three forms:
// Kind() creates, Kind(&out) creates and hands the control out, Kind(existing) configures a given
// control (its name and parent are left alone).
class TzphControlFactory : public std::enable_shared_from_this<TzphControlFactory> {
public:
  // owner supplies names and, for parentless controls, deletion; parent receives the new controls.
  // Both are held weakly and may be null.
  TzphControlFactory(QObject *owner, QWidget *parent);

// Declares the three forms of each kind; the matching macro in the implementation defines them and
// adds the per-kind setup step.
#define ZPH_FACTORY_KIND(Kind, Ctl)                                                                          \
  Izph##Kind##FluentConfiguration Kind();                                                                    \
  Izph##Kind##FluentConfiguration Kind(Ctl **control);                                                       \
  Izph##Kind##FluentConfiguration Kind(QWidget *existing);
  ZPH_FACTORY_KIND(Label, TSpTBXLabel)
  ZPH_FACTORY_KIND(Panel, TSpTBXPanel)
  ZPH_FACTORY_KIND(Button, TSpTBXButton)
  ZPH_FACTORY_KIND(Edit, TSpTBXEdit)
  ZPH_FACTORY_KIND(CheckBox, TSpTBXCheckBox)
  ZPH_FACTORY_KIND(ComboBox, TSpTBXComboBox)
  ZPH_FACTORY_KIND(ListBox, TSpTBXListBox)
  ZPH_FACTORY_KIND(CheckListBox, TSpTBXCheckListBox)
  ZPH_FACTORY_KIND(SpinEdit, TSpTBXSpinEdit)
  ZPH_FACTORY_KIND(TabControl, TSpTBXTabControl)
  ZPH_FACTORY_KIND(Memo, TzphMemo)
#undef ZPH_FACTORY_KIND

  QObject *Owner() const {
    return FOwner.data();
  }
  QWidget *Parent() const {
    return FParent.data();
  }
  // A new factory with the same owner and the given parent.
  IzphControlFactory WithParent(QWidget *parent) const;
  // Prefix followed by the first number not yet used by a component of the owner; empty without one.
  QString UniqueName(const QString &prefix) const;

private:
  // Creates the control, names it and shows it when the parent is already visible.
  template <class Ctl> Ctl *Create();
  // QPointer fields, so a destroyed owner or parent reads as null instead of dangling; Create then
  // makes parentless controls, and UniqueName answers an empty name.
  QPointer<QObject> FOwner;
  QPointer<QWidget> FParent;
};

// The way shown to build a factory inside a shared_ptr, which shared_from_this in the kind methods
// needs.
IzphControlFactory NewControlFactory(QObject *owner, QWidget *parent);
