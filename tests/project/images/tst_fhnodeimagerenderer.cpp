// Node image rendering: face sizes for outputs and viewers, node images of
// the thumbnail layouts, and output images cropped to the viewing limits.

#include "fhimagemetadata.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhpreviewstore.h"
#include "fhprojectoptions.h"
#include "fhtilecache.h"
#include "hlvpanorama.h"
#include "nodeimagefixture.h"

#include <QtTest>

using namespace NodeImageFixture;

namespace {

// The picture is put in memory as the node's primary image, so no file is read and no loader runs.
// The complete, decoded and loading flags are not touched here; tests that render previews or
// output faces set them themselves.
HlvPanoramaProjectSPtr nodeWithPanorama(int type, const QImage &image, const QString &xml = QString())
{
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(QStringLiteral("n"), xml);
    QSharedPointer<HlvPanorama> panorama = project->nodeAt(0)->panorama();
    panorama->setPrimaryImage(tiledFrom(image));
    panorama->setPanoramaType(type);
    return project;
}

// Project options and a tile budget for one test, the defaults put back after.
struct ScopedBudget
{
    // The old hint is read in the initialiser list, before the body overwrites it. Declare the
    // guard first in a test: it then covers the opening of the nodes and, since locals are
    // destroyed in reverse order, outlives them.
    explicit ScopedBudget(int budget)
        : hint(FhTileCache::instance().tileMemoryHint())
    {
        FhProjectOptions options;
        // The tests under this guard tell a header-only node from one read whole by isLoaded, so a
        // picture must not be read merely because its node was opened.
        options.loadImagesImmediately = false;
        FhProjectOptions::setCurrent(options);
        FhTileCache::instance().setTileMemoryHint(budget);
    }
    // The hint goes back to the value found at construction, the options to a default-constructed
    // set.
    ~ScopedBudget()
    {
        FhTileCache::instance().setTileMemoryHint(hint);
        FhProjectOptions::setCurrent(FhProjectOptions());
    }
    int hint;
};

// A one-node project of the picture, opened header-only, or read whole too.
HlvPanoramaProjectSPtr nodeOfFile(const QString &path, bool whole)
{
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(
        QStringLiteral("n"), QStringLiteral("<input><type>auto</type><filename>%1</filename></input>").arg(path));
    FhPanoramaNode &node = *project->nodeAt(0);
    // A result other than 0 means the file could not be opened. The null project returned then is
    // what callers must check before they take the node.
    if (FhNodeImageLoader::loadImage(node, false, FhProgressSPtr(), false) != 0)
        return {};
    // Without this wait the node stays header-only, and it is left to the renderer under test
    // whether the file is read whole.
    if (whole)
        FhNodeImageLoader::waitForImageLoaded(node, FhProgressSPtr());
    return project;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table, and its partner runs once for each row, taking the columns with QFETCH by
// name and type.
class TestFhNodeImageRenderer : public QObject
{
    Q_OBJECT
private slots:
    // Called by Qt Test once, before the first test.
    void initTestCase() { initEnvironment(); }
    void optimalCubeFaceSize_data();
    void optimalCubeFaceSize();
    void faceSizeFromPixelsPerDegree_data();
    void faceSizeFromPixelsPerDegree();
    void questionsMakeNoFaceImage_data();
    void questionsMakeNoFaceImage();
    void optimalFaceSizeForWidth_data();
    void optimalFaceSizeForWidth();
    void renderNodeImage_data();
    void renderNodeImage();
    void cropToViewLimits_data();
    void cropToViewLimits();
    void cubeFacesForOutput();
    void thumbnailWithoutImageIsTransparent();
    void previewOfLoadedNode();
    void previewsFitTheThumbnail_data();
    void previewsFitTheThumbnail();
    void previewsOfManyNodesStayWithinTheStore();
    void projectPreviewIsTheStartNodesView();
    void previewOfALargePictureIsReadInBands_data();
    void previewOfALargePictureIsReadInBands();
    void smallPicturesOfALargePictureAreReadInBands_data();
    void smallPicturesOfALargePictureAreReadInBands();
};

void TestFhNodeImageRenderer::optimalCubeFaceSize_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<bool>("usePi");
    QTest::addColumn<int>("face");
    // A cube face spans 90 degrees, so it gets a quarter of a full turn's width: 8000 * 90 / 360 =
    // 2000.
    QTest::newRow("equirectangular-quarter") << 1 << 8000 << 4000 << 360.0 << false << 2000;
    // With usePi the width is divided by pi instead of 4: 8000 / 3.14159 = 2546.5, cut to 2546.
    QTest::newRow("equirectangular-usepioutput") << 1 << 8000 << 4000 << 360.0 << true << 2546;
    // Height 0 stands for unknown and must not be taken as a picture of no pixels, which would cap
    // the face at nothing.
    QTest::newRow("equirectangular-height-unknown") << 1 << 8000 << 0 << 360.0 << false << 2000;
    // 3 / 4 is less than one pixel; the result is held at 1 so that a face still exists.
    QTest::newRow("equirectangular-tiny-at-least-1") << 1 << 3 << 1 << 360.0 << false << 1;
    // The limit on slivers does not bite here: eight times 8,000,000 pixels over six faces allows
    // a side of about 3266, well above 2000.
    QTest::newRow("equirectangular-partial-height-uncapped") << 1 << 8000 << 1000 << 360.0 << false << 2000;
    // 48132 x 4: at most eight times 192528 pixels over six faces.
    QTest::newRow("equirectangular-sliver-capped") << 1 << 48132 << 4 << 360.0 << false << 506;
    // The covered angle counts, not the width alone: 4000 pixels over 180 degrees give 2000 for 90
    // degrees.
    QTest::newRow("cylinder-of-180") << 3 << 4000 << 1000 << 180.0 << false << 2000;
    // The same limit as for the equirectangular sliver: 8 * 192528 / 6 = 256704 pixels a face,
    // whose root is 506.7, cut to 506. Without it the face would be 48132 / 4 = 12033 wide.
    QTest::newRow("cylinder-sliver-capped") << 3 << 48132 << 4 << 360.0 << false << 506;
    // For a cube the answer is the face width handed in, the 512 the test passes; width and height
    // are 0 to show they are not needed.
    QTest::newRow("cube-face-width") << 2 << 0 << 0 << 360.0 << false << 512;
    // A flat picture has no faces to derive, so its own width comes back unchanged.
    QTest::newRow("flat-width") << 4 << 1234 << 600 << 360.0 << false << 1234;
    // Type 0 has no picture to measure and yields 0, unlike the tiny panorama that is lifted to 1.
    QTest::newRow("none") << 0 << 8000 << 4000 << 360.0 << false << 0;
}

void TestFhNodeImageRenderer::optimalCubeFaceSize()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, hfov);
    QFETCH(bool, usePi);
    QFETCH(int, face);
    QCOMPARE(FhNodeImageRenderer::optimalCubeFaceSize(type, width, 512, hfov, usePi, height), face);
}

