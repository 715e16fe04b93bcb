#include "core/orlAdvancedCore.h"

#include "core/orlJclXmlSettings.h"
#include "core/orlMRUIni.h"

#include <cstdio>

TorlAdvancedCore::TorlAdvancedCore(int &argc, char **argv) : TorlCore(argc, argv) {}

TorlAdvancedCore::~TorlAdvancedCore() {
  try {
    Close();
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
}

void TorlAdvancedCore::Close() {
  if (FClosed)
    return;
  FClosed = true;
  FRecents.reset();
  if (FSettings)
    FSettings->Save();
}

void TorlAdvancedCore::OpenSettings(const QString &fileName, const QString &rootName) {
  auto settings = std::make_unique<TorlJclXmlSettings>(fileName, rootName);
  settings->Load();
  FSettings = std::move(settings);
}

void TorlAdvancedCore::OpenRecents(const QString &fileName) {
  FRecents = std::make_unique<TorlMRUIni>();
  FRecents->SetFileName(fileName);
}
