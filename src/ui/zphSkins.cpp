/*
 * Keeps the program's registry of skins: a plain default look, three built-in colour schemes and
 * any schemes loaded from Skin.ini files. Each skin becomes a palette, a style sheet and a small
 * table of named component colours. A lazily built state holds the list and the current name.
 * SetSkin looks a name up without regard to case, switches the application between the style found
 * at start and the Fusion-based skin style, applies the palette and style sheet, and then emits
 * SkinChanged. SkinColor answers colour queries from the current skin, and skins in a folder can
 * be chosen only after LoadSkins has registered them.
 */
#include "ui/zphSkins.h"

#include "ui/zphSkinStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTextStream>
#include <vector>

// A function-local static gives one signal source for every skin change, created on first use.
TzphSkinEvents *TzphSkinEvents::Instance() {
  static TzphSkinEvents events;
  return &events;
}

namespace {

// The name that marks the plain look. ApplySkin compares against it, and because FindSkin ignores
// case, LoadSkins refuses any loaded skin named like it as a duplicate.
const QString KDefaultSkin = QStringLiteral("Default");

// The handful of colours a skin is made from; everything else is derived.
struct TSkinColors {
  // Colours left invalid here are filled in by DeriveColors before MakeSkin uses them.
  QColor Window, WindowText, Base, Text, Button, ButtonText, Highlight, HighlightedText;
  QColor Border, Panel1, Panel2, Gutter1, Gutter2, StatusText, ToolTipBase, ToolTipText, SideBar;
};

// The #rrggbb form without alpha, which is the form the generated style sheet text uses.
QString Hex(const QColor &c) {
  return c.name(QColor::HexRgb);
}

// A text colour faded towards its ground: it reads as greyed on any skin, where lightening a
// coloured text only gives a paler, still lively hue that looks enabled.
QColor Faded(const QColor &text, const QColor &ground, double amount) {
  // A linear mix per channel, rounded to the nearest value: text 200 on ground 40 with amount 0.55
  // gives int(200 - 160 * 0.55 + 0.5) = 112. Alpha is not carried over.
  const auto mix = [amount](int a, int b) { return int(a + (b - a) * amount + 0.5); };
  return QColor(mix(text.red(), ground.red()), mix(text.green(), ground.green()),
                mix(text.blue(), ground.blue()));
}

QString BuildStyleSheet(const TSkinColors &c, bool dark) {
  // Hover lightens the button colour on dark skins and uses a very pale highlight on light ones.
  const QColor hover = dark ? c.Button.lighter(130) : c.Highlight.lighter(185);
  const QColor buttonTop = dark ? c.Button.lighter(115) : c.Button.lighter(106);
  const QColor buttonBottom = dark ? c.Button : c.Button.darker(104);
  // Disabled menu and button text sits 55% of the way from the button text colour to the button
  // colour.
  const QColor disabledText = Faded(c.ButtonText, c.Button, 0.55);
  QString s;
  s += QStringLiteral("QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
                      " border-bottom: 1px solid %3; color: %4; }\n")
           .arg(Hex(c.Panel1), Hex(c.Panel2), Hex(c.Border), Hex(c.WindowText));
  s += QStringLiteral("QMenuBar::item { padding: 3px 8px; background: transparent; border-radius: 3px; }\n");
  s += QStringLiteral("QMenuBar::item:selected { background: %1; }\n").arg(Hex(hover));
  s += QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 2px; }\n")
           .arg(Hex(c.Base), Hex(c.Text), Hex(c.Border));
  s += QStringLiteral("QMenu::item { padding: 4px 24px 4px 24px; border-radius: 2px; }\n");
  s += QStringLiteral("QMenu::item:selected { background: %1; color: %2; }\n")
           .arg(Hex(c.Highlight), Hex(c.HighlightedText));
  s += QStringLiteral("QMenu::item:disabled { color: %1; }\n").arg(Hex(disabledText));
  s += QStringLiteral("QMenu::separator { height: 1px; background: %1; margin: 3px 6px; }\n")
           .arg(Hex(c.Border));
  s +=
      QStringLiteral("QStatusBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
                     " border-top: 1px solid %3; }\n")
          .arg(Hex(c.Panel1), Hex(c.Panel2), Hex(c.Border));
  s += QStringLiteral("QStatusBar QLabel { color: %1; }\n").arg(Hex(c.StatusText));
  s += QStringLiteral(
           "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
           " color: %3; border: 1px solid %4; border-radius: 3px; padding: 1px 4px; }\n")
           .arg(Hex(buttonTop), Hex(buttonBottom), Hex(c.ButtonText), Hex(c.Border));
  s += QStringLiteral("QPushButton:hover { background: %1; }\n").arg(Hex(hover));
  s += QStringLiteral("QPushButton:pressed { background: %1; }\n")
           .arg(Hex(c.Highlight.lighter(dark ? 90 : 150)));
  s += QStringLiteral("QPushButton:default { border: 1px solid %1; }\n").arg(Hex(c.Highlight));
  s += QStringLiteral("QPushButton:disabled { color: %1; }\n").arg(Hex(disabledText));
  s += QStringLiteral("QToolTip { background: %1; color: %2; border: 1px solid %3; }\n")
           .arg(Hex(c.ToolTipBase), Hex(c.ToolTipText), Hex(c.Border));
  // Tabs: the selected one is the page's own surface with an accent line on its outer edge and full
  // text; the others sit back in the window colour with faded text, so the difference shows on dark
  // skins as well as on light ones.
  const QColor idleTab = dark ? c.Window.darker(112) : c.Panel2;
  // Faded by only 0.3, so idle tab text stays readable while still looking secondary.
  const QColor idleText = Faded(c.WindowText, idleTab, 0.3);
  s += QStringLiteral("QTabBar::tab { background: %1; color: %2; border: 1px solid %3; padding: 4px 10px;"
                      " margin-right: 1px; }\n")
           .arg(Hex(idleTab), Hex(idleText), Hex(c.Border));
  s += QStringLiteral("QTabBar::tab:top { border-top-left-radius: 3px; border-top-right-radius: 3px; }\n");
  s += QStringLiteral(
      "QTabBar::tab:bottom { border-bottom-left-radius: 3px; border-bottom-right-radius: 3px; }\n");
  s += QStringLiteral("QTabBar::tab:hover { color: %1; }\n").arg(Hex(c.WindowText));
  // The selected tab and the page under it are one surface.
  s += QStringLiteral("QTabBar::tab:selected { background: %1; color: %2; }\n")
           .arg(Hex(c.Panel1), Hex(c.WindowText));
  // The selected tab's bottom border in the pane colour hides the line between tab and pane, and
  // its top edge gets a 2-pixel highlight accent; the bottom-tab rule mirrors this.
  s += QStringLiteral("QTabBar::tab:top:selected { border-bottom-color: %1; border-top: 2px solid %2; }\n")
           .arg(Hex(c.Panel1), Hex(c.Highlight));
  s += QStringLiteral("QTabBar::tab:bottom:selected { border-top-color: %1; border-bottom: 2px solid %2; }\n")
           .arg(Hex(c.Panel1), Hex(c.Highlight));
  // top: -1px shifts the pane up by one pixel, so the tab's border and the pane's border overlap.
  s += QStringLiteral("QTabWidget::pane { background: %1; border: 1px solid %2; top: -1px; }\n")
           .arg(Hex(c.Panel1), Hex(c.Border));
  // Fields: the skin's own colours (the style draws their frames in the border colour).
  s += QStringLiteral("QLineEdit, QAbstractSpinBox, QComboBox:editable { selection-background-color: %1;"
                      " selection-color: %2; }\n")
           .arg(Hex(c.Highlight), Hex(c.HighlightedText));
  // Only the generated rules are returned; ReadSkinIni may append a skin's own sheet after them.
  return s;
}

