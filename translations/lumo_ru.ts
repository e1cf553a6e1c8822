<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AppSettingsDialog</name>
    <message>
        <source>Bits:</source>
        <translation>Биты:</translation>
    </message>
    <message>
        <source>Preserve folder structure of the source</source>
        <translation>Сохранять структуру папок источника</translation>
    </message>
    <message>
        <source>Copy text files from source</source>
        <translation>Копировать текстовые файлы из источника</translation>
    </message>
    <message>
        <source>Copy entire non-processed content from source</source>
        <translation>Копировать всё остальное содержимое источника</translation>
    </message>
    <message>
        <source>Play sound</source>
        <translation>Воспроизвести звук</translation>
    </message>
    <message>
        <source>Open the destination folder</source>
        <translation>Открыть папку назначения</translation>
    </message>
    <message>
        <source>Clear the list</source>
        <translation>Очистить список</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source> Settings</source>
        <translation> — Настройки</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>PNG Lossy Compression Settings</source>
        <translation>Сжатие PNG с потерями</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Качество:</translation>
    </message>
    <message>
        <source>Scale down %:</source>
        <translation>Уменьшить, %:</translation>
    </message>
    <message>
        <source>Do gray:</source>
        <translation>Оттенки серого:</translation>
    </message>
    <message>
        <source>Dithering:</source>
        <translation>Дизеринг:</translation>
    </message>
    <message>
        <source>Source / Destination Settings</source>
        <translation>Источник / назначение</translation>
    </message>
    <message>
        <source>After Conversion</source>
        <translation>После преобразования</translation>
    </message>
    <message>
        <source>High fidelity</source>
        <translation>Высокая точность</translation>
    </message>
    <message>
        <source>Keep the dates of the sources</source>
        <translation>Сохранять даты источников</translation>
    </message>
    <message>
        <source>Fidelity and speed</source>
        <translation>Точность и скорость</translation>
    </message>
    <message>
        <source>How alike the result must look to its source (100 = identical)</source>
        <translation>Насколько результат должен походить на источник (100 = одинаково)</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>How many files are converted at once; automatic uses every processor</source>
        <translation>Сколько файлов преобразуется одновременно; автоматически — все процессоры</translation>
    </message>
    <message>
        <source> MP</source>
        <translation> Мп</translation>
    </message>
    <message>
        <source>Larger pictures are refused without being decoded</source>
        <translation>Более крупные изображения отклоняются без декодирования</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Keep the source when the result&apos;s fidelity is below this</source>
        <translation>Сохранять источник, если точность результата ниже</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Keep the source when the result saves less than this</source>
        <translation>Сохранять источник, если результат экономит меньше</translation>
    </message>
    <message>
        <source>Every written file gets the modification time of its source</source>
        <translation>Каждый записанный файл получает время изменения своего источника</translation>
    </message>
    <message>
        <source>Fidelity target:</source>
        <translation>Целевая точность:</translation>
    </message>
    <message>
        <source>Keep the source below fidelity:</source>
        <translation>Сохранять источник при точности ниже:</translation>
    </message>
    <message>
        <source>Keep the source below saving:</source>
        <translation>Сохранять источник при экономии ниже:</translation>
    </message>
    <message>
        <source>Parallel jobs:</source>
        <translation>Параллельные задания:</translation>
    </message>
    <message>
        <source>Largest picture:</source>
        <translation>Наибольшее изображение:</translation>
    </message>
    <message>
        <source>When a result looks different:</source>
        <translation>Если результат выглядит иначе:</translation>
    </message>
    <message>
        <source>Convert it on the high-fidelity road</source>
        <translation>Преобразовать с высокой точностью</translation>
    </message>
    <message>
        <source>Keep the source</source>
        <translation>Оставить исходник</translation>
    </message>
    <message>
        <source>Write it anyway</source>
        <translation>Всё равно записать</translation>
    </message>
    <message>
        <source>What becomes of a classic result that scores below 50 on the fidelity scale</source>
        <translation>Что делать с классическим результатом, точность которого ниже 50</translation>
    </message>
    <message>
        <source>The language changes when lumo PNG starts again.</source>
        <translation>Язык сменится при следующем запуске lumo PNG.</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Язык:</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Системный</translation>
    </message>
    <message>
        <source>The language of the window; System follows the desktop&apos;s language</source>
        <translation>Язык окна; «Системный» следует языку рабочего стола</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Классический</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Без потерь</translation>
    </message>
    <message>
        <source>Road</source>
        <translation>Путь</translation>
    </message>
    <message>
        <source>Exactly the number of colours asked for</source>
        <translation>Ровно заданное число цветов</translation>
    </message>
    <message>
        <source>Soft transparency; the fewest colours that reach the fidelity target</source>
        <translation>Мягкая прозрачность; наименьшее число цветов, достигающее цели точности</translation>
    </message>
    <message>
        <source>Not one pixel changed; only the file gets smaller</source>
        <translation>Ни один пиксель не меняется; меньше становится только файл</translation>
    </message>
    <message>
        <source>Copied as they are</source>
        <translation>Копируются как есть</translation>
    </message>
    <message>
        <source>Optimised losslessly</source>
        <translation>Оптимизируются без потерь</translation>
    </message>
    <message>
        <source>A file kept as its source can be written with the same pixels in fewer bytes</source>
        <translation>Файл, оставленный как исходный, можно записать с теми же пикселями в меньшем числе байтов</translation>
    </message>
    <message>
        <source>Files kept as their source:</source>
        <translation>Файлы, оставленные как исходные:</translation>
    </message>
</context>
<context>
    <name>BatchCommitter</name>
    <message>
        <source>stopped before it was written</source>
        <translation>остановлено до записи</translation>
    </message>
    <message>
        <source>stopped; the result was removed</source>
        <translation>остановлено; результат удалён</translation>
    </message>
    <message>
        <source>not enough free space in %1 (%2 bytes needed)</source>
        <translation>недостаточно места в %1 (нужно %2 байт)</translation>
    </message>
