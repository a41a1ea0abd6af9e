// The panorama remap entry: chain assembly, source level choice, result
// codes, automatic sizes, the cube to equirectangular conversion, and the
// whole road on a synthetic equirectangular test pattern whose features must
// land where the geometry puts them, to the pixel.

#include "fhenumtables.h"
#include "fhprogress.h"
#include "hlvpanorama.h"
#include "xfmremapactioncombine.h"
#include "xfmremapactioncropcircle.h"
#include "xfmremapactionrotate.h"
#include "xfmremapchain.h"
#include "xfmremapcontext.h"

#include <QMatrix4x4>
#include <QVector3D>
#include <QtTest>
#include <cmath>

namespace {

constexpr double toRad = M_PI / 180.0;

struct Feature
{
    double lon, lat; // degrees; longitude grows to the right of the image
    QColor colour;
};

// Unit vector with the front at -z, right at +x and up at +y: longitude 0 gives (0, 0, -1),
// longitude 90 gives (1, 0, 0) and latitude 90 gives (0, 1, 0). Unit length lets the pattern code
// read a dot product as the cosine of the angle between two directions.
QVector3D featureDirection(const Feature &f)
{
    return QVector3D(float(std::sin(f.lon * toRad) * std::cos(f.lat * toRad)), float(std::sin(f.lat * toRad)),
                     float(-std::cos(f.lon * toRad) * std::cos(f.lat * toRad)));
}

// Dark background, grey lines every 30 degrees, and a disc of 1.2 degrees
// radius in a pure colour around each feature's direction.
QImage equirectangularPattern(int width, const QList<Feature> &features)
{
    // The image spans 360 by 180 degrees, so with half the width as height a pixel covers the same
    // angle both ways, 0.176 degrees at width 2048.
    const int height = width / 2;
    QImage image(width, height, QImage::Format_ARGB32);
    QList<QVector3D> dirs;
    for (const Feature &f : features)
        dirs.append(featureDirection(f));
    // Comparing cosines avoids an arccosine for each pixel; a larger dot product means a smaller
    // angle.
    const float cosRadius = float(std::cos(1.2 * toRad));
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Taken at the pixel centre with north at the top: of 1024 rows, row 0 lies at latitude
        // 89.91.
        const double lat = 90.0 - (y + 0.5) * 180.0 / height;
        for (int x = 0; x < width; ++x) {
            const double lon = (x + 0.5) * 360.0 / width - 180.0;
            const QVector3D d = featureDirection({lon, lat, QColor()});
            QRgb c = qRgb(38, 38, 38);
            // Adding 0.25 lets one comparison catch both sides of a line: 29.8 gives 0.05 and 30.2
            // gives 0.45, both drawn, while 30.3 gives 0.55 and is not. The lines are thus half a
            // degree wide.
            if (std::fmod(std::fabs(lon) + 0.25, 30.0) < 0.5 || std::fmod(std::fabs(lat) + 0.25, 30.0) < 0.5)
                c = qRgb(128, 128, 128);
            // Runs after the grid lines so that a disc covers the lines under it; red at (0, 0)
            // sits right on a crossing.
            for (int i = 0; i < dirs.size(); ++i)
                if (QVector3D::dotProduct(d, dirs[i]) > cosRadius)
                    c = features[i].colour.rgb();
            row[x] = c;
        }
    }
    return image;
}

// The seven colours fill the classes 1 to 7 of colourClass() once each, so a class found in a
// picture names its feature. A repeated colour would merge two discs into one centroid.
const QList<Feature> &viewFeatures()
{
    static const QList<Feature> f{{0, 0, Qt::red},      {30, 0, Qt::green},   {0, 20, Qt::blue},
                                  {-40, -15, Qt::yellow}, {15, 25, Qt::cyan}, {-20, 10, Qt::magenta},
                                  {170, -30, Qt::white}};
    return f;
}