// A node's faces have the pixels per degree of its picture, whichever road
// reads it: opened header-only (its faces rendered from its file) or read
// whole. A stitcher's crop has those of its full panorama, not of its own
// width; a cylinder those of its width over the degrees it covers.
void TestFhNodeImageRenderer::faceSizeFromPixelsPerDegree_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("full"); // of a crop: its full panorama; empty: none
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("face");
    // 2048 pixels over 360 degrees give 2048 / 4 = 512 for a face. The tagged crops below must
    // reach the same number, since their full panorama is 2048 wide too.
    QTest::newRow("full-sphere") << QSize(2048, 1024) << QSize() << QPoint() << "auto" << 512;
    // Taken by its own width this crop would give 1024 / 4 = 256; the 512 shows that the full
    // width of 2048 was used.
    QTest::newRow("crop-of-half-the-turn") << QSize(1024, 512) << QSize(2048, 1024) << QPoint(0, 256) << "auto"
                                           << 512;
    // The crop starts at 1800 and is 512 wide, so it ends at 2312, 264 pixels past the right edge,
    // and continues at the left one.
    QTest::newRow("crop-of-a-quarter-wrapping") << QSize(512, 512) << QSize(2048, 1024) << QPoint(1800, 200)
                                                << "auto" << 512;
    QTest::newRow("band-of-the-full-turn") << QSize(2048, 600) << QSize(2048, 1024) << QPoint(0, 212) << "auto"
                                           << 512;
    // Told to be equirectangular, the crop tags are not read.
    QTest::newRow("crop-read-as-it-is") << QSize(1024, 512) << QSize(2048, 1024) << QPoint(0, 256)
                                        << "equirectangular" << 256;
    // There are no panorama tags here and the picture is not 2:1; the face still follows from the
    // width over the full turn, 2048 / 4 = 512.
    QTest::newRow("cylinder-of-the-turn") << QSize(2048, 700) << QSize() << QPoint() << "auto" << 512;
}

void TestFhNodeImageRenderer::faceSizeFromPixelsPerDegree()
{
    QFETCH(QSize, size);
    QFETCH(QSize, full);
    QFETCH(QPoint, offset);
    QFETCH(QString, input);
    QFETCH(int, face);
    const ScopedBudget scoped(4000);
    QTemporaryDir dir;
    FhTiledImageSPtr tiled(new FhTiledImage());
    tiled->fromQImage(pattern(size.width(), size.height()), 1);
    // An empty full size means the row is no crop, and the file is then saved without panorama
    // tags. The tags have to be set before save, because the nodes learn of the crop from the
    // file.
    if (!full.isEmpty()) {
        const FhImageMetadataSPtr m = tiled->metadata();
        m->writePanoramaTags = true;
        m->fullPanoramaSize = full;
        m->croppedAreaSize = size;
        m->croppedAreaOffset = offset;
    }
    const QString path = dir.filePath(QStringLiteral("pano.jpg"));
    QVERIFY(tiled->save(path));
    // A new project is made for each pass, so that nothing read whole can serve the header-only
    // measurement.
    for (const bool whole : {false, true}) {
        HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(
            QStringLiteral("n"),
            QStringLiteral("<input><type>%1</type><filename>%2</filename></input>").arg(input, path));
        FhPanoramaNode &node = *project->nodeAt(0);
        QCOMPARE(FhNodeImageLoader::loadImage(node, false, FhProgressSPtr(), false), 0);
        if (whole)
            FhNodeImageLoader::waitForImageLoaded(node, FhProgressSPtr());
        // Makes sure the two passes really take different roads. If the header-only node had been
        // read whole after all, the size check below would test the same thing twice.
        QCOMPARE(FhNodeImageLoader::isLoaded(node), whole);
        QVERIFY2(FhNodeImageRenderer::optimalCubeFaceSize(node) == face,
                 qPrintable(QStringLiteral("%1 read %2").arg(FhNodeImageRenderer::optimalCubeFaceSize(node))
                                .arg(whole ? "whole" : "header-only")));
    }
}