</context>
<context>
    <name>BatchDialog</name>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source> Batch Process</source>
        <translation> — Пакетная обработка</translation>
    </message>
    <message>
        <source>COMPRESSING</source>
        <translation>СЖАТИЕ</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>DONE</source>
        <translation>ГОТОВО</translation>
    </message>
    <message>
        <source>NOT ENOUGH FREE SPACE</source>
        <translation>НЕДОСТАТОЧНО МЕСТА</translation>
    </message>
    <message>
        <source>Not enough free space</source>
        <translation>Недостаточно свободного места</translation>
    </message>
    <message>
        <source>&lt;H3&gt;Not enough free space&lt;/H3&gt;Conversion paused.&lt;br&gt;Free up space and click &quot;Resume&quot;.&lt;br&gt;To stop conversion, click &quot;Stop&quot;.</source>
        <translation>&lt;H3&gt;Недостаточно свободного места&lt;/H3&gt;Преобразование приостановлено.&lt;br&gt;Освободите место и нажмите «Продолжить».&lt;br&gt;Чтобы остановить преобразование, нажмите «Стоп».</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
    <message>
        <source>What became of each file: sizes, fidelity, and a before/after comparison</source>
        <translation>Что стало с каждым файлом: размеры, точность и сравнение до и после</translation>
    </message>
    <message>
        <source>Show errors</source>
        <translation>Показать ошибки</translation>
    </message>
    <message>
        <source>One or more errors have occurred</source>
        <translation>Произошли ошибки</translation>
    </message>
    <message>
        <source>PAUSED</source>
        <translation>ПАУЗА</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>%1 converted, %2 kept as source, %3 failed, %4 look different.</source>
        <translation>Преобразовано: %1, оставлено как исходник: %2, с ошибкой: %3, выглядят иначе: %4.</translation>
    </message>
    <message>
        <source>%1 → %2, %3 saved (%4 %).</source>
        <translation>%1 → %2, сэкономлено %3 (%4 %).</translation>
    </message>
    <message>
        <source>Stopped: %1 of %2 files finished. Run folder: %3</source>
        <translation>Остановлено: готово %1 из %2 файлов. Папка запуска: %3</translation>
    </message>
    <message>
        <source>Converted on the high-fidelity road as the classic result looked different: %1.</source>
        <translation>Преобразовано с высокой точностью, так как классический результат выглядел иначе: %1.</translation>
    </message>
    <message>
        <source>Below the fidelity target: %1.</source>
        <translation>Ниже целевой точности: %1.</translation>
    </message>
</context>
<context>
    <name>BatchReportModel</name>
    <message>
        <source>Looks different from its source</source>
        <translation>Выглядит иначе, чем исходник</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>До</translation>
    </message>
    <message>
        <source>After</source>
        <translation>После</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Сэкономлено</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Итог</translation>
    </message>
    <message>
        <source>Road</source>
        <translation>Способ</translation>
    </message>
    <message>
        <source>Fidelity</source>
        <translation>Точность</translation>
    </message>
    <message>
        <source>converted</source>
        <translation>преобразован</translation>
    </message>
    <message>
        <source>kept as source: result larger</source>
        <translation>оставлен исходник: результат больше</translation>
    </message>
    <message>
        <source>kept as source: fidelity too low</source>
        <translation>оставлен исходник: слишком низкая точность</translation>
    </message>
    <message>
        <source>kept as source: saving too small</source>
        <translation>оставлен исходник: слишком малая экономия</translation>
    </message>
    <message>
        <source>kept as source: animated</source>
        <translation>оставлен исходник: анимация</translation>
    </message>
    <message>
        <source>kept as source</source>
        <translation>оставлен исходник</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>ошибка: %1</translation>
    </message>
    <message>
        <source>not done</source>
        <translation>не выполнен</translation>
    </message>
    <message>
        <source>high fidelity</source>
        <translation>высокая точность</translation>
    </message>
    <message>
        <source>classic</source>
        <translation>классический</translation>
    </message>
    <message>
        <source>converted on the high-fidelity road: the classic result looked different (fidelity %1), below the target (%2 of %3)</source>
        <translation>преобразован с высокой точностью: классический результат выглядел иначе (точность %1), ниже цели (%2 из %3)</translation>
    </message>
    <message>
        <source>converted on the high-fidelity road: the classic result looked different (fidelity %1)</source>
        <translation>преобразован с высокой точностью: классический результат выглядел иначе (точность %1)</translation>
    </message>
    <message>
        <source>converted, below the target (%1 of %2)</source>
        <translation>преобразован, ниже цели (%1 из %2)</translation>
    </message>
    <message>
        <source>kept exact, optimised losslessly (−%1 %)</source>
        <translation>оставлен точным, оптимизирован без потерь (−%1 %)</translation>
    </message>
    <message>
        <source>lossless</source>
        <translation>без потерь</translation>
    </message>
</context>
<context>
    <name>BatchReportWindow</name>
    <message>
        <source>Select all flagged</source>
        <translation>Выбрать все отмеченные</translation>
    </message>
    <message>
        <source>Redo with high fidelity</source>
        <translation>Повторить с высокой точностью</translation>
    </message>
    <message>
        <source>Batch report</source>
        <translation>Отчёт о пакете</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Все файлы</translation>
    </message>
    <message>
        <source>Only flagged</source>
        <translation>Только отмеченные</translation>
    </message>
    <message>
        <source>Only kept as source</source>
        <translation>Только оставленные исходники</translation>
    </message>
    <message>
        <source>Only failed</source>
        <translation>Только с ошибкой</translation>
    </message>
    <message>
        <source>Convert the selected sources again into a new run folder, with the settings of this batch and the high-fidelity road</source>
        <translation>Заново преобразовать выбранные исходники в новую папку запуска с настройками этого пакета и способом высокой точности</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Показать:</translation>
    </message>
