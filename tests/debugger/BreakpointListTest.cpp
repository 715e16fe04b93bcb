// The project's breakpoints: toggling, following edits, and what is kept per project.
#include "debugger/orlBreakpointList.h"
#include "debugger/orlDebugController.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BreakpointList, ToggleAddsAndRemovesOnePerLine) {
  TorlBreakpointList list;
  int added = 0, removed = 0;
  QObject::connect(&list, &TorlBreakpointList::BreakpointAdded, &list,
                   [&](const TorlBreakpoint &) { ++added; });
  QObject::connect(&list, &TorlBreakpointList::BreakpointRemoved, &list,
                   [&](const TorlBreakpoint &) { ++removed; });
  // Toggle returns the new breakpoint's id, above 0, when it adds one, and 0 when it removes one.
  const int id = list.Toggle("/p/a.pas", 3);
  EXPECT_GT(id, 0);
  // The same file written another way is the same line.
  EXPECT_EQ(list.Toggle("/p/sub/../a.pas", 3), 0);
  EXPECT_EQ(list.rowCount(), 0);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(list.Toggle("/p/a.pas", 0), 0); // no line 0
  EXPECT_EQ(list.rowCount(), 0);
}

TEST(BreakpointList, FollowsItsLineAndMergesOnOneLine) {
  TorlBreakpointList list;
  const int first = list.Toggle("/p/a.pas", 3);
  const int second = list.Toggle("/p/a.pas", 8);
  // SetLine moves a breakpoint by its id, as when an edit above it shifts its line.
  list.SetLine(first, 5);
  EXPECT_EQ(list.Find(first)->Line, 5);
  // Lines removed: the second lands where the first is; one breakpoint stays on the line.
  list.SetLine(second, 5);
  EXPECT_EQ(list.rowCount(), 1);
  EXPECT_TRUE(list.Find(first));
  // The breakpoint already on the line stays, and the one moved onto it is removed.
  EXPECT_FALSE(list.Find(second));
}

TEST(BreakpointList, SettingsRoundTripThroughTheProjectStateAndDamageIsDropped) {
  QTemporaryDir dir;
  const QString base = dir.path();
  TorlBreakpointList list;
  // A file inside the base folder is stored relative to it, while one outside keeps its absolute
  // path.
  const int id = list.Toggle(QDir(base).filePath("src/main.pas"), 12);
  list.SetEnabled(id, false);
  list.SetCondition(id, "  i = 7 ");
  list.SetHitCount(id, 3);
  list.SetHits(id, 9);
  list.Toggle("/elsewhere/unit1.pas", 4);
  const QJsonArray saved = list.ToJson(base);
  EXPECT_EQ(saved[0].toObject()["file"].toString(), "src/main.pas");
  EXPECT_EQ(saved[1].toObject()["file"].toString(), "/elsewhere/unit1.pas");

  // Entries with an empty file, a negative line, or that are not objects at all are skipped on
  // reading, and the valid ones come back in order.
  QJsonArray withDamage = saved;
  withDamage.append(QJsonObject{{"file", ""}, {"line", 3}});
  withDamage.append(QJsonObject{{"file", "x.pas"}, {"line", -1}});
  withDamage.append(42);
  TorlBreakpointList restored;
  restored.FromJson(withDamage, base);
  ASSERT_EQ(restored.rowCount(), 2);
  const TorlBreakpoint &back = restored.Items()[0];
  EXPECT_EQ(back.File, QDir(base).filePath("src/main.pas"));
  EXPECT_EQ(back.Line, 12);
  EXPECT_FALSE(back.Enabled);
  // The condition's surrounding spaces are gone after the round trip.
  EXPECT_EQ(back.Condition, "i = 7");
  EXPECT_EQ(back.HitCount, 3);
  EXPECT_EQ(back.Hits, 0); // a session's count is not kept
}

