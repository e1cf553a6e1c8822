<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppSettingsDialog</name>
    <message>
        <source>Bits:</source>
        <translation>Bits:</translation>
    </message>
    <message>
        <source>Preserve folder structure of the source</source>
        <translation>Ordnerstruktur der Quelle beibehalten</translation>
    </message>
    <message>
        <source>Copy text files from source</source>
        <translation>Textdateien der Quelle mitkopieren</translation>
    </message>
    <message>
        <source>Copy entire non-processed content from source</source>
        <translation>Alle übrigen Inhalte der Quelle mitkopieren</translation>
    </message>
    <message>
        <source>Play sound</source>
        <translation>Ton abspielen</translation>
    </message>
    <message>
        <source>Open the destination folder</source>
        <translation>Zielordner öffnen</translation>
    </message>
    <message>
        <source>Clear the list</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source> Settings</source>
        <translation> – Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>PNG Lossy Compression Settings</source>
        <translation>Verlustbehaftete PNG-Kompression</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>Scale down %:</source>
        <translation>Verkleinern %:</translation>
    </message>
    <message>
        <source>Do gray:</source>
        <translation>Graustufen:</translation>
    </message>
    <message>
        <source>Dithering:</source>
        <translation>Dithering:</translation>
    </message>
    <message>
        <source>Source / Destination Settings</source>
        <translation>Quelle / Ziel</translation>
    </message>
    <message>
        <source>After Conversion</source>
        <translation>Nach der Umwandlung</translation>
    </message>
    <message>
        <source>High fidelity</source>
        <translation>Originalgetreu</translation>
    </message>
    <message>
        <source>Keep the dates of the sources</source>
        <translation>Datum der Quellen beibehalten</translation>
    </message>
    <message>
        <source>Fidelity and speed</source>
        <translation>Bildtreue und Tempo</translation>
    </message>
    <message>
        <source>How alike the result must look to its source (100 = identical)</source>
        <translation>Wie ähnlich das Ergebnis der Quelle aussehen muss (100 = gleich)</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>How many files are converted at once; automatic uses every processor</source>
        <translation>Wie viele Dateien gleichzeitig umgewandelt werden; automatisch nutzt jeden Prozessor</translation>
    </message>
    <message>
        <source> MP</source>
        <translation> MP</translation>
    </message>
    <message>
        <source>Larger pictures are refused without being decoded</source>
        <translation>Größere Bilder werden abgelehnt, ohne sie zu dekodieren</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Keep the source when the result&apos;s fidelity is below this</source>
        <translation>Quelle behalten, wenn die Bildtreue des Ergebnisses darunter liegt</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Keep the source when the result saves less than this</source>
        <translation>Quelle behalten, wenn das Ergebnis weniger einspart</translation>
    </message>
    <message>
        <source>Every written file gets the modification time of its source</source>
        <translation>Jede geschriebene Datei erhält die Änderungszeit ihrer Quelle</translation>
    </message>
    <message>
        <source>Fidelity target:</source>
        <translation>Ziel der Bildtreue:</translation>
    </message>
    <message>
        <source>Keep the source below fidelity:</source>
        <translation>Quelle behalten unter Bildtreue:</translation>
    </message>
    <message>
        <source>Keep the source below saving:</source>
        <translation>Quelle behalten unter Ersparnis:</translation>
    </message>
    <message>
        <source>Parallel jobs:</source>
        <translation>Parallele Aufträge:</translation>
    </message>
    <message>
        <source>Largest picture:</source>
        <translation>Größtes Bild:</translation>
    </message>
    <message>
        <source>When a result looks different:</source>
        <translation>Wenn ein Ergebnis anders aussieht:</translation>
    </message>
    <message>
        <source>Convert it on the high-fidelity road</source>
        <translation>Auf dem originalgetreuen Weg umwandeln</translation>
    </message>
    <message>
        <source>Keep the source</source>
        <translation>Quelle behalten</translation>
    </message>
    <message>
        <source>Write it anyway</source>
        <translation>Trotzdem schreiben</translation>
    </message>
    <message>
        <source>What becomes of a classic result that scores below 50 on the fidelity scale</source>
        <translation>Was mit einem klassischen Ergebnis geschieht, dessen Originaltreue unter 50 liegt</translation>
    </message>
    <message>
        <source>The language changes when lumo PNG starts again.</source>
        <translation>Die Sprache wechselt beim nächsten Start von lumo PNG.</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>The language of the window; System follows the desktop&apos;s language</source>
        <translation>Die Sprache des Fensters; System folgt der Sprache der Arbeitsumgebung</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Verlustfrei</translation>
    </message>
    <message>
        <source>Road</source>
        <translation>Weg</translation>
    </message>
    <message>
        <source>Exactly the number of colours asked for</source>
        <translation>Genau die gewünschte Zahl an Farben</translation>
    </message>
    <message>
        <source>Soft transparency; the fewest colours that reach the fidelity target</source>
        <translation>Weiche Transparenz; die wenigsten Farben, die das Treueziel erreichen</translation>
    </message>
    <message>
        <source>Not one pixel changed; only the file gets smaller</source>
        <translation>Kein Pixel ändert sich; nur die Datei wird kleiner</translation>
    </message>
    <message>
        <source>Copied as they are</source>
        <translation>Unverändert kopiert</translation>
    </message>
    <message>
        <source>Optimised losslessly</source>
        <translation>Verlustfrei optimiert</translation>
    </message>
    <message>
        <source>A file kept as its source can be written with the same pixels in fewer bytes</source>
        <translation>Eine als Quelle behaltene Datei kann mit denselben Pixeln in weniger Bytes geschrieben werden</translation>
    </message>
    <message>
        <source>Files kept as their source:</source>
        <translation>Als Quelle behaltene Dateien:</translation>
    </message>
</context>
<context>
    <name>BatchCommitter</name>
    <message>
        <source>stopped before it was written</source>
        <translation>abgebrochen, bevor es geschrieben wurde</translation>
    </message>
    <message>
        <source>stopped; the result was removed</source>
        <translation>abgebrochen; das Ergebnis wurde entfernt</translation>
    </message>
    <message>
        <source>not enough free space in %1 (%2 bytes needed)</source>
        <translation>nicht genug freier Platz in %1 (%2 Bytes benötigt)</translation>
    </message>
