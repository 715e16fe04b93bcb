<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>QObject</name>
        <message>
            <source>%1 is a folder, not a program.</source>
            <translation>%1 ist ein Ordner, kein Programm.</translation>
        </message>
        <message>
            <source>%1 exists but cannot be executed: it is not marked as executable.</source>
            <translation>%1 existiert, kann aber nicht ausgeführt werden: es ist nicht als ausführbar markiert.</translation>
        </message>
        <message>
            <source>%1 exists but cannot be executed: %2</source>
            <translation>%1 existiert, kann aber nicht ausgeführt werden: %2</translation>
        </message>
    </context>
    <context>
        <name>TZephrinFindDialog</name>
        <message>
            <source>Find</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>Whole Words</source>
            <translation>Ganze Wörter</translation>
        </message>
        <message>
            <source>Case Sensitive</source>
            <translation>Groß-/Kleinschreibung beachten</translation>
        </message>
        <message>
            <source>Regular Expressions</source>
            <translation>Reguläre Ausdrücke</translation>
        </message>
        <message>
            <source>Find next</source>
            <translation>Weitersuchen</translation>
        </message>
    </context>
    <context>
        <name>TZephrinReplaceDialog</name>
        <message>
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
        <message>
            <source>Replace with:</source>
            <translation>Ersetzen durch:</translation>
        </message>
        <message>
            <source>Whole Words</source>
            <translation>Ganze Wörter</translation>
        </message>
        <message>
            <source>Case Sensitive</source>
            <translation>Groß-/Kleinschreibung beachten</translation>
        </message>
        <message>
            <source>Replace All</source>
            <translation>Alle ersetzen</translation>
        </message>
    </context>
    <context>
        <name>TZephrinSearchDialog</name>
        <message>
            <source>Find what:</source>
            <translation>Suchen nach:</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>TorlAdvancedCore</name>
        <message>
            <source>The settings file is damaged:
%1

Start with default settings? The damaged file is kept as "%2".</source>
            <translation>Die Einstellungsdatei ist beschädigt:
%1

