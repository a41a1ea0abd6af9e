// The load queue and the project's load thread: queue order, dropped nodes,
// loads through the thread, failed reads, waits that end, values taken at
// queue time and reloads of changed files.

#include "../../remap/qttestmovies.h"
#include "fhloadthread.h"
#include "fhloadthreadwork.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhimagereaderwriter.h"
#include "fhnodeimagetexts.h"
#include "fhpanoramaelementpatch.h"
#include "fhprojectoptions.h"
#include "fhimagemetadata.h"
#include "fhoutputrecord.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"
#include "nodeimagefixture.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace NodeImageFixture;

namespace {

class RecordingProgress : public FhProgress
{
public:
    void setError(const QString &error) override
    {
        QMutexLocker locker(&mutex);
        errors.append(error);
    }
    QStringList recorded()
    {
        QMutexLocker locker(&mutex);
        return errors;
    }
    QMutex mutex;
    QStringList errors;
};

// Holds the setting for the life of the object.
struct LoadImmediately
{
    explicit LoadImmediately(bool on)
    {
        FhProjectOptions options;
        options.loadImagesImmediately = on;
        FhProjectOptions::setCurrent(options);
    }
    ~LoadImmediately() { FhProjectOptions::setCurrent(FhProjectOptions()); }
};

// Tiles of the image that hold memory.
int residentTiles(const FhTiledImageSPtr &image)
{
    int count = 0;
    for (int i = 0; image && i < image->tileCount(); ++i)
        if (image->tile(i)->hasMemory())
            ++count;
    return count;
}

const char PatchXml[] = "<patch><imagepatch><type>mirrorball</type><pan>0</pan><tilt>-90</tilt><roll>0</roll>"
                        "<fov>45</fov></imagepatch></patch>";

} // namespace

class TestFhLoadThreadWork : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void enqueueTwice_data();
    void enqueueTwice();
    void prioritize_data();
    void prioritize();
    void deletedNodeDropsOut();
    void loadThroughThread_data();
    void loadThroughThread();
    void stripCutThroughThread_data();
    void stripCutThroughThread();
    void failedReadIsNotLoaded();
    void waitEndsWhenLoadIsDropped();
    void valuesTakenAtQueueTime();
    void changedFileReloads();
    void replacedFileIsOutdated_data();
    void replacedFileIsOutdated();
    void projectGoesWhileLoading();
    void stitchedCrop_data();
    void stitchedCrop();
    void seamCrossingCropWraps_data();
    void seamCrossingCropWraps();
    void cubeFaceFilesThroughThread();
    void loadNodeImagesReportsLastFailure();
    void reloadOfIdleNodeKeepsHeaderOnly();
    void idleNodesLetTheirPixelsGo_data();
    void idleNodesLetTheirPixelsGo();
    void streamedRoadRule_data();
    void streamedRoadRule();
    void deferredPreloadLeavesStreamedNodes();
    void streamedFailureIsAFailedLoad();
    // Last: its photos, written at the start, have aged past the clock's step meanwhile.
    void checkReadsContentOnlyWhenNeeded_data();
    void checkReadsContentOnlyWhenNeeded();

private:
    void loadStitchedCrop(const QString &name, const QImage &picture, QSize cropped, QPoint offset, QSize full,
                          HlvPanoramaProjectSPtr &project, QSharedPointer<HlvPanorama> &panorama);
    // The photo of the check's row for `change`, written a file system clock's step ago.
    QString checkedPhoto(const QString &change);
    // Writes every row's photo of the check; the step runs out while the tests before it run.
    bool writeCheckedPhotos();
    QTemporaryDir m_dir;
    QElapsedTimer m_checkedPhotosAge;
};

void TestFhLoadThreadWork::initTestCase()
{
    QVERIFY(m_dir.isValid());
    initEnvironment();
    showDebugMessages();
    QVERIFY(writeCheckedPhotos());
}

void TestFhLoadThreadWork::enqueueTwice_data()
{
    QTest::addColumn<bool>("front");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("firstIndex"); // node that ends up first
    QTest::newRow("append-again-keeps-one-entry") << false << QStringList{"already queued"} << 0;
    QTest::newRow("front-again-moves-to-first") << true << QStringList{"already queued", "move to first"} << 1;
}

void TestFhLoadThreadWork::enqueueTwice()
{
    QFETCH(bool, front);
    QFETCH(QStringList, messages);
    QFETCH(int, firstIndex);
    HlvPanoramaProjectSPtr project = ModelFixture::makeTourOfIds({"a", "b"});
    FhLoadThreadWork work(nullptr); // no thread: the queue stays as built
    FhLoadThread reader(&work);
    work.enqueue(project->nodeAt(0), false);
    work.enqueue(project->nodeAt(1), false);
    for (const QString &m : messages)
        QTest::ignoreMessage(QtDebugMsg, m.toLatin1().constData());
    work.enqueue(project->nodeAt(1), front);
    QCOMPARE(work.queueLength(), 2);
    FhNodeLoadSnapshot snapshot;
    QCOMPARE(work.takeNext(&reader, snapshot), project->nodeAt(firstIndex));
}

