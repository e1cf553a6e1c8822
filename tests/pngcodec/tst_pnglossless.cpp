#include "LumoTest.h"
#include "PngChunkStream.h"
#include "PngDeflate.h"
#include "PngDeflatePieces.h"
#include "PngFilterRows.h"
#include "PngFixture.h"
#include "PngLossless.h"
#include "PngParallel.h"
#include "PngReader.h"
#include "PngZopfliParts.h"

#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <new>

// The lossless road's writer picks the smallest exact representation, and
// what it writes decodes (in Qt's decoder as in ours) to exactly the source's
// samples; its check tells an exact file from one that is not.
class TestPngLossless : public QObject
{
    Q_OBJECT
private slots:
    void smallestExactRepresentation_data();
    void smallestExactRepresentation();
    void hiddenColoursCleanedOnlyWhenAllowed();
    void effortsAgreeOnPixels();
    void profileKeepsItsKind();
    void everyFilterStrategyDecodes_data();
    void everyFilterStrategyDecodes();
    void threadsLeaveTheBytesAlone_data();
    void threadsLeaveTheBytesAlone();
    void piecesJoinIntoOneStream_data();
    void piecesJoinIntoOneStream();
    void pieceSeesTheDataBefore_data();
    void pieceSeesTheDataBefore();
    void zopfliPartsJoinIntoOneStream_data();
    void zopfliPartsJoinIntoOneStream();
    void paletteOrderFollowsThePicture();
    void failingTaskReachesTheCaller();
};

