#pragma once
// The places the user jumped from, to walk back (Alt+Left) and forward (Alt+Right) through them.
// A place is a file and a 0-based line and column; the window records one before every jump it
// makes, and the history keeps them as plain data, without holding on to editors.

#include <QList>
#include <QString>

#include <functional>

struct TorlNavigationPlace {
  QString File;
  int Line = 0;
  int Column = 0;

  bool IsValid() const { return !File.isEmpty() && Line >= 0 && Column >= 0; }
  bool operator==(const TorlNavigationPlace &other) const = default;
};

class TorlNavigationHistory {
public:
  // Places kept behind the current one; the oldest go first.
  static constexpr int DefaultCapacity = 50;

  explicit TorlNavigationHistory(int capacity = DefaultCapacity);

  // A jump leaves from: the place goes behind, the forward list is cut. A place on the same line
  // as the last one kept replaces it (a jump back to where one just was is no new place).
  void Record(const TorlNavigationPlace &from);

  // Whether a place can be reached; asked of each place Back and Forward come to, so that a place
  // whose file is gone is passed over and forgotten.
  using TReachable = std::function<bool(const TorlNavigationPlace &)>;

  // The place to go back to from current, which takes its place in the forward list; none (an
  // invalid place) when nothing reachable is behind.
  TorlNavigationPlace Back(const TorlNavigationPlace &current, const TReachable &reachable = {});
  TorlNavigationPlace Forward(const TorlNavigationPlace &current, const TReachable &reachable = {});

  bool CanGoBack() const { return !FBack.isEmpty(); }
  bool CanGoForward() const { return !FForward.isEmpty(); }
  const QList<TorlNavigationPlace> &BackPlaces() const { return FBack; }
  const QList<TorlNavigationPlace> &ForwardPlaces() const { return FForward; }

  // Lines were added (count above 0) or removed (below 0) in file at line: the places below move
  // with their text; a place inside removed lines goes to where they were.
  void LinesChanged(const QString &file, int line, int count);
  // The file was saved under another name.
  void FileRenamed(const QString &oldName, const QString &newName);
  void Clear();

private:
  static void Shift(QList<TorlNavigationPlace> &places, const QString &file, int line, int count);
  TorlNavigationPlace Take(QList<TorlNavigationPlace> &from, QList<TorlNavigationPlace> &to,
                           const TorlNavigationPlace &current, const TReachable &reachable);
  void Trim(QList<TorlNavigationPlace> &places) const;

  int FCapacity;
  QList<TorlNavigationPlace> FBack;    // oldest first
  QList<TorlNavigationPlace> FForward; // nearest last
};

// The place moved into a text of lineCount lines whose line lengths lineLength answers: the line
// is kept when it still exists, else the last line; the column is cut to the line's length.
TorlNavigationPlace ClampPlace(const TorlNavigationPlace &place, int lineCount,
                               const std::function<int(int)> &lineLength);
