#include "dockwidgetoutputtestsupport.h"
#include "fhmessageboxasker.h"
#include "fhnodeimagerenderer.h"
#include "hlvpanorama.h"

#include <QMessageBox>
#include <memory>

// Generate, publish, open and live update from the Output dock, with the
// warnings and failures it shows on the way.
class tst_DockWidgetOutputGenerate : public DockWidgetOutputTest
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, while init() and cleanup() run around each
    // test function and again around each of its data rows. A row therefore starts from a new
    // setUpTest() and can't build on what the row before it did.
    void initTestCase() { setUpSuite(); }

    void init() { setUpTest(); }

    void cleanup() { tearDownTest(); }

    void generateWritesTheTourAndAsksBeforeOverwriting()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        // With this off, Generate ends once the files are written. The live update tests leave the
        // setting alone, and there the same click also opens the page and adds one entry to the
        // link sink.
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        const QString config = path(QStringLiteral("tour/web/pano.xml"));
        // The second argument is printed only on failure. Passing what the dock asked puts the
        // dock's own reason into the test log when the configuration was not written.
        QVERIFY2(QFileInfo::exists(config), qPrintable(askedTexts().join('\n')));
        const QDateTime first = QFileInfo(config).lastModified();
        QVERIFY(m_dock->outputSizeLabel()->text().startsWith(QStringLiteral("Output Size:")));

        // The existing target asks; No leaves it alone.
        m_asked.clear();
        m_answers = {FhAsker::No};
        // The unchanged file is recognised by its modification time alone. The pause makes a
        // wrongly rewritten file carry a later time; without it, a rewrite within the same clock
        // step could look like no rewrite at all.
        QTest::qWait(20);
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        // Compares the whole list, so one question too many fails just as a wrong text does. The
        // question names the file without its folder.
        QCOMPARE(askedTexts(), QStringList{QStringLiteral(
                                   "This will recreate and overwrite the file 'pano.xml'! Do you want to continue?")});
        QCOMPARE(QFileInfo(config).lastModified(), first);
    }

    // A photo cut short: the summary after Generate says why it cannot be
    // read, as the box shown when it was read did, not only its name.
    void generateSummaryGivesTheReason()
    {
        // Two nodes are opened to show that the reason is given in a tour, where the summary can
        // speak of more than one picture.
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"),
                    QString(), QStringList(2, QStringLiteral("equirectangular")));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // A pattern that varies in all three channels: the pixel at (100, 50) gets red 1350 & 255
        // = 70, green 5000 & 255 = 136 and blue 100 ^ 50 = 86. A single colour would compress to
        // very little, and the cut below could then fall outside the pixel data.
        QImage pixels(512, 256, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(pixels.save(&buffer, "PNG"));
        QFile file(path(QStringLiteral("tour/pano.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first half keeps the PNG signature and header, so the file is still recognised as a
        // PNG of 512 by 256 pixels and fails only when its data runs out. That gives the "cut off"
        // reason expected below, not the one for an unknown format.
        file.write(png.left(png.size() / 2));
        file.close();
        // The nodes have to be marked first, as the file was changed behind the project. Loading
        // goes on in the background after loadNodeImages returns, hence the wait before anything
        // depends on the result.
        for (const FhPanoramaNodeSPtr &node : project()->nodeList())
            FhNodeImageLoader::markNeedsReload(*node);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        // Reading the cut photo may already have raised a box. Clearing here, after the wait,
        // leaves only what Generate itself says, so the reason found below can't come from the
        // earlier box.
        m_asked.clear();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        const QStringList asked = askedTexts();
        QVERIFY2(!asked.isEmpty() && asked.last().contains(QStringLiteral("pano.png"))
                     && asked.last().contains(QStringLiteral("cut off")),
                 qPrintable(asked.join('\n')));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-summary-reason")).isEmpty());
    }

    // A photo whose data the codec reports as damaged is tiled as decoded,
    // and the summary after Generate says so once, as the console does,
    // whichever node it is.
    void generateSummarySaysDamagedData_data()
    {
        // The two rows hold the same pair of files in opposite order, so the damage sits once in
        // the first node and once in the second. The expected message is the same for both.
        QTest::addColumn<QStringList>("files");
        QTest::newRow("start-node") << QStringList{"damaged.jpg", "good.jpg"};
        QTest::newRow("second-node") << QStringList{"good.jpg", "damaged.jpg"};
    }

    void generateSummarySaysDamagedData()
    {
        QFETCH(QStringList, files);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"),
                    QString(), QStringList(2, QStringLiteral("equirectangular")), files);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        QImage pixels(512, 256, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
        // The good photo is saved from the same pixels as the damaged one. The two differ only in
        // the bytes overwritten below, so a complaint can't come from the picture itself.
        QVERIFY(pixels.save(path(QStringLiteral("tour/good.jpg"))));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(pixels.save(&buffer, "JPEG"));
        // A restart marker the file never announced, in the middle of its scan.
        const qsizetype scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
        // Halfway between the scan marker and the end of the file: with the marker at 600 and a
        // size of 20600, the middle is 600 + 20000 / 2 = 10600. The headers before the scan stay
        // whole, so the codec can still decode a picture and merely reports the damage.
        const qsizetype middle = scan + (jpeg.size() - scan) / 2;
        // In the coded data of a scan, a real ff byte is followed by a zero byte. An ff followed
        // by d3 is therefore read as a marker and not as picture data, which is what the codec
        // complains about.
        jpeg[middle] = char(0xff);
        jpeg[middle + 1] = char(0xd3);
        writeFile(QStringLiteral("tour/damaged.jpg"), jpeg);
        for (const FhPanoramaNodeSPtr &node : project()->nodeList())
            FhNodeImageLoader::markNeedsReload(*node);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        // The damaged photo does not stop the build: the configuration has to be there, and the
        // notice comes on top of it.
        QVERIFY2(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))), qPrintable(askedTexts().join('\n')));
        const QString told = askedTexts().join('\n');
        // The texts are joined before counting, so a second mention fails the test whether it
        // stands in the same box or in another one.
        QCOMPARE(told.count(QStringLiteral("has damaged data")), 1);
        QVERIFY2(told.contains(QStringLiteral("damaged.jpg")) && told.contains(QStringLiteral("Corrupt JPEG data")),
                 qPrintable(told));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-summary-damaged")).isEmpty());
    }

    // A photo replaced on disk while the project is open (a copy over it,
    // keeping or not keeping its time, of its size or another): it is read
    // again while the window is open, its thumbnail and view following, and
    // the next Generate tiles the new photo, not the pixels read before,
    // without a refusal.
    void generateTilesAReplacedPhoto_data()
    {
        QTest::addColumn<int>("ageSeconds"); // of the copy, against the photo it replaces
        QTest::addColumn<int>("scale");      // of the copy's size, against the photo's
        // The three rows cover three ways a changed file can look: a later time, an earlier time
        // (3600 seconds back, as when a copy keeps its own date), and a different size as well.
        // The older row fails if only a later time is taken as a change.
        QTest::newRow("newer-copy") << 5 << 1;
        QTest::newRow("older-copy-that-keeps-its-time") << -3600 << 1;
        QTest::newRow("larger-copy") << 5 << 2;
    }

    void generateTilesAReplacedPhoto()
    {
        QFETCH(int, ageSeconds);
        QFETCH(int, scale);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        const QString photo = path(QStringLiteral("tour/pano.png"));
        QImage red(256, 128, QImage::Format_RGB32);
        red.fill(qRgb(220, 30, 30));
        QVERIFY(red.save(photo));
        FhNodeImageLoader::markNeedsReload(*project()->nodeAt(0));
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        // The first Generate builds tiles from the red photo. It gives the second one something
        // old to replace and shows that the tile path below is the right one.
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        const QString tile = path(QStringLiteral("tour/web/tiles/node1/cf_0/l_0/c_0/tile_0.jpg"));
        QVERIFY2(QFileInfo::exists(tile), qPrintable(askedTexts().join('\n')));
        // JPEG does not keep colours exactly, so the test asks for clearly red and not for the 220
        // that was painted. The later check for green works the same way.
        QCOMPARE(QColor(QImage(tile).pixel(8, 8)).red() > 150, true);

        // Taken before the copy is saved, since saving gives the file a new time. The rows count
        // their seconds from this value.
        const QDateTime was = QFileInfo(photo).lastModified();
        QImage green(256 * scale, 128 * scale, QImage::Format_RGB32);
        green.fill(qRgb(30, 200, 30));
        QVERIFY(green.save(photo));
        {
            // The time can only be set on an open file. The block ends the file's life at once, so
            // it is closed before the test starts to wait for the window to read the photo again.
            QFile file(photo);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(was.addSecs(ageSeconds), QFileDevice::FileModificationTime));
        }
        m_asked.clear();
        // The window's own reload: the node's picture and thumbnail are the copy's.
        const FhPanoramaNodeSPtr node = project()->nodeAt(0);
        // Unlike in the tests above, nothing here marks the node for reloading: the window has to
        // notice the change on its own. The panorama and its image are fetched anew on each call
        // because a reload may replace them. In the larger row the width must be 512; in the other
        // two it is 256 both before and after, so only the colour in the middle of the thumbnail
        // tells the copy from the old photo.
        const auto showsCopy = [&node, scale]() {
            const FhImageSPtr image = node->panorama() ? node->panorama()->image() : FhImageSPtr();
            const QColor thumb = FhNodeImageRenderer::thumbnail(*node, 64, 32).pixel(32, 16);
            return FhNodeImageLoader::isLoaded(*node) && image && image->width() == 256 * scale
                   && thumb.green() > 150 && thumb.red() < 100;
        };
        // Polls for up to 15 seconds and goes on as soon as the copy shows. Going straight to
        // Generate would not prove that the window reloads the photo by itself.
        QTRY_VERIFY_WITH_TIMEOUT(showsCopy(), 15000);
        QVERIFY2(askedTexts().isEmpty(), qPrintable(askedTexts().join('\n')));
        // The tour already exists from the first run, so the second one asks before overwriting
        // and needs this Yes to go on.
        m_answers = {FhAsker::Yes};
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        // Reads the same tile file as before. Had the run kept the old pixels, the red would still
        // be here and both halves of the check would fail.
        const QColor seen = QImage(tile).pixel(8, 8);
        QVERIFY2(seen.green() > 150 && seen.red() < 100, qPrintable(seen.name() + QLatin1Char(' ') + askedTexts().join('\n')));
        QVERIFY2(!askedTexts().join('\n').contains(QStringLiteral("can't be opened")), qPrintable(askedTexts().join('\n')));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-replaced-photo")).isEmpty());
    }

    // At a small budget a tour's pictures go through the tile cache's swap
    // file. A generate whose tiles could not be written there, or read back,
    // fails in the window's one box with the file and the system's reason,
    // and the tour built before stays byte for byte.
    void swapFileFailureFailsTheGenerate_data()
    {
        QTest::addColumn<bool>("writes"); // else reads fail
        QTest::newRow("tiles-cannot-be-written-out") << true;
        QTest::newRow("tiles-cannot-be-read-back") << false;
    }

    void swapFileFailureFailsTheGenerate()
    {
        QFETCH(bool, writes);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // Builds a complete tour before any failure is switched on. Its files, held as path and
        // contents, are what the failing run must leave behind.
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        const QMap<QString, QByteArray> before = filesBelow(path(QStringLiteral("tour/web")));
        QVERIFY2(before.contains(QStringLiteral("pano.xml")), qPrintable(askedTexts().join('\n')));

        FhTileCache &cache = FhTileCache::instance();
        // The cache is one object for the whole process, and a failing QVERIFY returns from the
        // test in the middle. Doing the reset in a destructor covers each of these ways out, so
        // later tests never run with switched-on failures or a tiny cache.
        struct Restore
        {
            FhTileCache &cache;
            // Reads the present hint when the struct is created, which is before the hint is
            // lowered below. It uses the reference declared above it, and members are initialised
            // in the order of their declaration, so the two must not be swapped.
            int hint = cache.tileMemoryHint();
            ~Restore()
            {
                cache.setSwapWriteFailuresForTesting(0);
                cache.setSwapReadFailuresForTesting(0);
                cache.setTileMemoryHint(hint);
            }
        } restore{cache};
        cache.setTileMemoryHint(4);
        // At four bytes a pixel this picture takes 2048 x 1024 x 4 = 8388608 bytes, and its
        // pattern keeps the tiles from being all alike. It is large on purpose: a small one might
        // never reach the swap file, and then no failure would occur.
        QImage pixels(2048, 1024, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
        QVERIFY(pixels.save(path(QStringLiteral("tour/pano.png"))));
        FhNodeImageLoader::markNeedsReload(*project()->nodeAt(0));
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        // The counter runs on through the life of the cache, so only its growth says something
        // about this run.
        const quint64 failedBefore = cache.swapFailures();
        // Switched on only now, after the new photo has been loaded, so that the failure falls
        // into Generate and not into the reading of the picture. The value is 1073741824, against
        // the 0 that Restore puts back.
        if (writes)
            cache.setSwapWriteFailuresForTesting(1 << 30);
        else
            cache.setSwapReadFailuresForTesting(1 << 30);
        m_asked.clear();
        m_answers = {FhAsker::Yes};
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        // Shows first that the run really met a swap failure. Without this, a run that never
        // touched the swap file could leave the folder unchanged for a quite different reason.
        QVERIFY(cache.swapFailures() > failedBefore);
        const QString failure = cache.swapFailure();
        QVERIFY2(failure.contains(writes ? QStringLiteral("cannot be written") : QStringLiteral("cannot be read")),
                 qPrintable(failure));
        const QStringList asked = askedTexts();
        // The user's box must carry the cache's own failure text in full, together with the
        // sentence that the earlier output was kept.
        QVERIFY2(!asked.isEmpty() && asked.last().contains(failure)
                     && asked.last().contains(QStringLiteral("was left as it was before this run")),
                 qPrintable(asked.join('\n')));
        const QMap<QString, QByteArray> after = filesBelow(path(QStringLiteral("tour/web")));
        // Equal keys mean that the failed run neither added a file nor removed one. The loop after
        // it compares the bytes of each file and names the one that differs.
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-swap-%1").arg(QTest::currentDataTag()))
                     .isEmpty());
        // The failure reaches the user in the asker's box: kept as the
        // window's asker shows it.
        std::unique_ptr<QMessageBox> box(FhMessageBoxAsker::createBox(m_asked.last()));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // The box may place the failure in its main, informative or detailed text. The test
        // accepts each of the three, since all that matters here is that the user can get to it.
        QVERIFY(box->text().contains(failure) || box->informativeText().contains(failure)
                || box->detailedText().contains(failure));
        QVERIFY(!FhTest::saveScreenshot(box.get(), QStringLiteral("output-dock-swap-box-%1").arg(QTest::currentDataTag()))
                     .isEmpty());
    }

    // Generate cancelled while the tiles of a tour are written: what the run
    // wrote goes, what was there before stays as it was, and the user is told.
    void cancelledGenerateLeavesThePreviousOutput_data()
    {
        QTest::addColumn<bool>("builtBefore");
        QTest::newRow("over-a-built-tour") << true;
        QTest::newRow("into-a-fresh-folder") << false;
    }

    void cancelledGenerateLeavesThePreviousOutput()
    {
        QFETCH(bool, builtBefore);
        // Eight nodes, and pictures of 2048 by 1024 pixels, make the run long enough for the timer
        // below to catch it halfway. With a tour that is written too quickly there would be
        // nothing left to cancel.
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"),
                    QString(), QStringList(8, QStringLiteral("equirectangular")));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // Pictures large enough that their tiles take a while, read as the window reads them.
        QImage pixels(2048, 1024, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
        QVERIFY(pixels.save(path(QStringLiteral("tour/pano.png"))));
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        // Takes a picture of the output folder as relative path and contents. Hidden files are
        // included so that leftovers with such names count too. A folder that does not exist gives
        // an empty map, which is also the starting value of the state before the run in the
        // fresh-folder row.
        const auto contents = [this] {
            QMap<QString, QByteArray> files;
            const QDir web(path(QStringLiteral("tour/web")));
            QDirIterator it(web.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                // The run's hold on the folder is no file of the output: it
                // stands from the start until the run has decided.
                if (QFileInfo(f).fileName() == QLatin1String(FhWriteJournal::lockName))
                    continue;
                if (f.open(QIODevice::ReadOnly))
                    files.insert(web.relativeFilePath(f.fileName()), f.readAll());
            }
            return files;
        };
        QMap<QString, QByteArray> before;
        if (builtBefore) {
            QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
            before = contents();
            QVERIFY2(before.contains(QStringLiteral("pano.xml")), qPrintable(askedTexts().join('\n')));
            // Other pixels, a later time: the run writes every tile again.
            pixels.invertPixels();
            const QDateTime was = QFileInfo(path(QStringLiteral("tour/pano.png"))).lastModified();
            QVERIFY(pixels.save(path(QStringLiteral("tour/pano.png"))));
            {
                QFile file(path(QStringLiteral("tour/pano.png")));
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(was.addSecs(5), QFileDevice::FileModificationTime));
            }
            for (const FhPanoramaNodeSPtr &node : project()->nodeList())
                FhNodeImageLoader::markNeedsReload(*node);
            FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
            FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
            // Needed only over a built tour, where the run asks before overwriting. In the
            // fresh-folder row there is no file to ask about.
            m_answers = {FhAsker::Yes};
        }
        m_asked.clear();
        // Once the run has changed a file of the output.
        QTimer cancel;
        cancel.setInterval(1);
        connect(&cancel, &QTimer::timeout, this, [&] {
            // As long as the folder looks as it did at the start, cancelling would prove little:
            // there would be nothing to take back. The first difference shows that the run has
            // begun to change files, and only then is it cancelled.
            if (contents() == before)
                return;
            // The test has no pointer to the progress dialog, so it searches the top-level windows
            // for a visible one. The timer keeps firing after the cancel, and setting the flag
            // again changes nothing.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<FhProgressDialog *>(widget); dialog && dialog->isVisible())
                    dialog->progress()->setCanceled(true);
        });
        cancel.start();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        // Stopped before the folder is compared, so that no later timeout can reach into the
        // checks.
        cancel.stop();
        const QMap<QString, QByteArray> after = contents();
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        // The comparison above can't tell an empty folder from a missing one, as both give an
        // empty map. This line asks for the missing one: a cancelled first run takes its own
        // folder away as well.
        if (!builtBefore)
            QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/web"))));
        const QStringList asked = askedTexts();
        QVERIFY2(!asked.isEmpty() && asked.last().startsWith(QStringLiteral("The output was cancelled."))
                     && asked.last().contains(QStringLiteral("was left as it was before this run")),
                 qPrintable(asked.join('\n')));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-cancelled-generate")).isEmpty());
    }

    void generateAllGoesOnAfterARefusal()
    {
        // Three outputs in separate folders, in the order a, b, c. The refused one stands in the
        // middle, so the file in c shows that the run went on, not just that something was written
        // before the refusal.
        openProject(QStringLiteral("<htmlcss><filename>a/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"
                                   "<htmlcss><filename>b/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"
                                   "<htmlcss><filename>c/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // b exists already and the overwrite is refused; c still runs.
        QDir().mkpath(path(QStringLiteral("tour/b")));
        QFile existing(path(QStringLiteral("tour/b/pano.xml")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // Three bytes that no real configuration would consist of. The size is compared below: it
        // stays 3 only if the refused file was left alone.
        existing.write("old");
        existing.close();
        m_answers = {FhAsker::No};
        // Holding Alt makes the click run the whole list and not just one output. There is a
        // single answer in the queue because only b already has its file.
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton, Qt::AltModifier);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/a/pano.xml"))));
        QCOMPARE(QFileInfo(path(QStringLiteral("tour/b/pano.xml"))).size(), qint64(3));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/c/pano.xml"))));
    }

    void publishGeneratesThenStartsTheRun()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QList<HlvConfigPanoramaOutputItem *> started;
        // Takes the place of the real publish run, so nothing leaves the machine. It records the
        // output it was handed, which lets the test check both how often the run was started and
        // for which output.
        DockWidgetOutput::setPublishStarter(
            [&](QSharedPointer<FhPanoProjectController> controller, QWidget *, HlvConfigPanoramaOutputItem *output) {
                QCOMPARE(controller, m_controller);
                started << output;
            });
        QTest::mouseClick(m_dock->uploadButton(), Qt::LeftButton);
        // A list with exactly one entry: the run was started once, for the first output. The file
        // checked next shows that the upload button generated the output too, with no separate
        // click on Generate.
        QCOMPARE(started, QList<HlvConfigPanoramaOutputItem *>{outputs().first()});
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
    }

    void publishIsNotStartedAfterAWriteError()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        // A folder where the configuration goes: the writer cannot write it
        // and goes on, so the build is incomplete.
        QVERIFY(QDir().mkpath(path(QStringLiteral("tour/web/pano.xml"))));
        int started = 0;
        DockWidgetOutput::setPublishStarter(
            [&](QSharedPointer<FhPanoProjectController>, QWidget *, HlvConfigPanoramaOutputItem *) { ++started; });
        QTest::mouseClick(m_dock->uploadButton(), Qt::LeftButton);
        // The counter stays 0 because the build was incomplete. The check after it confirms that
        // the folder in the way is still a folder, so the configuration can't have been written
        // after all.
        QCOMPARE(started, 0);
        QVERIFY(QFileInfo(path(QStringLiteral("tour/web/pano.xml"))).isDir());
    }

    // The browser may not start (a desktop refuses one for root): the user is
    // told so, with the address to open by hand.
    void openingWithABrowserThatDoesNotStartGivesTheAddress()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>"));
        FhWebServerDialog server;
        DockWidgetOutput::setWebServerProvider([&server] { return &server; });
        QList<QUrl> tried;
        // Returning false stands for a browser that did not start. The address is kept, because
        // the message must name the very address that was tried.
        setBrowserStarter([&tried](const QUrl &url) {
            tried << url;
            return false;
        });
        QDir().mkpath(path(QStringLiteral("tour/web")));
        QFile page(path(QStringLiteral("tour/web/index.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
        page.close();
        // The page was put there by the test and not by a Generate, so the button's state is
        // brought up to date by hand. While disabled, the button would take no click.
        m_dock->setOpenOutputButtonState();
        m_asked.clear();
        QTest::mouseClick(m_dock->openButton(), Qt::LeftButton);
        // The starter holds a reference to a local list, so it is removed before the checks, any
        // of which could return early and leave it behind.
        setBrowserStarter({});
        QCOMPARE(tried.size(), 1);
        QCOMPARE(tried.first().host(), QStringLiteral("localhost"));
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().title, QStringLiteral("Open in Browser"));
        QCOMPARE(m_asked.first().text, QStringLiteral("The browser could not be started. Open this address in a "
                                                      "browser:\n") + tried.first().toString());
    }

    void openingServesThePageFromThePreviewServer()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>"));
        FhWebServerDialog server;
        DockWidgetOutput::setWebServerProvider([&server] { return &server; });
        // Catches links of these two schemes in a list, so the test can count them and no browser
        // opens. The file scheme is included too, so that a page opened straight from disk would
        // show up here and fail the host check.
        FhTest::LinkSink links({QStringLiteral("http"), QStringLiteral("file")});
        QDir().mkpath(path(QStringLiteral("tour/web")));
        QFile page(path(QStringLiteral("tour/web/index.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
        page.close();
        m_dock->setOpenOutputButtonState();
        QTest::mouseClick(m_dock->openButton(), Qt::LeftButton);
        QCOMPARE(links.opened.size(), 1);
        const QUrl url = links.opened.first();
        QCOMPARE(url.host(), QStringLiteral("localhost"));
        QCOMPARE(url.port(), int(server.serverPort()));
        // The served path is built from a prefix that belongs to the dock, a tilde, a token and
        // then the file. With the prefix abc and the token 1k it would read /abc~1k/index.html.
        // The prefix is what a page later registers under.
        QVERIFY(url.path().startsWith(QStringLiteral("/%1~").arg(m_dock->servedPrefix())));
        QVERIFY(url.path().endsWith(QStringLiteral("/index.html")));
        QVERIFY(!m_dock->servedPrefix().isEmpty());

        // The URL really serves the page.
        QNetworkAccessManager network;
        QUrl local = url;
        // Uses the numeric loopback host in place of the name, so the request does not depend on
        // how the machine resolves that name.
        local.setHost(QStringLiteral("127.0.0.1"));
        // The reply is declared after the manager that made it and is therefore destroyed first,
        // while the manager still exists.
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(local)));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->readAll(), QByteArray("<html></html>"));

        // With the page connected, opening again sends it "goto" instead of a new tab.
        QWebSocket socket(QStringLiteral("http://localhost:%1").arg(server.serverPort()));
        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString &text) { received << text; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.wsPort())));
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        socket.sendTextMessage(QStringLiteral("{\"action\":\"register\",\"folder\":\"%1\"}").arg(m_dock->servedPrefix()));
        // A connected socket is not enough: the server must first have handled the register
        // message and tied the socket to this prefix. Clicking before that would open another link
        // and not send a message.
        QTRY_VERIFY(server.wsIsPrefixOpen(m_dock->servedPrefix()));
        QTest::mouseClick(m_dock->openButton(), Qt::LeftButton);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(links.opened.size(), 1);
        QVERIFY(received.first().contains(QStringLiteral("goto")));
        // The page goes to the same file under a token of its own: each
        // opening draws a new random 32-bit number, written in base 36.
        const QRegularExpression served(QStringLiteral("/%1~([0-9a-z]+)/index\\.html")
                                            .arg(QRegularExpression::escape(m_dock->servedPrefix())));
        const QRegularExpressionMatch first = served.match(url.path());
        const QRegularExpressionMatch second = served.match(received.first());
        QVERIFY(first.hasMatch());
        QVERIFY2(second.hasMatch(), qPrintable(received.first()));
        QVERIFY(first.captured(1) != second.captured(1));
        // The largest 32-bit number, 4294967295, is 1z141z3 in base 36, so a token has at most
        // seven digits unless it is padded. A failed conversion returns 0, which would pass the
        // upper bound, and so ok is checked as well.
        for (const QRegularExpressionMatch &match : {first, second}) {
            bool ok = false;
            QVERIFY(match.captured(1).toULongLong(&ok, 36) <= 0xffffffffULL);
            QVERIFY(ok);
        }

        // Ten skin edits in quick succession give one regeneration and one reload.
        // They come in one turn of the event loop: with a pause between them a
        // loaded machine lets the live-update tick fall among them, and the
        // edits after it rightly make a second run a second later.
        m_dock->liveUpdateButton()->click();
        QVERIFY(m_dock->liveUpdateButton()->isChecked());
        for (int i = 0; i < 10; ++i)
            QMetaObject::invokeMethod(m_dock, &DockWidgetOutput::autoGenerateOutput);
        // The count goes up once for the ten calls. The page has then received two messages in
        // all: the goto from before and one reload.
        QTRY_COMPARE(m_dock->liveUpdateCount(), 1);
        QTRY_COMPARE(received.size(), 2);
        QVERIFY(received.last().contains(QStringLiteral("reload")));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
        // Longer than the second that separates two runs, so a second run still waiting from the
        // ten calls would have shown itself by now.
        QTest::qWait(1200);
        QCOMPARE(m_dock->liveUpdateCount(), 1);
        QCOMPARE(links.opened.size(), 1);
    }

    void warningsBeforeAWebBuild_data()
    {
        QTest::addColumn<QStringList>("maps"); // "google" or "leaflet", "+floor" a floor plan, "+key" its own key
        QTest::addColumn<QString>("projectKey");
        QTest::addColumn<bool>("singleRes");
        QTest::addColumn<QStringList>("inputTypes");
        QTest::addColumn<bool>("mapWarning");
        QTest::addColumn<int>("flatWarnings");
        const QStringList one{QStringLiteral("equirectangular")};
        // A Google map that is no floor plan needs a key, which may come from a map element in the
        // skin, even one of the other kind, or from the project. Only the first row has none of
        // these and so expects the map warning.
        QTest::newRow("google map without a key") << QStringList{"google"} << QString() << false << one << true << 0;
        QTest::newRow("google floor plan") << QStringList{"google+floor"} << QString() << false << one << false << 0;
        QTest::newRow("a key on any map counts") << QStringList{"google", "leaflet+key"} << QString() << false << one
                                                 << false << 0;
        QTest::newRow("the project's key counts") << QStringList{"google"} << "K1" << false << one << false << 0;
        // The flat warning comes once for each flat node: of three nodes two are flat, so two
        // warnings are expected. The next row has just as many flat nodes but several levels, and
        // expects none.
        QTest::newRow("single res with two flat nodes")
            << QStringList{} << QString() << true << QStringList{"flat", "equirectangular", "flat"} << false << 2;
        QTest::newRow("multi res with flat nodes")
            << QStringList{} << QString() << false << QStringList{"flat", "flat"} << false << 0;
    }

    void warningsBeforeAWebBuild()
    {
        QFETCH(QStringList, maps);
        QFETCH(QString, projectKey);
        QFETCH(bool, singleRes);
        QFETCH(QStringList, inputTypes);
        QFETCH(bool, mapWarning);
        QFETCH(int, flatWarnings);
        QString skinFile;
        if (!maps.isEmpty()) {
            // A real skin file is written for the map rows, as the warning depends on what the
            // generate finds in the skin. The model is handed a shared pointer to itself before
            // elements are added.
            auto skin = QSharedPointer<SkinModel2>::create(QSharedPointer<FhProject>());
            skin->resetSkin(skin);
            for (const QString &map : maps) {
                auto *element = new SkinElementMap(skin);
                // Each map is described by one short text: google+floor gives the Google kind with
                // the floor plan flag and no key, and leaflet+key gives the other kind with a key
                // of its own.
                element->mapApi = SkinVocabulary::value(SkinEnum::MapApi,
                                                        map.startsWith(QLatin1String("google")) ? "googleapi"
                                                                                                 : "leafjsapi",
                                                        0);
                element->isFloorplan = map.contains(QLatin1String("+floor"));
                element->apiKey = map.contains(QLatin1String("+key")) ? QStringLiteral("AIza-own") : QString();
                // From here the shared pointer owns the element made with new above. The element
                // is told its own pointer before it joins the tree, and the root then keeps it
                // alive after this loop.
                SkinElementSPtr pointer(element);
                pointer->setSelfPointer(pointer);
                skin->root->appendChild(pointer);
            }
            skinFile = path(QStringLiteral("maps.fhsk"));
            QCOMPARE(skin->save(skinFile, false), 0);
        }
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><skinfile>%1</skinfile>"
                                   "<leveltileenabled>%2</leveltileenabled><html><enabled>0</enabled></html></htmlcss>")
                        .arg(skinFile)
                        .arg(singleRes ? 0 : 1),
                    projectKey.isEmpty()
                        ? QString()
                        : QStringLiteral("<floorplans><googleapikey>%1</googleapikey></floorplans>").arg(projectKey),
                    inputTypes);
        // The warnings come before the overwrite question, which ends the run here.
        QDir().mkpath(path(QStringLiteral("tour/web")));
        QFile existing(path(QStringLiteral("tour/web/pano.xml")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        // The replies must stand in the order of the questions: one Ok for each expected warning,
        // and No last for the overwrite. In the row with two flat nodes the queue is Ok, Ok, No.
        // The No also keeps the run from building a tour that this test does not need.
        for (int i = 0; i < flatWarnings + (mapWarning ? 1 : 0); ++i)
            m_answers << FhAsker::Ok;
        m_answers << FhAsker::No;
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        // The map warning comes first, once per user: it carries its id.
        if (mapWarning) {
            QVERIFY(!m_asked.isEmpty());
            QVERIFY(m_asked.first().text.startsWith(
                QStringLiteral("This skin contains map elements which are using the Google Maps API")));
            QCOMPARE(m_asked.first().id, QStringLiteral("htmlskin"));
            m_asked.removeFirst();
        }
        const QString flat = QStringLiteral("This project contains flat panoramas and 'Single Res' in the Image panel "
                                            "has been selected.\nWeb output of flat panoramas does not support "
                                            "'Single Res'.");
        // Repeats the flat text as often as expected. With 0 the list starts empty and holds just
        // the overwrite question, so the rows without warnings also prove that nothing else was
        // asked.
        QStringList expected(flatWarnings, flat);
        expected << QStringLiteral("This will recreate and overwrite the file 'pano.xml'! Do you want to continue?");
        QCOMPARE(askedTexts(), expected);
    }

    void openButtonFollowsTheOutputFile_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("written"); // empty: nothing on disk
        QTest::addColumn<bool>("enabled");
        const QString transformation = QStringLiteral("<thumb><filename>t/pano.png</filename></thumb>");
        const QString web = QStringLiteral("<htmlcss><filename>w/pano.xml</filename>"
                                           "<html><filename>w/index.html</filename></html></htmlcss>");
        QTest::newRow("transformation not generated yet") << transformation << QString() << false;
        QTest::newRow("transformation generated") << transformation << "t/pano.png" << true;
        // For a web output it is the page that counts and not the configuration: with only the
        // latter on disk there is nothing to open, and the button stays disabled.
        QTest::newRow("web page missing, configuration there") << web << "w/pano.xml" << false;
        QTest::newRow("web page there") << web << "w/index.html" << true;
    }

    void openButtonFollowsTheOutputFile()
    {
        QFETCH(QString, output);
        QFETCH(QString, written);
        QFETCH(bool, enabled);
        openProject(output);
        // An empty file is enough, because the button asks whether the output exists and not what
        // is in it.
        if (!written.isEmpty()) {
            QDir().mkpath(QFileInfo(path(QStringLiteral("tour/") + written)).absolutePath());
            QFile file(path(QStringLiteral("tour/") + written));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_dock->setOpenOutputButtonState();
        QCOMPARE(m_dock->openButton()->isEnabled(), enabled);
    }

    void liveUpdateTakesTheOpenEditorsSkin_data()
    {
        QTest::addColumn<bool>("editorOpen");
        QTest::newRow("an open editor's unsaved edits") << true;
        QTest::newRow("no editor: the saved skin file") << false;
    }

    void liveUpdateTakesTheOpenEditorsSkin()
    {
        QFETCH(bool, editorOpen);
        // The skin saved to disk holds only the first marker. The second is added later, to the
        // open editor's document alone, so finding it in the generated script can only mean that
        // the unsaved document was used.
        auto saved = QSharedPointer<SkinModel2>::create(QSharedPointer<FhProject>());
        saved->resetSkin(saved);
        addTextElement(saved, QStringLiteral("SavedMarker"));
        const QString skinFile = path(QStringLiteral("live.fhsk"));
        QCOMPARE(saved->save(skinFile, false), 0);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><skinfile>%1</skinfile>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>")
                        .arg(skinFile));
        // Becomes null by itself once the editor is deleted. The test can therefore ask whether an
        // editor was made at all, and whoever deletes it leaves no dangling pointer here.
        QPointer<DocumentSkinEditor> editor;
        FhSkinEditorWindow::setFactory([&editor](QSharedPointer<HlvPanoramaProject> project, bool, bool) {
            editor = new DocumentSkinEditor(project);
            return editor.data();
        });
        // Hands out the editor's live document as a plain pointer, so the caller does not become
        // an owner. For a window of some other type the cast gives null, and so does this
        // function.
        DockWidgetOutput::setEditorSkinSource([](FhSkinEditorWindow *window) -> Skin * {
            auto *document = dynamic_cast<DocumentSkinEditor *>(window);
            return document ? document->document.data() : nullptr;
        });
        FhWebServerDialog server;
        DockWidgetOutput::setWebServerProvider([&server] { return &server; });
        FhTest::LinkSink links({QStringLiteral("http"), QStringLiteral("file")});
        // Live updates write over the tour again and again. With the question switched off they
        // run without an answer in the queue.
        QSettings().setValue(QStringLiteral("output/confirmoverwrite"), false);

        // Generated and opened once, the page connects to the preview server.
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        QCOMPARE(links.opened.size(), 1);
        const QString skinScript = path(QStringLiteral("tour/web/skin.js"));
        QVERIFY(QFileInfo::exists(skinScript));
        QWebSocket socket(QStringLiteral("http://localhost:%1").arg(server.serverPort()));
        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString &text) { received << text; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.wsPort())));
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        socket.sendTextMessage(QStringLiteral("{\"action\":\"register\",\"folder\":\"%1\"}").arg(m_dock->servedPrefix()));
        QTRY_VERIFY(server.wsIsPrefixOpen(m_dock->servedPrefix()));

        m_dock->liveUpdateButton()->click();
        // Both branches lead to one live update. With an editor, its own change signal has to
        // start the run; without one there is no such signal, so the slot is called directly.
        if (editorOpen) {
            m_dock->openSkinEditor();
            QVERIFY(editor);
            QCOMPARE(editor->currentSkinFile(), skinFile);
            // An edit the user has not saved; the editor reports the change.
            addTextElement(editor->document, QStringLiteral("EditedMarker"));
            emit editor->signalSkinChanged();
        } else {
            QMetaObject::invokeMethod(m_dock, &DockWidgetOutput::autoGenerateOutput);
        }
        QTRY_COMPARE(m_dock->liveUpdateCount(), 1);
        QTRY_VERIFY(!received.isEmpty());
        QVERIFY(received.last().contains(QStringLiteral("reload")));
        QFile script(skinScript);
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QByteArray text = script.readAll();
        // The saved marker must be there in both rows, since the editor started from the same
        // file. The second marker appears only in the row with the open editor.
        QVERIFY(text.contains("SavedMarker"));
        QCOMPARE(text.contains("EditedMarker"), editorOpen);
        // The editor's own document is left as the user has it.
        if (editorOpen) {
            // The document holds the element loaded from the file and the one added here, so two
            // in all. A generate that worked on the editor's own document and changed its tree
            // could show up in this number.
            QCOMPARE(editor->document->root->children.size(), 2);
            delete editor.data();
        }
        // Both hooks are static and outlive the test, and the factory refers to the local editor
        // pointer. They are emptied so that a later test can't call into variables that are gone.
        FhSkinEditorWindow::setFactory({});
        DockWidgetOutput::setEditorSkinSource({});
    }

    void liveUpdateFollowsThePage()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>"));
        FhWebServerDialog server;
        DockWidgetOutput::setWebServerProvider([&server] { return &server; });
        FhTest::LinkSink links({QStringLiteral("http"), QStringLiteral("file")});
        QSettings().setValue(QStringLiteral("output/confirmoverwrite"), false);
        // Two QIcon objects can't be compared directly, so both are drawn at 16 by 16 pixels and
        // the images are compared.
        auto shows = [this](const char *icon) {
            const QSize size(16, 16);
            return m_dock->liveUpdateButton()->icon().pixmap(size).toImage() ==
                   QIcon(QString::fromLatin1(icon)).pixmap(size).toImage();
        };
        QVERIFY(shows(":/images/liveupdate_off.png"));

        // On without a connected page: the lost icon, and saving regenerates nothing.
        m_dock->liveUpdateButton()->click();
        QVERIFY(QSettings().value(QStringLiteral("output/liveupdate")).toBool());
        QTRY_VERIFY(shows(":/images/liveupdate_lost.png"));
        QVERIFY(m_controller->save());
        // Gives a wrongly started run time to be counted, as a check right after saving could pass
        // too early.
        QTest::qWait(250);
        QCOMPARE(m_dock->liveUpdateCount(), 0);

        // Generated, opened and connected: the on icon.
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        QCOMPARE(links.opened.size(), 1);
        QWebSocket socket(QStringLiteral("http://localhost:%1").arg(server.serverPort()));
        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString &text) { received << text; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.wsPort())));
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        socket.sendTextMessage(QStringLiteral("{\"action\":\"register\",\"folder\":\"%1\"}").arg(m_dock->servedPrefix()));
        // The button's icon follows the page's connection, so the test waits for the page first
        // and then for the icon.
        QTRY_VERIFY(m_dock->isLivePageOpen());
        QTRY_VERIFY(shows(":/images/liveupdate_on.png"));

        // Saving the project regenerates and reloads the page.
        QVERIFY(m_controller->save());
        QTRY_COMPARE(m_dock->liveUpdateCount(), 1);
        QTRY_COMPARE(received.size(), 1);
        QVERIFY(received.last().contains(QStringLiteral("reload")));

        // A change right after a run waits until a second has passed since its end.
        QElapsedTimer sinceRun;
        sinceRun.start();
        QMetaObject::invokeMethod(m_dock, &DockWidgetOutput::autoGenerateOutput);
        QTest::qWait(400);
        // At 400 milliseconds the change is still held back. It is not lost, though: the next line
        // waits for the same call to become the second run.
        QCOMPARE(m_dock->liveUpdateCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_dock->liveUpdateCount(), 2, 5000);
        QVERIFY(sinceRun.elapsed() >= 800);
        QTRY_COMPARE(received.size(), 2);

        // A failed build reloads nothing.
        QTest::qWait(1100);
        // A folder where the page goes: it cannot be written.
        QVERIFY(QFile::remove(path(QStringLiteral("tour/web/index.html"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("tour/web/index.html"))));
        QMetaObject::invokeMethod(m_dock, &DockWidgetOutput::autoGenerateOutput);
        // The count goes up for a failed run as well, which shows that the build was tried. The
        // page's messages stay at two, so a broken build never makes it reload.
        QTRY_COMPARE(m_dock->liveUpdateCount(), 3);
        QTest::qWait(300);
        QCOMPARE(received.size(), 2);

        // Off: the off icon, and no more runs.
        m_dock->liveUpdateButton()->click();
        QVERIFY(shows(":/images/liveupdate_off.png"));
        QVERIFY(!QSettings().value(QStringLiteral("output/liveupdate")).toBool());
        QMetaObject::invokeMethod(m_dock, &DockWidgetOutput::autoGenerateOutput);
        // Waits longer than the second a held-back change would take, so a run that was merely
        // postponed would be counted too.
        QTest::qWait(1200);
        QCOMPARE(m_dock->liveUpdateCount(), 3);
    }

    void transformationOutputsNeverRegenerate()
    {
        // A transformation gives an image and no page that could be reloaded. The missing folder
        // at the end shows that nothing was written, in addition to the count staying at 0.
        openProject(QStringLiteral("<thumb><filename>t/pano.png</filename></thumb>"));
        m_dock->liveUpdateButton()->click();
        QMetaObject::invokeMethod(m_dock, &DockWidgetOutput::autoGenerateOutput);
        QTest::qWait(300);
        QCOMPARE(m_dock->liveUpdateCount(), 0);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/t"))));
    }

    void transformationInATour_data()
    {
        QTest::addColumn<QString>("fileName"); // empty: the new output's own name
        QTest::addColumn<bool>("written");
        QTest::newRow("new-output-writes-one-image-per-node") << QString() << true;
        QTest::newRow("a-name-without-n-says-how") << "output/still.png" << false;
    }

    void transformationInATour()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, written);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openProject(QString(), QString(), {QStringLiteral("equirectangular"), QStringLiteral("equirectangular")});
        add(m_dock->transformationAction());
        QCOMPARE(outputs().size(), 1);
        // In a tour a new transformation gets a name with $n in it, which stands for the node.
        // This is the name the first row keeps, and with it the run writes its images.
        QCOMPARE(outputs().first()->filename(), QStringLiteral("output/pano_$n.png"));
        if (!fileName.isEmpty())
            outputs().first()->setFilename(fileName);
        // As the project window's load queue does.
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        // The progress panel shows a failure in a box of its own.
        QStringList boxTexts;
        // The failure box here is modal and would hold up the click for good, so a watcher answers
        // it from within. The texts are read before OK is pressed, since the box may be gone
        // afterwards.
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            boxTexts = FhTest::labelTexts(modal);
            FhTest::clickButton(modal, QStringLiteral("OK"));
        });
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        // Ends the watch in the row where no box came up, so the watcher can't take hold of a
        // later one.
        watcher.stop();
        QStringList files;
        for (QDirIterator it(path(QStringLiteral("tour")), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        const QStringList images = QDir(path(QStringLiteral("tour/output"))).entryList({QStringLiteral("*.png")});
        // A message can reach the user through the modal box or through the asker, so both are
        // joined and searched as one.
        const QString said = (boxTexts + askedTexts()).join('\n');
        // The left side is true when there are images, and it is compared with whether the row
        // expects any. The advice checked below is the exact opposite: it must appear only when
        // nothing was written.
        QVERIFY2(!images.isEmpty() == written, qPrintable(files.join('\n') + '\n' + said));
        const QString how = QStringLiteral("The tour has no image of its own to transform: put $n in the file name "
                                           "(as in pano_$n.png) to write one image per node.");
        QVERIFY2(said.contains(how) == !written, qPrintable(said));
    }

    // What a window export collected reaches the author in one box with the
    // writers' reasons, not a bare error code, nothing at all, or a box per
    // file: here each output's folder is a file, as on a full disk nothing fits.
    void exportFailuresInOneBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("web-output") << "web";
        QTest::newRow("transformation") << "transformation";
        // The tour itself can be written; the package's folder cannot.
        QTest::newRow("package") << "package";
    }

    void exportFailuresInOneBox()
    {
        QFETCH(QString, kind);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // The local name hides the function outputs(), which is why it is called through this
        // further down. In the package row the tour goes to a folder that can be made, and only
        // the package file itself points into the blocked one.
        const QString outputs = kind == "transformation"
                                    ? QStringLiteral("<thumb><filename>blocked/still.png</filename></thumb>")
                                    : QStringLiteral("<htmlcss><filename>%1/pano.xml</filename></htmlcss>")
                                          .arg(kind == "web" ? QStringLiteral("blocked") : QStringLiteral("web"));
        openProject(outputs);
        // An empty file takes the name of the folder the output needs. Neither the folder nor
        // anything inside it can then be made, and this works on any system without filling a
        // disk.
        QFile blocker(path(QStringLiteral("tour/blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        project()->setActiveOutput(this->outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        const QString package = path(QStringLiteral("tour/blocked/tour.fhpkg"));
        if (kind == "package") {
            // The test can only find and steer the file dialog if it is Qt's own widget, and a
            // native one would not be. The setting takes effect with the apply call after it.
            QSettings().setValue(QStringLiteral("general/nativedialogs"), false);
            FhLibrarySettings::apply();
            FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
                if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                    dialog->selectFile(package);
                    // In QFileDialog accept() is protected, while in QDialog it is public, so the
                    // call goes through the base class. Being virtual, it still runs the file
                    // dialog's version.
                    static_cast<QDialog *>(dialog)->accept();
                } else {
                    modal->close();
                }
            });
            QTest::mouseClick(m_dock->packageButton(), Qt::LeftButton);
            QVERIFY(watcher.fired());
        } else {
            QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        }
        const QStringList said = askedTexts();
        // Exactly one box for the whole export, and it names the blocked path. A second box for
        // the same fault would fail here.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(path(QStringLiteral("tour/blocked"))), qPrintable(said.first()));
        QVERIFY(!QFileInfo::exists(package));
        // The box the window shows for it, over the dock.
        QMessageBox box(QMessageBox::Warning, m_asked.last().title, m_asked.last().text, QMessageBox::Ok,
                        m_window.get());
        box.show();
        QVERIFY(!FhTest::saveScreenshot(&box, QStringLiteral("output-dock-failed-") + kind).isEmpty());
    }

    // A Generate with many pictures that cannot be read lists every one,
    // each with the reader's reason, in a box that offers to copy them; the
    // count is of the failures, not of the sentence that the earlier output
    // was kept. The box used to show twelve lines, "… and 29 more", none
    // with a reason, and to count the sentence as an error.
    void everyFailureListedWithItsReason_data()
    {
        QTest::addColumn<int>("damaged");
        QTest::addColumn<bool>("earlierOutput");
        QTest::newRow("forty-one-into-an-earlier-output") << 41 << true;
        QTest::newRow("two-into-a-fresh-folder") << 2 << false;
    }
    void everyFailureListedWithItsReason()
    {
        QFETCH(int, damaged);
        QFETCH(bool, earlierOutput);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        QSettings().setValue(QStringLiteral("output/confirmoverwrite"), false);
        // Types and file names are two lists that run side by side, one entry per node. The first
        // node stands for a good picture, so with 41 damaged ones the tour has 42 nodes and the
        // count in the box must still be 41.
        QStringList types{QStringLiteral("equirectangular")};
        QStringList files{QStringLiteral("pano.png")};
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        }
        for (int i = 0; i < damaged; ++i) {
            // The number is padded to two digits, so the names run from m00.png to m40.png. The
            // same pattern is used below to find each file's line, and the two must stay alike.
            const QString name = QStringLiteral("m%1.png").arg(i, 2, 10, QLatin1Char('0'));
            writeFile(QStringLiteral("tour/") + name, png.left(png.size() / 2));
            types << QStringLiteral("equirectangular");
            files << name;
        }
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>"),
                    QString(), types, files);
        // Only this row has a file at the target. Its short text is compared after the run to show
        // that the failed build did not touch it.
        if (earlierOutput)
            writeFile(QStringLiteral("tour/web/pano.xml"), "earlier");
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        // Called through the interface the project window uses, whose result says whether the
        // build is complete. Here it must be false.
        QVERIFY(!static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        QCOMPARE(m_asked.size(), 1);
        const FhAsker::Request &box = m_asked.first();
        QVERIFY(box.offersCopy);
        const QStringList lines = box.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("%1 errors occurred during build.").arg(damaged));
        for (int i = 0; i < damaged; ++i) {
            const QString file = path(QStringLiteral("tour/m%1.png").arg(i, 2, 10, QLatin1Char('0')));
            const QString because = QStringLiteral("File '%1' can't be opened: ").arg(file);
            // Searches for the line by its beginning, so the order of the failures does not
            // matter. The end of the list is checked before the line is used, since there is
            // nothing to read there.
            const auto line =
                std::find_if(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.startsWith(because); });
            QVERIFY2(line != lines.cend(), qPrintable(file));
            // The beginning already ends with a colon and a space, so a longer line means that
            // some reason follows it. The wording of the reason is left open.
            QVERIFY2(line->size() > because.size(), qPrintable(*line));
        }
        QVERIFY(!box.text.contains(QStringLiteral("more.")));
        // Told after the failures, as a notice.
        QVERIFY(lines.last().endsWith(QStringLiteral("was left as it was before this run")));
        if (earlierOutput)
            QCOMPARE(readFile(QStringLiteral("tour/web/pano.xml")), QByteArray("earlier"));
    }

    // A skin that could not be read came in the window as "2 errors
    // occurred during build." over a line with the writer's code and the
    // sentence: one fault, told once.
    void refusedSkinIsOneLineInTheBox()
    {
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // The folder named here is never made, so the skin can't be read and the build has one
        // fault.
        const QString skinFile = path(QStringLiteral("moved/design.fhsk"));
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><skinfile>%1</skinfile>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>")
                        .arg(skinFile));
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        QVERIFY(!static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        QCOMPARE(m_asked.size(), 1);
        // Compares the whole text: the summary with a count of 1, an empty line, then the one
        // sentence. A writer's code or a repeat of the sentence would make it differ.
        QCOMPARE(m_asked.first().text,
                 QStringLiteral("1 errors occurred during build.\n\n") + SkinFileTexts::missing(skinFile));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
        QMessageBox box(QMessageBox::Warning, m_asked.first().title, m_asked.first().text, QMessageBox::Ok,
                        m_window.get());
        box.show();
        QVERIFY(!FhTest::saveScreenshot(&box, QStringLiteral("output-dock-missing-skin")).isEmpty());
    }

    // A skin from a newer version, with an element of a kind this one does
    // not know: Generate keeps the output with the elements inside it and
    // says the notice once, as a warning of its own; beside real failures it
    // joins their one box. Only the failures make the build incomplete.
    void unknownSkinKindIsSaidOnceInTheBox_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("notice-alone-keeps-the-output") << false;
        QTest::newRow("notice-joins-the-error-box") << true;
    }

    void unknownSkinKindIsSaidOnceInTheBox()
    {
        QFETCH(bool, blocked);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        const QString skinFile = path(QStringLiteral("newer.fhsk"));
        QCOMPARE(SkinTest::writeSkinOfAnUnknownKind(skinFile), 0);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><skinfile>%1</skinfile>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>")
                        .arg(skinFile));
        // In this row a file stands where the output folder should be, so real failures occur
        // beside the notice about the skin.
        if (blocked) {
            QFile blocker(path(QStringLiteral("tour/web")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        // As the project window asks the dock, which tells whether the build is whole.
        const bool complete = static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput();
        const QString notice = SkinFileTexts::unknownKinds(skinFile, {QStringLiteral("hologram")});
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().icon, FhAsker::Warning);
        const QString said = m_asked.first().text;
        // Counted in both rows before they part: the notice must not be missing among the errors,
        // nor be told a second time.
        QCOMPARE(said.count(notice), 1);
        // The notice by itself leaves the build complete. Only the blocked folder turns the result
        // to false.
        QCOMPARE(complete, !blocked);
        if (blocked) {
            // The failures under their summary first, the notice after them.
            QVERIFY2(said.contains(QStringLiteral(" errors occurred during build.")), qPrintable(said));
            QVERIFY2(said.contains(path(QStringLiteral("tour/web"))), qPrintable(said));
            QVERIFY2(said.endsWith(notice), qPrintable(said));
            return;
        }
        QCOMPARE(said, notice);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/index.html"))));
        const QByteArray script = readFile(QStringLiteral("tour/web/skin.js"));
        // The unknown element's children are still written to the skin script, which is what
        // finding their texts here shows.
        QVERIFY(script.contains("holo"));
        QVERIFY(script.contains("inner label"));
    }

    // A photo a pixel short of 2:1 is a cylinder by the exact rule; Generate
    // keeps the output and says, as the console does, which projection was
    // chosen and why, once, as a warning of its own.
    void nearlyTwoToOneIsSaidOnGenerate_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("said"); // empty: nothing
        // Only %1 and %2 are filled in, so the row of 512 by 255 reads "is 512 x 255 pixels". The
        // size of 512 x 256 in the second half is plain text and is the same for both short rows:
        // one lacks a pixel row and the other a pixel column.
        const QString text = QStringLiteral("is %1 x %2 pixels, not exactly 2:1: it is shown as a cylinder, not as a "
                                            "full sphere (at 512 x 256 pixels it would be one)");
        QTest::newRow("a-row-short") << QSize(512, 255) << text.arg(512).arg(255);
        QTest::newRow("a-column-short") << QSize(511, 256) << text.arg(511).arg(256);
        QTest::newRow("exactly-2-to-1") << QSize(512, 256) << QString();
    }

    void nearlyTwoToOneIsSaidOnGenerate()
    {
        QFETCH(QSize, size);
        QFETCH(QString, said);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // The type is auto here and not equirectangular as in other tests, so the projection is
        // chosen from the picture's size, and the one missing row or column matters.
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"), QString(),
                    {QStringLiteral("auto")});
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(path(QStringLiteral("tour/pano.png"))));
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        // The build counts as complete in all three rows: the message is a warning about the
        // chosen projection and not a failure.
        QVERIFY(static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
        if (said.isEmpty()) {
            QVERIFY2(m_asked.isEmpty(), qPrintable(askedTexts().join(QLatin1Char('\n'))));
            return;
        }
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().icon, FhAsker::Warning);
        const QString text = m_asked.first().text;
        QVERIFY2(text.contains(said) && text.contains(QStringLiteral("pano.png")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("not exactly 2:1")), 1);
        QMessageBox box(QMessageBox::Warning, m_asked.first().title, text, QMessageBox::Ok, m_window.get());
        box.show();
        QVERIFY(!FhTest::saveScreenshot(&box, QStringLiteral("output-dock-nearly-2-to-1")).isEmpty());
    }

    // A photo swapped for another of the same size and the same file time:
    // the second Generate tiles the new photo, not the picture still held.
    void swappedPhotoOfTheSameSizeAndTimeIsTiledAgain()
    {
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"));
        const QString photo = path(QStringLiteral("tour/pano.png"));
        // Saves under the same name each time, so a second call replaces the first photo.
        auto save = [&](const QColor &colour) {
            QImage image(512, 256, QImage::Format_RGB32);
            image.fill(colour);
            // Stored without compression: every colour gives the same byte size.
            return image.save(photo, "PNG", 100);
        };
        QVERIFY(save(Qt::darkCyan));
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        QVERIFY(static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        // Collects the middle pixel of each tile in the output. Pictures whose path does not
        // contain "tiles" are passed over, and so are files that can't be read as a picture. The
        // middle is used because it lies away from the tile's edges.
        auto tileColours = [&]() {
            QList<QRgb> colours;
            QDirIterator it(path(QStringLiteral("tour/web")), {QStringLiteral("*.jpg"), QStringLiteral("*.png")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                if (!file.contains(QStringLiteral("tiles")))
                    continue;
                const QImage tile(file);
                if (!tile.isNull())
                    colours.append(tile.pixel(tile.width() / 2, tile.height() / 2));
            }
            return colours;
        };
        const QList<QRgb> first = tileColours();
        QVERIFY(!first.isEmpty());
        const QFileInfo before(photo);
        const qint64 size = before.size();
        const QDateTime time = before.lastModified();
        QVERIFY(save(Qt::red));
        QFile swapped(photo);
        // Makes sure that the two photos really have the same size in bytes. If they differed, the
        // change could be noticed by the size alone and the test would no longer show what it is
        // meant to.
        QCOMPARE(swapped.size(), size);
        QVERIFY(swapped.open(QIODevice::ReadWrite));
        // Puts the first photo's time back on the second. After this neither size nor time tells
        // them apart, and only the contents can.
        QVERIFY(swapped.setFileTime(time, QFileDevice::FileModificationTime));
        swapped.close();
        m_asked.clear();
        QVERIFY(static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        const QList<QRgb> second = tileColours();
        QCOMPARE(second.size(), first.size());
        // The first photo was dark cyan, with a red value of 0, so a single tile kept from it
        // fails here. The limits leave room for the small colour changes of JPEG.
        for (const QRgb colour : second)
            QVERIFY2(qRed(colour) > 200 && qGreen(colour) < 60 && qBlue(colour) < 60,
                     qPrintable(QColor(colour).name()));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-swapped-photo")).isEmpty());
    }
};

// Supplies the main function with the application object that widgets need, and runs the tests of
// this class. The class is declared in a source file and not in a header, so the code generated
// for its signals and slots is included below it.
QTEST_MAIN(tst_DockWidgetOutputGenerate)
#include "tst_dockwidgetoutputgenerate.moc"
