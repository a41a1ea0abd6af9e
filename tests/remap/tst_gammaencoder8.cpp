// The remap's 8-bit gamma encoder: its copies for AVX2 and AVX-512 code
// every value as the lane-by-lane encoder does, and store only runs of
// wholly covered lanes.

#include "xfmfastmath.h"
#include "xfmgammaencoder8.h"

#include <QtTest>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Sweeps ranges of float bit patterns through the wide store functions of XfmGammaEncoder8 and
// holds each stored byte against encode(). A second test keeps the colours simple and varies count
// and coverage instead, to fix how many lanes are stored and that the bytes after them stay as
// they were. Each data row carries a lane count, from which wideCopy() picks the member function
// to call. A null answer skips the row, so it has to be tested before the pointer is used.
float fromBits(quint32 u)
{
    float v;
    // memcpy moves the bits as they are; a cast would convert the number, and reading through
    // another pointer type breaks the aliasing rules.
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// The wide copy of `lanes` lanes, or null where this processor lacks it.
using StoreOpaque = int (XfmGammaEncoder8::*)(const float *, const float *, const float *, const float *, int,
                                              uchar *) const;
StoreOpaque wideCopy(int lanes)
{
    // Any lane count but 16 gets the eight-lane copy, so rows may hold only 8 or 16.
    if (lanes == 16)
        return XfmFastMath::avx512Runs() ? &XfmGammaEncoder8::storeOpaqueWidest : nullptr;
    return XfmFastMath::avx2Runs() ? &XfmGammaEncoder8::storeOpaqueWide : nullptr;
}

quint32 bitsOf(float v)
{
    quint32 u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

} // namespace

class TestGammaEncoder8 : public QObject
{
    Q_OBJECT

private slots:
    void wideCodesAsEncode_data();
    void wideCodesAsEncode();
    void wideStoresWhollyCoveredGroups_data();
    void wideStoresWhollyCoveredGroups();
};

void TestGammaEncoder8::wideCodesAsEncode_data()
{
    QTest::addColumn<int>("lanes");
    QTest::addColumn<quint32>("from");
    QTest::addColumn<quint32>("to");
    QTest::addColumn<quint32>("step");
    // Rows give bit patterns, not values. For positive floats rising bits mean rising values, so a
    // range of bits is a gapless range of floats; with the sign bit set, rising bits run downwards
    // from minus zero.
    for (const int lanes : {8, 16}) {
        const QByteArray copy = lanes == 8 ? "avx2-" : "avx512-";
        // Where the estimate and its tables work: every value.
        QTest::newRow((copy + "every-value-from-2^-13-to-1").constData()) << lanes << 0x39000000u << 0x3F800000u << 1u;
        // Counted against the first thresholds.
        QTest::newRow((copy + "below-2^-13").constData()) << lanes << 0u << 0x39000000u << 997u;
        QTest::newRow((copy + "above-1-to-infinity").constData()) << lanes << 0x3F800000u << 0x7F800000u << 4099u;
        QTest::newRow((copy + "negative-and-minus-zero").constData()) << lanes << 0x80000000u << 0xFF800000u << 65537u;
        // Seventeen patterns, of which either copy stores 16. The seventeenth is still compared,
        // as the rotation puts it into g at lane 13 and into b at lane 11.
        QTest::newRow((copy + "nan").constData()) << lanes << 0x7FC00000u << 0x7FC00010u << 1u;
    }
}

void TestGammaEncoder8::wideCodesAsEncode()
{
    QFETCH(int, lanes);
    QFETCH(quint32, from);
    QFETCH(quint32, to);
    QFETCH(quint32, step);
    const StoreOpaque store = wideCopy(lanes);
    if (!store)
        QSKIP("this copy does not run on this processor");
    const XfmGammaEncoder8 &encoder = XfmGammaEncoder8::instance();
    constexpr int Chunk = 4096;
    std::vector<float> r(Chunk), g(Chunk), b(Chunk), coverage(Chunk, 1.0f);
    std::vector<uchar> out(size_t(Chunk) * 4);
    qint64 wrong = 0;
    QString first;
    // The inner loop advances u. Its 64 bits keep the last step from wrapping round to a small
    // value, which would never end the loop.
    for (quint64 u = from; u <= to;) {
        int n = 0;
        for (; n < Chunk && u <= to; ++n, u += step)
            r[size_t(n)] = fromBits(quint32(u));
        // Each channel sees every value, in other lanes.
        for (int k = 0; k < n; ++k) {
            // With n = 4096, lane 4095 takes r[2] here and r[4] for blue.
            g[size_t(k)] = r[size_t((k + 3) % n)];
            b[size_t(k)] = r[size_t((k + 5) % n)];
        }
        // Refilled for each chunk, so that a lane the copy failed to write shows up instead of
        // keeping the previous chunk's codes.
        std::fill(out.begin(), out.end(), uchar(0x5a));
        const int stored = (encoder.*store)(r.data(), g.data(), b.data(), coverage.data(), n, out.data());
        QCOMPARE(stored, n / lanes * lanes);
        for (int k = 0; k < stored; ++k) {
            const uchar *p = out.data() + size_t(k) * 4;
            const float v[3] = {r[size_t(k)], g[size_t(k)], b[size_t(k)]};
            // The count stands behind the && and so rises only on a mismatch; the text is kept for
            // the first one alone.
            for (int c = 0; c < 3; ++c)
                if (p[c] != encoder.encode(v[c]) && wrong++ == 0)
                    first = QString("%1 (bits %2): %3, encode %4")
                                .arg(double(v[c]), 0, 'g', 9)
                                .arg(bitsOf(v[c]), 8, 16, QChar('0'))
                                .arg(p[c])
                                .arg(encoder.encode(v[c]));
            if (p[3] != 255 && wrong++ == 0)
                first = QString("alpha %1").arg(p[3]);
        }
    }
    QVERIFY2(wrong == 0, qPrintable(QString("%1 codes differ, first %2").arg(wrong).arg(first)));
}

void TestGammaEncoder8::wideStoresWhollyCoveredGroups_data()
{
    QTest::addColumn<int>("lanes");
    QTest::addColumn<int>("count");
    // -1 leaves every lane covered.
    QTest::addColumn<int>("partialLane");
    QTest::addColumn<float>("partialCoverage");
    QTest::addColumn<int>("stored");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("avx2-all-covered") << 8 << 24 << -1 << 1.0f << 24;
    QTest::newRow("avx2-tail-of-seven-left") << 8 << 23 << -1 << 1.0f << 16;
    QTest::newRow("avx2-fewer-than-eight") << 8 << 7 << -1 << 1.0f << 0;
    // Lane 13 lies in the second group, lanes 8 to 15. The run ends before that group, and the
    // third is not stored either, though it is wholly covered.
    QTest::newRow("avx2-blend-in-second-group") << 8 << 24 << 13 << 0.5f << 8;
    QTest::newRow("avx2-uncovered-in-first-group") << 8 << 24 << 0 << 0.0f << 0;
    QTest::newRow("avx2-over-covered-counts") << 8 << 16 << 9 << 1.5f << 16;
    // NaN compares false with everything, so it must not pass as covered. Lane 15 is the last of
    // its group, which shows that the whole group is looked at before it is stored.
    QTest::newRow("avx2-nan-coverage-stops") << 8 << 16 << 15 << nan << 8;
    QTest::newRow("avx512-all-covered") << 16 << 48 << -1 << 1.0f << 48;
    QTest::newRow("avx512-tail-of-fifteen-left") << 16 << 47 << -1 << 1.0f << 32;
    QTest::newRow("avx512-fewer-than-sixteen") << 16 << 15 << -1 << 1.0f << 0;
    QTest::newRow("avx512-blend-in-second-group") << 16 << 48 << 29 << 0.5f << 16;
    QTest::newRow("avx512-uncovered-in-first-group") << 16 << 48 << 0 << 0.0f << 0;
    QTest::newRow("avx512-over-covered-counts") << 16 << 32 << 20 << 1.5f << 32;
    QTest::newRow("avx512-nan-coverage-stops") << 16 << 32 << 31 << nan << 16;
}

void TestGammaEncoder8::wideStoresWhollyCoveredGroups()
{
    QFETCH(int, lanes);
    QFETCH(int, count);
    QFETCH(int, partialLane);
    QFETCH(float, partialCoverage);
    QFETCH(int, stored);
    const StoreOpaque store = wideCopy(lanes);
    if (!store)
        QSKIP("this copy does not run on this processor");
    const XfmGammaEncoder8 &encoder = XfmGammaEncoder8::instance();
    const size_t lanesGiven = size_t(count);
    std::vector<float> r(lanesGiven), g(lanesGiven), b(lanesGiven), coverage(lanesGiven, 1.0f);
    for (int k = 0; k < count; ++k) {
        // Red rises and blue falls from lane to lane, so a code put into the wrong lane does not
        // go unnoticed.
        r[size_t(k)] = float(k) / float(count);
        g[size_t(k)] = 0.5f;
        b[size_t(k)] = 1.0f - r[size_t(k)];
    }
    if (partialLane >= 0)
        coverage[size_t(partialLane)] = partialCoverage;
    std::vector<uchar> out(size_t(count) * 4, uchar(0x5a));
    QCOMPARE((encoder.*store)(r.data(), g.data(), b.data(), coverage.data(), count, out.data()), stored);
    for (int k = 0; k < count; ++k) {
        const uchar *p = out.data() + size_t(k) * 4;
        if (k < stored) {
            QCOMPARE(int(p[0]), int(encoder.encode(r[size_t(k)])));
            QCOMPARE(int(p[2]), int(encoder.encode(b[size_t(k)])));
            QCOMPARE(int(p[3]), 255);
        } else {
            // Lanes past the run are the caller's, untouched.
            QCOMPARE(int(p[0]), 0x5a);
            QCOMPARE(int(p[3]), 0x5a);
        }
    }
}

QTEST_GUILESS_MAIN(TestGammaEncoder8)
#include "tst_gammaencoder8.moc"