</context>
<context>
    <name>BatchDialog</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source> Batch Process</source>
        <translation> – Stapelverarbeitung</translation>
    </message>
    <message>
        <source>COMPRESSING</source>
        <translation>KOMPRIMIERE</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>DONE</source>
        <translation>FERTIG</translation>
    </message>
    <message>
        <source>NOT ENOUGH FREE SPACE</source>
        <translation>ZU WENIG FREIER SPEICHER</translation>
    </message>
    <message>
        <source>Not enough free space</source>
        <translation>Zu wenig freier Speicher</translation>
    </message>
    <message>
        <source>&lt;H3&gt;Not enough free space&lt;/H3&gt;Conversion paused.&lt;br&gt;Free up space and click &quot;Resume&quot;.&lt;br&gt;To stop conversion, click &quot;Stop&quot;.</source>
        <translation>&lt;H3&gt;Zu wenig freier Speicher&lt;/H3&gt;Die Umwandlung ist angehalten.&lt;br&gt;Geben Sie Speicher frei und klicken Sie auf „Fortsetzen“.&lt;br&gt;Zum Abbrechen klicken Sie auf „Stopp“.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>What became of each file: sizes, fidelity, and a before/after comparison</source>
        <translation>Was aus jeder Datei wurde: Größen, Bildtreue und ein Vorher-Nachher-Vergleich</translation>
    </message>
    <message>
        <source>Show errors</source>
        <translation>Fehler zeigen</translation>
    </message>
    <message>
        <source>One or more errors have occurred</source>
        <translation>Es sind Fehler aufgetreten</translation>
    </message>
    <message>
        <source>PAUSED</source>
        <translation>ANGEHALTEN</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>%1 converted, %2 kept as source, %3 failed, %4 look different.</source>
        <translation>%1 umgewandelt, %2 als Quelle behalten, %3 fehlgeschlagen, %4 sehen anders aus.</translation>
    </message>
    <message>
        <source>%1 → %2, %3 saved (%4 %).</source>
        <translation>%1 → %2, %3 gespart (%4 %).</translation>
    </message>
    <message>
        <source>Stopped: %1 of %2 files finished. Run folder: %3</source>
        <translation>Angehalten: %1 von %2 Dateien fertig. Laufordner: %3</translation>
    </message>
    <message>
        <source>Converted on the high-fidelity road as the classic result looked different: %1.</source>
        <translation>Auf dem originalgetreuen Weg umgewandelt, weil das klassische Ergebnis anders aussah: %1.</translation>
    </message>
    <message>
        <source>Below the fidelity target: %1.</source>
        <translation>Unter dem Ziel der Originaltreue: %1.</translation>
    </message>
</context>
<context>
    <name>BatchReportModel</name>
    <message>
        <source>Looks different from its source</source>
        <translation>Sieht anders aus als die Quelle</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespart</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Road</source>
        <translation>Weg</translation>
    </message>
    <message>
        <source>Fidelity</source>
        <translation>Bildtreue</translation>
    </message>
    <message>
        <source>converted</source>
        <translation>umgewandelt</translation>
    </message>
    <message>
        <source>kept as source: result larger</source>
        <translation>als Quelle behalten: Ergebnis größer</translation>
    </message>
    <message>
        <source>kept as source: fidelity too low</source>
        <translation>als Quelle behalten: Bildtreue zu gering</translation>
    </message>
    <message>
        <source>kept as source: saving too small</source>
        <translation>als Quelle behalten: Ersparnis zu gering</translation>
    </message>
    <message>
        <source>kept as source: animated</source>
        <translation>als Quelle behalten: animiert</translation>
    </message>
    <message>
        <source>kept as source</source>
        <translation>als Quelle behalten</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>not done</source>
        <translation>nicht erledigt</translation>
    </message>
    <message>
        <source>high fidelity</source>
        <translation>originalgetreu</translation>
    </message>
    <message>
        <source>classic</source>
        <translation>klassisch</translation>
    </message>
    <message>
        <source>converted on the high-fidelity road: the classic result looked different (fidelity %1), below the target (%2 of %3)</source>
        <translation>auf dem originalgetreuen Weg umgewandelt: das klassische Ergebnis sah anders aus (Originaltreue %1), unter dem Ziel (%2 von %3)</translation>
    </message>
    <message>
        <source>converted on the high-fidelity road: the classic result looked different (fidelity %1)</source>
        <translation>auf dem originalgetreuen Weg umgewandelt: das klassische Ergebnis sah anders aus (Originaltreue %1)</translation>
    </message>
    <message>
        <source>converted, below the target (%1 of %2)</source>
        <translation>umgewandelt, unter dem Ziel (%1 von %2)</translation>
    </message>
    <message>
        <source>kept exact, optimised losslessly (−%1 %)</source>
        <translation>exakt behalten, verlustfrei optimiert (−%1 %)</translation>
    </message>
    <message>
        <source>lossless</source>
        <translation>verlustfrei</translation>
    </message>
</context>
<context>
    <name>BatchReportWindow</name>
    <message>
        <source>Select all flagged</source>
        <translation>Alle markierten auswählen</translation>
    </message>
    <message>
        <source>Redo with high fidelity</source>
        <translation>Originalgetreu wiederholen</translation>
    </message>
    <message>
        <source>Batch report</source>
        <translation>Stapelbericht</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Only flagged</source>
        <translation>Nur markierte</translation>
    </message>
    <message>
        <source>Only kept as source</source>
        <translation>Nur als Quelle behaltene</translation>
    </message>
    <message>
        <source>Only failed</source>
        <translation>Nur fehlgeschlagene</translation>
    </message>
    <message>
        <source>Convert the selected sources again into a new run folder, with the settings of this batch and the high-fidelity road</source>
        <translation>Die ausgewählten Quellen erneut in einen neuen Laufordner umwandeln, mit den Einstellungen dieses Stapels und dem originalgetreuen Weg</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Zeigen:</translation>
    </message>