// Colour class of a pixel: bit per channel when each channel is clearly on
// or off, -1 for anything in between (lines, rims, background).
int colourClass(const FhColorF &c)
{
    int bits = 0;
    const float ch[3] = {c.r, c.g, c.b};
    // Yellow sets bits 0 and 1 and gives 3. The line grey at 0.50 returns -1 at once, and the
    // background at 0.15 sets no bit and ends as -1 too.
    for (int k = 0; k < 3; ++k) {
        if (ch[k] > 0.75f)
            bits |= 1 << k;
        else if (ch[k] > 0.25f)
            return -1;
    }
    return bits == 0 ? -1 : bits;
}

// Sends an expected colour through the same thresholds as the pixels, so both sides agree on the
// class.
int colourClass(const QColor &c)
{
    return colourClass(FhColorF(float(c.redF()), float(c.greenF()), float(c.blueF()), 1.0f));
}

// Centroids of every colour class in the image (pixel centres at +0.5).
QHash<int, QPointF> centroids(FhImage &image, QHash<int, int> *counts = nullptr)
{
    // A colour that does not occur gets no entry, so callers ask contains() before they use
    // value(), which would otherwise return (0, 0).
    QHash<int, QPointF> sums;
    QHash<int, int> n;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int k = colourClass(image.pixelF(x, y));
            if (k < 0)
                continue;
            // The half pixel makes centroids comparable with continuous image positions: pixels 0
            // to 9 average to 5.0, the middle of their span, rather than 4.5.
            sums[k] += QPointF(x + 0.5, y + 0.5);
            ++n[k];
        }
    // Both hashes gain their entries together, so the count is at least 1 here.
    for (auto it = sums.begin(); it != sums.end(); ++it)
        it.value() /= n[it.key()];
    if (counts)
        *counts = n;
    return sums;
}

HlvPanoramaSPtr equirectangularPanorama(const QImage &pattern, int bytesPerChannel = 1)
{
    HlvPanoramaSPtr panorama(new HlvPanorama());
    panorama->setPanoramaType(1);
    panorama->primaryImage()->fromQImage(pattern, bytesPerChannel);
    panorama->primaryImage()->setLoadState(FhImage::LoadComplete);
    return panorama;
}

// Starts as opaque black, which colourClass() rejects, so pixels that the remap leaves alone are
// not taken for a feature.
FhImageSPtr tiledDestination(int w, int h, int bytesPerChannel = 1)
{
    FhImageSPtr image(new FhTiledImage());
    image->create(w, h, bytesPerChannel, FhColorF(0, 0, 0, 1));
    image->fill(FhColorF(0, 0, 0, 1));
    return image;
}

// Reports a cancel from the very first query, so the test does not depend on timing or a second
// thread.
class CancelledProgress : public FhProgress
{
public:
    bool isCanceled() const override { return true; }
};

// With these defaults a row lists just the leading members: ViewCase{5, 0, 0, 10, -8} sets both
// level angles and leaves flip false.
struct ViewCase
{
    float pan = 0, tilt = 0, roll = 0, levelPitch = 0, levelRoll = 0;
    bool flip = false;
};

} // namespace

// Lets the test table store a ViewCase. The macro has to stand outside any namespace, after the
// struct is complete.
Q_DECLARE_METATYPE(ViewCase)

class TestPanoramaRemap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chainAssembly_data();
    void chainAssembly();
    void sourceLevelExample();
    void sourceLevelIsUsed();
    void resultCodes_data();
    void resultCodes();
    void autoSize();
    void rectilinearViews_data();
    void rectilinearViews();
    void cubeFaces();
    void cubeToEquirectangular();
    void rightEyeAndVideo();

private:
    QImage m_pattern;
    // Built once and shared by the 8 bit rows of rectilinearViews(), so a test must not change its
    // type or pixels.
    HlvPanoramaSPtr m_panorama;
};

void TestPanoramaRemap::initTestCase()
{
    initEnumTables();
    m_pattern = equirectangularPattern(2048, viewFeatures());
    m_panorama = equirectangularPanorama(m_pattern);
    QCOMPARE(m_panorama->primaryImage()->width(), 2048);
}

