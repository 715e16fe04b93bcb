/*
 * Builds the symbol finder and ties its parts together. Each change to the text narrows the
 * symbols already held at once and restarts a single-shot timer, which emits QueryChanged with the
 * trimmed text when it runs out. The owner answers through SetSymbols, which narrows again. Each
 * row stores its index into FSymbols, so Choose can find the symbol behind the row.
 */
#include "navigation/orlGoToSymbolDialog.h"

#include "navigation/orlSymbolKindIcons.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The row's index into FSymbols; the list shows a filtered subset, so row numbers do not line up
// with FSymbols.
constexpr int IndexRole = Qt::UserRole + 1;
// The pause after the last key before the server is asked: typing a name asks once, not per key.
constexpr int QueryDelayMs = 150;
} // namespace

TorlGoToSymbolDialog::TorlGoToSymbolDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GoToSymbolDialog"));
  setWindowTitle(tr("Go to Symbol in Project"));
  auto *layout = new QVBoxLayout(this);
  FFilter = new QLineEdit(this);
  FFilter->setObjectName(QStringLiteral("GoToSymbolFilter"));
  FFilter->setPlaceholderText(tr("Type a name"));
  FFilter->installEventFilter(this);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("GoToSymbolList"));
  FList->setUniformItemSizes(true);
  FList->setIconSize(QSize(16, 16));
  FNote = new QLabel(this);
  FNote->setObjectName(QStringLiteral("GoToSymbolNote"));
  layout->addWidget(FFilter);
  layout->addWidget(FList, 1);
  layout->addWidget(FNote);
  FQueryTimer = new QTimer(this);
  FQueryTimer->setSingleShot(true);
  FQueryTimer->setInterval(QueryDelayMs);
  // The note appears only for a non-empty query, but the signal goes out for an empty one too.
  connect(FQueryTimer, &QTimer::timeout, this, [this]() {
    if (!Query().isEmpty()) FNote->setText(tr("Searching ..."));
    Q_EMIT QueryChanged(Query());
  });
  // Restarting the timer on each change postpones the query: three keys 100 ms apart give one
  // query, 150 ms after the last key.
  connect(FFilter, &QLineEdit::textChanged, this, [this]() {
    Narrow();
    FQueryTimer->start();
  });
  connect(FList, &QListWidget::itemDoubleClicked, this, [this]() { Choose(); });
  resize(560, 420);
}

QString TorlGoToSymbolDialog::Query() const {
  return FFilter->text().trimmed();
}

void TorlGoToSymbolDialog::SetSymbols(const QString &query, const QList<TorlWorkspaceSymbol> &symbols) {
  // An answer for an earlier text, such as "fo" arriving after "foo" was typed, would bring back
  // matches that no longer fit.
  if (query != Query()) return;
  FSymbols = symbols;
  Narrow();
}

void TorlGoToSymbolDialog::Narrow() {
  const QString query = Query();
  FList->clear();
  int shown = 0;
  // The limit counts rows shown, not symbols looked at; an empty query lists the first symbols in
  // the order they came.
  for (qsizetype i = 0; i < FSymbols.size() && shown < MaximumShown; ++i) {
    const TorlWorkspaceSymbol &symbol = FSymbols[i];
    if (!query.isEmpty() && !symbol.Name.contains(query, Qt::CaseInsensitive)) continue;
    QString text = symbol.Name;
    if (!symbol.ContainerName.isEmpty()) text += QStringLiteral("  \u2014 ") + symbol.ContainerName;
    // The line is shown 1-based, so StartLine 41 reads as ":42".
    text += QStringLiteral("  (%1:%2)")
                .arg(QFileInfo(symbol.Location.File).fileName())
                .arg(symbol.Location.Range.StartLine + 1);
    auto *item = new QListWidgetItem(SymbolKindIcon(symbol.Kind), text, FList);
    item->setToolTip(symbol.Location.File);
    item->setData(IndexRole, int(i));
    ++shown;
  }
  // Preselecting the first row lets Return choose at once; "no match" shows only when something
  // was typed.
  if (FList->count() > 0) FList->setCurrentRow(0);
  FNote->setText(FList->count() == 0 && !query.isEmpty() ? tr("No symbol matches.") : QString());
}

void TorlGoToSymbolDialog::Choose() {
  const QListWidgetItem *item = FList->currentItem();
  if (!item) return;
  const int index = item->data(IndexRole).toInt();
  // The stored index is checked before FSymbols is read; accept closes the dialog, and Chosen then
  // returns FChosen.
  if (index < 0 || index >= FSymbols.size()) return;
  FChosen = FSymbols[index];
  accept();
}

bool TorlGoToSymbolDialog::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FFilter && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Choose();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // The list moves while the typing stays in the box.
      QApplication::sendEvent(FList, event);
      // Returning true keeps the line edit from also acting on the key.
      return true;
    default:
      break;
    }
  }
  return QDialog::eventFilter(watched, event);
}
