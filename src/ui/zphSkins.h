#pragma once
// The skin engine: a skin is a name, an application palette, a style sheet and the per-component
// colours that UIColor hands out. A few skins are built in; more are read from sub-folders holding a
// "Skin.ini" (docs/Skin.md describes the format).

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

struct TzphSkin {
  QString Name;
  bool Dark = false;
  QPalette Palette;
  QString StyleSheet;
  // Component colours by "Component.Part": Panel.Body1, Panel.Body2, Gutter.Body1, Gutter.Body2,
  // StatusBar.Text, Panel.Border, SideBar.Body.
  QHash<QString, QColor> Colors;
};

// Where the skin engine tells that the skin was set: SkinChanged follows every SetSkin.
class TzphSkinEvents : public QObject {
  Q_OBJECT
public:
  static TzphSkinEvents *Instance();

Q_SIGNALS:
  void SkinChanged();
};

// Registers the skins of every sub-folder of folder that holds a Skin.ini; answers how many were
// added. A malformed Skin.ini is skipped with a warning; a missing folder adds nothing.
int LoadSkins(const QString &folder);
// Appends the names of all registered skins, built-in ones first; nothing when list is null.
void GetSkinNames(QStringList *list);
QString GetSkinName();
// Switches to the named skin (no change when it is current or unknown), then notifies.
void SetSkin(const QString &name);

// A colour of the current skin by "Component.Part"; invalid when the skin has none.
QColor SkinColor(const QString &key);
// Reads one Skin.ini into skin; answers an empty text or what is wrong with the file.
QString ReadSkinIni(const QString &fileName, TzphSkin &skin);