TzphSkin MakeSkin(const QString &name, const TSkinColors &c, bool dark) {
  TzphSkin skin;
  skin.Name = name;
  skin.Dark = dark;
  QPalette p;
  p.setColor(QPalette::Window, c.Window);
  p.setColor(QPalette::WindowText, c.WindowText);
  p.setColor(QPalette::Base, c.Base);
  // AlternateBase is nudged away from Base, lighter on dark skins and darker on light ones.
  p.setColor(QPalette::AlternateBase, dark ? c.Base.lighter(112) : c.Base.darker(104));
  p.setColor(QPalette::Text, c.Text);
  p.setColor(QPalette::Button, c.Button);
  p.setColor(QPalette::ButtonText, c.ButtonText);
  p.setColor(QPalette::Highlight, c.Highlight);
  p.setColor(QPalette::HighlightedText, c.HighlightedText);
  p.setColor(QPalette::ToolTipBase, c.ToolTipBase);
  p.setColor(QPalette::ToolTipText, c.ToolTipText);
  p.setColor(QPalette::PlaceholderText, Faded(c.Text, c.Base, 0.5));
  p.setColor(QPalette::Link, dark ? c.Highlight.lighter(150) : c.Highlight.darker(120));
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Light, c.Window.lighter(150));
  p.setColor(QPalette::Midlight, c.Window.lighter(115));
  // darker(130) divides the window colour's value by 1.3, so a window of value 232 gives a Mid of
  // about 178.
  p.setColor(QPalette::Mid, c.Window.darker(130));
  p.setColor(QPalette::Dark, c.Window.darker(160));
  // darker(250) takes a light window down to 40% of its value; dark skins use black.
  p.setColor(QPalette::Shadow, dark ? Qt::black : c.Window.darker(250));
  // Only these three roles get a disabled colour of their own; every other role keeps the colour
  // set above for all colour groups.
  const QColor disabled = Faded(c.Text, c.Base, 0.55);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  skin.Palette = p;
  skin.StyleSheet = BuildStyleSheet(c, dark);
  // Widgets look these up by key through SkinColor; a key missing here yields an invalid QColor.
  skin.Colors = {
      {QStringLiteral("Panel.Body1"), c.Panel1},        {QStringLiteral("Panel.Body2"), c.Panel2},
      {QStringLiteral("Gutter.Body1"), c.Gutter1},      {QStringLiteral("Gutter.Body2"), c.Gutter2},
      {QStringLiteral("StatusBar.Text"), c.StatusText}, {QStringLiteral("Panel.Border"), c.Border},
      {QStringLiteral("SideBar.Body"), c.SideBar}};
  return skin;
}

