#include "debugger/orlDebugBuild.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryFile>

namespace {

// The last switch of a kind wins on fpc's command line, as it does here.
struct TSwitchState {
  bool Debug = false;
  bool LineInfo = false;
  bool Optimized = false;
  bool Stripped = false;
};

TSwitchState ReadSwitches(const QStringList &arguments) {
  TSwitchState state;
  for (const QString &argument : arguments) {
    if (argument == QLatin1String("-g-")) {
      state.Debug = false;
      state.LineInfo = false;
    } else if (argument.startsWith(QLatin1String("-g")) && !argument.startsWith(QLatin1String("-gh"))) {
      // -g, -gl, -gw2, -gw3, -gs ... all give debug information; "l" among the letters adds lines.
      state.Debug = true;
      const QString letters = argument.mid(2);
      if (letters.contains(u'l') && !letters.startsWith(u'w')) state.LineInfo = true;
    } else if (argument.startsWith(QLatin1String("-O"))) {
      const QString level = argument.mid(2);
      // -O- and -O0 turn optimization off; -O1 keeps variables where gdb finds them.
      state.Optimized = !(level == u"-" || level == u"0" || level == u"1" || level.isEmpty());
    } else if (argument == QLatin1String("-Xs") || argument == QLatin1String("-Xs+")) {
      state.Stripped = true;
    } else if (argument == QLatin1String("-Xs-")) {
      state.Stripped = false;
    }
  }
  return state;
}

bool FolderWritable(const QString &folder) {
  if (!QDir().mkpath(folder)) return false;
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
  return probe.open();
}

} // namespace

QString TorlDebugBuild::HostTarget() {
  // fpc's names for the processors, where Qt's differ.
  QString cpu = QSysInfo::buildCpuArchitecture();
  if (cpu == QLatin1String("arm64")) cpu = QStringLiteral("aarch64");
#if defined(Q_OS_LINUX)
  const QString os = QStringLiteral("linux");
#elif defined(Q_OS_WIN)
  const QString os = QStringLiteral("win64");
#elif defined(Q_OS_MACOS)
  const QString os = QStringLiteral("darwin");
#else
  const QString os = QSysInfo::kernelType();
#endif
  return cpu + u'-' + os;
}

bool TorlDebugBuild::HasDebugSwitches(const QStringList &modeArguments) {
  const TSwitchState state = ReadSwitches(modeArguments);
  return state.Debug && state.LineInfo && !state.Optimized && !state.Stripped;
}

TorlDebugBuildPlan TorlDebugBuild::Plan(const QStringList &modeArguments, const QString &projectFile,
                                        const QString &fallbackFolder, const QString &targetName) {
  TorlDebugBuildPlan plan;
  plan.Arguments = modeArguments;
  if (HasDebugSwitches(modeArguments)) return plan;

  plan.SeparateFolder = true;
  const QFileInfo project(projectFile);
  QString folder = QDir(project.absolutePath()).filePath(QStringLiteral("debug/") + targetName);
  if (!FolderWritable(folder)) {
    // A read-only project still debugs: the build goes to the cache, one folder per project.
    const QByteArray hash =
        QCryptographicHash::hash(project.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    folder = QDir(fallbackFolder)
                 .filePath(project.completeBaseName() + u'-' + QString::fromLatin1(hash) + u'/' + targetName);
    QDir().mkpath(folder);
  }
  plan.OutputFolder = QDir::cleanPath(folder);
  plan.Arguments << QStringLiteral("-g") << QStringLiteral("-gl") << QStringLiteral("-O-")
                 << QStringLiteral("-Xs-") << QStringLiteral("-FU") + plan.OutputFolder
                 << QStringLiteral("-FE") + plan.OutputFolder;
  return plan;
}

bool TorlDebugBuild::HasUnitsBesideSources(const QStringList &sourceFolders) {
  for (const QString &folder : sourceFolders) {
    const QDir dir(folder);
    const QFileInfoList units = dir.entryInfoList({QStringLiteral("*.ppu")}, QDir::Files);
    if (units.isEmpty()) continue;
    // fpc writes the unit's name in lower case; the source keeps the case the user gave it.
    QSet<QString> sources;
    for (const QFileInfo &source : dir.entryInfoList(
             {QStringLiteral("*.pas"), QStringLiteral("*.pp"), QStringLiteral("*.p")}, QDir::Files))
      sources.insert(source.completeBaseName().toLower());
    for (const QFileInfo &unit : units)
      if (sources.contains(unit.completeBaseName().toLower())) return true;
  }
  return false;
}

QString TorlDebugBuild::ProgramFile(const TorlDebugBuildPlan &plan, const QString &modeProgram) {
  if (!plan.SeparateFolder) return modeProgram;
  return QDir(plan.OutputFolder).filePath(QFileInfo(modeProgram).fileName());
}