Mit den Standardeinstellungen starten? Die beschädigte Datei bleibt als "%2" erhalten.</translation>
        </message>
    </context>
    <context>
        <name>TorlBackgroundCompilation</name>
        <message>
            <source>Compilation stopped.</source>
            <translation>Kompilierung abgebrochen.</translation>
        </message>
    </context>
    <context>
        <name>TorlBaseMainForm</name>
        <message>
            <source>Open</source>
            <translation>Öffnen</translation>
        </message>
        <message>
            <source>Save As</source>
            <translation>Speichern unter</translation>
        </message>
    </context>
    <context>
        <name>TorlBreakpointsPanel</name>
        <message>
            <source>Breakpoints</source>
            <translation>Haltepunkte</translation>
        </message>
    </context>
    <context>
        <name>TorlBuildSession</name>
        <message>
            <source>%1 exited with code %2</source>
            <translation>%1 wurde mit Code %2 beendet</translation>
        </message>
        <message>
            <source>Size = %1 bytes</source>
            <translation>Größe = %1 Bytes</translation>
        </message>
    </context>
    <context>
        <name>TorlCallStackPanel</name>
        <message>
            <source>Call Stack</source>
            <translation>Aufrufliste</translation>
        </message>
        <message>
            <source>Function</source>
            <translation>Funktion</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Datei</translation>
        </message>
        <message>
            <source>Line</source>
            <translation>Zeile</translation>
        </message>
    </context>
    <context>
        <name>TorlCodeInsight</name>
        <message>
            <source>(1 more overload)</source>
            <translation>(1 weitere Überladung)</translation>
        </message>
        <message>
            <source>(%1 more overloads)</source>
            <translation>(%1 weitere Überladungen)</translation>
        </message>
    </context>
    <context>
        <name>TorlCompilerMessagesPanel</name>
        <message>
            <source>Messages</source>
            <translation>Meldungen</translation>
        </message>
    </context>
    <context>
        <name>TorlDebugMarks</name>
        <message>
            <source>This breakpoint does not stop the program: %1</source>
            <translation>Dieser Haltepunkt hält das Programm nicht an: %1</translation>
        </message>
    </context>
    <context>
        <name>TorlEditorFrame</name>
        <message>
            <source>Unlock</source>
            <translation>Entsperren</translation>
        </message>
        <message>
            <source>The current file is write protected.</source>
            <translation>Die aktuelle Datei ist schreibgeschützt.</translation>
        </message>
    </context>
    <context>
        <name>TorlEvaluateDialog</name>
        <message>
            <source>Evaluate/Modify</source>
            <translation>Auswerten/Ändern</translation>
        </message>
        <message>
            <source>&amp;Expression:</source>
            <translation>&amp;Ausdruck:</translation>
        </message>
        <message>
            <source>&amp;Result:</source>
            <translation>&amp;Ergebnis:</translation>
        </message>
        <message>
            <source>&amp;New value:</source>
            <translation>&amp;Neuer Wert:</translation>
        </message>
        <message>
            <source>&amp;Evaluate</source>
            <translation>Aus&amp;werten</translation>
        </message>
        <message>
            <source>&amp;Modify</source>
            <translation>Ä&amp;ndern</translation>
        </message>
    </context>
    <context>
        <name>TorlFileMasks</name>
        <message>
            <source>The file mask "%1" names a folder. A mask matches file names only, e.g. "*.pas".</source>
            <translation>Die Dateimaske „%1“ nennt einen Ordner. Eine Maske passt nur auf Dateinamen, z. B. „*.pas“.</translation>
        </message>
        <message>
            <source>The file mask "%1" is not valid: %2</source>
            <translation>Die Dateimaske „%1“ ist ungültig: %2</translation>
        </message>
        <message>
            <source>unclosed '['</source>
            <translation>„[“ ohne „]“</translation>
        </message>
    </context>
    <context>
        <name>TorlFileSearcher</name>
        <message>
            <source>Enter the text to find.</source>
            <translation>Geben Sie den zu suchenden Text ein.</translation>
        </message>
        <message>
            <source>The regular expression is not valid: %1 (at character %2).</source>
            <translation>Der reguläre Ausdruck ist ungültig: %1 (bei Zeichen %2).</translation>
        </message>
    </context>
    <context>
        <name>TorlFindInFiles</name>
        <message>
            <source>There is nothing to search: no folder and no open file.</source>
            <translation>Es gibt nichts zu durchsuchen: keinen Ordner und keine offene Datei.</translation>
        </message>
    </context>
    <context>
        <name>TorlFindInFilesDialog</name>
        <message>
            <source>Find in Files</source>
            <translation>In Dateien suchen</translation>
        </message>
        <message>
            <source>Replace with:</source>
            <translation>Ersetzen durch:</translation>
        </message>
        <message>
            <source>Whole Words</source>
            <translation>Ganze Wörter</translation>
        </message>
        <message>
            <source>Case Sensitive</source>
            <translation>Groß-/Kleinschreibung beachten</translation>
        </message>
        <message>
            <source>Regular Expressions</source>
            <translation>Reguläre Ausdrücke</translation>
        </message>
        <message>
            <source>Search in:</source>
            <translation>Suchen in:</translation>
        </message>
        <message>
            <source>Project folder and its subfolders</source>
            <translation>Projektordner und seine Unterordner</translation>
        </message>
        <message>
            <source>Search path</source>
            <translation>Suchpfad</translation>
        </message>
        <message>
            <source>Open files</source>
            <translation>Offene Dateien</translation>
        </message>
        <message>
            <source>File masks:</source>
            <translation>Dateimasken:</translation>
        </message>
        <message>
            <source>Replace...</source>
            <translation>Ersetzen...</translation>
        </message>
        <message>
            <source>Find</source>
            <translation>Suchen</translation>
        </message>
    </context>
    <context>
        <name>TorlFindResultsModel</name>
        <message>
            <source>%1 (1 match)</source>
            <translation>%1 (1 Treffer)</translation>
        </message>
        <message>
            <source>%1 (%2 matches)</source>
            <translation>%1 (%2 Treffer)</translation>
        </message>
        <message>
            <source>[the expression took too long here] </source>
            <translation>[der Ausdruck brauchte hier zu lange] </translation>
        </message>
        <message>
            <source>(1 line not searched to its end)</source>
            <translation>(1 Zeile nicht bis zum Ende durchsucht)</translation>
        </message>
        <message>
            <source>(%1 lines not searched to their end)</source>
            <translation>(%1 Zeilen nicht bis zum Ende durchsucht)</translation>
        </message>
    </context>
    <context>
        <name>TorlFindResultsPanel</name>
        <message>
            <source>Find Results</source>
            <translation>Suchergebnisse</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Anhalten</translation>
        </message>
        <message>
            <source>Searching for "%1"...</source>
            <translation>Suche nach „%1“...</translation>
        </message>
        <message>
            <source>1 binary file skipped</source>
            <translation>1 Binärdatei übersprungen</translation>
        </message>
        <message>
            <source>%1 binary files skipped</source>
            <translation>%1 Binärdateien übersprungen</translation>
        </message>
        <message>
            <source>1 file could not be read</source>
            <translation>1 Datei konnte nicht gelesen werden</translation>
        </message>
        <message>
            <source>%1 files could not be read</source>
            <translation>%1 Dateien konnten nicht gelesen werden</translation>
        </message>
        <message>
            <source>"%1" was not found in %2 files searched.</source>
            <translation>„%1“ wurde in %2 durchsuchten Dateien nicht gefunden.</translation>
        </message>
        <message>
            <source>Matches of "%1": %2 in %3 of %4 files searched.</source>
            <translation>Treffer für „%1“: %2 in %3 von %4 durchsuchten Dateien.</translation>
        </message>
        <message>
            <source>Stopped. </source>
            <translation>Angehalten. </translation>
        </message>
        <message>
            <source>the expression took too long on 1 line, not searched to its end</source>
            <translation>der Ausdruck brauchte in 1 Zeile zu lange, sie wurde nicht bis zum Ende durchsucht</translation>
        </message>
        <message>
            <source>the expression took too long on %1 lines, not searched to their end</source>
            <translation>der Ausdruck brauchte in %1 Zeilen zu lange, sie wurden nicht bis zum Ende durchsucht</translation>
        </message>
        <message>
            <source>No match of "%1" found in %2 files searched.</source>
            <translation>Keine Fundstelle von "%1" in %2 durchsuchten Dateien.</translation>
        </message>
    </context>
    <context>
        <name>TorlGoToSymbolDialog</name>
        <message>
            <source>Go to Symbol in Project</source>
            <translation>Gehe zu Symbol im Projekt</translation>
        </message>
        <message>
            <source>Type a name</source>
            <translation>Namen eingeben</translation>
        </message>
        <message>
            <source>Searching ...</source>
            <translation>Suche läuft ...</translation>
        </message>
        <message>
            <source>No symbol matches.</source>
            <translation>Kein Symbol passt.</translation>
        </message>
    </context>
    <context>
        <name>TorlLocalsPanel</name>
        <message>
            <source>Locals</source>
            <translation>Lokale Variablen</translation>
        </message>
    </context>
    <context>
        <name>TorlLspClient</name>
        <message>
            <source>Code insight is off: its server %1 was not found</source>
            <translation>Code-Insight ist aus: sein Server %1 wurde nicht gefunden</translation>
        </message>
        <message>
            <source>Code insight runs again</source>
            <translation>Code-Insight läuft wieder</translation>
        </message>
        <message>
            <source>Code insight is off: its server %1 could not be started</source>
            <translation>Code-Insight ist aus: sein Server %1 konnte nicht gestartet werden</translation>
        </message>
        <message>
            <source>The code insight server stopped; it starts again in %1 s</source>
            <translation>Der Code-Insight-Server wurde beendet; er startet in %1 s neu</translation>
        </message>
    </context>
    <context>
        <name>TorlOutlinePanel</name>
        <message>
            <source>Filter</source>
            <translation>Filter</translation>
        </message>
    </context>
    <context>
        <name>TorlOutputPanel</name>
        <message>
            <source>Output</source>
            <translation>Ausgabe</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Anhalten</translation>
        </message>
    </context>
    <context>
        <name>TorlReferencesPanel</name>
        <message>
            <source>Line</source>
            <translation>Zeile</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>Find References lists the uses of the name at the caret.</source>
            <translation>Referenzen suchen listet die Verwendungen des Namens an der Schreibmarke auf.</translation>
        </message>
        <message>
            <source>No references to %1 found.</source>
            <translation>Keine Referenzen auf %1 gefunden.</translation>
        </message>
        <message>
            <source>References to %1: %2</source>
            <translation>Referenzen auf %1: %2</translation>
        </message>
    </context>
    <context>
        <name>TorlReplaceInFiles</name>
        <message>
            <source>"%1" was not changed: it looks like a binary file.</source>
            <translation>„%1“ wurde nicht geändert: Sie scheint eine Binärdatei zu sein.</translation>
        </message>
        <message>
            <source>"%1" was not changed: it mixes encodings (not valid UTF-8, yet it holds UTF-8 characters), so it would not be written back as it is.</source>
            <translation>„%1“ wurde nicht geändert: Sie mischt Kodierungen (kein gültiges UTF-8, enthält aber UTF-8-Zeichen) und würde nicht unverändert zurückgeschrieben.</translation>
        </message>
        <message>
            <source>"%1" was not changed: it holds bytes that are not valid %2, which would not be written back as they are.</source>
            <translation>„%1“ wurde nicht geändert: Sie enthält Bytes, die kein gültiges %2 sind und nicht unverändert zurückgeschrieben würden.</translation>
        </message>
        <message>
            <source>"%1" was not changed: the expression took too long on line %2, so a match there could be missed.</source>
            <translation>"%1" wurde nicht geändert: Der Ausdruck brauchte in Zeile %2 zu lange, eine Fundstelle dort könnte fehlen.</translation>
        </message>
        <message>
            <source>"%1" was not changed: it changed since it was searched (%2 matches now, %3 then, or other matched text). Search again.</source>
            <translation>"%1" wurde nicht geändert: Die Datei hat sich seit der Suche geändert (jetzt %2 Fundstellen, damals %3, oder anderer gefundener Text). Bitte erneut suchen.</translation>
        </message>
    </context>
    <context>
        <name>TorlReplacePreviewDialog</name>
        <message>
            <source>Replace in Files</source>
            <translation>In Dateien ersetzen</translation>
        </message>
        <message>
            <source>Replace "%1" with "%2" in the checked files:</source>
            <translation>„%1“ durch „%2“ ersetzen in den markierten Dateien:</translation>
        </message>
        <message>
            <source>Now</source>
            <translation>Jetzt</translation>
        </message>
        <message>
            <source>After replacing</source>
            <translation>Nach dem Ersetzen</translation>
        </message>
        <message>
            <source>%1 (1 match)</source>
            <translation>%1 (1 Treffer)</translation>
        </message>
        <message>
            <source>%1 (%2 matches)</source>
            <translation>%1 (%2 Treffer)</translation>
        </message>
        <message>
            <source>... and %1 more lines</source>
            <translation>... und %1 weitere Zeilen</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>1 match</source>
            <translation>1 Treffer</translation>
        </message>
        <message>
            <source>%1 matches</source>
            <translation>%1 Treffer</translation>
        </message>
        <message>
            <source>Not to be replaced: the expression took too long on a line.</source>
            <translation>Nicht zu ersetzen: Der Ausdruck brauchte in einer Zeile zu lange.</translation>
        </message>
        <message>
            <source>(the expression took too long here)</source>
            <translation>(der Ausdruck brauchte hier zu lange)</translation>
        </message>
    </context>
    <context>
        <name>TorlRssWebUpdate</name>
        <message>
            <source>the feed address "%1" is not a web address</source>
            <translation>die Feed-Adresse "%1" ist keine Webadresse</translation>
        </message>
        <message>
            <source>the answer is larger than %1 bytes</source>
            <translation>die Antwort ist größer als %1 Bytes</translation>
        </message>
        <message>
            <source>no answer came within %1 seconds (timed out)</source>
            <translation>innerhalb von %1 Sekunden kam keine Antwort (Zeitüberschreitung)</translation>
        </message>
        <message>
            <source>the feed was not found (HTTP %1)</source>
            <translation>der Feed wurde nicht gefunden (HTTP %1)</translation>
        </message>
        <message>
            <source>the server answered HTTP %1 %2</source>
            <translation>der Server antwortete HTTP %1 %2</translation>
        </message>
        <message>
            <source>the answer was empty</source>
            <translation>die Antwort war leer</translation>
        </message>
        <message>
            <source>the answer is not a release feed</source>
            <translation>die Antwort ist kein Versions-Feed</translation>
        </message>
    </context>
    <context>
        <name>TorlSynCodeEditorFrame</name>
        <message>
            <source>Code</source>
            <translation>Code</translation>
        </message>
        <message>
            <source>Cannot open file "%1". Not enough memory to hold it.</source>
            <translation>Die Datei „%1“ kann nicht geöffnet werden. Es ist nicht genug Speicher für sie vorhanden.</translation>
        </message>
        <message>
            <source>Cannot save file "%1". It could not be opened, and saving would replace it with the text shown here.</source>
            <translation>Die Datei „%1“ kann nicht gespeichert werden. Sie konnte nicht geöffnet werden, und Speichern würde sie durch den hier gezeigten Text ersetzen.</translation>
        </message>
        <message>
            <source>"%1" was not found.</source>
            <translation>"%1" wurde nicht gefunden.</translation>
        </message>
        <message>
            <source>Passed the start of the file; continued from the end.</source>
            <translation>Dateianfang erreicht; weiter am Dateiende.</translation>
        </message>
        <message>
            <source>Passed the end of the file; continued from the start.</source>
            <translation>Dateiende erreicht; weiter am Dateianfang.</translation>
        </message>
        <message>
            <source>This file has lines longer than %1 characters. They are shown cut, so the file is opened read-only.</source>
            <translation>Diese Datei hat Zeilen mit mehr als %1 Zeichen. Sie werden gekürzt angezeigt, daher wird die Datei schreibgeschützt geöffnet.</translation>
        </message>
        <message>
            <source>This file holds NUL bytes: it looks like a binary file, so it is opened read-only.</source>
            <translation>Diese Datei enthält NUL-Bytes: sie sieht wie eine Binärdatei aus und wird daher schreibgeschützt geöffnet.</translation>
        </message>
        <message>
            <source>This file looks like a binary file. Saving it writes every character shown back as %1, which keeps the bytes you did not edit, but a binary file may no longer work after any edit. Do you want to edit it?</source>
            <translation>Diese Datei sieht wie eine Binärdatei aus. Beim Speichern wird jedes angezeigte Zeichen als %1 zurückgeschrieben; nicht bearbeitete Bytes bleiben erhalten, aber eine Binärdatei funktioniert nach einer Änderung womöglich nicht mehr. Möchten Sie sie bearbeiten?</translation>
        </message>
        <message>
            <source>This file mixes encodings: it is not valid UTF-8 but holds UTF-8 characters. It is shown as %1 and opened read-only.</source>
            <translation>Diese Datei mischt Kodierungen: sie ist kein gültiges UTF-8, enthält aber UTF-8-Zeichen. Sie wird als %1 angezeigt und schreibgeschützt geöffnet.</translation>
        </message>
        <message>
            <source>This file mixes encodings. Saving it writes it as %1: the bytes you did not edit stay as they are, its UTF-8 characters show as two or three characters each, and characters that %1 cannot hold cannot be saved. Do you want to edit it?</source>
            <translation>Diese Datei mischt Kodierungen. Beim Speichern wird sie als %1 geschrieben: nicht bearbeitete Bytes bleiben wie sie sind, ihre UTF-8-Zeichen erscheinen als je zwei oder drei Zeichen, und Zeichen, die %1 nicht darstellen kann, können nicht gespeichert werden. Möchten Sie sie bearbeiten?</translation>
        </message>
        <message>
            <source>This file holds bytes that are not valid %1. They are shown as � and the file is opened read-only.</source>
            <translation>Diese Datei enthält Bytes, die kein gültiges %1 sind. Sie werden als � angezeigt, und die Datei wird schreibgeschützt geöffnet.</translation>
        </message>
        <message>
            <source>This file holds bytes that are not valid %1. Saving it writes each of them as the replacement character �. Do you want to edit it?</source>
            <translation>Diese Datei enthält Bytes, die kein gültiges %1 sind. Beim Speichern wird jedes davon als Ersatzzeichen � geschrieben. Möchten Sie sie bearbeiten?</translation>
        </message>
        <message>
            <source>Cannot save file "%1". Its long lines are shown cut, and saving would cut them in the file.</source>
            <translation>Die Datei "%1" kann nicht gespeichert werden. Ihre langen Zeilen werden gekürzt angezeigt, und Speichern würde sie in der Datei kürzen.</translation>
        </message>
        <message>
            <source>Cannot save file "%1". %2</source>
            <translation>Die Datei "%1" kann nicht gespeichert werden. %2</translation>
        </message>
    </context>
    <context>
        <name>TorlVariablesTree</name>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Value</source>
            <translation>Wert</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Typ</translation>
        </message>
    </context>
    <context>
        <name>TorlWatchesPanel</name>
        <message>
            <source>Watches</source>
            <translation>Überwachte Ausdrücke</translation>
        </message>
        <message>
            <source>Add a watch: type an expression and press Enter</source>
            <translation>Ausdruck überwachen: Ausdruck eingeben und Eingabe drücken</translation>
        </message>
    </context>
    <context>
        <name>TqvCodeEditorFrame</name>
        <message>
            <source>Preprocess</source>
            <translation>Präprozessor</translation>
        </message>
        <message>
            <source>History</source>
            <translation>Verlauf</translation>
        </message>
        <message>
            <source>Rollback to this version</source>
            <translation>Auf diese Version zurücksetzen</translation>
        </message>
        <message>
            <source>Send to buffer</source>
            <translation>An den Puffer senden</translation>
        </message>
        <message>
            <source>Contents</source>
            <translation>Inhalt</translation>
        </message>
        <message>
            <source>Difference</source>
            <translation>Unterschiede</translation>
        </message>
    </context>
    <context>
        <name>TqvMainForm</name>
        <message>
            <source>Nothing was compiled: the compiler path is not set.</source>
            <translation>Es wurde nichts kompiliert: Der Pfad des Compilers ist nicht gesetzt.</translation>
        </message>
        <message>
            <source>building</source>
            <translation>erstelle</translation>
        </message>
        <message>
            <source>compiling</source>
            <translation>kompiliere</translation>
        </message>
        <message>
            <source>Cannot build "%1": there is no such file.</source>
            <translation>„%1“ kann nicht erstellt werden: Diese Datei gibt es nicht.</translation>
        </message>
        <message>
            <source>Cannot build "%1": no compiler path is set (Compiler/Path) and no FreePascal compiler was found.</source>
            <translation>„%1“ kann nicht erstellt werden: Es ist kein Compilerpfad gesetzt (Compiler/Path), und es wurde kein FreePascal-Compiler gefunden.</translation>
        </message>
        <message>
            <source>A compilation is running. Do you want to stop it?</source>
            <translation>Eine Kompilierung läuft. Möchten Sie sie abbrechen?</translation>
        </message>
        <message>
            <source>"%1" was changed by another program, and it has unsaved changes here.
