#pragma once
// Names derived from the executable's path, and where the program keeps its files.

#include "core/orlProgramIdentity.h"

#include <QString>

// The path with its extension (everything from the last dot of the file name on) replaced by
// newExtension; a name without a dot gets newExtension appended.
QString ChangeFileExt(const QString &path, const QString &newExtension);

// The folder part of a path with a trailing separator.
QString ExtractFilePath(const QString &path);

// Adds the host's separator unless the path already ends with one.
QString IncludeTrailingPathDelimiter(const QString &path);

// The folder the program keeps its files in: the executable's folder when it can be written
// (a portable copy), otherwise, and always for an installed copy, the user's configuration folder
// ($XDG_CONFIG_HOME/<the identity's FolderName>). Always with a trailing separator.
QString ChooseDataFolder(const QString &applicationFolder, const TorlProgramIdentity &identity);

// An installed copy has its AppStream metainfo file in the share folder beside its bin folder.
bool IsInstalledCopy(const QString &applicationFolder, const TorlProgramIdentity &identity);

// True when a file can be created in the folder (tried, not guessed from permission bits).
bool IsFolderWritable(const QString &folder);

// Qt warns on standard error when XDG_RUNTIME_DIR is unset (as in many headless runs). When it is
// unset, it is pointed at a private folder of our own, "<temp>/<RuntimePrefix><uid>", created with
// mode 0700; an entry of that name that is not our own 0700 folder is left alone and a fresh
// private folder is made beside it. Answers the folder given, or an empty string when the variable
// was set already or no folder could be made. Call before the application object is created.
QString ProvideRuntimeFolder(const TorlProgramIdentity &identity);