void TestPanoramaRemap::chainAssembly_data()
{
    QTest::addColumn<int>("projection");
    QTest::addColumn<int>("second");
    QTest::addColumn<float>("pan");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<int>("panoramaType");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("wrap");
    // Even with nothing to turn, there is one step for the destination and one for the source. The
    // wrap flag follows the source: types 1 and 3 wrap in these rows, types 2 and 4 do not.
    QTest::newRow("no-rotation-gives-two-steps") << 0 << 0 << 0.0f << false << 1
                                                 << QStringList{"projection", "projection"} << true;
    QTest::newRow("pan-adds-a-rotation") << 0 << 0 << 15.0f << false << 1
                                         << QStringList{"projection", "rotation", "projection"} << true;
    // A second code of 0 stands for no second projection: 1 and 0 differ here, yet no blend
    // appears.
    QTest::newRow("flip-adds-a-rotation") << 1 << 0 << 0.0f << true << 3
                                          << QStringList{"projection", "rotation", "projection"} << true;
    QTest::newRow("disk-destination-is-cropped-first") << 5 << 0 << 0.0f << false << 2
                                                       << QStringList{"crop", "projection", "projection"} << false;
    // The codes are compared, not the geometry: 0 and 4 differ, so a blend step takes the place of
    // the destination projection.
    QTest::newRow("both-rectilinear-codes-still-blend") << 0 << 4 << 0.0f << false << 4
                                                        << QStringList{"blend", "projection"} << false;
    QTest::newRow("same-second-code-does-not-blend") << 9 << 9 << 0.0f << false << 4
                                                     << QStringList{"projection", "projection"} << false;
}

void TestPanoramaRemap::chainAssembly()
{
    QFETCH(int, projection);
    QFETCH(int, second);
    QFETCH(float, pan);
    QFETCH(bool, flip);
    QFETCH(int, panoramaType);
    QFETCH(QStringList, steps);
    QFETCH(bool, wrap);
    XfmRemapParameters p(projection);
    p.secondProjection = second;
    p.pan = pan;
    p.flip = flip;
    XfmRemapContext context;
    QCOMPARE(assembleRemapChain(context, p, QSize(800, 600), XfmRemapSource{panoramaType, 360.0}), 0);
    QStringList kinds;
    // Whatever is not a rotation, crop or blend counts as a projection, so a new action class
    // would need its own branch here.
    for (XfmRemapAction *a : context.actions()) {
        if (dynamic_cast<XfmRemapActionRotate *>(a))
            kinds << "rotation";
        else if (dynamic_cast<XfmRemapActionCropCircle *>(a))
            kinds << "crop";
        else if (dynamic_cast<XfmRemapActionCombine *>(a))
            kinds << "blend";
        else
            kinds << "projection";
    }
    QCOMPARE(kinds, steps);
    QCOMPARE(context.sourceWrap(), wrap);
    XfmRemapContext none;
    // An unknown code is refused with 2, the same result that resultCodes() expects from
    // remapPanorama().
    XfmRemapParameters bad(13);
    QCOMPARE(assembleRemapChain(none, bad, QSize(10, 10), XfmRemapSource{}), 2);
}

void TestPanoramaRemap::sourceLevelExample()
{
    // 8192 x 4096 source, 1024 wide rectilinear destination with hfov 90.
    XfmRemapParameters p(0);
    p.fov = 90;
    p.fovMode = 1;
    XfmRemapContext context;
    QCOMPARE(assembleRemapChain(context, p, QSize(1024, 768), XfmRemapSource{1, 360.0}), 0);
    QCOMPARE(context.sourceScale(), 1.5707964f);
    // 1024 * 1.5707964 is 1608.5, and 1.5 times that is 2412.7, which agrees with the expected
    // 2412 once the fraction is cut.
    const unsigned n = xfmNeededSourceWidth(1024, context.sourceScale());
    QCOMPARE(n, 2412u);
    const QList<QSize> levels{{8192, 4096}, {4096, 2048}, {2048, 1024}, {1024, 512}};
    // The choice is the smallest level that is still wide enough: 4096 covers 2412, but 2048 does
    // not.
    QCOMPARE(xfmSourceLevel(levels, n), 1);
    // For 100 even the last level, 512 wide, is enough. For 5000 the 4096 level is too small, so
    // the full image is taken.
    QCOMPARE(xfmSourceLevel(levels, 100), 3);
    QCOMPARE(xfmSourceLevel(levels, 5000), 0);
    QCOMPARE(xfmSourceLevel({{8192, 4096}}, 100), 0);
}

