/*
 * Checks TorlNavigationHistory, a back and forward list of places, each a file, a line and a
 * column. Record fills the back list when a jump leaves a place. Back and Forward walk the two
 * lists, each taking the place the caret stands on now so it can be pushed onto the opposite list.
 * The tests cover cutting the forward list on a new jump, the size limit, one entry per line,
 * skipping places a predicate rejects, shifting lines after edits, renames, and the free function
 * ClampPlace.
 */
#include "navigation/orlNavigationHistory.h"

#include <gtest/gtest.h>

namespace {

// The column defaults to 0, so most places are just a file and a line.
TorlNavigationPlace At(const char *file, int line, int column = 0) {
  return {QString::fromLatin1(file), line, column};
}

TEST(NavigationHistoryTest, WalksBackAndForwardThroughTheJumps) {
  TorlNavigationHistory history;
  // a:10 -> b:20 -> c:30, standing at c:30 now.
  history.Record(At("a", 10, 4));
  history.Record(At("b", 20));
  // Back from c:30 returns b:20 and pushes c:30 as a forward place. That is why Forward later
  // reaches c:30 although c was never recorded.
  EXPECT_EQ(history.Back(At("c", 30)), At("b", 20));
  EXPECT_EQ(history.Back(At("b", 20)), At("a", 10, 4));
  // At the oldest place Back returns an invalid place instead of staying where it is.
  EXPECT_FALSE(history.Back(At("a", 10, 4)).IsValid());
  EXPECT_EQ(history.Forward(At("a", 10, 4)), At("b", 20));
  EXPECT_EQ(history.Forward(At("b", 20)), At("c", 30));
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_EQ(history.Back(At("c", 30)), At("b", 20));
}

TEST(NavigationHistoryTest, ANewJumpCutsTheForwardList) {
  TorlNavigationHistory history;
  history.Record(At("a", 1));
  history.Record(At("a", 2));
  history.Back(At("a", 3));
  history.Back(At("a", 2));
  ASSERT_TRUE(history.CanGoForward());
  // Both Backs have emptied the back list, and the forward list now holds a:3 and a:2. This Record
  // leaves a:1 as the only back entry and drops the forward list.
  history.Record(At("a", 1));
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_EQ(history.BackPlaces(), QList<TorlNavigationPlace>{At("a", 1)});
}

TEST(NavigationHistoryTest, KeepsOnlyTheNewestPlacesAndOneEntryPerLine) {
  TorlNavigationHistory history(3);
  for (int line = 0; line < 5; ++line)
    history.Record(At("a", line));
  EXPECT_EQ(history.BackPlaces(), (QList<TorlNavigationPlace>{At("a", 2), At("a", 3), At("a", 4)}));
  // A second jump from the same line replaces the entry instead of adding one.
  history.Record(At("a", 4, 7));
  EXPECT_EQ(history.BackPlaces().size(), 3);
  EXPECT_EQ(history.BackPlaces().last(), At("a", 4, 7));
  // Standing on the newest place already: Back goes one further.
  EXPECT_EQ(history.Back(At("a", 4, 7)), At("a", 3));
  // Places without a file (an untitled editor) are not kept.
  history.Record(At("", 1));
  // After that Back only a:2 is left behind, and the record without a file did not add to it.
  EXPECT_EQ(history.BackPlaces().last(), At("a", 2));
}

TEST(NavigationHistoryTest, PassesOverAndForgetsPlacesThatCannotBeReached) {
  TorlNavigationHistory history;
  history.Record(At("kept", 1));
  history.Record(At("deleted", 2));
  const auto reachable = [](const TorlNavigationPlace &place) {
    return place.File != QLatin1String("deleted");
  };
  EXPECT_EQ(history.Back(At("here", 3), reachable), At("kept", 1));
  // Nothing reachable is left behind kept:1, so Back fails. As the next check shows, the failed
  // Back does not push kept:1 onto the forward list.
  EXPECT_FALSE(history.Back(At("kept", 1), reachable).IsValid());
  EXPECT_EQ(history.ForwardPlaces(), QList<TorlNavigationPlace>{At("here", 3)});
}

TEST(NavigationHistoryTest, PlacesMoveWithLinesAddedAndRemovedAbove) {
  struct Case {
    const char *What;
    int Line, Count;   // the edit
    int Before, After; // a place's line
    int ColumnAfter;
  };
  const Case cases[] = {
      {"lines added above", 5, 3, 10, 13, 2},
      {"lines added on the place's line keep it", 10, 3, 10, 10, 2},
      {"lines added below", 12, 3, 10, 10, 2},
      {"lines removed above", 2, -4, 10, 6, 2},
      {"the place's line merged into the line above", 8, -2, 10, 8, 2},
      {"the place's line removed", 8, -3, 10, 8, 0},
      {"lines removed below", 11, -3, 10, 10, 2},
  };
  for (const Case &c : cases) {
    TorlNavigationHistory history;
    // The entry in file b has the same line, which shows the shift applies only to file a.
    history.Record(At("a", c.Before, 2));
    history.Record(At("b", c.Before, 2));
    history.LinesChanged(QStringLiteral("a"), c.Line, c.Count);
    EXPECT_EQ(history.BackPlaces().first(), At("a", c.After, c.ColumnAfter)) << c.What;
    EXPECT_EQ(history.BackPlaces().last(), At("b", c.Before, 2)) << c.What << ": another file moved";
  }
}

TEST(NavigationHistoryTest, RenamedFilesAndClampedPlaces) {
  TorlNavigationHistory history;
  history.Record(At("old", 3));
  // The rename rewrites stored entries that carry the old file name.
  history.FileRenamed(QStringLiteral("old"), QStringLiteral("new"));
  EXPECT_EQ(history.BackPlaces().first(), At("new", 3));

  const auto length = [](int line) { return line == 4 ? 6 : 80; };
  // The file became shorter: the last line, the column cut to its length.
  EXPECT_EQ(ClampPlace(At("a", 40, 30), 5, length), At("a", 4, 6));
  EXPECT_EQ(ClampPlace(At("a", 2, 30), 5, length), At("a", 2, 30));
  EXPECT_EQ(ClampPlace(At("a", 2, 30), 0, {}), At("a", 0, 0));
}

} // namespace
