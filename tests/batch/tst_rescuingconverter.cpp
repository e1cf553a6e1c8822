// Which of a high-fidelity road's maps comes back for the batch to judge
// against its source: the dithered one, or the ordered one beside it.
#include "Fidelity.h"
#include "RescuingConverter.h"

#include <QtTest>

class TestRescuingConverter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void orderedMapWhereDitherEatsTheSaving_data();
    void orderedMapWhereDitherEatsTheSaving();

private:
    ConversionOptions options(int minSaving) const;

    QImage m_source;
    qint64 m_ditheredBytes = 0;
    qint64 m_orderedBytes = 0;
};

namespace {

// A slow dark-blue ramp: at eight colours the road dithers it, at a cost in bytes.
QImage ramp()
{
    QImage image(256, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(8 + x / 10, 14 + x / 6, 40 + x / 3));
    return image;
}

} // namespace

ConversionOptions TestRescuingConverter::options(int minSaving) const
{
    ConversionOptions options;
    options.road = FileResult::Road::HighFidelity;
    options.colors = 8;
    options.fidelityTarget = 100;
    options.minSaving = minSaving;
    return options;
}

// The fixture's two maps and their bytes, without a source to beat.
void TestRescuingConverter::initTestCase()
{
    m_source = ramp();
    const ImageConverter converter(options(0), PngChunks(), nullptr);
    ImageConverter::Result dithered = converter.convert(m_source);
    QVERIFY(!dithered.ordered.isNull());
    QVERIFY(dithered.ordered != dithered.indexed);
    QVERIFY(dithered.orderedFidelity >= MGraphX::Fidelity::LooksDifferentBelow);
    ImageConverter::Result ordered;
    ordered.indexed = dithered.ordered;
    converter.encode(ordered);
    m_ditheredBytes = dithered.encoded.size();
    m_orderedBytes = ordered.encoded.size();
    QVERIFY2(m_orderedBytes * 100 < m_ditheredBytes * 98, qPrintable(QStringLiteral("ordered %1, dithered %2 bytes")
                                                                        .arg(m_orderedBytes).arg(m_ditheredBytes)));
}

void TestRescuingConverter::orderedMapWhereDitherEatsTheSaving_data()
{
    QTest::addColumn<bool>("orderedSource"); // the source's size is the ordered map's, else the dithered one's
    QTest::addColumn<int>("extraBytes");     // added to that size
    QTest::addColumn<int>("minSaving");
    QTest::addColumn<bool>("orderedKept");
    QTest::newRow("dithered saves") << false << 1 << 0 << false;
    QTest::newRow("dithered larger than the source") << false << -1 << 0 << true;
    QTest::newRow("dithered misses the saving") << false << 1 << 1 << true;
    // Neither would be written: the dithered one comes back and the batch keeps the source.
    QTest::newRow("ordered larger than the source too") << true << -1 << 0 << false;
}

void TestRescuingConverter::orderedMapWhereDitherEatsTheSaving()
{
    QFETCH(bool, orderedSource);
    QFETCH(int, extraBytes);
    QFETCH(int, minSaving);
    QFETCH(bool, orderedKept);
    RescuingConverter converter(options(minSaving), PngChunks(), nullptr);
    converter.setSizeLimit((orderedSource ? m_orderedBytes : m_ditheredBytes) + extraBytes);
    const ImageConverter::Result kept = converter.convert(m_source).kept;
    QVERIFY(kept.error.isEmpty());
    QCOMPARE(kept.road, FileResult::Road::HighFidelity);
    QCOMPARE(kept.encoded.size(), orderedKept ? m_orderedBytes : m_ditheredBytes);
    // The score goes with the map that is written.
    QCOMPARE(kept.fidelity, MGraphX::Fidelity::score(m_source, kept.indexed));
}

QTEST_GUILESS_MAIN(TestRescuingConverter)
#include "tst_rescuingconverter.moc"
