/*
 * Implements the factory's control creation and the setters of each control kind. A factory makes
 * a control of the requested class with Create, names it uniquely within its owner and wraps it in
 * a configuration that holds the control and a shared pointer back to the factory. Each setter
 * passes a lambda to Apply, which checks the wrapped control's type, runs the lambda on it at once
 * and returns the same configuration, so calls chain. WithParent gives a new factory with the same
 * owner, so controls placed on another parent still draw their names from one pool. A type
 * mismatch ends in ThrowTypeError, which raises EzphError.
 */
#include "ui/zphControlFactory.h"

// FControl is a QPointer, so a control later deleted by its Qt parent reads as null instead of
// dangling.
TzphWrappedControl::TzphWrappedControl(QWidget *control, IzphControlFactory factory)
    : FControl(control), FFactory(std::move(factory)) {}

// Builds the message from the control's object name, when it has one, and its run-time class; a
// control already destroyed reads as "no control". Example: a TSpTBXButton named TSpTBXButton1
// checked as a label gives "Invalid type cast: TSpTBXButton1 (TSpTBXButton) is not a TSpTBXLabel";
// without a name it reads "(TSpTBXButton)".
void TzphWrappedControl::ThrowTypeError(const char *expected) const {
  const QWidget *c = FControl.data();
  const QString actual = c ? QString::fromLatin1(c->metaObject()->className()) : QStringLiteral("no control");
  const QString name = c && !c->objectName().isEmpty() ? c->objectName() + QStringLiteral(" ") : QString();
  throw EzphError(
      QStringLiteral("Invalid type cast: %1(%2) is not a %3").arg(name, actual, QLatin1String(expected)));
}

// ---- kind-specific setters

IzphLabelFluentConfiguration TzphLabelFluentConfiguration::Alignment(TzphAlignment alignment) {
  return Apply([alignment](TSpTBXLabel *c) {
    // Only the horizontal part is replaced; the vertical flags already set are kept by masking
    // them out of the current alignment. taCenter and taRightJustify map to centre and right, and
    // any other value falls back to left.
    const Qt::Alignment horizontal = alignment == TzphAlignment::taCenter         ? Qt::AlignHCenter
                                     : alignment == TzphAlignment::taRightJustify ? Qt::AlignRight
                                                                                  : Qt::AlignLeft;
    c->setAlignment(horizontal | (c->alignment() & Qt::AlignVertical_Mask));
  });
}

IzphLabelFluentConfiguration TzphLabelFluentConfiguration::AutoSize(bool on) {
  // The flag is kept as a dynamic property so that Caption can read it and resize the label after
  // each text change; turning it off leaves the current size as it is.
  return Apply([on](TSpTBXLabel *c) {
    c->setProperty("AutoSize", on);
    if (on) c->adjustSize();
  });
}

IzphPanelFluentConfiguration TzphPanelFluentConfiguration::Color(const QColor &color) {
  // color is captured by reference, which holds because Apply runs the lambda before this method
  // returns. SetColor also turns off the skin gradient, so the plain colour is painted instead.
  return Apply([&color](TSpTBXPanel *c) { c->SetColor(color); });
}

IzphPanelFluentConfiguration TzphPanelFluentConfiguration::Borders(bool on) {
  return Apply([on](TSpTBXPanel *c) { c->SetBorders(on); });
}

IzphButtonFluentConfiguration TzphButtonFluentConfiguration::ModalResult(int result) {
  // The button's click handler reads this: a nonzero value closes the enclosing QDialog with that
  // result, and zero leaves it open.
  return Apply([result](TSpTBXButton *c) { c->ModalResult = result; });
}

IzphButtonFluentConfiguration TzphButtonFluentConfiguration::Default(bool on) {
  return Apply([on](TSpTBXButton *c) { c->setDefault(on); });
}

IzphButtonFluentConfiguration TzphButtonFluentConfiguration::Cancel(bool on) {
  return Apply([on](TSpTBXButton *c) { c->Cancel = on; });
}

IzphEditFluentConfiguration TzphEditFluentConfiguration::Text(const QString &text) {
  return Apply([&text](TSpTBXEdit *c) { c->setText(text); });
}

