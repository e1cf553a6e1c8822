#include "PngLossless.h"

#include "PngChunkStream.h"
#include "PngDeflate.h"
#include "PngDeflatePieces.h"
#include "PngFilterRows.h"
#include "PngParallel.h"
#include "PngReader.h"
#include "PngScanlines.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace {

// Every strategy is ranked on at most this much packed data (an even spread
// of row bands on larger pictures) at a quick level; only the winner gets the
// effort's final deflate, which costs far more than all the trials, but on
// small pictures, where it costs little, the few best do.
constexpr int TrialBytes = 1 << 18;
constexpr int TrialBand = 16;
// Pictures up to this much packed data get the final deflate of this many of
// their best trials.
constexpr qsizetype FewCandidatesBytes = qsizetype(1) << 17;
constexpr size_t FewCandidates = 3;
// Zopfli's iterations, fewer on large pictures so that effort 3 stays bounded.
constexpr int ZopfliIterations = 15;
constexpr int ZopfliLargeIterations = 5;
constexpr int ZopfliLargeBytes = 1 << 20;

int zopfliIterations(qsizetype bytes)
{
    return bytes > ZopfliLargeBytes ? ZopfliLargeIterations : ZopfliIterations;
}

quint64 key64(const quint16 *p)
{
    return quint64(p[0]) << 48 | quint64(p[1]) << 32 | quint64(p[2]) << 16 | p[3];
}

quint32 rgba8(const quint16 *p)
{
    return quint32(p[0] / 257) << 24 | quint32(p[1] / 257) << 16 | quint32(p[2] / 257) << 8 | quint32(p[3] / 257);
}

// The source's rows as 16-bit RGBA; with cleaning, every fully transparent
// pixel becomes transparent black.
class Rows
{
public:
    Rows(const PngSamples &samples, bool clean)
        : m_samples(samples)
        , m_clean(clean)
        , m_row(size_t(samples.width) * 4)
    {
    }

    const quint16 *row(int y)
    {
        m_samples.rgba16(y, m_row.data());
        if (m_clean) {
            for (size_t i = 0; i < m_row.size(); i += 4) {
                if (m_row[i + 3] == 0)
                    m_row[i] = m_row[i + 1] = m_row[i + 2] = 0;
            }
        }
        return m_row.data();
    }

private:
    const PngSamples &m_samples;
    const bool m_clean;
    std::vector<quint16> m_row;
};

// What the pixels need: every question of the smallest exact representation.
struct Analysis
{
    bool need16 = false;
    bool opaque = true;
    bool binaryAlpha = true;
    bool gray = true;
    int grayDepth = 1;              // of the gray values, 8-bit ones
    bool anyTransparent = false;
    bool oneHiddenColour = true;    // every fully transparent pixel has one colour
    quint64 hidden = 0;             // that colour (alpha 0)
    bool keyClash = false;          // an opaque pixel has the hidden colour
    QHash<quint32, qint64> colours; // 8-bit RGBA, while there are at most 256
    bool manyColours = false;

    bool keyed() const { return binaryAlpha && anyTransparent && oneHiddenColour && !keyClash; }
    bool alphaChannel() const { return !opaque && !keyed(); }
};

int grayDepthOf(quint16 v16)
{
    const int v = v16 / 257;
    if (v % 255 == 0)
        return 1;
    if (v % 85 == 0)
        return 2;
    return v % 17 == 0 ? 4 : 8;
}

void look(Analysis &a, const quint16 *p)
{
    const bool transparent = p[3] == 0;
    for (int c = 0; c < 4; ++c)
        a.need16 = a.need16 || p[c] % 257 != 0;
    a.opaque = a.opaque && p[3] == 65535;
    a.binaryAlpha = a.binaryAlpha && (transparent || p[3] == 65535);
    if (a.gray && (p[0] != p[1] || p[0] != p[2]))
        a.gray = false;
    if (a.gray)
        a.grayDepth = std::max(a.grayDepth, grayDepthOf(p[0]));
    if (transparent) {
        const quint64 colour = key64(p);
        if (a.anyTransparent && colour != a.hidden)
            a.oneHiddenColour = false;
        a.hidden = colour;
        a.anyTransparent = true;
    }
    if (!a.manyColours) {
        ++a.colours[rgba8(p)];
        if (a.colours.size() > 256) {
            a.manyColours = true;
            a.colours.clear();
        }
    }
}