namespace {

PngSamples read(const QByteArray &png)
{
    PngSamples samples;
    QString error;
    PngReader(1 << 24).samples(png, samples, error);
    return samples;
}

// Qt's decoding at 16 bits per channel against the source's samples: every
// channel of every visible pixel, and transparency.
bool qtSeesTheSamples(const QByteArray &png, const PngSamples &source)
{
    const QImage image = QImage::fromData(png, "png").convertToFormat(QImage::Format_RGBA64);
    if (image.size() != QSize(source.width, source.height))
        return false;
    std::vector<quint16> row(size_t(source.width) * 4);
    for (int y = 0; y < source.height; ++y) {
        source.rgba16(y, row.data());
        const auto *got = reinterpret_cast<const quint16 *>(image.constScanLine(y));
        for (int i = 0; i < source.width * 4; i += 4) {
            const bool hidden = row[size_t(i) + 3] == 0;
            if (hidden ? got[i + 3] != 0 : !std::equal(&row[size_t(i)], &row[size_t(i)] + 4, got + i))
                return false;
        }
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(PngFixture::Shape)
Q_DECLARE_METATYPE(PngDeflatePieces::Cut)

namespace {

// The pieces' test deflates with Zopfli at this level.
constexpr int ZopfliLevel = -1;

} // namespace

void TestPngLossless::smallestExactRepresentation_data()
{
    QTest::addColumn<PngFixture::Shape>("shape");
    QTest::addColumn<int>("colorType");
    QTest::addColumn<int>("depth");
    auto shape = [](int type, int depth, auto adjust) {
        PngFixture::Shape s;
        s.width = 61;
        s.height = 37;
        s.colorType = type;
        s.depth = depth;
        adjust(s);
        return s;
    };
    auto plain = [](PngFixture::Shape &) {};
    QTest::newRow("gray 1") << shape(PNG_COLOR_TYPE_GRAY, 1, plain) << 0 << 1;
    QTest::newRow("gray 2") << shape(PNG_COLOR_TYPE_GRAY, 2, plain) << 0 << 2;
    QTest::newRow("gray 4") << shape(PNG_COLOR_TYPE_GRAY, 4, plain) << 0 << 4;
    QTest::newRow("rgba 16") << shape(PNG_COLOR_TYPE_RGB_ALPHA, 16, plain) << 6 << 16;
    QTest::newRow("palette, tRNS") << shape(PNG_COLOR_TYPE_PALETTE, 8, [](PngFixture::Shape &s) {
        s.paletteSize = 200;
        s.translucent = 30;
    }) << 3 << 8;
    // Strategies ranked on a sample of the rows, the winner filtered anew over all of them.
    QTest::newRow("rgba above the trial sample")
        << shape(PNG_COLOR_TYPE_RGB_ALPHA, 8, [](PngFixture::Shape &s) { s.width = s.height = 300; }) << 6 << 8;
    QTest::newRow("Adam7 rgba") << shape(PNG_COLOR_TYPE_RGB_ALPHA, 8, [](PngFixture::Shape &s) { s.interlaced = true; })
                                << 6 << 8;
    QTest::newRow("opaque rgba") << shape(PNG_COLOR_TYPE_RGB_ALPHA, 8, [](PngFixture::Shape &s) { s.opaque = true; })
                                 << 2 << 8;
    QTest::newRow("rgb, 200 colours") << shape(PNG_COLOR_TYPE_RGB, 8, [](PngFixture::Shape &s) { s.distinct = 200; })
                                      << 3 << 8;
    QTest::newRow("gray as rgb") << shape(PNG_COLOR_TYPE_RGB, 8, [](PngFixture::Shape &s) { s.grayAsColour = true; })
                                 << 0 << 8;
    QTest::newRow("16-bit of 8-bit values")
        << shape(PNG_COLOR_TYPE_RGB, 16, [](PngFixture::Shape &s) { s.eightBitValues = true; }) << 2 << 8;
    QTest::newRow("one hidden colour: a key")
        << shape(PNG_COLOR_TYPE_RGB_ALPHA, 8, [](PngFixture::Shape &s) { s.hiddenKey = true; }) << 2 << 8;
}

void TestPngLossless::smallestExactRepresentation()
{
    QFETCH(PngFixture::Shape, shape);
    QFETCH(int, colorType);
    QFETCH(int, depth);
    const PngSamples source = read(PngFixture::png(shape));
    QVERIFY(source.width > 0);
    PngLossless::Layout layout;
    const QByteArray png = PngLossless::encode(source, QByteArray(), PngLossless::Options(), &layout);
    QVERIFY(!png.isEmpty());
    QCOMPARE(layout.colorType, colorType);
    QCOMPARE(layout.depth, depth);
    QCOMPARE(int(png.at(24)), depth);
    QCOMPARE(int(png.at(25)), colorType);
    QCOMPARE(int(png.at(28)), 0); // never interlaced
    QVERIFY(PngLossless::verify(png, source, false));
    QVERIFY(qtSeesTheSamples(png, source));
}

// Colours under fully transparent pixels stay by default; cleaning them
// may only make the file smaller, and keeps every visible pixel.
void TestPngLossless::hiddenColoursCleanedOnlyWhenAllowed()
{
    PngFixture::Shape shape;
    shape.width = 64;
    shape.height = 64;
    shape.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    shape.distinct = 50;
    shape.hiddenNoise = true;
    const PngSamples source = read(PngFixture::png(shape));
    const QByteArray kept = PngLossless::encode(source, QByteArray(), PngLossless::Options());
    PngLossless::Options clean;
    clean.cleanTransparent = true;
    const QByteArray cleaned = PngLossless::encode(source, QByteArray(), clean);
    QVERIFY(PngLossless::verify(kept, source, false));
    QVERIFY(PngLossless::verify(cleaned, source, true));
    QVERIFY(!PngLossless::verify(cleaned, source, false));
    QVERIFY(cleaned.size() < kept.size());
    QVERIFY(qtSeesTheSamples(cleaned, source));
    // A file of other pixels is no match.
    QByteArray broken = kept;
    broken[broken.size() - 20] = char(broken.at(broken.size() - 20) ^ 0x40);
    QVERIFY(!PngLossless::verify(broken, source, false));
}

void TestPngLossless::effortsAgreeOnPixels()
{
    PngFixture::Shape shape;
    shape.width = 40;
    shape.height = 30;
    const PngSamples source = read(PngFixture::png(shape));
    int previous = std::numeric_limits<int>::max();
    for (int effort : {1, 2, 3}) {
        PngLossless::Options options;
        options.effort = effort;
        const QByteArray png = PngLossless::encode(source, QByteArray(), options);
        QVERIFY(PngLossless::verify(png, source, false));
        QVERIFY2(png.size() <= previous, qPrintable(QString::number(effort)));
        previous = png.size();
    }
}

// An ICC profile describes gray or colour samples, and a decoder drops one on
// the other kind: gray pixels under a colour profile stay in a colour type,
// and under a gray profile never become a palette.
void TestPngLossless::profileKeepsItsKind()
{
    PngFixture::Shape shape;
    shape.width = 40;
    shape.height = 30;
    shape.grayAsColour = true;
    shape.distinct = 20;
    const PngSamples source = read(PngFixture::png(shape));
    PngLossless::Options options;
    options.grayProfile = true;
    PngLossless::Layout gray;
    PngLossless::encode(source, QByteArray(), options, &gray);
    QCOMPARE(gray.colorType, 0);
    options.grayProfile = false;
    options.colourProfile = true;
    PngLossless::Layout colour;
    PngLossless::encode(source, QByteArray(), options, &colour);
    QVERIFY(colour.colorType & 2);
}

// Each strategy's rows, as a PNG's image data, decode to the packed rows: the
// filter byte of every row names the filter its bytes went through.
void TestPngLossless::everyFilterStrategyDecodes_data()
{
    QTest::addColumn<int>("colorType");
    QTest::addColumn<int>("bpp");
    QTest::newRow("gray, one byte a pixel") << 0 << 1;
    QTest::newRow("rgb, three bytes a pixel") << 2 << 3;
}

void TestPngLossless::everyFilterStrategyDecodes()
{
    QFETCH(int, colorType);
    QFETCH(int, bpp);
    const int width = 45;
    const int height = 33;
    const int rowBytes = width * bpp;
    // Gradients, flat runs and noise, so that rows prefer different filters.
    QByteArray packed(rowBytes * height, '\0');
    quint32 noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            noise = noise * 1103515245u + 12345u;
            const int value = y % 3 == 0 ? i * 3 + y : (y % 3 == 1 ? 77 : int(noise >> 24));
            packed[y * rowBytes + i] = char(value);
        }
    }
    const PngFilterRows rows(packed, rowBytes, bpp);
    for (PngFilterRows::Strategy strategy : PngFilterRows::Strategies) {
        QByteArray ihdr;
        const char header[13] = {0, 0, 0, char(width), 0, 0, 0, char(height), 8, char(colorType), 0, 0, 0};
        ihdr.append(header, 13);
        const QByteArray png = PngChunkStream::signature() + PngChunkStream::make("IHDR", ihdr)
                               + PngChunkStream::make("IDAT", PngDeflate::zlib(rows.filtered(strategy), 6))
                               + PngChunkStream::make("IEND", {});
        const PngSamples decoded = read(png);
        QCOMPARE(int(decoded.data.size()), packed.size());
        QVERIFY2(std::equal(decoded.data.begin(), decoded.data.end(), reinterpret_cast<const uchar *>(packed.constData())),
                 qPrintable(QString::number(int(strategy))));
    }
}

// The trials and final deflates share out over threads, but the choice among
// them may not: one thread and several give the same file at every effort.
void TestPngLossless::threadsLeaveTheBytesAlone_data()
{
    QTest::addColumn<PngFixture::Shape>("shape");
    QTest::addColumn<int>("effort");
    PngFixture::Shape few; // a palette and a direct representation compete
    few.width = 70;
    few.height = 50;
    few.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    few.distinct = 60;
    PngFixture::Shape large = few; // trials on a sample, the winner filtered anew
    large.width = large.height = 300;
    large.distinct = 0;
    PngFixture::Shape onePiece = large; // halves at effort 2, one piece at 3; no brute trial at effort 2
    onePiece.width = onePiece.height = 400;
    PngFixture::Shape halved = large; // the final deflate in two halves
    halved.width = 700;
    halved.height = 600;
    for (int effort : {1, 2, 3}) {
        QTest::addRow("few colours, effort %d", effort) << few << effort;
        QTest::addRow("above the trial sample, effort %d", effort) << large << effort;
    }
    QTest::addRow("second half windowed, effort 2") << onePiece << 2;
    QTest::addRow("deflated in halves, effort 2") << halved << 2;
}

void TestPngLossless::threadsLeaveTheBytesAlone()
{
    QFETCH(PngFixture::Shape, shape);
    QFETCH(int, effort);
    const PngSamples source = read(PngFixture::png(shape));
    PngLossless::Options options;
    options.effort = effort;
    const QByteArray alone = PngLossless::encode(source, QByteArray(), options);
    QVERIFY(PngLossless::verify(alone, source, false));
    for (int threads : {2, 5}) {
        options.threads = threads;
        QVERIFY2(PngLossless::encode(source, QByteArray(), options) == alone, qPrintable(QString::number(threads)));
    }
}

// Raw deflate pieces of any kind (stored, fixed or dynamic blocks, ending
// anywhere in a byte, matches reaching into the piece before) join into one
// zlib stream of exactly the data; windowed pieces join block by block.
void TestPngLossless::piecesJoinIntoOneStream_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("level");
    QTest::addColumn<PngDeflatePieces::Cut>("cut");
    for (PngDeflatePieces::Cut cut : {PngDeflatePieces::Cut::Halves, PngDeflatePieces::Cut::Windowed}) {
        const bool halves = cut == PngDeflatePieces::Cut::Halves;
        const char *name = halves ? "halves" : "windowed";
        for (int level : {0, 1, 12}) {
            QTest::addRow("%s: two pieces, level %d", name, level) << (halves ? 1 << 21 : 900000) << level << cut;
            QTest::addRow("%s: one piece, level %d", name, level) << 5000 << level << cut;
        }
    }
    // Longer data is cut in plain halves.
    QTest::addRow("windowed from 1.5 MB: halves") << (1 << 21) << 12 << PngDeflatePieces::Cut::Windowed;
    // Zopfli's second half reaches back into the first.
    QTest::addRow("halves: two pieces, Zopfli") << (1 << 21) << ZopfliLevel << PngDeflatePieces::Cut::Halves;
}

