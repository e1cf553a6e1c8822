#pragma once

#include <QMetaType>
#include <QString>

// What became of one PNG file of a batch: the row of the report, the JSON
// entry and the results view all read it.
struct FileResult
{
    enum class Outcome { Converted, KeptSource, Failed, NotDone };
    enum class Road { Classic, HighFidelity, Lossless };

    QString source;
    // The path that holds the result (in the run folder, beside the source,
    // or the source itself when it was replaced); empty when none was written.
    QString written;
    qint64 bytesBefore = 0;
    qint64 bytesAfter = 0;
    Outcome outcome = Outcome::NotDone;
    // With KeptSource: "larger", "fidelity", "saving" or "animated"; a source
    // that was not replaced: "link", "hard-links", "read-only-folder",
    // "changed" or "no-trash" (error says why).
    QString reason;
    // With KeptSource: the source was written through the lossless road
    // (same pixels, fewer bytes) instead of copied.
    bool keptLossless = false;
    Road road = Road::Classic;
    // 0..100 from MGraphX::Fidelity::score; -1 when no result was measured.
    double fidelity = -1;
    // The result written scored below MGraphX::Fidelity::LooksDifferentBelow.
    bool flagged = false;
    // Why it failed, or why it was not done.
    QString error;
    // Converted on the high-fidelity road because the classic road's result
    // (scored classicFidelity) looked different.
    bool rescued = false;
    double classicFidelity = -1;
    // A result written from the high-fidelity road: its fidelity target, and
    // whether the colour limit reached it (the limit's result is written all the same).
    int target = -1;
    bool targetReached = true;
    // Where the original went when the source was replaced by its result.
    QString original{};
};

Q_DECLARE_METATYPE(FileResult)