</context>
<context>
    <name>BatchWorker</name>
    <message>
        <source>COPYING TEXT FILES</source>
        <translation>КОПИРОВАНИЕ ТЕКСТОВЫХ ФАЙЛОВ</translation>
    </message>
    <message>
        <source>COPYING NON PNG CONTENT</source>
        <translation>КОПИРОВАНИЕ ПРОЧЕГО СОДЕРЖИМОГО</translation>
    </message>
    <message>
        <source>COMPRESSING</source>
        <translation>СЖАТИЕ</translation>
    </message>
    <message>
        <source>stopped before it was written</source>
        <translation>остановлено до записи</translation>
    </message>
    <message>
        <source>not done: the destination is full</source>
        <translation>не выполнено: место назначения заполнено</translation>
    </message>
    <message>
        <source>not done: the batch was stopped</source>
        <translation>не выполнено: пакет остановлен</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>Makes PNG files smaller by reducing their colours, with the settings of lumo PNG.
Searches the given files and folders, converts every PNG file found into a new
run folder under the destination and prints where that folder is.</source>
        <translation>Уменьшает PNG-файлы, сокращая число их цветов, с настройками lumo PNG.
Ищет в указанных файлах и папках, преобразует каждый найденный PNG-файл в новую
папку запуска внутри папки назначения и выводит, где находится эта папка.</translation>
    </message>
    <message>
        <source>Number of palette colours, 1 to 256.</source>
        <translation>Число цветов палитры, от 1 до 256.</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Scale every image down to P percent, 1 to 100 (100 keeps the size).</source>
        <translation>Уменьшить каждое изображение до P процентов, от 1 до 100 (100 — без изменений).</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Turn the images gray.</source>
        <translation>Преобразовать изображения в оттенки серого.</translation>
    </message>
    <message>
        <source>Keep the colours.</source>
        <translation>Сохранить цвета.</translation>
    </message>
    <message>
        <source>Reduce with error-diffusion dithering.</source>
        <translation>Сокращать с диффузией ошибки (дизерингом).</translation>
    </message>
    <message>
        <source>Reduce without dithering.</source>
        <translation>Сокращать без дизеринга.</translation>
    </message>
    <message>
        <source>Rebuild the folder structure of the given folders in the run folder.</source>
        <translation>Воссоздать структуру указанных папок в папке запуска.</translation>
    </message>
    <message>
        <source>Put every file directly into the run folder.</source>
        <translation>Помещать каждый файл прямо в папку запуска.</translation>
    </message>
    <message>
        <source>Copy the text files found along.</source>
        <translation>Копировать найденные текстовые файлы.</translation>
    </message>
    <message>
        <source>Copy all other non-PNG content found along.</source>
        <translation>Копировать всё остальное найденное содержимое.</translation>
    </message>
    <message>
        <source>Create the run folder under DIR.</source>
        <translation>Создать папку запуска в DIR.</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>ПАПКА</translation>
    </message>
    <message>
        <source>Ignore the stored settings and use the default ones.</source>
        <translation>Игнорировать сохранённые настройки и использовать значения по умолчанию.</translation>
    </message>
    <message>
        <source>Print errors only.</source>
        <translation>Выводить только ошибки.</translation>
    </message>
    <message>
        <source>Print one JSON document with every file and the totals on standard output.</source>
        <translation>Вывести в стандартный вывод один документ JSON со всеми файлами и итогами.</translation>
    </message>
    <message>
        <source>PNG files and folders to convert.</source>
        <translation>PNG-файлы и папки для преобразования.</translation>
    </message>
    <message>
        <source>An empty path was given.</source>
        <translation>Указан пустой путь.</translation>
    </message>
    <message>
        <source>No PNG file or folder given.</source>
        <translation>Не указан ни PNG-файл, ни папка.</translation>
    </message>
    <message>
        <source>The options --%1 and --%2 exclude each other.</source>
        <translation>Параметры --%1 и --%2 исключают друг друга.</translation>
    </message>
    <message>
        <source>The option --%1 needs a whole number from %2 to %3, not &quot;%4&quot;.</source>
        <translation>Параметру --%1 нужно целое число от %2 до %3, а не «%4».</translation>
    </message>
    <message>
        <source>The option --dest needs a folder.</source>
        <translation>Параметру --dest нужна папка.</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; for the options.</source>
        <translation>Список параметров: &apos;%1 --help&apos;.</translation>
    </message>
    <message>
        <source>Take the high-fidelity road: soft transparency, the fewest colours that reach the fidelity target.</source>
        <translation>Идти путём высокой точности: мягкая прозрачность, наименьшее число цветов, достигающее цели точности.</translation>
    </message>
    <message>
        <source>Take the classic road: exactly the number of colours asked for.</source>
        <translation>Идти классическим путём: ровно заданное число цветов.</translation>
    </message>
    <message>
        <source>Fidelity target of the high-fidelity road, 0 to 100.</source>
        <translation>Цель точности для пути высокой точности, от 0 до 100.</translation>
    </message>
    <message>
        <source>Keep a copy of the source when the result&apos;s fidelity is below N (0 = off).</source>
        <translation>Оставить копию исходника, если точность результата ниже N (0 = выкл.).</translation>
    </message>
    <message>
        <source>Keep a copy of the source when the result saves less than P percent (0 = off).</source>
        <translation>Оставить копию исходника, если результат экономит меньше P процентов (0 = выкл.).</translation>
    </message>
    <message>
        <source>Give every file written the modification time of its source.</source>
        <translation>Присвоить каждому записанному файлу время изменения его исходника.</translation>
    </message>
    <message>
        <source>Name the run folder NAME instead of the date and time; an existing one is shared.</source>
        <translation>Назвать папку запуска NAME вместо даты и времени; существующая используется совместно.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>ИМЯ</translation>
    </message>
    <message>
        <source>Read further paths from FILE, one per line (- reads standard input).</source>
        <translation>Прочитать дополнительные пути из FILE, по одному в строке (- читает стандартный ввод).</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ФАЙЛ</translation>
    </message>
    <message>
        <source>The list of --files-from is separated by NUL characters instead of lines.</source>
        <translation>Список --files-from разделён символами NUL, а не строками.</translation>
    </message>
    <message>
        <source>Convert only share K of N (0 &lt;= K &lt; N) of the files; the names are planned as for the whole batch.</source>
        <translation>Преобразовать только долю K из N (0 &lt;= K &lt; N) файлов; имена планируются как для всего пакета.</translation>
    </message>
    <message>
        <source>K/N</source>
        <translation>K/N</translation>
    </message>
    <message>
        <source>Convert up to N files at once (0 = one per processor core).</source>
        <translation>Преобразовывать до N файлов одновременно (0 = по одному на ядро процессора).</translation>
    </message>
    <message>
        <source>Refuse images larger than N megapixels.</source>
        <translation>Отклонять изображения больше N мегапикселей.</translation>
    </message>
    <message>
        <source>When the destination is full, wait for free space instead of stopping.</source>
        <translation>Если место назначения заполнено, ждать свободного места вместо остановки.</translation>
    </message>
    <message>
        <source>The option --shard needs K/N with 0 &lt;= K &lt; N, not &quot;%1&quot;.</source>
        <translation>Параметру --shard нужно K/N с 0 &lt;= K &lt; N, а не «%1».</translation>
    </message>
    <message>
        <source>The option --run-name needs a folder name without &quot;/&quot;, not &quot;%1&quot;.</source>
        <translation>Параметру --run-name нужно имя папки без «/», а не «%1».</translation>
    </message>
    <message>
        <source>The option -0 belongs to --files-from.</source>
        <translation>Параметр -0 относится к --files-from.</translation>
    </message>
    <message>
        <source>Standard input cannot be read for --files-from.</source>
        <translation>Стандартный ввод не может быть прочитан для --files-from.</translation>
    </message>
    <message>
        <source>The list of --files-from cannot be read: %1 (%2)</source>
        <translation>Список --files-from не может быть прочитан: %1 (%2)</translation>
    </message>
    <message>
        <source>The option --target belongs to the high-fidelity road, which is not chosen: add --high-fidelity.</source>
        <translation>Параметр --target относится к режиму высокой точности, который не выбран: добавьте --high-fidelity.</translation>
    </message>
    <message>
        <source>When a classic result looks different from its source: high-fidelity (convert it again on the high-fidelity road, the default), source (keep the source) or write (write it anyway).</source>
        <translation>Если классический результат выглядит иначе, чем исходник: high-fidelity (преобразовать заново с высокой точностью, по умолчанию), source (оставить исходник) или write (всё равно записать).</translation>
    </message>
    <message>
        <source>MODE</source>
        <translation>РЕЖИМ</translation>
    </message>
    <message>
        <source>The option --if-different needs high-fidelity, source or write, not &quot;%1&quot;.</source>
        <translation>Параметру --if-different нужно high-fidelity, source или write, а не «%1».</translation>
    </message>
    <message>
        <source>Take the lossless road: the smallest PNG with exactly the source&apos;s pixels.</source>
        <translation>Идти путём без потерь: наименьший PNG ровно с пикселями исходного файла.</translation>
    </message>
    <message>
        <source>Effort of the lossless road, 1 to 3 (3 adds Zopfli; default 2).</source>
        <translation>Усилие пути без потерь, от 1 до 3 (3 добавляет Zopfli; по умолчанию 2).</translation>
    </message>
    <message>
        <source>Let the lossless road change colours under fully transparent pixels, which cannot be seen.</source>
        <translation>Разрешить пути без потерь менять цвета под полностью прозрачными пикселями, которых не видно.</translation>
    </message>
    <message>
        <source>Keep text, EXIF and time chunks (they are dropped otherwise).</source>
        <translation>Сохранять блоки текста, EXIF и времени (иначе они удаляются).</translation>
    </message>
    <message>
        <source>Write files kept as their source as a copy or through the lossless road.</source>
        <translation>Записывать файлы, оставленные как исходные, копией или путём без потерь.</translation>
    </message>
    <message>
        <source>copy|lossless</source>
        <translation>copy|lossless</translation>
    </message>
    <message>
        <source>The option --target belongs to the high-fidelity road, not to --%1.</source>
        <translation>Параметр --target относится к пути высокой точности, а не к --%1.</translation>
    </message>
    <message>
        <source>The option --kept needs copy or lossless, not &quot;%1&quot;.</source>
        <translation>Параметру --kept нужно copy или lossless, а не «%1».</translation>
    </message>
    <message>
        <source>Where results go: run-folder (a new run folder under the destination, the default), beside (next to each source, with the suffix) or replace (over each source whose result is kept; the original goes to the Trash or to --backup-dir).</source>
        <translation>Куда идут результаты: run-folder (новая папка запуска в месте назначения, по умолчанию), beside (рядом с каждым источником, с суффиксом) или replace (поверх каждого источника, чей результат сохраняется; оригинал уходит в корзину или в --backup-dir).</translation>
    </message>
    <message>
        <source>With --output beside: the suffix of each result&apos;s name (default -lumo).</source>
        <translation>С --output beside: суффикс имени каждого результата (по умолчанию -lumo).</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>ТЕКСТ</translation>
    </message>
    <message>
        <source>With --output replace: keep the originals in DIR, with their relative paths, instead of the Trash.</source>
        <translation>С --output replace: хранить оригиналы в DIR с их относительными путями вместо корзины.</translation>
    </message>
    <message>
        <source>Put back the originals of a replacing batch from its record MANIFEST, where the files still hold that batch&apos;s results.</source>
        <translation>Вернуть оригиналы заменяющего пакета по его записи MANIFEST там, где файлы всё ещё содержат результаты этого пакета.</translation>
    </message>
    <message>
        <source>MANIFEST</source>
        <translation>MANIFEST</translation>
    </message>
    <message>
        <source>The option --undo needs a manifest.</source>
        <translation>Параметру --undo нужна запись пакета.</translation>
    </message>
    <message>
        <source>The option --suffix belongs to --output beside.</source>
        <translation>Параметр --suffix относится к --output beside.</translation>
    </message>
    <message>
        <source>The option --backup-dir belongs to --output replace.</source>
        <translation>Параметр --backup-dir относится к --output replace.</translation>
    </message>
    <message>
        <source>The option --output needs run-folder, beside or replace, not &quot;%1&quot;.</source>
        <translation>Параметру --output нужно run-folder, beside или replace, а не «%1».</translation>
    </message>
    <message>
        <source>The option --suffix needs a text without &quot;/&quot;, not &quot;%1&quot;.</source>
        <translation>Параметру --suffix нужен текст без «/», а не «%1».</translation>
    </message>
    <message>
        <source>The option --backup-dir needs a folder.</source>
        <translation>Параметру --backup-dir нужна папка.</translation>
    </message>