void TestPanoramaRemap::sourceLevelIsUsed()
{
    // Every pyramid level of the source gets its own colour; the centre of
    // the destination shows which level the remap read.
    HlvPanorama panorama;
    panorama.setPanoramaType(1);
    FhTiledImageSPtr image = panorama.primaryImage();
    image->create(8192, 4096, 1, FhColorF(1, 0, 0, 1));
    image->setLoadState(FhImage::LoadComplete);
    const FhColorF levelColour[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    QCOMPARE(image->levelCount(), 5);
    for (int level = 1; level < image->levelCount(); ++level) {
        const QSize size = image->levelSizes()[level];
        // There are five levels but four colours: levels 3 and 4 are both white, so the test
        // cannot tell those two apart.
        const FhColorF c = levelColour[std::min(level, 3)];
        for (int y = 0; y < size.height(); y += 512) {
            // The pixel pointers are used only between this lock and its release, which names the
            // same level and row. Work goes in bands of 512 rows, and the std::min below keeps a
            // shorter last band inside the level.
            image->lockLevelRowTiles(level, y);
            for (int row = y; row < std::min(size.height(), y + 512); ++row)
                for (int x = 0; x < size.width(); ++x) {
                    uchar *px = image->levelPixelPointer(x, row, level, true);
                    px[0] = uchar(c.r * 255);
                    px[1] = uchar(c.g * 255);
                    px[2] = uchar(c.b * 255);
                    px[3] = 255;
                }
            image->releaseLevelRowTiles(level, y);
        }
    }
    // Set after the loop, once each level holds its own colour.
    image->setHasPyramid(true);

    struct Case
    {
        int width;
        float fov;
        int level;
    };
    // By the arithmetic of sourceLevelExample() the needed source widths are 2412, 706 and 9424.
    // Level 1 with 4096 covers the first and level 3 with 1024 the second. Nothing covers the
    // third, so it falls back to level 0, the full image.
    for (const Case &c : {Case{1024, 90, 1}, Case{300, 90, 3}, Case{4000, 90, 0}}) {
        XfmRemapParameters p(0);
        p.fov = c.fov;
        p.fovMode = 1;
        FhImageSPtr destination = tiledDestination(c.width, 64);
        p.destinations[0] = destination;
        QCOMPARE(panorama.remapPanorama(FhProgressSPtr(), p), 0);
        const FhColorF got = destination->pixelF(c.width / 2, 32);
        const FhColorF want = levelColour[c.level];
        QVERIFY2(std::fabs(got.r - want.r) < 0.02f && std::fabs(got.g - want.g) < 0.02f
                     && std::fabs(got.b - want.b) < 0.02f,
                 qPrintable(QStringLiteral("width %1 expected level %2").arg(c.width).arg(c.level)));
    }
}

void TestPanoramaRemap::resultCodes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("result");
    QTest::newRow("done") << "equirectangular" << 0;
    QTest::newRow("unknown-destination-projection") << "projection-13" << 2;
    QTest::newRow("cancelled-progress") << "cancelled" << 10;
    QTest::newRow("cube-face-not-loaded") << "face-not-loaded" << 12;
    // One unfit face is enough to refuse the cube with 12, whether its state is too low or it has
    // no pixels. A cube without any pixels counts as no source at all and gives 99.
    QTest::newRow("cube-face-empty") << "face-empty" << 12;
    QTest::newRow("cube-face-ok") << "cube" << 0;
    QTest::newRow("no-panorama-type") << "type-0" << 99;
    QTest::newRow("empty-image") << "empty" << 99;
    QTest::newRow("empty-cube") << "empty-cube" << 99;
}