void TestPngLossless::piecesJoinIntoOneStream()
{
    QFETCH(int, bytes);
    QFETCH(int, level);
    QFETCH(PngDeflatePieces::Cut, cut);
    // Runs, ramps and noise, so that blocks of every kind come out.
    QByteArray data(bytes, '\0');
    quint32 noise = 99;
    for (int i = 0; i < bytes; ++i) {
        noise = noise * 1103515245u + 12345u;
        // The pieces meet inside a run, which the second continues.
        const int part = (i / 40000 + 1) % 3;
        data[i] = char(part == 0 ? 7 : (part == 1 ? i % 251 : int(noise >> 24)));
    }
    const PngDeflatePieces pieces(data, cut);
    QCOMPARE(pieces.count(), bytes > 5000 ? 2 : 1);
    QCOMPARE(pieces.windowed(), cut == PngDeflatePieces::Cut::Windowed && bytes < (1 << 21));
    std::vector<QByteArray> raw;
    for (int i = 0; i < pieces.count(); ++i) {
        if (level == ZopfliLevel)
            raw.push_back(PngDeflate::rawZopfli(data, pieces.start(i), pieces.start(i + 1), 1));
        else if (pieces.windowed())
            raw.push_back(PngDeflate::raw(data, pieces.start(i), pieces.start(i + 1), level));
        else
            raw.push_back(PngDeflate::raw(pieces.piece(i), level));
    }
    const QByteArray joined = pieces.joined(raw);
    QByteArray back(bytes, '\0');
    uLongf size = uLongf(bytes);
    QCOMPARE(uncompress(reinterpret_cast<Bytef *>(back.data()), &size,
                        reinterpret_cast<const Bytef *>(joined.constData()), uLong(joined.size())),
             Z_OK);
    QCOMPARE(int(size), bytes);
    QVERIFY(back == data);
    // A piece that is not a whole deflate stream joins into nothing.
    raw.back().chop(raw.back().size() / 2);
    QVERIFY(pieces.joined(raw).isEmpty());
}