</context>
<context>
    <name>CliReport</name>
    <message>
        <source>Stopped: the remaining files were not converted.</source>
        <translation>Остановлено: остальные файлы не преобразованы.</translation>
    </message>
    <message>
        <source>Run folder: %1</source>
        <translation>Папка запуска: %1</translation>
    </message>
    <message>
        <source>Files converted: %1, kept as source: %2, failed: %3</source>
        <translation>Преобразовано: %1, оставлено как есть: %2, с ошибкой: %3</translation>
    </message>
    <message>
        <source>Bytes before: %1, after: %2</source>
        <translation>Байт до: %1, после: %2</translation>
    </message>
    <message>
        <source>Saved: %1 %2 (%3 bytes)</source>
        <translation>Сэкономлено: %1 %2 (%3 байт)</translation>
    </message>
    <message>
        <source>, reduced: %1%</source>
        <translation>, уменьшено на %1%</translation>
    </message>
    <message>
        <source>Stopped: not enough free space in %1 (%2 bytes needed for the file in hand).</source>
        <translation>Остановлено: недостаточно свободного места в %1 (для текущего файла нужно %2 байт).</translation>
    </message>
    <message>
        <source>Results that look different from their source: %1</source>
        <translation>Результаты, которые выглядят иначе, чем исходник: %1</translation>
    </message>
    <message>
        <source>Files copied along: %1, failed: %2</source>
        <translation>Скопировано файлов: %1, с ошибкой: %2</translation>
    </message>
    <message>
        <source>Not attempted: %1</source>
        <translation>Не обработано: %1</translation>
    </message>
    <message>
        <source>Converted below the fidelity target (the best the colour limit allows): %1</source>
        <translation>Преобразовано ниже целевой точности (лучшее, что позволяет предел цветов): %1</translation>
    </message>
    <message>
        <source>Converted on the high-fidelity road, the classic result looked different: %1</source>
        <translation>Преобразовано с высокой точностью, классический результат выглядел иначе: %1</translation>
    </message>
    <message>
        <source> (classic fidelity %1)</source>
        <translation> (точность классического результата %1)</translation>
    </message>
    <message>
        <source>Originals replaced: %1, moved to the Trash</source>
        <translation>Заменено оригиналов: %1, перемещены в корзину</translation>
    </message>
    <message>
        <source>Originals replaced: %1, kept in %2</source>
        <translation>Заменено оригиналов: %1, сохранены в %2</translation>
    </message>
    <message>
        <source>Record of the batch: %1 (lumo-png-cli --undo puts the originals back)</source>
        <translation>Запись пакета: %1 (lumo-png-cli --undo вернёт оригиналы)</translation>
    </message>
