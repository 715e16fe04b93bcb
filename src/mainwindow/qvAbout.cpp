/*
 * Builds the about dialog: a white panel holding a splash picture drawn from an SVG resource, four
 * clickable titles across its top and an HTML view below them. An event filter on the picture and
 * on the titles turns a left-button release into a click. A click on the picture accepts the
 * dialog. A click on a title recolours the titles through ShowPage and loads that title's page,
 * which a static page builder composes from the helpers in the anonymous namespace. ShowAbout
 * builds the dialog, opens the first page and runs it modally unless there is no display.
 */
#include "mainwindow/qvAbout.h"

#include "app/qvCommandLine.h"
#include "ui/zphHTMLControls.h"
#include "ui/zphHeadless.h"
#include "ui/zphTranslate.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <cstdio>

namespace {
// ShowPage paints the title of the shown page in this colour and every other title in Grey.
const QColor Red(0xFF, 0x00, 0x00);
const QColor Grey(0x80, 0x80, 0x80);

// Returns the face at the given point size, with a sans-serif hint so that a system without it
// falls back to a sans-serif family.
QFont Tahoma(int pointSize) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(pointSize);
  return font;
}

// One paragraph on white in black Tahoma: the first line in size 9, the body in size 8.
QString Page(const QString &firstLine, const QString &body) {
  // The two-argument arg fills %1 and %2 in one pass, so a '%' followed by a digit inside
  // firstLine is not taken as a marker for body.
  return QStringLiteral("<p style=\"background-color:#FFFFFF\"><font face=\"Tahoma\" color=\"#000000\">"
                        "<span style=\"font-size:9pt\">%1</span><br><span style=\"font-size:8pt\">%2</span>"
                        "</font></p>")
      .arg(firstLine, body);
}

QString Link(const QString &url) {
  // Both markers take the url, so the link shows its own address as its text.
  return QStringLiteral("<a href=\"%1\">%1</a>").arg(url);
}

QString Entry(const QString &name, const QString &url) {
  // Each entry ends in a line break, so entries appended one after another stack as separate
  // lines.
  return QStringLiteral("<b>%1</b> %2<br>").arg(name, Link(url));
}
} // namespace

TqvAboutForm::TqvAboutForm(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("qvAboutForm"));
  setWindowTitle(TranslateString("About"));
  // The size equals the panel's geometry below; the 450 by 300 picture sits at x 2 inside it.
  setFixedSize(453, 302);
  setFont(Tahoma(8));

  pnlSplash = new QWidget(this);
  pnlSplash->setObjectName(QStringLiteral("pnlSplash"));
  pnlSplash->setGeometry(0, 0, 453, 302);
  pnlSplash->setAttribute(Qt::WA_StyledBackground);
  // The window's own colours, whatever style sheet the skin gives the windows around it.
  setStyleSheet(QStringLiteral("#pnlSplash { background-color: #FFFFFF; }"
                               "#PageView { background-color: #FFFFFF; color: #000000; border: none; }"));

  imgSplash = new QLabel(pnlSplash);
  imgSplash->setObjectName(QStringLiteral("imgSplash"));
  imgSplash->setGeometry(2, 0, 450, 300);
  QSvgRenderer renderer(QStringLiteral(":/app/splash.svg"));
  const qreal ratio = qApp->devicePixelRatio();
  // The pixmap is sized in device pixels and tagged with the ratio. On a screen with ratio 2 it
  // holds 900 by 600 pixels, yet it lays out as 450 by 300 and the SVG is drawn sharp.
  QPixmap picture(QSize(450, 300) * ratio);
  picture.setDevicePixelRatio(ratio);
  // A new pixmap's contents are undefined; filling it first makes the SVG's transparent areas
  // white.
  picture.fill(Qt::white);
  QPainter painter(&picture);
  renderer.render(&painter, QRectF(0, 0, 450, 300));
  // Ends painting, so the pixmap is complete before the label takes it.
  painter.end();
  imgSplash->setPixmap(picture);
  // Clicks on the picture reach eventFilter, which closes the dialog.
  imgSplash->installEventFilter(this);

  struct TTitle {
    QLabel **Label;
    const char *Name;
    const char *Caption;
    int Left;
  };
  const TTitle titles[] = {
      {&lblReadme, "lblReadme", QT_TRANSLATE_NOOP("zphTranslate", "WHAT IS IT?"), 16},
      {&lblDependencies, "lblDependencies", QT_TRANSLATE_NOOP("zphTranslate", "DEPENDENCIES"), 149},
      {&lblLicense, "lblLicense", QT_TRANSLATE_NOOP("zphTranslate", "LICENSE"), 253},
      {&lblHelp, "lblHelp", QT_TRANSLATE_NOOP("zphTranslate", "HELP"), 410}};
  for (const TTitle &title : titles) {
    // The NOOP macros only mark the captions for extraction; the translation happens here, at run
    // time.
    auto *label = new QLabel(TranslateString(title.Caption), pnlSplash);
    label->setObjectName(QLatin1String(title.Name));
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    // The title size is fixed in pixels, so it does not scale with the screen's logical dots per
    // inch as the point sizes used elsewhere do.
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setCursor(Qt::PointingHandCursor);
    // All titles share the top of 8; their left edges come from the table.
    label->move(title.Left, 8);
    // adjustSize gives the label the width its text needs, which the narrowing loop below measures
    // against its room.
    label->adjustSize();
    label->installEventFilter(this);
    *title.Label = label;
  }
  // Where the face stands in for Tahoma with a wider one, a title is narrowed to end before the
  // next one begins (or before the window's edge).
  const QList<QLabel *> labels{lblReadme, lblDependencies, lblLicense, lblHelp};
  for (qsizetype i = 0; i < labels.size(); ++i) {
    QLabel *label = labels.at(i);
    // The room runs from this title's left edge to 6 pixels before the next title's left edge, or,
    // for the last title, to 2 pixels before the window's right edge. For the first title that is
    // 149 - 6 - 16 = 127; for the last, 453 - 2 - 410 = 41.
    const int room = (i + 1 < labels.size() ? labels.at(i + 1)->x() - 6 : width() - 2) - label->x();
    // Stretch steps from 95 down to 60 percent in fives, at most eight tries; a title still too
    // wide at 60 is left at that stretch.
    for (int stretch = 95; label->width() > room && stretch >= 60; stretch -= 5) {
      QFont font = label->font();
      font.setStretch(stretch);
      label->setFont(font);
      label->adjustSize();
    }
  }
  // With no label every title turns grey and nothing is loaded; PageView does not exist yet, since
  // FormCreate runs after this call.
  ShowPage(nullptr, QString());
  FormCreate();
}