void TestPanoramaRemap::resultCodes()
{
    QFETCH(QString, setup);
    QFETCH(int, result);
    HlvPanorama panorama;
    FhProgressSPtr progress(setup == "cancelled" ? new CancelledProgress : new FhProgress);
    // The setup word picks the source: words that contain "cube" or start with "face" build a
    // cube, "type-0" stays a fresh panorama, and the rest become type 1.
    if (setup.contains("cube") || setup.startsWith("face")) {
        panorama.setPanoramaType(2);
        for (int i = 0; i < 6; ++i) {
            if (setup == "empty-cube" || (setup == "face-empty" && i == 5))
                continue;
            // Face 0 gets red 0.15, just above the 0.1 that counts as written below, and it is the
            // face that an unrotated view shows in its centre.
            panorama.faces[size_t(i)]->create(64, 64, 1, FhColorF(0.2f * i + 0.15f, 0, 0, 1));
            panorama.faces[size_t(i)]->setLoadState(setup == "face-not-loaded" && i == 3 ? 1 : 3);
        }
    } else if (setup != "type-0") {
        panorama.setPanoramaType(1);
        if (setup != "empty") {
            panorama.primaryImage()->create(256, 128, 1, FhColorF(1, 1, 1, 1));
            panorama.primaryImage()->setLoadState(3);
        }
    }
    XfmRemapParameters p(setup == "projection-13" ? 13 : 0);
    FhImageSPtr destination = tiledDestination(64, 48);
    p.destinations[0] = destination;
    QCOMPARE(panorama.remapPanorama(progress, p), result);
    // Holds for each row, so progress must also be stopped when the run is refused or cancelled.
    QVERIFY(!progress->isRunning());
    // The destination starts black, so a value above 0.1 proves that the remap wrote there; a
    // refused run must leave the pixel black.
    const bool written = destination->pixelF(32, 24).r > 0.1f || destination->pixelF(32, 24).g > 0.1f;
    // A cancelled run finishes the blocks already taken, if any.
    if (result != 10)
        QCOMPARE(written, result == 0);
    if (result == 0 || result == 10)
        QCOMPARE(progress->label(), QStringLiteral("Remapping..."));
}

void TestPanoramaRemap::autoSize()
{
    // A 36 degree cylinder gives an equirectangular chain scale of 0.1, so
    // the height is capped at four times the source height.
    HlvPanorama panorama;
    panorama.setPanoramaType(3);
    panorama.cylinderHfov = 36.0;
    panorama.primaryImage()->create(100, 20, 1, FhColorF(0, 1, 0, 1));
    panorama.primaryImage()->setLoadState(3);
    XfmRemapParameters p(1);
    p.autoSize = true;
    FhImageSPtr destination(new FhTiledImage());
    // The automatic size replaces 10 x 10, but the 2 bytes per channel must survive. Four times 20
    // source rows gives 80, and an equirectangular image is twice as wide, hence 160.
    destination->create(10, 10, 2, FhColorF(0, 0, 0, 1));
    p.destinations[0] = destination;
    QCOMPARE(panorama.remapPanorama(FhProgressSPtr(), p), 0);
    QCOMPARE(destination->height(), 80);
    QCOMPARE(destination->width(), 160);
    QCOMPARE(destination->bytesPerChannel(), 2);
    // The cylinder covers 36 degrees around the centre; the rest stays clear.
    QVERIFY(destination->pixelF(80, 40).g > 0.9f);
    // Column 5 of 160 lies at longitude 5.5 * 2.25 - 180 = -167.6, far outside the cylinder's -18
    // to +18.
    QCOMPARE(destination->pixelF(5, 40).a, 0.0f);
}