void TestFhLoadThreadWork::prioritize_data()
{
    QTest::addColumn<bool>("queued");
    QTest::addColumn<bool>("enqueueIfMissing");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("length");
    QTest::newRow("queued-moves-to-front") << true << false << true << 2;
    QTest::newRow("missing-is-queued-when-asked") << false << true << false << 2;
    QTest::newRow("missing-stays-out") << false << false << false << 1;
}

void TestFhLoadThreadWork::prioritize()
{
    QFETCH(bool, queued);
    QFETCH(bool, enqueueIfMissing);
    QFETCH(bool, result);
    QFETCH(int, length);
    HlvPanoramaProjectSPtr project = ModelFixture::makeTourOfIds({"a", "b"});
    FhLoadThreadWork work(nullptr);
    FhLoadThread reader(&work);
    work.enqueue(project->nodeAt(0), false);
    if (queued)
        work.enqueue(project->nodeAt(1), false);
    QCOMPARE(work.prioritize(project->nodeAt(1), enqueueIfMissing), result);
    QCOMPARE(work.queueLength(), length);
    FhNodeLoadSnapshot snapshot;
    QCOMPARE(work.takeNext(&reader, snapshot), project->nodeAt(length == 2 ? 1 : 0));
}

void TestFhLoadThreadWork::deletedNodeDropsOut()
{
    FhLoadThreadWork work(nullptr);
    FhLoadThread reader(&work);
    {
        FhPanoramaNodeSPtr node(new FhPanoramaNode());
        work.enqueue(node, false);
        QVERIFY(work.isNodeQueued(node));
    }
    FhNodeLoadSnapshot snapshot;
    QVERIFY(!work.takeNext(&reader, snapshot));
    QCOMPARE(work.queueLength(), 0);
}

void TestFhLoadThreadWork::loadThroughThread_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("inputType");
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<QSize>("eyeSize");
    QTest::newRow("equirectangular") << pattern(64, 32) << "auto" << false << QSize(64, 32);
    QTest::newRow("cylindrical") << pattern(64, 16) << "cylindrical" << false << QSize(64, 16);
    QTest::newRow("flat") << pattern(40, 30) << "flat" << false << QSize(40, 30);
    QTest::newRow("stereo-over-under") << pattern(64, 64) << "auto" << true << QSize(64, 32);
    QTest::newRow("stereo-side-by-side") << pattern(128, 32) << "equirectangular" << true << QSize(64, 32);
}

void TestFhLoadThreadWork::loadThroughThread()
{
    QFETCH(QImage, image);
    QFETCH(QString, inputType);
    QFETCH(bool, stereo);
    QFETCH(QSize, eyeSize);
    const QString file = write(m_dir.path(), QString::fromLatin1(QTest::currentDataTag()) + ".png", image);
    HlvPanoramaProjectSPtr project = singleNode(file, inputType);
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QSignalSpy updated(node.data(), &FhPanoramaNode::imageUpdated);

    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), true), 0);
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*node));
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    QCOMPARE(panorama->stereo, stereo);
    QCOMPARE(QSize(panorama->image()->width(), panorama->image()->height()), eyeSize);
    QCOMPARE(panorama->image()->loadState(), int(FhImage::LoadComplete));
    if (stereo)
        QCOMPARE(QSize(panorama->secondaryImage->width(), panorama->secondaryImage->height()), eyeSize);
    QTRY_COMPARE(updated.count(), 1);
    QCOMPARE(project->loadQueue()->lastResult(node.data()), 0);
    // Without a capture time in the image none is stored: the file's time
    // says when it was copied, not when the photo was taken.
    QVERIFY(!node->config()->userdata()->captureDateTime().isValid());
}

void TestFhLoadThreadWork::stripCutThroughThread_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("inputType");
    QTest::addColumn<int>("layout");
    QTest::newRow("row-png") << "row.png" << QSize(96, 16) << "auto" << int(ThumbnailHorizontalStrip);
    QTest::newRow("column-jpeg") << "column.jpg" << QSize(16, 96) << "strip" << int(ThumbnailVerticalStrip);
}

// A strip read in bands opens as a cube whose faces wait for their pixels;
// the load cuts them from the decoded file as the open cut a strip read
// whole, and the node's thumbnail shows them.
void TestFhLoadThreadWork::stripCutThroughThread()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QString, inputType);
    QFETCH(int, layout);
    LoadImmediately off(false);
    const QString path = write(m_dir.path(), file, pattern(size.width(), size.height()));
    HlvPanoramaProjectSPtr project = singleNode(path, inputType);
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), false), 0);
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    const int edge = std::min(size.width(), size.height());
    QCOMPARE(panorama->panoramaType(), int(HlvPanorama::TypeCubeFaces));
    QCOMPARE(panorama->stereoFormat(), layout);
    QCOMPARE(panorama->loadState(), int(FhImage::LoadHeader));
    QCOMPARE(FhNodeImageRenderer::optimalCubeFaceSize(*node), edge);
    QVERIFY(!node->isImageNull());
    QVERIFY(!FhNodeImageLoader::isLoaded(*node));

    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*node));
    QVERIFY(!FhNodeImageLoader::takesStreamedRoad(*node));
    FhTiledImageSPtr whole(new FhTiledImage());
    QVERIFY(whole->load(path));
    const auto cuts = HlvCubeLayouts::monoStripCuts(layout, unsigned(size.width()), unsigned(size.height()));
    QVERIFY(cuts);
    for (const HlvCubeLayouts::FaceCut &cut : *cuts) {
        const FhTiledImageSPtr face = panorama->faces[size_t(cut.slot)];
        QCOMPARE(face->width(), edge);
        QCOMPARE(face->loadState(), int(FhImage::LoadComplete));
        for (const QPoint &at : {QPoint(0, 0), QPoint(edge - 1, edge / 2), QPoint(edge / 3, edge - 1)})
            QCOMPARE(face->pixelArgb(at.x(), at.y()),
                     whole->pixelArgb(cut.sourceColumn(at.x()), cut.sourceRow(at.y())));
    }
    // The front face's cell of the cross the thumbnail draws.
    const QImage thumbnail = FhNodeImageRenderer::thumbnail(*node, 120, 90);
    QVERIFY(qAlpha(thumbnail.pixel(45, 45)) > 0);
}