</context>
<context>
    <name>BatchWorker</name>
    <message>
        <source>COPYING TEXT FILES</source>
        <translation>KOPIERE TEXTDATEIEN</translation>
    </message>
    <message>
        <source>COPYING NON PNG CONTENT</source>
        <translation>KOPIERE ÜBRIGE INHALTE</translation>
    </message>
    <message>
        <source>COMPRESSING</source>
        <translation>KOMPRIMIERE</translation>
    </message>
    <message>
        <source>stopped before it was written</source>
        <translation>abgebrochen, bevor es geschrieben wurde</translation>
    </message>
    <message>
        <source>not done: the destination is full</source>
        <translation>nicht bearbeitet: das Ziel ist voll</translation>
    </message>
    <message>
        <source>not done: the batch was stopped</source>
        <translation>nicht bearbeitet: der Stapel wurde angehalten</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>Makes PNG files smaller by reducing their colours, with the settings of lumo PNG.
Searches the given files and folders, converts every PNG file found into a new
run folder under the destination and prints where that folder is.</source>
        <translation>Macht PNG-Dateien kleiner, indem es ihre Farben reduziert, mit den Einstellungen von lumo PNG.
Durchsucht die angegebenen Dateien und Ordner, wandelt jede gefundene PNG-Datei in einen neuen
Ausgabeordner unter dem Ziel um und gibt aus, wo dieser Ordner liegt.</translation>
    </message>
    <message>
        <source>Number of palette colours, 1 to 256.</source>
        <translation>Anzahl der Palettenfarben, 1 bis 256.</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Scale every image down to P percent, 1 to 100 (100 keeps the size).</source>
        <translation>Jedes Bild auf P Prozent verkleinern, 1 bis 100 (100 behält die Größe).</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Turn the images gray.</source>
        <translation>Bilder in Graustufen umwandeln.</translation>
    </message>
    <message>
        <source>Keep the colours.</source>
        <translation>Farben behalten.</translation>
    </message>
    <message>
        <source>Reduce with error-diffusion dithering.</source>
        <translation>Mit Fehlerdiffusion (Dithering) reduzieren.</translation>
    </message>
    <message>
        <source>Reduce without dithering.</source>
        <translation>Ohne Dithering reduzieren.</translation>
    </message>
    <message>
        <source>Rebuild the folder structure of the given folders in the run folder.</source>
        <translation>Die Ordnerstruktur der angegebenen Ordner im Ausgabeordner nachbilden.</translation>
    </message>
    <message>
        <source>Put every file directly into the run folder.</source>
        <translation>Jede Datei direkt in den Ausgabeordner legen.</translation>
    </message>
    <message>
        <source>Copy the text files found along.</source>
        <translation>Gefundene Textdateien mitkopieren.</translation>
    </message>
    <message>
        <source>Copy all other non-PNG content found along.</source>
        <translation>Alle übrigen gefundenen Inhalte mitkopieren.</translation>
    </message>
    <message>
        <source>Create the run folder under DIR.</source>
        <translation>Den Ausgabeordner unter DIR anlegen.</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>ORDNER</translation>
    </message>
    <message>
        <source>Ignore the stored settings and use the default ones.</source>
        <translation>Gespeicherte Einstellungen ignorieren und die Standardwerte verwenden.</translation>
    </message>
    <message>
        <source>Print errors only.</source>
        <translation>Nur Fehler ausgeben.</translation>
    </message>
    <message>
        <source>Print one JSON document with every file and the totals on standard output.</source>
        <translation>Ein JSON-Dokument mit jeder Datei und den Summen auf der Standardausgabe ausgeben.</translation>
    </message>
    <message>
        <source>PNG files and folders to convert.</source>
        <translation>Umzuwandelnde PNG-Dateien und Ordner.</translation>
    </message>
    <message>
        <source>An empty path was given.</source>
        <translation>Es wurde ein leerer Pfad angegeben.</translation>
    </message>
    <message>
        <source>No PNG file or folder given.</source>
        <translation>Keine PNG-Datei und kein Ordner angegeben.</translation>
    </message>
    <message>
        <source>The options --%1 and --%2 exclude each other.</source>
        <translation>Die Optionen --%1 und --%2 schließen einander aus.</translation>
    </message>
    <message>
        <source>The option --%1 needs a whole number from %2 to %3, not &quot;%4&quot;.</source>
        <translation>Die Option --%1 braucht eine ganze Zahl von %2 bis %3, nicht „%4“.</translation>
    </message>
    <message>
        <source>The option --dest needs a folder.</source>
        <translation>Die Option --dest braucht einen Ordner.</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; for the options.</source>
        <translation>Die Optionen zeigt &apos;%1 --help&apos;.</translation>
    </message>
    <message>
        <source>Take the high-fidelity road: soft transparency, the fewest colours that reach the fidelity target.</source>
        <translation>Den originalgetreuen Weg nehmen: weiche Transparenz, die wenigsten Farben, die das Ziel der Bildtreue erreichen.</translation>
    </message>
    <message>
        <source>Take the classic road: exactly the number of colours asked for.</source>
        <translation>Den klassischen Weg nehmen: genau die verlangte Anzahl Farben.</translation>
    </message>
    <message>
        <source>Fidelity target of the high-fidelity road, 0 to 100.</source>
        <translation>Ziel der Bildtreue auf dem originalgetreuen Weg, 0 bis 100.</translation>
    </message>
    <message>
        <source>Keep a copy of the source when the result&apos;s fidelity is below N (0 = off).</source>
        <translation>Eine Kopie der Quelle behalten, wenn die Bildtreue des Ergebnisses unter N liegt (0 = aus).</translation>
    </message>
    <message>
        <source>Keep a copy of the source when the result saves less than P percent (0 = off).</source>
        <translation>Eine Kopie der Quelle behalten, wenn das Ergebnis weniger als P Prozent spart (0 = aus).</translation>
    </message>
    <message>
        <source>Give every file written the modification time of its source.</source>
        <translation>Jeder geschriebenen Datei die Änderungszeit ihrer Quelle geben.</translation>
    </message>
    <message>
        <source>Name the run folder NAME instead of the date and time; an existing one is shared.</source>
        <translation>Den Laufordner NAME nennen statt nach Datum und Uhrzeit; ein vorhandener wird mitbenutzt.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Read further paths from FILE, one per line (- reads standard input).</source>
        <translation>Weitere Pfade aus FILE lesen, einen pro Zeile (- liest die Standardeingabe).</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>The list of --files-from is separated by NUL characters instead of lines.</source>
        <translation>Die Liste von --files-from ist durch NUL-Zeichen statt Zeilen getrennt.</translation>
    </message>
    <message>
        <source>Convert only share K of N (0 &lt;= K &lt; N) of the files; the names are planned as for the whole batch.</source>
        <translation>Nur den Anteil K von N (0 &lt;= K &lt; N) der Dateien umwandeln; die Namen werden wie für den ganzen Stapel geplant.</translation>
    </message>
    <message>
        <source>K/N</source>
        <translation>K/N</translation>
    </message>
    <message>
        <source>Convert up to N files at once (0 = one per processor core).</source>
        <translation>Bis zu N Dateien gleichzeitig umwandeln (0 = eine pro Prozessorkern).</translation>
    </message>
    <message>
        <source>Refuse images larger than N megapixels.</source>
        <translation>Bilder mit mehr als N Megapixeln ablehnen.</translation>
    </message>
    <message>
        <source>When the destination is full, wait for free space instead of stopping.</source>
        <translation>Wenn das Ziel voll ist, auf freien Speicher warten statt anzuhalten.</translation>
    </message>
    <message>
        <source>The option --shard needs K/N with 0 &lt;= K &lt; N, not &quot;%1&quot;.</source>
        <translation>Die Option --shard braucht K/N mit 0 &lt;= K &lt; N, nicht „%1“.</translation>
    </message>
    <message>
        <source>The option --run-name needs a folder name without &quot;/&quot;, not &quot;%1&quot;.</source>
        <translation>Die Option --run-name braucht einen Ordnernamen ohne „/“, nicht „%1“.</translation>
    </message>
    <message>
        <source>The option -0 belongs to --files-from.</source>
        <translation>Die Option -0 gehört zu --files-from.</translation>
    </message>
    <message>
        <source>Standard input cannot be read for --files-from.</source>
        <translation>Die Standardeingabe kann für --files-from nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The list of --files-from cannot be read: %1 (%2)</source>
        <translation>Die Liste von --files-from kann nicht gelesen werden: %1 (%2)</translation>
    </message>
    <message>
        <source>The option --target belongs to the high-fidelity road, which is not chosen: add --high-fidelity.</source>
        <translation>Die Option --target gehört zum High-Fidelity-Weg, der nicht gewählt ist: ergänzen Sie --high-fidelity.</translation>
    </message>
    <message>
        <source>When a classic result looks different from its source: high-fidelity (convert it again on the high-fidelity road, the default), source (keep the source) or write (write it anyway).</source>
        <translation>Wenn ein klassisches Ergebnis anders aussieht als seine Quelle: high-fidelity (erneut auf dem originalgetreuen Weg umwandeln, die Vorgabe), source (die Quelle behalten) oder write (trotzdem schreiben).</translation>
    </message>
    <message>
        <source>MODE</source>
        <translation>MODUS</translation>
    </message>
    <message>
        <source>The option --if-different needs high-fidelity, source or write, not &quot;%1&quot;.</source>
        <translation>Die Option --if-different braucht high-fidelity, source oder write, nicht „%1“.</translation>
    </message>
    <message>
        <source>Take the lossless road: the smallest PNG with exactly the source&apos;s pixels.</source>
        <translation>Den verlustfreien Weg nehmen: das kleinste PNG mit genau den Pixeln der Quelle.</translation>
    </message>
    <message>
        <source>Effort of the lossless road, 1 to 3 (3 adds Zopfli; default 2).</source>
        <translation>Aufwand des verlustfreien Wegs, 1 bis 3 (3 nimmt Zopfli hinzu; Vorgabe 2).</translation>
    </message>
    <message>
        <source>Let the lossless road change colours under fully transparent pixels, which cannot be seen.</source>
        <translation>Dem verlustfreien Weg erlauben, Farben unter völlig transparenten Pixeln zu ändern, die man nicht sieht.</translation>
    </message>
    <message>
        <source>Keep text, EXIF and time chunks (they are dropped otherwise).</source>
        <translation>Text-, EXIF- und Zeit-Chunks behalten (sonst werden sie entfernt).</translation>
    </message>
    <message>
        <source>Write files kept as their source as a copy or through the lossless road.</source>
        <translation>Als Quelle behaltene Dateien als Kopie oder über den verlustfreien Weg schreiben.</translation>
    </message>
    <message>
        <source>copy|lossless</source>
        <translation>copy|lossless</translation>
    </message>
    <message>
        <source>The option --target belongs to the high-fidelity road, not to --%1.</source>
        <translation>Die Option --target gehört zum High-Fidelity-Weg, nicht zu --%1.</translation>
    </message>
    <message>
        <source>The option --kept needs copy or lossless, not &quot;%1&quot;.</source>
        <translation>Die Option --kept braucht copy oder lossless, nicht „%1“.</translation>
    </message>
    <message>
        <source>Where results go: run-folder (a new run folder under the destination, the default), beside (next to each source, with the suffix) or replace (over each source whose result is kept; the original goes to the Trash or to --backup-dir).</source>
        <translation>Wohin die Ergebnisse gehen: run-folder (ein neuer Laufordner im Ziel, die Vorgabe), beside (neben jede Quelle, mit dem Suffix) oder replace (über jede Quelle, deren Ergebnis behalten wird; das Original kommt in den Papierkorb oder nach --backup-dir).</translation>
    </message>
    <message>
        <source>With --output beside: the suffix of each result&apos;s name (default -lumo).</source>
        <translation>Mit --output beside: das Suffix im Namen jedes Ergebnisses (Vorgabe -lumo).</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>TEXT</translation>
    </message>
    <message>
        <source>With --output replace: keep the originals in DIR, with their relative paths, instead of the Trash.</source>
        <translation>Mit --output replace: die Originale mit ihren relativen Pfaden in DIR aufbewahren statt im Papierkorb.</translation>
    </message>
    <message>
        <source>Put back the originals of a replacing batch from its record MANIFEST, where the files still hold that batch&apos;s results.</source>
        <translation>Die Originale eines ersetzenden Stapels nach seinem Protokoll MANIFEST zurücklegen, wo die Dateien noch die Ergebnisse dieses Stapels enthalten.</translation>
    </message>
    <message>
        <source>MANIFEST</source>
        <translation>MANIFEST</translation>
    </message>
    <message>
        <source>The option --undo needs a manifest.</source>
        <translation>Die Option --undo braucht ein Protokoll.</translation>
    </message>
    <message>
        <source>The option --suffix belongs to --output beside.</source>
        <translation>Die Option --suffix gehört zu --output beside.</translation>
    </message>
    <message>
        <source>The option --backup-dir belongs to --output replace.</source>
        <translation>Die Option --backup-dir gehört zu --output replace.</translation>
    </message>
    <message>
        <source>The option --output needs run-folder, beside or replace, not &quot;%1&quot;.</source>
        <translation>Die Option --output braucht run-folder, beside oder replace, nicht „%1“.</translation>
    </message>
    <message>
        <source>The option --suffix needs a text without &quot;/&quot;, not &quot;%1&quot;.</source>
        <translation>Die Option --suffix braucht einen Text ohne „/“, nicht „%1“.</translation>
    </message>
    <message>
        <source>The option --backup-dir needs a folder.</source>
        <translation>Die Option --backup-dir braucht einen Ordner.</translation>
    </message>