TEST(BreakpointList, PanelEditsReachTheBreakpoint) {
  TorlBreakpointList list;
  const int id = list.Toggle("/p/a.pas", 3);
  int changes = 0;
  QObject::connect(&list, &TorlBreakpointList::BreakpointChanged, &list,
                   [&](const TorlBreakpoint &) { ++changes; });
  EXPECT_TRUE(
      list.setData(list.index(0, TorlBreakpointList::ColumnEnabled), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_TRUE(list.setData(list.index(0, TorlBreakpointList::ColumnCondition), "n > 2", Qt::EditRole));
  EXPECT_TRUE(list.setData(list.index(0, TorlBreakpointList::ColumnHitCount), "4", Qt::EditRole));
  // Text that is not a number is refused, and the hit count keeps the 4 set before it.
  EXPECT_FALSE(list.setData(list.index(0, TorlBreakpointList::ColumnHitCount), "four", Qt::EditRole));
  EXPECT_FALSE(list.Find(id)->Enabled);
  EXPECT_EQ(list.Find(id)->Condition, "n > 2");
  EXPECT_EQ(list.Find(id)->HitCount, 4);
  // Three accepted edits give three BreakpointChanged signals; the refused one sends none.
  EXPECT_EQ(changes, 3);
}

TEST(BreakpointList, GdbsAnswerTellsWhetherABreakpointIsPlaced) {
  // gdb 13's answers to "-break-insert -f loop.pas:LINE".
  const struct {
    const char *Answer;
    int Line;
    const char *Problem; // a part of it; empty: placed
  } cases[] = {
      {R"(^done,bkpt={number="1",type="breakpoint",addr="0x4010cb",func="main",file="t.pas",line="9",times="0"})",
       9, ""},
      {R"(^done,bkpt={number="1",type="breakpoint",addr="0x4010a2",func="main",file="t.pas",line="6",times="0"})",
       2, "no code on line 2"},
      {R"(^done,bkpt={number="1",type="breakpoint",addr="<PENDING>",pending="t.pas:13",times="0"})", 13,
       "no debug information"},
      {R"(^done,bkpt={number="2",addr="<MULTIPLE>",times="0",locations=[{number="2.1",line="4"},{number="2.2",line="4"}]})",
       4, ""},
      {R"(^done,bkpt={number="2",addr="<MULTIPLE>",times="0",locations=[{number="2.1",line="5"}]})", 4,
       "no code on line 4"},
  };
  // A breakpoint counts as placed only where gdb reports the line asked for, in its own line field
  // or in its locations; a <PENDING> address means no debug information.
  for (const auto &c : cases) {
    TorlMiRecord record;
    // ParseLine turns the answer into a record whose bkpt tuple PlacementProblem checks against
    // the line asked for.
    ASSERT_TRUE(TorlGdbMiParser::ParseLine(c.Answer, record)) << c.Answer;
    const QString problem =
        TorlDebugController::PlacementProblem(record.Results[QStringLiteral("bkpt")], c.Line);
    // An empty Problem means placed; otherwise the returned text need only contain it.
    if (*c.Problem == 0)
      EXPECT_TRUE(problem.isEmpty()) << c.Answer << ": " << problem.toStdString();
    else
      EXPECT_TRUE(problem.contains(QLatin1String(c.Problem))) << c.Answer << ": " << problem.toStdString();
  }
}

TEST(BreakpointList, ANewSessionOrANewLineClearsWhyABreakpointWasNotPlaced) {
  TorlBreakpointList list;
  const int id = list.Toggle("/p/a.pas", 3);
  int signals = 0;
  QObject::connect(&list, &TorlBreakpointList::ProblemChanged, &list,
                   [&](const TorlBreakpoint &) { ++signals; });
  // SetProblem sends ProblemChanged once, and the State column shows the text.
  list.SetProblem(id, "there is no code on line 3");
  EXPECT_EQ(signals, 1);
  EXPECT_TRUE(list.data(list.index(0, TorlBreakpointList::ColumnState), Qt::DisplayRole)
                  .toString()
                  .contains("no code on line 3"));
  // Not kept with the project: the next session tries again.
  EXPECT_FALSE(QJsonDocument(list.ToJson("/p")).toJson().contains("code"));
  // ResetSessionState clears the problem and signals a second time.
  list.ResetSessionState();
  EXPECT_TRUE(list.Find(id)->Problem.isEmpty());
  EXPECT_EQ(signals, 2);
  list.SetProblem(id, "there is no code on line 3");
  // Moving the breakpoint to another line also clears its problem, since the reason was for the
  // old line.
  list.SetLine(id, 5);
  EXPECT_TRUE(list.Find(id)->Problem.isEmpty());
}
