// Patch images: their size and blur, the source keys, painting a patch back
// into the panorama it was extracted from, and the patch remap itself.

#include "fhnodeimagetexts.h"
#include "fhnodepatches.h"
#include "fhpanoramaelementpatch.h"
#include "fhpatchremap.h"
#include "hlvpanorama.h"
#include "nodeimagefixture.h"

#include <QTemporaryDir>

#include <sys/stat.h>
#include <QtTest>

using namespace NodeImageFixture;

namespace {

FhPanoramaElementPatch *firstPatch(const FhPanoramaNodeSPtr &node)
{
    for (FhPanoramaElement *e : node->elements())
        if (e->elementKind() == PanoramaElementPatch)
            return static_cast<FhPanoramaElementPatch *>(e);
    return nullptr;
}

} // namespace

class TestFhNodePatches : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    void patchImageSize_data();
    void patchImageSize();
    void blurRadius_data();
    void blurRadius();
    void viewKey_data();
    void viewKey();
    void extractedPatchPaintsBackUnchanged();
    void renderPatchImageReportsFailedSave();
    void unreadablePatchIsSaid_data();
    void unreadablePatchIsSaid();
    void remapLeavesFlatAndEmptyAlone_data();
    void remapLeavesFlatAndEmptyAlone();
    void remapRightEyeOnlyTouchesSecondFaces();
};

void TestFhNodePatches::patchImageSize_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<double>("fov");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QSize>("size");
    QTest::newRow("equirectangular-90-aspect-1") << 1 << 8192 << 360.0 << 90.0 << 1.0 << QSize(2608, 2608);
    QTest::newRow("equirectangular-90-aspect-2") << 1 << 8192 << 360.0 << 90.0 << 2.0 << QSize(2608, 1312);
    QTest::newRow("cube-face-edge") << 2 << 1000 << 360.0 << 90.0 << 1.0 << QSize(1008, 1008);
    QTest::newRow("cylinder-of-180") << 3 << 4096 << 180.0 << 90.0 << 1.0 << QSize(2608, 2608);
    QTest::newRow("flat-has-none") << 4 << 4096 << 360.0 << 90.0 << 1.0 << QSize(0, 0);
}

void TestFhNodePatches::patchImageSize()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(double, hfov);
    QFETCH(double, fov);
    QFETCH(double, aspect);
    QFETCH(QSize, size);
    QCOMPARE(FhNodePatches::patchImageSize(type, width, hfov, fov, aspect), size);
}

void TestFhNodePatches::blurRadius_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("intensity");
    QTest::addColumn<int>("radius");
    QTest::newRow("large-clamped-to-50") << 1008 << 1008 << 10 << 50;
    QTest::newRow("half-intensity") << 1008 << 1008 << 5 << 25;
    QTest::newRow("small-raised-to-6") << 96 << 16 << 10 << 6;
}

void TestFhNodePatches::blurRadius()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, intensity);
    QFETCH(int, radius);
    QCOMPARE(FhNodePatches::blurRadius(width, height, intensity), radius);
}

void TestFhNodePatches::viewKey_data()
{
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("fov");
    QTest::addColumn<QString>("key");
    QTest::newRow("nadir-mirror-ball") << 0.0 << -90.0 << 45.0 << "0_-90_0_45";
    QTest::newRow("fractions-in-shortest-form") << 12.5 << 3.25 << 60.0 << "12.5_3.25_0_60";
}

void TestFhNodePatches::viewKey()
{
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QFETCH(double, fov);
    QFETCH(QString, key);
    FhPanoramaElementPatch patch;
    patch.setPan(pan);
    patch.setTilt(tilt);
    patch.setFov(fov);
    QCOMPARE(patch.viewKey(), key);
}