Analysis analyse(const PngSamples &samples, bool clean)
{
    Analysis a;
    Rows rows(samples, clean);
    for (int y = 0; y < samples.height; ++y) {
        const quint16 *row = rows.row(y);
        for (int x = 0; x < samples.width; ++x)
            look(a, row + 4 * x);
    }
    if (a.need16)
        a.manyColours = true;
    if (!(a.binaryAlpha && a.anyTransparent && a.oneHiddenColour))
        return a;
    // A colour key needs a colour that no visible pixel has.
    const quint64 hiddenOpaque = a.hidden | 0xffff;
    for (int y = 0; y < samples.height && !a.keyClash; ++y) {
        const quint16 *row = rows.row(y);
        for (int x = 0; x < samples.width && !a.keyClash; ++x)
            a.keyClash = key64(row + 4 * x) == hiddenOpaque;
    }
    return a;
}

// One way of writing the pixels: the IHDR fields, PLTE and tRNS, and how a
// pixel becomes samples.
struct Representation
{
    int colorType = 0;
    int depth = 8;
    QVector<quint32> palette;           // 8-bit RGBA, in file order
    QHash<quint32, uchar> indexOf;
    bool keyed = false;
    quint16 key[3] = {0, 0, 0};         // at the file's depth

    int channels() const
    {
        switch (colorType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
        }
    }
    int rowBytes(int width) const { return int((qint64(width) * channels() * depth + 7) / 8); }
    int bpp() const { return std::max(1, channels() * depth / 8); }
};

Representation paletteOf(const Analysis &a)
{
    Representation r;
    r.colorType = 3;
    QVector<quint32> colours;
    for (auto it = a.colours.begin(); it != a.colours.end(); ++it)
        colours.append(it.key());
    // Translucent entries first, so that tRNS stops at the last of them; then
    // the most used first; ties by value, so the order never depends on hashing.
    std::sort(colours.begin(), colours.end(), [&a](quint32 l, quint32 r) {
        const bool lt = (l & 0xff) != 0xff;
        const bool rt = (r & 0xff) != 0xff;
        if (lt != rt)
            return lt;
        const qint64 lc = a.colours.value(l);
        const qint64 rc = a.colours.value(r);
        return lc != rc ? lc > rc : l < r;
    });
    r.palette = colours;
    for (int i = 0; i < colours.size(); ++i)
        r.indexOf.insert(colours.at(i), uchar(i));
    r.depth = PngScanlines::bitDepthFor(colours.size());
    return r;
}

Representation directOf(const Analysis &a, bool gray)
{
    Representation r;
    const bool alpha = a.alphaChannel();
    r.colorType = (gray ? 0 : 2) | (alpha ? 4 : 0);
    r.depth = a.need16 ? 16 : (gray && !alpha ? a.grayDepth : 8);
    if (a.keyed()) {
        r.keyed = true;
        const quint16 hidden[3] = {quint16(a.hidden >> 48), quint16(a.hidden >> 32), quint16(a.hidden >> 16)};
        const quint32 divisor = 65535u / ((1u << r.depth) - 1);
        for (int c = 0; c < 3; ++c)
            r.key[c] = quint16(hidden[c] / divisor);
    }
    return r;
}

