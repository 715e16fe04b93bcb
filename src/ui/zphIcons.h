#pragma once
// The program's own pictures, drawn for it as SVG: 16-pixel action pictures, 48-pixel pictures for
// the side bar and the New drop-down, and the application icon. Lines and fills drawn in
// "currentColor" take the text colour of the current skin when painted (light on dark skins), so a
// widget shows the new colours on its next paint after a skin change; the coloured accents stay.

#include <QIcon>
#include <QStringList>

// The picture of that name ("save", "run-big", "tab-close"); a null icon for an unknown name.
QIcon zphIcon(const QString &name);
// Every name zphIcon knows, sorted.
QStringList zphIconNames();