void TestFhNodePatches::extractedPatchPaintsBackUnchanged()
{
    QTemporaryDir dir;
    const QString patchFile = dir.filePath(QStringLiteral("patch.png"));
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(
        QStringLiteral("n"),
        QStringLiteral("<input><patch><imagepatch><type>image</type><pan>40</pan><tilt>15</tilt><fov>50</fov>"
                       "<filename>%1</filename></imagepatch></patch></input>")
            .arg(patchFile));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    FhPanoramaElementPatch *patch = firstPatch(node);
    QVERIFY(patch);
    const QImage original = gradient(512, 256);
    QSharedPointer<HlvPanorama> panorama = node->panorama();
    panorama->setPrimaryImage(tiledFrom(original));
    panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);

    QVERIFY(FhNodePatches::extractPatchImage(*node, *patch, FhProgressSPtr()));
    QImage extracted(patchFile);
    QCOMPARE(extracted.size(), FhNodePatches::patchImageSize(*panorama, 50.0, 1.0));
    QVERIFY(node->patchSourceTimes().contains(patchFile));

    QVERIFY(FhNodePatches::applyPatches(*node, FhProgressSPtr()));
    const QImage painted = panorama->primaryImage()->toQImage();
    QVERIFY(maxDifference(original, painted) <= 3);
    QVERIFY(node->patchTime().isValid());

    // An edited patch file does land in the panorama, and only around the patch.
    QImage edited(extracted.size(), QImage::Format_ARGB32);
    edited.fill(qRgba(255, 0, 0, 255));
    QVERIFY(edited.save(patchFile));
    panorama->setPrimaryImage(tiledFrom(original));
    QVERIFY(FhNodePatches::applyPatches(*node, FhProgressSPtr()));
    const QImage repainted = panorama->primaryImage()->toQImage();
    int red = 0;
    for (int y = 0; y < repainted.height(); ++y)
        for (int x = 0; x < repainted.width(); ++x)
            red += qRed(repainted.pixel(x, y)) == 255 && qGreen(repainted.pixel(x, y)) == 0;
    // 50 degrees square on a 512 wide panorama: roughly 70 x 70 pixels.
    QVERIFY2(red > 2000 && red < 10000, qPrintable(QString::number(red)));
}

void TestFhNodePatches::renderPatchImageReportsFailedSave()
{
    QTemporaryDir dir;
    const QString patchFile = dir.filePath(QStringLiteral("p.png"));
    QVERIFY(gradient(64, 64).save(patchFile));
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(
        QStringLiteral("n"), QStringLiteral("<input><patch><imagepatch><type>image</type><filename>%1</filename>"
                                            "</imagepatch></patch></input>")
                                 .arg(patchFile));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QSharedPointer<HlvPanorama> panorama = node->panorama();
    panorama->setPrimaryImage(tiledFrom(gradient(128, 64)));
    panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
    FhPanoramaElementPatch *patch = firstPatch(node);
    QVERIFY(patch);

    const QString written = dir.filePath(QStringLiteral("rendered.png"));
    QVERIFY(FhNodePatches::renderPatchImage(*node, *patch, written, FhProgressSPtr()));
    QCOMPARE(QImage(written).size(), QSize(128, 64));
    // A file that cannot be written is a failure, not a success.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!FhNodePatches::renderPatchImage(*node, *patch, dir.filePath(QStringLiteral("file/below.png")),
                                             FhProgressSPtr()));
}

void TestFhNodePatches::unreadablePatchIsSaid_data()
{
    // What the patch's file is, and why the sentence says it gave no picture
    // (empty: it paints, and nothing is said).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("picture-paints") << "picture" << "";
    QTest::newRow("missing-file") << "missing" << "the file does not exist";
    QTest::newRow("named-pipe") << "fifo" << "it is a named pipe, not a regular file";
    QTest::newRow("the-project-file") << "project" << "it is no picture of a kind this program reads";
    QTest::newRow("folder") << "folder" << "it is a folder";
    QTest::newRow("empty-file") << "empty" << "the file is empty";
    QTest::newRow("text-named-png") << "text" << "it is no PNG file";
}

