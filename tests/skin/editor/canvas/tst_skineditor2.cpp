// The skin canvas, offscreen: pixels read from grab() for the grid kinds,
// the off-canvas frame and outside colour, the selection, active and
// highlight marks at several zooms and preview states, the element kinds,
// hidden subtrees and scroll-area clipping; timer labels; the skin and the
// selection rendered into images.

#include "../../../support/residentmemory.h"
#include "../../model/document/skindocumenttestsupport.h"

#include "fhskincontroller.h"
#include "fhskinimage.h"
#include "skineditor2.h"
#include "skinelementabstractrectangle.h"
#include "skinelementcloner.h"
#include "skinelementcontainer.h"
#include "skinelementimage.h"
#include "skinelementmarker.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinelementseekbar.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinvocabulary.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QColor gridGrey(Qt::lightGray);

// One document with its controller and its canvas, new for each use. The members are built in the
// order they stand in, since the controller needs the document and the canvas needs both; they are
// destroyed in reverse, so the canvas goes first. Nothing here has a parent widget: the unique_ptr
// owns the canvas.
struct Canvas {
    SkinModel2SPtr document = SkinDocTest::newDocument();
    QSharedPointer<FhSkinController> controller{new FhSkinController(document, nullptr)};
    std::unique_ptr<SkinEditor2> canvas{new SkinEditor2(controller, document, nullptr)};

    // The grid is off unless a test asks for one. Tests that expect a plain white or a coloured
    // pixel would otherwise depend on where the dots and lines of the grid fall.
    Canvas(int grid = 0)
    {
        document->grid = grid;
        canvas->slotUpdateEditor();
    }
    // To be called after elements are added or their geometry changes: the content bounds are
    // computed first, and the canvas then takes its content, zoom and size from the changed
    // document. The zoom is set on every call, so a plain refresh() after refresh(2.0) goes back
    // to 1. Where only the look of an element changes, the tests get by with canvas->update().
    void refresh(double zoom = 1.0)
    {
        document->updateContentBounds();
        canvas->slotUpdateEditor();
        canvas->zoomFactor = zoom;
        canvas->applyCanvasSize();
    }
    QImage grab() const { return canvas->grab().toImage(); }
    // Renders the whole canvas for one pixel, and so shows changes made since the last call. Tests
    // that read many pixels of one state take grab() once and keep the image.
    QColor at(int x, int y) const { return grab().pixelColor(x, y); }
};

// The longest run of pixels of the colour along the row, in [from, to).
int runOf(const QImage &image, int y, int from, int to, const QColor &color)
{
    int best = 0, run = 0;
    for (int x = from; x < to; ++x) {
        // One pixel of another colour sets the run back to 0. With two matching pixels, a gap and
        // three more, run goes 1, 2, 0, 1, 2, 3 and the result is 3. Taking the maximum at each
        // step also counts a run that reaches the end of the range.
        run = image.pixelColor(x, y) == color ? run + 1 : 0;
        best = qMax(best, run);
    }
    return best;
}

} // namespace