</context>
<context>
    <name>CliRun</name>
    <message>
        <source>No PNG-files found</source>
        <translation>PNG-файлы не найдены</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>нет такого файла или папки</translation>
    </message>
    <message>
        <source>SEARCHING</source>
        <translation>ПОИСК</translation>
    </message>
    <message>
        <source>Stopping: nothing more is written...</source>
        <translation>Остановка: больше ничего не записывается…</translation>
    </message>
    <message>
        <source>: animated; kept as a copy of its source, not reduced</source>
        <translation>: анимирован; сохранён как копия исходника, не уменьшен</translation>
    </message>
    <message>
        <source>not enough free space: the file in hand needs %1 bytes; stopped, nothing written was removed (--wait-for-space waits instead)</source>
        <translation>недостаточно свободного места: текущему файлу нужно %1 байт; остановлено, ничего записанного не удалено (--wait-for-space вместо этого ждёт)</translation>
    </message>
    <message>
        <source>Waiting for free space in the destination %1 ...</source>
        <translation>Ожидание свободного места в месте назначения %1 …</translation>
    </message>
    <message>
        <source>no folder given</source>
        <translation>папка не указана</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>не папка</translation>
    </message>
    <message numerus="yes">
        <source>Left out %n file(s) found more than once: each file is converted or copied once.</source>
        <translation>
            <numerusform>Пропущен %n файл, найденный повторно: каждый файл обрабатывается или копируется один раз.</numerusform>
            <numerusform>Пропущено %n файла, найденных повторно: каждый файл обрабатывается или копируется один раз.</numerusform>
            <numerusform>Пропущено %n файлов, найденных повторно: каждый файл обрабатывается или копируется один раз.</numerusform>
        </translation>
    </message>
    <message>
        <source>Can not access the destination folder. Please verify the destination: %1 (%2)</source>
        <translation>Нет доступа к папке назначения. Проверьте путь: %1 (%2)</translation>
    </message>
    <message>
        <source>not attempted: the destination %1 cannot be used (%2)</source>
        <translation>не обработан: папку назначения %1 нельзя использовать (%2)</translation>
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
        <translation>Использование: lumo-png [ПАРАМЕТР...] [--] [ПУТЬ...]