Do you want to load the file from disk and lose the changes made here?</source>
            <translation>„%1“ wurde von einem anderen Programm geändert und hat hier ungespeicherte Änderungen.
Möchten Sie die Datei vom Datenträger laden und die hier vorgenommenen Änderungen verwerfen?</translation>
        </message>
        <message>
            <source>Set Search Path...</source>
            <translation>Suchpfad festlegen...</translation>
        </message>
        <message>
            <source>Text Files (*.txt)|*.txt</source>
            <translation>Textdateien (*.txt)|*.txt</translation>
        </message>
        <message>
            <source>Are you sure you want to overwrite it?</source>
            <translation>Möchten Sie die Datei wirklich überschreiben?</translation>
        </message>
        <message>
            <source>1 error</source>
            <translation>1 Fehler</translation>
        </message>
        <message>
            <source>%1 errors</source>
            <translation>%1 Fehler</translation>
        </message>
        <message>
            <source>1 warning</source>
            <translation>1 Warnung</translation>
        </message>
        <message>
            <source>%1 warnings</source>
            <translation>%1 Warnungen</translation>
        </message>
        <message>
            <source>Cannot create the folder "%1".</source>
            <translation>Der Ordner „%1“ kann nicht angelegt werden.</translation>
        </message>
        <message>
            <source>Nothing</source>
            <translation>Nichts</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>Umbenennen</translation>
        </message>
        <message>
            <source>The item does not longer exists.</source>
            <translation>Der Eintrag existiert nicht mehr.</translation>
        </message>
        <message>
            <source>What do you want to do with it?</source>
            <translation>Was möchten Sie damit tun?</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>Filename:</source>
            <translation>Dateiname:</translation>
        </message>
        <message>
            <source>Are you sure you want to clean it?</source>
            <translation>Möchten Sie die Liste wirklich leeren?</translation>
        </message>
        <message>
            <source>Do you want to save the changes to %1?</source>
            <translation>Möchten Sie die Änderungen an %1 speichern?</translation>
        </message>
        <message>
            <source>Go to Line Number...</source>
            <translation>Gehe zu Zeile...</translation>
        </message>
        <message>
            <source>Enter new Line Number:</source>
            <translation>Geben Sie die neue Zeilennummer ein:</translation>
        </message>
        <message>
            <source>Pascal Units (*.pas; *.p)|*.pas; *.p|All Files (*.*)|*.*</source>
            <translation>Pascal-Units (*.pas; *.p)|*.pas; *.p|Alle Dateien (*.*)|*.*</translation>
        </message>
        <message>
            <source>Are you sure you want to format it?</source>
            <translation>Möchten Sie den Quelltext wirklich formatieren?</translation>
        </message>
        <message>
            <source>Not formatted: %1</source>
            <translation>Nicht formatiert: %1</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>Liste leeren</translation>
        </message>
        <message>
            <source>Manage...</source>
            <translation>Verwalten...</translation>
        </message>
        <message>
            <source>Set &amp;Font</source>
            <translation>&amp;Schriftart festlegen</translation>
        </message>
        <message>
            <source>&amp;Edit...</source>
            <translation>&amp;Bearbeiten...</translation>
        </message>
        <message>
            <source>&amp;Set Compiler Path...</source>
            <translation>&amp;Compilerpfad festlegen...</translation>
        </message>
        <message>
            <source>Set Default Project Location</source>
            <translation>Standard-Projektverzeichnis festlegen</translation>
        </message>
        <message>
            <source>Please, enter a new value:</source>
            <translation>Bitte geben Sie einen neuen Wert ein:</translation>
        </message>
        <message>
            <source>Insufficient Privileges to perform this operation.</source>
            <translation>Für diesen Vorgang fehlen die nötigen Berechtigungen.</translation>
        </message>
        <message>
            <source>Register Association</source>
            <translation>Zuordnung registrieren</translation>
        </message>
        <message>
            <source>Unregister Association</source>
            <translation>Zuordnung aufheben</translation>
        </message>
        <message>
            <source>File Extension</source>
            <translation>Dateiendung</translation>
        </message>
        <message>
            <source>&amp;Console Program</source>
            <translation>&amp;Konsolenprogramm</translation>
        </message>
        <message>
            <source>New Console Program</source>
            <translation>Neues Konsolenprogramm</translation>
        </message>
        <message>
            <source>Program Name</source>
            <translation>Name des Programms</translation>
        </message>
        <message>
            <source>Program Location</source>
            <translation>Speicherort des Programms</translation>
        </message>
        <message>
            <source>&amp;GUI Program</source>
            <translation>&amp;GUI-Programm</translation>
        </message>
        <message>
            <source>New GUI Program</source>
            <translation>Neues GUI-Programm</translation>
        </message>
        <message>
            <source>&amp;Library</source>
            <translation>&amp;Bibliothek</translation>
        </message>
        <message>
            <source>New Library</source>
            <translation>Neue Bibliothek</translation>
        </message>
        <message>
            <source>Library Name</source>
            <translation>Name der Bibliothek</translation>
        </message>
        <message>
            <source>Library Location</source>
            <translation>Speicherort der Bibliothek</translation>
        </message>
        <message>
            <source>&amp;Unit</source>
            <translation>&amp;Unit</translation>
        </message>
        <message>
            <source>New Unit</source>
            <translation>Neue Unit</translation>
        </message>
        <message>
            <source>Unit Name</source>
            <translation>Name der Unit</translation>
        </message>
        <message>
            <source>Unit Location</source>
            <translation>Speicherort der Unit</translation>
        </message>
        <message>
            <source>&amp;Include</source>
            <translation>&amp;Include-Datei</translation>
        </message>
        <message>
            <source>New Include</source>
            <translation>Neue Include-Datei</translation>
        </message>
        <message>
            <source>Include Name</source>
            <translation>Name der Include-Datei</translation>
        </message>
        <message>
            <source>Include Location</source>
            <translation>Speicherort der Include-Datei</translation>
        </message>
        <message>
            <source>&amp;Other</source>
            <translation>&amp;Andere Datei</translation>
        </message>
        <message>
            <source>New File</source>
            <translation>Neue Datei</translation>
        </message>
        <message>
            <source>File Name</source>
            <translation>Dateiname</translation>
        </message>
        <message>
            <source>File Location</source>
            <translation>Speicherort der Datei</translation>
        </message>
        <message>
            <source>The folder of "%1" cannot be written: fp.cfg and fp.ini cannot be saved, so its compile modes and run options are kept in memory while it is open.</source>
            <translation>In den Ordner von "%1" kann nicht geschrieben werden: fp.cfg und fp.ini können nicht gespeichert werden, daher bleiben die Compiler-Modi und Ausführungsoptionen nur im Speicher, solange das Projekt offen ist.</translation>
        </message>
        <message>
            <source>&amp;Text File</source>
            <translation>&amp;Textdatei</translation>
        </message>
        <message>
            <source>Nothing was compiled: a file could not be saved.</source>
            <translation>Nichts wurde kompiliert: eine Datei konnte nicht gespeichert werden.</translation>
        </message>
        <message>
            <source>There is nothing to run: the compiler linked no program.</source>
            <translation>Es gibt nichts auszuführen: der Compiler hat kein Programm gelinkt.</translation>
        </message>
        <message>
            <source>The build of "%1" was interrupted by %2.</source>
            <translation>Das Erstellen von "%1" wurde durch %2 unterbrochen.</translation>
        </message>
        <message>
            <source>Cannot open "%1". It is a folder, not a file.</source>
            <translation>"%1" kann nicht geöffnet werden. Es ist ein Ordner, keine Datei.</translation>
        </message>
        <message>
            <source>Cannot open file "%1". It cannot be read.</source>
            <translation>Die Datei "%1" kann nicht geöffnet werden. Sie kann nicht gelesen werden.</translation>
        </message>
        <message>
            <source>Untitled</source>
            <translation>Unbenannt</translation>
        </message>
        <message>
            <source>All Files (*.*)|*.*</source>
            <translation>Alle Dateien (*.*)|*.*</translation>
        </message>
        <message>
            <source>Cannot save as "%1". That file is open in another tab; close it first.</source>
            <translation>Speichern als "%1" nicht möglich. Diese Datei ist in einem anderen Reiter geöffnet; schließen Sie sie zuerst.</translation>
        </message>
        <message>
            <source>Cannot save as "%1". It is a folder.</source>
            <translation>Speichern als "%1" nicht möglich. Es ist ein Ordner.</translation>
        </message>
        <message>
            <source>The file "%1" already exists. Do you want to replace it?</source>
            <translation>Die Datei "%1" existiert bereits. Möchten Sie sie ersetzen?</translation>
        </message>
        <message>
            <source>"%1" is the project's main file. Do you want the project to move to "%2"?</source>
            <translation>"%1" ist die Hauptdatei des Projekts. Soll das Projekt nach "%2" umziehen?</translation>
        </message>
        <message>
            <source>The session could not be stored in "%1".</source>
            <translation>Die Sitzung konnte nicht in "%1" gespeichert werden.</translation>
        </message>
        <message>
            <source>The project's stored state in "%1" is damaged and was not used.</source>
            <translation>Der gespeicherte Zustand des Projekts in "%1" ist beschädigt und wurde nicht verwendet.</translation>
        </message>
        <message>
            <source>Not found, not reopened: %1</source>
            <translation>Nicht gefunden, nicht wieder geöffnet: %1</translation>
        </message>
        <message>
            <source>The last project "%1" was not found.</source>
            <translation>Das letzte Projekt "%1" wurde nicht gefunden.</translation>
        </message>
        <message>
            <source>The recovery copy of "%1" could not be written.</source>
            <translation>Die Wiederherstellungskopie von "%1" konnte nicht geschrieben werden.</translation>
        </message>
        <message>
            <source>(a file never saved)</source>
            <translation>(eine nie gespeicherte Datei)</translation>
        </message>
        <message>
            <source>The program did not end normally last time. Unsaved changes were kept of:

%1

Do you want to restore them? (If not, they are deleted.)</source>
            <translation>Das Programm wurde beim letzten Mal nicht normal beendet. Ungespeicherte Änderungen wurden aufbewahrt von:

%1

Möchten Sie sie wiederherstellen? (Wenn nicht, werden sie gelöscht.)</translation>
        </message>
        <message>
            <source>&amp;Continue</source>
            <translation>&amp;Fortsetzen</translation>
        </message>
        <message>
            <source>&amp;Run</source>
            <translation>&amp;Ausführen</translation>
        </message>
        <message>
            <source>%1 exited with code %2.</source>
            <translation>%1 endete mit Code %2.</translation>
        </message>
        <message>
            <source>%1 was ended by %2.</source>
            <translation>%1 wurde durch %2 beendet.</translation>
        </message>
        <message>
            <source>The debug session has ended.</source>
            <translation>Die Debug-Sitzung ist beendet.</translation>
        </message>
        <message>
            <source>&lt;running&gt;</source>
            <translation>&lt;läuft&gt;</translation>
        </message>
        <message>
            <source>The breakpoints and watches could not be stored in "%1".</source>
            <translation>Die Haltepunkte und Überwachungen konnten nicht in "%1" gespeichert werden.</translation>
        </message>
        <message>
            <source>The debug session has ended. Press Enter to close this window.</source>
            <translation>Die Debug-Sitzung ist beendet. Drücken Sie die Eingabetaste, um dieses Fenster zu schließen.</translation>
        </message>
        <message>
            <source>Waiting for the terminal %1...</source>
            <translation>Warten auf das Terminal %1...</translation>
        </message>
        <message>
            <source>The terminal did not start; the program runs without one.</source>
            <translation>Das Terminal startete nicht; das Programm läuft ohne Terminal.</translation>
        </message>
        <message>
            <source>The run parameters cannot be read: %1</source>
            <translation>Die Ausführungsparameter können nicht gelesen werden: %1</translation>
        </message>
        <message>
            <source>"%1" was not changed: its editor is read-only.</source>
            <translation>„%1“ wurde nicht geändert: Sein Editor ist schreibgeschützt.</translation>
        </message>
        <message>
            <source>There is no project folder to search: open a project or a file first.</source>
            <translation>Es gibt keinen Projektordner zum Durchsuchen: Öffnen Sie zuerst ein Projekt oder eine Datei.</translation>
        </message>
        <message>
            <source>Replaced: %1 matches in %2 files.</source>
            <translation>Ersetzt: %1 Treffer in %2 Dateien.</translation>
        </message>
        <message>
            <source>Not changed: %1 files.</source>
            <translation>Nicht geändert: %1 Dateien.</translation>
        </message>
        <message>
            <source>The outline shows the declarations of the active Pascal file.</source>
            <translation>Die Gliederung zeigt die Deklarationen der aktiven Pascal-Datei.</translation>
        </message>
        <message>
            <source>References</source>
            <translation>Referenzen</translation>
        </message>
        <message>
            <source>This unit lies outside the project: it is shown read-only.</source>
            <translation>Diese Unit liegt außerhalb des Projekts: Sie wird schreibgeschützt angezeigt.</translation>
        </message>
        <message>
            <source>This unit lies outside the project. Do you want to edit it anyway?</source>
            <translation>Diese Unit liegt außerhalb des Projekts. Möchten Sie sie trotzdem bearbeiten?</translation>
        </message>
        <message>
            <source>This file belongs to the FreePascal library sources: it is shown read-only.</source>
            <translation>Diese Datei gehört zu den Quelltexten der FreePascal-Bibliothek: Sie wird schreibgeschützt angezeigt.</translation>
        </message>
        <message>
            <source>No declaration found.</source>
            <translation>Keine Deklaration gefunden.</translation>
        </message>
        <message>
            <source>No other declaration or body found.</source>
            <translation>Keine andere Deklaration oder Implementierung gefunden.</translation>
        </message>
        <message>
            <source>Searching for references to %1 ...</source>
            <translation>Suche nach Referenzen auf %1 ...</translation>
        </message>
        <message>
            <source>The search for references to %1 got no answer.</source>
            <translation>Die Suche nach Referenzen auf %1 blieb ohne Antwort.</translation>
        </message>
        <message>
            <source>Code insight is not available for this file.</source>
            <translation>Die Code-Analyse ist für diese Datei nicht verfügbar.</translation>
        </message>
        <message>
            <source>This file is not given to the language server (not saved yet, or too large).</source>
            <translation>Diese Datei wird dem Sprachserver nicht übergeben (noch nicht gespeichert oder zu groß).</translation>
        </message>
        <message>
            <source>This file has no outline: it is no Pascal source.</source>
            <translation>Diese Datei hat keine Gliederung: Sie ist kein Pascal-Quelltext.</translation>
        </message>
        <message>
            <source>The outline needs the language server quorvel-pasls, which could not be started.</source>
            <translation>Die Gliederung braucht den Sprachserver quorvel-pasls, der nicht gestartet werden konnte.</translation>
        </message>
        <message>
            <source>Go to Symbol needs code insight: open a Pascal file first.</source>
            <translation>Gehe zu Symbol braucht die Code-Analyse: Öffnen Sie zuerst eine Pascal-Datei.</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Datei</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>&amp;Search</source>
            <translation>&amp;Suchen</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>&amp;Ansicht</translation>
        </message>
        <message>
            <source>&amp;Project</source>
            <translation>&amp;Projekt</translation>
        </message>
        <message>
            <source>&amp;Options</source>
            <translation>&amp;Optionen</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Hilfe</translation>
        </message>
        <message>
            <source>&amp;New</source>
            <translation>&amp;Neu</translation>
        </message>
        <message>
            <source>&amp;Open...</source>
            <translation>Ö&amp;ffnen...</translation>
        </message>
        <message>
            <source>&amp;Reopen</source>
            <translation>&amp;Zuletzt geöffnet</translation>
        </message>
        <message>
            <source>&amp;Save File</source>
            <translation>Datei &amp;speichern</translation>
        </message>
        <message>
            <source>Sa&amp;ve As...</source>
            <translation>Speichern &amp;unter...</translation>
        </message>
        <message>
            <source>Save All &amp;Files</source>
            <translation>&amp;Alle Dateien speichern</translation>
        </message>
        <message>
            <source>&amp;Close File</source>
            <translation>Datei sc&amp;hließen</translation>
        </message>
        <message>
            <source>Close &amp;All Files</source>
            <translation>Alle Dateien sch&amp;ließen</translation>
        </message>
        <message>
            <source>Close &amp;Project</source>
            <translation>&amp;Projekt schließen</translation>
        </message>
        <message>
            <source>&amp;Exit</source>
            <translation>&amp;Beenden</translation>
        </message>
        <message>
            <source>&amp;Undo</source>
            <translation>&amp;Rückgängig</translation>
        </message>
        <message>
            <source>&amp;Redo</source>
            <translation>&amp;Wiederholen</translation>
        </message>
        <message>
            <source>Cu&amp;t</source>
            <translation>&amp;Ausschneiden</translation>
        </message>
        <message>
            <source>&amp;Copy</source>
            <translation>&amp;Kopieren</translation>
        </message>
        <message>
            <source>&amp;Paste</source>
            <translation>&amp;Einfügen</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>Select &amp;All</source>
            <translation>Alles &amp;markieren</translation>
        </message>
        <message>
            <source>Co&amp;mment Selected Text</source>
            <translation>Ausgewählten &amp;Text auskommentieren</translation>
        </message>
        <message>
            <source>Comment Selected &amp;Lines</source>
            <translation>Ausgewählte &amp;Zeilen auskommentieren</translation>
        </message>
        <message>
            <source>Format Source Code</source>
            <translation>Quelltext formatieren</translation>
        </message>
        <message>
            <source>&amp;Find...</source>
            <translation>&amp;Suchen...</translation>
        </message>
        <message>
            <source>Find &amp;Next</source>
            <translation>&amp;Weitersuchen</translation>
        </message>
        <message>
            <source>Find &amp;Previous</source>
            <translation>&amp;Rückwärts suchen</translation>
        </message>
        <message>
            <source>&amp;Replace...</source>
            <translation>&amp;Ersetzen...</translation>
        </message>
        <message>
            <source>Find in F&amp;iles...</source>
            <translation>In &amp;Dateien suchen...</translation>
        </message>
        <message>
            <source>Go to...</source>
            <translation>Gehe zu...</translation>
        </message>
        <message>
            <source>Go to &amp;Matching Bracket</source>
            <translation>Zur &amp;passenden Klammer</translation>
        </message>
        <message>
            <source>Navigate &amp;Back</source>
            <translation>&amp;Zurück</translation>
        </message>
        <message>
            <source>Navigate For&amp;ward</source>
            <translation>&amp;Vorwärts</translation>
        </message>
        <message>
            <source>Go to &amp;Declaration</source>
            <translation>Zur &amp;Deklaration</translation>
        </message>
        <message>
            <source>Go to Declaration or Bod&amp;y</source>
            <translation>Zur Deklaration oder zum &amp;Rumpf</translation>
        </message>
        <message>
            <source>Find R&amp;eferences</source>
            <translation>&amp;Verweise suchen</translation>
        </message>
        <message>
            <source>Go to &amp;Symbol in Project...</source>
            <translation>Zu &amp;Symbol im Projekt...</translation>
        </message>
        <message>
            <source>Compiler &amp;Messages Panel</source>
            <translation>Compiler&amp;meldungen</translation>
        </message>
        <message>
            <source>Find &amp;Results Panel</source>
            <translation>Such&amp;ergebnisse</translation>
        </message>
        <message>
            <source>Call S&amp;tack Panel</source>
            <translation>Aufruf&amp;liste</translation>
        </message>
        <message>
            <source>Locals Pan&amp;el</source>
            <translation>Lok&amp;ale Variablen</translation>
        </message>
        <message>
            <source>&amp;Watches Panel</source>
            <translation>Über&amp;wachungen</translation>
        </message>
        <message>
            <source>Brea&amp;kpoints Panel</source>
            <translation>&amp;Haltepunkte</translation>
        </message>
        <message>
            <source>Outl&amp;ine Panel</source>
            <translation>Gl&amp;iederung</translation>
        </message>
        <message>
            <source>S&amp;ymbol References Panel</source>
            <translation>S&amp;ymbolverweise</translation>
        </message>
        <message>
            <source>Side &amp;Bar</source>
            <translation>&amp;Seitenleiste</translation>
        </message>
        <message>
            <source>&amp;Skin</source>
            <translation>&amp;Design</translation>
        </message>
        <message>
            <source>&amp;Code Editor Style</source>
            <translation>Stil des &amp;Code-Editors</translation>
        </message>
        <message>
            <source>Switch to &amp;Previous Tab</source>
            <translation>Zum &amp;vorherigen Tab wechseln</translation>
        </message>
        <message>
            <source>Switch to &amp;Next Tab</source>
            <translation>Zum &amp;nächsten Tab wechseln</translation>
        </message>
        <message>
            <source>&amp;Full Screen</source>
            <translation>Voll&amp;bild</translation>
        </message>
        <message>
            <source>&amp;Minimize To Tray</source>
            <translation>In den &amp;Infobereich minimieren</translation>
        </message>
        <message>
            <source>Split Editor Side by Si&amp;de</source>
            <translation>Editor &amp;nebeneinander teilen</translation>
        </message>
        <message>
            <source>Split Editor &amp;Above and Below</source>
            <translation>Editor &amp;übereinander teilen</translation>
        </message>
        <message>
            <source>&amp;Unsplit Editor</source>
            <translation>Editorteilung au&amp;fheben</translation>
        </message>
        <message>
            <source>F&amp;old All</source>
            <translation>Alles &amp;einklappen</translation>
        </message>
        <message>
            <source>Unfold A&amp;ll</source>
            <translation>Alles a&amp;usklappen</translation>
        </message>
        <message>
            <source>&amp;Open Project Folder</source>
            <translation>Projekt&amp;ordner öffnen</translation>
        </message>
        <message>
            <source>&amp;Mode</source>
            <translation>&amp;Modus</translation>
        </message>
        <message>
            <source>&amp;Compile</source>
            <translation>&amp;Kompilieren</translation>
        </message>
        <message>
            <source>&amp;Build</source>
            <translation>&amp;Erstellen</translation>
        </message>
        <message>
            <source>S&amp;top</source>
            <translation>&amp;Stopp</translation>
        </message>
        <message>
            <source>Set Run &amp;Parameters...</source>
            <translation>Start&amp;parameter festlegen...</translation>
        </message>
        <message>
            <source>Start &amp;Debugging</source>
            <translation>&amp;Debuggen starten</translation>
        </message>
        <message>
            <source>Toggle Brea&amp;kpoint</source>
            <translation>&amp;Haltepunkt umschalten</translation>
        </message>
        <message>
            <source>Step &amp;Into</source>
            <translation>&amp;Hineinspringen</translation>
        </message>
        <message>
            <source>&amp;Step Over</source>
            <translation>Ü&amp;berspringen</translation>
        </message>
        <message>
            <source>Step O&amp;ut</source>
            <translation>&amp;Heraus</translation>
        </message>
        <message>
            <source>Ru&amp;n to Cursor</source>
            <translation>Bis zum &amp;Cursor ausführen</translation>
        </message>
        <message>
            <source>P&amp;ause</source>
            <translation>&amp;Pause</translation>
        </message>
        <message>
            <source>&amp;Evaluate/Modify...</source>
            <translation>Aus&amp;werten/Ändern...</translation>
        </message>
        <message>
            <source>Ne&amp;xt Message</source>
            <translation>Nä&amp;chste Meldung</translation>
        </message>
        <message>
            <source>Pre&amp;vious Message</source>
            <translation>&amp;Vorherige Meldung</translation>
        </message>
        <message>
            <source>File Associations</source>
            <translation>Dateizuordnungen</translation>
        </message>
        <message>
            <source>Set Environment Variables...</source>
            <translation>Umgebungsvariablen festlegen...</translation>
        </message>
        <message>
            <source>Set Default Project Location...</source>
            <translation>Standard-Projektverzeichnis festlegen...</translation>
        </message>
        <message>
            <source>&amp;Editor...</source>
            <translation>&amp;Editor...</translation>
        </message>
        <message>
            <source>&amp;Reopen Last Project at Start</source>
            <translation>Letztes Projekt beim Start wieder ö&amp;ffnen</translation>
        </message>
        <message>
            <source>&amp;Register Extension...</source>
            <translation>Dateiendung &amp;registrieren...</translation>
        </message>
        <message>
            <source>&amp;Unregister Extension...</source>
            <translation>Registrierung der Dateiendung &amp;aufheben...</translation>
        </message>
        <message>
            <source>&amp;Visit The Project Site</source>
            <translation>Projekt&amp;website besuchen</translation>
        </message>
        <message>
            <source>Check For Updates</source>
            <translation>Nach Aktualisierungen suchen</translation>
        </message>
        <message>
            <source>&amp;About...</source>
            <translation>Ü&amp;ber...</translation>
        </message>
        <message>
            <source>&amp;Generate GUID</source>
            <translation>&amp;GUID erzeugen</translation>
        </message>
        <message>
            <source>&amp;Clear</source>
            <translation>&amp;Leeren</translation>
        </message>
        <message>
            <source>&amp;Save To File...</source>
            <translation>In Datei &amp;speichern...</translation>
        </message>
        <message>
            <source>C&amp;opy</source>
            <translation>&amp;Kopieren</translation>
        </message>
        <message>
            <source>Not saved: %1</source>
            <translation>Nicht gespeichert: %1</translation>
        </message>
        <message>
            <source>"%1" was not changed: it belongs to the FreePascal library sources.</source>
            <translation>"%1" wurde nicht geändert: Die Datei gehört zu den Quelltexten der FreePascal-Bibliothek.</translation>
        </message>
        <message>
            <source>%1 (kept as "%2")</source>
            <translation>%1 (aufbewahrt als "%2")</translation>
        </message>
        <message>
            <source>a damaged copy</source>
            <translation>eine beschädigte Kopie</translation>
        </message>
        <message>
            <source>These recovery copies could not be restored; they are kept in "%1":