void TestPanoramaRemap::rectilinearViews_data()
{
    QTest::addColumn<ViewCase>("view");
    QTest::addColumn<float>("fov");
    QTest::addColumn<int>("bytesPerChannel");
    QTest::newRow("straight-ahead") << ViewCase{} << 90.0f << 1;
    QTest::newRow("pan-30") << ViewCase{30, 0, 0} << 90.0f << 1;
    QTest::newRow("pan-minus-35-tilt-10") << ViewCase{-35, 10, 0} << 70.0f << 1;
    QTest::newRow("tilt-20") << ViewCase{0, 20, 0} << 90.0f << 1;
    QTest::newRow("roll-25") << ViewCase{0, 0, 25} << 90.0f << 1;
    QTest::newRow("pan-tilt-roll") << ViewCase{10, -12, -30} << 100.0f << 1;
    QTest::newRow("levelled") << ViewCase{5, 0, 0, 10, -8} << 90.0f << 1;
    // The features in front are now behind the camera. White at (170, -30) is the one that comes
    // into view, at about (376, 428).
    QTest::newRow("flipped-looks-backwards") << ViewCase{0, 0, 0, 0, 0, true} << 90.0f << 1;
    QTest::newRow("16-bit") << ViewCase{-20, 5, 3} << 80.0f << 2;
}

void TestPanoramaRemap::rectilinearViews()
{
    QFETCH(ViewCase, view);
    QFETCH(float, fov);
    QFETCH(int, bytesPerChannel);
    HlvPanoramaSPtr panorama = bytesPerChannel == 1 ? m_panorama : equirectangularPanorama(m_pattern, 2);
    const int w = 640, h = 480;
    XfmRemapParameters p(0);
    p.pan = view.pan;
    p.tilt = view.tilt;
    p.roll = view.roll;
    p.levelPitch = view.levelPitch;
    p.levelRoll = view.levelRoll;
    p.flip = view.flip;
    p.fov = fov;
    // Makes fov the horizontal angle; the expected positions below depend on that.
    p.fovMode = 1;
    FhImageSPtr destination = tiledDestination(w, h, bytesPerChannel);
    p.destinations[0] = destination;
    QCOMPARE(panorama->remapPanorama(FhProgressSPtr(), p), 0);

    // Where each feature must be: destination direction = inverse of the
    // view rotation applied to the feature's direction, then the pinhole.
    QMatrix4x4 m;
    // QMatrix4x4 multiplies each new rotation on the right, so the last one written acts first on
    // a destination direction: roll, tilt, pan, then the two level angles. Another order would
    // move the expected positions in the rows that combine angles.
    m.rotate(view.levelRoll, 0, 0, 1);
    m.rotate(-view.levelPitch, 1, 0, 0);
    // A positive pan turns the view left: pan 30 takes the front (0, 0, -1) to (-0.5, 0, -0.87),
    // longitude -30. Red at longitude 0 therefore moves right, to x = 640 * (0.577 / 2 + 0.5) =
    // 504.8.
    m.rotate(view.pan, 0, 1, 0);
    m.rotate(view.tilt, 1, 0, 0);
    m.rotate(view.roll, 0, 0, 1);
    // As the last factor, this mirrors z before any of the rotations act.
    if (view.flip)
        m.scale(1, 1, -1);
    // m leads from the picture to the source, while a known feature has to go the other way.
    const QMatrix4x4 inverse = m.inverted();
    const double t = std::tan(fov * 0.5 * toRad);
    const double aspect = double(w) / h;
    QHash<int, int> counts;
    const QHash<int, QPointF> found = centroids(*destination, &counts);
    int checked = 0;
    for (const Feature &f : viewFeatures()) {
        const QVector3D d = inverse.map(featureDirection(f));
        const int k = colourClass(f.colour);
        // Such a direction is at least 78 degrees off the axis. The widest view here, 100 degrees,
        // reaches about 56 degrees in its corners, so the feature must be absent. The limit also
        // keeps the divisions below away from zero.
        if (d.z() >= -0.2f) {
            QVERIFY2(!found.contains(k), qPrintable(f.colour.name() + " seen behind the camera"));
            continue;
        }
        const double xn = -d.x() / (d.z() * t);
        // Both axes are divided by the tangent of the horizontal half angle, so y needs the aspect
        // factor below. Straight ahead at fov 90, blue at latitude 20 gives yn = -0.364 and lands
        // at y = 480 * (1 - 0.485) / 2 = 123.5, above the middle.
        const double yn = d.y() / (d.z() * t);
        const QPointF expected(w * (xn * 0.5 + 0.5), h * (yn * aspect + 1.0) * 0.5);
        // Discs cut by the frame have their centroid elsewhere.
        if (expected.x() < 40 || expected.y() < 40 || expected.x() > w - 40 || expected.y() > h - 40)
            continue;
        QVERIFY2(found.contains(k), qPrintable(f.colour.name() + " not found"));
        const QPointF got = found.value(k);
        QVERIFY2(std::fabs(got.x() - expected.x()) < 0.5 && std::fabs(got.y() - expected.y()) < 0.5,
                 qPrintable(QStringLiteral("%1 at (%2, %3), expected (%4, %5)")
                                .arg(f.colour.name()).arg(got.x()).arg(got.y()).arg(expected.x()).arg(expected.y())));
        // A disc near the centre covers well over a hundred pixels at fov 90, so this keeps a few
        // stray pixels from passing as a feature.
        QVERIFY(counts.value(k) > 20);
        ++checked;
    }
    // Features outside the frame are skipped, so without this a view that compared nothing would
    // pass. The flipped row has just one to compare.
    QVERIFY(checked >= 1);
}

