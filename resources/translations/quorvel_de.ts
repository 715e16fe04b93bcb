<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
        <name>TorlCompilerMessagesPanel</name>
        <message>
            <source>Messages</source>
            <translation>Meldungen</translation>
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
            <source>All Programs (*.qpr; *.lpr; *.dpr; *.pp)|*.qpr; *.lpr; *.dpr; *.pp|Quorvel Programs (*.qpr)|*.qpr|LPR Programs (*.lpr)|*.lpr|DPR Programs (*.dpr)|*.dpr|Pascal Programs (*.pp)|*.pp|Pascal Units (*.pas; *.p)|*.pas; *.p|All Files (*.*)|*.*</source>
            <translation>Alle Programme (*.qpr; *.lpr; *.dpr; *.pp)|*.qpr; *.lpr; *.dpr; *.pp|Quorvel-Programme (*.qpr)|*.qpr|LPR-Programme (*.lpr)|*.lpr|DPR-Programme (*.dpr)|*.dpr|Pascal-Programme (*.pp)|*.pp|Pascal-Units (*.pas; *.p)|*.pas; *.p|Alle Dateien (*.*)|*.*</translation>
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
            <source>Go to...</source>
            <translation>Gehe zu...</translation>
        </message>
        <message>
            <source>Compiler &amp;Messages Panel</source>
            <translation>Compiler&amp;meldungen</translation>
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
            <source>&amp;Run</source>
            <translation>&amp;Ausführen</translation>
        </message>
        <message>
            <source>&amp;Next Message</source>
            <translation>&amp;Nächste Meldung</translation>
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
            <source>Set Search Path...</source>
            <translation>Suchpfad festlegen...</translation>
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
            <source>Text Files (*.txt)|*.txt</source>
            <translation>Textdateien (*.txt)|*.txt</translation>
        </message>
        <message>
            <source>Are you sure you want to overwrite it?</source>
            <translation>Möchten Sie die Datei wirklich überschreiben?</translation>
        </message>
        <message>
            <source>%1 exited with code %2</source>
            <translation>%1 wurde mit Code %2 beendet</translation>
        </message>
        <message>
            <source>Size = %1 bytes</source>
            <translation>Größe = %1 Bytes</translation>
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
    </context>
    <context>
        <name>TqvMainFrame</name>
        <message>
            <source>Welcome</source>
            <translation>Willkommen</translation>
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
        <name>TzphInformationBar</name>
        <message>
            <source>Hide</source>
            <translation>Ausblenden</translation>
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
</TS>