// Zopfli and libdeflate deflate a piece with the data before it as its
// window: the piece inflates against that data, and a repeat of it costs
// next to nothing. The first half ends in a run that the second continues,
// so that a match reaches back across the start.
void TestPngLossless::pieceSeesTheDataBefore_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("Zopfli") << ZopfliLevel;
    QTest::newRow("libdeflate, quick") << 1;
    QTest::newRow("libdeflate, strongest") << 12;
}

void TestPngLossless::pieceSeesTheDataBefore()
{
    QFETCH(int, level);
    const int half = 20000;
    QByteArray data(2 * half, '\0');
    quint32 noise = 7;
    for (int i = 0; i < half; ++i) {
        noise = noise * 1103515245u + 12345u;
        data[i] = data[half + i] = char(i > half - 300 || i < 200 ? 9 : noise >> 24);
    }
    const auto deflated = [level](const QByteArray &d, qsizetype start) {
        return level == ZopfliLevel ? PngDeflate::rawZopfli(d, start, d.size(), 1)
                                    : PngDeflate::raw(d, start, d.size(), level);
    };
    const QByteArray piece = deflated(data, half);
    QVERIFY(piece.size() < deflated(data.mid(half), 0).size() / 20);
    z_stream stream{};
    QCOMPARE(inflateInit2(&stream, -15), Z_OK);
    QCOMPARE(inflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(data.constData()), uInt(half)), Z_OK);
    QByteArray back(half + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
    stream.avail_in = uInt(piece.size());
    stream.next_out = reinterpret_cast<Bytef *>(back.data());
    stream.avail_out = uInt(back.size());
    const int status = inflate(&stream, Z_FINISH);
    const uLong size = stream.total_out;
    inflateEnd(&stream);
    QCOMPARE(status, Z_STREAM_END);
    QCOMPARE(int(size), half);
    QVERIFY(back.left(half) == data.mid(half));
}

