// External images: how the address is written (as it is, beside the skin,
// by placeholders, from the hotspot), the load check, the late sizing for a
// hotspot's custom image, and the fitting code by scaling and alignment.

#include "skingeneratortestsupport.h"

#include "jsskinelementexternal.h"
#include "skinelementexternal.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// Stands in for the player-wide placeholders: "$node" becomes the current
// node's id, refreshed after node changes; "$time" changes with the timer.
class NodeScope : public JavaScriptSkinBase
{
public:
    using JavaScriptSkinBase::JavaScriptSkinBase;
    // The expression is a double-quoted JavaScript string. Each replacement closes that string,
    // adds a call and opens it again, so "pics\/$node.jpg" becomes
    // "pics\/"+player.getCurrentNode()+".jpg".
    void nodePlaceholderCode(JsPlaceholderExpression &e) override
    {
        if (e.expression.contains(QStringLiteral("$node"))) {
            e.expression.replace(QStringLiteral("$node"), QStringLiteral("\"+player.getCurrentNode()+\""));
            e.addUpdateEvent(10);
        }
        // A second test rather than an else, because one address may hold both placeholders and
        // then asks for both update events.
        if (e.expression.contains(QStringLiteral("$time"))) {
            e.expression.replace(QStringLiteral("$time"), QStringLiteral("\"+Date.now()+\""));
            e.addUpdateEvent(5);
        }
    }
};

// The fixed name "ext" is what makes the generated code speak of me._ext, which the expected lines
// throughout these tests rely on.
QSharedPointer<SkinElementExternal> external(const SkinElementSPtr &parent, const QString &url)
{
    auto x = add<SkinElementExternal>(parent, SkinKind::External, QStringLiteral("ext"));
    x->url = url;
    x->width = 120;
    x->height = 80;
    return x;
}

// The cast is not checked at run time, so e must be an external element that the generator has
// prepared. For an element without an emitter, value() gives a null pointer.
JsSkinElementExternal *emitterOf(JavaScriptSkin &generator, const SkinElementSPtr &e)
{
    return static_cast<JsSkinElementExternal *>(generator.emitters.value(e));
}
} // namespace

// The tests ask single emitters for their code instead of generating a whole script.
// creationCode() and lateInitCode() return their lines, while eventHandlerCode() puts its lines
// into sections that are read afterwards.
class TestJsSkinElementExternal : public QObject
{
    Q_OBJECT

private slots:
    void address_data();
    void address();
    void customImage();
    void fitting_data();
    void fitting();
};

// Entries in present and absent are matched against whole lines, leading tabs included, in any
// order. The listeners column is the exact list of events the element subscribes to.
void TestJsSkinElementExternal::address_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("listeners");
    const QString check = "player.checkLoaded.push(els);";
    const QString direct = "el.fhUpdateImage();";
    // Every slash in the address is written as "\/", and the address is otherwise left as it is.
    // The late call to fhUpdateImageTranslation is expected along with the direct update.
    QTest::newRow("web-address-as-is") << "https://example.com/a.jpg"
        << QStringList{"el.fhText=el.fhText_untranslated=\"https:\\/\\/example.com\\/a.jpg\";", direct, check, "\tme._ext.fhUpdateImageTranslation();"}
        << QStringList{} << QStringList{};
    QTest::newRow("absolute-path-as-is") << "/pics/a.jpg" << QStringList{"el.fhText=el.fhText_untranslated=\"\\/pics\\/a.jpg\";", check} << QStringList{} << QStringList{};
    // An address with neither a scheme nor a leading slash is joined to basePath when the page
    // runs, so it is looked up beside the skin.
    QTest::newRow("relative-gets-base") << "images/a.jpg" << QStringList{"el.fhText=el.fhText_untranslated=basePath + \"images\\/a.jpg\";", check}
                                        << QStringList{} << QStringList{};
    // The address is a"b.jpg. Its quote is written as \" because the bare character would close
    // the generated string after the "a".
    QTest::newRow("quote-cannot-end-string") << "a\"b.jpg" << QStringList{"el.fhText=el.fhText_untranslated=basePath + \"a\\\"b.jpg\";"} << QStringList{} << QStringList{};
    // At three characters the picture is still requested, but it is not put on the list of images
    // whose loading is watched.
    QTest::newRow("three-chars-no-check") << "a.j" << QStringList{direct} << QStringList{check} << QStringList{};
    // An empty address names no picture: the element asks for nothing, not for the skin's folder.
    QTest::newRow("empty-no-check-no-folder") << "" << QStringList{"el.fhText=el.fhText_untranslated=\"\";"}
                                              << QStringList{check, "el.fhText=el.fhText_untranslated=basePath + \"\";"} << QStringList{};
    // With a placeholder the address is worked out inside a function, which reloads the picture
    // only when the new address differs from the one last used. The direct update is absent
    // because this function takes its place.
    QTest::newRow("node-placeholder") << "pics/$node.jpg"
        << QStringList{"\tme._ext.fhUpdateImagePlaceholder();", "el.fhUpdateImagePlaceholder = function() {",
                       "\tif (me._ext.fhText != \"pics\\/\"+player.getCurrentNode()+\".jpg\") {", "\t\tme._ext.fhText=\"pics\\/\"+player.getCurrentNode()+\".jpg\";",
                       "\t\tme._ext.fhUpdateImage()"}
        << QStringList{direct} << QStringList{"changenode"};
    // The address asks for both a node and a timer update, yet only the timer listener is
    // expected: each tick works out the whole address again and so picks up a new node too.
    QTest::newRow("timer-covers-all") << "$node/$time.jpg" << QStringList{} << QStringList{direct} << QStringList{"timer"};
}