void TestFhLoadThreadWork::failedReadIsNotLoaded()
{
    LoadImmediately off(false);
    const QString file = write(m_dir.path(), QStringLiteral("vanishing.png"), pattern(64, 32));
    HlvPanoramaProjectSPtr project = singleNode(file, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    auto own = node->progress();
    QSignalSpy updated(node.data(), &FhPanoramaNode::imageUpdated);
    QSignalSpy errors(project.data(), &HlvPanoramaProject::showErrorMessage);

    // Header read, pixels pending; then the file goes bad before the pixels are read.
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), false), 0);
    QVERIFY(!FhNodeImageLoader::isNodeQueued(*project, node));
    {
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("gone");
    }
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());

    QVERIFY(!FhNodeImageLoader::isLoaded(*node));
    QCOMPARE(project->loadQueue()->lastResult(node.data()), 1);
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("File '%1' can't be opened: it is no PNG file").arg(file));
    QCOMPARE(updated.count(), 0);
}

void TestFhLoadThreadWork::waitEndsWhenLoadIsDropped()
{
    LoadImmediately off(false);
    const QString file = write(m_dir.path(), QStringLiteral("dropped.png"), pattern(64, 32));
    HlvPanoramaProjectSPtr project = singleNode(file, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), false), 0);
    // No thread takes the node, and the queue drops it while we wait.
    project->loadQueue()->stop();
    QTimer::singleShot(100, project.data(), [project, node]() { project->loadQueue()->remove(node); });
    QElapsedTimer timer;
    timer.start();
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(!FhNodeImageLoader::isLoaded(*node));
}

void TestFhLoadThreadWork::valuesTakenAtQueueTime()
{
    LoadImmediately off(false);
    const QString file = write(m_dir.path(), QStringLiteral("patched.png"), pattern(64, 32));
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(
        QStringLiteral("n"), QStringLiteral("<input><type>auto</type><filename>%1</filename>%2</input>")
                                 .arg(file, QLatin1String(PatchXml)));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    FhPanoramaElementPatch *patch = nullptr;
    for (FhPanoramaElement *e : node->elements())
        if (e->elementKind() == PanoramaElementPatch)
            patch = static_cast<FhPanoramaElementPatch *>(e);
    QVERIFY(patch);

    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), true), 0);
    // An edit after queueing belongs to the next load, not this one.
    patch->setPan(30.0);
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*node));
    QMutexLocker locker(&project->loadQueue()->mutex());
    QCOMPARE(node->patchSourceTimes().keys(), QStringList{"$0_-90_0_45"});
}

void TestFhLoadThreadWork::changedFileReloads()
{
    const QString file = write(m_dir.path(), QStringLiteral("changing.png"), pattern(64, 32));
    HlvPanoramaProjectSPtr project = singleNode(file, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    project->setCurrentNodeIndex(0);
    QSignalSpy updated(node.data(), &FhPanoramaNode::imageUpdated);
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), true), 0);
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QTRY_COMPARE(updated.count(), 1);

    QVERIFY(pattern(64, 32).mirrored().save(file));
    QFile touched(file);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    // The current node is examined every two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() >= 2, 8000);
}

// A photo replaced by a copy, newer or older (one that keeps its time), is
// outdated, and so is one swapped for another picture of the same size and
// the same time; an untouched one is not, even when its node's input time was
// raised by a patch file newer than the photo.
void TestFhLoadThreadWork::replacedFileIsOutdated_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("photoAge"); // seconds against the time it was read at
    QTest::addColumn<bool>("patchNewer");
    QTest::addColumn<bool>("outdated");
    QTest::newRow("untouched") << false << 0 << false << false;
    QTest::newRow("untouched-with-a-newer-patch") << false << 0 << true << false;
    QTest::newRow("newer-copy") << true << 60 << false << true;
    QTest::newRow("older-copy-that-keeps-its-time") << true << -3600 << false << true;
    QTest::newRow("same-size-and-time-another-picture") << true << 0 << false << true;
}