Открывает окно lumo PNG с указанными PNG-файлами и папками или передаёт их уже
открытому окну. Всё после &quot;--&quot; считается путём.

  -h, --help     показать эту справку
  -v, --version  показать версию

Собственные параметры Qt (-platform, -style, -reverse, ...) тоже принимаются. Пакеты без
окна: lumo-png-cli.
</translation>
    </message>
    <message>
        <source>lumo-png: unknown option &apos;%1&apos;
Run &apos;lumo-png --help&apos; for the options; put &quot;--&quot; before a path that begins with a dash.
</source>
        <translation>lumo-png: неизвестный параметр &apos;%1&apos;
Параметры: &apos;lumo-png --help&apos;; перед путём, начинающимся с дефиса, поставьте &quot;--&quot;.
</translation>
    </message>
</context>
<context>
    <name>ComparePair</name>
    <message>
        <source>Estimate</source>
        <translation>Оценка</translation>
    </message>
    <message>
        <source>The source cannot be read (%1).</source>
        <translation>Исходник не читается (%1).</translation>
    </message>
    <message>
        <source>estimate: the batch would keep the source (larger)</source>
        <translation>оценка: пакет оставил бы исходник (результат больше)</translation>
    </message>
    <message>
        <source>estimate with the current settings; nothing written</source>
        <translation>оценка с текущими настройками; ничего не записано</translation>
    </message>
    <message>
        <source>The source was deleted after the batch.</source>
        <translation>Исходник удалён после пакета.</translation>
    </message>
    <message>
        <source>The source changed after the batch; the comparison shows its current state.</source>
        <translation>Исходник изменился после пакета; сравнение показывает его текущее состояние.</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
    <message>
        <source>The source cannot be read.</source>
        <translation>Исходник не читается.</translation>
    </message>
    <message>
        <source>No result: the file failed (%1).</source>
        <translation>Нет результата: ошибка файла (%1).</translation>
    </message>
    <message>
        <source>No result: the batch stopped before this file.</source>
        <translation>Нет результата: пакет остановлен до этого файла.</translation>
    </message>
    <message>
        <source>The result was deleted after the batch.</source>
        <translation>Результат удалён после пакета.</translation>
    </message>
    <message>
        <source>The result cannot be read.</source>
        <translation>Результат не читается.</translation>
    </message>
    <message>
        <source>Before: %1</source>
        <translation>До: %1</translation>
    </message>
    <message>
        <source>After: %1 (%2 % saved)</source>
        <translation>После: %1 (сэкономлено %2 %)</translation>
    </message>
    <message>
        <source>Fidelity: %1 (looks different)</source>
        <translation>Точность: %1 (выглядит иначе)</translation>
    </message>
    <message>
        <source>Fidelity: %1</source>
        <translation>Точность: %1</translation>
    </message>
    <message>
        <source>estimate on the high-fidelity road, the classic result looked different (fidelity %1); nothing written</source>
        <translation>оценка с высокой точностью, классический результат выглядел иначе (точность %1); ничего не записано</translation>
    </message>
    <message>
        <source>estimate: the batch would keep the source (fidelity too low)</source>
        <translation>оценка: пакет оставил бы исходник (слишком низкая точность)</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Source</source>
        <translation>Исходник</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
</context>
<context>
    <name>CompareWindow</name>
    <message>
        <source>Compare</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Разделение</translation>
    </message>
    <message>
        <source>Side by side</source>
        <translation>Рядом</translation>
    </message>
    <message>
        <source>Checkerboard</source>
        <translation>Шахматка</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрный</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белый</translation>
    </message>
    <message>
        <source>Background behind transparent areas</source>
        <translation>Фон под прозрачными областями</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Вписать</translation>
    </message>
    <message>
        <source>Fit the picture into the window (0)</source>
        <translation>Вписать изображение в окно (0)</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>One picture pixel on one screen pixel (1)</source>
        <translation>Один пиксель изображения на один пиксель экрана (1)</translation>
    </message>
    <message>
        <source>Zoom out (-)</source>
        <translation>Уменьшить (-)</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>Увеличить (+)</translation>
    </message>
    <message>
        <source>Compare: %1</source>
        <translation>Сравнение: %1</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Исходник</translation>
    </message>
</context>
<context>
    <name>CompressProgress</name>
    <message>
        <source>REDUCED: </source>
        <translation>УМЕНЬШЕНО: </translation>
    </message>
    <message>
        <source> SAVED</source>
        <translation> СЭКОНОМЛЕНО</translation>
    </message>
</context>
<context>
    <name>ConversionJob</name>
    <message>
        <source>not enough memory to convert it</source>
        <translation>недостаточно памяти для преобразования</translation>
    </message>
    <message>
        <source>not a readable PNG image</source>
        <translation>не читаемое изображение PNG</translation>
    </message>
</context>
<context>
    <name>CopyPhase</name>
    <message>
        <source>not enough free space in %1 (%2 bytes needed)</source>
        <translation>недостаточно места в %1 (нужно %2 байт)</translation>
    </message>
    <message>
        <source>could not be copied into the run folder (%1)</source>
        <translation>не удалось скопировать в папку запуска (%1)</translation>
    </message>
</context>
<context>
    <name>DecodeGuard</name>
    <message>
        <source>is %1 × %2 pixels, over the cap of %3 megapixels</source>
        <translation>имеет %1 × %2 пикселей, больше предела в %3 мегапикселей</translation>
    </message>
    <message>
        <source>is %1 × %2 pixels, more than the memory budget of %3 megapixels</source>
        <translation>имеет %1 × %2 пикселей, больше бюджета памяти в %3 мегапикселей</translation>
    </message>
</context>
<context>
    <name>ErrorsDialog</name>
    <message>
        <source>ERRORS LOG</source>
        <translation>ЖУРНАЛ ОШИБОК</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;ОК</translation>
    </message>