void TestJsSkinElementExternal::address()
{
    QFETCH(QString, url);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, listeners);
    const SkinSPtr skin = newSkin();
    auto x = external(skin->root, url);
    x->altText = QStringLiteral("It's");
    auto generator = prepared(skin);
    NodeScope scope(generator.get());
    JsSkinElementExternal *e = emitterOf(*generator, x);
    // The scope must be set before creationCode() runs, since the placeholders in the address are
    // replaced through it.
    e->scope = &scope;
    const QStringList lines = e->creationCode();
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    QStringList found;
    for (const QString &line : lines) {
        // Splitting at the apostrophes and taking field 1 leaves the event name:
        // player.addListener('timer', ... gives "timer". Only lines that start with the call are
        // counted, not indented ones.
        if (line.startsWith(QLatin1String("player.addListener('")))
            found << line.section(QLatin1Char('\''), 1, 1);
    }
    QCOMPARE(found, listeners);
    // The apostrophe is escaped although the string stands in double quotes; in JavaScript \' is
    // the same character there.
    QVERIFY(lines.contains(QStringLiteral("el.fhAltText=\"It\\'s\";")));
    // The text update comes last, when everything set by the earlier lines is in place.
    QCOMPARE(lines.last(), QStringLiteral("el.fhUpdateText();"));
    // An ordinary address needs no late sizing; customImage() covers the case that does.
    QVERIFY(e->lateInitCode().isEmpty());
}

void TestJsSkinElementExternal::customImage()
{
    const SkinSPtr skin = newSkin();
    auto hotspot = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    // The address "_custom" is not a file name: it makes the code take the picture, its size and
    // its 3D settings from the hotspot when the page runs.
    auto x = external(hotspot, QStringLiteral("_custom"));
    // Anchor, offsets and border all go into the late positioning code. The x offset is negative
    // and the y offset positive so that both signs are covered.
    x->anchor = 4;
    x->x = -10;
    x->y = 5;
    x->borderWidth = 2;
    auto generator = prepared(skin);
    JsSkinElementExternal *e = emitterOf(*generator, x);
    const QStringList lines = e->creationCode();
    // The generated block is guarded by both the hotspot and its customimage, so its lines are
    // skipped when either is missing.
    QCOMPARE(block(lines, QStringLiteral("if ((hotspot) && (hotspot.customimage)) {"), QStringLiteral("}")),
             (QStringList{"if ((hotspot) && (hotspot.customimage)) {", "\tel.fhText=el.fhText_untranslated=hotspot.customimage;",
                          "\tels.setAttribute('src', hotspot.customimage);", "\tels.style.width=hotspot.customimagewidth + 'px';",
                          "\tels.style.height=hotspot.customimageheight + 'px';", "\tme.fhUse3d = hotspot.use3D;", "\tme.fh3dDistance = hotspot.distance3D;", "}"}));
    // d declared once, assigned the second time.
    QCOMPARE(e->lateInitCode(),
             (QStringList{"if ((hotspot) && (hotspot.customimage)) {", "\tme._ext.style.width=hotspot.customimagewidth + 'px';",
                          "\tme._ext.style.height=hotspot.customimageheight + 'px';", "\tlet d = -10;",
                          "\tme._ext.style.left='calc(50% - ' + ((hotspot.customimagewidth)/2 + 2) +'px' + ((d<0) ? ' - ' : ' + ') + Math.abs(d) + 'px)';",
                          "\td = 5;",
                          "\tme._ext.style.top='calc(50% - ' + ((hotspot.customimageheight)/2 + 2) +'px' + ((d<0) ? ' - ' : ' + ') + Math.abs(d) + 'px)';", "}"}));
    // Scaling none takes the hotspot's size and sets no picture style.
    e->eventHandlerCode();
    // The section is filled by the eventHandlerCode() call above and would lack these lines if it
    // were read earlier.
    const QStringList fit = e->sections.value(JsSection::SizeChanged);
    QVERIFY(fit.contains(QStringLiteral("\tcurrentWidth  = hotspot.customimagewidth;")));
    QVERIFY(!fit.contains(QStringLiteral("img.style.width = currentWidth + 'px';")));
}

