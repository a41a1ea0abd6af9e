// The remap's 8-bit gamma encoder: its copy for AVX2 codes every value as
// the lane-by-lane encoder does, and stores only runs of wholly covered lanes.

#include "xfmfastmath.h"
#include "xfmgammaencoder8.h"

#include <QtTest>
#include <cstring>
#include <limits>
#include <vector>

namespace {

float fromBits(quint32 u)
{
    float v;
    std::memcpy(&v, &u, sizeof v);
    return v;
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
    QTest::addColumn<quint32>("from");
    QTest::addColumn<quint32>("to");
    QTest::addColumn<quint32>("step");
    // Where the estimate and its table work: every value.
    QTest::newRow("every-value-from-2^-13-to-1") << 0x39000000u << 0x3F800000u << 1u;
    // Counted against the first thresholds.
    QTest::newRow("below-2^-13") << 0u << 0x39000000u << 997u;
    QTest::newRow("above-1-to-infinity") << 0x3F800000u << 0x7F800000u << 4099u;
    QTest::newRow("negative-and-minus-zero") << 0x80000000u << 0xFF800000u << 65537u;
    QTest::newRow("nan") << 0x7FC00000u << 0x7FC00010u << 1u;
}

void TestGammaEncoder8::wideCodesAsEncode()
{
    QFETCH(quint32, from);
    QFETCH(quint32, to);
    QFETCH(quint32, step);
    if (!XfmFastMath::avx2Runs())
        QSKIP("no AVX2 on this processor");
    const XfmGammaEncoder8 &encoder = XfmGammaEncoder8::instance();
    constexpr int Chunk = 4096;
    std::vector<float> r(Chunk), g(Chunk), b(Chunk), coverage(Chunk, 1.0f);
    std::vector<uchar> out(size_t(Chunk) * 4);
    qint64 wrong = 0;
    QString first;
    for (quint64 u = from; u <= to;) {
        int n = 0;
        for (; n < Chunk && u <= to; ++n, u += step)
            r[size_t(n)] = fromBits(quint32(u));
        // Each channel sees every value, in other lanes.
        for (int k = 0; k < n; ++k) {
            g[size_t(k)] = r[size_t((k + 3) % n)];
            b[size_t(k)] = r[size_t((k + 5) % n)];
        }
        std::fill(out.begin(), out.end(), uchar(0x5a));
        const int stored = encoder.storeOpaqueWide(r.data(), g.data(), b.data(), coverage.data(), n, out.data());
        QCOMPARE(stored, n / 8 * 8);
        for (int k = 0; k < stored; ++k) {
            const uchar *p = out.data() + size_t(k) * 4;
            const float v[3] = {r[size_t(k)], g[size_t(k)], b[size_t(k)]};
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
    QTest::addColumn<int>("partialLane");
    QTest::addColumn<float>("partialCoverage");
    QTest::addColumn<int>("stored");
    QTest::newRow("all-covered") << 24 << -1 << 1.0f << 24;
    QTest::newRow("tail-of-seven-left") << 23 << -1 << 1.0f << 16;
    QTest::newRow("fewer-than-eight") << 7 << -1 << 1.0f << 0;
    QTest::newRow("blend-in-second-group") << 24 << 13 << 0.5f << 8;
    QTest::newRow("uncovered-in-first-group") << 24 << 0 << 0.0f << 0;
    QTest::newRow("over-covered-counts") << 16 << 9 << 1.5f << 16;
    QTest::newRow("nan-coverage-stops") << 16 << 15 << std::numeric_limits<float>::quiet_NaN() << 8;
}

void TestGammaEncoder8::wideStoresWhollyCoveredGroups()
{
    QFETCH(int, lanes);
    QFETCH(int, partialLane);
    QFETCH(float, partialCoverage);
    QFETCH(int, stored);
    if (!XfmFastMath::avx2Runs())
        QSKIP("no AVX2 on this processor");
    const XfmGammaEncoder8 &encoder = XfmGammaEncoder8::instance();
    const size_t count = size_t(lanes);
    std::vector<float> r(count), g(count), b(count), coverage(count, 1.0f);
    for (int k = 0; k < lanes; ++k) {
        r[size_t(k)] = float(k) / float(lanes);
        g[size_t(k)] = 0.5f;
        b[size_t(k)] = 1.0f - r[size_t(k)];
    }
    if (partialLane >= 0)
        coverage[size_t(partialLane)] = partialCoverage;
    std::vector<uchar> out(size_t(lanes) * 4, uchar(0x5a));
    QCOMPARE(encoder.storeOpaqueWide(r.data(), g.data(), b.data(), coverage.data(), lanes, out.data()), stored);
    for (int k = 0; k < lanes; ++k) {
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
