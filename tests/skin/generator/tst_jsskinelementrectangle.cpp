// Border and background properties of the box kinds, as a map and as the
// style lines of a text's inner node.

#include "skingeneratortestsupport.h"

#include "jsskinelementrectangle.h"
#include "skinelementabstractrectangle.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Each row of rectangleCss varies one property from a common red box with a blue border, checks
// the property map, and then checks that the map reaches the element's style. styleLines covers
// the same properties written out as script lines.
class TestJsSkinElementRectangle : public QObject
{
    Q_OBJECT

private slots:
    void rectangleCss_data();
    void rectangleCss();
    void styleLines();
};

// Expected entries are key=value in the map's key order, which puts the @ key first. That sign
// marks a property written twice in the style code, once with the browser prefix and once without.
void TestJsSkinElementRectangle::rectangleCss_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("opaque-red-blue-border-radius") << "base"
        << QStringList{"background=#ff0000", "border=2px solid #0000ff", "border-radius=5px", "cursor=default"};
    // An alpha of 128 out of 255 is 0.501961; an opaque colour stays in the # form.
    QTest::newRow("background-alpha-128") << "alpha-bg"
        << QStringList{"background=rgba(255,0,0,0.501961)", "border=2px solid #0000ff", "border-radius=5px", "cursor=default"};
    // With a translucent border the background is clipped to the padding box; otherwise it would
    // shine through under the border and change its colour.
    QTest::newRow("translucent-border-clips") << "alpha-border"
        << QStringList{"@background-clip=padding-box", "background=#ff0000", "border=2px solid rgba(0,0,255,0.501961)",
                       "border-radius=5px", "cursor=default"};
    // The border shorthand takes one width and one colour for the four sides, so as soon as either
    // is split, separate width, style and colour properties replace it.
    QTest::newRow("split-widths-one-colour") << "split-width"
        << QStringList{"background=#ff0000", "border-color=#0000ff", "border-radius=5px", "border-style=solid",
                       "border-width=1px 2px 3px 4px", "cursor=default"};
    QTest::newRow("split-colours-one-width") << "split-colour"
        << QStringList{"background=#ff0000", "border-color=#ff0000 #00ff00 #0000ff #000000", "border-radius=5px",
                       "border-style=solid", "border-width=3px", "cursor=default"};
    // A zero border is still written, while a zero radius is left out. With the hand cursor on,
    // this map carries no cursor entry at all.
    QTest::newRow("no-background-zero-border-hand") << "plain"
        << QStringList{"border=0px solid #000000"};
    // Split radii are written even when all four are zero, unlike the single zero radius of the
    // row before.
    QTest::newRow("split-radii-zero-still-written") << "split-radius"
        << QStringList{"background=#ff0000", "border=2px solid #0000ff", "border-radius=0px 0px 0px 0px", "cursor=default"};
    // An invalid colour adds no text, so the value ends with the space after solid.
    QTest::newRow("invalid-border-colour") << "invalid-colour"
        << QStringList{"background=#ff0000", "border=2px solid ", "border-radius=5px", "cursor=default"};
    QTest::newRow("scroll-area-no-radius-no-cursor") << "scrollarea"
        << QStringList{"background=#ff0000", "border=2px solid #0000ff"};
}

