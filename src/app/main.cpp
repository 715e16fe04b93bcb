// Quorvel's entry point: create the core, run it, and show an escaping exception.

#include "core/orlException.h"
#include "app/qvCommandLine.h"
#include "app/qvCore.h"
#include "app/qvTranslations.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef QUORVEL_ADDRESS_SANITIZER
// In a sanitized build: the session bus library keeps an allocation to the end of the process, which
// is not ours to free.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

namespace {
void ShowException(const std::exception &e) {
  const QString text = QString::fromUtf8(e.what());
  const QString caption = ExceptionClassName(e);
  const bool canShowBox = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                          QGuiApplication::platformName() != QLatin1String("minimal");
  if (canShowBox) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.exec();
  } else {
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
  }
}
} // namespace

int main(int argc, char *argv[]) {
  // --help, --version and an unknown switch are answered before anything starts.
  if (const std::optional<int> exitCode = HandleEarlyCommandLine(argc, argv)) return *exitCode;
  const auto application = TorlCore::CreateApplication(argc, argv, TqvCore::Identity());
  InstallTranslations();
  std::unique_ptr<TqvCore> core;
  try {
    core = std::make_unique<TqvCore>(argc, argv);
    core->Run();
    core->Close();
    return core->ExitCode;
  } catch (const std::exception &e) {
    ShowException(e);
  }
  return 1;
}