void TestPanoramaRemap::cubeFaces()
{
    // One feature per face; up and down faces see the front towards their
    // bottom and top edges respectively.
    const QList<Feature> features{{0, 0, Qt::red},     {90, 0, Qt::green},  {180, 0, Qt::blue},
                                  {-90, 0, Qt::yellow}, {0, 60, Qt::cyan}, {0, -90, Qt::magenta},
                                  {45, 0, Qt::white}};
    HlvPanoramaSPtr panorama = equirectangularPanorama(equirectangularPattern(2048, features));
    const int size = 256;
    XfmRemapParameters p(2);
    p.fov = 90;
    // One run fills all the faces, and each destination's index is the face number used in the
    // table below.
    for (auto &d : p.destinations)
        d = tiledDestination(size, size);
    QCOMPARE(panorama->remapPanorama(FhProgressSPtr(), p), 0);
    struct Where
    {
        int face;
        double x, y; // normalised face position
    };
    // On a face of half width 1, latitude 60 lies 1 / tan(60) = 0.577 from the middle of the up
    // face, towards the front. That is 256 * (0.577 / 2 + 0.5) = 201.9 pixels down.
    const double t60 = 1.0 / std::tan(60 * toRad);
    // White lies on the edge of the front and the right face; ties go to the
    // higher face, so it is the right face's left edge.
    const Where where[7] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, t60}, {5, 0, 0}, {1, -1, 0}};
    for (int i = 0; i < features.size(); ++i) {
        const Where &w = where[i];
        const QHash<int, QPointF> found = centroids(*p.destinations[size_t(w.face)]);
        const int k = colourClass(features[i].colour);
        QVERIFY2(found.contains(k), qPrintable(features[i].colour.name()));
        const QPointF expected(size * (w.x * 0.5 + 0.5), size * (w.y * 0.5 + 0.5));
        const QPointF got = found.value(k);
        if (i == 6) { // half a disc on the edge: check only that it sits at the left edge
            QVERIFY2(got.x() < 12 && std::fabs(got.y() - expected.y()) < 0.5,
                     qPrintable(QStringLiteral("(%1, %2)").arg(got.x()).arg(got.y())));
            continue;
        }
        QVERIFY2(std::fabs(got.x() - expected.x()) < 0.5 && std::fabs(got.y() - expected.y()) < 0.5,
                 qPrintable(QStringLiteral("%1 on face %2 at (%3, %4), expected (%5, %6)")
                                .arg(features[i].colour.name()).arg(w.face).arg(got.x()).arg(got.y())
                                .arg(expected.x()).arg(expected.y())));
    }
}