// Each row pairs a scaling and an alignment with lines that must or must not appear in the resize
// code. The generated lines are compared as text and are not run.
void TestJsSkinElementExternal::fitting_data()
{
    QTest::addColumn<int>("scaling");
    QTest::addColumn<bool>("neverEnlarge");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // This limits the box to the picture's own width: with a parent of 200 and a picture of 120,
    // parentWidth becomes 120, so later lines cannot stretch the picture beyond it.
    const QString capW = "if (img.naturalWidth < parentWidth) parentWidth = img.naturalWidth;";
    // Alignment 0 pins the picture to the left edge, so there is nothing to scroll to and both
    // scroll lines must be absent.
    QTest::newRow("none-natural-capped") << 0 << true << 0 << QStringList{capW, "currentWidth = img.naturalWidth;", "img.style.width = currentWidth + 'px';", "\timg.style.left='0px';"}
                                         << QStringList{"\tme._ext.scrollLeft=currentWidth;", "\tme._ext.scrollTop=currentHeight;"};
    // The comparison picks the side that runs out first. In a box of 200 by 100 a square picture
    // has the smaller ratio, so its height is set to 100 and the width follows from the ratio.
    // Without neverEnlarge the cap is left out.
    QTest::newRow("min-fits-inside") << 1 << false << 0
        << QStringList{"if (aspectRatioDiv > aspectRatioImg) {", "\tcurrentHeight = parentHeight;", "} else {", "\tcurrentWidth = parentWidth;", "};"} << QStringList{capW};
    // Both sides are taken straight from the parent, so the picture's proportions are not kept.
    QTest::newRow("fill") << 5 << false << 0 << QStringList{"img.style.width=parentWidth + 'px';", "img.style.height=parentHeight + 'px';"} << QStringList{};
    // Negative margins of half the size centre the picture, and the scroll position brings its
    // middle into view. A width of 300 in a box of 100 scrolls to 150 - 50 = 100.
    QTest::newRow("centre-both-scrolls") << 3 << false << 4
        << QStringList{"\timg.style.marginLeft='-' + currentWidth/2 + 'px';", "\timg.style.marginTop='-' + currentHeight/2 + 'px';",
                       "\tme._ext.scrollLeft=currentWidth / 2 - me._ext.clientWidth / 2;", "\tme._ext.scrollTop=currentHeight / 2 - me._ext.clientHeight / 2;"}
        << QStringList{};
    // The picture is pinned to the far edges and the view is scrolled by the full picture size.
    // That is more than can be scrolled, and browsers stop at the end of the range.
    QTest::newRow("bottom-right") << 4 << false << 8
        << QStringList{"\timg.style.right='0px';", "\timg.style.bottom='0px';", "\tme._ext.scrollLeft=currentWidth;", "\tme._ext.scrollTop=currentHeight;"}
        << QStringList{};
}

void TestJsSkinElementExternal::fitting()
{
    QFETCH(int, scaling);
    QFETCH(bool, neverEnlarge);
    QFETCH(int, alignment);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    auto x = external(skin->root, QStringLiteral("images/a.jpg"));
    x->externalScaling = scaling;
    // The row's neverEnlarge value goes in unchanged, so true is the setting that brings the cap
    // on the natural size.
    x->externalEnlarge = neverEnlarge;
    x->externalAlignment = alignment;
    auto generator = prepared(skin);
    JsSkinElementExternal *e = emitterOf(*generator, x);
    e->eventHandlerCode();
    const QStringList lines = e->sections.value(JsSection::SizeChanged);
    // The parent has to be measured first, because the cap and the scaling lines that follow read
    // or change parentWidth.
    QCOMPARE(lines.first(), QStringLiteral("var parentWidth = me._ext.clientWidth;"));
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
}

QTEST_GUILESS_MAIN(TestJsSkinElementExternal)
#include "tst_jsskinelementexternal.moc"