class TestSkinEditor2 : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the settings that the tests write stay isolated during
    // all of them.
    FhTest::IsolatedSettings settings;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A fixed family and pixel size keep the text about equally large whatever font the
        // desktop is set to. The row limits in textVerticalAlignment and the search areas for text
        // ink count on that.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
    }
    // Runs before every test function and every data row, so a background colour stored by one row
    // is not seen by the next.
    void init() { settings.clear(); }

    void grid_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("shift"); // an element that far left and up, off-canvas shown
        QTest::addColumn<QPoint>("on");
        QTest::addColumn<QPoint>("off");
        // Grid 1 draws a line at each fifth pixel: x = 25 is on one, while 27 is between two. The
        // row y = 102 is no multiple of 5 either, so no horizontal line can cover the second
        // probe.
        QTest::newRow("1-lines-every-5") << 1 << 0 << QPoint(25, 102) << QPoint(27, 102);
        QTest::newRow("2-dots-from-corner") << 2 << 0 << QPoint(40, 100) << QPoint(41, 100);
        QTest::newRow("3-dots-from-corner") << 3 << 0 << QPoint(42, 102) << QPoint(42, 101);
        // The element at (-3, -3) moves the skin's origin to canvas pixel (3, 3). The dots still
        // count from the canvas corner: (40, 100) has one, while (43, 101), which is (40, 98) from
        // the origin and would have one if they counted from there, has none.
        QTest::newRow("2-dots-ignore-origin") << 2 << 3 << QPoint(40, 100) << QPoint(43, 101);
        QTest::newRow("3-dots-ignore-origin") << 3 << 3 << QPoint(42, 102) << QPoint(43, 101);
        // Lines do follow the origin: 43 - 3 = 40 is a multiple of 4, and 44 - 3 = 41 is not. The
        // row is 101 - 3 = 98, between two horizontal lines. The next two rows work alike, with 53
        // - 3 = 50 for grid 10 and 43 - 3 = 40 for the five-pixel lines of grid 1.
        QTest::newRow("4-lines-through-origin") << 4 << 3 << QPoint(43, 101) << QPoint(44, 101);
        QTest::newRow("10-lines-through-origin") << 10 << 3 << QPoint(53, 101) << QPoint(50, 101);
        QTest::newRow("1-lines-through-origin") << 1 << 3 << QPoint(43, 101) << QPoint(45, 101);
        // A negative "on" point means that no pixel has to show the grid colour; just the second
        // probe is read.
        QTest::newRow("0-none") << 0 << 0 << QPoint(-1, -1) << QPoint(25, 102);
    }
    void grid()
    {
        QFETCH(int, grid);
        QFETCH(int, shift);
        QFETCH(QPoint, on);
        QFETCH(QPoint, off);
        Canvas c(grid);
        // A single 1x1 container beyond the top left corner is enough to move the origin, but only
        // with the off-canvas area shown.
        if (shift) {
            SkinDocTest::add<SkinElementContainer>(c.document->root, SkinKind::Container, "far", -shift, -shift, 1, 1);
            c.document->showOffCanvas = true;
        }
        c.refresh();
        QCOMPARE(c.canvas->canvasOffset(), QPoint(shift, shift));
        const QImage image = c.grab();
        if (on.x() >= 0)
            QCOMPARE(image.pixelColor(on), gridGrey);
        QVERIFY(image.pixelColor(off) != gridGrey);
        QCOMPARE(c.canvas->gridSize, grid);
    }

    void offCanvasFrameAndOutside_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<QColor>("outside");
        QTest::newRow("white-darker") << "white" << QColor(Qt::white).darker(120);
        // Black needs a fixed colour, because lighter() scales the brightness and black times any
        // factor stays black.
        QTest::newRow("black-dark-grey") << "black" << QColor(Qt::darkGray);
        QTest::newRow("dark-grey-lighter") << "#7f7f7f" << QColor("#7f7f7f").lighter(150);
    }
    void offCanvasFrameAndOutside()
    {
        QFETCH(QString, background);
        QFETCH(QColor, outside);
        QSettings().setValue("skineditor/canvasbgcolor", background);
        Canvas c;
        c.document->marginLeft = 30;
        SkinDocTest::add<SkinElementContainer>(c.document->root, SkinKind::Container, "far", -50, -40, 10, 10);
        c.document->showOffCanvas = true;
        c.refresh();
        QCOMPARE(c.canvas->canvasOffset(), QPoint(50, 40));
        // The new skin is 640x480. The container 50 to the left and 40 above adds to that: 640 +
        // 50 = 690 and 480 + 40 = 520.
        QCOMPARE(c.canvas->size(), QSize(690, 520)); // grown left and up
        const QImage image = c.grab();
        // x = 20 is left of the skin area, which starts at 50. Both sides go through rgba()
        // because QColor compares 16-bit channels, and darker() or lighter() can give values that
        // an 8-bit pixel cannot hold exactly.
        QCOMPARE(image.pixelColor(20, 400).rgba(), outside.rgba());
        QCOMPARE(image.pixelColor(50, 200), QColor(255, 204, 0)); // frame of the skin area
        QCOMPARE(image.pixelColor(300, 40), QColor(255, 204, 0));
        QCOMPARE(image.pixelColor(300, 300).rgba(), QColor(background).rgba());
        // The margin of 30 counts from the skin's origin at x = 50, so its line is at 80 and not
        // at 30.
        QCOMPARE(image.pixelColor(80, 300), QColor(255, 0, 0)); // margin from the shifted origin
        QCOMPARE(SkinEditor2::outsideColor(QColor(background)).rgba(), outside.rgba());
    }

    // The background setting is read once a paint: the next paint follows a
    // change, for the canvas and for the containers' outlines drawn on it.
    void backgroundFollowsTheSettingFromPaintToPaint_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("white-then-black") << "white" << "black";
        QTest::newRow("black-then-white") << "black" << "white";
    }
    void backgroundFollowsTheSettingFromPaintToPaint()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QSettings().setValue("skineditor/canvasbgcolor", first);
        Canvas c;
        SkinDocTest::add<SkinElementContainer>(c.document->root, SkinKind::Container, "box", 100, 100, 200, 100);
        c.refresh();
        // Adding the canvas offset turns a place in the document into a place in the grabbed
        // image, at zoom 1.
        const QPoint corner = QPoint(100, 100) + c.canvas->canvasOffset();
        QImage image = c.grab();
        // Below the box, which ends at y = 200, so this pixel has nothing but the background.
        QCOMPARE(image.pixelColor(200, 300).rgba(), QColor(first).rgba());
        QSettings().setValue("skineditor/canvasbgcolor", second);
        c.refresh();
        image = c.grab();
        QCOMPARE(image.pixelColor(200, 300).rgba(), QColor(second).rgba());
        // The dotted top edge contrasts with the background now shown.
        const int ground = qGray(QColor(second).rgb());
        // The edge is dotted, so any single pixel of it may be a gap that shows the background.
        // The test takes the largest grey difference over the 200 pixels of the edge: on white,
        // some pixel has to be darker than 255 - 64 = 191, on black some pixel has to be lighter
        // than 64.
        int contrast = 0;
        for (int x = corner.x(); x < corner.x() + 200; ++x)
            contrast = qMax(contrast, qAbs(qGray(image.pixelColor(x, corner.y()).rgb()) - ground));
        QVERIFY2(contrast > 64, qPrintable(QString::number(contrast)));
    }

    void openedContainer()
    {
        Canvas c;
        auto box = SkinDocTest::add<SkinElementContainer>(c.document->root, SkinKind::Container, "box", 100, 100, 200, 100);
        auto inner = SkinDocTest::add<SkinElementRectangle>(box, SkinKind::Rectangle, "inner", 10, 10, 50, 20);
        inner->backgroundColor = QColor(0, 0, 255);
        // A child reaching past the container's right edge widens the canvas.
        auto spill = SkinDocTest::add<SkinElementRectangle>(box, SkinKind::Rectangle, "spill", 250, 10, 50, 20);
        spill->backgroundColor = QColor(0, 0, 255);
        auto outer = SkinDocTest::add<SkinElementRectangle>(c.document->root, SkinKind::Rectangle, "outer", 0, 0, 90, 90);
        outer->backgroundColor = QColor(0, 255, 0);
        c.document->marginTop = 20;
        c.document->setOpenedContainer(box);
        c.refresh();
        // The canvas corner shows the container's corner.
        QCOMPARE(c.canvas->canvasOffset(), QPoint(-100, -100));
        // The height is that of the container, 100. The width is not its 200 but reaches to the
        // right end of the child that spills over, 250 + 50 = 300.
        QCOMPARE(c.canvas->size(), QSize(300, 100));
        const QImage image = c.grab();
        QCOMPARE(image.pixelColor(0, 50), QColor(255, 204, 0));  // frame around the container
        QCOMPARE(image.pixelColor(200, 50), QColor(255, 204, 0));
        QCOMPARE(image.pixelColor(30, 20), QColor(0, 0, 255));   // its child
        QCOMPARE(image.pixelColor(270, 20), QColor(0, 0, 255));  // drawn outside the container too
        // Right of the container's 200 pixels and below the spilling child, so neither of them
        // covers the outside colour here.
        QCOMPARE(image.pixelColor(230, 80).rgba(), QColor(Qt::white).darker(120).rgba()); // outside colour
        // With marginTop at 20, this is where a margin line counted from the canvas corner would
        // run.
        QVERIFY(image.pixelColor(100, 20) != QColor(255, 0, 0)); // no margin line
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(image.pixelColor(x, 60) != QColor(0, 255, 0)); // the container alone is drawn
    }

    void containerDotted()
    {
        Canvas c;
        SkinDocTest::add<SkinElementContainer>(c.document->root, SkinKind::Container, "box", 100, 100, 100, 50);
        c.refresh();
        const QImage image = c.grab();
        int grey = 0, white = 0;
        // Leaves out two pixels at either end, where the vertical edges meet the row. Of the 96
        // pixels read, more than 10 have to be grey and more than 10 white: a solid line fails on
        // the white count and a missing line on the grey one.
        for (int x = 102; x < 198; ++x) {
            const QColor p = image.pixelColor(x, 100);
            grey += p.red() < 200 && p.red() == p.green();
            white += p == QColor(Qt::white);
        }
        QVERIFY2(grey > 10 && white > 10, qPrintable(QStringLiteral("%1 %2").arg(grey).arg(white)));
    }

    void selectionMarks_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QColor>("color");
        QTest::newRow("normal-red") << 0 << false << QColor(255, 0, 0);
        QTest::newRow("mouse-over-blue") << 1 << false << QColor(38, 117, 197);
        QTest::newRow("pressed-green") << 2 << false << QColor(91, 161, 73);
        QTest::newRow("inside-locked-grey") << 0 << true << QColor(Qt::lightGray);
    }
    void selectionMarks()
    {
        QFETCH(int, state);
        QFETCH(bool, locked);
        QFETCH(QColor, color);
        Canvas c;
        // Placed at (0, 0), so the coordinates of the children within the box are canvas
        // coordinates as well. It also carries the lock: the last row locks this parent and not
        // the selected rectangles, and still expects their marks in grey.
        auto box = SkinDocTest::add<SkinElementContainer>(c.document->root, SkinKind::Container, "box", 0, 0, 600, 400);
        box->guiLock = locked;
        auto r = SkinDocTest::add<SkinElementRectangle>(box, SkinKind::Rectangle, "r", 100, 100, 50, 50);
        auto a = SkinDocTest::add<SkinElementRectangle>(box, SkinKind::Rectangle, "a", 300, 100, 50, 50);
        c.document->addToSelection(r);
        c.document->addToSelection(a);
        // Both rectangles are selected but only this one is active, so one image shows the thin
        // and the thick outline side by side.
        c.document->setActiveElement(a);
        c.canvas->previewState = state;
        c.refresh();
        const QImage image = c.grab();
        // selectionRect of a 50x50 rectangle with border 1: (98, 98, 54, 54).
        QCOMPARE(image.pixelColor(98, 125), color);
        // Exactly 1, not at least 1: a wider line here would make the two kinds of selection look
        // the same.
        QCOMPARE(runOf(image, 125, 90, 110, color), 1); // not active: width 1
        QVERIFY(runOf(image, 125, 290, 310, color) >= 2); // active: width 2
        // The top edge of the active outline lies at y = 98 and starts at x = 298. A column
        // crossing that row would add only its width of a few pixels, so a run of 20 needs a mark
        // that goes along the edge.
        QVERIFY(runOf(image, 98, 290, 360, color) >= 20); // active corners
    }

    void highlightWidth_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zoom-0.5-hairline") << 0.5 << 1;
        QTest::newRow("zoom-1-two") << 1.0 << 2;
        // Above zoom 1 the width grows faster than the zoom: six skin pixels at zoom 3 are 6 * 3 =
        // 18 on the screen, against 2 at zoom 1.
        QTest::newRow("zoom-3-six-skin-px") << 3.0 << 18;
    }
    void highlightWidth()
    {
        QFETCH(double, zoom);
        QFETCH(int, pixels);
        Canvas c;
        auto r = SkinDocTest::add<SkinElementRectangle>(c.document->root, SkinKind::Rectangle, "r", 100, 100, 50, 50);
        // Without border and background, nothing but the highlight is drawn at the edge, and the
        // counted run is its width alone.
        r->borderWidth = 0;
        r->backgroundEnabled = false;
        c.document->highlightedElement = r;
        c.refresh(zoom);
        const QImage image = c.grab();
        // The row through the middle of the rectangle, and a range around its left edge, both
        // scaled with the zoom. At zoom 3 this is row 375 from 240 to 330, with the edge at 300;
        // at 0.5 it is row 62 from 40 to 55, with the edge at 50.
        const int y = int(125 * zoom);
        QCOMPARE(runOf(image, y, int(80 * zoom), int(110 * zoom), QColor(113, 250, 252)), pixels);
    }

    void elementKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<QColor>("color");
        QTest::newRow("rectangle-background") << int(SkinKind::Rectangle) << QPoint(150, 125) << QColor(10, 200, 30);
        QTest::newRow("rectangle-border") << int(SkinKind::Rectangle) << QPoint(100, 125) << QColor(0, 0, 0);
        QTest::newRow("text-background") << int(SkinKind::Text) << QPoint(103, 147) << QColor(10, 200, 30);
        QTest::newRow("hotspot-target") << int(SkinKind::Hotspot) << QPoint(108, 100) << QColor(0, 0, 0);
    }
    void elementKinds()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, probe);
        QFETCH(QColor, color);
        Canvas c;
        const SkinElementSPtr e = SkinDocTest::add(c.document->root, kind, "e", 100, 100, 100, 50);
        // Kinds not derived from the rectangle class are left as they are, so their row probes a
        // mark that the canvas draws by itself.
        if (auto *rect = dynamic_cast<SkinElementAbstractRectangle *>(e.data()))
            rect->backgroundColor = QColor(10, 200, 30);
        c.refresh();
        QCOMPARE(c.at(probe.x(), probe.y()), color);
    }

    // Every kind is drawn where its geometry puts it, whatever its unit and
    // anchor: an element at a percentage of its parent anchored bottom
    // right draws the same pixels as one at that place in pixels from the
    // top left, and a click there selects it.
    void samePlaceAnyUnitAndAnchor_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {SkinKind::Container, SkinKind::Rectangle, SkinKind::Text, SkinKind::Image, SkinKind::Button,
                         SkinKind::Scrollarea, SkinKind::Cloner, SkinKind::Hotspot, SkinKind::Mark, SkinKind::Timer,
                         SkinKind::Video, SkinKind::Pdf, SkinKind::Code, SkinKind::Map, SkinKind::External,
                         SkinKind::Lottie, SkinKind::Seekbar})
            QTest::newRow(qPrintable(SkinVocabulary::keyword(SkinEnum::ElementKind, kind))) << kind;
    }
    void samePlaceAnyUnitAndAnchor()
    {
        QFETCH(int, kind);
        const auto place = [kind](Canvas &c, bool anchored) {
            const SkinElementSPtr e = SkinDocTest::add(c.document->root, kind, "e", 0, 0, 60, 40);
            // Matches buttons as well as images. They get a red picture in the first two slots, as
            // without one there might be nothing to compare.
            if (auto *image = dynamic_cast<SkinElementImage *>(e.data())) {
                QImage picture(8, 8, QImage::Format_ARGB32);
                picture.fill(QColor(255, 0, 0));
                auto record = FhSkinImageSPtr(new FhSkinImage);
                record->setImage(picture);
                image->images = {record, record};
            }
            if (anchored) {
                e->anchor = 8; // bottom right
                e->setXUnit(SkinUnit::Percent);
                e->setYUnit(SkinUnit::Percent);
                e->x = 10;
                e->y = 10;
            }
            return e;
        };
        // An untouched canvas for reference: two canvases that draw nothing would be equal too, so
        // the test first checks that the element leaves pixels that this one lacks.
        Canvas blank;
        blank.refresh();
        Canvas anchored;
        const SkinElementSPtr a = place(anchored, true);
        anchored.refresh();
        Canvas plain;
        const SkinElementSPtr p = place(plain, false);
        // Takes the place that the percentages and the anchor work out to and sets it as plain
        // numbers on the second canvas. What is compared after that is only how both are drawn.
        p->x = a->pixelX();
        p->y = a->pixelY();
        plain.refresh();
        QCOMPARE(p->boundingRect(), a->boundingRect());
        // Grabbed before the click below, since the click selects the element and the marks of the
        // selection would change the image.
        const QImage drawn = anchored.grab();
        QVERIFY2(drawn != blank.grab(), "the element draws something");
        QVERIFY(drawn == plain.grab());

        const QPoint centre = a->boundingRect().center() + anchored.canvas->canvasOffset(); // at zoom 1
        QTest::mouseClick(anchored.canvas.get(), Qt::LeftButton, Qt::NoModifier, centre);
        QVERIFY(anchored.document->isSelected(a));
    }

    void placeholders_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("video") << int(SkinKind::Video);
        QTest::newRow("pdf") << int(SkinKind::Pdf);
        QTest::newRow("code") << int(SkinKind::Code);
        QTest::newRow("map") << int(SkinKind::Map);
        QTest::newRow("external") << int(SkinKind::External);
        QTest::newRow("lottie") << int(SkinKind::Lottie);
    }
    void placeholders()
    {
        QFETCH(int, kind);
        Canvas c;
        const SkinElementSPtr e = SkinDocTest::add(c.document->root, kind, "e", 100, 100, 128, 128);
        c.refresh();
        const QImage picture(SkinEditor2::placeholderPicture(*e));
        QVERIFY(!picture.isNull());
        // The pattern starts at the element's corner: its colours show inside.
        const QImage image = c.grab();
        // Collects the colours along one row well inside the element. The colour of the picture's
        // first pixel has to be among them, and a second colour as well, so a flat fill in the
        // right colour does not pass.
        QSet<QRgb> seen;
        for (int x = 110; x < 180; ++x)
            seen.insert(image.pixel(x, 150));
        QVERIFY(seen.contains(picture.pixel(0, 0)));
        QVERIFY(seen.size() >= 2);
    }

    void textColourOpaque()
    {
        Canvas c;
        auto t = SkinDocTest::add<SkinElementText>(c.document->root, SkinKind::Text, "t", 10, 10, 300, 60);
        t->text = QStringLiteral("MMMMMMMM");
        // The alpha of 50 is what the test is about. Blended over white it would give about (244,
        // 205, 205); the canvas is expected to draw the full (200, 0, 0) instead.
        t->textColor = QColor(200, 0, 0, 50);
        t->backgroundEnabled = false;
        t->borderWidth = 0;
        t->textAlign = 0;
        c.refresh();
        const QImage image = c.grab();
        bool opaqueRed = false;
        // A pixel at the edge of a letter is blended with the background, so the search goes on
        // until it meets one inside a stroke, which has the plain colour.
        for (int y = 10; y < 40 && !opaqueRed; ++y) {
            for (int x = 10; x < 200 && !opaqueRed; ++x)
                opaqueRed = image.pixelColor(x, y) == QColor(200, 0, 0);
        }
        QVERIFY(opaqueRed);
    }

    // A text draws the font the tour gives it: its own CSS over its font
    // setting, its inner CSS over both.
    void cssFontOnTheCanvas_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<int>("settingSize"); // of the text drawn beside it, 0: default font
        QTest::addColumn<int>("settingWeight");
        QTest::addColumn<bool>("same");
        QTest::newRow("own-size-as-setting") << "font-size: 30px" << "" << 30 << 13 << true;
        QTest::newRow("own-bold-as-setting") << "font-weight: bold; font-size: 24px" << "" << 24 << 1 << true;
        QTest::newRow("own-shorthand-as-setting") << "font: bold 24px sans-serif" << "" << 24 << 1 << true;
        QTest::newRow("inner-over-own") << "font-size: 12px" << "font-size: 30px" << 30 << 13 << true;
        QTest::newRow("own-family-changes-the-text") << "font-family: 'DejaVu Serif'" << "" << 0 << 13 << false;
    }
    void cssFontOnTheCanvas()
    {
        QFETCH(QString, css);
        QFETCH(QString, inner);
        QFETCH(int, settingSize);
        QFETCH(int, settingWeight);
        QFETCH(bool, same);
        // Draws the same word on a fresh canvas, styled either by CSS or by the font settings.
        // With a size of 0 the element keeps its default font, and the weight passed along is not
        // used.
        const auto draw = [](const QString &own, const QString &ownInner, int size, int weight) {
            Canvas c;
            auto t = SkinDocTest::add<SkinElementText>(c.document->root, SkinKind::Text, "t", 10, 10, 400, 60);
            t->text = QStringLiteral("Halvora");
            t->cssStyles = own;
            t->cssStylesInner = ownInner;
            if (size > 0) {
                t->defaultFont = false;
                t->fontSize = size;
                t->fontWeight = weight;
            }
            c.refresh();
            return c.grab();
        };
        const QImage styled = draw(css, inner, 0, 13);
        const QImage set = draw(QString(), QString(), settingSize, settingWeight);
        // Compares whole images, so size, weight and position of the text all have to agree. The
        // row with another family expects a difference from the default font, which shows that the
        // CSS is read at all.
        QCOMPARE(styled == set, same);
    }

    void imageAndButtonStates_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("withOver");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("image-ignores-state") << int(SkinKind::Image) << 1 << true << QColor(255, 0, 0);
        QTest::newRow("button-over") << int(SkinKind::Button) << 1 << true << QColor(0, 255, 0);
        QTest::newRow("button-pressed-no-active-shows-over") << int(SkinKind::Button) << 2 << true << QColor(0, 255, 0);
        QTest::newRow("button-pressed-none-shows-normal") << int(SkinKind::Button) << 2 << false << QColor(255, 0, 0);
    }
    void imageAndButtonStates()
    {
        QFETCH(int, kind);
        QFETCH(int, state);
        QFETCH(bool, withOver);
        QFETCH(QColor, shown);
        Canvas c;
        const SkinElementSPtr e = SkinDocTest::add(c.document->root, kind, "e", 50, 50, 40, 40);
        auto *image = static_cast<SkinElementImage *>(e.data());
        auto picture = [](const QColor &color) {
            QImage img(8, 8, QImage::Format_ARGB32);
            img.fill(color);
            auto record = FhSkinImageSPtr(new FhSkinImage);
            record->setImage(img);
            return record;
        };
        // A new image element already has a record in its list. It is cleared so that the pictures
        // added next are the first ones, starting with the one for the normal state.
        image->images.clear();
        image->images << picture(QColor(255, 0, 0));
        // Without a picture for mouse-over the slot is still there, but holds an empty record. The
        // canvas has to pass over that record and show the normal picture, not just cope with a
        // short list.
        if (kind == SkinKind::Button)
            image->images << (withOver ? picture(QColor(0, 255, 0)) : FhSkinImageSPtr(new FhSkinImage));
        c.canvas->previewState = state;
        c.refresh();
        QCOMPARE(c.at(70, 70), shown);
    }

    // Pictures read from a skin's bytes are decoded for the size the canvas
    // shows them at, when it shows them, and once while that size holds: a
    // dozen screen-sized pictures shown as small buttons hold a few kilobytes
    // each, not 24 MB, and a nudge of them all decodes nothing again.
    void picturesDecodedAtTheirShownSize()
    {
        constexpr int count = 12;
        QImage big(3000, 2000, QImage::Format_ARGB32);
        big.fill(QColor(0, 0, 255));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(big.save(&buffer, "PNG"));
        // Frees the decoded original before the memory is measured. Released later, its 24 MB
        // would be taken off the growth and hide part of what the canvas holds.
        big = QImage();
        Canvas c;
        const qint64 before = residentKiB();
        QList<SkinElementSPtr> elements;
        // Each element is 60 wide and they stand 70 apart, so the pictures do not overlap.
        for (int i = 0; i < count; ++i) {
            const SkinElementSPtr e =
                SkinDocTest::add(c.document->root, SkinKind::Image, QStringLiteral("pic%1").arg(i), 10 + 70 * i, 20, 60, 40);
            auto *image = static_cast<SkinElementImage *>(e.data());
            image->images.first()->loadFromData(png, QStringLiteral("pic.png"));
            elements << e;
        }
        c.refresh();
        const QImage shown = c.grab();
        const qint64 grown = residentKiB() - before;
        // The centre of the sixth picture: it starts at 10 + 70 * 5 = 360 and is 60 wide, so its
        // middle is at x = 390, and 20 + 40 / 2 = 40 is the middle row.
        QCOMPARE(shown.pixelColor(10 + 70 * 5 + 30, 40), QColor(0, 0, 255));
        // Decoded whole and kept, the pictures took 24 MB each.
        QVERIFY2(grown < 3 * 24 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(grown)));
        // A reference to the record the element holds, so the checks further down see what later
        // paints do to it.
        const FhSkinImage &first = *static_cast<SkinElementImage *>(elements.first().data())->images.first();
        QCOMPARE(first.shownSize(), QSize(60, 40));
        // The record still reports the full size of the picture, although it was decoded for
        // 60x40.
        QCOMPARE(first.size(), QSize(3000, 2000));
        // A QImage decoded anew gets another cache key even if its pixels are equal. The same key
        // after the nudge therefore means that the same decoded image was used again.
        const qint64 key = first.shownImage(first.shownSize()).cacheKey();
        c.document->selectedElements = elements;
        c.canvas->setFocus();
        QTest::keyClick(c.canvas.get(), Qt::Key_Right);
        c.grab();
        QCOMPARE(first.shownImage(first.shownSize()).cacheKey(), key);
        // Zoomed in, a picture is decoded again for the size it is shown at.
        c.refresh(2.0);
        c.grab();
        QCOMPARE(first.shownSize(), QSize(120, 80));
    }

    void clonerGhosts_data()
    {
        QTest::addColumn<bool>("invert");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QPoint>("ghost");
        QTest::addColumn<QPoint>("empty");
        // The cloner is 60x40 at (150, 100). With its copies edge to edge, the next one to the
        // right covers x 210 to 270, so x = 250 is in it; y = 170 is below the only row, which
        // ends at 140.
        QTest::newRow("one-row-right") << false << 1 << QPoint(250, 120) << QPoint(250, 170);
        QTest::newRow("inverted-left") << true << 1 << QPoint(80, 120) << QPoint(250, 120);
        // Rows of 40 start at 100, 140 and 180. y = 200 is in the third and y = 230 would be in a
        // fourth, which stays empty although five are asked for.
        QTest::newRow("five-rows-three-drawn") << false << 5 << QPoint(160, 200) << QPoint(160, 230);
    }
    void clonerGhosts()
    {
        QFETCH(bool, invert);
        QFETCH(int, rows);
        QFETCH(QPoint, ghost);
        QFETCH(QPoint, empty);
        Canvas c;
        auto cloner = SkinDocTest::add<SkinElementCloner>(c.document->root, SkinKind::Cloner, "c", 150, 100, 60, 40);
        cloner->clonerDirection = 0;
        cloner->clonerRepeatUnit = SkinUnit::Rows;
        cloner->clonerRepeat = float(rows);
        cloner->clonerInvert = invert;
        c.refresh();
        const QImage image = c.grab();
        QVERIFY(image.pixelColor(ghost) != QColor(Qt::white));
        QCOMPARE(image.pixelColor(empty), QColor(Qt::white));
    }

    void hiddenSubtreeAndScrollClip()
    {
        Canvas c;
        auto box = SkinDocTest::add<SkinElementContainer>(c.document->root, SkinKind::Container, "box", 0, 0, 300, 300);
        auto child = SkinDocTest::add<SkinElementRectangle>(box, SkinKind::Rectangle, "child", 20, 20, 40, 40);
        child->backgroundColor = QColor(0, 0, 255);
        auto area = SkinDocTest::add<SkinElementScrollarea>(c.document->root, SkinKind::Scrollarea, "area", 400, 100, 100, 100);
        // Both scrollbars are off, so no bar can cover the children or the pixels probed.
        area->horizontalScrollbar = 0;
        area->verticalScrollbar = 0;
        // Placed beyond the area on purpose: it covers x from 400 + 150 = 550 to 590, while the
        // area ends at 500. The probe at 570 is within this child and outside its parent.
        auto far = SkinDocTest::add<SkinElementRectangle>(area, SkinKind::Rectangle, "far", 150, 10, 40, 40);
        far->backgroundColor = QColor(255, 0, 255);
        auto near = SkinDocTest::add<SkinElementRectangle>(area, SkinKind::Rectangle, "near", 10, 10, 40, 40);
        near->backgroundColor = QColor(0, 200, 200);
        c.refresh();
        QCOMPARE(c.at(40, 40), QColor(0, 0, 255));
        QCOMPARE(c.at(430, 130), QColor(0, 200, 200)); // clipped inside the area
        QVERIFY(c.at(570, 130) != QColor(255, 0, 255)); // outside the area: not drawn
        // Hides the parent only; the check below is on the child, which has to vanish with it. No
        // geometry changes, so a repaint will do.
        box->guiHide = true;
        c.canvas->update();
        QVERIFY(c.at(40, 40) != QColor(0, 0, 255));
        // With the scroll area opened its children are drawn unclipped.
        c.document->setOpenedContainer(area);
        c.refresh();
        // Opening the area moves the canvas corner to the area, so the old probe at (570, 130) has
        // to be shifted by the new offset.
        const QPoint o = c.canvas->canvasOffset();
        QCOMPARE(c.at(570 + o.x(), 130 + o.y()), QColor(255, 0, 255));
    }

    void markerDrawsItsClone()
    {
        Canvas c;
        auto tpl = SkinDocTest::add<SkinElementRectangle>(c.document->root, SkinKind::Rectangle, "tpl", 50, 50, 40, 40);
        tpl->backgroundColor = QColor(255, 0, 255);
        auto marker = SkinDocTest::add<SkinElementMarker>(c.document->root, SkinKind::Mark, "m", 300, 300);
        marker->normalCloneId = QStringLiteral("tpl");
        c.refresh();
        QCOMPARE(c.at(70, 70), QColor(255, 0, 255));   // the template itself
        QCOMPARE(c.at(320, 320), QColor(255, 0, 255)); // and its copy at the marker's point
        // A marker that names itself would be cloned within its own clone without end. The canvas
        // is expected to leave the clone out, so the pixel that showed the copy is white again.
        marker->normalCloneId = QStringLiteral("m");    // itself: only the corner mark
        c.canvas->update();
        QCOMPARE(c.at(320, 320), QColor(Qt::white));
        QCOMPARE(c.at(310, 300), QColor(0, 0, 0));
    }

    void svgForPreviewState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("normal") << 0 << QColor(255, 0, 0);
        QTest::newRow("mouse-over") << 1 << QColor(0, 255, 0);
        QTest::newRow("pressed-falls-back-to-over") << 2 << QColor(0, 255, 0);
    }
    void svgForPreviewState()
    {
        QFETCH(int, state);
        QFETCH(QColor, shown);
        // Builds a 10x10 square of one colour that fills its view box, so the element shows that
        // colour at its centre when it is stretched to 100x100.
        auto svg = [](const char *color) {
            return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                              "<rect width=\"10\" height=\"10\" fill=\"")
                + color + "\"/></svg>";
        };
        Canvas c;
        auto e = SkinDocTest::add<SkinElementSvg>(c.document->root, SkinKind::Svg, "s", 100, 100, 100, 100);
        e->svgNormal = svg("#ff0000");
        e->svgOver = svg("#00ff00");
        // No picture is set for the pressed state. In the last row the canvas therefore has to
        // fall back to the mouse-over picture, not to the normal one.
        c.canvas->previewState = state;
        c.refresh();
        QCOMPARE(c.at(150, 150), shown);
    }

    void scrollAreaBars()
    {
        Canvas c;
        auto area = SkinDocTest::add<SkinElementScrollarea>(c.document->root, SkinKind::Scrollarea, "a", 400, 100, 100, 100);
        area->horizontalScrollbar = 1;
        area->verticalScrollbar = 0;
        area->backgroundEnabled = true;
        area->backgroundColor = QColor(250, 250, 0);
        c.refresh();
        const QImage image = c.grab();
        QCOMPARE(image.pixelColor(450, 140), QColor(250, 250, 0));
        // The bar runs along the bottom of the area, which ends at y = 200. At y = 192, x = 410 is
        // on the handle at its left end and x = 470 on the track beyond it.
        QCOMPARE(image.pixelColor(470, 192), area->scrollbarBackground);
        QCOMPARE(image.pixelColor(410, 192), area->scrollbarForeground);
        // "auto" with the inner width equal to the width: no bar.
        area->horizontalScrollbar = 2;
        c.canvas->update();
        QCOMPARE(c.at(470, 192), QColor(250, 250, 0));
    }

    void splitBorderColours()
    {
        Canvas c;
        auto r = SkinDocTest::add<SkinElementRectangle>(c.document->root, SkinKind::Rectangle, "r", 100, 100, 100, 50);
        // The border adds to the size of the element: with 4 on each side, the 100x50 fill covers
        // x 104 to 204 and y 104 to 154. That is why the right border is probed at 205 and the
        // bottom one at 155, outside the nominal 200 and 150.
        r->splitBorderWidth = true;
        r->borderWidthSplitValues = {4, 4, 4, 4};
        r->splitBorderColor = true;
        r->borderColorSplitValues = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};
        r->backgroundColor = QColor(0, 0, 0);
        c.refresh();
        const QImage image = c.grab();
        QCOMPARE(image.pixelColor(150, 101), QColor(255, 0, 0));   // top
        QCOMPARE(image.pixelColor(205, 125), QColor(0, 255, 0));   // right
        QCOMPARE(image.pixelColor(150, 155), QColor(0, 0, 255));   // bottom
        QCOMPARE(image.pixelColor(101, 125), QColor(255, 255, 0)); // left
        QCOMPARE(image.pixelColor(150, 125), QColor(0, 0, 0));     // fill
    }

    void markdownText()
    {
        // Cuts the image down to the box of the text, so a comparison is about the text alone.
        auto render = [](const QString &text) {
            Canvas c;
            auto t = SkinDocTest::add<SkinElementText>(c.document->root, SkinKind::Text, "t", 10, 10, 300, 60);
            t->text = text;
            t->textAlign = 0;
            c.refresh();
            return c.grab().copy(10, 10, 300, 60);
        };
        const QImage plain = render(QStringLiteral("*word*"));
        const QImage marked = render(QStringLiteral("<!-- /md -->*word*"));
        const QImage asText = render(QStringLiteral("word"));
        QVERIFY(marked != plain);   // the stars are gone
        QVERIFY(marked != asText);  // and the word is emphasised
    }

    void selectionImageSkipsClosedScrollAreaChild()
    {
        Canvas c;
        auto area = SkinDocTest::add<SkinElementScrollarea>(c.document->root, SkinKind::Scrollarea, "a", 200, 200, 50, 50);
        auto inside = SkinDocTest::add<SkinElementRectangle>(area, SkinKind::Rectangle, "in", 5, 5, 20, 20);
        inside->backgroundColor = QColor(0, 0, 255);
        auto r = SkinDocTest::add<SkinElementRectangle>(c.document->root, SkinKind::Rectangle, "r", 10, 10, 20, 20);
        r->backgroundColor = QColor(255, 0, 0);
        c.document->addToSelection(r);
        c.document->addToSelection(inside);
        c.refresh();
        // Both elements are selected, but the child is in a scroll area that is not opened. The
        // whole image is searched for its blue, because a child drawn by mistake could be anywhere
        // in it.
        const QImage image = c.canvas->renderToImage(true);
        QVERIFY(!image.isNull());
        bool blue = false;
        for (int y = 0; y < image.height() && !blue; ++y) {
            for (int x = 0; x < image.width() && !blue; ++x)
                blue = image.pixelColor(x, y) == QColor(0, 0, 255);
        }
        QVERIFY(!blue);
        QCOMPARE(image.pixelColor(30, 30), QColor(255, 0, 0));
    }

    void markdownWithoutEnd()
    {
        auto render = [](const QString &text) {
            Canvas c;
            auto t = SkinDocTest::add<SkinElementText>(c.document->root, SkinKind::Text, "t", 10, 10, 300, 60);
            t->text = text;
            t->textAlign = 0;
            c.refresh();
            return c.grab().copy(10, 10, 300, 60);
        };
        // Without "-->" only the first two characters go; the rest is Markdown.
        QVERIFY(render(QStringLiteral("<!-- /x")) != render(QStringLiteral("<!-- /x-->")));
        // The marker alone shows nothing.
        QCOMPARE(render(QStringLiteral("<!-- /x-->")), render(QString()));
    }

    void seekbarSegments()
    {
        Canvas c;
        auto bar = SkinDocTest::add<SkinElementSeekbar>(c.document->root, SkinKind::Seekbar, "bar", 100, 100, 100, 20);
        c.refresh();
        // The bar is 100 wide, so the probes at 21, 38 and 70 pixels from its left end are
        // percentages too. The colours come from the element itself, so the test holds for
        // whatever defaults it has.
        const QImage image = c.grab();
        QCOMPARE(image.pixelColor(121, 110), bar->playheadColor);          // the playhead
        QCOMPARE(image.pixelColor(138, 105), bar->downloadProgressColor);  // right of it
        QCOMPARE(image.pixelColor(170, 110), bar->backgroundColor);        // the rest of the bar
        bar->playheadEnabled = false;
        c.canvas->update();
        QCOMPARE(c.at(110, 110), bar->playbackProgressColor);
    }

    void textVerticalAlignment_data()
    {
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("fromTop"); // rows of text ink from the box top, at least
        QTest::addColumn<int>("toTop");   // and at most
        // The three ranges do not overlap, so no position of the text passes for two alignments.
        // The box is 120 high: a line of about 14 rows in the middle has some 53 rows above it,
        // within 35 to 70.
        QTest::newRow("top") << 0 << 0 << 25;
        QTest::newRow("middle") << 1 << 35 << 70;
        QTest::newRow("bottom") << 2 << 80 << 120;
    }
    void textVerticalAlignment()
    {
        QFETCH(int, vertical);
        QFETCH(int, fromTop);
        QFETCH(int, toTop);
        Canvas c;
        auto t = SkinDocTest::add<SkinElementText>(c.document->root, SkinKind::Text, "t", 10, 10, 200, 120);
        t->text = QStringLiteral("MMMM");
        t->textColor = QColor(0, 0, 0);
        t->borderWidth = 0;
        t->textAlign = 0;
        t->textAlignVert = vertical;
        c.refresh();
        const QImage image = c.grab();
        // Stays -1 if no dark pixel is found, which fails the check below as every lower limit is
        // 0 or more.
        int first = -1;
        for (int y = 10; y < 130 && first < 0; ++y) {
            for (int x = 10; x < 150; ++x) {
                if (image.pixelColor(x, y).red() < 100) {
                    first = y - 10;
                    // Leaves the inner loop only; the condition on first then ends the outer one.
                    break;
                }
            }
        }
        QVERIFY2(first >= fromTop && first <= toTop, qPrintable(QString::number(first)));
    }

    void timerLabels_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("label");
        QTest::newRow("5000") << 5000 << "00:05:000";
        // 6000000 / 60000 = 100 minutes. There is no field for hours, so the minutes may take
        // three digits.
        QTest::newRow("100-minutes") << 6000000 << "100:00:000";
        // 61007 ms are one minute, one second and 7 ms; seconds and minutes are filled up to two
        // digits and milliseconds to three.
        QTest::newRow("61-seconds-7ms") << 61007 << "01:01:007";
        QTest::newRow("zero") << 0 << "00:00:000";
    }
    void timerLabels()
    {
        QFETCH(int, ms);
        QFETCH(QString, label);
        QCOMPARE(SkinEditor2::timerLabel(ms), label);
    }

    void timerLabelDrawn()
    {
        Canvas c;
        auto t = SkinDocTest::add<SkinElementTimer>(c.document->root, SkinKind::Timer, "t", 50, 50, 100, 40);
        c.document->addToSelection(t);
        c.refresh();
        const QImage image = c.grab();
        bool red = false;
        // Starts a little inside the element at (50, 50): the outline of the selection is red as
        // well, lies around the element, and must not be taken for the label.
        for (int y = 52; y < 70 && !red; ++y) {
            for (int x = 55; x < 150 && !red; ++x)
                red = image.pixelColor(x, y) == QColor(Qt::red);
        }
        QVERIFY(red);
    }

    void renderToImage_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QSize>("size");
        QTest::newRow("nothing-selected-null") << false << QSize();
        // The content and its border are 104x54, and the image adds 20 on each side: 104 + 40 =
        // 144 and 54 + 40 = 94.
        QTest::newRow("one-100x50-border-2") << true << QSize(144, 94);
    }
    void renderToImage()
    {
        QFETCH(bool, select);
        QFETCH(QSize, size);
        Canvas c;
        auto r = SkinDocTest::add<SkinElementRectangle>(c.document->root, SkinKind::Rectangle, "r", 10, 10, 100, 50);
        r->borderWidth = 2;
        r->backgroundColor = QColor(0, 0, 255);
        if (select) {
            c.document->addToSelection(r);
            c.document->setActiveElement(r);
        }
        c.refresh();
        const QImage image = c.canvas->renderToImage(true);
        // A default QSize is invalid, so that data row stands for a null image.
        QCOMPARE(image.isNull(), !size.isValid());
        if (!size.isValid())
            return;
        QCOMPARE(image.size(), size);
        // The space around the selected element is transparent and not filled with the canvas
        // background.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(60, 40), QColor(0, 0, 255));
        // No selection outline in the image.
        QVERIFY(image.pixelColor(18, 40) != QColor(255, 0, 0));
        // Without the selection flag the image covers the skin at 640x480, even though an element
        // is selected, and it has the white background.
        const QImage whole = c.canvas->renderToImage(false);
        QCOMPARE(whole.size(), QSize(640, 480));
        QCOMPARE(whole.pixelColor(300, 300), QColor(Qt::white));
        QCOMPARE(whole.pixelColor(50, 30), QColor(0, 0, 255));
    }

    void documentGone()
    {
        auto c = std::make_unique<Canvas>();
        // Taken out of the smart pointer, or the reset on the next line would delete the canvas
        // together with the document. From here on the test owns it and deletes it at the end.
        SkinEditor2 *canvas = c->canvas.release();
        c.reset(); // document and controller gone
        // Updating, painting and rendering all have to cope with a document that no longer exists;
        // rendering answers with a null image.
        canvas->slotUpdateEditor();
        canvas->repaint();
        QVERIFY(canvas->renderToImage(false).isNull());
        delete canvas;
    }

    void screenshotOfKinds()
    {
        Canvas c(10);
        int x = 10;
        // Nine elements, 60 wide and 70 apart, end at 10 + 8 * 70 + 60 = 630 and so fit the skin's
        // 640. The test only demands that the picture is saved; its content is not compared with
        // anything.
        for (int kind : {SkinKind::Rectangle, SkinKind::Text, SkinKind::Container, SkinKind::Scrollarea,
                         SkinKind::Video, SkinKind::Pdf, SkinKind::Map, SkinKind::Code, SkinKind::Seekbar}) {
            SkinDocTest::add(c.document->root, kind, QStringLiteral("k%1").arg(kind), x, 40, 60, 60);
            x += 70;
        }
        c.refresh();
        QVERIFY(!FhTest::saveScreenshot(c.canvas.get(), "skin-canvas-kinds").isEmpty());
    }
};

QTEST_MAIN(TestSkinEditor2)
#include "tst_skineditor2.moc"