// What the export asks of every node's panorama before its faces exist:
// the answer, and no face image made by the asking, which the node would
// hold to the end of the run.
void TestFhNodeImageRenderer::questionsMakeNoFaceImage_data()
{
    // The number picks the branch in the test. Questions answered by yes or no are coded as 1 and
    // 0, so that one column serves for the three of them.
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("answer");
    // The picture is 64 wide, and 64 / 4 = 16.
    QTest::newRow("optimal cube face size") << 0 << 16;
    QTest::newRow("metadata of the source image") << 1 << 1;
    QTest::newRow("output colours of a rendering") << 2 << 1;
}

void TestFhNodeImageRenderer::questionsMakeNoFaceImage()
{
    QFETCH(int, question);
    QFETCH(int, answer);
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    const HlvPanoramaProjectSPtr project = nodeWithPanorama(HlvPanorama::TypeEquirectangular, picture);
    const FhPanoramaNodeSPtr node = project->nodeAt(0);
    // No row expects -1, so it cannot be mistaken for an answer.
    int got = -1;
    if (question == 0) {
        got = FhNodeImageRenderer::optimalCubeFaceSize(*node);
    } else if (question == 1) {
        FhNodeImageMetadata metadata;
        got = FhPanoramaImageBackend::instance()->sourceImageMetadata(*node, metadata) ? 1 : 0;
    } else {
        // Compares the pointers, not the pixels: for this picture the very image handed in must
        // come back, with no converted copy.
        const FhImageSPtr rendering(new FhImage(picture));
        got = FhNodeImageRenderer::inOutputColours(*node, rendering) == rendering ? 1 : 0;
    }
    QCOMPARE(got, answer);
    // This has to come after the question. It goes through the slots one by one, so a face made
    // for a single side is found too, and the message names its slot.
    for (int slot = 0; slot < HlvPanorama::FaceSlots; ++slot)
        QVERIFY2(!node->panorama()->faces.has(size_t(slot)), qPrintable(QStringLiteral("face %1 made").arg(slot)));
}

void TestFhNodeImageRenderer::optimalFaceSizeForWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("startFov");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("face");
    // The result lies on a tile boundary plus one pixel: 2 * 512 + 1 = 1025.
    QTest::newRow("equirectangular-rounded-to-tiles") << 1 << 90.0 << 1000 << 512 << 1025;
    // The same view on a cylinder keeps its plain size: 785 agrees with 1000 * pi / 4 = 785.4 cut
    // to a whole number, and is not raised to a multiple of the tile.
    QTest::newRow("cylinder-not-rounded") << 3 << 90.0 << 1000 << 512 << 785;
}

void TestFhNodeImageRenderer::optimalFaceSizeForWidth()
{
    QFETCH(int, type);
    QFETCH(double, startFov);
    QFETCH(int, width);
    QFETCH(int, tile);
    QFETCH(int, face);
    // The picture stays at 4000 x 1000 over 360 degrees; what changes between the rows is the
    // type, and with it the rounding.
    QCOMPARE(FhNodeImageRenderer::optimalFaceSizeForWidth(type, 4000, 1000, 360.0, startFov, width, tile), face);
}

void TestFhNodeImageRenderer::renderNodeImage_data()
{
    QTest::addColumn<int>("panoramaType");
    QTest::addColumn<int>("thumbnailType");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("size");
    // The test passes a height of 200 for all rows, yet this layout takes its height from the
    // width: 1000 gives 500, the 2:1 of a full sphere.
    QTest::newRow("equirectangular-oversampled-then-halved") << 1 << 7 << 1000 << QSize(1000, 500);
    // A horizontal cross is four faces wide and three high: 1200 / 4 = 300 a face, hence 900.
    QTest::newRow("hcross-from-strip") << 1 << 8 << 1200 << QSize(1200, 900);
    QTest::newRow("videostrip-with-borders") << 1 << 12 << 624 << QSize(624, 416);
    // Here the height passed in is used as it is, since a window has no shape of its own.
    QTest::newRow("flat-window") << 4 << 6 << 300 << QSize(300, 200);
    // A layout this function does not render is expected as an image of size 0 x 0, not as a null
    // pointer.
    QTest::newRow("flat-layout-not-rendered") << 1 << 17 << 300 << QSize(0, 0);
    QTest::newRow("stereo-layout-not-rendered") << 1 << 22 << 300 << QSize(0, 0);
}

