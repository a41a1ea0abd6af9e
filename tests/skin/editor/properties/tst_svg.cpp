// The "SVG Image" section: choosing the drawings of the three states,
// removing one, and what is stored.
#include "paneltestsupport.h"
#include "skinpropertiessvg.h"

#include "skinelementresizable.h"
#include "skinelementsvg.h"

#include <QToolButton>

using namespace PanelTest;

namespace {

// Gives null for an element of another kind, so callers must pass an SVG element.
SkinElementSvg *svg(const SkinElementSPtr &e)
{
    return dynamic_cast<SkinElementSvg *>(e.data());
}

// A drawing `width` wide and 100 high.
void writeDrawing(const QString &path, int width)
{
    // An existing file is replaced, which the refresh tests use to change a linked drawing on
    // disk. The file is closed on return, so its contents are complete before the panel reads
    // them.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='100'/>").arg(width).toUtf8());
}

// An unreadable file gives an empty array, the same as an empty file. A test that compares such
// bytes should first make sure that they are not empty.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// File choices go through `chooser`: a test queues the path in `answers` before it clicks, and can
// read afterwards from `requests` what was asked for. In the row arrays index 0 is the normal
// drawing and 1 the over drawing.
class TestSvg : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // Shared by several tests and written once. Tests that save, or that need other element
    // values, use a file of their own.
    QString skinFile() const { return dir.filePath("svg.fhsk"); }
    // "vec" with its normal drawing linked to `normal` and its over drawing
    // to `over` (either may be empty); "vec2" unlinked.
    QString linkedSkin(const QString &name, const QString &normal, const QString &over)
    {
        // The name decides the file, so callers that need different skins must pass different
        // names.
        const QString path = dir.filePath(name + ".fhsk");
        writePanelSkin(path, [&](const SkinModel2SPtr &doc) {
            auto vec = SkinDocTest::add<SkinElementSvg>(doc->root, SkinKind::Svg, QStringLiteral("vec"), 300, 420, 80, 60);
            SkinDocTest::add<SkinElementSvg>(doc->root, SkinKind::Svg, QStringLiteral("vec2"), 600, 420, 80, 60);
            // Bytes and link are set together or not at all. The drawing is thus stored in the
            // skin itself and stays there when the linked file is later deleted.
            if (!normal.isEmpty()) {
                vec->svgNormal = bytesOf(normal);
                vec->imageNormalSourceFile = normal;
            }
            if (!over.isEmpty()) {
                vec->svgOver = bytesOf(over);
                vec->imageOverSourceFile = over;
            }
        });
        return path;
    }
    QString drawing() const { return dir.filePath("drawing.svg"); }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            SkinDocTest::add<SkinElementSvg>(doc->root, SkinKind::Svg, QStringLiteral("vec"), 300, 420, 80, 60);
            SkinDocTest::add<SkinElementSvg>(doc->root, SkinKind::Svg, QStringLiteral("vec2"), 600, 420, 80, 60);
        });
        QFile f(drawing());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns='http://www.w3.org/2000/svg' width='800' height='600' viewBox='0 0 800 600'>"
                "<rect width='800' height='600' fill='red'/></svg>");
    }
    // Runs before each test. Clearing the recorded requests makes `requests.value(0)` the first
    // request of the current test rather than one from an earlier test.
    void init()
    {
        WindowTestCase::init();
        chooser.requests.clear();
    }

    // An 800 x 600 drawing is kept as bytes and rendered at 1024 x 768; two
    // selected elements get the same over drawing in one step.
    void chooseDrawings()
    {
        // This test saves its changes, so it works on a copy and leaves the shared skin with its
        // two empty elements.
        const QString file = dir.filePath("choose.fhsk");
        QFile::remove(file);
        QVERIFY(QFile::copy(skinFile(), file));
        QByteArray bytes;
        {
            QFile d(drawing());
            QVERIFY(d.open(QIODevice::ReadOnly));
            bytes = d.readAll();
        }
        {
            Fixture f(file);
            f.panel->header(SkinProperties::SectionSvgImage)->setExpanded(true);
            f.click("vec");
            QVERIFY(f.shown(SkinProperties::SectionSvgImage));
            // Queued before the click, because the choice is made while the click is being
            // handled.
            chooser.answers << drawing();
            QTest::mouseClick(f.panel->section<SkinPropertiesSvg>()->svgChange[0], Qt::LeftButton);
            // value(0) gives an empty request if none was made, so a missing request fails the
            // comparison instead of reading past the end of the list.
            QCOMPARE(chooser.requests.value(0).caption, QStringLiteral("Change SVG Image"));
            QCOMPARE(chooser.requests.value(0).filter, QStringLiteral("SVG Files (*.svg *.svgz)"));
            QCOMPARE(f.stack()->count(), 1);
            QCOMPARE(svg(f.element("vec"))->svgNormal, bytes);
            // The smaller drawings in the tests below come out doubled. Doubling this one would
            // give 1600 x 1200, but 1024 x 768 is expected: 1.28 times the original, with its 4:3
            // shape kept.
            QCOMPARE(svg(f.element("vec"))->renderedNormal.size(), QSize(1024, 768));
            QCOMPARE(svg(f.element("vec"))->imageNormalSourceFile, drawing());

            f.click("vec2", true);
            chooser.answers << drawing();
            QTest::mouseClick(f.panel->section<SkinPropertiesSvg>()->svgChange[1], Qt::LeftButton);
            // Two elements changed, yet the count rises just from 1 to 2: the choice is one undo
            // step for the whole selection.
            QCOMPARE(f.stack()->count(), 2);
            QCOMPARE(svg(f.element("vec"))->svgOver, bytes);
            QCOMPARE(svg(f.element("vec2"))->svgOver, bytes);

            // "Remove" on an empty pressed row still sends it.
            QTest::mouseClick(f.panel->section<SkinPropertiesSvg>()->svgRemovePressed, Qt::LeftButton);
            // Removing a drawing that was never set changes nothing visible but still adds a step,
            // so a count of 2 here would be a change in behaviour.
            QCOMPARE(f.stack()->count(), 3);
            FhTest::saveScreenshot(f.panel, "panel-svg");
            QCOMPARE(f.w()->views().skinModel->save(file, true), 0);
        }
        // Loaded afresh from the saved file. Checking "vec2" here shows that the link of the
        // second selected element is stored too, not just that of the first.
        Fixture g(file);
        QCOMPARE(svg(g.element("vec"))->svgNormal, bytes);
        QCOMPARE(svg(g.element("vec2"))->imageOverSourceFile, drawing());
    }

    // Differing first-frame flags show partly checked; a click gives both the
    // flag, and an alternative text typed letter by letter is one step.
    void downloadAndAltTextForBoth()
    {
        const QString file = dir.filePath("flags.fhsk");
        writePanelSkin(file, [](const SkinModel2SPtr &doc) {
            // add() returns the new element, so the flag can be set in place. "vec2" is left at
            // its default, which gives the differing values the test needs.
            SkinDocTest::add<SkinElementSvg>(doc->root, SkinKind::Svg, "vec", 300, 420, 80, 60)->firstFrame = true;
            SkinDocTest::add<SkinElementSvg>(doc->root, SkinKind::Svg, "vec2", 600, 420, 80, 60);
        });
        Fixture f(file);
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionSvgImage)->setExpanded(true);
        f.click("vec");
        f.click("vec2", true);
        QCOMPARE(p->section<SkinPropertiesSvg>()->svgFirstFrame->checkState(), Qt::PartiallyChecked);
        // Clicks the indicator near the left edge. From partly checked the box goes to checked, so
        // "vec2" gains the flag and "vec" keeps it, in one step.
        QTest::mouseClick(p->section<SkinPropertiesSvg>()->svgFirstFrame, Qt::LeftButton, {}, QPoint(4, p->section<SkinPropertiesSvg>()->svgFirstFrame->height() / 2));
        QCOMPARE(f.stack()->count(), 1);
        QVERIFY(svg(f.element("vec"))->firstFrame && svg(f.element("vec2"))->firstFrame);
        QCOMPARE(p->section<SkinPropertiesSvg>()->svgFirstFrame->checkState(), Qt::Checked);
        // Four key presses raise the count by one, from 1 to 2: successive typing in this field is
        // merged into a single step for both elements.
        QTest::keyClicks(p->section<SkinPropertiesSvg>()->svgAltText, "logo");
        QCOMPARE(f.stack()->count(), 2);
        QCOMPARE(svg(f.element("vec"))->altText, QStringLiteral("logo"));
        QCOMPARE(svg(f.element("vec2"))->altText, QStringLiteral("logo"));
    }

    // A file that is no drawing is still taken, with its bytes and link,
    // and shows no picture.
    void brokenDrawingIsKept()
    {
        const QString broken = dir.filePath("broken.svg");
        {
            // The block closes the file, so its contents are on disk before the panel reads them.
            QFile out(broken);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("not a drawing");
        }
        Fixture f(skinFile());
        f.panel->header(SkinProperties::SectionSvgImage)->setExpanded(true);
        f.click("vec");
        chooser.answers << broken;
        QTest::mouseClick(f.panel->section<SkinPropertiesSvg>()->svgChange[0], Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 1);
        // The bytes are stored exactly as read, whether or not they can be drawn. Only the
        // rendered picture and the preview stay null, so code that uses them must allow for that.
        QCOMPARE(svg(f.element("vec"))->svgNormal, QByteArray("not a drawing"));
        QCOMPARE(svg(f.element("vec"))->imageNormalSourceFile, broken);
        QVERIFY(svg(f.element("vec"))->renderedNormal.isNull());
        QVERIFY(f.panel->section<SkinPropertiesSvg>()->svgPreview[0]->pixmap().isNull());
    }

    // The window's refresh with nothing selected reloads a changed drawing.
    void refreshReloadsDrawing()
    {
        const QString linked = dir.filePath("linked.svg");
        // Rewrites the linked file with a new width and a fixed height of 100. The width shows in
        // the rendered size, which tells whether the old or the new file was read.
        auto write = [&linked](int w) {
            QFile f(linked);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='100'/>").arg(w).toUtf8());
        };
        write(100);
        Fixture f(skinFile());
        f.click("vec");
        chooser.answers << linked;
        QTest::mouseClick(f.panel->section<SkinPropertiesSvg>()->svgChange[0], Qt::LeftButton);
        // 100 x 100 is rendered at twice its size, 200 x 200.
        QCOMPARE(svg(f.element("vec"))->renderedNormal.size(), QSize(200, 200));
        // Changes the file on disk alone; the element keeps the old drawing until the refresh.
        write(300);
        // With the selection cleared, the refresh cannot depend on "vec" being selected.
        f.w()->deselect();
        emit f.w()->views().skinModel->changed();
        f.panel->slotRefreshAssets();
        QCOMPARE(f.undoText(), QStringLiteral("Refresh Assets"));
        // 300 x 100 doubled gives 600 x 200, so the size proves that the new file was read.
        QCOMPARE(svg(f.element("vec"))->renderedNormal.size(), QSize(600, 200));
        // Only the link goes. The drawing was copied into the element when it was read, so the
        // rendered size must still be 600 x 200.
        f.panel->slotRemoveAssetsLinks(nullptr);
        QCOMPARE(f.undoText(), QStringLiteral("Remove Links to Source Files"));
        QVERIFY(svg(f.element("vec"))->imageNormalSourceFile.isEmpty());
        QCOMPARE(svg(f.element("vec"))->renderedNormal.size(), QSize(600, 200));
    }

    // `shown` depends on whether a link is stored, `enabled` on whether the linked file exists. A
    // deleted file therefore leaves the button visible but disabled.
    void refreshButtons_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("linked file present") << "present" << true << true;
        QTest::newRow("linked file deleted") << "deleted" << true << false;
        QTest::newRow("nothing linked") << "none" << false << false;
    }
    // Of two selected drawings one linked: the over row's refresh button
    // shows, and works only while the file is there.
    void refreshButtons()
    {
        QFETCH(QString, link);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        // The file name holds the case's name, so deleting the file in one case cannot affect
        // another.
        const QString over = dir.filePath("over-" + link + ".svg");
        writeDrawing(over, 100);
        // In the "none" case the drawing is written but not linked, so a file that merely exists
        // must not bring up the button.
        Fixture f(linkedSkin("buttons-" + link, QString(), link == "none" ? QString() : over));
        // Deleted only now because linkedSkin() had to read the bytes first, and before the click
        // because that is when the row's state is first checked.
        if (link == "deleted")
            QFile::remove(over);
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionSvgImage)->setExpanded(true);
        f.click("vec");
        // isVisibleTo() asks whether the button would show if the panel did, so the answer does
        // not depend on the window being on screen.
        QCOMPARE(p->section<SkinPropertiesSvg>()->svgRefresh[1]->isVisibleTo(p), shown);
        if (shown)
            QCOMPARE(p->section<SkinPropertiesSvg>()->svgRefresh[1]->toolTip(),
                    QStringLiteral("Refresh from '%1'").arg(over));
        f.click("vec2", true);
        // One linked element in the selection is enough to show the button, even though "vec2" has
        // no link.
        QCOMPARE(p->section<SkinPropertiesSvg>()->svgRefresh[1]->isVisibleTo(p), shown);
        QCOMPARE(p->section<SkinPropertiesSvg>()->svgRefresh[1]->isEnabled(), enabled);
        // The selection does not share the drawing, so no file is named.
        QCOMPARE(p->section<SkinPropertiesSvg>()->svgRefresh[1]->toolTip(), QStringLiteral("Refresh"));
        // The skin links at most the over drawing, so the other two rows must not offer a refresh.
        QVERIFY(!p->section<SkinPropertiesSvg>()->svgRefresh[0]->isVisibleTo(p));
        QVERIFY(!p->section<SkinPropertiesSvg>()->svgRefresh[2]->isVisibleTo(p));
        if (link == "present")
            FhTest::saveScreenshot(p, "panel-svg-refresh");
    }

    // A row's refresh button reloads only its own drawing; its menu
    // removes only that link, keeping the drawing.
    void refreshAndUnlinkOneState()
    {
        const QString normal = dir.filePath("state-normal.svg");
        const QString over = dir.filePath("state-over.svg");
        writeDrawing(normal, 100);
        writeDrawing(over, 100);
        Fixture f(linkedSkin("state", normal, over));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionSvgImage)->setExpanded(true);
        f.click("vec");
        // Taken before the files change, to show later that the normal drawing was not reloaded.
        const QByteArray normalBefore = svg(f.element("vec"))->svgNormal;
        // Two empty arrays would compare equal, and the later check would then prove nothing.
        QVERIFY(!normalBefore.isEmpty());
        // Both files change, so a refresh that reached beyond its own row would also alter the
        // normal drawing.
        writeDrawing(normal, 300);
        writeDrawing(over, 400);
        QTest::mouseClick(p->section<SkinPropertiesSvg>()->svgRefresh[1], Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Refresh Assets"));
        // 400 x 100 doubled gives 800 x 200: the over drawing comes from the new file.
        QCOMPARE(svg(f.element("vec"))->renderedOver.size(), QSize(800, 200));
        QCOMPARE(svg(f.element("vec"))->svgNormal, normalBefore);

        chooseFromContextMenu(p->section<SkinPropertiesSvg>()->svgRefresh[1], QStringLiteral("Remove Link to Source File"));
        QCOMPARE(f.stack()->count(), 2);
        QCOMPARE(f.undoText(), QStringLiteral("Remove Link to Source File"));
        QVERIFY(svg(f.element("vec"))->imageOverSourceFile.isEmpty());
        // The file now holds the 400 wide version that the refresh read, so equal bytes show that
        // unlinking kept the refreshed drawing.
        QCOMPARE(svg(f.element("vec"))->svgOver, bytesOf(over));
        QCOMPARE(svg(f.element("vec"))->imageNormalSourceFile, normal);
        // Without its link the row has nothing to refresh from.
        QVERIFY(!p->section<SkinPropertiesSvg>()->svgRefresh[1]->isVisibleTo(p));
        // The normal row still has its link, so its button has to stay.
        QVERIFY(p->section<SkinPropertiesSvg>()->svgRefresh[0]->isVisibleTo(p));
    }

    // A mixed selection hides the section.
    void mixedSelectionHides()
    {
        Fixture f(skinFile());
        f.click("vec");
        QVERIFY(f.shown(SkinProperties::SectionSvgImage));
        // Adding "red" leaves "vec" selected; the section goes because not every selected element
        // is an SVG drawing.
        f.click("red", true);
        QVERIFY(!f.shown(SkinProperties::SectionSvgImage));
    }
};

QTEST_MAIN(TestSvg)
#include "tst_svg.moc"
