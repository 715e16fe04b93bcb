#pragma once
// Side-by-side comparison of two files: a file box and an owner-drawn grid (line number, line text)
// on each side, with a splitter between. Typing or choosing an existing file name in a box loads that
// file and runs the comparison; scrolling one grid scrolls the other.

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
  // rows past the result) and the text.
  QColor LineNumberColor;
  QColor ModifiedColor{170, 0, 170};
  QColor DeletedColor{255, 0, 0};
  QColor AddedColor{0, 0, 255};
  void SetGridColor(const QColor &color);
  QColor GridColor() const { return FGridColor; }
  void SetTextColor(const QColor &color);
  QColor TextColor() const { return FTextColor; }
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
  // A name in a file box named an existing file that could not be read.
  void LoadFailed(const QString &message);

protected:
  void resizeEvent(QResizeEvent *event) override;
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
  QColor FGridColor{Qt::white};
  QColor FTextColor{Qt::black};
  int FLineNumberWidth = 40;
  bool FSyncing = false;
  friend class TorlDiffModel;
  friend class TorlDiffDelegate;
};
