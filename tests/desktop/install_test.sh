#!/bin/sh
# Installs the build into a temporary prefix and checks the tree: the files are in place, the
# desktop entry and the AppStream metainfo validate, the MIME type of ".qpr" is known, and the
# installed copy keeps its settings in the user's configuration folder.
# Usage: install_test.sh BUILD_DIR
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log"
for f in bin/quorvel bin/quorvel-pasls \
  share/applications/org.quorvel.Quorvel.desktop \
  share/icons/hicolor/scalable/apps/quorvel.svg \
  share/metainfo/org.quorvel.Quorvel.metainfo.xml \
  share/mime/packages/quorvel.xml; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

missing=""
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.quorvel.Quorvel.desktop"
else
  missing="$missing desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.quorvel.Quorvel.metainfo.xml"
else
  missing="$missing appstreamcli"
fi
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1
  grep -q '^[0-9]*:text/x-quorvel-program:\*\.qpr$' "$prefix/share/mime/globs2" ||
    { echo "the MIME database does not know *.qpr"; exit 1; }
else
  missing="$missing update-mime-database"
fi

# The installed copy, run without a display: its version, then an association of ".qpr", which
# takes the installed MIME type and leaves the settings in the user's configuration folder.
"$prefix/bin/quorvel" --version | grep -q '^Quorvel 3\.1$'
env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
  XDG_DATA_DIRS="$prefix/share" "$prefix/bin/quorvel" -associate qpr
[ -f "$tmp/config/quorvel/quorvel.config.xml" ] || { echo "no settings in the configuration folder"; exit 1; }
[ ! -e "$prefix/bin/quorvel.config.xml" ] || { echo "settings written beside the installed program"; exit 1; }
if [ -z "$missing" ]; then
  grep -q '^MimeType=text/x-quorvel-program;$' "$tmp/data/applications/quorvel.qpr.desktop" ||
    { echo "the association does not use the installed MIME type"; exit 1; }
fi
grep -q "^Exec=\"$prefix/bin/quorvel\" %f$" "$tmp/data/applications/quorvel.qpr.desktop" ||
  { echo "the association does not start the installed program"; exit 1; }

if [ -n "$missing" ]; then
  echo "not checked, missing:$missing"
  exit 77
fi
echo "installed tree is complete and valid"
