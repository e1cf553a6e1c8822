/*
 * Runs the last, most expensive compression of the chosen candidates. Each candidate is split into
 * pieces and each piece into Zopfli parts; these and the libdeflate runs become one flat task list
 * that the threads work through. Afterwards the results are joined from parts to pieces to whole
 * streams, with the smaller result kept.
 */
#include "PngZopfliFinal.h"

#include "PngDeflate.h"
#include "PngDeflatePieces.h"
#include "PngParallel.h"
#include "PngZopfliBudget.h"
#include "PngZopfliParts.h"

namespace {

// Names one job by indexes into the result tables, so a thread can find its input and its output
// slot without searching.
struct Task
{
    size_t candidate;
    int piece;
    // The Zopfli part; libdeflate when negative.
    int part;
};

// A stream the ranking made stands for libdeflate where the picture is one piece.
bool reused(const PngZopfliFinal::Candidate &candidate, const PngDeflatePieces &pieces)
{
    // The ranked stream covers the whole picture, so it can only be compared with a piece when
    // that piece is the whole picture.
    return !candidate.ranked.isEmpty() && pieces.count() == 1;
}

// An empty array means no result and loses to the other side; both empty gives empty.
QByteArray smaller(const QByteArray &zopfli, const QByteArray &libdeflate)
{
    return !zopfli.isEmpty() && (libdeflate.isEmpty() || zopfli.size() < libdeflate.size()) ? zopfli : libdeflate;
}

} // namespace

std::vector<QByteArray> PngZopfliFinal::idat(const std::vector<Candidate> &candidates, int threads)
{
    std::vector<PngDeflatePieces> pieces;
    std::vector<std::vector<PngZopfliParts>> zopfli(candidates.size());
    std::vector<std::vector<QByteArray>> libdeflate(candidates.size());
    std::vector<Task> tasks;
    for (size_t c = 0; c < candidates.size(); ++c) {
        pieces.emplace_back(candidates[c].filtered);
        const PngDeflatePieces &whole = pieces.back();
        const int iterations = PngZopfliBudget::iterations(whole.size());
        for (int p = 0; p < whole.count(); ++p) {
            const qsizetype start = whole.start(p);
            const qsizetype end = whole.start(p + 1);
            // A piece of 2500000 bytes, for example, is cut into three parts and so adds three
            // tasks.
            zopfli[c].emplace_back(whole.data(), start, end, iterations, PngZopfliParts::countFor(end - start));
            for (int part = 0; part < zopfli[c].back().count(); ++part)
                tasks.push_back({c, p, part});
        }
    }
    // The longer Zopfli parts first, then libdeflate where the ranking left
    // no stream to reuse.
    for (size_t c = 0; c < candidates.size(); ++c) {
        libdeflate[c].resize(size_t(pieces[c].count()));
        if (!reused(candidates[c], pieces[c])) {
            for (int p = 0; p < pieces[c].count(); ++p)
                tasks.push_back({c, p, -1});
        }
    }
    // All tables have their final size by now, and each task writes only its own slot, so the
    // threads need no lock.
    PngParallel::run(int(tasks.size()), threads, [&](int k) {
        const Task &t = tasks[size_t(k)];
        if (t.part >= 0)
            zopfli[t.candidate][size_t(t.piece)].deflate(t.part);
        else
            libdeflate[t.candidate][size_t(t.piece)] = PngDeflate::raw(pieces[t.candidate].piece(t.piece),
                                                                       candidates[t.candidate].level);
    });
    std::vector<QByteArray> idat;
    for (size_t c = 0; c < candidates.size(); ++c) {
        std::vector<QByteArray> raw;
        for (size_t p = 0; p < zopfli[c].size(); ++p)
            raw.push_back(smaller(zopfli[c][p].joined(), libdeflate[c][p]));
        const QByteArray joined = pieces[c].joined(raw);
        // For a reused candidate the libdeflate slot stayed empty, so the comparison happens here,
        // between complete streams; on a tie the ranked one stays.
        idat.push_back(reused(candidates[c], pieces[c]) ? smaller(joined, candidates[c].ranked) : joined);
    }
    return idat;
}
