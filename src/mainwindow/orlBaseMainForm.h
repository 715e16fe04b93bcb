#pragma once
// The toolkit's base of a main window: caption, skins, message-box pictures, the open and font
// dialogs, dropped files, and the services the window takes from the application core.

#include "ui/zphMainForm.h"

#include <QFont>
#include <QStringList>
#include <functional>

class TorlAdvancedCore;
class TorlMRUIni;
class TorlSettings;

// What a main window takes from the application core. Settings and Recents are required; Core is
// only there for minimise-to-tray and may be missing (a window built without a core).
struct TorlMainFormContext {
  TorlSettings *Settings = nullptr;
  TorlMRUIni *Recents = nullptr;
  TorlAdvancedCore *Core = nullptr;
  QString Title;
  // The folder of the skins loaded at start ("Skins" beside the executable).
  QString SkinsFolder;
};

class TorlBaseMainForm : public TZephrinMainForm {
  Q_OBJECT
public:
  explicit TorlBaseMainForm(const TorlMainFormContext &context, QWidget *parent = nullptr);

  TorlSettings *Settings() const { return FContext.Settings; }
  TorlMRUIni *Recents() const { return FContext.Recents; }
  TorlAdvancedCore *Core() const { return FContext.Core; }
  const TorlMainFormContext &Context() const { return FContext; }

  // The open dialog's state, kept between uses as a dialog component keeps it. The filter uses the
  // "Description|*.a; *.b|..." form.
  QString OpenDialogFilter;
  QString OpenDialogFolder;
  QString OpenDialogFileName;
  // Shows the open dialog (the chosen file must exist); true and the path on OK. Never shown without
  // a display.
  bool ExecuteOpenDialog(QString &path);
  // Shows a save dialog with the filter and proposed path; true and the chosen path on OK.
  bool ExecuteSaveDialog(const QString &filter, const QString &proposed, QString &path);
  // The font dialog, starting at font; true and the chosen font on OK.
  bool ExecuteFontDialog(QFont &font);

  // Connects action to handler; an exception the handler raises is shown in an error box instead
  // of escaping into the event loop.
  void Bind(QAction *action, std::function<void()> handler);
  // Runs handler, showing an escaping exception in an error box.
  void Guarded(const std::function<void()> &handler);
  // Runs handler guarded once control is back in the event loop: for menu items whose handler
  // rebuilds the very menu they sit in.
  void Deferred(std::function<void()> handler);

Q_SIGNALS:
  // One full path per dropped file, in the order given.
  void FilesDropped(const QStringList &paths);

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  void FormCreate();
  void RecolorStatusTexts();

  TorlMainFormContext FContext;
};

// "Desc|*.a; *.b|Desc2|*.c" as a Qt file dialog filter ("Desc (*.a *.b);;Desc2 (*.c)").
QString QtFileFilter(const QString &filter);