// A raw deflate stream inflated with window as the data before it; empty
// unless it ends.
QByteArray inflatedRaw(const QByteArray &raw, const QByteArray &window, int bytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return {};
    QByteArray back(bytes + 1, '\0');
    if (!window.isEmpty())
        inflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(window.constData()), uInt(window.size()));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef *>(back.data());
    stream.avail_out = uInt(back.size());
    const int status = inflate(&stream, Z_FINISH);
    back.resize(int(stream.total_out));
    inflateEnd(&stream);
    return status == Z_STREAM_END ? back : QByteArray();
}

// Zopfli's parts, deflated in any order and each ending anywhere in a byte,
// join into one raw stream of exactly their range, matches reaching back over
// every cut and into the window before the range.
void TestPngLossless::zopfliPartsJoinIntoOneStream_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("parts");
    QTest::addRow("one part") << 0 << 1;
    QTest::addRow("two parts") << 0 << 2;
    QTest::addRow("seven parts after a window") << 3000 << 7;
}

void TestPngLossless::zopfliPartsJoinIntoOneStream()
{
    QFETCH(int, start);
    QFETCH(int, parts);
    const int bytes = 40000;
    QByteArray data(bytes, '\0');
    quint32 noise = 5;
    for (int i = 0; i < bytes; ++i) {
        noise = noise * 1103515245u + 12345u;
        const int kind = (i / 1700) % 4;
        data[i] = char(kind == 0 ? 3 : (kind == 1 ? i % 37 : (kind == 2 ? int(noise >> 24) : data[i / 2])));
    }
    PngZopfliParts zopfli(data, start, bytes, 1, parts);
    QCOMPARE(zopfli.count(), parts);
    for (int i = parts - 1; i >= 0; --i)
        zopfli.deflate(i);
    QVERIFY(inflatedRaw(zopfli.joined(), data.left(start), bytes) == data.mid(start));
}