</context>
<context>
    <name>CliReport</name>
    <message>
        <source>Stopped: the remaining files were not converted.</source>
        <translation>Abgebrochen: Die übrigen Dateien wurden nicht umgewandelt.</translation>
    </message>
    <message>
        <source>Run folder: %1</source>
        <translation>Ausgabeordner: %1</translation>
    </message>
    <message>
        <source>Files converted: %1, kept as source: %2, failed: %3</source>
        <translation>Umgewandelt: %1, als Quelle behalten: %2, fehlgeschlagen: %3</translation>
    </message>
    <message>
        <source>Bytes before: %1, after: %2</source>
        <translation>Bytes vorher: %1, nachher: %2</translation>
    </message>
    <message>
        <source>Saved: %1 %2 (%3 bytes)</source>
        <translation>Gespart: %1 %2 (%3 Bytes)</translation>
    </message>
    <message>
        <source>, reduced: %1%</source>
        <translation>, verkleinert um %1%</translation>
    </message>
    <message>
        <source>Stopped: not enough free space in %1 (%2 bytes needed for the file in hand).</source>
        <translation>Angehalten: nicht genug freier Speicher in %1 (%2 Bytes für die aktuelle Datei nötig).</translation>
    </message>
    <message>
        <source>Results that look different from their source: %1</source>
        <translation>Ergebnisse, die anders aussehen als ihre Quelle: %1</translation>
    </message>
    <message>
        <source>Files copied along: %1, failed: %2</source>
        <translation>Mitkopierte Dateien: %1, fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>Not attempted: %1</source>
        <translation>Nicht begonnen: %1</translation>
    </message>
    <message>
        <source>Converted below the fidelity target (the best the colour limit allows): %1</source>
        <translation>Unter dem Ziel der Originaltreue umgewandelt (das Beste, was die Farbgrenze erlaubt): %1</translation>
    </message>
    <message>
        <source>Converted on the high-fidelity road, the classic result looked different: %1</source>
        <translation>Auf dem originalgetreuen Weg umgewandelt, das klassische Ergebnis sah anders aus: %1</translation>
    </message>
    <message>
        <source> (classic fidelity %1)</source>
        <translation> (klassisch: Originaltreue %1)</translation>
    </message>
    <message>
        <source>Originals replaced: %1, moved to the Trash</source>
        <translation>Ersetzte Originale: %1, in den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>Originals replaced: %1, kept in %2</source>
        <translation>Ersetzte Originale: %1, aufbewahrt in %2</translation>
    </message>
    <message>
        <source>Record of the batch: %1 (lumo-png-cli --undo puts the originals back)</source>
        <translation>Protokoll des Stapels: %1 (lumo-png-cli --undo legt die Originale zurück)</translation>
    </message>