void TqvAboutForm::FormCreate() {
  PageView = new TzphHtmlScrollBox(pnlSplash);
  PageView->setObjectName(QStringLiteral("PageView"));
  // The view sits below the row of titles (top 32), over the splash picture.
  PageView->setGeometry(16, 32, 420, 180);
  PageView->setFrameShape(QFrame::NoFrame);
}

bool TqvAboutForm::eventFilter(QObject *watched, QEvent *event) {
  // Only a left-button release counts as a click; presses and other buttons pass through to the
  // base filter.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    if (watched == imgSplash)
      imgSplashClick();
    else if (watched == lblReadme)
      lblReadmeClick();
    else if (watched == lblDependencies)
      lblDependenciesClick();
    else if (watched == lblLicense)
      lblLicenseClick();
    else if (watched == lblHelp)
      lblHelpClick();
    else
      return QDialog::eventFilter(watched, event);
    // Returning true stops the release here once a handler has run.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TqvAboutForm::imgSplashClick() {
  // Accepting closes the dialog, so exec in ShowAbout returns.
  accept();
}
void TqvAboutForm::lblReadmeClick() {
  ShowPage(lblReadme, ReadmePage());
}
void TqvAboutForm::lblDependenciesClick() {
  ShowPage(lblDependencies, DependenciesPage());
}
void TqvAboutForm::lblLicenseClick() {
  ShowPage(lblLicense, LicensePage());
}
void TqvAboutForm::lblHelpClick() {
  ShowPage(lblHelp, HelpPage());
}

void TqvAboutForm::ShowPage(QLabel *label, const QString &html) {
  // Each call repaints all four titles, so only the newest selection stays red.
  for (QLabel *title : {lblReadme, lblDependencies, lblLicense, lblHelp}) {
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                             .arg((title == label ? Red : Grey).name(QColor::HexRgb)));
  }
  // Both checks are needed: the call from the constructor has no label and comes before PageView
  // exists.
  if (label && PageView) PageView->SetHtml(html);
}

