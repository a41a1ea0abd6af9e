// Drops onto the canvas, the element tree and the space below it, as a
// desktop file manager, the tour browser or the components toolbox sends
// them: which drags are taken, where the new elements land and what they
// become.

#include "../window/skinwindowtestsupport.h"

#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "treescrollarea.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>

using namespace SkinWindowTest;

namespace {

// The caller owns the returned object: events carry only a pointer to the mime data, so the tests
// hold it in a unique_ptr that outlives each send. The paths needn't exist, which the test with
// gone.png depends on.
QMimeData *filesMime(const QStringList &files)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    mime->setUrls(urls);
    return mime;
}

// Sends the enter alone, at a fixed point, with no leave or drop after it. It therefore answers
// only whether the drag would be taken, not what a drop would make of it.
bool enterAccepted(QWidget *target, QMimeData *mime)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Starting from refused means that a true result can only come from a handler that accepted
    // the event.
    enter.setAccepted(false);
    QApplication::sendEvent(target, &enter);
    return enter.isAccepted();
}

// As a drag ends: the enter (which makes the widget the drag's target), then
// the drop.
bool drop(QWidget *target, QMimeData *mime, const QPoint &at)
{
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent event(QPointF(at), Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Only the drop's own answer is returned; whether the enter was taken doesn't show in it.
    // False doesn't mean that nothing happened either: skinFileEndsTheDrop and treeRowsCascade
    // expect a false result from drops that did change the document.
    event.setAccepted(false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// The position is in canvas pixels, not relative to the parent: an image dropped at (120, 90) into
// a box at (50, 40) still reports (120, 90). Fractions are cut off by the int casts.
QPoint corner(const SkinElementSPtr &e)
{
    return QPoint(int(e->pixelX()), int(e->pixelY()));
}

// Looks at direct children only, in their stored order. dropInsideAnElement relies on this to tell
// an image in the box from one at the top level.
QList<SkinElementSPtr> imagesIn(const SkinElementSPtr &parent)
{
    QList<SkinElementSPtr> list;
    for (const SkinElementSPtr &e : parent->children) {
        if (e->kind() == SkinKind::Image)
            list << e;
    }
    return list;
}

} // namespace

// Each test function, and each data row, opens a Window of its own, so documents, selection and
// undo steps don't carry over. The files in the temporary folder are what the tests share.
class TestSkinDrops : public WindowTestCase
{
    Q_OBJECT

private:
    // Filled once by initTestCase and deleted with its contents when the test object goes. The
    // tests only read from it, so their order doesn't matter.
    QTemporaryDir dir;

    // Builds a path without checking that the file is there.
    QString file(const QString &name) const { return dir.filePath(name); }
    void writePng(const QString &name, const QColor &color)
    {
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(color);
        // A failing QVERIFY returns from this helper only, so initTestCase carries on with the
        // next file; the recorded failure still makes Qt Test skip the test functions.
        QVERIFY(image.save(file(name), "PNG"));
    }
    void writeBytes(const QString &name, const QByteArray &bytes)
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        // This slot hides the base class's slot of the same name, so the shared setup runs only
        // because it is called here.
        WindowTestCase::initTestCase();
        writePng("a.png", Qt::red);
        writePng("b.png", Qt::green);
        writePng("c.png", Qt::blue);
        writeBytes("notes.txt", "plain text");
        writeBytes("song.mp3", QByteArray("ID3") + QByteArray(64, '\0'));
        // These two files hold four bytes and no picture. That is enough for the tests of which
        // drags are taken, and it makes layers.psd the unreadable image in
        // missingAndUnreadableFilesKeepTheCascade.
        writeBytes("pic.webp", "RIFF");
        writeBytes("layers.psd", "8BPS");
        QImage(8, 8, QImage::Format_RGB32).save(file("photo.jpg"), "JPEG");
        // The ids box, red, blue and label that skinFileEndsTheDrop expects come from this file.
        writeSkin(file("other.fhsk"));
    }

    // The rows that mix types pin down that the first file decides: notes.txt before a.png is
    // refused everywhere, while a.png before notes.txt is taken by canvas and tree.
    void whichDragsAreTaken_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("canvas");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("below");
        QTest::newRow("text first refuses the whole drag") << QStringList{"notes.txt", "a.png"} << false << false
                                                           << false;
        QTest::newRow("png first takes it") << QStringList{"a.png", "notes.txt"} << true << true << false;
        QTest::newRow("webp: canvas yes, tree no") << QStringList{"pic.webp"} << true << false << false;
        QTest::newRow("psd on both") << QStringList{"layers.psd"} << true << true << false;
        QTest::newRow("skin file on the canvas only") << QStringList{"other.fhsk"} << true << false << false;
        QTest::newRow("sound everywhere") << QStringList{"song.mp3", "a.png"} << true << true << true;
    }
    void whichDragsAreTaken()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, canvas);
        QFETCH(bool, tree);
        QFETCH(bool, below);
        QStringList paths;
        for (const QString &f : files)
            paths << file(f);
        Window w;
        std::unique_ptr<QMimeData> mime(filesMime(paths));
        QCOMPARE(enterAccepted(w->views().canvas, mime.get()), canvas);
        QCOMPARE(enterAccepted(w->views().tree, mime.get()), tree);
        QCOMPARE(enterAccepted(w->views().treeScrollArea->viewport(), mime.get()), below);
    }

    void addressesAreLeftOut_data()
    {
        // The entries of the dropped text/uri-list; %DIR% is the test folder's file URL.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("taken"); // by the canvas, the tree and the space below it
        QTest::addColumn<int>("sounds"); // after the drop below the tree
        // The address ends in .mp3 on purpose: a sound's suffix isn't enough without a local file
        // behind it.
        QTest::newRow("web-address-refused") << QStringList{"https://example.org/song.mp3"} << false << 0;
        QTest::newRow("file-without-path-refused") << QStringList{"file:"} << false << 0;
        QTest::newRow("address-before-sound-left-out")
            << QStringList{"https://example.org/song.mp3", "file:", "%DIR%/song.mp3"} << true << 1;
    }
    void addressesAreLeftOut()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, taken);
        QFETCH(int, sounds);
        // QFETCH made a local copy, so changing the entries in place leaves the table row alone.
        // The folder is written fully encoded, the form in which URLs stand in a uri-list.
        for (QString &entry : entries)
            entry.replace("%DIR%", QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded));
        Window w;
        const std::unique_ptr<QMimeData> mime = FhTest::uriListMime(entries);
        QCOMPARE(enterAccepted(w->views().canvas, mime.get()), taken);
        QCOMPARE(enterAccepted(w->views().tree, mime.get()), taken);
        const FhTest::DropOutcome below = FhTest::dragAndDrop(w->views().treeScrollArea->viewport(), *mime, QPoint(20, 300));
        QCOMPARE(below.entered, taken);
        // Checks the effect of the drop as well as the enter: in the mixed row the two unusable
        // entries add nothing and song.mp3 gives the single sound.
        QCOMPARE(w->views().skinModel->sounds.size(), sounds);
    }

    void payloadsAreTaken_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("canvas");
        QTest::addColumn<bool>("tree");
        QTest::newRow("tour node: canvas only") << "halvora/node" << true << false;
        QTest::newRow("component") << "halvora/skinwidget" << true << true;
        QTest::newRow("icon") << "halvora/skinicon" << true << true;
        QTest::newRow("Lottie") << "halvora/skinlottie" << true << true;
        QTest::newRow("unknown") << "text/x-other" << false << false;
    }
    void payloadsAreTaken()
    {
        QFETCH(QString, format);
        QFETCH(bool, canvas);
        QFETCH(bool, tree);
        Window w;
        QMimeData mime;
        // The same dummy text serves all the formats, so the expected answers can differ only
        // because of the format name.
        mime.setData(format, "{n1}");
        QCOMPARE(enterAccepted(w->views().canvas, &mime), canvas);
        QCOMPARE(enterAccepted(w->views().tree, &mime), tree);
    }

    // Each further file lands 5 pixels right of and below the one before: 100, 105, 110 across and
    // 50, 55, 60 down. Each image is an undo step of its own, and only the last one stays
    // selected.
    void imagesCascadeOnTheCanvas()
    {
        Window w;
        w.show();
        std::unique_ptr<QMimeData> mime(filesMime({file("a.png"), file("b.png"), file("c.png")}));
        QVERIFY(drop(w->views().canvas, mime.get(), QPoint(100, 50)));
        const QList<SkinElementSPtr> images = imagesIn(w->views().skinModel->root);
        QCOMPARE(images.size(), 3);
        QCOMPARE(corner(images.at(0)), QPoint(100, 50));
        QCOMPARE(corner(images.at(1)), QPoint(105, 55));
        QCOMPARE(corner(images.at(2)), QPoint(110, 60));
        QCOMPARE(w->views().skinModel->selectedElements, QList<SkinElementSPtr>{images.at(2)});
        QCOMPARE(w->views().skinModel->activeElement(), images.at(2));
        QCOMPARE(w->views().undoStack->count(), 3);
        FhTest::saveScreenshot(w.w.data(), "skin-drops-canvas");
    }

    void dropInsideAnElement()
    {
        Window w;
        // The box covers x 50 to 250 and y 40 to 190, so (120, 90) falls inside it and (400, 300)
        // outside.
        auto box = SkinDocTest::add<SkinElementContainer>(w->views().skinModel->root, SkinKind::Container, "box", 50, 40, 200,
                                                          150);
        w->views().skinModel->refresh();
        std::unique_ptr<QMimeData> mime(filesMime({file("a.png")}));
        QVERIFY(drop(w->views().canvas, mime.get(), QPoint(120, 90)));
        QCOMPARE(imagesIn(box).size(), 1);
        QCOMPARE(corner(imagesIn(box).first()), QPoint(120, 90));
        // Outside it the image goes to the top level.
        QVERIFY(drop(w->views().canvas, mime.get(), QPoint(400, 300)));
        QCOMPARE(imagesIn(w->views().skinModel->root).size(), 1);
    }

    // The skin file in the middle replaces the document: the song listed before it isn't in the
    // opened skin, and a.png after it is no longer added. The drop itself reports false.
    void skinFileEndsTheDrop()
    {
        Window w;
        std::unique_ptr<QMimeData> mime(filesMime({file("song.mp3"), file("other.fhsk"), file("a.png")}));
        QVERIFY(!drop(w->views().canvas, mime.get(), QPoint(10, 10)));
        QCOMPARE(w->fileState().currentFile, file("other.fhsk"));
        QVERIFY(w->views().skinModel->sounds.isEmpty());
        QCOMPARE(imagesIn(w->views().skinModel->root).size(), 0);
        QCOMPARE(elementIds(w->views().skinModel), (QStringList{"box", "red", "blue", "label"}));

        // An image ahead of the skin is made first, then the skin opens
        // (after the question about the unsaved image).
        Window w2;
        std::unique_ptr<QMimeData> second(filesMime({file("a.png"), file("other.fhsk")}));
        // The answer has to be queued before the drop, since the question comes up while the drop
        // is being handled.
        asker.answers << FhAsker::Discard;
        QVERIFY(!drop(w2->views().canvas, second.get(), QPoint(10, 10)));
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(w2->fileState().currentFile, file("other.fhsk"));
    }

    void missingAndUnreadableFilesKeepTheCascade()
    {
        Window w;
        std::unique_ptr<QMimeData> mime(filesMime({file("gone.png"), file("layers.psd"), file("b.png")}));
        QVERIFY(drop(w->views().canvas, mime.get(), QPoint(20, 20)));
        const QList<SkinElementSPtr> images = imagesIn(w->views().skinModel->root);
        QCOMPARE(images.size(), 1);
        // A file that gives no image still uses up its place in the cascade. b.png is third, so it
        // lands at 20 + 2 * 5 = 30 in both directions.
        QCOMPARE(corner(images.first()), QPoint(30, 30));
    }

    // A drop that carries both a file and raw image data gives two images; neither form replaces
    // the other.
    void imageDataAndFile()
    {
        Window w;
        std::unique_ptr<QMimeData> mime(filesMime({file("a.png")}));
        QImage data(6, 6, QImage::Format_ARGB32);
        data.fill(Qt::yellow);
        mime->setImageData(data);
        QVERIFY(drop(w->views().canvas, mime.get(), QPoint(60, 70)));
        QCOMPARE(imagesIn(w->views().skinModel->root).size(), 2);
    }

    // A node payload is passed on as a signal with its text and the drop point, (33, 44) arriving
    // as arguments 2 and 3. The second spy shows that it isn't also reported as a component.
    void payloadsBecomeSignals()
    {
        Window w;
        QSignalSpy markers(w->views().canvas, &SkinEditor2::signalAddDragDropMarker);
        QSignalSpy widgets(w->views().canvas, &SkinEditor2::signalAddDragDropWidget);
        QMimeData mime;
        mime.setData("halvora/node", "{node7}");
        QVERIFY(drop(w->views().canvas, &mime, QPoint(33, 44)));
        QCOMPARE(markers.count(), 1);
        QCOMPARE(markers.first().at(1).toString(), QStringLiteral("{node7}"));
        QCOMPARE(markers.first().at(2).toInt(), 33);
        QCOMPARE(markers.first().at(3).toInt(), 44);
        QCOMPARE(widgets.count(), 0);
    }

    // On a tree row the drop point only picks the parent; the images start at that element's own
    // corner. a.png lands at (40, 30) and photo.jpg at (50, 40), which fits 5 pixels per file with
    // the song between them counted.
    void treeRowsCascade()
    {
        Window w;
        w.show();
        auto box = SkinDocTest::add<SkinElementContainer>(w->views().skinModel->root, SkinKind::Container, "box", 40, 30, 200,
                                                          150);
        w->views().skinModel->refresh();
        const int y = w->views().tree->rowCenterY(box);
        // Stops the test if the box has no row, as the drop would otherwise aim at no element.
        QVERIFY(y >= 0);
        std::unique_ptr<QMimeData> mime(filesMime({file("a.png"), file("song.mp3"), file("photo.jpg")}));
        QVERIFY(!drop(w->views().tree, mime.get(), QPoint(60, y)));
        const QList<SkinElementSPtr> images = imagesIn(box);
        QCOMPARE(images.size(), 2);
        QCOMPARE(corner(images.at(0)), QPoint(40, 30));
        QCOMPARE(corner(images.at(1)), QPoint(50, 40));
        QCOMPARE(w->views().skinModel->sounds.size(), 1);
        FhTest::saveScreenshot(w.w.data(), "skin-drops-tree");

        // Below the rows nothing is hit.
        const int before = w->views().undoStack->count();
        QVERIFY(!drop(w->views().tree, mime.get(), QPoint(60, w->views().tree->contentHeight() + 400)));
        // The same files are dropped again, so an unchanged count means that not even the song was
        // added.
        QCOMPARE(w->views().undoStack->count(), before);
    }

    void treeComponentSignalNeedsNoUrls()
    {
        Window w;
        auto box = SkinDocTest::add<SkinElementContainer>(w->views().skinModel->root, SkinKind::Container, "box", 40, 30, 200,
                                                          150);
        w->views().skinModel->refresh();
        QSignalSpy widgets(w->views().tree, &SkinTree::signalAddDragDropWidget);
        QMimeData mime;
        mime.setData("halvora/skinwidget", "/nowhere/c.fhskc");
        // The result of the drop isn't checked here, only the signal. It names the box and gives
        // the box's corner (40, 30), not the point of the drop.
        drop(w->views().tree, &mime, QPoint(60, w->views().tree->rowCenterY(box)));
        QCOMPARE(widgets.count(), 1);
        QCOMPARE(widgets.first().at(0).value<SkinElementSPtr>(), SkinElementSPtr(box));
        QCOMPARE(widgets.first().at(2).toInt(), 40);
        QCOMPARE(widgets.first().at(3).toInt(), 30);
    }

    // The drop is accepted for the song, and the photo beside it is passed over without an error.
    void belowTheTreeOnlySounds()
    {
        Window w;
        std::unique_ptr<QMimeData> mime(filesMime({file("song.mp3"), file("photo.jpg")}));
        QVERIFY(drop(w->views().treeScrollArea->viewport(), mime.get(), QPoint(20, 300)));
        QCOMPARE(w->views().skinModel->sounds.size(), 1);
        QCOMPARE(imagesIn(w->views().skinModel->root).size(), 0);
    }

    // In this state an image dragged over a button selects it, and dropping it there fills the
    // button instead of adding an element. The buttons start at x 20, 120 and 220 and are 50 wide,
    // so the moves to 40, 140 and 240 hit one each.
    void mouseOverStateAimsAtButtons()
    {
        Window w;
        w->slotStateMouseOver();
        QList<SkinElementSPtr> buttons;
        for (int i = 0; i < 3; ++i)
            buttons << SkinDocTest::add(w->views().skinModel->root, SkinKind::Button, QStringLiteral("b%1").arg(i), 20 + 100 * i,
                                        20, 50, 50);
        w->views().skinModel->refresh();
        std::unique_ptr<QMimeData> mime(filesMime({file("a.png")}));
        // The enter has to come before the moves, because it makes the canvas the target that they
        // are delivered to.
        QVERIFY(enterAccepted(w->views().canvas, mime.get()));
        for (int i = 0; i < 3; ++i) {
            QDragMoveEvent move(QPoint(40 + 100 * i, 40), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->views().canvas, &move);
            QVERIFY(move.isAccepted());
        }
        // Buttons passed earlier in the drag stay selected, and the last one reached is the active
        // one.
        QCOMPARE(w->views().skinModel->selectedElements.size(), 3);
        QCOMPARE(w->views().skinModel->activeElement(), buttons.at(2));
        QDragMoveEvent nowhere(QPoint(500, 400), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->views().canvas, &nowhere);
        QVERIFY(!nowhere.isAccepted());

        // Counted before the drop, so that an equal count afterwards shows that no image element
        // was made.
        const int children = w->views().skinModel->root->children.size();
        QVERIFY(drop(w->views().canvas, mime.get(), QPoint(240, 40)));
        QCOMPARE(w->views().skinModel->root->children.size(), children);
        auto *button = dynamic_cast<SkinElementButton *>(buttons.at(2).data());
        QVERIFY(button);
        // The size and pointer tests come first so that a missing entry fails the check instead of
        // crashing. Index 1 is where the image dropped in the mouse-over state is expected.
        QVERIFY(button->images.size() > 1 && button->images.at(1) && !button->images.at(1)->image().isNull());
    }
};

QTEST_MAIN(TestSkinDrops)
#include "tst_skindrops.moc"