void TestFhNodeImageRenderer::renderNodeImage()
{
    QFETCH(int, panoramaType);
    QFETCH(int, thumbnailType);
    QFETCH(int, width);
    QFETCH(QSize, size);
    HlvPanoramaProjectSPtr project = nodeWithPanorama(panoramaType, gradient(256, 128));
    const FhImageSPtr image = FhNodeImageRenderer::renderNodeImage(*project->nodeAt(0), thumbnailType, width, 200,
                                                                   false, 0, 0, 0, 90, FhProgressSPtr());
    // Also holds for the layouts that are not rendered, and guards the size check below, which
    // dereferences the pointer.
    QVERIFY(image);
    QCOMPARE(QSize(image->width(), image->height()), size);
}

void TestFhNodeImageRenderer::cropToViewLimits_data()
{
    QTest::addColumn<double>("panMin");
    QTest::addColumn<double>("panMax");
    QTest::addColumn<double>("tiltMin");
    QTest::addColumn<double>("tiltMax");
    // The region is the part of the output whose pixels are kept; left is the horizontal offset
    // written in the metadata, and correction the number handed back through the last argument.
    // For the centred row, 180 of 360 degrees keep 400 of 800 columns from 200 on, and 90 of 180
    // degrees keep 200 of 400 rows from 100 on.
    QTest::addColumn<QRect>("region");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("correction");
    // Scaled from an 8000 x 4000 output; the rule only sees ratios.
    QTest::newRow("centred-half") << -90.0 << 90.0 << -45.0 << 45.0 << QRect(200, 100, 400, 200) << 200 << 0;
    // Here the pixels and the metadata part ways. The pixels come from column 0, but the offset is
    // that of a centred crop, (800 - 400) / 2 = 200, and the middle of the pan range, (0 + 180) /
    // 2 = 90, is handed back as the correction.
    QTest::newRow("pan-0-to-180") << 0.0 << 180.0 << -90.0 << 90.0 << QRect(0, 0, 400, 400) << 200 << 90;
}

void TestFhNodeImageRenderer::cropToViewLimits()
{
    QFETCH(double, panMin);
    QFETCH(double, panMax);
    QFETCH(double, tiltMin);
    QFETCH(double, tiltMax);
    QFETCH(QRect, region);
    QFETCH(int, left);
    QFETCH(int, correction);
    const QString xml = QStringLiteral("<viewingparameter><pan><min>%1</min><max>%2</max></pan>"
                                       "<tilt><min>%3</min><max>%4</max></tilt></viewingparameter>")
                            .arg(panMin)
                            .arg(panMax)
                            .arg(tiltMin)
                            .arg(tiltMax);
    HlvPanoramaProjectSPtr project = nodeWithPanorama(1, gradient(64, 32), xml);
    const QImage output = gradient(800, 400);
    XfmRemapParameters parameters(1);
    // Neither row expects -1, so a correction that was not written is noticed.
    int o = -1;
    const FhImageSPtr result = FhNodeImageRenderer::cropToViewLimits(*project->nodeAt(0), tiledFrom(output),
                                                                     parameters, true, FhProgressSPtr(), &o);
    QCOMPARE(QSize(result->width(), result->height()), region.size());
    // The size alone would also fit a crop taken from the wrong place; the corner pixel ties it to
    // the region.
    QCOMPARE(result->toQImage().pixel(0, 0), output.pixel(region.x(), region.y()));
    // The full size is that of the output before it was cropped, so that the crop can still be
    // placed in its sphere.
    QCOMPARE(result->metadata()->fullPanoramaSize, QSize(800, 400));
    // Uses left and not region.x(): for the range from 0 to 180 these are 200 and 0.
    QCOMPARE(result->metadata()->croppedAreaOffset, QPoint(left, region.y()));
    QCOMPARE(result->metadata()->croppedAreaSize, region.size());
    QCOMPARE(o, correction);
}

void TestFhNodeImageRenderer::cubeFacesForOutput()
{
    HlvPanoramaProjectSPtr project = nodeWithPanorama(1, gradient(256, 128));
    FhPanoramaNode &node = *project->nodeAt(0);
    // The picture was set in memory with no loader to mark it, so the test marks it complete by
    // hand.
    node.panorama()->complete = true;
    // Size 0 takes the optimal size: a quarter of the width.
    QCOMPARE(FhNodeImageRenderer::renderCubeFacesForOutput(node, 0, FhProgressSPtr(), QDateTime()), 64);
    // The size returned must also be the size of the faces made, not merely the one computed.
    QCOMPARE(node.panorama()->faces[3]->width(), 64);
    // Releasing empties the faces but leaves the image object in its slot, which is why the next
    // line can still call isEmpty on it.
    FhNodeImageRenderer::releaseCubeFaces(node);
    QVERIFY(node.panorama()->faces[0]->isEmpty());
}

void TestFhNodeImageRenderer::thumbnailWithoutImageIsTransparent()
{
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(QStringLiteral("n"));
    // A node without a picture still yields an image of the size asked for, so callers need no
    // special case for null; the pixel tested is its centre.
    const QImage thumb = FhNodeImageRenderer::thumbnail(*project->nodeAt(0), 40, 30);
    QCOMPARE(thumb.size(), QSize(40, 30));
    QCOMPARE(qAlpha(thumb.pixel(20, 15)), 0);
}