// Fills the colours a skin leaves out from the ones it gives.
void DeriveColors(TSkinColors &c, bool dark) {
  // Order matters: later fallbacks such as Gutter1, Gutter2 and SideBar read Panel1 and Panel2, so
  // those two must be filled before them.
  if (!c.Base.isValid()) c.Base = dark ? c.Window.darker(115) : QColor(Qt::white);
  if (!c.Text.isValid()) c.Text = c.WindowText;
  if (!c.Button.isValid()) c.Button = c.Window;
  if (!c.ButtonText.isValid()) c.ButtonText = c.WindowText;
  // A fixed highlight is used when the skin gives none.
  if (!c.Highlight.isValid()) c.Highlight = QColor(0x3A, 0x78, 0xC8);
  if (!c.HighlightedText.isValid()) c.HighlightedText = Qt::white;
  if (!c.Border.isValid()) c.Border = dark ? c.Window.lighter(160) : c.Window.darker(140);
  if (!c.Panel1.isValid()) c.Panel1 = dark ? c.Window.lighter(115) : c.Window.lighter(106);
  if (!c.Panel2.isValid()) c.Panel2 = c.Window;
  if (!c.Gutter1.isValid()) c.Gutter1 = c.Panel1;
  if (!c.Gutter2.isValid()) c.Gutter2 = c.Panel2;
  if (!c.StatusText.isValid()) c.StatusText = c.WindowText;
  // Dark skins take a lighter shade of the window for tooltips; light skins take a fixed pale
  // colour.
  if (!c.ToolTipBase.isValid()) c.ToolTipBase = dark ? c.Window.lighter(140) : QColor(0xFF, 0xFF, 0xE1);
  if (!c.ToolTipText.isValid()) c.ToolTipText = dark ? c.Text : QColor(Qt::black);
  // A shade set off from the panels, so the side bar reads as a column of its own.
  if (!c.SideBar.isValid()) c.SideBar = dark ? c.Window.darker(125) : c.Panel2.darker(108);
}

// Styles exist only in a widgets application; the skin list is also read by tools without one.
QStyle *AppStyle() {
  // This returns null under a plain QCoreApplication, and every caller checks for that.
  return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
}