void TestJsSkinElementRectangle::rectangleCss()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    const int kind = setup == "scrollarea" ? SkinKind::Scrollarea : SkinKind::Rectangle;
    // Added through the common base class, because the rows use both rectangles and a scroll area.
    auto box = add<SkinElementAbstractRectangle>(skin->root, kind, QStringLiteral("box"));
    box->backgroundEnabled = true;
    box->backgroundColor = QColor(255, 0, 0);
    box->borderWidth = 2;
    box->borderColor = QColor(0, 0, 255);
    box->handCursor = false;
    // The cast gives null for a box that is not a SkinElementRectangle, which then simply gets no
    // radius.
    if (auto *r = dynamic_cast<SkinElementRectangle *>(box.data()))
        r->borderRadius = 5;
    if (setup == "alpha-bg")
        box->backgroundColor.setAlpha(128);
    if (setup == "alpha-border")
        box->borderColor.setAlpha(128);
    if (setup == "split-width") {
        box->splitBorderWidth = true;
        box->borderWidthSplitValues = {1, 2, 3, 4};
    }
    if (setup == "split-colour") {
        box->borderWidth = 3;
        box->splitBorderColor = true;
        box->borderColorSplitValues = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(0, 0, 0)};
    }
    if (setup == "plain") {
        box->backgroundEnabled = false;
        box->borderWidth = 0;
        box->borderColor = QColor(0, 0, 0);
        box->handCursor = true;
        // The unchecked cast holds because this row creates the Rectangle kind; only the
        // "scrollarea" row creates another.
        static_cast<SkinElementRectangle *>(box.data())->borderRadius = 0;
    }
    if (setup == "split-radius") {
        auto *r = static_cast<SkinElementRectangle *>(box.data());
        r->splitBorderRadius = true;
        r->borderRadiusSplitValues = {0, 0, 0, 0};
    }
    if (setup == "invalid-colour")
        box->borderColor = QColor();
    if (setup == "scrollarea")
        box->handCursor = false;
    auto generator = prepared(skin);
    // The checked cast verifies that both kinds get an emitter of the abstract rectangle family.
    auto *emitter = dynamic_cast<JsSkinElementAbstractRectangle *>(generator->emitters.value(box));
    QVERIFY(emitter);
    const JsCssMap css = emitter->rectangleCss();
    QStringList got;
    for (auto it = css.constBegin(); it != css.constEnd(); ++it)
        got << it.key() + QLatin1Char('=') + it.value();
    QCOMPARE(got, expected);
    // The box's properties reach the element's style.
    const JsCssMap position = emitter->positionCss();
    // The style map may hold more, such as position and size, so just the box's own entries are
    // compared.
    for (auto it = css.constBegin(); it != css.constEnd(); ++it)
        QCOMPARE(position.value(it.key()), it.value());
    if (setup == "alpha-border") {
        const QStringList style = emitter->styleCode();
        // The prefixed line must come directly before the plain one, so that the standard property
        // has the last word in a browser that knows both.
        const qsizetype prefixed = style.indexOf(QStringLiteral("hs+=cssPrefix + 'background-clip : padding-box;';"));
        QVERIFY(prefixed > 0);
        QCOMPARE(style.at(prefixed + 1), QStringLiteral("hs+='background-clip : padding-box;';"));
    }
}

// The same properties as ready script lines, here for the Text kind, which uses
// SkinElementRectangle as well.
void TestJsSkinElementRectangle::styleLines()
{
    const SkinSPtr skin = newSkin();
    auto box = add<SkinElementRectangle>(skin->root, SkinKind::Text, QStringLiteral("t"));
    box->backgroundColor = QColor(1, 2, 3);
    box->borderWidth = 1;
    // An alpha of 0 counts as translucent too: the clip pair is expected, and the colour is
    // written as rgba(0,0,0,0).
    box->borderColor = QColor(0, 0, 0, 0);
    box->borderRadius = 4;
    auto generator = prepared(skin);
    auto *emitter = static_cast<JsSkinElementRectangle *>(generator->emitters.value(box));
    QCOMPARE(emitter->rectangleStyleLines(),
             (QStringList{"hs+=cssPrefix + 'background-clip : padding-box;';", "hs+='background-clip : padding-box;';",
                          "hs+='background : #010203;';", "hs+='border : 1px solid rgba(0,0,0,0);';", "hs+='border-radius : 4px;';",
                          "hs+='cursor : default;';"}));
}

QTEST_GUILESS_MAIN(TestJsSkinElementRectangle)
#include "tst_jsskinelementrectangle.moc"