%2</source>
            <translation>Diese Wiederherstellungskopien konnten nicht wiederhergestellt werden; sie werden in "%1" aufbewahrt:
%2</translation>
        </message>
        <message>
            <source>Pro&amp;gram Output Panel</source>
            <translation>Pro&amp;grammausgabe</translation>
        </message>
        <message>
            <source>The program was ended by a signal.</source>
            <translation>Das Programm wurde durch ein Signal beendet.</translation>
        </message>
        <message>
            <source>The program ended with exit code %1.</source>
            <translation>Das Programm endete mit dem Rückgabewert %1.</translation>
        </message>
        <message>
            <source>The program still runs in the Output panel: end it first (Ctrl+F2).</source>
            <translation>Das Programm läuft noch im Ausgabefenster: Beenden Sie es zuerst (Strg+F2).</translation>
        </message>
        <message>
            <source>%1 in %2</source>
            <translation>%1 in %2</translation>
        </message>
        <message>
            <source>%1 runs in the Output panel.</source>
            <translation>%1 läuft im Ausgabefenster.</translation>
        </message>
        <message>
            <source>All Pascal Files (*.pas; *.pp; *.p; *.inc; *.lpr; *.dpr; *.qpr)|*.pas; *.pp; *.p; *.inc; *.lpr; *.dpr; *.qpr|All Programs (*.qpr; *.lpr; *.dpr; *.pp)|*.qpr; *.lpr; *.dpr; *.pp|Quorvel Programs (*.qpr)|*.qpr|LPR Programs (*.lpr)|*.lpr|DPR Programs (*.dpr)|*.dpr|Pascal Programs (*.pp)|*.pp|Pascal Units (*.pas; *.p)|*.pas; *.p|All Files (*.*)|*.*</source>
            <translation>Alle Pascal-Dateien (*.pas; *.pp; *.p; *.inc; *.lpr; *.dpr; *.qpr)|*.pas; *.pp; *.p; *.inc; *.lpr; *.dpr; *.qpr|Alle Programme (*.qpr; *.lpr; *.dpr; *.pp)|*.qpr; *.lpr; *.dpr; *.pp|Quorvel-Programme (*.qpr)|*.qpr|LPR-Programme (*.lpr)|*.lpr|DPR-Programme (*.dpr)|*.dpr|Pascal-Programme (*.pp)|*.pp|Pascal-Units (*.pas; *.p)|*.pas; *.p|Alle Dateien (*.*)|*.*</translation>
        </message>
        <message>
            <source>A breakpoint is set: %1 runs under the debugger to the first one.</source>
            <translation>Ein Haltepunkt ist gesetzt: %1 läuft im Debugger bis zum ersten.</translation>
        </message>
        <message>
            <source>(No breakpoint is set: it runs without the debugger.)</source>
            <translation>(Kein Haltepunkt gesetzt: es läuft ohne Debugger.)</translation>
        </message>
        <message>
            <source>Running %1 under the debugger</source>
            <translation>%1 läuft im Debugger</translation>
        </message>
        <message>
            <source>Exception %1</source>
            <translation>Exception %1</translation>
        </message>
        <message>
            <source>The program raised an exception of class %1.</source>
            <translation>Das Programm hat eine Exception der Klasse %1 ausgelöst.</translation>
        </message>
        <message>
            <source>The program raised an exception of class %1 with the message:

%2</source>
            <translation>Das Programm hat eine Exception der Klasse %1 ausgelöst, mit der Meldung:

%2</translation>
        </message>
        <message>
            <source>&amp;Stop</source>
            <translation>&amp;Beenden</translation>
        </message>
        <message>
            <source>&amp;Look Around</source>
            <translation>&amp;Umsehen</translation>
        </message>
        <message>
            <source>%1 under the debugger</source>
            <translation>%1 im Debugger</translation>
        </message>
    </context>
    <context>
        <name>TqvMainFrame</name>
        <message>
            <source>Welcome</source>
            <translation>Willkommen</translation>
        </message>
        <message>
            <source>Untitled</source>
            <translation>Unbenannt</translation>
        </message>
    </context>
    <context>
        <name>TqvWelcomePageFrame</name>
        <message>
            <source>Recent Projects</source>
            <translation>Zuletzt geöffnete Projekte</translation>
        </message>
    </context>
    <context>
        <name>TqvWelcomePageSection</name>
        <message>
            <source>No project was opened yet. Start a new program, or open a program or unit that is already on disk; it will be listed here.</source>
            <translation>Es wurde noch kein Projekt geöffnet. Beginnen Sie ein neues Programm oder öffnen Sie ein Programm oder eine Unit, die schon auf der Festplatte liegt; sie wird dann hier aufgeführt.</translation>
        </message>
        <message>
            <source>&amp;New Program...</source>
            <translation>&amp;Neues Programm...</translation>
        </message>
        <message>
            <source>&amp;Open...</source>
            <translation>Ö&amp;ffnen...</translation>
        </message>
    </context>
    <context>
        <name>TzphInformationBar</name>
        <message>
            <source>Hide</source>
            <translation>Ausblenden</translation>
        </message>
    </context>
    <context>
        <name>orlPseudoTerminal</name>
        <message>
            <source>No terminal for the program: %1 (%2)</source>
            <translation>Kein Terminal für das Programm: %1 (%2)</translation>
        </message>
        <message>
            <source>No terminal for the program on this system.</source>
            <translation>Kein Terminal für das Programm auf diesem System.</translation>
        </message>
        <message>
            <source>The terminal %1 cannot be used: %2</source>
            <translation>Das Terminal %1 kann nicht verwendet werden: %2</translation>
        </message>
    </context>
    <context>
        <name>orlShellWords</name>
        <message>
            <source>A single quote is not closed.</source>
            <translation>Ein einfaches Anführungszeichen ist nicht geschlossen.</translation>
        </message>
        <message>
            <source>A double quote is not closed.</source>
            <translation>Ein doppeltes Anführungszeichen ist nicht geschlossen.</translation>
        </message>
    </context>
    <context>
        <name>zphTranslate</name>
        <message>
            <source>WHAT IS IT?</source>
            <translation>WAS IST DAS?</translation>
        </message>
        <message>
            <source>DEPENDENCIES</source>
            <translation>ABHÄNGIGKEITEN</translation>
        </message>
        <message>
            <source>LICENSE</source>
            <translation>LIZENZ</translation>
        </message>
        <message>
            <source>HELP</source>
            <translation>HILFE</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>Bold</source>
            <translation>Fett</translation>
        </message>
        <message>
            <source>Italic</source>
            <translation>Kursiv</translation>
        </message>
        <message>
            <source>Underline</source>
            <translation>Unterstrichen</translation>
        </message>
        <message>
            <source>StrikeOut</source>
            <translation>Durchgestrichen</translation>
        </message>
        <message>
            <source>Editor</source>
            <translation>Editor</translation>
        </message>
        <message>
            <source>Selection</source>
            <translation>Auswahl</translation>
        </message>
        <message>
            <source>Identifier</source>
            <translation>Bezeichner</translation>
        </message>
        <message>
            <source>Asm</source>
            <translation>Assembler</translation>
        </message>
        <message>
            <source>String</source>
            <translation>Zeichenkette</translation>
        </message>
        <message>
            <source>Symbol</source>
            <translation>Symbol</translation>
        </message>
        <message>
            <source>Keyword</source>
            <translation>Schlüsselwort</translation>
        </message>
        <message>
            <source>Comment</source>
            <translation>Kommentar</translation>
        </message>
        <message>
            <source>Directive</source>
            <translation>Direktive</translation>
        </message>
        <message>
            <source>Number</source>
            <translation>Zahl</translation>
        </message>
        <message>
            <source>Float</source>
            <translation>Gleitkommazahl</translation>
        </message>
        <message>
            <source>Hex</source>
            <translation>Hexadezimalzahl</translation>
        </message>
        <message>
            <source>Char</source>
            <translation>Zeichen</translation>
        </message>
        <message>
            <source>Gutter</source>
            <translation>Randleiste</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Neu</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>Auf</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>Ab</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Edit Code Editor Style</source>
            <translation>Code-Editor-Stil bearbeiten</translation>
        </message>
        <message>
            <source>Item</source>
            <translation>Element</translation>
        </message>
        <message>
            <source>Background</source>
            <translation>Hintergrund</translation>
        </message>
        <message>
            <source>Active Line Background</source>
            <translation>Hintergrund der aktiven Zeile</translation>
        </message>
        <message>
            <source>Extra Line Spacing</source>
            <translation>Zusätzlicher Zeilenabstand</translation>
        </message>
        <message>
            <source>Foreground</source>
            <translation>Vordergrund</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>Gradient Start</source>
            <translation>Verlaufsbeginn</translation>
        </message>
        <message>
            <source>Gradient End</source>
            <translation>Verlaufsende</translation>
        </message>
        <message>
            <source>Border</source>
            <translation>Randlinie</translation>
        </message>
        <message>
            <source>Border Style</source>
            <translation>Art der Randlinie</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Keine</translation>
        </message>
        <message>
            <source>Middle</source>
            <translation>Mitte</translation>
        </message>
        <message>
            <source>Right</source>
            <translation>Rechts</translation>
        </message>
        <message>
            <source>Pick a colour...</source>
            <translation>Farbe wählen...</translation>
        </message>
        <message>
            <source>Code Editor Styles Management</source>
            <translation>Verwaltung der Code-Editor-Stile</translation>
        </message>
        <message>
            <source>Add Style</source>
            <translation>Stil hinzufügen</translation>
        </message>
        <message>
            <source>Enter the name:</source>
            <translation>Geben Sie den Namen ein:</translation>
        </message>
        <message>
            <source>Are you sure you want to delete it?</source>
            <translation>Möchten Sie den Eintrag wirklich löschen?</translation>
        </message>
        <message>
            <source>Items</source>
            <translation>Einträge</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Add:</source>
            <translation>Hinzufügen:</translation>
        </message>
        <message>
            <source>Edit:</source>
            <translation>Bearbeiten:</translation>
        </message>
        <message>
            <source>Set Environment Variables...</source>
            <translation>Umgebungsvariablen festlegen...</translation>
        </message>
        <message>
            <source>Variables</source>
            <translation>Variablen</translation>
        </message>
        <message>
            <source>Edit Environment Variable</source>
            <translation>Umgebungsvariable bearbeiten</translation>
        </message>
        <message>
            <source>Please, enter the new value:</source>
            <translation>Bitte geben Sie den neuen Wert ein:</translation>
        </message>
        <message>
            <source>About</source>
            <translation>Über</translation>
        </message>
        <message>
            <source>is a portable editor for FreePascal.</source>
            <translation>ist ein portabler Editor für FreePascal.</translation>
        </message>
        <message>
            <source>For more information about FreePascal and download the compiler visit:</source>
            <translation>Mehr über FreePascal und den Compiler zum Herunterladen finden Sie unter:</translation>
        </message>
        <message>
            <source>Quorvel's own icons and artwork, drawn for it as SVG</source>
            <translation>Eigene Symbole und Grafiken von Quorvel, dafür als SVG gezeichnet</translation>
        </message>
        <message>
            <source>Quorvel is built on its own IDE toolkit and UI library over Qt and QScintilla.</source>
            <translation>Quorvel baut auf seinem eigenen IDE-Baukasten und seiner eigenen Oberflächenbibliothek über Qt und QScintilla auf.</translation>
        </message>
        <message>
            <source> uses the FP IDE configuration files (fp.ini &amp; fp.cfg) if present in the project</source>
            <translation> verwendet die Konfigurationsdateien der FP IDE (fp.ini &amp; fp.cfg), wenn sie im Projektverzeichnis</translation>
        </message>
        <message>
            <source>directory, otherwise it creates them.</source>
            <translation>vorhanden sind, andernfalls legt es sie an.</translation>
        </message>
        <message>
            <source>Command Line Parameters:</source>
            <translation>Befehlszeilenparameter:</translation>
        </message>
        <message>
            <source> documentation</source>
            <translation> Dokumentation</translation>
        </message>
        <message>
            <source>Set Compiler Path</source>
            <translation>Compilerpfad festlegen</translation>
        </message>
        <message>
            <source>Path</source>
            <translation>Pfad</translation>
        </message>
        <message>
            <source>&amp;Ok</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>Autodetect</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>FreePascal Compiler (fpc.exe)</source>
            <translation>FreePascal-Compiler (fpc.exe)</translation>
        </message>
        <message>
            <source>Exe Files (*.exe)</source>
            <translation>EXE-Dateien (*.exe)</translation>
        </message>
        <message>
            <source>All Files (*.*)</source>
            <translation>Alle Dateien (*.*)</translation>
        </message>
        <message>
            <source>FreePascal Compiler (fpc)</source>
            <translation>FreePascal-Compiler (fpc)</translation>
        </message>
        <message>
            <source>All Files (*)</source>
            <translation>Alle Dateien (*)</translation>
        </message>
        <message>
            <source>Sorry, could not find the compiler location.</source>
            <translation>Der Speicherort des Compilers konnte leider nicht gefunden werden.</translation>
        </message>
        <message>
            <source>Editor Preferences</source>
            <translation>Editor-Einstellungen</translation>
        </message>
        <message>
            <source>Typing</source>
            <translation>Eingabe</translation>
        </message>
        <message>
            <source>&amp;Tab width:</source>
            <translation>&amp;Tabulatorbreite:</translation>
        </message>
        <message>
            <source>Insert &amp;spaces for tabs</source>
            <translation>&amp;Leerzeichen statt Tabulatoren</translation>
        </message>
        <message>
            <source>&amp;Auto-indent</source>
            <translation>&amp;Automatisch einrücken</translation>
        </message>
        <message>
            <source>T&amp;rim trailing blanks on save</source>
            <translation>Leerzeichen am Zeilenende beim Speichern &amp;entfernen</translation>
        </message>
        <message>
            <source>&amp;Highlight matching brackets and begin/end</source>
            <translation>Zusammengehörige Klammern und begin/end &amp;hervorheben</translation>
        </message>
        <message>
            <source>Completion &amp;pop-up after (ms):</source>
            <translation>&amp;Vervollständigung nach (ms):</translation>
        </message>
        <message>
            <source>Display</source>
            <translation>Anzeige</translation>
        </message>
        <message>
            <source>Show &amp;blanks</source>
            <translation>&amp;Leerraum anzeigen</translation>
        </message>
        <message>
            <source>Show line &amp;ends</source>
            <translation>Zeilen&amp;enden anzeigen</translation>
        </message>
        <message>
            <source>Line &amp;numbers</source>
            <translation>Zeilen&amp;nummern</translation>
        </message>
        <message>
            <source>&amp;Word wrap</source>
            <translation>&amp;Zeilenumbruch</translation>
        </message>
        <message>
            <source>Highlight the &amp;current line</source>
            <translation>Aktuelle Zeile &amp;hervorheben</translation>
        </message>
        <message>
            <source>Bl&amp;inking caret</source>
            <translation>Bl&amp;inkende Einfügemarke</translation>
        </message>
        <message>
            <source>Right &amp;margin at column:</source>
            <translation>Rechter &amp;Rand bei Spalte:</translation>
        </message>
        <message>
            <source>Set Run Parameters</source>
            <translation>Startparameter festlegen</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>Parameter</translation>
        </message>
        <message>
            <source>Directory</source>
            <translation>Verzeichnis</translation>
        </message>
        <message>
            <source>Run in the &amp;Output panel (not in a terminal window)</source>
            <translation>Im &amp;Ausgabefenster ausführen (nicht in einem Terminalfenster)</translation>
        </message>
        <message>
            <source>Available Updates</source>
            <translation>Verfügbare Aktualisierungen</translation>
        </message>
        <message>
            <source>Please choose an upgrade</source>
            <translation>Bitte wählen Sie eine neue Version</translation>
        </message>
        <message>
            <source>The link of this release is not a web address.</source>
            <translation>Der Verweis dieser Version ist keine Webadresse.</translation>
        </message>
        <message>
            <source>There is no updates available.</source>
            <translation>Es sind keine Aktualisierungen verfügbar.</translation>
        </message>
        <message>
            <source>The check for updates failed: %1.</source>
            <translation>Die Suche nach Aktualisierungen ist fehlgeschlagen: %1.</translation>
        </message>
    </context>
</TS>