// Colours of no order in RGB or by use, drawn as a ramp: at effort 3 the
// palette takes an order in which the ramp's indices run smoothly (by
// luminance, or as a chain of neighbours), and the file shrinks.
void TestPngLossless::paletteOrderFollowsThePicture()
{
    const int colours = 200;
    std::vector<int> byLuma(colours);
    std::vector<quint32> rgb(colours);
    for (int k = 0; k < colours; ++k) {
        rgb[size_t(k)] = PngFixture::mix(quint32(k) + 1) & 0xffffff;
        byLuma[size_t(k)] = k;
    }
    const auto luma = [&rgb](int k) {
        const quint32 c = rgb[size_t(k)];
        return 299 * int(c >> 16) + 587 * int(c >> 8 & 0xff) + 114 * int(c & 0xff);
    };
    std::sort(byLuma.begin(), byLuma.end(), [&luma](int l, int r) { return luma(l) < luma(r); });
    PngSamples source;
    source.width = colours;
    source.height = 80;
    source.depth = 8;
    source.colorType = PngSamples::Rgb;
    source.data.resize(size_t(source.width) * source.height * 3);
    // Rows of the ramp, then runs whose lengths make the counts of use random.
    std::vector<int> colourOf;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < colours; ++x)
            colourOf.push_back(byLuma[size_t((x + y / 4) % colours)]);
    }
    for (int k = 0; size_t(colourOf.size()) < source.data.size() / 3; k = (k + 1) % colours) {
        for (quint32 run = PngFixture::mix(quint32(k)) % 40; run > 0; --run)
            colourOf.push_back(k);
    }
    for (size_t i = 0; i < source.data.size() / 3; ++i) {
        const quint32 c = rgb[size_t(colourOf[i])];
        source.data[3 * i] = uchar(c >> 16);
        source.data[3 * i + 1] = uchar(c >> 8);
        source.data[3 * i + 2] = uchar(c);
    }
    PngLossless::Options options;
    PngLossless::Layout layout;
    const QByteArray usual = PngLossless::encode(source, QByteArray(), options);
    options.effort = 3;
    const QByteArray reordered = PngLossless::encode(source, QByteArray(), options, &layout);
    QVERIFY(PngLossless::verify(reordered, source, false));
    QVERIFY(qtSeesTheSamples(reordered, source));
    QCOMPARE(layout.colorType, 3);
    QVERIFY2(reordered.size() < usual.size() * 9 / 10,
             qPrintable(QStringLiteral("%1 against %2").arg(reordered.size()).arg(usual.size())));
}

// Running out of memory on a helper thread is the caller's to handle (a batch
// reports it for that file), never the end of the process; and every thread
// is done before the call returns.
void TestPngLossless::failingTaskReachesTheCaller()
{
    std::atomic<int> running{0};
    bool thrown = false;
    try {
        PngParallel::run(8, 3, [&running](int i) {
            ++running;
            QThread::msleep(5);
            --running;
            if (i == 2)
                throw std::bad_alloc();
        });
    } catch (const std::bad_alloc &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(running.load(), 0);
}

LUMO_TEST_MAIN(TestPngLossless)
#include "tst_pnglossless.moc"