</context>
<context>
    <name>ExclusiveCommit</name>
    <message>
        <source>the result could not be written (%1)</source>
        <translation>не удалось записать результат (%1)</translation>
    </message>
    <message>
        <source>could not be written (%1)</source>
        <translation>не удалось записать (%1)</translation>
    </message>
    <message>
        <source>changed while it was converted; nothing was written</source>
        <translation>изменён во время преобразования; ничего не записано</translation>
    </message>
</context>
<context>
    <name>FileConversion</name>
    <message>
        <source>not a readable PNG image</source>
        <translation>не читаемое изображение PNG</translation>
    </message>
    <message>
        <source>changed while the batch ran; it was left as it is</source>
        <translation>изменился во время пакетной обработки; оставлен как есть</translation>
    </message>
    <message>
        <source>the lossless result did not decode to the source&apos;s pixels; nothing was written</source>
        <translation>результат без потерь не декодировался в пиксели исходного файла; ничего не записано</translation>
    </message>
</context>
<context>
    <name>ImageConverter</name>
    <message>
        <source>not enough memory to convert it</source>
        <translation>недостаточно памяти для преобразования</translation>
    </message>
    <message>
        <source>too small to be scaled down to %1 %</source>
        <translation>слишком мало для уменьшения до %1 %</translation>
    </message>
    <message>
        <source>the encoded result did not decode to the reduced picture; nothing was written</source>
        <translation>закодированный результат не совпал с уменьшенным изображением; ничего не записано</translation>
    </message>
</context>
<context>
    <name>ImagesListDelegate</name>
    <message>
        <source>today</source>
        <translation>сегодня</translation>
    </message>
</context>
<context>
    <name>MainPage</name>
    <message>
        <source>Click to open the folder with PNG files</source>
        <translation>Нажмите, чтобы открыть папку с PNG-файлами</translation>
    </message>
    <message>
        <source>&lt;H2&gt;&lt;center&gt;Drop the PNG files&lt;br&gt;and folders here&lt;br&gt;&lt;bold&gt;+&lt;/bold&gt;&lt;/center&gt;&lt;/H2&gt;</source>
        <translation>&lt;H2&gt;&lt;center&gt;Перетащите сюда&lt;br&gt;PNG-файлы и папки&lt;br&gt;&lt;bold&gt;+&lt;/bold&gt;&lt;/center&gt;&lt;/H2&gt;</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Показать изображение</translation>
    </message>
    <message>
        <source>Remove from list</source>
        <translation>Удалить из списка</translation>
    </message>
    <message>
        <source>Opens the destination folder in finder</source>
        <translation>Открывает папку назначения в файловом менеджере</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Назначение:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Can not access the destination folder.
Please verify the destination.</source>
        <translation>Нет доступа к папке назначения.
Проверьте назначение.</translation>
    </message>
    <message>
        <source>No PNG files</source>
        <translation>Нет PNG-файлов</translation>
    </message>
    <message>
        <source>No PNG-files found</source>
        <translation>PNG-файлы не найдены</translation>
    </message>
    <message>
        <source>Set destination folder</source>
        <translation>Выберите папку назначения</translation>
    </message>
    <message>
        <source>Compare with current settings</source>
        <translation>Сравнить с текущими настройками</translation>
    </message>
    <message>
        <source>Last batch report</source>
        <translation>Отчёт о последнем пакете</translation>
    </message>
    <message>
        <source>Reducing %1 with the current settings...</source>
        <translation>Уменьшение %1 с текущими настройками...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Сжать</translation>
    </message>
    <message>
        <source>Change destination folder...</source>
        <translation>Сменить папку назначения…</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>One item could not be taken; the batch counts it as failed:</source>
        <translation>Один элемент не удалось взять; пакет считает его неудачным:</translation>
    </message>
    <message numerus="yes">
        <source>%Ln items could not be taken; the batch counts them as failed:</source>
        <translation>
            <numerusform>%Ln элемент не удалось взять; пакет считает его неудачным:</numerusform>
            <numerusform>%Ln элемента не удалось взять; пакет считает их неудачными:</numerusform>
            <numerusform>%Ln элементов не удалось взять; пакет считает их неудачными:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(%Ln more under Show Details)</source>
        <translation>
            <numerusform>(ещё %Ln — в подробностях)</numerusform>
            <numerusform>(ещё %Ln — в подробностях)</numerusform>
            <numerusform>(ещё %Ln — в подробностях)</numerusform>
        </translation>
    </message>
    <message>
        <source>Some items cannot be converted</source>
        <translation>Некоторые элементы нельзя преобразовать</translation>
    </message>
    <message numerus="yes">
        <source>%Ln png file</source>
        <translation>
            <numerusform>%Ln PNG-файл</numerusform>
            <numerusform>%Ln PNG-файла</numerusform>
            <numerusform>%Ln PNG-файлов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln png files</source>
        <translation>
            <numerusform>%Ln PNG-файл</numerusform>
            <numerusform>%Ln PNG-файла</numerusform>
            <numerusform>%Ln PNG-файлов</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OriginalKeeper</name>
    <message>
        <source>its folder cannot be written (%1)</source>
        <translation>в его папку нельзя записать (%1)</translation>
    </message>
    <message>
        <source>the original could not be kept (%1)</source>
        <translation>оригинал не удалось сохранить (%1)</translation>
    </message>
    <message>
        <source>its file system has no Trash, and no backup folder is given</source>
        <translation>в его файловой системе нет корзины, а папка для резервных копий не указана</translation>
    </message>
    <message>
        <source>the backup folder %1 cannot be made</source>
        <translation>папку для резервных копий %1 нельзя создать</translation>
    </message>
