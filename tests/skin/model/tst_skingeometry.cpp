// Element geometry: anchors, units and borders to canvas pixels and back,
// selection rectangles, hit tests and picking, scroll-area content and the
// positions of skins before version 3.

#include "skin.h"
#include "skinelementabstractrectangle.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinelementmarker.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinfunctions.h"
#include "skintestsupport.h"
#include "skinvocabulary.h"

#include <QtTest>

namespace {

using SkinTest::newSkin;

// Builds an element of the given kind in the parent's skin, sizes it where it can be sized, and
// hangs it under the parent. The returned pointer is cast to Kind without a check, so Kind has to
// match what the number creates: SkinKind::Rectangle with SkinElementRectangle, for example. The
// tests that don't name a size get 100 x 50, which the expected numbers below count on.
template<class Kind = SkinElement>
QSharedPointer<Kind> add(const SkinElementSPtr &parent, int kind, float w = 100, float h = 50)
{
    const SkinElementSPtr e = SkinElement::create(kind, parent->skinPointer());
    // Kinds without a size of their own, such as the marker, fail this cast and w and h are
    // dropped without a message.
    if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
        sized->width = w;
        sized->height = h;
    }
    parent->appendChild(e);
    return e.template staticCast<Kind>();
}

} // namespace

// Each test builds its own skin, so no geometry carries over from one to the next. The expected
// pixels rest on the 640 x 480 canvas that newSkin() gives; another default size would change most
// of the tables.
class tst_SkinGeometry : public QObject
{
    Q_OBJECT
private slots:
    void anchors_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("xUnit");
        QTest::addColumn<double>("x");
        QTest::addColumn<float>("pixelX");
        QTest::addColumn<float>("pixelY");
        // 640 x 480 canvas, 100 x 50 element, y = -5.
        QTest::newRow("anchor-0") << 0 << 0 << 10.0 << 10.0f << -5.0f;
        // The element's centre sits on the canvas centre before the offset is added: (640 - 100) /
        // 2 + 10 = 280 and (480 - 50) / 2 - 5 = 210.
        QTest::newRow("anchor-4-centre") << 4 << 0 << 10.0 << 280.0f << 210.0f;
        // At the right and bottom an offset counts inwards, so x = 10 moves left and y = -5 moves
        // down: 640 - 100 - 10 = 530 and 480 - 50 + 5 = 435.
        QTest::newRow("anchor-8-bottom-right") << 8 << 0 << 10.0 << 530.0f << 435.0f;
        QTest::newRow("percent-x-offset-160") << 0 << 1 << 25.0 << 160.0f << -5.0f;
        // A percentage is first taken of the parent's width, then counted leftwards from the right
        // edge: 640 - 100 - 160 = 380.
        QTest::newRow("anchor-2-percent") << 2 << 1 << 25.0 << 380.0f << -5.0f;
    }
    void anchors()
    {
        QFETCH(int, anchor);
        QFETCH(int, xUnit);
        QFETCH(double, x);
        const SkinSPtr skin = newSkin();
        const auto e = add(skin->root, SkinKind::Image);
        e->anchor = anchor;
        e->setXUnit(xUnit);
        e->x = x;
        e->y = -5;
        QTEST(e->pixelX(), "pixelX");
        QTEST(e->pixelY(), "pixelY");
    }

    // A child's origin lies inside the parent's border: 50 + 2 = 52. Width and height leave the
    // borders out, so the outer rectangle of the 200 x 100 box is 204 x 104.
    void parentBordersMoveTheOrigin()
    {
        const SkinSPtr skin = newSkin();
        const auto box = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, 200, 100);
        box->borderWidth = 2;
        box->x = 50;
        box->y = 50;
        const auto child = add(box, SkinKind::Image);
        QCOMPARE(child->pixelX(), 52.0f);
        QCOMPARE(child->pixelY(), 52.0f);
        QCOMPARE(box->boundingRect(), QRect(50, 50, 204, 104));
        // The margin of a box lies on the left and top only.
        QCOMPARE(box->selectionRect(false), QRect(48, 48, 206, 106));
        // The image has a margin of 2 pixels on each side: it starts at 52 - 2 = 50 and is 100 + 4
        // wide and 50 + 4 high.
        QCOMPARE(child->selectionRect(false), QRect(50, 50, 104, 54));
    }

    // The split values run top, right, bottom, left. While the split is on they replace the common
    // width of 7 on the sides, yet borderWidthAll() still gives 7.
    void splitBorders()
    {
        const SkinSPtr skin = newSkin();
        SkinElementRectangle box(skin);
        box.borderWidth = 7;
        box.splitBorderWidth = true;
        box.borderWidthSplitValues = {1, 2, 3, 4};
        QCOMPARE(box.borderLeft(), 4);
        QCOMPARE(box.borderRight(), 2);
        QCOMPARE(box.borderTop(), 1);
        QCOMPARE(box.borderBottom(), 3);
        QCOMPARE(box.borderLeftRight(), 6);
        QCOMPARE(box.borderTopBottom(), 4);
        QCOMPARE(box.borderWidthAll(), 7);
        box.splitBorderWidth = false;
        // With the split off, the stored side values no longer count and both sides take the
        // common width: 7 + 7 = 14.
        QCOMPARE(box.borderLeftRight(), 14);
        SkinElementImage image(skin);
        QCOMPARE(image.borderLeftRight(), 0);
    }

    // One translucent side is enough for a translucent border. With split colours only the four
    // side colours count: the common colour keeps its alpha of 128, but four opaque sides make the
    // answer false.
    void translucentBorders()
    {
        const SkinSPtr skin = newSkin();
        SkinElementRectangle box(skin);
        QVERIFY(!box.hasTranslucentBorder());
        box.borderColor.setAlpha(128);
        QVERIFY(box.hasTranslucentBorder());
        box.splitBorderColor = true;
        box.borderColorSplitValues = {Qt::red, Qt::red, Qt::red, Qt::red};
        QVERIFY(!box.hasTranslucentBorder());
        box.borderColorSplitValues[2].setAlphaF(0.5);
        QVERIFY(box.hasTranslucentBorder());
    }

    // The way back from anchors(): a canvas pixel goes in and the number to be stored comes out,
    // rounded to whole pixels or to two decimals of a percentage.
    void placingOnTheCanvas_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("xUnit");
        QTest::addColumn<float>("parentWidth"); // 0: the canvas
        QTest::addColumn<float>("canvasX");
        QTest::addColumn<double>("storedX");
        QTest::newRow("whole-pixels") << 0 << 0 << 0.0f << 100.4f << 100.0;
        QTest::newRow("minus-half-away-from-zero") << 0 << 0 << 0.0f << -0.5f << -1.0;
        // 100 of the parent's 300 pixels is 33.333... %, stored as 33.33.
        QTest::newRow("percent-two-decimals") << 0 << 1 << 300.0f << 100.0f << 33.33;
        // The inverse of the right anchor: 640 - 100 - 530 = 10.
        QTest::newRow("right-anchor-counts-leftwards") << 2 << 0 << 0.0f << 530.0f << 10.0;
        QTest::newRow("centre-anchor") << 1 << 0 << 0.0f << 280.0f << 10.0;
    }
    void placingOnTheCanvas()
    {
        QFETCH(int, anchor);
        QFETCH(int, xUnit);
        QFETCH(float, parentWidth);
        QFETCH(float, canvasX);
        QFETCH(double, storedX);
        const SkinSPtr skin = newSkin();
        SkinElementSPtr parent = skin->root;
        // The container stays at 0, so it changes what the percentage is taken of without moving
        // the origin.
        if (parentWidth > 0)
            parent = add(skin->root, SkinKind::Container, parentWidth, 100);
        const auto e = add(parent, SkinKind::Image);
        e->anchor = anchor;
        e->setXUnit(xUnit);
        e->setCanvasX(canvasX);
        QCOMPARE(e->rawX(), storedX);
    }

    // changeXUnit() converts the stored number so that the element stays put: 50 pixels in a
    // parent 200 wide become 25 % and turn back into 50.
    void unitValuesAndConversions()
    {
        const SkinSPtr skin = newSkin();
        const auto parent = add(skin->root, SkinKind::Container, 200, 100);
        const auto e = add(parent, SkinKind::Image);
        e->x = 50;
        e->changeXUnit(1);
        QCOMPARE(e->rawX(), 25.0);
        e->changeXUnit(0);
        QCOMPARE(e->rawX(), 50.0);
        e->setXUnit(1);
        e->x = 10;
        QCOMPARE(e->xPixels(), 20.0);
        // Here canvasLeft() gives the stored 10, not the 20 pixels that xPixels() makes of it.
        QCOMPARE(e->canvasLeft(), 10.0f);
        QCOMPARE(e->xUnitSuffix(), QStringLiteral("%"));
        // Despite its name, setPixelX() stores the number in the current unit: 30 becomes 30 %,
        // which is 60 pixels of the 200.
        e->setPixelX(30);
        QCOMPARE(e->rawX(), 30.0);
        QCOMPARE(e->pixelX(), 60.0f);
        // moveX() does take pixels, whatever the unit: 60 + 5 = 65, stored as 65 / 200 = 32.5 %.
        e->moveX(5);
        QCOMPARE(e->pixelX(), 65.0f);
        QCOMPARE(e->rawX(), 32.5);
    }

    // Without its second argument setWidth() ignores a width of 5 and keeps the old 20, while 5.5
    // is taken. Passing true lets the smaller 3 through.
    void sizes()
    {
        const SkinSPtr skin = newSkin();
        const auto parent = add(skin->root, SkinKind::Container, 300, 200);
        const auto e = add<SkinElementResizable>(parent, SkinKind::Image, 20, 40);
        e->setWidth(5);
        QCOMPARE(e->width, 20.0f);
        e->setWidth(5.5f);
        QCOMPARE(e->width, 5.5f);
        e->setWidth(3, true);
        QCOMPARE(e->width, 3.0f);
        e->widthUnit = SkinUnit::Percent;
        // Unlike setWidth(), this converts to the element's unit: 150 of the parent's 300 pixels
        // are stored as 50 %.
        e->setWidthPixels(150);
        QCOMPARE(e->width, 50.0f);
        QCOMPARE(e->pixelWidth(), 150.0f);
        QCOMPARE(e->percentWidth(), 50.0f);
        e->setHeightPixels(30);
        QCOMPARE(e->height, 30.0f);
        // Kinds without a size of their own: only the root has one.
        const auto marker = add(parent, SkinKind::Mark);
        QCOMPARE(marker->pixelWidth(), 0.0f);
        QCOMPARE(skin->root->pixelWidth(), 640.0f);
        // Percentages follow the canvas at once: the parent's 300 pixels are now 300 / 800 = 37.5
        // %.
        skin->setSize(800, 600);
        QCOMPARE(parent->percentWidth(), 37.5f);
    }

    // A new anchor rewrites the stored offsets so that the pixels stay the same. From (10, 20),
    // anchor 8 needs x = 640 - 100 - 10 = 530 and anchor 4 needs x = 10 - 270 = -260. Anchors
    // outside 0 to 8 leave everything as it was.
    void anchorChangeKeepsThePlace_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<bool>("changes");
        QTest::newRow("to-8") << 8 << true;
        QTest::newRow("to-4") << 4 << true;
        QTest::newRow("nine-ignored") << 9 << false;
        QTest::newRow("negative-ignored") << -1 << false;
    }
    void anchorChangeKeepsThePlace()
    {
        QFETCH(int, anchor);
        QFETCH(bool, changes);
        const SkinSPtr skin = newSkin();
        const auto e = add(skin->root, SkinKind::Image);
        e->x = 10;
        e->y = 20;
        e->setAnchor(anchor);
        QCOMPARE(e->anchor, changes ? anchor : 0);
        QCOMPARE(e->pixelX(), 10.0f);
        QCOMPARE(e->pixelY(), 20.0f);
        QCOMPARE(e->rawX() != 10, changes);
    }

    // A hotspot's rectangle is centred on its point, 10 pixels to each side of (100, 100). It
    // covers 90 to 109, so 109 hits and 110 misses.
    void hotspotAndMarkerRectangles()
    {
        const SkinSPtr skin = newSkin();
        const auto hotspot = add(skin->root, SkinKind::Hotspot);
        hotspot->x = 100;
        hotspot->y = 100;
        QCOMPARE(hotspot->selectionRect(false), QRect(90, 90, 20, 20));
        QVERIFY(hotspot->hitTest(109, 109, true, SkinElementSPtr()));
        QVERIFY(!hotspot->hitTest(110, 110, true, SkinElementSPtr()));

        const auto marker = add<SkinElementMarker>(skin->root, SkinKind::Mark);
        marker->x = 100;
        marker->y = 100;
        marker->normalCloneId = QStringLiteral("nothing");
        QCOMPARE(marker->selectionRect(false), QRect(93, 93, 29, 29));
        // A template is drawn at the marker's point and widens its rectangle.
        const auto pin = add(skin->root, SkinKind::Image, 40, 30);
        pin->id = QStringLiteral("pin");
        marker->activeCloneId = QStringLiteral("pin");
        QCOMPARE(marker->boundingRectWithChildren(false), QRect(100, 100, 40, 30));
        QCOMPARE(marker->boundingRectWithChildren(true), QRect(100, 100, 0, 0));
        // The rectangle unites the marker's own mark with the template. Left and top stay at 93;
        // right and bottom now follow the 40 x 30 pin plus its margin of 2: 100 + 40 + 2 = 142 =
        // 93 + 49 and 100 + 30 + 2 = 132 = 93 + 39.
        QCOMPARE(marker->selectionRect(false), QRect(93, 93, 49, 39));
    }

    // The later sibling lies on top. In a precise pick the container gives way to a rectangle
    // beneath it and is returned only when nothing better is found; a rough pick takes it
    // directly. A locked element is passed over, and where no child is hit the root comes back.
    void picking()
    {
        const SkinSPtr skin = newSkin();
        const auto below = add(skin->root, SkinKind::Rectangle);
        const auto above = add(skin->root, SkinKind::Container);
        QCOMPARE(skin->root->elementAt(20, 20, true, SkinElementSPtr()), SkinElementSPtr(below));
        QCOMPARE(skin->root->elementAt(20, 20, false, SkinElementSPtr()), SkinElementSPtr(above));
        below->guiLock = true;
        QCOMPARE(skin->root->elementAt(20, 20, true, SkinElementSPtr()), SkinElementSPtr(above));
        QCOMPARE(skin->root->elementAt(400, 400, true, SkinElementSPtr()), skin->root);
        // Hidden in the editor: neither the element nor anything inside it.
        below->guiLock = false;
        const auto inside = add(below, SkinKind::Rectangle, 10, 10);
        QCOMPARE(skin->root->elementAt(5, 5, true, SkinElementSPtr()), SkinElementSPtr(inside));
        below->guiHide = true;
        QCOMPARE(skin->root->elementAt(5, 5, true, SkinElementSPtr()), SkinElementSPtr(above));
    }

    // The picture is 10 x 5 on an element of 100 x 50, so one picture pixel covers 10 canvas
    // pixels: x = 10 reads column 1 (opaque) and x = 80 column 8 (transparent). x = 101 lies past
    // the picture but within the selection margin.
    void transparentPixels_data()
    {
        QTest::addColumn<bool>("precise");
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("hit");
        QTest::newRow("opaque-half-precise") << true << 10 << true;
        QTest::newRow("transparent-half-precise") << true << 80 << false;
        QTest::newRow("transparent-half-rough") << false << 80 << true;
        QTest::newRow("margin-reads-transparent") << true << 101 << false;
    }
    void transparentPixels()
    {
        QFETCH(bool, precise);
        QFETCH(int, x);
        const SkinSPtr skin = newSkin();
        const auto image = add<SkinElementImage>(skin->root, SkinKind::Image, 100, 50);
        QImage picture(10, 5, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so the right half has to be cleared before the left
        // is painted.
        picture.fill(Qt::transparent);
        for (int px = 0; px < 5; ++px)
            for (int py = 0; py < 5; ++py)
                picture.setPixel(px, py, qRgba(0, 0, 255, 255));
        image->images[0]->setImage(picture);
        QTEST(image->hitTest(x, 20, precise, SkinElementSPtr()), "hit");
    }

    // The point (200, 20) lies on the child but outside the area, which is 100 wide, so it misses.
    // Naming the area as the last argument lifts its clipping.
    void scrollAreaClipsItsChildren()
    {
        const SkinSPtr skin = newSkin();
        const auto area = add<SkinElementScrollarea>(skin->root, SkinKind::Scrollarea, 100, 100);
        const auto child = add(area, SkinKind::Image, 50, 50);
        child->x = 150;
        QVERIFY(!child->hitTest(200, 20, false, SkinElementSPtr()));
        QVERIFY(child->hitTest(200, 20, false, area));
        child->x = 10;
        QVERIFY(child->hitTest(20, 20, false, SkinElementSPtr()));
    }

    void scrollAreaInnerSize()
    {
        const SkinSPtr skin = newSkin();
        const auto area = add<SkinElementScrollarea>(skin->root, SkinKind::Scrollarea, 200, 150);
        area->y = 100;
        area->borderWidth = 0;
        QCOMPARE(area->innerHeightPixels(), 0.0f);
        const auto first = add(area, SkinKind::Image, 10, 50);
        first->y = 10;
        const auto second = add<SkinElementRectangle>(area, SkinKind::Rectangle, 10, 20);
        second->y = 100;
        // (pixelY, pixelHeight, borderTopBottom) of (110, 50, 0) and (200, 20, 2).
        QCOMPARE(first->pixelY(), 110.0f);
        QCOMPARE(second->pixelY(), 200.0f);
        QCOMPARE(second->borderTopBottom(), 2);
        // The lowest child decides, measured from the area's top: the second ends at 100 + 20 + 2
        // = 122, and the result is one less.
        QCOMPARE(area->innerHeightPixels(), 121.0f);
        // A set unit overrides the measured content: 50 % of the area's 150 is 75, raw CSS falls
        // back to the area's own 150 whatever number is stored, and pixels take the 50 as it is.
        area->innerHeightUnit = SkinUnit::Percent;
        area->innerHeight = 50;
        QCOMPARE(area->innerHeightPixels(), 75.0f);
        area->innerHeightUnit = SkinUnit::RawCss;
        QCOMPARE(area->innerHeightPixels(), 150.0f);
        area->innerHeightUnit = SkinUnit::Pixels;
        QCOMPARE(area->innerHeightPixels(), 50.0f);
    }

    // The element outlives its skin. Its parent link is cleared before the skin goes at the end of
    // the block, so it has nothing left to measure against: sizes and origins read 0, hits fail,
    // and setPixelX() leaves x unchanged.
    void destroyedSkinHasNoGeometry()
    {
        SkinElementSPtr orphan;
        {
            const SkinSPtr skin = newSkin();
            orphan = add(skin->root, SkinKind::Image);
            orphan->parent.clear();
        }
        QCOMPARE(orphan->pixelWidth(), 0.0f);
        QCOMPARE(orphan->anchorOriginX(), 0.0f);
        QVERIFY(!orphan->hitTest(0, 0, false, SkinElementSPtr()));
        QVERIFY(orphan->elementAt(0, 0, false, SkinElementSPtr()).isNull());
        orphan->setPixelX(44);
        QCOMPARE(orphan->rawX(), 0.0);
    }

    // The rectangle is changed in place and shrunk around its centre to width / height = ratio: at
    // 1.0, 200 x 100 becomes 100 x 100 starting at x = 50. A fresh copy is needed for the second
    // call.
    void fitToAspectRatio()
    {
        const SkinSPtr skin = newSkin();
        const auto e = add<SkinElementResizable>(skin->root, SkinKind::Svg, 200, 100);
        QRect r = e->boundingRect();
        e->fitToAspectRatio(r, 1.0);
        QCOMPARE(r, QRect(50, 0, 100, 100));
        r = e->boundingRect();
        e->fitToAspectRatio(r, 2.0);
        QCOMPARE(r, QRect(0, 0, 200, 100));
    }

    void legacyPositions_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<int>("parentBorder"); // -1: the parent is the root
        QTest::addColumn<int>("ownBorder");    // -1: no border kind
        QTest::addColumn<double>("expected");
        // Half the parent's border of 4, as a percentage of the 204 pixels that the old width came
        // to. The row below takes it off and rescales to the 200 of today: (10 - 0.98) * 204 / 200
        // = 9.2.
        const double l = 4.0 / 204 * 100 * 0.5;
        QTest::newRow("pixels-top-left-no-borders") << 0 << false << -1 << -1 << 10.0;
        QTest::newRow("pixels-both-borders-3") << 0 << false << 3 << 3 << 7.0;
        QTest::newRow("percent-parent-border-4") << 0 << true << 4 << -1 << (10 - l) * 204 / 200;
        // The old offset ran from the parent's centre to the element's left edge, the new one runs
        // from centre to centre: 10 + 50 / 2 = 35.
        QTest::newRow("centre-ignores-borders") << 4 << false << 3 << 3 << 35.0;
        // The old offset ran rightwards from the parent's right edge to the element's left edge.
        // Counted inwards between the right edges, that is -(10 + 50) = -60.
        QTest::newRow("bottom-right-50-wide") << 8 << false << -1 << -1 << -60.0;
    }
    void legacyPositions()
    {
        QFETCH(int, anchor);
        QFETCH(bool, percent);
        QFETCH(int, parentBorder);
        QFETCH(int, ownBorder);
        const SkinSPtr skin = newSkin();
        SkinElementSPtr parent = skin->root;
        if (parentBorder >= 0) {
            const auto box = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, 200, 100);
            box->borderWidth = parentBorder;
            parent = box;
        }
        const auto e = add<SkinElementResizable>(parent, ownBorder >= 0 ? SkinKind::Rectangle : SkinKind::Image, 50, 20);
        // Images fail this cast, so the -1 that stands for "no border kind" is never stored as a
        // width.
        if (auto *box = dynamic_cast<SkinElementAbstractRectangle *>(e.data()))
            box->borderWidth = ownBorder;
        e->anchor = anchor;
        e->setXUnit(percent ? SkinUnit::Percent : SkinUnit::Pixels);
        // Anchor, unit, size and borders have to be set by now, because the conversion depends on
        // them.
        e->setLegacyX(10);
        QFETCH(double, expected);
        QCOMPARE(e->rawX(), expected);
    }

    // Migration rewrites the expressions inside logic blocks along with the element. The test
    // keeps its own pointers to both expressions and reads the new values through them.
    void legacyGeometryOfBlocks()
    {
        const SkinSPtr skin = newSkin();
        const auto box = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, 100, 50);
        box->borderWidth = 2;
        box->anchor = 8;
        auto position = SkinElementLogicBlockSPtr::create(box, SkinLogicProperty::Position);
        auto where = SkinElementLogicExpressionSPtr::create(position.data(), 0);
        where->newValue = QStringLiteral("500/400");
        position->appendExpression(where);
        box->logicBlocks.append(position);
        auto size = SkinElementLogicBlockSPtr::create(box, SkinLogicProperty::Size);
        auto big = SkinElementLogicExpressionSPtr::create(size.data(), 1);
        big->newValue = QStringLiteral("120/60");
        size->appendExpression(big);
        box->logicBlocks.append(size);
        migrateLegacyGeometry(box, false);
        // The old width held the left border; block positions lose the anchor origin.
        QCOMPARE(box->width, 98.0f);
        QCOMPARE(box->height, 48.0f);
        // With the narrowed box and anchor 8, the old left and top edges become inward offsets:
        // 640 - 98 - 500 = 42 and 480 - 48 - 400 = 32.
        QCOMPARE(where->newValue, QStringLiteral("42/32"));
        // Sizes in blocks lose the border of 2 just as the box itself does.
        QCOMPARE(big->newValue, QStringLiteral("118/58"));
    }
};

QTEST_MAIN(tst_SkinGeometry)
#include "tst_skingeometry.moc"
