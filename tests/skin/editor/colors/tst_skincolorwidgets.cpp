// Colour swatches on their own: the colour shift of the sliders, and what a
// swatch paints (checkerboard under transparent colours, the title of an
// exposed colour in a readable pen).

#include "fhskincolor.h"
#include "fhskincolorwidget.h"

#include <QImage>
#include <QtTest>

namespace {

// Pixels of the title area that are close to the colour.
int pixelsNear(const QImage &image, const QColor &c)
{
    // Margins of 4 rows above and below, 10 columns left and 30 right are left out. In a 300 x 32
    // grab, x runs from 10 to 269 and y from 4 to 27. A pixel counts when every channel differs by
    // at most 39, which lets in part of the antialiased text edges.
    int n = 0;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 10; x < image.width() - 30; ++x) {
            const QColor p = image.pixelColor(x, y);
            if (qAbs(p.red() - c.red()) < 40 && qAbs(p.green() - c.green()) < 40 && qAbs(p.blue() - c.blue()) < 40)
                ++n;
        }
    }
    return n;
}

} // namespace

class TstSkinColorWidgets : public QObject
{
    Q_OBJECT
private slots:
    void shifted_data();
    void shifted();
    void checkerboardUnderTransparency();
    void exposedTitlePen_data();
    void exposedTitlePen();
};

void TstSkinColorWidgets::shifted_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("lightness");
    QTest::addColumn<QColor>("result");
    QTest::newRow("lightness-full-white-alpha-kept") << QColor(10, 200, 30, 77) << 0 << 0 << 100 << QColor(255, 255, 255, 77);
    QTest::newRow("lightness-none-black") << QColor(10, 200, 30) << 0 << 0 << -100 << QColor(0, 0, 0);
    QTest::newRow("saturation-none-grey") << QColor::fromHsl(120, 200, 100) << 0 << -100 << 0
                                          << QColor::fromHsl(120, 0, 100).toRgb();
    // An achromatic QColor reports hue -1, so the expected hue is -1 wrapped round the circle of
    // 360, which is 359. Lightness stays at 128.
    QTest::newRow("grey-saturated-hue-359") << QColor(128, 128, 128) << 0 << 100 << 0
                                            << QColor::fromHsl(359, 255, 128).toRgb();
    QTest::newRow("hue-half-turn") << QColor::fromHsl(0, 255, 128) << 180 << 0 << 0
                                   << QColor::fromHsl(180, 255, 128).toRgb();
    // Red has hue 0, and 0 - 20 wraps to 340. The lightness is taken from red itself, so the row
    // does not depend on how Qt rounds it.
    QTest::newRow("hue-negative-wraps") << QColor(255, 0, 0) << -20 << 0 << 0
                                        << QColor::fromHsl(340, 255, QColor(255, 0, 0).lightness()).toRgb();
}

void TstSkinColorWidgets::shifted()
{
    QFETCH(QColor, color);
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, lightness);
    QFETCH(QColor, result);
    const QColor c = FhSkinColorWidget::shiftedColor(color, hue, saturation, lightness);
    QCOMPARE(c.name(QColor::HexArgb), result.name(QColor::HexArgb));
    FhSkinColor entry(1, color);
    FhSkinColorWidget w(nullptr, &entry, true);
    // The shifts are written straight into the fields, so updatePreview() has to run before the
    // tooltip is read.
    w.hueShift = hue;
    w.saturationShift = saturation;
    w.lightnessShift = lightness;
    w.updatePreview();
    // The tooltip leaves out alpha while shownColor() keeps it: the first row gives #ffffff here
    // and #4dffffff below, 77 being 0x4d.
    QCOMPARE(w.toolTip(), result.name(QColor::HexRgb));
    QCOMPARE(w.shownColor().name(QColor::HexArgb), result.name(QColor::HexArgb));
}

void TstSkinColorWidgets::checkerboardUnderTransparency()
{
    FhSkinColor clear(1, QColor(0, 0, 0, 0));
    FhSkinColorWidget found(nullptr, &clear, false);
    found.resize(100, 32);
    const QImage image = found.grab().toImage();
    // With alpha 0 the board alone is visible. Moving from x 5 to 20 changes the cell colour, and
    // moving from y 5 to 20 changes it back.
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::lightGray));
    QCOMPARE(image.pixelColor(20, 5), QColor(Qt::white));
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::lightGray));

    FhSkinColor half(1, QColor(0, 0, 255, 128));
    FhSkinColorWidget halfSwatch(nullptr, &half, false);
    halfSwatch.resize(100, 32);
    // This point lies in a white cell. Blue at alpha 128 over white leaves red at about 127 and
    // blue at 255, and the ranges allow for rounding.
    const QColor p = halfSwatch.grab().toImage().pixelColor(20, 5);
    QVERIFY(p.red() > 100 && p.red() < 150);
    QVERIFY(p.blue() > 240);
}

void TstSkinColorWidgets::exposedTitlePen_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("pen");
    QTest::newRow("dark-colour-white-pen") << QColor(20, 20, 60) << QColor(Qt::white);
    QTest::newRow("light-colour-black-pen") << QColor(250, 240, 200) << QColor(Qt::black);
}

void TstSkinColorWidgets::exposedTitlePen()
{
    QFETCH(QColor, color);
    QFETCH(QColor, pen);
    FhSkinColor entry(1, color);
    FhSkinColorWidget w(nullptr, &entry, true);
    w.resize(300, 32);
    // The baseline: before the entry is exposed no pixel is near the pen colour, so those counted
    // later come from the title.
    QCOMPARE(pixelsNear(w.grab().toImage(), pen), 0);
    // The swatch was built with a pointer to this entry, and changes made here show up in its
    // later answers without telling it.
    entry.exposed = true;
    entry.title = QStringLiteral("Brand");
    QCOMPARE(w.titleText(), QString()); // not within the scope
    entry.inScope = true;
    entry.partial = true;
    QCOMPARE(w.titleText(), QStringLiteral("Brand*"));
    QVERIFY(pixelsNear(w.grab().toImage(), pen) > 10);
    // The found-colour swatch shows no title.
    FhSkinColorWidget found(nullptr, &entry, false);
    QCOMPARE(found.titleText(), QString());
}

QTEST_MAIN(TstSkinColorWidgets)
#include "tst_skincolorwidgets.moc"