void TestFhLoadThreadWork::replacedFileIsOutdated()
{
    QFETCH(bool, replaced);
    QFETCH(int, photoAge);
    QFETCH(bool, patchNewer);
    QFETCH(bool, outdated);
    // Stored without compression, so that another picture of its size has
    // its byte size too.
    const QString file = m_dir.path() + QStringLiteral("/replaced.png");
    QVERIFY(pattern(64, 32).save(file, "PNG", 100));
    HlvPanoramaProjectSPtr project = singleNode(file, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), true), 0);
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QVERIFY(!FhNodeImageLoader::isImageOutdated(*node));
    if (patchNewer)
        node->setInputFileTime(node->inputFileTime().addSecs(600));
    if (replaced) {
        const QFileInfo before(file);
        const qint64 size = before.size();
        const QDateTime was = before.lastModified();
        QVERIFY(pattern(64, 32).mirrored().save(file, "PNG", 100));
        QFile other(file);
        QCOMPARE(other.size(), size);
        QVERIFY(other.open(QIODevice::ReadWrite));
        QVERIFY(other.setFileTime(was.addSecs(photoAge), QFileDevice::FileModificationTime));
        other.close();
        QCOMPARE(QFileInfo(file).lastModified(), was.addSecs(photoAge));
    }
    QCOMPARE(FhNodeImageLoader::isImageOutdated(*node), outdated);
}

// The check runs every two seconds for the node on view: a source whose
// size or time moved is outdated without reading it, an untouched one is
// not read again, and only a file rewritten to the same size and time is
// read, so that a swapped picture is still told from the same bytes.
void TestFhLoadThreadWork::checkReadsContentOnlyWhenNeeded_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("outdated");
    QTest::addColumn<int>("reads");
    QTest::newRow("untouched") << "none" << false << 0;
    QTest::newRow("newer-time") << "newer" << true << 0;
    QTest::newRow("older-time") << "older" << true << 0;
    QTest::newRow("other-size") << "size" << true << 0;
    QTest::newRow("same-size-and-time-another-picture") << "swap" << true << 1;
    QTest::newRow("same-bytes-written-again") << "rewrite" << false << 1;
}

void TestFhLoadThreadWork::checkReadsContentOnlyWhenNeeded()
{
    QFETCH(QString, change);
    QFETCH(bool, outdated);
    QFETCH(int, reads);
    const QString file = checkedPhoto(change);
    QVERIFY(!file.isEmpty());
    HlvPanoramaProjectSPtr project = singleNode(file, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), true), 0);
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*node));

    const QDateTime was = QFileInfo(file).lastModified();
    const auto setTime = [&](const QDateTime &time) {
        QFile touched(file);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(time, QFileDevice::FileModificationTime));
    };
    if (change == QLatin1String("newer")) {
        setTime(was.addSecs(60));
    } else if (change == QLatin1String("older")) {
        setTime(was.addSecs(-3600));
    } else if (change == QLatin1String("size")) {
        QVERIFY(pattern(64, 40).save(file, "PNG", 100));
        setTime(was);
    } else if (change == QLatin1String("swap")) {
        QVERIFY(pattern(64, 32).mirrored().save(file, "PNG", 100));
        setTime(was);
    } else if (change == QLatin1String("rewrite")) {
        QVERIFY(pattern(64, 32).save(file, "PNG", 100));
        setTime(was);
    }
    QCOMPARE(QFileInfo(file).lastModified(), change == QLatin1String("newer")   ? was.addSecs(60)
                                             : change == QLatin1String("older") ? was.addSecs(-3600)
                                                                                : was);
    const qint64 before = FhOutputRecord::contentReads();
    QCOMPARE(FhNodeImageLoader::isImageOutdated(*node), outdated);
    QCOMPARE(FhOutputRecord::contentReads() - before, qint64(reads));
}

bool TestFhLoadThreadWork::writeCheckedPhotos()
{
    for (const char *change : {"none", "newer", "older", "size", "swap", "rewrite"})
        if (!pattern(64, 32).save(m_dir.path() + QStringLiteral("/checked-%1.png").arg(QLatin1String(change)), "PNG", 100))
            return false;
    m_checkedPhotosAge.start();
    return true;
}

QString TestFhLoadThreadWork::checkedPhoto(const QString &change)
{
    // A photo of a tour was written well before it is looked at; one just
    // written may change again within the file system clock's step. Every
    // row's photo is written at the start, so the step is waited once, and
    // only for what the tests before this one left of it.
    const QString path = m_dir.path() + QStringLiteral("/checked-%1.png").arg(change);
    if (!QFileInfo::exists(path) || !m_checkedPhotosAge.isValid())
        return QString();
    const qint64 left = 3200 - m_checkedPhotosAge.elapsed();
    if (left > 0)
        QTest::qWait(int(left));
    return path;
}

void TestFhLoadThreadWork::projectGoesWhileLoading()
{
    const QString file = write(m_dir.path(), QStringLiteral("large.png"), pattern(2048, 1024));
    HlvPanoramaProjectSPtr project = singleNode(file, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), true), 0);
    // The project's end stops the thread and waits for it before anything goes.
    project.reset();
    QVERIFY(node);
}

