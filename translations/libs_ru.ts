<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>PngChunkCheck</name>
    <message>
        <source>PNG chunk %1 declares an impossible length of %2 bytes</source>
        <translation>блок PNG %1 заявляет невозможную длину %2 байт</translation>
    </message>
    <message>
        <source>PNG chunk %1 declares %2 bytes, more than the file holds</source>
        <translation>блок PNG %1 заявляет %2 байт, больше, чем есть в файле</translation>
    </message>
</context>
<context>
    <name>QMWidgets::App</name>
    <message>
        <source>About %1</source>
        <translation>О программе %1</translation>
    </message>
    <message>
        <source>%1 makes PNG files smaller by reducing their colours.</source>
        <translation>%1 уменьшает PNG-файлы, сокращая число их цветов.</translation>
    </message>
</context>
<context>
    <name>QMWidgets::DropWidget</name>
    <message>
        <source>&lt;H1&gt;Drop the photos here&lt;/H1&gt;</source>
        <translation>&lt;H1&gt;Перетащите фото сюда&lt;/H1&gt;</translation>
    </message>
    <message>
        <source>Click to open the photos</source>
        <translation>Нажмите, чтобы открыть фото</translation>
    </message>
    <message>
        <source>Open files</source>
        <translation>Открыть файлы</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Choose a folder (%1)</source>
        <translation>Выбрать папку (%1)</translation>
    </message>
</context>
<context>
    <name>QMWidgets::HelpDialog</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>&amp;Always skip intro</source>
        <translation>&amp;Больше не показывать</translation>
    </message>
    <message>
        <source>&amp;Watch videos</source>
        <translation>&amp;Смотреть видео</translation>
    </message>
    <message>
        <source> Introduction</source>
        <translation> — Введение</translation>
    </message>
</context>
<context>
    <name>QMWidgets::PromoMenuBar</name>
    <message>
        <source>Intro</source>
        <translation>Введение</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
    <message>
        <source>Intro (%1)</source>
        <translation>Введение (%1)</translation>
    </message>
</context>
<context>
    <name>RAVedavUvudo::MediaSearch</name>
    <message>
        <source>cannot read folder (%1)</source>
        <translation>не удаётся прочитать папку (%1)</translation>
    </message>
    <message>
        <source>is a link to nothing</source>
        <translation>это ссылка в никуда</translation>
    </message>
    <message>
        <source>cannot be examined (%1)</source>
        <translation>не удаётся проверить (%1)</translation>
    </message>
    <message>
        <source>is a FIFO, not a regular file; skipped</source>
        <translation>это FIFO, а не обычный файл; пропущено</translation>
    </message>
    <message>
        <source>is a socket, not a regular file; skipped</source>
        <translation>это сокет, а не обычный файл; пропущено</translation>
    </message>
    <message>
        <source>is a device, not a regular file; skipped</source>
        <translation>это устройство, а не обычный файл; пропущено</translation>
    </message>
    <message>
        <source>is not a regular file; skipped</source>
        <translation>это не обычный файл; пропущено</translation>
    </message>
    <message>
        <source>the path is longer than the system allows</source>
        <translation>путь длиннее, чем допускает система</translation>
    </message>
    <message numerus="yes">
        <source>Left out %n earlier run folder(s)</source>
        <translation>
            <numerusform>Пропущена %n прежняя папка запуска</numerusform>
            <numerusform>Пропущены %n прежние папки запуска</numerusform>
            <numerusform>Пропущено %n прежних папок запуска</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot read folder (it changed while it was searched)</source>
        <translation>не удаётся прочитать папку (она изменилась во время поиска)</translation>
    </message>
</context>
<context>
    <name>RAVedavUvudo::MediaSearchDialog</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Отмена</translation>
    </message>
    <message>
        <source>&lt;H3&gt;Video Files: %1&lt;BR&gt;Audio Files: %2&lt;BR&gt;Image Files: %3&lt;BR&gt;Text Files: %4&lt;BR&gt;Other Files: %5&lt;BR&gt;&lt;/H3&gt;</source>
        <translation>&lt;H3&gt;Видеофайлы: %1&lt;BR&gt;Аудиофайлы: %2&lt;BR&gt;Изображения: %3&lt;BR&gt;Текстовые файлы: %4&lt;BR&gt;Другие файлы: %5&lt;BR&gt;&lt;/H3&gt;</translation>
    </message>
</context>
</TS>
