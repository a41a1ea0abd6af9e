// SVG elements: inline below the limit, else files (SVG with its PNG
// rendering, or the PNG alone when the output asks for PNG), the rendering
// size, the variant nodes and the mouse handler lines by variant.

#include "skingeneratortestsupport.h"

#include "jsskinelementsvg.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinvocabulary.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// A 40 by 20 picture filled with one colour, so a rendering of any size shows that colour at its
// centre. The colour goes into the markup as it stands, so pass a plain colour name.
QByteArray svgOf(const char *colour)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\"><rect width=\"40\" height=\"20\" fill=\"")
        + colour + "\"/></svg>";
}

// Adds the element that both tests work on. Its id "s1" reappears in the expected node names
// (me._s1__img) and file names (images/s1.svg). Only the normal picture is set here; variants()
// adds the others.
QSharedPointer<SkinElementSvg> svg(const SkinElementSPtr &parent)
{
    auto s = add<SkinElementSvg>(parent, SkinKind::Svg, QStringLiteral("s1"));
    // The sizes tell rounding from cutting off and from rounding up: 99.5 must become 100 and 20.4
    // must become 20 in the PNG.
    s->width = 99.5f;
    s->height = 20.4f;
    s->svgNormal = svgOf("red");
    return s;
}

// The cast is unchecked, so e must be an SVG element of the skin that the generator was prepared
// with.
JsSkinElementSvg *emitterOf(JavaScriptSkin &generator, const SkinElementSPtr &e)
{
    return static_cast<JsSkinElementSvg *>(generator.emitters.value(e));
}
} // namespace

// Qt Test runs each test slot once per row of the slot with the same name and "_data". Each run
// builds its own skin and generator, so rows share no state.
class TestJsSkinElementSvg : public QObject
{
    Q_OBJECT

private slots:
    void destination_data();
    void destination();
    void variants_data();
    void variants();
};

void TestJsSkinElementSvg::destination_data()
{
    QTest::addColumn<bool>("toPng");
    QTest::addColumn<int>("limitOffset"); // inline limit = byte count + offset
    QTest::addColumn<QString>("src");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("limit-exact-svg-and-png") << false << 0 << "me._s1__img.setAttribute('src',basePath + 'images/s1.svg');"
                                             << QStringList{"images/s1.png", "images/s1.svg"};
    QTest::newRow("limit-exact-png-only") << true << 0 << "me._s1__img.setAttribute('src',basePath + 'images/s1.png');" << QStringList{"images/s1.png"};
    // The limit itself is already too large to inline: with offset 0 the picture is exactly as
    // long as the limit and goes to files, with offset 1 it is one byte shorter and stays in the
    // script.
    QTest::newRow("one-less-inline") << false << 1 << "" << QStringList{};
    QTest::newRow("one-less-inline-even-for-png") << true << 1 << "" << QStringList{};
}

void TestJsSkinElementSvg::destination()
{
    QFETCH(bool, toPng);
    QFETCH(int, limitOffset);
    QFETCH(QString, src);
    QFETCH(QStringList, files);
    const SkinSPtr skin = newSkin();
    auto s = svg(skin->root);
    auto generator = prepared(skin);
    generator->svgToPng = toPng;
    generator->maxInlineSize = int(s->svgNormal.size()) + limitOffset;
    QStringList lines;
    // Called directly rather than through creationCode(), so lines holds the source lines alone.
    // With 0 as the last argument they address the normal picture's node.
    emitterOf(*generator, s)->svgSourceCode(lines, s->svgNormal, 0);
    QCOMPARE(generator->files.keys(), files);
    // An empty file list marks the inline rows. Their src column is unused, and there is no PNG to
    // look at.
    if (files.isEmpty()) {
        QVERIFY(lines.first().startsWith(QStringLiteral("hs='data:image/svg+xml;base64,")));
        // The picture shown at the start has its source at once: never a broken image.
        QCOMPARE(lines.last(), QStringLiteral("me._s1__img.setAttribute('src',hs);"));
        return;
    }
    QCOMPARE(lines, QStringList{src});
    // Rendered at the element's size, halves rounded away from zero.
    const QImage png = QImage::fromData(generator->files.value(QStringLiteral("images/s1.png")), "PNG");
    QCOMPARE(png.size(), QSize(100, 20));
    // The centre of the 100 by 20 rendering; red there shows that the picture was really drawn.
    QCOMPARE(png.pixelColor(50, 10), QColor(Qt::red));
    if (!toPng)
        QCOMPARE(generator->files.value(QStringLiteral("images/s1.svg")), s->svgNormal);
}