// A stitcher's crop of the full panorama in the given file, its pixels read
// through the load thread's road.
void TestFhLoadThreadWork::loadStitchedCrop(const QString &name, const QImage &picture, QSize cropped, QPoint offset,
                                            QSize full, HlvPanoramaProjectSPtr &project,
                                            QSharedPointer<HlvPanorama> &panorama)
{
    const QString file = write(m_dir.path(), name, picture);
    project = singleNode(file, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    FhTiledImageSPtr image(new FhTiledImage());
    QVERIFY(image->loadMetadata(file));
    image->metadata()->croppedAreaSize = cropped;
    image->metadata()->croppedAreaOffset = offset;
    image->metadata()->fullPanoramaSize = full;
    panorama = node->panorama();
    panorama->setPrimaryImage(image);
    panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
    panorama->setStereoFormat(7);

    FhNodeLoadSnapshot snapshot = FhNodeLoadSnapshot::capture(*node);
    QCOMPARE(FhLoadThread::loadPixels(project->loadQueue(), node, snapshot), 0);
}

void TestFhLoadThreadWork::stitchedCrop_data()
{
    QTest::addColumn<QSize>("cropped");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("result");
    QTest::addColumn<QPoint>("pasted");
    // Metadata of the stitcher's full-size output; the file is half as large.
    QTest::newRow("rescaled-and-assembled") << QSize(800, 200) << QPoint(0, 100) << QSize(800, 400) << QSize(400, 200)
                                            << QPoint(0, 50);
    // Halved after stitching, 801 rows become 400.5 and are rounded: the
    // aspect ratios differ by that rounding alone.
    QTest::newRow("resized-with-rounding-is-assembled") << QSize(801, 200) << QPoint(0, 300) << QSize(1602, 801)
                                                        << QSize(800, 400) << QPoint(0, 149);
    QTest::newRow("does-not-fit-stays-cropped") << QSize(800, 200) << QPoint(0, 300) << QSize(800, 400)
                                                << QSize(400, 100) << QPoint(0, 0);
}

void TestFhLoadThreadWork::stitchedCrop()
{
    QFETCH(QSize, cropped);
    QFETCH(QPoint, offset);
    QFETCH(QSize, full);
    QFETCH(QSize, result);
    QFETCH(QPoint, pasted);
    const QImage picture = pattern(400, 100);
    HlvPanoramaProjectSPtr project;
    QSharedPointer<HlvPanorama> panorama;
    loadStitchedCrop(QStringLiteral("crop.png"), picture, cropped, offset, full, project, panorama);
    if (QTest::currentTestFailed())
        return;
    const FhImageSPtr whole = panorama->image();
    QCOMPARE(QSize(whole->width(), whole->height()), result);
    QCOMPARE(whole->toQImage().pixel(pasted + QPoint(7, 3)), picture.pixel(7, 3));
    QVERIFY(panorama->decoded);
}

// A crop that runs past the right edge of the full panorama goes on at its
// left edge: the 360 degrees close there.
void TestFhLoadThreadWork::seamCrossingCropWraps_data()
{
    QTest::addColumn<QSize>("cropped");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("result");
    QTest::addColumn<QPoint>("pasted");
    // As 2048 columns from 3072 of 4096.
    QTest::newRow("half-from-three-quarters") << QSize(400, 100) << QPoint(300, 50) << QSize(600, 300)
                                              << QSize(600, 300) << QPoint(300, 50);
    // The stitcher's 1000 columns from 3500 of 4096, the file 0.4 times that.
    QTest::newRow("resized-1000-from-3500-of-4096") << QSize(1000, 250) << QPoint(3500, 900) << QSize(4096, 2048)
                                                    << QSize(1638, 819) << QPoint(1400, 360);
}

void TestFhLoadThreadWork::seamCrossingCropWraps()
{
    QFETCH(QSize, cropped);
    QFETCH(QPoint, offset);
    QFETCH(QSize, full);
    QFETCH(QSize, result);
    QFETCH(QPoint, pasted);
    const QImage picture = pattern(400, 100);
    HlvPanoramaProjectSPtr project;
    QSharedPointer<HlvPanorama> panorama;
    loadStitchedCrop(QStringLiteral("seam.png"), picture, cropped, offset, full, project, panorama);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(panorama->decoded);
    QCOMPARE(panorama->panoramaType(), int(HlvPanorama::TypeEquirectangular));
    const QImage whole = panorama->image()->toQImage();
    QCOMPARE(whole.size(), result);
    const int width = result.width();
    const int beforeSeam = width - pasted.x();
    for (int y : {0, 3, 99}) {
        for (int x : {0, 7, beforeSeam - 1, beforeSeam, beforeSeam + 1, 398, 399}) {
            const QPoint at((pasted.x() + x) % width, pasted.y() + y);
            QVERIFY2(whole.pixel(at) == picture.pixel(x, y),
                     qPrintable(QStringLiteral("column %1 of the crop at %2").arg(x).arg(at.x())));
        }
    }
    // Between the crop's end past the seam and its start, nothing was pasted.
    const int end = pasted.x() + 400 - width;
    for (int x : {end, (end + pasted.x()) / 2, pasted.x() - 1})
        QCOMPARE(qAlpha(whole.pixel(x, pasted.y() + 3)), 0);
}

void TestFhLoadThreadWork::cubeFaceFilesThroughThread()
{
    QTemporaryDir dir;
    QString xml = QStringLiteral("<input><type>cubefaces</type>");
    static const char *keys[6] = {"filenamefront", "filenameright", "filenameback",
                                  "filenameleft",  "filenametop",   "filenamebottom"};
    // The bottom face is left out with "."; the other five still load.
    for (int i = 0; i < 6; ++i)
        xml += QStringLiteral("<%1>%2</%1>")
                   .arg(QLatin1String(keys[i]),
                        i == 5 ? QStringLiteral(".")
                               : write(dir.path(), QStringLiteral("f%1.png").arg(i), pattern(32, 32)));
    xml += QStringLiteral("</input>");
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(QStringLiteral("n"), xml);
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), true), 0);
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*node));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(node->panorama()->faces[size_t(i)]->loadState(), int(FhImage::LoadComplete));
        QCOMPARE(node->panorama()->faces[size_t(i)]->width(), 32);
    }
    QVERIFY(node->panorama()->faces[5]->isEmpty());
}

