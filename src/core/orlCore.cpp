#include "core/orlCore.h"

#include "core/orlPaths.h"

#include <QApplication>
#include <QWidget>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// Without a display Qt starts on the offscreen platform, so scripts and CI never need one.
void ChoosePlatformForHeadlessRuns() {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A compile frees the last compile's messages (a verbose one leaves a hundred thousand) and fills
// as many again. The allocator would hand the freed memory back to the system only to fault it in
// again page by page moments later; it keeps up to this much for reuse instead.
void KeepFreedMemoryForReuse() {
#ifdef __GLIBC__
  constexpr int KeptBytes = 64 * 1024 * 1024;
  mallopt(M_TRIM_THRESHOLD, KeptBytes);
#endif
}
} // namespace

std::unique_ptr<QApplication> TorlCore::CreateApplication(int &argc, char **argv,
                                                          const TorlProgramIdentity &identity) {
  ChoosePlatformForHeadlessRuns();
  KeepFreedMemoryForReuse();
  // Before Qt looks for it, so a script's "-build" output holds no warning about it.
  ProvideRuntimeFolder(identity);
  return std::make_unique<QApplication>(argc, argv);
}

TorlCore::TorlCore(int &argc, char **argv, const TorlProgramIdentity &identity) : Identity(identity) {
  if (!QCoreApplication::instance()) FApplication = CreateApplication(argc, argv, identity);
  ApplicationFolder = IncludeTrailingPathDelimiter(QCoreApplication::applicationDirPath());
  DataFolder = ChooseDataFolder(ApplicationFolder, identity);
}

TorlCore::~TorlCore() {
  FMainWindow.reset();
  FApplication.reset();
}

QString TorlCore::ExecutablePath() const {
  return QCoreApplication::applicationFilePath();
}

void TorlCore::SetMainForm(QWidget *window) {
  FMainWindow.reset(window);
}

void TorlCore::Run() {
  if (SkipMessageLoop) return;
  if (FMainWindow) FMainWindow->show();
  ExitCode = QApplication::exec();
}
