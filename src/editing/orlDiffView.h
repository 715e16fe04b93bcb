#pragma once
// Side-by-side comparison of two files: a file box and an owner-drawn grid (line number, line text)
// on each side, with a splitter between. Typing or choosing an existing file name in a box loads that
// file and runs the comparison; scrolling one grid scrolls the other. Until its owner sets colours
// the view takes them from the palette (so from the skin); text on the coloured rows is drawn in
// white or black, whichever reads on them.

#include "editing/orlDiff.h"

#include <QColor>
#include <QWidget>

class QComboBox;
class QSplitter;
class QTableView;
class TorlDiffModel;

class TorlDiffView : public QWidget {
  Q_OBJECT
public:
  explicit TorlDiffView(QWidget *parent = nullptr);
  ~TorlDiffView() override;

  QComboBox *LeftFileBox() const { return FLeftFileBox; }
  QComboBox *RightFileBox() const { return FRightFileBox; }
  QTableView *LeftGrid() const { return FLeftGrid; }
  QTableView *RightGrid() const { return FRightGrid; }
  QWidget *LeftPanel() const { return FLeftPanel; }
  QWidget *RightPanel() const { return FRightPanel; }

  // The two sides' lines. Setting them runs the comparison.
  void SetLines(const QStringList &left, const QStringList &right);
  const QStringList &LeftLines() const { return FLeftLines; }
  const QStringList &RightLines() const { return FRightLines; }
  const std::vector<TorlDiffRow> &Rows() const { return FRows; }
  const std::vector<std::uint32_t> &LeftHashes() const { return FLeftHashes; }
  const std::vector<std::uint32_t> &RightHashes() const { return FRightHashes; }

  // Loads a side from a file with its own encoding detection; a name that is not an existing file is
  // ignored (answers false). Errors reading an existing file raise EFileError.
  bool LoadLeftFile(const QString &fileName);
  bool LoadRightFile(const QString &fileName);
  // Hashes both sides, compares them and refills the grids (hourglass cursor meanwhile).
  void Compare();

  // Colours: the line-number column, the row kinds, the grid (background of unchanged text and of
  // rows past the result) and the text. Until an owner sets them they follow the palette (the skin):
  // the grid and the line numbers its base colour, the text its text colour.
  QColor LineNumberColor;
  QColor ModifiedColor{170, 0, 170};
  QColor DeletedColor{255, 0, 0};
  QColor AddedColor{0, 0, 255};
  void SetGridColor(const QColor &color);
  QColor GridColor() const;
  void SetTextColor(const QColor &color);
  QColor TextColor() const;
  // The colour the text of a cell is drawn in: on an added, deleted or modified row white (black on
  // a light row colour); elsewhere the text colour where it reads on the background, else white or
  // black, whichever has more contrast.
  QColor CellTextColor(int row, int column) const;
  // Width of the text columns: the visible room, or the widest line when that is wider (then, and
  // only then, the grids scroll sideways).
  int TextColumnWidth() const;
  // Font of both grids; line-number column width in pixels.
  void SetGridFont(const QFont &font);
  void SetLineNumberWidth(int width);
  int LineNumberWidth() const { return FLineNumberWidth; }

  // The background a text cell of the grid shows for a row (index past the result: the grid colour).
  QColor CellBackground(int row, int column) const;

  // Both grids' text columns follow the left panel's width.
  void UpdateColumnWidths();

Q_SIGNALS:
  void Compared();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BoxTextChanged(bool left, const QString &text);
  void SetSideLines(bool left, const QStringList &lines);

  QWidget *FLeftPanel = nullptr;
  QWidget *FRightPanel = nullptr;
  QSplitter *FSplitter = nullptr;
  QComboBox *FLeftFileBox = nullptr;
  QComboBox *FRightFileBox = nullptr;
  QTableView *FLeftGrid = nullptr;
  QTableView *FRightGrid = nullptr;
  TorlDiffModel *FLeftModel = nullptr;
  TorlDiffModel *FRightModel = nullptr;
  QStringList FLeftLines;
  QStringList FRightLines;
  std::vector<std::uint32_t> FLeftHashes;
  std::vector<std::uint32_t> FRightHashes;
  std::vector<TorlDiffRow> FRows;
  // The widest line of either side in the grid font, in pixels.
  void MeasureLines();
  int RowHeight() const;

  QColor FGridColor;
  QColor FTextColor;
  QColor FPaletteLineNumberColor;
  int FLineNumberWidth = 40;
  int FWidestLine = 0;
  bool FSyncing = false;
  friend class TorlDiffModel;
  friend class TorlDiffDelegate;
};
