#pragma once
// The about window: the splash picture with four page titles along its top and a small HTML view
// below them; a click on the picture closes it.

#include <QDialog>

class QLabel;
class QWidget;
class TzphHtmlScrollBox;

class TqvAboutForm : public QDialog {
  Q_OBJECT
public:
  explicit TqvAboutForm(QWidget *owner = nullptr);

  QWidget *pnlSplash = nullptr;
  QLabel *imgSplash = nullptr;
  QLabel *lblReadme = nullptr;
  QLabel *lblDependencies = nullptr;
  QLabel *lblLicense = nullptr;
  QLabel *lblHelp = nullptr;
  TzphHtmlScrollBox *PageView = nullptr;

  void imgSplashClick();
  void lblReadmeClick();
  void lblDependenciesClick();
  void lblLicenseClick();
  void lblHelpClick();

  // The pages, as HTML.
  static QString ReadmePage();
  static QString DependenciesPage();
  static QString LicensePage();
  static QString HelpPage();

  // The project's web page, linked from the pages.
  static inline const QString ProjectUrl = QStringLiteral("https://quorvel.org/");

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void ShowPage(QLabel *label, const QString &html);
};

// Help > About: shows the about window over parent, opened on its first page, and returns when it
// closes. Without a display it only names itself on standard error.
void ShowAbout(QWidget *parent);