void TestFhNodeImageRenderer::previewOfLoadedNode()
{
    HlvPanoramaProjectSPtr project = nodeWithPanorama(1, gradient(256, 128));
    FhPanoramaNode &node = *project->nodeAt(0);
    QSharedPointer<HlvPanorama> panorama = node.panorama();
    // These three flags put the node in the state of a picture that has been read and is no longer
    // loading. The preview is then rendered from the picture in memory.
    panorama->complete = true;
    panorama->decoded = true;
    panorama->loading = false;
    const QImage preview = FhNodeImageRenderer::previewImage(node, 160, 120, false, FhProgressSPtr());
    QCOMPARE(preview.size(), QSize(160, 120));
    // The centre of the view must be covered by the picture; an image of the right size that was
    // left transparent would pass the check above.
    QCOMPARE(qAlpha(preview.pixel(80, 60)), 255);
}

void TestFhNodeImageRenderer::previewsFitTheThumbnail_data()
{
    QTest::addColumn<QImage>("preview");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    // The image is taken by value, so the row's pattern is changed in a copy. A single translucent
    // pixel is enough to require that the alpha channel be kept.
    const auto withAlpha = [](QImage image) {
        image.setPixel(3, 2, qRgba(10, 20, 30, 128));
        return image;
    };
    const int packed = QImage::Format_RGB888;
    // Every node keeps its preview: the thumbnail's size, three bytes a pixel when opaque.
    QTest::newRow("opaque-larger") << pattern(400, 200) << true << QSize(190, 95) << packed;
    // A preview smaller than the thumbnail is repacked but not enlarged.
    QTest::newRow("opaque-smaller") << pattern(100, 50) << true << QSize(100, 50) << packed;
    QTest::newRow("opaque-premultiplied")
        << pattern(400, 200).convertToFormat(QImage::Format_ARGB32_Premultiplied) << true << QSize(190, 95) << packed;
    // The expected packed format depends on the source: RGB32 becomes BGR888 where the other
    // opaque colour rows become RGB888. Both take three bytes a pixel.
    QTest::newRow("rgb32") << pattern(100, 50).convertToFormat(QImage::Format_RGB32) << true << QSize(100, 50)
                           << int(QImage::Format_BGR888);
    QTest::newRow("rgb32-larger") << pattern(400, 200).convertToFormat(QImage::Format_RGB32) << true
                                  << QSize(190, 95) << int(QImage::Format_BGR888);
    // Scaled like an opaque preview but kept at four bytes a pixel, as a packed format would drop
    // the alpha.
    QTest::newRow("translucent-larger") << withAlpha(pattern(400, 200)) << true << QSize(190, 95)
                                        << int(QImage::Format_ARGB32);
    QTest::newRow("translucent-smaller") << withAlpha(pattern(100, 50)) << true << QSize(100, 50)
                                         << int(QImage::Format_ARGB32);
    // Grey already takes one byte a pixel; packing it as colour would make it larger.
    QTest::newRow("grey") << pattern(100, 50).convertToFormat(QImage::Format_Grayscale8) << true << QSize(100, 50)
                          << int(QImage::Format_Grayscale8);
    // While the picture is known by its header alone, the preview is left as it is, neither scaled
    // to 190 x 95 nor packed.
    QTest::newRow("not-loaded") << pattern(400, 200) << false << QSize(400, 200) << int(QImage::Format_ARGB32);
}

void TestFhNodeImageRenderer::previewsFitTheThumbnail()
{
    QFETCH(QImage, preview);
    QFETCH(bool, loaded);
    QFETCH(QSize, size);
    QFETCH(int, format);
    HlvPanoramaProjectSPtr project = nodeWithPanorama(1, gradient(64, 32));
    FhPanoramaNode &node = *project->nodeAt(0);
    const FhImageSPtr image = node.panorama()->image();
    image->setPreviewImage(preview);
    if (!loaded)
        image->setLoadState(FhImage::LoadHeader);
    // What the thumbnail showed of the preview as it was fitted before, four bytes a pixel.
    const QImage before = FhNodeImageRenderer::thumbnail(node, FhNodeImageRenderer::ThumbnailWidth,
                                                         FhNodeImageRenderer::ThumbnailHeight);
    // Works on the preview in place. The thumbnail was therefore drawn once before this call and
    // is drawn again after it, to compare the two.
    FhNodeImageRenderer::fitPreviewsToThumbnail(*node.panorama());
    const QImage fitted = image->previewImage();
    QCOMPARE(fitted.size(), size);
    QCOMPARE(int(fitted.format()), format);
    // The same pixels: packing loses nothing.
    const QImage reference = size == preview.size()
                                 ? preview
                                 : preview.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Both sides are brought to one format first, since images that differ in format do not
    // compare equal even when they show the same colours.
    QCOMPARE(fitted.convertToFormat(QImage::Format_ARGB32), reference.convertToFormat(QImage::Format_ARGB32));
    const QImage after = FhNodeImageRenderer::thumbnail(node, FhNodeImageRenderer::ThumbnailWidth,
                                                        FhNodeImageRenderer::ThumbnailHeight);
    QCOMPARE(after.size(), before.size());
    QVERIFY2(maxDifference(after, before) == 0, qPrintable(QString::number(maxDifference(after, before))));
}