</context>
<context>
    <name>CliRun</name>
    <message>
        <source>No PNG-files found</source>
        <translation>Keine PNG-Dateien gefunden</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>keine solche Datei und kein solcher Ordner</translation>
    </message>
    <message>
        <source>SEARCHING</source>
        <translation>SUCHE</translation>
    </message>
    <message>
        <source>Stopping: nothing more is written...</source>
        <translation>Halte an: es wird nichts mehr geschrieben …</translation>
    </message>
    <message>
        <source>: animated; kept as a copy of its source, not reduced</source>
        <translation>: animiert; als Kopie der Quelle behalten, nicht reduziert</translation>
    </message>
    <message>
        <source>not enough free space: the file in hand needs %1 bytes; stopped, nothing written was removed (--wait-for-space waits instead)</source>
        <translation>nicht genug freier Speicher: die aktuelle Datei braucht %1 Bytes; angehalten, nichts Geschriebenes wurde entfernt (--wait-for-space wartet stattdessen)</translation>
    </message>
    <message>
        <source>Waiting for free space in the destination %1 ...</source>
        <translation>Warte auf freien Speicher im Ziel %1 …</translation>
    </message>
    <message>
        <source>no folder given</source>
        <translation>kein Ordner angegeben</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>kein Ordner</translation>
    </message>
    <message numerus="yes">
        <source>Left out %n file(s) found more than once: each file is converted or copied once.</source>
        <translation>
            <numerusform>%n mehrfach gefundene Datei ausgelassen: jede Datei wird einmal umgewandelt oder kopiert.</numerusform>
            <numerusform>%n mehrfach gefundene Dateien ausgelassen: jede Datei wird einmal umgewandelt oder kopiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Can not access the destination folder. Please verify the destination: %1 (%2)</source>
        <translation>Auf den Zielordner kann nicht zugegriffen werden. Bitte prüfen Sie das Ziel: %1 (%2)</translation>
    </message>
    <message>
        <source>not attempted: the destination %1 cannot be used (%2)</source>
        <translation>nicht versucht: das Ziel %1 ist nicht verwendbar (%2)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: lumo-png [OPTION...] [--] [PATH...]
