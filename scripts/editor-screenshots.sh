#!/usr/bin/env bash
# Screenshots of the editor's looks for docs/screenshots: the main window with a project in each
# skin with its matching code editor style, the editor preferences dialog in every skin and the
# Edit Style dialog. Runs the real program under Xvfb and openbox.
#   scripts/editor-screenshots.sh build/bin/quorvel docs/screenshots
set -u
binary=$1
out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home/proj"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
cat >"$work/home/proj/Shapes.qpr" <<'PAS'
program Shapes;
{$mode objfpc}{$H+}
uses SysUtils;

type
  TShape = class
  private
    FName: string;
  public
    constructor Create(const AName: string);
    function Area: Double; virtual; abstract;
    property Name: string read FName;
  end;

  TCircle = class(TShape)
    Radius: Double;
    function Area: Double; override;
  end;

constructor TShape.Create(const AName: string);
begin
  FName := AName;
end;

function TCircle.Area: Double;
begin
  Result := Pi * Radius * Radius; // the area
end;

var
  C: TCircle;
  I: Integer;
begin
  C := TCircle.Create('circle');
  try
    C.Radius := 2.5;
    for I := 1 to 3 do
      WriteLn(Format('%s #%d: %.2f', [C.Name, I, C.Area]), #9, $FF);
  finally
    C.Free;
  end;
end.
PAS

shoot() { # skin style name-prefix
  local skin=$1 style=$2 prefix=$3
  rm -f "$work/bin/quorvel.config.xml"
  printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <IDE Skin="%s" WindowLeft="40" WindowTop="30" WindowWidth="960" WindowHeight="680" ReopenLastProject="False"/>\r\n  <Editor CodeEditorStyle="%s" HighlightCurrentLine="True"/>\r\n</Quorvel>\r\n' \
    "$skin" "$style" >"$work/bin/quorvel.config.xml"
  cat >"$work/run.sh" <<INNER
set -u
. "$here/tests/e2e/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" "$work/home/proj/Shapes.qpr" >/dev/null 2>&1 &
pid=\$!
win=\$(wait_window '^Quorvel 3\.1') || exit 2
sleep 2
xdotool windowactivate --sync "\$win"
# The caret on a begin shows its end.
xdotool key ctrl+Home
for i in \$(seq 1 21); do xdotool key Down; done
sleep 0.5
import -window "\$win" "$out/$prefix-editor-style.png"
xdotool key alt+o
sleep 0.5
xdotool key e
dialog=\$(wait_window '^Editor Preferences') || exit 3
sleep 0.5
import -window "\$dialog" "$out/$prefix-editor-preferences.png"
xdotool key Escape
sleep 0.5
if [ "$style" != "Classic" ]; then
  xdotool windowactivate --sync "\$win"
  xdotool key alt+v
  sleep 0.3
  xdotool key c
  sleep 0.3
  xdotool key Up Up Return
  manage=\$(wait_window '^Code Editor Styles Management') || exit 4
  sleep 0.5
  import -window "\$manage" "$out/$prefix-code-editor-styles.png"
  xdotool key Home
  [ "$style" = "Graphite" ] && xdotool key Down
  xdotool key Return
  edit=\$(wait_window '^Edit Code Editor Style') || exit 5
  sleep 0.5
  xdotool key Down Down Down Down
  sleep 0.3
  import -window "\$edit" "$out/$prefix-edit-style.png"
  xdotool key Escape
  sleep 0.3
  xdotool key Escape
  sleep 0.3
fi
/usr/bin/python3 "$here/tests/e2e/close_window.py" "\$win"
wait \$pid
INNER
  xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh" || echo "screenshots in $skin stopped early ($?)"
}

shoot "Office 2007 Blue" Classic office-2007-blue
shoot Aluminium Daylight aluminium
shoot Graphite Graphite graphite
shoot Default Daylight default