TzphSkin DefaultSkin() {
  // The plain look: the style's own palette, no style sheet; component colours follow the palette.
  TzphSkin skin;
  skin.Name = KDefaultSkin;
  // Without a widgets application a default-constructed palette is used.
  skin.Palette = AppStyle() ? AppStyle()->standardPalette() : QPalette();
  const QColor window = skin.Palette.color(QPalette::Window);
  // Lightness runs from 0 to 255, so a window of lightness 239 makes the plain look a light skin.
  skin.Dark = window.lightness() < 128;
  // These entries are derived from the style's window colour, so they follow whatever palette the
  // style supplies.
  skin.Colors = {{QStringLiteral("Panel.Body1"), window.lighter(104)},
                 {QStringLiteral("Panel.Body2"), window},
                 {QStringLiteral("Gutter.Body1"), window.lighter(104)},
                 {QStringLiteral("Gutter.Body2"), window.darker(104)},
                 {QStringLiteral("StatusBar.Text"), skin.Palette.color(QPalette::WindowText)},
                 {QStringLiteral("Panel.Border"), window.darker(140)},
                 // The plain look keeps the side bar's classic mid-grey.
                 {QStringLiteral("SideBar.Body"), QColor(0x80, 0x80, 0x80)}};
  return skin;
}

// Each colour string is parsed by QColor's string constructor; anything not passed in is left to
// DeriveColors.
TzphSkin BuiltIn(const QString &name, const char *window, const char *text, const char *highlight,
                 const char *panel1, const char *panel2, const char *gutter1, const char *gutter2,
                 const char *status, const char *border, bool dark) {
  TSkinColors c;
  c.Window = QColor(window);
  c.WindowText = QColor(text);
  c.Highlight = QColor(highlight);
  c.Panel1 = QColor(panel1);
  c.Panel2 = QColor(panel2);
  c.Gutter1 = QColor(gutter1);
  c.Gutter2 = QColor(gutter2);
  c.StatusText = QColor(status);
  c.Border = QColor(border);
  // Dark schemes get fixed Base and Button colours, because the derived defaults are tuned for
  // light grounds.
  if (dark) {
    c.Base = QColor(0x1E, 0x20, 0x24);
    c.Button = QColor(0x3A, 0x3E, 0x45);
  }
  DeriveColors(c, dark);
  return MakeSkin(name, c, dark);
}

// Process-wide skin state, reached only through State() so it is always initialised before use.
struct TSkinState {
  std::vector<TzphSkin> Skins;
  // The current name starts as the plain look, so SetSkin("Default") at start changes nothing.
  QString Current = KDefaultSkin;
  // The name of the style in use when the state was first built; it is used to return to the plain
  // look.
  QString OriginalStyle;
  bool Initialised = false;
  // The skins' style while it is the application's (the application frees it when replaced).
  QPointer<QStyle> SkinStyle;
};

// Built on the first call: it records the original style's name, then registers Default and the
// three built-in skins in that order, which is the order GetSkinNames lists them ahead of any
// loaded skins.
TSkinState &State() {
  static TSkinState state;
  if (!state.Initialised) {
    state.Initialised = true;
    if (QStyle *style = AppStyle()) state.OriginalStyle = style->name();
    state.Skins.push_back(DefaultSkin());
    state.Skins.push_back(BuiltIn(QStringLiteral("Office 2007 Blue"), "#D6E4F5", "#15315A", "#3C7FD1",
                                  "#E4EEFB", "#C3D8F2", "#EAF1FB", "#CFDFF4", "#15428B", "#8DB2E3", false));
    state.Skins.push_back(BuiltIn(QStringLiteral("Aluminium"), "#E8E8E6", "#202020", "#5A7FA8", "#F4F4F2",
                                  "#DCDCD9", "#F2F2F0", "#DEDEDB", "#333333", "#A9A9A5", false));
    state.Skins.push_back(BuiltIn(QStringLiteral("Graphite"), "#2B2E33", "#DDE1E6", "#3D7BC7", "#383C42",
                                  "#2F3237", "#34373D", "#2A2D31", "#C8CDD4", "#4A4F57", true));
  }
  return state;
}

// The returned pointer points into the vector, so it must not be held across a LoadSkins call that
// adds a skin.
const TzphSkin *FindSkin(const QString &name) {
  for (const TzphSkin &skin : State().Skins)
    if (skin.Name.compare(name, Qt::CaseInsensitive) == 0) return &skin;
  return nullptr;
}