Opens the lumo PNG window with the PNG files and folders given, or hands them to the
window already open. Everything after &quot;--&quot; is a path.

  -h, --help     show this help
  -v, --version  show the version

Qt&apos;s own options (-platform, -style, -reverse, ...) are taken too. Batches without a
window: lumo-png-cli.
</source>
        <translation>Aufruf: lumo-png [OPTION...] [--] [PFAD...]
Öffnet das Fenster von lumo PNG mit den angegebenen PNG-Dateien und Ordnern oder übergibt
sie dem schon offenen Fenster. Alles nach &quot;--&quot; ist ein Pfad.

  -h, --help     diese Hilfe zeigen
  -v, --version  die Version zeigen

Auch Qts eigene Optionen (-platform, -style, -reverse, ...) werden angenommen. Stapel ohne
Fenster: lumo-png-cli.
</translation>
    </message>
    <message>
        <source>lumo-png: unknown option &apos;%1&apos;
Run &apos;lumo-png --help&apos; for the options; put &quot;--&quot; before a path that begins with a dash.
</source>
        <translation>lumo-png: unbekannte Option &apos;%1&apos;
&apos;lumo-png --help&apos; zeigt die Optionen; vor einen Pfad, der mit einem Bindestrich beginnt, gehört &quot;--&quot;.
</translation>
    </message>
</context>
<context>
    <name>ComparePair</name>
    <message>
        <source>Estimate</source>
        <translation>Schätzung</translation>
    </message>
    <message>
        <source>The source cannot be read (%1).</source>
        <translation>Die Quelle kann nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>estimate: the batch would keep the source (larger)</source>
        <translation>Schätzung: der Stapel würde die Quelle behalten (größer)</translation>
    </message>
    <message>
        <source>estimate with the current settings; nothing written</source>
        <translation>Schätzung mit den aktuellen Einstellungen; nichts geschrieben</translation>
    </message>
    <message>
        <source>The source was deleted after the batch.</source>
        <translation>Die Quelle wurde nach dem Stapel gelöscht.</translation>
    </message>
    <message>
        <source>The source changed after the batch; the comparison shows its current state.</source>
        <translation>Die Quelle wurde nach dem Stapel geändert; der Vergleich zeigt ihren jetzigen Stand.</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>The source cannot be read.</source>
        <translation>Die Quelle kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>No result: the file failed (%1).</source>
        <translation>Kein Ergebnis: die Datei ist fehlgeschlagen (%1).</translation>
    </message>
    <message>
        <source>No result: the batch stopped before this file.</source>
        <translation>Kein Ergebnis: der Stapel hielt vor dieser Datei an.</translation>
    </message>
    <message>
        <source>The result was deleted after the batch.</source>
        <translation>Das Ergebnis wurde nach dem Stapel gelöscht.</translation>
    </message>
    <message>
        <source>The result cannot be read.</source>
        <translation>Das Ergebnis kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Before: %1</source>
        <translation>Vorher: %1</translation>
    </message>
    <message>
        <source>After: %1 (%2 % saved)</source>
        <translation>Nachher: %1 (%2 % gespart)</translation>
    </message>
    <message>
        <source>Fidelity: %1 (looks different)</source>
        <translation>Bildtreue: %1 (sieht anders aus)</translation>
    </message>
    <message>
        <source>Fidelity: %1</source>
        <translation>Bildtreue: %1</translation>
    </message>
    <message>
        <source>estimate on the high-fidelity road, the classic result looked different (fidelity %1); nothing written</source>
        <translation>Schätzung auf dem originalgetreuen Weg, das klassische Ergebnis sah anders aus (Originaltreue %1); nichts geschrieben</translation>
    </message>
    <message>
        <source>estimate: the batch would keep the source (fidelity too low)</source>
        <translation>Schätzung: der Stapel würde die Quelle behalten (Originaltreue zu gering)</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
</context>
<context>
    <name>CompareWindow</name>
    <message>
        <source>Compare</source>
        <translation>Vergleich</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Geteilt</translation>
    </message>
    <message>
        <source>Side by side</source>
        <translation>Nebeneinander</translation>
    </message>
    <message>
        <source>Checkerboard</source>
        <translation>Schachbrett</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Background behind transparent areas</source>
        <translation>Hintergrund hinter transparenten Bereichen</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Fit the picture into the window (0)</source>
        <translation>Bild ins Fenster einpassen (0)</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>One picture pixel on one screen pixel (1)</source>
        <translation>Ein Bildpixel auf einem Bildschirmpixel (1)</translation>
    </message>
    <message>
        <source>Zoom out (-)</source>
        <translation>Verkleinern (-)</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>Vergrößern (+)</translation>
    </message>
    <message>
        <source>Compare: %1</source>
        <translation>Vergleich: %1</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
</context>
<context>
    <name>CompressProgress</name>
    <message>
        <source>REDUCED: </source>
        <translation>VERKLEINERT: </translation>
    </message>
    <message>
        <source> SAVED</source>
        <translation> GESPART</translation>
    </message>
</context>
<context>
    <name>ConversionJob</name>
    <message>
        <source>not enough memory to convert it</source>
        <translation>nicht genug Speicher für die Umwandlung</translation>
    </message>
    <message>
        <source>not a readable PNG image</source>
        <translation>kein lesbares PNG-Bild</translation>
    </message>
</context>
<context>
    <name>CopyPhase</name>
    <message>
        <source>not enough free space in %1 (%2 bytes needed)</source>
        <translation>nicht genug freier Platz in %1 (%2 Bytes benötigt)</translation>
    </message>
    <message>
        <source>could not be copied into the run folder (%1)</source>
        <translation>konnte nicht in den Lauf-Ordner kopiert werden (%1)</translation>
    </message>
