// Evaluate/Modify: Enter in the expression evaluates and keeps the dialog open.
#include "debugger/orlBreakpointList.h"
#include "debugger/orlDebugController.h"
#include "debugger/orlEvaluateDialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(EvaluateDialog, EnterEvaluatesAndKeepsTheDialogOpen) {
  TorlBreakpointList breakpoints;
  TorlDebugController controller(&breakpoints);
  TorlEvaluateDialog dialog(&controller);
  dialog.show();
  auto *expression = dialog.findChild<QLineEdit *>(QStringLiteral("EvaluateExpression"));
  ASSERT_NE(expression, nullptr);
  expression->setFocus();
  QTest::keyClicks(expression, "n + 1");
  QTest::keyClick(expression, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  // Without a paused session the answer says so.
  auto *result = dialog.findChild<QPlainTextEdit *>(QStringLiteral("EvaluateResult"));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->toPlainText(), "<not paused>");
}