// Does nothing without a widgets application, so tools can still set the current name.
void ApplySkin(const TzphSkin &skin) {
  auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
  if (!app) return;
  TSkinState &state = State();
  // Palettes show as designed only in the Fusion style, which the skins' style is made from; the
  // plain look returns to the style we found.
  if (skin.Name == KDefaultSkin) {
    // The style is replaced only if the skin style is installed; if the factory does not know the
    // recorded name, the skin style stays.
    if (state.SkinStyle && !state.OriginalStyle.isEmpty())
      if (QStyle *style = QStyleFactory::create(state.OriginalStyle)) QApplication::setStyle(style);
  } else if (!state.SkinStyle) {
    // The skin style is created once and reused. The QPointer turns null after the application
    // frees it on a style replacement, so switching back to a skin builds a new one.
    auto *style = new TzphSkinStyle;
    QApplication::setStyle(style);
    state.SkinStyle = style;
  }
  // The plain look takes the current style's standard palette rather than the one recorded at
  // start.
  QApplication::setPalette(skin.Name == KDefaultSkin ? QApplication::style()->standardPalette()
                                                     : skin.Palette);
  // The plain look's empty style sheet clears any rules left by an earlier skin.
  app->setStyleSheet(skin.StyleSheet);
}

// A skin's files are small text files; anything else (a device, a pipe, a huge file) would stall
// the start of the program, so it is refused before reading.
QString CheckSkinFile(const QFileInfo &info) {
  // 1 MB limit; for example, a 2 MB file is refused without being read.
  const qint64 KMaxSkinFileSize = 1024 * 1024;
  // A file that does not exist passes this check; the open that follows reports it.
  if (info.exists() && !info.isFile()) return QStringLiteral("not a plain file");
  if (info.size() > KMaxSkinFileSize) return QStringLiteral("larger than 1 MB");
  return {};
}

bool ParseColor(const QString &text, QColor &color) {
  // Accepts the forms QColor::fromString understands, such as #RRGGBB or an SVG colour name;
  // anything else gives an invalid colour and an error.
  color = QColor::fromString(text.trimmed());
  return color.isValid();
}

} // namespace

QString ReadSkinIni(const QString &fileName, TzphSkin &skin) {
  QFile file(fileName);
  if (const QString error = CheckSkinFile(QFileInfo(fileName)); !error.isEmpty())
    return QStringLiteral("%1: %2").arg(fileName, error);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return QStringLiteral("cannot read %1").arg(fileName);
  QTextStream in(&file);
  QString section;
  QHash<QString, QString> values; // "section/key" in lower case
  int lineNo = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    ++lineNo;
    // Blank lines and lines starting with ; or # are comments.
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[')) {
      if (!line.endsWith(u']'))
        return QStringLiteral("%1, line %2: unclosed section name").arg(fileName).arg(lineNo);
      // Section names are lower-cased, so [Skin] and [skin] name the same section.
      section = line.mid(1, line.size() - 2).trimmed().toLower();
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    // An eq of 0 means an empty key and -1 means no '=' at all; both are errors. A key seen again
    // later overwrites the earlier value, and a key written before any section is stored as
    // "/key".
    if (eq <= 0) return QStringLiteral("%1, line %2: expected key=value").arg(fileName).arg(lineNo);
    values.insert(section + u'/' + line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
  }
  const QString name = values.value(QStringLiteral("skin/name"));
  if (name.isEmpty()) return QStringLiteral("%1: [Skin] has no Name").arg(fileName);
  // Only the exact value 1 marks a dark skin; "true" or "yes" give a light one.
  const bool dark = values.value(QStringLiteral("skin/dark")) == QLatin1String("1");

  TSkinColors c;
  // Each entry gives a key, a pointer to the TSkinColors member it fills and whether the key is
  // required; only window and windowtext are required.
  const struct {
    const char *Key;
    QColor TSkinColors::*Field;
    bool Required;
  } keys[] = {{"window", &TSkinColors::Window, true},
              {"windowtext", &TSkinColors::WindowText, true},
              {"base", &TSkinColors::Base, false},
              {"text", &TSkinColors::Text, false},
              {"button", &TSkinColors::Button, false},
              {"buttontext", &TSkinColors::ButtonText, false},
              {"highlight", &TSkinColors::Highlight, false},
              {"highlightedtext", &TSkinColors::HighlightedText, false},
              {"border", &TSkinColors::Border, false},
              {"panel1", &TSkinColors::Panel1, false},
              {"panel2", &TSkinColors::Panel2, false},
              {"gutter1", &TSkinColors::Gutter1, false},
              {"gutter2", &TSkinColors::Gutter2, false},
              {"statustext", &TSkinColors::StatusText, false},
              {"tooltipbase", &TSkinColors::ToolTipBase, false},
              {"tooltiptext", &TSkinColors::ToolTipText, false},
              {"sidebar", &TSkinColors::SideBar, false}};
  for (const auto &k : keys) {
    const QString key = QStringLiteral("colors/") + QLatin1String(k.Key);
    if (!values.contains(key)) {
      if (k.Required) return QStringLiteral("%1: [Colors] has no %2").arg(fileName, QLatin1String(k.Key));
      continue;
    }
    // c.*k.Field writes the parsed colour straight into the member the table names. The first bad
    // value stops the whole file.
    if (!ParseColor(values.value(key), c.*k.Field))
      return QStringLiteral("%1: %2 is not a colour: %3")
          .arg(fileName, QLatin1String(k.Key), values.value(key));
  }
  // Derivation runs only after every given colour is parsed, because the fallbacks read the given
  // ones.
  DeriveColors(c, dark);
  skin = MakeSkin(name, c, dark);

  // An optional [StyleSheet] File, resolved relative to the ini file's folder, is added after the
  // generated rules, so its rules come later for equal selectors.
  const QString extra = values.value(QStringLiteral("stylesheet/file"));
  if (!extra.isEmpty()) {
    QFile sheet(QFileInfo(fileName).dir().filePath(extra));
    if (const QString error = CheckSkinFile(QFileInfo(sheet.fileName())); !error.isEmpty())
      return QStringLiteral("%1: the style sheet %2: %3").arg(fileName, sheet.fileName(), error);
    if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text))
      return QStringLiteral("%1: cannot read the style sheet %2").arg(fileName, sheet.fileName());
    // The sheet is read as UTF-8, whatever the locale.
    skin.StyleSheet += QString::fromUtf8(sheet.readAll());
  }
  return {};
}