// The rows in the representation's layout, without filter bytes.
QByteArray pack(const PngSamples &samples, bool clean, const Representation &r)
{
    const int rowBytes = r.rowBytes(samples.width);
    QByteArray packed(qsizetype(rowBytes) * samples.height, '\0');
    Rows rows(samples, clean);
    const int n = r.channels();
    const quint32 divisor = 65535u / ((1u << r.depth) - 1);
    for (int y = 0; y < samples.height; ++y) {
        const quint16 *in = rows.row(y);
        auto *out = reinterpret_cast<uchar *>(packed.data()) + qsizetype(y) * rowBytes;
        for (int x = 0; x < samples.width; ++x) {
            const quint16 *p = in + 4 * x;
            if (r.colorType == 3) {
                const int index = r.indexOf.value(rgba8(p));
                if (r.depth == 8)
                    out[x] = uchar(index);
                else
                    out[x * r.depth / 8] |= uchar(index << (8 - r.depth - (x * r.depth) % 8));
                continue;
            }
            const bool gray = !(r.colorType & 2);
            for (int c = 0; c < n; ++c) {
                const int channel = gray ? (c == 0 ? 0 : 3) : c;
                const quint32 v = p[channel] / divisor;
                const qsizetype sample = qsizetype(x) * n + c;
                if (r.depth == 16) {
                    out[2 * sample] = uchar(v >> 8);
                    out[2 * sample + 1] = uchar(v);
                } else if (r.depth == 8) {
                    out[sample] = uchar(v);
                } else {
                    out[sample * r.depth / 8] |= uchar(v << (8 - r.depth - (sample * r.depth) % 8));
                }
            }
        }
    }
    return packed;
}

