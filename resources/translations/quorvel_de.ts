<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>Quorvel</name>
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
            <source>Available Updates</source>
            <translation>Verfügbare Aktualisierungen</translation>
        </message>
        <message>
            <source>Please choose an upgrade</source>
            <translation>Bitte wählen Sie eine neue Version</translation>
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
    </context>
    <context>
        <name>TzphInformationBar</name>
        <message>
            <source>Hide</source>
            <translation>Ausblenden</translation>
        </message>
    </context>
</TS>