// Example: MaxLength(0) and MaxLength(-5) both set 32767, while MaxLength(10) sets 10.
IzphEditFluentConfiguration TzphEditFluentConfiguration::MaxLength(int length) {
  // A length of 0 means no limit, as it does for the edit controls this mirrors.
  return Apply([length](TSpTBXEdit *c) { c->setMaxLength(length > 0 ? length : 32767); });
}

IzphEditFluentConfiguration TzphEditFluentConfiguration::OnChange(TzphNotifyEvent handler) {
  // The handler is moved out of the parameter into the control; the reference capture allows that
  // move and holds because Apply runs the lambda at once.
  return Apply([&handler](TSpTBXEdit *c) { c->OnChange = std::move(handler); });
}

IzphComboBoxFluentConfiguration TzphComboBoxFluentConfiguration::Style(TzphComboBoxStyle style) {
  return Apply([style](TSpTBXComboBox *c) { c->SetStyle(style); });
}

IzphComboBoxFluentConfiguration TzphComboBoxFluentConfiguration::Items(const QString &commaText) {
  // Replacing the list resets the current item, so the text shown before is saved first. An
  // editable box shows it again as edit text, and a list-style box is left with nothing selected.
  // Example: with "b" showing, Items("a,b,c") keeps "b" in an editable box, while a list-style box
  // shows nothing.
  return Apply([&commaText](TSpTBXComboBox *c) {
    const QString text = c->currentText();
    c->clear();
    c->addItems(ParseCommaText(commaText));
    if (c->isEditable())
      c->setEditText(text);
    else
      c->setCurrentIndex(-1);
  });
}

IzphComboBoxFluentConfiguration TzphComboBoxFluentConfiguration::ItemIndex(int index) {
  return Apply([index](TSpTBXComboBox *c) { c->setCurrentIndex(index); });
}

IzphComboBoxFluentConfiguration TzphComboBoxFluentConfiguration::Text(const QString &text) {
  // An editable box takes any text; a list-style box selects the matching item, and findText
  // answers -1 for text not in the list, which clears the selection.
  return Apply([&text](TSpTBXComboBox *c) {
    if (c->isEditable())
      c->setEditText(text);
    else
      c->setCurrentIndex(c->findText(text));
  });
}

IzphComboBoxFluentConfiguration TzphComboBoxFluentConfiguration::OnChange(TzphNotifyEvent handler) {
  return Apply([&handler](TSpTBXComboBox *c) { c->OnChange = std::move(handler); });
}

IzphSpinEditFluentConfiguration TzphSpinEditFluentConfiguration::Value(int value) {
  // The control is a double spin box with no decimals, so the int is converted to double.
  return Apply([value](TSpTBXSpinEdit *c) { c->setValue(double(value)); });
}

IzphSpinEditFluentConfiguration TzphSpinEditFluentConfiguration::OnChange(TzphNotifyEvent handler) {
  return Apply([&handler](TSpTBXSpinEdit *c) { c->OnChange = std::move(handler); });
}

IzphMemoFluentConfiguration TzphMemoFluentConfiguration::ScrollBars(bool vertical, bool horizontal) {
  return Apply([=](TzphMemo *c) { c->SetScrollBars(vertical, horizontal); });
}

IzphMemoFluentConfiguration TzphMemoFluentConfiguration::Text(const QString &text) {
  return Apply([&text](TzphMemo *c) { c->SetText(text); });
}

IzphMemoFluentConfiguration TzphMemoFluentConfiguration::Borders(bool on) {
  return Apply([on](TzphMemo *c) { c->SetBorders(on); });
}

// ---- the factory

TzphControlFactory::TzphControlFactory(QObject *owner, QWidget *parent) : FOwner(owner), FParent(parent) {}

// Factories are created here inside a shared_ptr, which the kind methods need for
// shared_from_this().
IzphControlFactory NewControlFactory(QObject *owner, QWidget *parent) {
  return std::make_shared<TzphControlFactory>(owner, parent);
}