void TestPanoramaRemap::cubeToEquirectangular()
{
    HlvPanorama panorama;
    panorama.setPanoramaType(2);
    const FhColorF colours[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    for (int i = 0; i < 6; ++i) {
        panorama.faces[size_t(i)]->create(64, 64, 1, colours[i]);
        panorama.faces[size_t(i)]->fill(colours[i]);
        panorama.faces[size_t(i)]->setLoadState(3);
    }
    QCOMPARE(panorama.convertCubeToEquirectangular(FhProgressSPtr(), 256, 0, 0), 0);
    // The result goes into the primary image while the type stays 2, so the panorama goes on being
    // a cube.
    QCOMPARE(panorama.panoramaType(), 2);
    FhTiledImageSPtr e = panorama.primaryImage();
    QCOMPARE(e->width(), 256);
    QCOMPARE(e->height(), 128);
    // Column x lies at longitude (x + 0.5) * 360 / 256 - 180: 128 is 0.7, the front, and 192 is
    // 90.7, the right. Columns 2 and 253 are -176.5 and 176.5, the back from both sides of the
    // seam. Rows 2 and 125 lie at latitudes 86.5 and -86.5, inside the up and down faces at any
    // column.
    const struct
    {
        int x, y, face;
    } probes[] = {{128, 64, 0}, {192, 64, 1}, {2, 64, 2}, {253, 64, 2}, {64, 64, 3}, {100, 2, 4}, {30, 125, 5}};
    for (const auto &probe : probes) {
        const FhColorF c = e->pixelF(probe.x, probe.y);
        const FhColorF want = colours[probe.face];
        QVERIFY2(std::fabs(c.r - want.r) < 0.02f && std::fabs(c.g - want.g) < 0.02f && std::fabs(c.b - want.b) < 0.02f,
                 qPrintable(QStringLiteral("(%1, %2)").arg(probe.x).arg(probe.y)));
    }
    HlvPanorama notCube;
    // A fresh panorama has type 0 and is refused, whereas a zero width on a good cube has its own
    // code.
    QVERIFY(notCube.convertCubeToEquirectangular(FhProgressSPtr(), 256, 0, 0) != 0);
    QCOMPARE(panorama.convertCubeToEquirectangular(FhProgressSPtr(), 0, 0, 0), 1001);
}

void TestPanoramaRemap::rightEyeAndVideo()
{
    HlvPanorama panorama;
    panorama.setPanoramaType(1);
    // This format switches stereo on. Red in the primary and blue in the secondary image then show
    // which eye was read.
    panorama.setStereoFormat(22);
    panorama.primaryImage()->create(256, 128, 1, FhColorF(1, 0, 0, 1));
    panorama.secondaryImage->create(256, 128, 1, FhColorF(0, 0, 1, 1));
    XfmRemapParameters p(0);
    FhImageSPtr destination = tiledDestination(32, 32);
    p.destinations[0] = destination;
    QCOMPARE(panorama.remapPanorama(FhProgressSPtr(), p), 0);
    QVERIFY(destination->pixelF(16, 16).r > 0.9f);
    // The destination is reused, so the check below also shows that the second run overwrites the
    // red of the first.
    p.rightEye = true;
    QCOMPARE(panorama.remapPanorama(FhProgressSPtr(), p), 0);
    QVERIFY(destination->pixelF(16, 16).b > 0.9f && destination->pixelF(16, 16).r < 0.1f);

    // The video source's current frame replaces the panorama's image.
    FhVideoPanoramaSPtr video(new FhVideoPanorama());
    FhImageSPtr frame(new FhImage());
    frame->create(64, 32, 1, FhColorF(0, 1, 0, 1));
    video->setCurrentFrame(frame);
    // With the right eye off again, only the video settings differ from the first run, so green
    // must come from the frame.
    p.rightEye = false;
    p.useVideo = true;
    p.video = video;
    QCOMPARE(panorama.remapPanorama(FhProgressSPtr(), p), 0);
    QVERIFY(destination->pixelF(16, 16).g > 0.9f && destination->pixelF(16, 16).r < 0.1f);
    // Without a current frame the run fails with 99 instead of falling back to the panorama's own
    // red image, which is still there.
    video->setCurrentFrame(FhImageSPtr());
    QCOMPARE(panorama.remapPanorama(FhProgressSPtr(), p), 99);
}

QTEST_GUILESS_MAIN(TestPanoramaRemap)
#include "tst_panoramaremap.moc"