// Every node keeps its thumbnail's preview for as long as it lives: those of
// a tour's many nodes are packed into the preview store, whose memory stays
// within its budget (the rest in its file), made once and drawn the same
// whether they come back from memory or from the file.
void TestFhNodeImageRenderer::previewsOfManyNodesStayWithinTheStore()
{
    QTemporaryDir dir;
    FhPreviewStore &store = FhPreviewStore::instance();
    // The store is a single instance shared by the whole process, so its budget is remembered here
    // and put back at the end.
    const qint64 budgetBefore = store.budget();
    // Small on purpose: one opaque preview of 190 x 95 takes 54150 bytes unpacked, so thirty of
    // them come to about 1.6 million against 65536.
    const qint64 budget = 64 * 1024;
    store.setBudget(budget);
    // Whatever the store holds already is subtracted below, so the checks measure the previews of
    // this test alone.
    const qint64 heldBefore = store.heldBytes();
    // Photographs' grain: their previews pack as a photograph's do.
    QImage photo = pattern(512, 256);
    // A fixed seed gives the same grain in each run. The multiplication is meant to overflow:
    // unsigned 32-bit arithmetic wraps.
    quint32 seed = 7;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const QRgb p = photo.pixel(x, y);
            // The top four bits give 0 to 15, so the grain runs from -8 to 7.
            const int g = int(seed >> 28) - 8;
            // Red goes up where green goes down, both clamped to 0..255 because a bright or dark
            // pixel could leave the range; blue stays as it was.
            photo.setPixel(x, y, qRgb(std::clamp(qRed(p) + g, 0, 255), std::clamp(qGreen(p) - g, 0, 255), qBlue(p)));
        }
    const int count = 30;
    QList<HlvPanoramaProjectSPtr> projects;
    for (int i = 0; i < count; ++i) {
        const QString path = write(dir.path(), QStringLiteral("pano%1.png").arg(i), photo);
        HlvPanoramaProjectSPtr project = nodeOfFile(path, true);
        QVERIFY(project);
        // Keeping the projects keeps their nodes alive, and with them their previews in the store.
        projects << project;
        // Checked after each node and not just at the end, so that going over the budget for a
        // moment is caught as well.
        QVERIFY2(store.heldBytes() - heldBefore <= budget, qPrintable(QString::number(store.heldBytes())));
    }
    // Shows that the budget was really exceeded; without a spill the comparison below would not
    // reach the file.
    QVERIFY(store.spilledCount() > 0);
    QList<QImage> thumbnails;
    for (const HlvPanoramaProjectSPtr &project : std::as_const(projects)) {
        FhPanoramaNode &node = *project->nodeAt(0);
        // The image must hold no copy of its own, or the memory would grow with the number of
        // nodes in spite of the store's budget.
        QCOMPARE(node.panorama()->image()->heldPreviewBytes(), qint64(0));
        thumbnails << FhNodeImageRenderer::thumbnail(node, FhNodeImageRenderer::ThumbnailWidth,
                                                     FhNodeImageRenderer::ThumbnailHeight);
    }
    // The first node's came back from the file, the last one's from memory.
    QVERIFY(!thumbnails.first().isNull());
    // The nodes show the same photo, so the way a preview was kept is the one thing that could
    // make these two differ.
    QCOMPARE(maxDifference(thumbnails.first(), thumbnails.last()), 0);
    // With the nodes gone their previews must leave the store, so this has to come before the held
    // bytes are compared.
    projects.clear();
    QCOMPARE(store.heldBytes(), heldBefore);
    store.setBudget(budgetBefore);
}

// The picture shares and thumbnails show of a tour: its start node (the
// first node until one is set) in its start view, rendered, the same each time.
void TestFhNodeImageRenderer::projectPreviewIsTheStartNodesView()
{
    HlvPanoramaProjectSPtr project = ModelFixture::makeTourOfIds({QStringLiteral("a"), QStringLiteral("b")});
    // Two different pictures, so that the result tells which node was rendered.
    const QImage pictures[2] = {gradient(256, 128), pattern(256, 128)};
    for (int i = 0; i < 2; ++i) {
        QSharedPointer<HlvPanorama> panorama = project->nodeAt(i)->panorama();
        panorama->setPrimaryImage(tiledFrom(pictures[i]));
        panorama->setPanoramaType(1);
        panorama->complete = true;
        panorama->decoded = true;
        panorama->loading = false;
    }
    // The format is made the same for both sides, so the comparisons below are about pixels.
    auto viewOf = [](FhPanoramaNode &node) {
        return FhNodeImageRenderer::previewImage(node, 160, 120, false, FhProgressSPtr()).convertToFormat(
            QImage::Format_ARGB32);
    };
    const QImage first = viewOf(*project->nodeAt(0));
    const QImage second = viewOf(*project->nodeAt(1));
    // If the two nodes looked alike, the checks that follow would pass whichever node was taken.
    QVERIFY(first != second);
    QCOMPARE(project->previewImage(160, 120).convertToFormat(QImage::Format_ARGB32), first);
    // Start node and current node are set apart on purpose: the preview must follow the start node
    // even while another one is being edited.
    project->setStartNode(project->nodeAt(1));
    project->setCurrentNode(project->nodeAt(0));
    const QImage preview = project->previewImage(160, 120).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(preview, second);
    // Asked again with nothing changed, so a render that left something behind in the project
    // would show.
    QCOMPARE(project->previewImage(160, 120).convertToFormat(QImage::Format_ARGB32), preview);
}

