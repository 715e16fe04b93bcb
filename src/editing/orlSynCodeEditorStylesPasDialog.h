#pragma once
// Edits every value of one Pascal code editor style file: the editor, selection and gutter colours
// and the eleven token kinds, each colour as RRGGBB text with a colour picker beside it. Nothing is
// written unless the caller saves after OK.

#include "editing/orlSynCodeEditorStyle.h"
#include "ui/zphDialog.h"

#include <QPointer>
#include <QRect>
#include <vector>

class QColorDialog;
class TorlSynCodeEditorStylesPas;

class TorlSynCodeEditorStylesPasDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TorlSynCodeEditorStylesPasDialog(QWidget *owner = nullptr);

  // Loads the style file (a file that cannot be read raises EFileError) and shows "Editor".
  void LoadStyle(const QString &fileName);
  // Writes every key of the style to the file; raises EIniFileException when it cannot be written.
  bool SaveStyle();

  // Shows the dialog for the file and saves it on OK; answers whether it was saved.
  static bool EditStyleFile(QWidget *owner, const QString &fileName);
  // Makes the collection's EditStyle open this dialog, owned by owner.
  static void InstallAsStyleEditor(TorlSynCodeEditorStylesPas &styles, QWidget *owner);

  // RRGGBB for an explicit colour; empty for no colour and system colours, which have no such form.
  static QString ColorToHex(TColor color);
  // The colour of six hexadecimal digits RRGGBB; fallback for any other text.
  static TColor HexToColor(const QString &text, TColor fallback);

  // Shows the group of the selected item, filled from the style.
  void ShowItem();
  // Opens the colour picker for a colour edit; the picked colour goes into the edit.
  void PickColor(TSpTBXEdit *edit);

  TSpTBXPanel *EditorGroup = nullptr;
  TSpTBXEdit *BackgroundEdit = nullptr;
  TSpTBXEdit *ActiveLineEdit = nullptr;
  TSpTBXSpinEdit *LineSpacingEdit = nullptr;
  TSpTBXPanel *AttributeGroup = nullptr;
  TSpTBXEdit *AttrBackgroundEdit = nullptr;
  TSpTBXEdit *AttrForegroundEdit = nullptr;
  TSpTBXCheckBox *BoldBox = nullptr;
  TSpTBXCheckBox *ItalicBox = nullptr;
  TSpTBXCheckBox *UnderlineBox = nullptr;
  TSpTBXCheckBox *StrikeOutBox = nullptr;
  TSpTBXPanel *GutterGroup = nullptr;
  TSpTBXEdit *GutterTextEdit = nullptr;
  TSpTBXEdit *GradientStartEdit = nullptr;
  TSpTBXEdit *GradientEndEdit = nullptr;
  TSpTBXEdit *BorderColorEdit = nullptr;
  TSpTBXListBox *BorderStyleList = nullptr;
  TSpTBXListBox *ItemList = nullptr;
  TSpTBXButton *OkButton = nullptr;
  TSpTBXButton *CancelButton = nullptr;
  QString FileName;
  TPascalCodeEditorStyle Style;
  bool Updating = false;
  int EditorIndex = -1;
  int SelectionIndex = -1;
  int GutterIndex = -1;
  QPointer<TSpTBXEdit> PickTarget;
  QPointer<QColorDialog> Picker;

private:
  void CreateButtons(const IzphControlFactory &f);
  TSpTBXPanel *GroupPanel(const IzphControlFactory &f, const QRect &bounds, const char *name);
  void CreateEditorGroup(const IzphControlFactory &f, const QRect &bounds);
  void CreateAttributeGroup(const IzphControlFactory &f, const QRect &bounds);
  void CreateGutterGroup(const IzphControlFactory &f, const QRect &bounds);
  void FillItems();
  TSpTBXEdit *ColorRow(const IzphControlFactory &f, const QString &caption, int top);
  void EditorChanged();
  void AttributeChanged();
  void GutterChanged();
  // The attribute record the selected item edits (the selection's for "Selection"); nullptr for
  // "Editor" and "Gutter".
  TCodeEditorStyleAttribute *SelectedAttribute();
  std::vector<TCodeEditorStyleAttribute *> FItemAttributes;
};