void TestFhLoadThreadWork::loadNodeImagesReportsLastFailure()
{
    const QString good = write(m_dir.path(), QStringLiteral("good.png"), pattern(64, 32));
    const QString missing = m_dir.filePath(QStringLiteral("nowhere.png"));
    // A movie whose panorama cannot be decoded fails with its own code.
    const QString movie = m_dir.filePath(QStringLiteral("tour.mov"));
    QtTestMovies::VrSpec spec;
    spec.panoType = "sphr";
    QFile movieFile(movie);
    QVERIFY(movieFile.open(QIODevice::WriteOnly));
    movieFile.write(QtTestMovies::vrMovieBytes(spec));
    movieFile.close();
    FhNodeImageBackend::install();
    HlvPanoramaProjectSPtr project = ModelFixture::makeTour(
        {{QStringLiteral("a"), ModelFixture::nodeXml(QString(), missing)},
         {QStringLiteral("b"), ModelFixture::nodeXml(QString(), movie)},
         {QStringLiteral("c"), ModelFixture::nodeXml(QString(), good)}});
    QCOMPARE(FhNodeImageLoader::loadNodeImages(*project, false, FhProgressSPtr()), 7);
    FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*project->nodeAt(2)));
    QVERIFY(!FhNodeImageLoader::isLoaded(*project->nodeAt(0)));
}

void TestFhLoadThreadWork::reloadOfIdleNodeKeepsHeaderOnly()
{
    LoadImmediately off(false);
    const QString file = write(m_dir.path(), QStringLiteral("idle.png"), pattern(64, 32));
    HlvPanoramaProjectSPtr project = singleNode(file, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), true), 0);
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*node));
    // Not current, not in front, loading on demand: the pixels are dropped.
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), false), 0);
    QCOMPARE(node->panorama()->loadState(), int(FhImage::LoadHeader));
    QVERIFY(!FhNodeImageLoader::isNodeQueued(*project, node));
}

// The window reads every node for its thumbnail: a node that is not on view
// and that nobody waits for keeps its preview, no larger than the largest
// thumbnail draws it, and lets its decoded tiles go, as does the node that
// leaves the view; it is read again, with the same pixels, when it becomes
// current or is waited for. A picture the
// load does more to than read (a stereo pair split in two) keeps them.
void TestFhLoadThreadWork::idleNodesLetTheirPixelsGo_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QSize>("preview");
    QTest::addColumn<bool>("exportRun"); // the preload of a console export
    QTest::newRow("one-tile-photo") << QSize(512, 256) << "auto" << true << QSize(190, 95) << false;
    QTest::newRow("several-levels") << QSize(1400, 700) << "auto" << true << QSize(190, 95) << false;
    QTest::newRow("flat") << QSize(400, 300) << "flat" << true << QSize(166, 125) << false;
    QTest::newRow("cylinder") << QSize(640, 160) << "cylindrical" << true << QSize(190, 47) << false;
    QTest::newRow("smaller-than-drawn") << QSize(120, 60) << "auto" << true << QSize(120, 60) << false;
    QTest::newRow("export-run-keeps-them") << QSize(400, 300) << "flat" << false << QSize(166, 125) << true;
    // The eyes are split from the file's picture; what they keep of a preview is the split's.
    QTest::newRow("stereo-pair-kept") << QSize(256, 256) << "auto" << false << QSize() << false;
}

