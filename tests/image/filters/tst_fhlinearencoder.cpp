// The table encoding of linear light into 8-bit channels gives the bytes of
// the power it stands for, for both gammas the images store with.

#include "fhlinearencoder.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

class tst_FhLinearEncoder : public QObject
{
    Q_OBJECT
private slots:
    void encodesAsThePower_data();
    void encodesAsThePower();
};

namespace {
float fromBits(quint32 bits)
{
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
} // namespace

void tst_FhLinearEncoder::encodesAsThePower_data()
{
    QTest::addColumn<bool>("tiled");
    QTest::newRow("flat-images") << false;
    QTest::newRow("tiled-images") << true;
}

// Every 61st float below 1.0 and a few on each side of every step, then what
// a caller may hand in beyond: above 1, negative, infinite, not a number.
// store() writes the bytes of FhPixel::storeLinear at every depth.
void tst_FhLinearEncoder::encodesAsThePower()
{
    QFETCH(bool, tiled);
    const FhLinearEncoder &encoder = tiled ? FhLinearEncoder::tiled() : FhLinearEncoder::flat();
    const float gamma = tiled ? FhPixel::EncodeGammaTiled : FhPixel::EncodeGamma;
    QCOMPARE(encoder.gamma(), gamma);
    auto power = [gamma](float v) { return int(FhPixel::round8(std::pow(v > 0.0f ? v : 0.0f, gamma) * 255.0f)); };
    int wrong = 0;
    float first = 0.0f;
    auto check = [&](float v) {
        if (int(encoder.encode8(v)) != power(v) && wrong++ == 0)
            first = v;
    };
    for (quint32 bits = 0; bits < 0x3f800000u; bits += 61)
        check(fromBits(bits));
    for (int code = 1; code <= 255; ++code) {
        quint32 bits;
        const float t = encoder.threshold(code);
        std::memcpy(&bits, &t, sizeof bits);
        for (quint32 k = bits - std::min<quint32>(bits, 4); k <= bits + 4; ++k)
            check(fromBits(k));
    }
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {0.0f, -0.0f, -0.5f, -inf, 1.0f, 1.0000001f, 3.5f, 1e30f, inf,
                    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()})
        check(v);
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 values differ, the first %2").arg(wrong).arg(double(first), 0, 'g', 9)));

    for (int depth : {1, 2, 4}) {
        const float colours[][4] = {{0.2f, 0.0f, 1.5f, 1.0f}, {-1.0f, 0.5f, 0.999f, 0.3f}, {0.01f, 0.7f, 0.0001f, -0.2f}};
        for (const auto &c : colours) {
            uchar table[16] = {}, plain[16] = {};
            encoder.store(table, depth, c[0], c[1], c[2], c[3]);
            FhPixel::storeLinear(plain, depth, c[0], c[1], c[2], c[3], gamma);
            QVERIFY2(std::memcmp(table, plain, sizeof table) == 0, qPrintable(QString::number(depth)));
        }
    }
}

QTEST_APPLESS_MAIN(tst_FhLinearEncoder)
#include "tst_fhlinearencoder.moc"