// A picture that would take more than a quarter of the tile budget decoded
// is not loaded whole for the preview (preview.jpg of every tour): the
// preview is rendered from a small level of its pyramid reduced band by
// band, with the pixels of the loaded picture's render.
void TestFhNodeImageRenderer::previewOfALargePictureIsReadInBands_data()
{
    QTest::addColumn<int>("budget");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QSize>("size");
    // The name also steers how the test writes the file: 16 in it means 16 bits a channel, grey a
    // grey picture, float float samples, and a name starting with crop adds the panorama tags. A
    // new row has to follow this.
    QTest::addColumn<QString>("file");
    // 4096 x 2048 takes 32 MiB decoded.
    QTest::newRow("larger-than-a-quarter-of-the-budget") << 64 << false << QSize(4096, 2048) << "pano.jpg";
    QTest::newRow("within-a-quarter-of-the-budget") << 4000 << true << QSize(4096, 2048) << "pano.jpg";
    // 16 bits a channel (64 MiB decoded): the level reduced at that depth.
    QTest::newRow("16-bit-larger-than-a-quarter") << 64 << false << QSize(4096, 2048) << "pano16.png";
    // Strips of six faces (24 MiB decoded), their faces cut from the level.
    QTest::newRow("strip-row-larger-than-a-quarter") << 64 << false << QSize(6144, 1024) << "pano.jpg";
    QTest::newRow("strip-column-larger-than-a-quarter") << 64 << false << QSize(1024, 6144) << "pano.jpg";
    // Strips of 16-bit and float faces: cut from the level at their depth.
    QTest::newRow("16-bit-strip-row-larger-than-a-quarter") << 64 << false << QSize(6144, 1024) << "pano16.png";
    QTest::newRow("float-strip-column-larger-than-a-quarter") << 64 << false << QSize(1024, 6144)
                                                              << "pano-float.tif";
    // Float channels (128 MiB decoded) and a grey file.
    QTest::newRow("float-larger-than-a-quarter") << 64 << false << QSize(4096, 2048) << "pano-float.tif";
    QTest::newRow("grey-larger-than-a-quarter") << 64 << false << QSize(4096, 2048) << "grey.jpg";
    // Crops (a stitcher's, told by their panorama metadata) placed in a full
    // panorama of 4096 x 2048: the level is reduced from its bands, the
    // crop's placed in them, so the edges of the crop match.
    QTest::newRow("crop-larger-than-a-quarter") << 64 << false << QSize(3000, 1200) << "crop.jpg";
    // Starting at 3000 and 2500 wide, this crop ends at 5500 and so wraps 1404 pixels past the
    // right edge of 4096.
    QTest::newRow("crop-wrapping-16-bit") << 64 << false << QSize(2500, 1100) << "crop-wrapping16.tif";
    QTest::newRow("crop-float") << 64 << false << QSize(3000, 1200) << "crop-float.tif";
    // The same crop with a quarter of 1000 is read whole. With a budget of 64 it is not, although
    // the crop alone takes just 13.7 MiB, less than the quarter of 16; the full panorama it is
    // placed in takes 32 MiB.
    QTest::newRow("crop-within-a-quarter-of-the-budget") << 4000 << true << QSize(3000, 1200) << "crop.jpg";
}

void TestFhNodeImageRenderer::previewOfALargePictureIsReadInBands()
{
    QFETCH(int, budget);
    QFETCH(bool, loaded);
    QFETCH(QSize, size);
    QFETCH(QString, file);
    const ScopedBudget scoped(budget);
    QTemporaryDir dir;
    QImage picture = pattern(size.width(), size.height());
    if (file.contains(QLatin1String("16")))
        picture = picture.convertToFormat(QImage::Format_RGBA64);
    if (file.startsWith(QLatin1String("grey")))
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    QString path;
    if (file.contains(QLatin1String("float")) || file.startsWith(QLatin1String("crop"))) {
        // Written by the image core: float samples, panorama metadata.
        FhTiledImageSPtr tiled(new FhTiledImage());
        // The second argument is the number of bytes per sample: 4 for float, 2 for 16 bits, 1
        // otherwise. For crop-wrapping16.tif it is 2.
        tiled->fromQImage(picture, file.contains(QLatin1String("float")) ? 4 : file.contains(QLatin1String("16")) ? 2 : 1);
        if (file.startsWith(QLatin1String("crop"))) {
            const FhImageMetadataSPtr m = tiled->metadata();
            m->writePanoramaTags = true;
            m->fullPanoramaSize = QSize(4096, 2048);
            m->croppedAreaSize = size;
            // The plain crop ends at 700 + 3000 = 3700, inside the width of 4096. Both crops end
            // inside the height of 2048, at 1500 and 1600.
            m->croppedAreaOffset = file.contains(QLatin1String("wrapping")) ? QPoint(3000, 500) : QPoint(700, 300);
        }
        path = dir.filePath(file);
        QVERIFY(tiled->save(path));
    } else {
        path = write(dir.path(), file, picture);
    }
    QVERIFY(!path.isEmpty());
    // Opens the file in a project of its own and renders the preview. The loaded state is asked
    // after the render, because the render itself may have read the picture whole. If the file
    // cannot be opened, a null image and false come back.
    auto preview = [&](bool whole) {
        const HlvPanoramaProjectSPtr project = nodeOfFile(path, whole);
        if (!project)
            return std::pair<QImage, bool>();
        FhPanoramaNode &node = *project->nodeAt(0);
        const QImage image = FhNodeImageRenderer::previewImage(node, 160, 120, true, FhProgressSPtr())
                                 .convertToFormat(QImage::Format_ARGB32);
        return std::pair<QImage, bool>(image, FhNodeImageLoader::isLoaded(node));
    };
    const auto [fromBands, wasLoaded] = preview(false);
    // Tells which road the header-only node took; equal pixels alone would not show whether the
    // picture was loaded.
    QCOMPARE(wasLoaded, loaded);
    const auto [fromWhole, alsoLoaded] = preview(true);
    QVERIFY(alsoLoaded);
    // Also catches a failed render, whose null image has no size but whose loaded state of false
    // is what most rows expect.
    QCOMPARE(fromBands.size(), QSize(160, 120));
    // The level the whole picture's render reads is the one reduced from the bands.
    const int worst = maxDifference(fromBands, fromWhole);
    // A difference of 1 is allowed for rounding; anything larger means another level was read or
    // it was reduced in another way.
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
}

