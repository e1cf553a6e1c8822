<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>PngChunkCheck</name>
    <message>
        <source>PNG chunk %1 declares an impossible length of %2 bytes</source>
        <translation>PNG-Block %1 gibt eine unmögliche Länge von %2 Bytes an</translation>
    </message>
    <message>
        <source>PNG chunk %1 declares %2 bytes, more than the file holds</source>
        <translation>PNG-Block %1 gibt %2 Bytes an, mehr als die Datei enthält</translation>
    </message>
</context>
<context>
    <name>QMWidgets::App</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>%1 makes PNG files smaller by reducing their colours.</source>
        <translation>%1 macht PNG-Dateien kleiner, indem es ihre Farben reduziert.</translation>
    </message>
</context>
<context>
    <name>QMWidgets::DropWidget</name>
    <message>
        <source>&lt;H1&gt;Drop the photos here&lt;/H1&gt;</source>
        <translation>&lt;H1&gt;Fotos hier ablegen&lt;/H1&gt;</translation>
    </message>
    <message>
        <source>Click to open the photos</source>
        <translation>Klicken, um Fotos zu öffnen</translation>
    </message>
    <message>
        <source>Open files</source>
        <translation>Dateien öffnen</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Choose a folder (%1)</source>
        <translation>Ordner wählen (%1)</translation>
    </message>
</context>
<context>
    <name>QMWidgets::HelpDialog</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Always skip intro</source>
        <translation>Einführung &amp;immer überspringen</translation>
    </message>
    <message>
        <source>&amp;Watch videos</source>
        <translation>&amp;Videos ansehen</translation>
    </message>
    <message>
        <source> Introduction</source>
        <translation> – Einführung</translation>
    </message>
</context>
<context>
    <name>QMWidgets::PromoMenuBar</name>
    <message>
        <source>Intro</source>
        <translation>Einführung</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Intro (%1)</source>
        <translation>Einführung (%1)</translation>
    </message>
</context>
<context>
    <name>RAVedavUvudo::MediaSearch</name>
    <message>
        <source>cannot read folder (%1)</source>
        <translation>Ordner kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>is a link to nothing</source>
        <translation>ist eine Verknüpfung ins Leere</translation>
    </message>
    <message>
        <source>cannot be examined (%1)</source>
        <translation>kann nicht geprüft werden (%1)</translation>
    </message>
    <message>
        <source>is a FIFO, not a regular file; skipped</source>
        <translation>ist ein FIFO, keine gewöhnliche Datei; übersprungen</translation>
    </message>
    <message>
        <source>is a socket, not a regular file; skipped</source>
        <translation>ist ein Socket, keine gewöhnliche Datei; übersprungen</translation>
    </message>
    <message>
        <source>is a device, not a regular file; skipped</source>
        <translation>ist ein Gerät, keine gewöhnliche Datei; übersprungen</translation>
    </message>
    <message>
        <source>is not a regular file; skipped</source>
        <translation>ist keine gewöhnliche Datei; übersprungen</translation>
    </message>
    <message>
        <source>the path is longer than the system allows</source>
        <translation>der Pfad ist länger, als das System erlaubt</translation>
    </message>
    <message numerus="yes">
        <source>Left out %n earlier run folder(s)</source>
        <translation>
            <numerusform>%n früherer Lauf-Ordner ausgelassen</numerusform>
            <numerusform>%n frühere Lauf-Ordner ausgelassen</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot read folder (it changed while it was searched)</source>
        <translation>Ordner kann nicht gelesen werden (er hat sich während der Suche geändert)</translation>
    </message>
</context>
<context>
    <name>RAVedavUvudo::MediaSearchDialog</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&lt;H3&gt;Video Files: %1&lt;BR&gt;Audio Files: %2&lt;BR&gt;Image Files: %3&lt;BR&gt;Text Files: %4&lt;BR&gt;Other Files: %5&lt;BR&gt;&lt;/H3&gt;</source>
        <translation>&lt;H3&gt;Videodateien: %1&lt;BR&gt;Audiodateien: %2&lt;BR&gt;Bilddateien: %3&lt;BR&gt;Textdateien: %4&lt;BR&gt;Andere Dateien: %5&lt;BR&gt;&lt;/H3&gt;</translation>
    </message>
</context>
</TS>
