/*
 * Decides whether modal boxes can be answered. A value given to SetHeadless wins; otherwise the
 * platform name and display variables are checked anew on every call.
 */
#include "ui/zphHeadless.h"

#include <QGuiApplication>
#include <optional>

namespace {
std::optional<bool> GHeadless;

bool DetectHeadless() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return true;
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
} // namespace

bool IsHeadless() {
  if (!GHeadless) return DetectHeadless();
  return *GHeadless;
}

void SetHeadless(bool headless) {
  GHeadless = headless;
}