void TestJsSkinElementSvg::variants_data()
{
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("mouseOver");
    QTest::addColumn<QStringList>("mouseOut");
    QTest::addColumn<QStringList>("mouseDown");
    QTest::addColumn<QStringList>("mouseUp");
    QTest::newRow("normal-only") << false << false << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    // The shown picture gets 'inherit' and not 'visible', because a visible child would still show
    // inside a hidden parent.
    QTest::newRow("over-only") << true << false << QStringList{"me._s1__img.style.visibility='hidden';", "me._s1__imgo.style.visibility='inherit';"}
                               << QStringList{"me._s1__img.style.visibility='inherit';", "me._s1__imgo.style.visibility='hidden';"} << QStringList{} << QStringList{};
    // The normal picture stays in place below the active one. Mouse out hides the active picture
    // as well, so releasing the button elsewhere leaves no pressed look behind.
    QTest::newRow("active-no-touch-test") << false << true << QStringList{} << QStringList{"me._s1__imga.style.visibility='hidden';"}
                                          << QStringList{"me._s1__imga.style.visibility='inherit';"} << QStringList{"me._s1__imga.style.visibility='hidden';"};
    // Mouse up has to choose what to return to: the normal picture on touch devices or when the
    // pointer has left the element, else the over picture.
    QTest::newRow("over-and-active") << true << true << QStringList{"me._s1__img.style.visibility='hidden';", "me._s1__imgo.style.visibility='inherit';"}
        << QStringList{"me._s1__img.style.visibility='inherit';", "me._s1__imgo.style.visibility='hidden';", "me._s1__imga.style.visibility='hidden';"}
        << QStringList{"me._s1__imga.style.visibility='inherit';", "me._s1__imgo.style.visibility='hidden';"}
        << QStringList{"me._s1__imga.style.visibility='hidden';", "if (skin.player.getHasTouch() || !me.elementMouseOver['s1']) {", "\tme._s1__img.style.visibility='inherit';", "} else {",
                       "\tme._s1__imgo.style.visibility='inherit';", "}"};
}

void TestJsSkinElementSvg::variants()
{
    QFETCH(bool, over);
    QFETCH(bool, active);
    QFETCH(QStringList, mouseOver);
    QFETCH(QStringList, mouseOut);
    QFETCH(QStringList, mouseDown);
    QFETCH(QStringList, mouseUp);
    const SkinSPtr skin = newSkin();
    auto s = svg(skin->root);
    if (over)
        s->svgOver = svgOf("blue");
    if (active)
        s->svgActive = svgOf("lime");
    s->altText = QStringLiteral("It's");
    // Given without a closing semicolon; the expected style below ends in "opacity: 0.5;", so the
    // generator adds it.
    s->cssStylesInner = QStringLiteral("opacity: 0.5");
    auto generator = prepared(skin);
    // No picture fits a limit of 1, so each variant goes to files and its names, such as
    // images/s1__o.svg, can be checked.
    generator->maxInlineSize = 1;
    JsSkinElementSvg *e = emitterOf(*generator, s);
    const QStringList lines = e->creationCode();
    QCOMPARE(lines.contains(QStringLiteral("el.fhSubElementOver = elo;")), over);
    QCOMPARE(lines.contains(QStringLiteral("el.fhSubElementActive = ela;")), active);
    // False in every row: the late source must name the node through me, as the next check
    // expects, and not through the local variable elo.
    QCOMPARE(lines.contains(QStringLiteral("fhLateSrc(elo,basePath + 'images/s1__o.svg');")), false);
    QCOMPARE(lines.contains(QStringLiteral("fhLateSrc(me._s1__imgo,basePath + 'images/s1__o.svg');")), over);
    QCOMPARE(generator->files.contains(QStringLiteral("images/s1__a.png")), active);
    if (over) {
        QVERIFY(lines.contains(QStringLiteral("elo.setAttribute('style','position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;visibility:hidden;pointer-events:none;opacity: 0.5;');")));
    }
    QCOMPARE(lines.last(), QStringLiteral("me._s1.fhUpdateText();"));
    // Fills the sections read below. A section without lines yields an empty list, which is what
    // the empty columns compare with.
    e->eventHandlerCode();
    QCOMPARE(e->sections.value(JsSection::MouseOver), mouseOver);
    QCOMPARE(e->sections.value(JsSection::MouseOut), mouseOut);
    QCOMPARE(e->sections.value(JsSection::MouseDown), mouseDown);
    QCOMPARE(e->sections.value(JsSection::MouseUp), mouseUp);
}

QTEST_GUILESS_MAIN(TestJsSkinElementSvg)
#include "tst_jsskinelementsvg.moc"
