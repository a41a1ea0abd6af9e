// Linked pictures: refreshing them from their changed files, the refresh
// buttons, and removing links while keeping the pictures.
#include "paneltestsupport.h"
#include "skinpropertiesimage.h"

#include "skinelementbutton.h"
#include "skinelementimage.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QToolButton>

using namespace PanelTest;

namespace {

// Gives a borrowed pointer that the skin's element still owns, or null when the element holds no
// pictures of this type. Buttons pass the cast as well: refreshSkipsMissingState and endToEnd read
// a button's pictures through it. Most callers use the result without a check, so they must name
// an element that fits.
SkinElementImage *image(const SkinElementSPtr &e)
{
    return dynamic_cast<SkinElementImage *>(e.data());
}

// Writes a PNG of one colour and replaces a file that is already there, which is how the tests
// change a linked picture. PNG keeps pixels exactly, so a later comparison of one pixel is
// reliable.
void writePicture(const QString &path, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(path, "PNG"));
}

// Stands in for the file manager: keeps what it was asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    // QDesktopServices calls its handler by method name through the meta-object system, so this
    // has to be invokable and must take a QUrl.
    Q_INVOKABLE void open(const QUrl &url) { opened << url; }
};

} // namespace

// Most tests follow one path: write a picture, write a skin whose "pic" links to it, open that
// skin, change or remove the file, then refresh. They then compare the undo stack, the picture
// held by the skin and its sourceFile, because the picture and the link are kept separately and
// one can change without the other. The order matters, as a file changed before the skin is built
// would leave nothing to refresh.
class TestAssets : public WindowTestCase
{
    Q_OBJECT

private:
    // Shared by all tests, which keep apart by using different file names. The data rows of one
    // test reuse their names and overwrite the files of the row before.
    QTemporaryDir dir;

    // "pic" linked to `picture` when `link` is set.
    QString linkedSkin(const QString &name, const QString &picture, bool link)
    {
        const QString path = dir.filePath(name + ".fhsk");
        writePanelSkin(path, [&](const SkinModel2SPtr &doc) {
            // Without a link "pic" keeps the plain picture that writePanelSkin gave it.
            if (!link)
                return;
            for (const SkinElementSPtr &e : doc->root->children) {
                if (e->id == "pic") {
                    // Loading takes in the pixels and the next line sets the link, so both are
                    // stated here. The picture file must exist by now, which is why callers write
                    // it before they call linkedSkin.
                    image(e)->images[0]->loadFile(picture);
                    image(e)->images[0]->sourceFile = picture;
                }
            }
        });
        return path;
    }

private slots:

    void refreshWholeSkin_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("linked picture reloaded") << true;
        QTest::newRow("nothing linked") << false;
    }
    // With nothing selected a refresh is one step; with nothing linked it
    // is none, so the skin does not turn modified.
    void refreshWholeSkin()
    {
        QFETCH(bool, link);
        const QString picture = dir.filePath("linked.png");
        writePicture(picture, QSize(30, 30), Qt::red);
        Fixture f(linkedSkin("whole", picture, link));
        // Read from the opened skin, because it differs by row: 30 x 30 when linked, otherwise the
        // size of the plain picture.
        const QSize before = image(f.element("pic"))->images[0]->image().size();
        // The file changes in both rows. In the unlinked row this shows that a changed file alone
        // causes no step.
        writePicture(picture, QSize(50, 10), Qt::blue);
        f.panel->slotRefreshAssets();
        QCOMPARE(f.stack()->count(), link ? 1 : 0);
        QCOMPARE(image(f.element("pic"))->images[0]->image().size(), link ? QSize(50, 10) : before);
        if (!link)
            return;
        QCOMPARE(f.undoText(), QStringLiteral("Refresh Assets"));
        f.stack()->undo();
        QCOMPARE(image(f.element("pic"))->images[0]->image().size(), before);
    }

    // A second Reload Linked Images with no file touched marked the skin
    // modified with a step whose undo changed nothing.
    void reloadRecordsOnlyChangedPictures_data()
    {
        QTest::addColumn<bool>("touched");
        QTest::newRow("file-untouched-records-nothing") << false;
        QTest::newRow("file-changed-records-a-step") << true;
    }
    void reloadRecordsOnlyChangedPictures()
    {
        QFETCH(bool, touched);
        const QString picture = dir.filePath("again.png");
        writePicture(picture, QSize(30, 30), Qt::red);
        Fixture f(linkedSkin("again", picture, true));
        writePicture(picture, QSize(40, 20), Qt::green);
        f.w()->commands().reloadImagesAct->trigger();
        // The file turned green after the skin was opened, so this first reload has a real change
        // to record. From here on the skin and the file agree, which is the starting point for the
        // second reload.
        QCOMPARE(f.stack()->count(), 1);
        // Makes step 1 the clean state. A needless second step would then show three times: in the
        // count, in isClean and in the window's modified mark.
        f.stack()->setClean(); // saved
        if (touched)
            writePicture(picture, QSize(40, 20), Qt::blue); // same size, other pixels
        f.w()->commands().reloadImagesAct->trigger();
        QCOMPARE(f.stack()->count(), touched ? 2 : 1);
        QCOMPARE(f.stack()->isClean(), !touched);
        QCOMPARE(f.w()->isWindowModified(), touched);
        // Both versions are 40 x 20, so the size could not tell them apart and a pixel has to.
        QCOMPARE(image(f.element("pic"))->images[0]->image().pixel(0, 0), touched ? QColor(Qt::blue).rgb() : QColor(Qt::green).rgb());
        // The source file was there both times, so no message may have come up.
        QVERIFY(asker.asked.isEmpty());
    }

    // Reload Linked Images with a source that is gone said nothing and
    // marked the skin modified.
    void reloadNamesMissingSources()
    {
        const QString picture = dir.filePath("vanished.png");
        writePicture(picture, QSize(30, 30), Qt::red);
        Fixture f(linkedSkin("vanished", picture, true));
        QVERIFY(QFile::remove(picture));
        // Makes sure that opening the skin did not already mark it modified, or the same check
        // after the reload would prove nothing about the reload.
        QVERIFY(!f.w()->isWindowModified());
        f.w()->commands().reloadImagesAct->trigger();
        // The missing file is reported in one warning, with the element's id in front of the path
        // in the platform's notation.
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().icon, FhAsker::Warning);
        QCOMPARE(asker.asked.first().title, QStringLiteral("Reload Linked Images"));
        QCOMPARE(asker.asked.first().text, QStringLiteral("The source files of these images are missing:\npic: %1")
                                               .arg(QDir::toNativeSeparators(picture)));
        QCOMPARE(f.stack()->count(), 0);
        QVERIFY(f.stack()->isClean());
        QVERIFY(!f.w()->isWindowModified());
        // The skin holds its own copy of the picture, which has to survive the loss of the file.
        QCOMPARE(image(f.element("pic"))->images[0]->image().size(), QSize(30, 30));
    }

    // The window's refresh of a button whose mouse-over file is gone reloads
    // the other two states and keeps the old mouse-over picture and link.
    void refreshSkipsMissingState()
    {
        QString files[3];
        const char *names[3] = {"normal.png", "over.png", "pressed.png"};
        for (int state = 0; state < 3; ++state) {
            files[state] = dir.filePath(names[state]);
            // The widths are 10, 11 and 12, so a size alone tells which state a picture came from.
            writePicture(files[state], QSize(10 + state, 10), Qt::red);
        }
        const QString path = dir.filePath("states.fhsk");
        writePanelSkin(path, [&](const SkinModel2SPtr &doc) {
            auto button = SkinDocTest::add<SkinElementButton>(doc->root, SkinKind::Button, "btn", 200, 300, 80, 60);
            // Fills up to three records, however many a new button starts with, so that the
            // indexes below exist.
            while (button->images.size() < 3)
                button->images << FhSkinImageSPtr(new FhSkinImage);
            for (int state = 0; state < 3; ++state) {
                QVERIFY(button->images[state]->loadFile(files[state]));
                button->images[state]->sourceFile = files[state];
            }
        });
        Fixture f(path);
        // The file goes after the skin is open, so the mouse-over state still has its picture and
        // link when the refresh starts.
        QFile::remove(files[1]);
        writePicture(files[0], QSize(40, 20), Qt::blue);
        // 42 wide against 40 for the normal state, so mixed up states would be noticed.
        writePicture(files[2], QSize(42, 20), Qt::blue);
        f.panel->slotRefreshAssets();
        // Two pictures are reloaded, yet the refresh counts as one step.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Refresh Assets"));
        const QList<FhSkinImageSPtr> &records = image(f.element("btn"))->images;
        QCOMPARE(records[0]->image().size(), QSize(40, 20));
        // Still 11 x 10, the size written for state 1, and the link below still names the removed
        // file.
        QCOMPARE(records[1]->image().size(), QSize(11, 10));
        QCOMPARE(records[1]->sourceFile, files[1]);
        QCOMPARE(records[2]->image().size(), QSize(42, 20));
        QCOMPARE(records[2]->sourceFile, files[2]);
    }

    // The refresh button shows for a linked picture and is off when the file is gone.
    void refreshButtonFollowsTheLink()
    {
        const QString picture = dir.filePath("button.png");
        writePicture(picture, QSize(30, 30), Qt::red);
        Fixture f(linkedSkin("button", picture, true));
        f.panel->header(SkinProperties::SectionImage)->setExpanded(true);
        f.click("pic");
        // The pointer is kept across the selection changes below, so the test relies on the panel
        // reusing this button instead of making a new one.
        QPushButton *refresh = f.panel->section<SkinPropertiesImage>()->imageRefresh[0];
        QVERIFY(refresh->isVisibleTo(f.panel));
        QVERIFY(refresh->isEnabled());
        QCOMPARE(refresh->toolTip(), QStringLiteral("Refresh from '%1'").arg(picture));
        QFile::remove(picture);
        // Selecting another element and coming back has the panel show "pic" afresh, now that its
        // file is gone.
        f.click("red");
        f.click("pic");
        QVERIFY(!refresh->isEnabled());
    }

    void refreshTipNamesSharedPicture_data()
    {
        QTest::addColumn<bool>("samePicture");
        QTest::newRow("same picture names its file") << true;
        QTest::newRow("different pictures name none") << false;
    }
    // Two selected images name their file only while they show one picture.
    void refreshTipNamesSharedPicture()
    {
        QFETCH(bool, samePicture);
        const QString first = dir.filePath("tip-a.png");
        const QString second = dir.filePath("tip-b.png");
        writePicture(first, QSize(30, 30), Qt::red);
        writePicture(second, QSize(30, 30), Qt::blue);
        const QString path = dir.filePath("tips.fhsk");
        writePanelSkin(path, [&](const SkinModel2SPtr &doc) {
            auto other = SkinDocTest::add<SkinElementImage>(doc->root, SkinKind::Image, "pic2", 200, 300, 80, 60);
            if (other->images.isEmpty())
                other->images << FhSkinImageSPtr(new FhSkinImage);
            for (const SkinElementSPtr &e : doc->root->children) {
                // The condition reads as (id is "pic" or samePicture), then first or second. So
                // "pic" gets the first file in both rows, and "pic2" gets the second one only when
                // the pictures should differ.
                const QString file = e->id == "pic" || samePicture ? first : second;
                // The prefix matches "pic" and "pic2". Elements without pictures give null and are
                // skipped.
                if (auto *i = image(e); i && e->id.startsWith("pic")) {
                    QVERIFY(i->images[0]->loadFile(file));
                    i->images[0]->sourceFile = file;
                }
            }
        });
        Fixture f(path);
        f.panel->header(SkinProperties::SectionImage)->setExpanded(true);
        f.click("pic");
        f.click("pic2", true);
        // Guards the tip check: with a single element selected the tip would name its file
        // whatever the other one shows.
        QCOMPARE(f.w()->views().skinModel->selectedElements.size(), 2);
        QPushButton *refresh = f.panel->section<SkinPropertiesImage>()->imageRefresh[0];
        QVERIFY(refresh->isVisibleTo(f.panel));
        QCOMPARE(refresh->toolTip(), samePicture ? QStringLiteral("Refresh from '%1'").arg(first)
                                                 : QStringLiteral("Refresh"));
    }

    void unlinkText_data()
    {
        QTest::addColumn<bool>("two");
        QTest::addColumn<QString>("text");
        QTest::newRow("one element") << false << "Remove Link to Source File";
        QTest::newRow("two elements") << true << "Remove Links to Source Files";
    }
    // Unlinking keeps the picture and names one or several links.
    void unlinkText()
    {
        QFETCH(bool, two);
        QFETCH(QString, text);
        const QString picture = dir.filePath("unlink.png");
        writePicture(picture, QSize(30, 30), Qt::red);
        Fixture f(linkedSkin("unlink", picture, true));
        f.click("pic");
        // "red" is a rectangle with no picture to unlink. The plural in the undo text therefore
        // follows the number of selected elements, not the number of links removed.
        if (two)
            f.click("red", true);
        f.panel->slotRemoveAssetsLinks(f.panel->section<SkinPropertiesImage>()->imageRefresh[0]);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), text);
        // The link is gone while the picture below keeps its size. Undo then has to bring back the
        // same path.
        QVERIFY(image(f.element("pic"))->images[0]->sourceFile.isEmpty());
        QCOMPARE(image(f.element("pic"))->images[0]->image().size(), QSize(30, 30));
        f.stack()->undo();
        QCOMPARE(image(f.element("pic"))->images[0]->sourceFile, picture);
    }

    // The refresh button's menu reveals the linked file's folder and changes nothing.
    void contextMenuRevealsLinkedFile()
    {
        // The picture lies in a folder of its own, so the address expected below can only come
        // from the picture's path and not from the folder of the skin.
        const QString folder = dir.filePath("linked");
        QVERIFY(QDir().mkpath(folder));
        const QString picture = folder + "/reveal.png";
        writePicture(picture, QSize(30, 30), Qt::red);
        Fixture f(linkedSkin("reveal", picture, true));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionImage)->setExpanded(true);
        f.click("pic");
        UrlRecorder recorder;
        // Takes over file addresses for the whole process, so no real file manager opens. The
        // handler is removed right after the menu closes, while the recorder still exists.
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        chooseFromContextMenu(p->section<SkinPropertiesImage>()->imageRefresh[0], QStringLiteral("Show Source File in Explorer"));
        QDesktopServices::unsetUrlHandler("file");
        // Expects a single request, and for the folder rather than the picture itself.
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(image(f.element("pic"))->images[0]->sourceFile, picture);
    }

    // Give an image a file, make it a button, change the file, refresh,
    // save and open again.
    void endToEnd()
    {
        const QString picture = dir.filePath("e2e.png");
        writePicture(picture, QSize(20, 20), Qt::red);
        // Starts without a link, because here the link has to come from choosing a file in the
        // panel.
        const QString file = linkedSkin("e2e", picture, false);
        {
            Fixture f(file);
            f.panel->header(SkinProperties::SectionImage)->setExpanded(true);
            f.click("pic");
            // The answer must be queued before the click, as the click asks for the file and waits
            // for it.
            chooser.answers << picture;
            QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imageChange[0], Qt::LeftButton);
            QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->convertButtonImage, Qt::LeftButton);
            // The conversion keeps the id, so the element is found under "pic" again, now as
            // another kind.
            QCOMPARE(f.element("pic")->kind(), int(SkinKind::Button));
            // The file changes after the conversion, so the refresh works only if the new button
            // took over the image's link.
            writePicture(picture, QSize(60, 40), Qt::green);
            QVERIFY(f.panel->section<SkinPropertiesImage>()->imageRefresh[0]->isVisibleTo(f.panel));
            QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imageRefresh[0], Qt::LeftButton);
            QCOMPARE(f.undoText(), QStringLiteral("Refresh Assets"));
            QCOMPARE(image(f.element("pic"))->images[0]->image().size(), QSize(60, 40));
            FhTest::saveScreenshot(f.panel, "panel-assets");
            QCOMPARE(f.w()->views().skinModel->save(file, true), 0);
        }
        // The first window is closed by now, so everything checked here was read from the saved
        // file: the kind, the refreshed 60 x 40 picture and the link.
        Fixture g(file);
        QCOMPARE(g.element("pic")->kind(), int(SkinKind::Button));
        QCOMPARE(image(g.element("pic"))->images[0]->image().size(), QSize(60, 40));
        QCOMPARE(image(g.element("pic"))->images[0]->sourceFile, picture);
    }
};

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
