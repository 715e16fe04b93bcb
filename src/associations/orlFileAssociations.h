#pragma once
// Making the program the handler of a file extension, and undoing it.
//
// On a freedesktop system everything lives in the user's folders: a desktop entry per registered
// extension in $XDG_DATA_HOME/applications (named after the program identifier, the executable's
// base name followed by the extension), the extension's MIME type (the one the shared MIME database
// already knows, or a glob of our own in $XDG_DATA_HOME/mime/packages), and the "Default
// Applications" and "Added Associations" lines of $XDG_CONFIG_HOME/mimeapps.list, edited in place.
// On Windows the classes root of the registry holds the program identifier's icon and open command
// and the extension's default and "open with" entries, and the shell is told of the change.

#include <QString>

// Registers the extension (with or without its leading dot) for the executable. SetAsDefault makes
// the program the extension's default handler, AddToOpenWith adds it to the extension's "open with"
// list. True when every step succeeded; an empty or unusable extension writes nothing and answers
// false. Failures are not reported; what was written before a failure stays.
bool RegisterFileAssociation(const QString &extension, const QString &executablePath, bool setAsDefault,
                             bool addToOpenWith);
// Removes what registering wrote: the program's entry for the extension and, as asked, its default
// and "open with" lines; other programs' lines stay. Removing what was never registered succeeds.
bool UnregisterFileAssociation(const QString &extension, const QString &executablePath, bool setAsDefault,
                               bool addToOpenWith);

// Whether the user's association files can be written (the freedesktop form of administrator
// rights).
bool CanWriteFileAssociations();

// ---- What registering uses, for the window and for checks ----

// The program identifier: the executable's base name followed by the extension with its dot
// ("quorvel" and "pas" give "quorvel.pas"); empty for an unusable extension.
QString FileAssociationProgramId(const QString &extension, const QString &executablePath);
// The desktop entry's file name (the desktop file ID) for the program identifier.
QString FileAssociationDesktopId(const QString &extension, const QString &executablePath);
// The MIME type that stands for the extension: the shared MIME database's own type of "*.ext" when
// it has one, else our own "application/x-<base name>-<extension>".
QString FileAssociationMimeType(const QString &extension, const QString &executablePath);
// A value for the Exec key of a desktop entry that starts the executable with one file: the path
// quoted and escaped by the Desktop Entry rules, then " %f".
QString DesktopEntryExec(const QString &executablePath);
// The user's folders used: $XDG_DATA_HOME (default ~/.local/share) and $XDG_CONFIG_HOME (default
// ~/.config).
QString UserDataHome();
QString UserConfigHome();