void TestFhLoadThreadWork::idleNodesLetTheirPixelsGo()
{
    QFETCH(QSize, size);
    QFETCH(QString, type);
    QFETCH(bool, released);
    QFETCH(QSize, preview);
    QFETCH(bool, exportRun);
    LoadImmediately on(true);
    FhNodeImageBackend::install();
    const QImage picture = pattern(size.width(), size.height());
    QList<ModelFixture::NodeSpec> specs;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("%1-%2.png").arg(QLatin1String(QTest::currentDataTag())).arg(i);
        specs.append({QStringLiteral("n%1").arg(i),
                      ModelFixture::nodeXml(QString(), write(m_dir.path(), name, picture), type)});
    }
    HlvPanoramaProjectSPtr project = ModelFixture::makeTour(specs);
    project->setCurrentNodeIndex(0);
    FhLoadThreadWork *work = project->loadQueue();
    QVERIFY(work);
    QCOMPARE(FhNodeImageLoader::loadNodeImages(*project, false, FhProgressSPtr(), exportRun), 0);
    const auto settled = [&]() {
        QCoreApplication::processEvents();
        for (const FhPanoramaNodeSPtr &node : project->nodeList())
            if (work->isNodeQueued(node) || work->isNodeLoading(node)
                || (!node->panorama()->complete && !FhNodeImageLoader::isReleased(*node)))
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 20000);
    QTest::qWait(50);
    QCoreApplication::processEvents();

    const FhPanoramaNodeSPtr current = project->nodeAt(0);
    QVERIFY(FhNodeImageLoader::isLoaded(*current));
    QVERIFY(residentTiles(current->panorama()->primaryImage()) > 0);
    for (int i = 1; i < 3; ++i) {
        const FhPanoramaNodeSPtr node = project->nodeAt(i);
        const FhTiledImageSPtr image = node->panorama()->primaryImage();
        QCOMPARE(FhNodeImageLoader::isReleased(*node), released);
        QCOMPARE(residentTiles(image) == 0, released);
        QCOMPARE(FhNodeImageLoader::isLoaded(*node), !released);
        const QSize kept = image->previewImage().size();
        QVERIFY2(kept.width() <= 190 && kept.height() <= 125,
                 qPrintable(QStringLiteral("%1 x %2").arg(kept.width()).arg(kept.height())));
        if (preview.isValid())
            QCOMPARE(kept, preview);
    }
    if (preview.isValid())
        QCOMPARE(current->panorama()->primaryImage()->previewImage().size(), preview);

    // On view again: read from its file, the same pixels as before.
    const FhPanoramaNodeSPtr shown = project->nodeAt(1);
    project->setCurrentNodeIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(FhNodeImageLoader::isLoaded(*shown), 10000);
    const FhTiledImageSPtr image = shown->panorama()->primaryImage();
    for (const QPoint &at : {QPoint(0, 0), QPoint(image->width() - 1, image->height() / 2),
                             QPoint(image->width() / 3, image->height() - 1)})
        if (released)
            QCOMPARE(image->pixelArgb(at.x(), at.y()), picture.pixel(at));
    QVERIFY(image->hasPyramid());
    QVERIFY(!FhNodeImageLoader::isReleased(*shown));
    // The node that left the view lets its pixels go in turn.
    QTRY_COMPARE(FhNodeImageLoader::isReleased(*current), released);
    QCOMPARE(residentTiles(current->panorama()->primaryImage()) == 0, released);

    // Waited for: loaded and kept for the waiter.
    const FhPanoramaNodeSPtr waited = project->nodeAt(2);
    FhNodeImageLoader::waitForImageLoaded(*waited, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*waited));
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QVERIFY(FhNodeImageLoader::isLoaded(*waited));
    QVERIFY(residentTiles(waited->panorama()->primaryImage()) > 0);
}

void TestFhLoadThreadWork::streamedRoadRule_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("extraXml");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("streamed");
    const QSize pano(128, 64);
    const QString none;
    QTest::newRow("jpeg-auto") << "p.jpg" << pano << "auto" << none << none << true;
    QTest::newRow("jpeg-equirectangular") << "p.jpeg" << pano << "equirectangular" << none << none << true;
    // Every codec that hands its bands on as it reads them.
    QTest::newRow("png") << "p.png" << pano << "auto" << none << none << true;
    QTest::newRow("tiff") << "p.tif" << pano << "auto" << none << none << true;
    // Qt's readers read whole.
    QTest::newRow("bmp-is-read-whole") << "p.bmp" << pano << "auto" << none << none << false;
    QTest::newRow("square-is-a-stereo-pair") << "s.jpg" << QSize(128, 128) << "equirectangular" << none << none
                                             << false;
    QTest::newRow("four-to-one-is-a-stereo-pair") << "s.jpg" << QSize(256, 64) << "equirectangular" << none << none
                                                  << false;
    // A cylinder and a stitcher's crop are sampled in place as they come.
    QTest::newRow("cylinder") << "c.jpg" << pano << "cylindrical" << none << none << true;
    QTest::newRow("flat") << "f.jpg" << pano << "flat" << none << none << false;
    // A strip of one eye's faces is cut from the bands as they come; other
    // cube layouts are cut into their faces when opened.
    QTest::newRow("strip-of-faces") << "x.jpg" << QSize(384, 64) << "auto" << none << none << true;
    QTest::newRow("vertical-strip-of-faces") << "x.png" << QSize(64, 384) << "strip" << none << none << true;
    QTest::newRow("strip-of-two-eyes") << "x.jpg" << QSize(768, 64) << "auto" << none << none << false;
    QTest::newRow("strip-read-whole") << "x.bmp" << QSize(384, 64) << "auto" << none << none << false;
    QTest::newRow("strip-patched") << "x.jpg" << QSize(384, 64) << "auto" << QString::fromLatin1(PatchXml) << none
                                   << false;
    QTest::newRow("cross-of-faces") << "x.jpg" << QSize(256, 192) << "auto" << none << none << false;
    QTest::newRow("patched") << "p.jpg" << pano << "auto" << QString::fromLatin1(PatchXml) << none << false;
    QTest::newRow("video") << "p.jpg" << pano << "auto" << none << "video" << false;
    QTest::newRow("stitching-crop") << "p.jpg" << pano << "auto" << none << "crop" << true;
    // Read as the plain picture by the load, which the road does not know.
    QTest::newRow("crop-not-fitting") << "p.jpg" << pano << "auto" << none << "crop-misfit" << false;
    QTest::newRow("decoded") << "p.jpg" << pano << "auto" << none << "decode" << false;
    QTest::newRow("file-changed-since-opened") << "p.jpg" << pano << "auto" << none << "touch" << false;
}