// The new factory is a separate object, so configurations made by it return it from Factory(), not
// this one. Because the owner is the same, UniqueName keeps counting over all of that owner's
// controls.
IzphControlFactory TzphControlFactory::WithParent(QWidget *parent) const {
  return NewControlFactory(FOwner.data(), parent);
}

// Tries prefix1, prefix2 and so on, and returns the first name that no object anywhere under the
// owner has. Example: with TSpTBXLabel1 and TSpTBXLabel2 present, TSpTBXLabel3 comes back; if only
// TSpTBXLabel2 exists, the gap TSpTBXLabel1 is reused. Without an owner, either never given or
// already destroyed, the name is empty.
QString TzphControlFactory::UniqueName(const QString &prefix) const {
  QObject *owner = FOwner.data();
  if (!owner) return {};
  for (int n = 1;; ++n) {
    const QString candidate = prefix + QString::number(n);
    if (!owner->findChild<QObject *>(candidate, Qt::FindChildrenRecursively)) return candidate;
  }
}

template <class Ctl> Ctl *TzphControlFactory::Create() {
  // Without a live parent the control is created as a top-level widget.
  auto *control = new Ctl(FParent.data());
  // The connection uses the control as its context, so it is dropped if the control dies first,
  // and the lambda never deletes it twice.
  if (QObject *owner = FOwner.data(); owner && !FParent) {
    // Without a parent the owner still frees the control.
    QObject::connect(owner, &QObject::destroyed, control, [control]() { delete control; });
  }
  // The new control has no name yet, so it cannot collide with its own candidate. Example: on an
  // owner already holding TSpTBXButton1, a new button becomes TSpTBXButton2.
  control->setObjectName(UniqueName(QString::fromLatin1(Ctl::staticMetaObject.className())));
  // Qt shows children created before their window appears; later ones are shown here.
  if (FParent && FParent->isVisible()) control->show();
  return control;
}

// Expands into the three factory methods of each kind. Kind() creates the control and runs the
// kind's Setup statement before wrapping it. Kind(Ctl**) delegates to Kind() and writes the
// control out, leaving a null out alone. Kind(existing) wraps the given widget without checking
// it, so a wrong type only shows up as EzphError at the first operation.
#define ZPH_FACTORY_KIND(Kind, Ctl, Setup)                                                                   \
  Izph##Kind##FluentConfiguration TzphControlFactory::Kind() {                                               \
    Ctl *control = Create<Ctl>();                                                                            \
    Setup;                                                                                                   \
    return std::make_shared<Tzph##Kind##FluentConfiguration>(control, shared_from_this());                   \
  }                                                                                                          \
  Izph##Kind##FluentConfiguration TzphControlFactory::Kind(Ctl **out) {                                      \
    auto config = Kind();                                                                                    \
    if (out) *out = config->Control();                                                                       \
    return config;                                                                                           \
  }                                                                                                          \
  Izph##Kind##FluentConfiguration TzphControlFactory::Kind(QWidget *existing) {                              \
    return std::make_shared<Tzph##Kind##FluentConfiguration>(existing, shared_from_this());                  \
  }

// Only panels have a setup step: a new panel starts with the skin gradient as its background.
ZPH_FACTORY_KIND(Label, TSpTBXLabel, )
ZPH_FACTORY_KIND(Panel, TSpTBXPanel, control->SetSkinBackground(true))
ZPH_FACTORY_KIND(Button, TSpTBXButton, )
ZPH_FACTORY_KIND(Edit, TSpTBXEdit, )
ZPH_FACTORY_KIND(CheckBox, TSpTBXCheckBox, )
ZPH_FACTORY_KIND(ComboBox, TSpTBXComboBox, )
ZPH_FACTORY_KIND(ListBox, TSpTBXListBox, )
ZPH_FACTORY_KIND(CheckListBox, TSpTBXCheckListBox, )
ZPH_FACTORY_KIND(SpinEdit, TSpTBXSpinEdit, )
ZPH_FACTORY_KIND(TabControl, TSpTBXTabControl, )
ZPH_FACTORY_KIND(Memo, TzphMemo, )
#undef ZPH_FACTORY_KIND