QString TqvAboutForm::ReadmePage() {
  // Only the sentences go through TranslateString; the product name and the link are inserted as
  // they are.
  return Page(QStringLiteral("<b>Quorvel</b> ") + TranslateString("is a portable editor for FreePascal."),
              TranslateString("For more information about FreePascal and download the compiler visit:") +
                  QStringLiteral("<br>") + Link(QStringLiteral("https://www.freepascal.org/")));
}

QString TqvAboutForm::DependenciesPage() {
  QString body;
  body += QStringLiteral("<br><b>SOURCE CODE</b><br>");
  body += Entry(QStringLiteral("Orlet IDE toolkit and Zephrin UI library"), ProjectUrl);
  body += Entry(QStringLiteral("Qt 6 (Core, Gui, Widgets, Network, Svg, PrintSupport)"),
                QStringLiteral("https://www.qt.io/"));
  body += Entry(QStringLiteral("QScintilla"),
                QStringLiteral("https://www.riverbankcomputing.com/software/qscintilla/"));
  body += Entry(QStringLiteral("zlib"), QStringLiteral("https://zlib.net/"));
  body +=
      Entry(QStringLiteral("GNU C++ Library"), QStringLiteral("https://gcc.gnu.org/onlinedocs/libstdc++/"));
  body += QStringLiteral("<br><b>ICONS</b><br>");
  body += Entry(TranslateString("Quorvel's own icons and artwork, drawn for it as SVG"), ProjectUrl);
  return Page(
      TranslateString("Quorvel is built on its own IDE toolkit and UI library over Qt and QScintilla."),
      body);
}

QString TqvAboutForm::LicensePage() {
  const QString body = QStringLiteral(
      "Copyright (c) 2011-2026, the Quorvel developers<br>"
      "All rights reserved.<br><br>"
      "Redistribution and use in source and binary forms, with or without modification, are "
      "permitted provided that the following conditions are met:<br>"
      "1. Redistributions of source code must retain the above copyright notice, this list of "
      "conditions and the following disclaimer.<br>"
      "2. Redistributions in binary form must reproduce the above copyright notice, this list of "
      "conditions and the following disclaimer in the documentation and/or other materials "
      "provided with the distribution.<br>"
      "3. Neither the name of the copyright holder nor the names of its contributors may be used "
      "to endorse or promote products derived from this software without specific prior written "
      "permission.<br><br>"
      "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS \"AS IS\" AND ANY "
      "EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF "
      "MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE "
      "COPYRIGHT HOLDER OR CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, "
      "EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF "
      "SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) "
      "HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR "
      "TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE OF THIS "
      "SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.");
  return Page(QStringLiteral("<a href=\"%1\"><b>Quorvel</b></a>").arg(ProjectUrl), body);
}

QString TqvAboutForm::HelpPage() {
  QString body;
  body += QStringLiteral("<u>How It Works</u><br>");
  body +=
      QStringLiteral("Quorvel") +
      TranslateString(" uses the FP IDE configuration files (fp.ini & fp.cfg) if present in the project") +
      QStringLiteral("<br>") + TranslateString("directory, otherwise it creates them.") +
      QStringLiteral("<br><br>");
  body += QStringLiteral("<u>") + TranslateString("Command Line Parameters:") + QStringLiteral("</u><br>");
  // Each switch shows as a sample command line. trimmed drops the trailing blank when a switch has
  // no argument, and escaping makes angle brackets in a name or argument show as text.
  for (const TqvSwitch &s : CommandLineSwitches())
    body +=
        (ProgramName + QLatin1Char(' ') + s.Name + QLatin1Char(' ') + s.Argument).trimmed().toHtmlEscaped() +
        QStringLiteral("<br><br>");
  // The last line shows a start with a file and no switch.
  body += (ProgramName + QStringLiteral(" [file]")).toHtmlEscaped() + QStringLiteral("<br>");
  return Page(QStringLiteral("<b>Quorvel</b>") + TranslateString(" documentation"), body);
}

void ShowAbout(QWidget *parent) {
  TqvAboutForm form(parent);
  // The first page is built even when nothing will be shown, so its title is red and the view is
  // filled before the dialog appears.
  form.lblReadmeClick();
  if (IsHeadless()) {
    // Without a display the dialog only reports its title on standard error and returns before
    // exec.
    std::fprintf(stderr, "%s: not shown (no display)\n", qUtf8Printable(form.windowTitle()));
    return;
  }
  // Centred on the desktop.
  if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
    form.move(screen->availableGeometry().center() - form.rect().center());
  // Runs modally until the dialog is closed, for instance by a click on the picture.
  form.exec();
}