void appendBigEndian(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

QByteArray assemble(const PngSamples &samples, const Representation &r, const QByteArray &chunks,
                    const QByteArray &idat)
{
    QByteArray ihdr;
    appendBigEndian(ihdr, quint32(samples.width));
    appendBigEndian(ihdr, quint32(samples.height));
    const char rest[5] = {char(r.depth), char(r.colorType), 0, 0, 0};
    ihdr.append(rest, 5);
    QByteArray png = PngChunkStream::signature();
    png.append(PngChunkStream::make("IHDR", ihdr));
    png.append(chunks);
    if (r.colorType == 3) {
        QByteArray plte;
        QByteArray trns;
        for (quint32 c : r.palette) {
            const char rgb[3] = {char(c >> 24), char(c >> 16), char(c >> 8)};
            plte.append(rgb, 3);
            trns.append(char(c));
        }
        while (!trns.isEmpty() && uchar(trns.back()) == 255)
            trns.chop(1);
        png.append(PngChunkStream::make("PLTE", plte));
        if (!trns.isEmpty())
            png.append(PngChunkStream::make("tRNS", trns));
    } else if (r.keyed) {
        QByteArray trns;
        for (int c = 0; c < ((r.colorType & 2) ? 3 : 1); ++c) {
            trns.append(char(r.key[c] >> 8));
            trns.append(char(r.key[c]));
        }
        png.append(PngChunkStream::make("tRNS", trns));
    }
    png.append(PngChunkStream::make("IDAT", idat));
    png.append(PngChunkStream::make("IEND", {}));
    return png;
}

// One strategy: a representation and a filter strategy, with the size its
// trial predicts for the whole picture.
struct Trial
{
    int representation = 0;
    PngFilterRows::Strategy strategy = PngFilterRows::Strategy::None;
    qint64 size = 0;
    // The whole picture's filtered rows, when the trial saw all of them.
    QByteArray filtered;

    bool brute() const { return strategy == PngFilterRows::Strategy::Brute; }
};

int trialLevel(int effort)
{
    return effort >= 2 ? 6 : 3;
}

// Level 12 takes about half as long again as 11 (twice on large flat
// pictures); it is spent where the time is small.
constexpr qsizetype StrongestLevelBytes = qsizetype(1) << 19;

int finalLevel(int effort, qsizetype bytes)
{
    if (effort < 2)
        return 9;
    return bytes < StrongestLevelBytes ? 12 : 11;
}

// Everything one picture's encoding works on, and the steps that may run side by side.
class Encoding
{
public:
    Encoding(const PngSamples &samples, const QVector<Representation> &representations,
             std::vector<QByteArray> packed, const PngLossless::Options &options)
        : m_samples(samples)
        , m_representations(representations)
        , m_packed(std::move(packed))
        , m_options(options)
    {
    }

    // The trial with the smallest predicted size first, ties in the order the
    // trials are made (representation, then strategy); empty when none worked.
    std::vector<int> rank();
    // The trials worth a final deflate, best first.
    std::vector<int> candidates(const std::vector<int> &ranking) const;
    // The IDAT data of each trial's whole picture at the effort's final
    // deflate; empty where it failed.
    std::vector<QByteArray> finalData(const std::vector<int> &candidates);
    const Trial &trial(int i) const { return m_trials[size_t(i)]; }

private:
    void prepareSamples();
    void runTrial(Trial &trial);
    void runTrials();
    void runTrialsBesideBrute();
    int bestBesideBrute() const;
    bool small(int i) const;
    QByteArray wholeFiltered(int i) const;
    std::vector<QByteArray> deflated(const std::vector<int> &candidates, int threads) const;

    const PngSamples &m_samples;
    const QVector<Representation> &m_representations;
    const std::vector<QByteArray> m_packed;
    const PngLossless::Options m_options;
    std::vector<QByteArray> m_sampled;
    std::vector<std::unique_ptr<PngFilterRows>> m_rows;
    std::vector<Trial> m_trials;
    // The final deflate of the best trial but the brute ones, made while
    // those run; used when it stays the best.
    int m_early = -1;
    QByteArray m_earlyData;
};

void Encoding::prepareSamples()
{
    const int count = m_representations.size();
    m_sampled.resize(size_t(count));
    m_rows.resize(size_t(count));
    PngParallel::run(count, m_options.threads, [&](int i) {
        const Representation &r = m_representations.at(i);
        const int rowBytes = r.rowBytes(m_samples.width);
        m_sampled[size_t(i)] = PngDeflate::trialRows(m_packed.at(size_t(i)), rowBytes, TrialBytes, TrialBand);
        m_rows[size_t(i)] = std::make_unique<PngFilterRows>(m_sampled[size_t(i)], rowBytes, r.bpp());
    });
    for (int i = 0; i < count; ++i) {
        for (PngFilterRows::Strategy strategy : PngFilterRows::Strategies) {
            if (strategy != PngFilterRows::Strategy::Brute || m_options.effort >= 2)
                m_trials.push_back({i, strategy, 0, QByteArray()});
        }
    }
}

void Encoding::runTrial(Trial &trial)
{
    const Representation &r = m_representations.at(trial.representation);
    const QByteArray &all = m_packed.at(size_t(trial.representation));
    const QByteArray &sample = m_sampled[size_t(trial.representation)];
    const QByteArray filtered = m_rows[size_t(trial.representation)]->filtered(trial.strategy);
    const qint64 size = PngDeflate::zlib(filtered, trialLevel(m_options.effort)).size();
    // Samples of different representations differ in size: compare per
    // source row, with what PLTE and tRNS add.
    trial.size = size > 0 ? size * all.size() / std::max<qint64>(1, sample.size()) + 4 * r.palette.size() : 0;
    if (size > 0 && sample.size() == all.size())
        trial.filtered = filtered;
}

void Encoding::runTrials()
{
    // The brute trials cost most: they start first.
    std::vector<size_t> order(m_trials.size());
    for (size_t t = 0; t < order.size(); ++t)
        order[t] = t;
    std::stable_partition(order.begin(), order.end(), [this](size_t t) { return m_trials[t].brute(); });
    PngParallel::run(int(order.size()), m_options.threads, [&](int k) { runTrial(m_trials[order[size_t(k)]]); });
}

// The brute trials on one thread; on the other the rest, then the final
// deflate of the best of those, which is most often the winner.
void Encoding::runTrialsBesideBrute()
{
    PngParallel::run(2, 2, [this](int lane) {
        for (Trial &trial : m_trials) {
            if (trial.brute() == (lane == 0))
                runTrial(trial);
        }
        if (lane == 1) {
            m_early = bestBesideBrute();
            if (m_early >= 0)
                m_earlyData = deflated({m_early}, 1).front();
        }
    });
}

int Encoding::bestBesideBrute() const
{
    int best = -1;
    for (int i = 0; i < int(m_trials.size()); ++i) {
        const Trial &t = m_trials[size_t(i)];
        if (t.size > 0 && !t.brute() && (best < 0 || t.size < m_trials[size_t(best)].size))
            best = i;
    }
    return best;
}

bool Encoding::small(int i) const
{
    return m_packed.at(size_t(m_trials[size_t(i)].representation)).size() <= FewCandidatesBytes;
}

std::vector<int> Encoding::rank()
{
    prepareSamples();
    const bool anyBrute = std::any_of(m_trials.begin(), m_trials.end(), [](const Trial &t) { return t.brute(); });
    // Small pictures try several finals, large ones deflate in pieces side by
    // side and effort 3 runs Zopfli beside libdeflate: an early final deflate
    // on one thread would only hold them up (or waste a Zopfli run).
    const int height = m_samples.height;
    const bool oneFinal = std::all_of(m_packed.begin(), m_packed.end(), [height](const QByteArray &p) {
        return p.size() > FewCandidatesBytes && PngDeflatePieces::countFor(p.size() + height) == 1;
    });
    if (m_options.threads >= 2 && anyBrute && oneFinal && m_options.effort < 3)
        runTrialsBesideBrute();
    else
        runTrials();
    std::vector<int> ranking;
    for (int i = 0; i < int(m_trials.size()); ++i) {
        if (m_trials[size_t(i)].size > 0)
            ranking.push_back(i);
    }
    std::stable_sort(ranking.begin(), ranking.end(),
                     [this](int l, int r) { return m_trials[size_t(l)].size < m_trials[size_t(r)].size; });
    return ranking;
}

// A trial over the whole picture already filtered it; the brute strategy
// costs as much as the final deflate, so it runs once.
QByteArray Encoding::wholeFiltered(int i) const
{
    const Trial &t = m_trials[size_t(i)];
    if (!t.filtered.isEmpty())
        return t.filtered;
    const Representation &r = m_representations.at(t.representation);
    const QByteArray &packed = m_packed.at(size_t(t.representation));
    const int rowBytes = r.rowBytes(m_samples.width);
    // One filter type for every row needs only that type's rows.
    if (int(t.strategy) <= int(PngFilterRows::Strategy::Paeth))
        return PngScanlines::filter(packed, rowBytes, PngScanlines::Filter(int(t.strategy)), r.bpp());
    return PngFilterRows(packed, rowBytes, r.bpp()).filtered(t.strategy);
}

// Small pictures get the final deflate of their few best trials: the quick
// level that ranks them misjudges close ones, and the finals cost little.
std::vector<int> Encoding::candidates(const std::vector<int> &ranking) const
{
    const size_t count = m_options.effort >= 2 && small(ranking.front()) ? FewCandidates : 1;
    return std::vector<int>(ranking.begin(), ranking.begin() + qsizetype(std::min(count, ranking.size())));
}

std::vector<QByteArray> Encoding::finalData(const std::vector<int> &candidates)
{
    if (candidates.size() == 1 && candidates.front() == m_early && !m_earlyData.isEmpty())
        return {m_earlyData};
    // Beaten by a brute trial: its memory goes before the winner's.
    m_earlyData.clear();
    return deflated(candidates, m_options.threads);
}

// Each candidate's final deflate runs in pieces, all of them side by side; at
// effort 3 each piece gets Zopfli beside libdeflate (Zopfli, the longer,
// first), and the smaller of the two, libdeflate on a tie.
std::vector<QByteArray> Encoding::deflated(const std::vector<int> &candidates, int threads) const
{
    struct Task
    {
        size_t candidate;
        int piece;
        bool zopfli;
    };
    std::vector<PngDeflatePieces> pieces;
    for (int i : candidates)
        pieces.emplace_back(wholeFiltered(i));
    std::vector<Task> tasks;
    for (bool zopfli : {true, false}) {
        if (zopfli && m_options.effort < 3)
            continue;
        for (size_t c = 0; c < pieces.size(); ++c) {
            for (int p = 0; p < pieces[c].count(); ++p)
                tasks.push_back({c, p, zopfli});
        }
    }
    std::vector<std::vector<QByteArray>> libdeflate(pieces.size());
    std::vector<std::vector<QByteArray>> zopflied(pieces.size());
    for (size_t c = 0; c < pieces.size(); ++c) {
        libdeflate[c].resize(size_t(pieces[c].count()));
        zopflied[c].resize(size_t(pieces[c].count()));
    }
    PngParallel::run(int(tasks.size()), threads, [&](int k) {
        const Task &t = tasks[size_t(k)];
        const PngDeflatePieces &whole = pieces[t.candidate];
        const QByteArray piece = whole.piece(t.piece);
        if (t.zopfli)
            zopflied[t.candidate][size_t(t.piece)] = PngDeflate::rawZopfli(piece, zopfliIterations(whole.size()));
        else
            libdeflate[t.candidate][size_t(t.piece)] = PngDeflate::raw(piece, finalLevel(m_options.effort, whole.size()));
    });
    std::vector<QByteArray> idat;
    for (size_t c = 0; c < pieces.size(); ++c) {
        for (size_t p = 0; p < libdeflate[c].size(); ++p) {
            const QByteArray &z = zopflied[c][p];
            if (!z.isEmpty() && (libdeflate[c][p].isEmpty() || z.size() < libdeflate[c][p].size()))
                libdeflate[c][p] = z;
        }
        idat.push_back(pieces[c].joined(libdeflate[c]));
    }
    return idat;
}

} // namespace