void TestFhLoadThreadWork::streamedRoadRule()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QString, type);
    QFETCH(QString, extraXml);
    QFETCH(QString, change);
    QFETCH(bool, streamed);
    LoadImmediately off(false);
    QTemporaryDir dir;
    const QString path = write(dir.path(), file, pattern(size.width(), size.height()));
    QVERIFY(!path.isEmpty());
    FhNodeImageBackend::install();
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(
        QStringLiteral("n"),
        QStringLiteral("<input><type>%1</type><filename>%2</filename>%3</input>").arg(type, path, extraXml));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    if (change == QLatin1String("video"))
        node->config()->input()->setVideoFile(QStringLiteral("walk.mp4"));
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), false), 0);
    if (change.startsWith(QLatin1String("crop"))) {
        FhImageMetadataSPtr m = node->panorama()->primaryImage()->metadata();
        m->croppedAreaSize = QSize(128, 64);
        m->croppedAreaOffset = change == QLatin1String("crop") ? QPoint(64, 32) : QPoint(64, 100);
        m->fullPanoramaSize = QSize(256, 128);
    } else if (change == QLatin1String("decode")) {
        FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
        QVERIFY(FhNodeImageLoader::isLoaded(*node));
    } else if (change == QLatin1String("touch")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    QCOMPARE(FhNodeImageLoader::takesStreamedRoad(*node), streamed);
    if (streamed)
        QCOMPARE(FhNodeImageLoader::streamedFileName(*node), QFileInfo(path).absoluteFilePath());
}

// A preload that defers leaves the streamed nodes header-only and out of the
// queue; the others are decoded; a later wait for a deferred node loads it.
void TestFhLoadThreadWork::deferredPreloadLeavesStreamedNodes()
{
    LoadImmediately on(true);
    QTemporaryDir dir;
    const QString jpeg = write(dir.path(), QStringLiteral("a.jpg"), pattern(128, 64));
    // (A cross of cube faces is read whole.)
    const QString png = write(dir.path(), QStringLiteral("b.png"), crossLike(256, 192, true));
    FhNodeImageBackend::install();
    HlvPanoramaProjectSPtr project = ModelFixture::makeTour({{QStringLiteral("a"), ModelFixture::nodeXml(QString(), jpeg)},
                                                             {QStringLiteral("b"), ModelFixture::nodeXml(QString(), png)}});
    const FhPanoramaNodeSPtr streamed = project->nodeAt(0);
    const FhPanoramaNodeSPtr whole = project->nodeAt(1);
    QCOMPARE(FhNodeImageLoader::loadNodeImages(*project, false, FhProgressSPtr(), true), 0);
    FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr(), true);
    QVERIFY(FhNodeImageLoader::isLoaded(*whole));
    QVERIFY(!FhNodeImageLoader::isNodeQueued(*project, streamed));
    QVERIFY(!FhNodeImageLoader::isNodeLoading(*project, streamed));
    QCOMPARE(streamed->panorama()->loadState(), int(FhImage::LoadHeader));
    QCOMPARE(streamed->panorama()->image()->width(), 128);
    QVERIFY(FhNodeImageLoader::takesStreamedRoad(*streamed));

    // Whoever needs the pixels still gets them.
    FhNodeImageLoader::waitForImageLoaded(*streamed, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*streamed));
    QVERIFY(!FhNodeImageLoader::takesStreamedRoad(*streamed));

    // Without deferring, every node is decoded.
    QCOMPARE(FhNodeImageLoader::loadNodeImages(*project, false, FhProgressSPtr()), 0);
    FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*streamed));
}

void TestFhLoadThreadWork::streamedFailureIsAFailedLoad()
{
    LoadImmediately off(false);
    QTemporaryDir dir;
    const QString path = write(dir.path(), QStringLiteral("p.jpg"), pattern(128, 64));
    HlvPanoramaProjectSPtr project = singleNode(path, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), false), 0);
    QCOMPARE(FhNodeImageLoader::lastLoadResult(*node), 0);
    QSignalSpy errors(project.data(), &HlvPanoramaProject::showErrorMessage);
    QSharedPointer<RecordingProgress> progress(new RecordingProgress);
    FhNodeImageLoader::reportStreamedFailure(*node, progress);
    // With a reason: the read said none, so the file's kind says what failed.
    const QString text = FhNodeImageTexts::tr(FhNodeImageTexts::fileUnreadableBecause)
                             .arg(QFileInfo(path).absoluteFilePath(),
                                  FhImageReaderWriter::undecodableText(QStringLiteral("JPEG")));
    QCOMPARE(progress->recorded(), QStringList{text});
    QCOMPARE(FhNodeImageLoader::lastLoadResult(*node), int(FhNodeLoadResult::Failed));
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(), text);
}

// The queue's debug texts are part of what is checked, so the test turns
// debug output on whatever the runner's logging rules say.
int main(int argc, char **argv)
{
    qunsetenv("QT_LOGGING_RULES");
    QGuiApplication app(argc, argv);
    TestFhLoadThreadWork test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fhloadthreadwork.moc"