</context>
<context>
    <name>DecodeGuard</name>
    <message>
        <source>is %1 × %2 pixels, over the cap of %3 megapixels</source>
        <translation>hat %1 × %2 Pixel, mehr als die Grenze von %3 Megapixeln</translation>
    </message>
    <message>
        <source>is %1 × %2 pixels, more than the memory budget of %3 megapixels</source>
        <translation>hat %1 × %2 Pixel, mehr als das Speicherbudget von %3 Megapixeln</translation>
    </message>
</context>
<context>
    <name>ErrorsDialog</name>
    <message>
        <source>ERRORS LOG</source>
        <translation>FEHLERPROTOKOLL</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>ExclusiveCommit</name>
    <message>
        <source>the result could not be written (%1)</source>
        <translation>das Ergebnis konnte nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>could not be written (%1)</source>
        <translation>konnte nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>changed while it was converted; nothing was written</source>
        <translation>wurde während der Umwandlung geändert; nichts wurde geschrieben</translation>
    </message>
</context>
<context>
    <name>FileConversion</name>
    <message>
        <source>not a readable PNG image</source>
        <translation>kein lesbares PNG-Bild</translation>
    </message>
    <message>
        <source>changed while the batch ran; it was left as it is</source>
        <translation>hat sich während des Stapels geändert; sie wurde so gelassen, wie sie ist</translation>
    </message>
    <message>
        <source>the lossless result did not decode to the source&apos;s pixels; nothing was written</source>
        <translation>das verlustfreie Ergebnis ergab beim Dekodieren nicht die Pixel der Quelle; nichts wurde geschrieben</translation>
    </message>
</context>
<context>
    <name>ImageConverter</name>
    <message>
        <source>not enough memory to convert it</source>
        <translation>nicht genug Speicher für die Umwandlung</translation>
    </message>
    <message>
        <source>too small to be scaled down to %1 %</source>
        <translation>zu klein, um auf %1 % verkleinert zu werden</translation>
    </message>
    <message>
        <source>the encoded result did not decode to the reduced picture; nothing was written</source>
        <translation>das kodierte Ergebnis ergab nicht das reduzierte Bild; nichts wurde geschrieben</translation>
    </message>
</context>
<context>
    <name>ImagesListDelegate</name>
    <message>
        <source>today</source>
        <translation>heute</translation>
    </message>
</context>
<context>
    <name>MainPage</name>
    <message>
        <source>Click to open the folder with PNG files</source>
        <translation>Klicken, um den Ordner mit PNG-Dateien zu öffnen</translation>
    </message>
    <message>
        <source>&lt;H2&gt;&lt;center&gt;Drop the PNG files&lt;br&gt;and folders here&lt;br&gt;&lt;bold&gt;+&lt;/bold&gt;&lt;/center&gt;&lt;/H2&gt;</source>
        <translation>&lt;H2&gt;&lt;center&gt;PNG-Dateien&lt;br&gt;und Ordner hier ablegen&lt;br&gt;&lt;bold&gt;+&lt;/bold&gt;&lt;/center&gt;&lt;/H2&gt;</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Bild anzeigen</translation>
    </message>
    <message>
        <source>Remove from list</source>
        <translation>Aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Opens the destination folder in finder</source>
        <translation>Öffnet den Zielordner im Dateimanager</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Can not access the destination folder.
Please verify the destination.</source>
        <translation>Kein Zugriff auf den Zielordner.
Bitte das Ziel prüfen.</translation>
    </message>
    <message>
        <source>No PNG files</source>
        <translation>Keine PNG-Dateien</translation>
    </message>
    <message>
        <source>No PNG-files found</source>
        <translation>Keine PNG-Dateien gefunden</translation>
    </message>
    <message>
        <source>Set destination folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Compare with current settings</source>
        <translation>Mit aktuellen Einstellungen vergleichen</translation>
    </message>
    <message>
        <source>Last batch report</source>
        <translation>Letzter Stapelbericht</translation>
    </message>
    <message>
        <source>Reducing %1 with the current settings...</source>
        <translation>%1 wird mit den aktuellen Einstellungen reduziert...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Change destination folder...</source>
        <translation>Zielordner ändern …</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>One item could not be taken; the batch counts it as failed:</source>
        <translation>Ein Eintrag kann nicht übernommen werden; der Stapel zählt ihn als fehlgeschlagen:</translation>
    </message>
    <message numerus="yes">
        <source>%Ln items could not be taken; the batch counts them as failed:</source>
        <translation>
            <numerusform>%Ln Eintrag kann nicht übernommen werden; der Stapel zählt ihn als fehlgeschlagen:</numerusform>
            <numerusform>%Ln Einträge können nicht übernommen werden; der Stapel zählt sie als fehlgeschlagen:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(%Ln more under Show Details)</source>
        <translation>
            <numerusform>(%Ln weiterer unter „Details einblenden“)</numerusform>
            <numerusform>(%Ln weitere unter „Details einblenden“)</numerusform>
        </translation>
    </message>
    <message>
        <source>Some items cannot be converted</source>
        <translation>Einige Einträge können nicht umgewandelt werden</translation>
    </message>
    <message numerus="yes">
        <source>%Ln png file</source>
        <translation>
            <numerusform>%Ln PNG-Datei</numerusform>
            <numerusform>%Ln PNG-Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln png files</source>
        <translation>
            <numerusform>%Ln PNG-Datei</numerusform>
            <numerusform>%Ln PNG-Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OriginalKeeper</name>
    <message>
        <source>its folder cannot be written (%1)</source>
        <translation>sein Ordner kann nicht beschrieben werden (%1)</translation>
    </message>
    <message>
        <source>the original could not be kept (%1)</source>
        <translation>das Original konnte nicht aufbewahrt werden (%1)</translation>
    </message>
    <message>
        <source>its file system has no Trash, and no backup folder is given</source>
        <translation>sein Dateisystem hat keinen Papierkorb, und kein Sicherungsordner ist angegeben</translation>
    </message>
    <message>
        <source>the backup folder %1 cannot be made</source>
        <translation>der Sicherungsordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>OutputChoice</name>
    <message>
        <source>A new run folder</source>
        <translation>Ein neuer Laufordner</translation>
    </message>
    <message>
        <source>Beside the sources</source>
        <translation>Neben die Quellen</translation>
    </message>
    <message>
        <source>Replace the sources</source>
        <translation>Die Quellen ersetzen</translation>
    </message>
    <message>
        <source>Replace: a source is replaced only when its result is kept; the original goes to the Trash, or to the backup folder when one is given</source>
        <translation>Ersetzen: eine Quelle wird nur ersetzt, wenn ihr Ergebnis behalten wird; das Original kommt in den Papierkorb oder in den Sicherungsordner, wenn einer angegeben ist</translation>
    </message>
    <message>
        <source>the Trash</source>
        <translation>der Papierkorb</translation>
    </message>
    <message>
        <source>Where results go:</source>
        <translation>Wohin die Ergebnisse gehen:</translation>
    </message>
    <message>
        <source>Suffix of the name:</source>
        <translation>Suffix des Namens:</translation>
    </message>
    <message>
        <source>Originals go to:</source>
        <translation>Originale kommen nach:</translation>
    </message>
    <message>
        <source>The folder structure and the copies of other files apply only to a run folder.</source>
        <translation>Die Ordnerstruktur und das Kopieren anderer Dateien gelten nur für einen Laufordner.</translation>
    </message>