QByteArray PngLossless::encode(const PngSamples &samples, const QByteArray &chunks, const Options &options,
                               Layout *layout)
{
    if (samples.width <= 0 || samples.height <= 0 || samples.data.empty())
        return {};
    const bool clean = options.cleanTransparent;
    const Analysis analysis = analyse(samples, clean);
    QVector<Representation> representations{directOf(analysis, analysis.gray && !options.colourProfile)};
    if (!analysis.manyColours && !(options.grayProfile && analysis.gray))
        representations.append(paletteOf(analysis));
    for (const Representation &r : representations) {
        if ((qint64(r.rowBytes(samples.width)) + 1) * samples.height >= std::numeric_limits<int>::max() / 2)
            return {};
    }
    std::vector<QByteArray> packed;
    for (const Representation &r : representations)
        packed.push_back(pack(samples, clean, r));
    Encoding encoding(samples, representations, std::move(packed), options);
    const std::vector<int> ranking = encoding.rank();
    if (ranking.empty())
        return {};
    const std::vector<int> candidates = encoding.candidates(ranking);
    const std::vector<QByteArray> idat = encoding.finalData(candidates);
    // The smallest file, the better ranked on a tie.
    QByteArray png;
    for (size_t c = 0; c < candidates.size(); ++c) {
        if (idat[c].isEmpty())
            continue;
        const Representation &r = representations.at(encoding.trial(candidates[c]).representation);
        QByteArray candidate = assemble(samples, r, chunks, idat[c]);
        if (png.isEmpty() || candidate.size() < png.size()) {
            png = std::move(candidate);
            if (layout)
                *layout = {r.colorType, r.depth};
        }
    }
    return png;
}

bool PngLossless::verify(const QByteArray &png, const PngSamples &samples, bool cleanTransparent)
{
    PngSamples decoded;
    QString error;
    if (!PngReader(qint64(samples.width) * samples.height).samples(png, decoded, error)
        || decoded.width != samples.width || decoded.height != samples.height)
        return false;
    std::vector<quint16> expected(size_t(samples.width) * 4);
    std::vector<quint16> got(expected.size());
    for (int y = 0; y < samples.height; ++y) {
        samples.rgba16(y, expected.data());
        decoded.rgba16(y, got.data());
        for (size_t i = 0; i < expected.size(); i += 4) {
            // Unseen colours may change when allowed; the pixel stays unseen.
            const bool hidden = cleanTransparent && expected[i + 3] == 0;
            if (hidden ? got[i + 3] != 0 : !std::equal(&expected[i], &expected[i] + 4, &got[i]))
                return false;
        }
    }
    return true;
}
