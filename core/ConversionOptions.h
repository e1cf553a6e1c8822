#pragma once

#include "FileResult.h"

#include <QString>
#include <QVariant>

#include <functional>

// One file's (or one batch's) conversion settings: a plain value, read once
// from a settings store and then owned by whoever converts.
struct ConversionOptions
{
    // What becomes of a classic result that looks different from its source
    // (scores below MGraphX::Fidelity::LooksDifferentBelow).
    enum class IfDifferent {
        HighFidelity, // converted again on the high-fidelity road; the source when that fails too
        Source,       // the source is kept
        Write,        // written all the same
    };

    // Where results go.
    enum class Output {
        RunFolder, // a new run folder under the destination
        Beside,    // next to each source, its name with a suffix
        Replace,   // over each source whose result is kept; the original to the Trash or a backup folder
    };

    int colors = 256;            // KeyQuality
    int scalePercent = 100;      // KeyResize
    bool gray = false;           // KeyDoGray
    bool dither = true;          // KeyDithering
    FileResult::Road road = FileResult::Road::Classic; // KeyRoad (older stores: KeyHighFidelity)
    int effort = 2;              // KeyEffort (1..3), lossless road
    bool cleanTransparent = false; // KeyCleanTransparent, lossless road
    bool keepMetadata = false;   // KeyKeepMetadata: text, EXIF and time chunks, every road
    bool keptLossless = false;   // KeyKeptFiles "lossless" (else "copy")
    int fidelityTarget = 98;     // KeyFidelityTarget (0..100)
    int minFidelity = 0;         // KeyMinFidelity (0 = off)
    int minSaving = 0;           // KeyMinSaving (percent, 0 = off)
    bool keepDates = false;      // KeyKeepDates
    int maxMegapixels = 256;     // KeyMaxMegapixels
    int jobs = 0;                // KeyJobs (0 = automatic)
    IfDifferent ifDifferent = IfDifferent::HighFidelity; // KeyIfDifferent
    bool folderStructure = true; // KeyFolderStructureActive
    bool copyTexts = false;      // KeyCopyTextssActive
    bool copyOther = false;      // KeyCopyEntireContentActive
    QString destination;         // DestinationPath, ends with "/"
    Output output = Output::RunFolder; // KeyOutput
    QString suffix = QStringLiteral("-lumo"); // KeySuffix (beside the source)
    QString backupDir;           // KeyBackupDir (replace; empty: the Trash), ends with "/"

    // Where run folders go unless DestinationPath says otherwise: the product's
    // folder among the user's pictures, ending with "/" (not created here).
    static QString defaultDestination();

    // Threads one file's encoder may use: all cores with one job; with several
    // jobs the files already keep the cores busy and inner threads would only
    // add overhead.
    int threadsPerFile() const;

    // The setting's and the report's name of a road, and back (unknown: classic).
    static QString roadName(FileResult::Road road);
    static FileResult::Road roadNamed(const QString &name);

    using ValueFunction = std::function<QVariant(const QString &key, const QVariant &def)>;
    // Reads every key from a settings store (QSettings-like value(key, default)).
    static ConversionOptions fromSettings(const ValueFunction &value);
    // KeyMaxMegapixels alone, read as fromSettings reads it.
    static int maxMegapixelsFrom(const ValueFunction &value);

    // The stored and command-line names of the IfDifferent values:
    // "high-fidelity", "source", "write".
    static QString ifDifferentName(IfDifferent mode);
    // ok (when given) is false for a name that is none of them; then fallback.
    static IfDifferent ifDifferentFromName(const QString &name, IfDifferent fallback, bool *ok = nullptr);
    // "run-folder", "beside", "replace".
    static QString outputName(Output output);
    static Output outputFromName(const QString &name, Output fallback, bool *ok = nullptr);
};