int LoadSkins(const QString &folder) {
  const QDir dir(folder);
  // An empty or missing folder adds nothing and returns 0.
  if (folder.isEmpty() || !dir.exists()) return 0;
  int added = 0;
  // Each subfolder is a candidate skin, visited in name order ignoring case; that order decides
  // which of two skins with the same name is kept.
  const QStringList subFolders =
      dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString &sub : subFolders) {
    const QString ini = dir.filePath(sub + QStringLiteral("/Skin.ini"));
    // A subfolder without Skin.ini is skipped silently; broken files and duplicate names are
    // logged and skipped, so one bad skin does not stop the others.
    if (!QFileInfo::exists(ini)) continue;
    TzphSkin skin;
    const QString error = ReadSkinIni(ini, skin);
    if (!error.isEmpty()) {
      qWarning("Skin skipped: %s", qUtf8Printable(error));
      continue;
    }
    // Duplicates are checked, ignoring case, against the built-in skins and the skins loaded
    // earlier in this loop.
    if (FindSkin(skin.Name)) {
      qWarning("Skin skipped: %s: the name \"%s\" is already registered", qUtf8Printable(ini),
               qUtf8Printable(skin.Name));
      continue;
    }
    State().Skins.push_back(std::move(skin));
    ++added;
  }
  // Counts only the skins actually registered, not the subfolders scanned.
  return added;
}

// Appends to list without clearing it first.
void GetSkinNames(QStringList *list) {
  if (!list) return;
  for (const TzphSkin &skin : State().Skins)
    list->append(skin.Name);
}

// This is the registered skin's own spelling, since SetSkin stores skin->Name and not its
// argument.
QString GetSkinName() {
  return State().Current;
}

void SetSkin(const QString &name) {
  // An unknown name or the skin already current changes nothing, yet SkinChanged is still emitted,
  // so listeners may refresh when nothing changed.
  if (const TzphSkin *skin = FindSkin(name); skin && skin->Name != State().Current) {
    State().Current = skin->Name;
    ApplySkin(*skin);
  }
  Q_EMIT TzphSkinEvents::Instance()->SkinChanged();
}

// Returns an invalid colour when the key is missing, so callers test isValid() and fall back, as
// the side bar does.
QColor SkinColor(const QString &key) {
  const TzphSkin *skin = FindSkin(State().Current);
  return skin ? skin->Colors.value(key) : QColor();
}