</context>
<context>
    <name>ReplaceUndo</name>
    <message>
        <source>the record %1 cannot be read</source>
        <translation>das Protokoll %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>already holds its original</source>
        <translation>enthält bereits sein Original</translation>
    </message>
    <message>
        <source>changed since the batch; left as it is</source>
        <translation>seit dem Stapel geändert; bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>its original is no longer in %1; left as it is</source>
        <translation>sein Original ist nicht mehr in %1; bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>could not be put back (%1)</source>
        <translation>konnte nicht zurückgelegt werden (%1)</translation>
    </message>
    <message>
        <source>Originals put back: %1</source>
        <translation>Zurückgelegte Originale: %1</translation>
    </message>
    <message>
        <source>Left alone: %1: %2</source>
        <translation>Unverändert gelassen: %1: %2</translation>
    </message>
    <message>
        <source>Originals put back: %1, left alone: %2</source>
        <translation>Zurückgelegte Originale: %1, unverändert gelassen: %2</translation>
    </message>
</context>
<context>
    <name>ReplacingCommit</name>
    <message>
        <source>not replaced: it is gone (%1)</source>
        <translation>nicht ersetzt: die Datei ist weg (%1)</translation>
    </message>
    <message>
        <source>not replaced: it is a symbolic link</source>
        <translation>nicht ersetzt: ein symbolischer Link</translation>
    </message>
    <message>
        <source>not replaced: it has more than one hard link</source>
        <translation>nicht ersetzt: die Datei hat mehr als einen harten Link</translation>
    </message>
    <message>
        <source>not replaced: its folder is read-only</source>
        <translation>nicht ersetzt: ihr Ordner ist schreibgeschützt</translation>
    </message>
    <message>
        <source>not replaced: it changed during the batch</source>
        <translation>nicht ersetzt: die Datei hat sich während des Stapels geändert</translation>
    </message>
    <message>
        <source>not replaced: %1</source>
        <translation>nicht ersetzt: %1</translation>
    </message>
    <message>
        <source>not replaced: the record of the batch cannot be written</source>
        <translation>nicht ersetzt: das Protokoll des Stapels kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the result could not take the name (%1); the original is also in %2</source>
        <translation>das Ergebnis konnte den Namen nicht übernehmen (%1); das Original liegt auch in %2</translation>
    </message>
</context>
<context>
    <name>RunFolder</name>
    <message>
        <source>the run folder %1 already exists and belongs to another user</source>
        <translation>der Lauf-Ordner %1 besteht bereits und gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>the folder %1 could not be created (%2)</source>
        <translation>der Ordner %1 konnte nicht angelegt werden (%2)</translation>
    </message>
    <message>
        <source>the folder %1 is a link or not a folder; links are not followed</source>
        <translation>der Ordner %1 ist eine Verknüpfung oder kein Ordner; Verknüpfungen wird nicht gefolgt</translation>
    </message>
</context>
<context>
    <name>SourceFile</name>
    <message>
        <source>cannot be read (%1)</source>
        <translation>kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>is a folder, not a PNG image</source>
        <translation>ist ein Ordner, kein PNG-Bild</translation>
    </message>
    <message>
        <source>is not a regular file but %1</source>
        <translation>ist keine normale Datei, sondern %1</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>ein FIFO</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>of an unknown kind</source>
        <translation>unbekannter Art</translation>
    </message>
</context>
<context>
    <name>StagedResult</name>
    <message>
        <source>the result could not be written (%1)</source>
        <translation>das Ergebnis konnte nicht geschrieben werden (%1)</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>lumo PNG: the running window does not answer; opening a new one.</source>
        <translation>lumo PNG: Das laufende Fenster antwortet nicht; ein neues wird geöffnet.</translation>
    </message>
</context>
<context>
    <name>UndoLastBatch</name>
    <message>
        <source>Undo last batch</source>
        <translation>Letzten Stapel rückgängig machen</translation>
    </message>
    <message>
        <source>Put back the originals that the last batch replaced</source>
        <translation>Die Originale zurücklegen, die der letzte Stapel ersetzt hat</translation>
    </message>
    <message>
        <source>They go to the Trash.</source>
        <translation>Sie kommen in den Papierkorb.</translation>
    </message>
    <message>
        <source>They go to %1.</source>
        <translation>Sie kommen nach %1.</translation>
    </message>
    <message>
        <source>Replace the sources</source>
        <translation>Die Quellen ersetzen</translation>
    </message>
    <message>
        <source>No batch has replaced sources since the last undo.</source>
        <translation>Seit dem letzten Rückgängigmachen hat kein Stapel Quellen ersetzt.</translation>
    </message>
    <message numerus="yes">
        <source>Replace %n original?</source>
        <translation>
            <numerusform>%n Original ersetzen?</numerusform>
            <numerusform>%n Originale ersetzen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Replace %n originals?</source>
        <translation>
            <numerusform>%n Original ersetzen?</numerusform>
            <numerusform>%n Originale ersetzen?</numerusform>
        </translation>
    </message>
</context>
</TS>