</context>
<context>
    <name>OutputChoice</name>
    <message>
        <source>A new run folder</source>
        <translation>Новая папка запуска</translation>
    </message>
    <message>
        <source>Beside the sources</source>
        <translation>Рядом с источниками</translation>
    </message>
    <message>
        <source>Replace the sources</source>
        <translation>Заменить источники</translation>
    </message>
    <message>
        <source>Replace: a source is replaced only when its result is kept; the original goes to the Trash, or to the backup folder when one is given</source>
        <translation>Замена: источник заменяется, только если его результат сохраняется; оригинал уходит в корзину или в папку резервных копий, если она указана</translation>
    </message>
    <message>
        <source>the Trash</source>
        <translation>корзина</translation>
    </message>
    <message>
        <source>Where results go:</source>
        <translation>Куда идут результаты:</translation>
    </message>
    <message>
        <source>Suffix of the name:</source>
        <translation>Суффикс имени:</translation>
    </message>
    <message>
        <source>Originals go to:</source>
        <translation>Оригиналы уходят в:</translation>
    </message>
    <message>
        <source>The folder structure and the copies of other files apply only to a run folder.</source>
        <translation>Структура папок и копии других файлов относятся только к папке запуска.</translation>
    </message>
</context>
<context>
    <name>ReplaceUndo</name>
    <message>
        <source>the record %1 cannot be read</source>
        <translation>запись %1 нельзя прочитать</translation>
    </message>
    <message>
        <source>already holds its original</source>
        <translation>уже содержит свой оригинал</translation>
    </message>
    <message>
        <source>changed since the batch; left as it is</source>
        <translation>изменён после пакета; оставлен как есть</translation>
    </message>
    <message>
        <source>its original is no longer in %1; left as it is</source>
        <translation>его оригинала больше нет в %1; оставлен как есть</translation>
    </message>
    <message>
        <source>could not be put back (%1)</source>
        <translation>не удалось вернуть (%1)</translation>
    </message>
    <message>
        <source>Originals put back: %1</source>
        <translation>Возвращено оригиналов: %1</translation>
    </message>
    <message>
        <source>Left alone: %1: %2</source>
        <translation>Оставлен без изменений: %1: %2</translation>
    </message>
    <message>
        <source>Originals put back: %1, left alone: %2</source>
        <translation>Возвращено оригиналов: %1, оставлено без изменений: %2</translation>
    </message>
</context>
<context>
    <name>ReplacingCommit</name>
    <message>
        <source>not replaced: it is gone (%1)</source>
        <translation>не заменён: файла больше нет (%1)</translation>
    </message>
    <message>
        <source>not replaced: it is a symbolic link</source>
        <translation>не заменён: это символическая ссылка</translation>
    </message>
    <message>
        <source>not replaced: it has more than one hard link</source>
        <translation>не заменён: у файла больше одной жёсткой ссылки</translation>
    </message>
    <message>
        <source>not replaced: its folder is read-only</source>
        <translation>не заменён: его папка только для чтения</translation>
    </message>
    <message>
        <source>not replaced: it changed during the batch</source>
        <translation>не заменён: файл изменился во время пакета</translation>
    </message>
    <message>
        <source>not replaced: %1</source>
        <translation>не заменён: %1</translation>
    </message>
    <message>
        <source>not replaced: the record of the batch cannot be written</source>
        <translation>не заменён: запись пакета нельзя сохранить</translation>
    </message>
    <message>
        <source>the result could not take the name (%1); the original is also in %2</source>
        <translation>результат не смог занять имя (%1); оригинал также лежит в %2</translation>
    </message>
</context>
<context>
    <name>RunFolder</name>
    <message>
        <source>the run folder %1 already exists and belongs to another user</source>
        <translation>папка запуска %1 уже существует и принадлежит другому пользователю</translation>
    </message>
    <message>
        <source>the folder %1 could not be created (%2)</source>
        <translation>не удалось создать папку %1 (%2)</translation>
    </message>
    <message>
        <source>the folder %1 is a link or not a folder; links are not followed</source>
        <translation>папка %1 является ссылкой или не папкой; по ссылкам переход не выполняется</translation>
    </message>
</context>
<context>
    <name>SourceFile</name>
    <message>
        <source>cannot be read (%1)</source>
        <translation>не удаётся прочитать (%1)</translation>
    </message>
    <message>
        <source>is a folder, not a PNG image</source>
        <translation>это папка, а не изображение PNG</translation>
    </message>
    <message>
        <source>is not a regular file but %1</source>
        <translation>не обычный файл, а %1</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>FIFO</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>устройство</translation>
    </message>
    <message>
        <source>of an unknown kind</source>
        <translation>неизвестного типа</translation>
    </message>
</context>
<context>
    <name>StagedResult</name>
    <message>
        <source>the result could not be written (%1)</source>
        <translation>не удалось записать результат (%1)</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>lumo PNG: the running window does not answer; opening a new one.</source>
        <translation>lumo PNG: запущенное окно не отвечает; открывается новое.</translation>
    </message>
</context>
<context>
    <name>UndoLastBatch</name>
    <message>
        <source>Undo last batch</source>
        <translation>Отменить последний пакет</translation>
    </message>
    <message>
        <source>Put back the originals that the last batch replaced</source>
        <translation>Вернуть оригиналы, которые заменил последний пакет</translation>
    </message>
    <message>
        <source>They go to the Trash.</source>
        <translation>Они уйдут в корзину.</translation>
    </message>
    <message>
        <source>They go to %1.</source>
        <translation>Они уйдут в %1.</translation>
    </message>
    <message>
        <source>Replace the sources</source>
        <translation>Заменить источники</translation>
    </message>
    <message>
        <source>No batch has replaced sources since the last undo.</source>
        <translation>После последней отмены ни один пакет не заменял источники.</translation>
    </message>
    <message numerus="yes">
        <source>Replace %n original?</source>
        <translation>
            <numerusform>Заменить %n оригинал?</numerusform>
            <numerusform>Заменить %n оригинала?</numerusform>
            <numerusform>Заменить %n оригиналов?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Replace %n originals?</source>
        <translation>
            <numerusform>Заменить %n оригинал?</numerusform>
            <numerusform>Заменить %n оригинала?</numerusform>
            <numerusform>Заменить %n оригиналов?</numerusform>
        </translation>
    </message>
</context>
</TS>