void TestFhNodePatches::unreadablePatchIsSaid()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QString patchFile = dir.filePath(QStringLiteral("p.png"));
    if (kind == QLatin1String("picture")) {
        QVERIFY(gradient(64, 64).save(patchFile));
    } else if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(patchFile).constData(), 0644) == 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(patchFile));
    } else if (kind == QLatin1String("project") || kind == QLatin1String("empty") || kind == QLatin1String("text")) {
        if (kind == QLatin1String("project"))
            patchFile = dir.filePath(QStringLiteral("tour.hlvr"));
        QFile file(patchFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind != QLatin1String("empty"))
            file.write(kind == QLatin1String("project") ? "<?xml version=\"1.0\"?>\n<halvoraconfig/>\n" : "plain words\n");
    }
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(
        QStringLiteral("Hall"), QStringLiteral("<input><patch><imagepatch><type>image</type><filename>%1</filename>"
                                               "</imagepatch></patch></input>")
                                    .arg(patchFile));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QSharedPointer<HlvPanorama> panorama = node->panorama();
    const QImage original = gradient(128, 64);
    panorama->setPrimaryImage(tiledFrom(original));
    panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
    QSignalSpy said(project.data(), &HlvPanoramaProject::showErrorMessage);

    const bool painted = FhNodePatches::applyPatches(*node, FhProgressSPtr());
    QCOMPARE(painted, why.isEmpty());
    const QStringList expected = why.isEmpty() ? QStringList()
        : QStringList{FhNodeImageTexts::tr(FhNodeImageTexts::patchUnreadable).arg(patchFile, node->nodeTitle(40), why)};
    QCOMPARE(node->patchFailures(), expected);
    // The window says it too (the console fails the run by the node's list).
    QTRY_COMPARE(said.size(), int(expected.size()));
    if (!expected.isEmpty()) {
        QCOMPARE(said.first().first().toString(), expected.first());
        QVERIFY(expected.first().contains(QStringLiteral("'%1'").arg(node->nodeTitle(40))));
        QCOMPARE(maxDifference(original, panorama->primaryImage()->toQImage()), 0);
    }
}

void TestFhNodePatches::remapLeavesFlatAndEmptyAlone_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("flat") << 4;
    QTest::newRow("none") << 0;
}

void TestFhNodePatches::remapLeavesFlatAndEmptyAlone()
{
    QFETCH(int, type);
    HlvPanorama panorama;
    const QImage original = gradient(64, 32);
    panorama.setPrimaryImage(tiledFrom(original));
    panorama.setPanoramaType(type);
    FhProgressSPtr progress(new FhProgress);
    XfmRemapParameters placement(0);
    QCOMPARE(FhPatchRemap::remapPatchImage(panorama, progress, placement, tiledFrom(pattern(16, 16))), 0);
    QCOMPARE(maxDifference(original, panorama.primaryImage()->toQImage()), 0);
    QVERIFY(!progress->isRunning());
}

void TestFhNodePatches::remapRightEyeOnlyTouchesSecondFaces()
{
    HlvPanorama panorama;
    panorama.setPanoramaType(HlvPanorama::TypeCubeFaces);
    panorama.stereo = true;
    QImage black(32, 32, QImage::Format_ARGB32);
    black.fill(qRgba(0, 0, 0, 255));
    for (int i = 0; i < 12; ++i)
        panorama.faces[size_t(i)] = tiledFrom(black);
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(qRgba(255, 0, 0, 255));
    XfmRemapParameters placement(0);
    placement.fov = 60.0f;
    placement.rightEye = true;
    QCOMPARE(FhPatchRemap::remapPatchImage(panorama, FhProgressSPtr(), placement, tiledFrom(red)), 0);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(maxDifference(black, panorama.faces[size_t(i)]->toQImage()), 0);
    QCOMPARE(qRed(panorama.faces[6]->toQImage().pixel(16, 16)), 255);
    QVERIFY(panorama.faces[6]->hasPyramid());
}

QTEST_MAIN(TestFhNodePatches)
#include "tst_fhnodepatches.moc"