void TestFhNodeImageRenderer::smallPicturesOfALargePictureAreReadInBands_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("startView");
    QTest::addColumn<bool>("loaded");
    // Skins' node images, of several layouts: the level the render reads is
    // reduced from the bands of a picture larger than a quarter of the budget.
    QTest::newRow("node-image-equirectangular") << 7 << QSize(128, 64) << false << false;
    // Six faces of 64 side by side: 6 * 64 = 384.
    QTest::newRow("node-image-cube-strip") << 10 << QSize(384, 64) << false << false;
    QTest::newRow("node-image-view") << 6 << QSize(160, 120) << false << false;
    QTest::newRow("node-image-start-view") << 6 << QSize(160, 120) << true << false;
    QTest::newRow("node-image-fisheye") << 3 << QSize(160, 160) << false << false;
    // One that reads the picture's full size loads it whole.
    QTest::newRow("node-image-of-full-size") << 7 << QSize(256, 128) << false << true;
    // The VR preview picture (type 0 here: the source it is remapped from).
    QTest::newRow("vr-picture") << 0 << QSize(512, 256) << false << false;
}

void TestFhNodeImageRenderer::smallPicturesOfALargePictureAreReadInBands()
{
    QFETCH(int, type);
    QFETCH(QSize, size);
    QFETCH(bool, startView);
    QFETCH(bool, loaded);
    // A quarter of 64 is 16, and the picture takes 32 MiB decoded, so it is over the limit in each
    // row. Whether it is loaded then depends on the size the render needs.
    const ScopedBudget scoped(64);
    QTemporaryDir dir;
    const QString path = write(dir.path(), QStringLiteral("pano.jpg"), pattern(4096, 2048));
    QVERIFY(!path.isEmpty());
    auto render = [&](bool whole) {
        const HlvPanoramaProjectSPtr project = nodeOfFile(path, whole);
        if (!project)
            return std::pair<QImage, bool>();
        FhPanoramaNode &node = *project->nodeAt(0);
        FhImageSPtr image;
        // The destination is made first and entered in the parameters, as the source is chosen
        // with these parameters at hand. The remap then writes into the same image through the
        // shared pointer, so the picture is ready in image afterwards.
        if (type == 0) {
            image.reset(new FhImage(size.width(), size.height(), 1, FhColorF(0, 0, 0, 1)));
            XfmRemapParameters parameters(1);
            parameters.destinations[0] = image;
            const QSharedPointer<HlvPanorama> source =
                FhNodeImageRenderer::smallPictureSource(node, parameters, FhProgressSPtr());
            // A missing source is tested first, so the remap is not called on null; a result other
            // than 0 counts as a failed render.
            if (!source || source->remapPanorama(FhProgressSPtr(), parameters) != 0)
                return std::pair<QImage, bool>();
        } else {
            // The view numbers are the same for both roads, so the two pictures can be compared
            // pixel by pixel.
            image = FhNodeImageRenderer::renderSmallNodeImage(node, type, size.width(), size.height(), startView, 30,
                                                              10, 0, 90, FhProgressSPtr());
        }
        if (!image)
            return std::pair<QImage, bool>();
        return std::pair<QImage, bool>(image->toQImage().convertToFormat(QImage::Format_ARGB32),
                                       FhNodeImageLoader::isLoaded(node));
    };
    const auto [fromBands, wasLoaded] = render(false);
    QCOMPARE(wasLoaded, loaded);
    const auto [fromWhole, alsoLoaded] = render(true);
    QVERIFY(alsoLoaded);
    // A failed render returns a null image and false, and false is also what the rows read in
    // bands expect, so the check of wasLoaded alone would let it pass.
    QVERIFY(!fromBands.isNull());
    QCOMPARE(fromBands.size(), fromWhole.size());
    const int worst = maxDifference(fromBands, fromWhole);
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
}

// Supplies main with an application object and runs the class. As the class with Q_OBJECT is
// declared in a source file and not in a header, the moc output has to be included after it.
QTEST_MAIN(TestFhNodeImageRenderer)
#include "tst_fhnodeimagerenderer.moc"
