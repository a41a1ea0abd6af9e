// The remap context and its workers: block layout and hand-out order,
// filtered sampling and blending, the source bounds, the covered-block
// estimate, cancellation, on plain and on tiled images.

#include "fhprogress.h"
#include "fhtiledimage.h"
#include "hlvcubefaces.h"
#include "hlvpanorama.h"
#include "xfmremapactionequirectangular.h"
#include "xfmremapactionrectilinear.h"
#include "xfmremapchain.h"
#include "xfmremapcontext.h"
#include "xfmremapworker.h"

#include <QtTest>
#include <cmath>

namespace {

// Sends every pixel to one source position.
class FixedSourceStep : public XfmRemapAction
{
public:
    // Coordinates are normalised: -1 and 1 are the left and right edges of the source and 0 is its
    // middle. For a column position sx the caller passes sx / width * 2 - 1.
    FixedSourceStep(double x, double y) : m_x(x), m_y(y) {}
    bool apply(XfmPixelState &p) const override
    {
        // The coordinates set here are already source coordinates, so the state skips the
        // direction stage and this one step forms a complete chain.
        p.state = XfmStateSource;
        p.srcX = m_x;
        p.srcY = m_y;
        return true;
    }

private:
    double m_x, m_y;
};

// Source x follows destination x one to one (same widths), y fixed.
class ColumnStep : public XfmRemapAction
{
public:
    // The y is normalised, so 0.0 reads the middle of the source. Both x ranges run from -1 to 1,
    // which is why dstX can be copied without scaling.
    explicit ColumnStep(double y) : m_y(y) {}
    bool apply(XfmPixelState &p) const override
    {
        p.state = XfmStateSource;
        p.srcX = p.dstX;
        p.srcY = m_y;
        return true;
    }

private:
    double m_y;
};

// Builds the plain or the tiled image class behind the same pointer type, so one test body covers
// both memory layouts. A tiled image gets its colour through fill() as well as through create().
FhImageSPtr makeImage(bool tiled, int w, int h, int bytesPerChannel, const FhColorF &fill)
{
    FhImageSPtr image(tiled ? new FhTiledImage() : new FhImage());
    image->create(w, h, bytesPerChannel, fill);
    if (tiled)
        image->fill(fill);
    return image;
}

// Reports cancellation from the very first query, so a run given this object is cancelled before
// it begins and the outcome does not depend on timing.
class CancelledProgress : public FhProgress
{
public:
    bool isCanceled() const override { return true; }
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table for the slot of
// the same name, which then runs once per row and reads its columns with QFETCH. The column names
// and types must therefore agree in both.
class TestRemapContext : public QObject
{
    Q_OBJECT
private slots:
    void blockLayout_data();
    void blockLayout();
    void cubeBlocksRunFaceByFace();
    void finerBlocksDrawTheSamePixels_data();
    void finerBlocksDrawTheSamePixels();
    void blendSample_data();
    void blendSample();
    void sampling_data();
    void sampling();
    void sourceBounds_data();
    void sourceBounds();
    void sourceRowsHoldEveryTapRow_data();
    void sourceRowsHoldEveryTapRow();
    void coveredBlocks();
    void cancelStopsHandingOutBlocks();
};

void TestRemapContext::blockLayout_data()
{
    // In "blocks" the rectangle counts blocks, as x, y, width, height; in "lastBlock" it is in
    // pixels with inclusive corners. For 1000x500 the second block starts at 512 and ends at 999,
    // so it is 488 wide. For 513x1025 the last block shrinks to the single pixel (512, 1024).
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("blocks");
    QTest::addColumn<QRect>("lastBlock");
    QTest::newRow("1000x500-gives-2x1-blocks") << QSize(1000, 500) << QRect(0, 0, 2, 1)
                                               << QRect(QPoint(512, 0), QPoint(999, 499));
    QTest::newRow("512x512-is-one-block") << QSize(512, 512) << QRect(0, 0, 1, 1) << QRect(0, 0, 512, 512);
    QTest::newRow("513x1025-gives-2x3-blocks") << QSize(513, 1025) << QRect(0, 0, 2, 3)
                                               << QRect(QPoint(512, 1024), QPoint(512, 1024));
}

void TestRemapContext::blockLayout()
{
    QFETCH(QSize, size);
    QFETCH(QRect, blocks);
    QFETCH(QRect, lastBlock);
    // No image is needed for the layout: a flat destination step and a size are enough, but both
    // must be set before splitIntoBlocks() works out the grid and the cursor.
    XfmRemapContext context;
    context.addAction(createRemapAction(0, 90, 1));
    context.setDestinationSize(size);
    context.splitIntoBlocks();
    QCOMPARE(context.blockRect(), blocks);
    QCOMPARE(context.cursor()->totalBlocks(), blocks.width() * blocks.height());
    int bx = -1, by = -1, face = -1, count = 0;
    int lastX = 0, lastY = 0;
    // Blocks come row by row. In the 2x3 grid the fourth take (count 3) must give bx = 3 % 2 = 1
    // and by = 3 / 2 = 1.
    while (context.cursor()->take(bx, by, face)) {
        QCOMPARE(face, 0);
        QCOMPARE(bx, count % blocks.width());
        QCOMPARE(by, count / blocks.width());
        // Kept apart from bx and by, so that the check after the loop does not depend on what the
        // final, refused take() leaves in its output arguments.
        lastX = bx;
        lastY = by;
        ++count;
        // blocksDone() counts a block as soon as it is handed out; nothing has been drawn here.
        QCOMPARE(context.cursor()->blocksDone(), count);
    }
    QCOMPARE(count, blocks.width() * blocks.height());
    QCOMPARE(context.blockPixels(lastX, lastY), lastBlock);
    // Block indices beyond the grid wrap around.
    QCOMPARE(context.blockPixels(blocks.width(), 0), context.blockPixels(0, 0));
}

void TestRemapContext::cubeBlocksRunFaceByFace()
{
    XfmRemapContext context;
    // A cube destination (projection 2) makes the context plan six faces. Each 1024x1024 face
    // splits into 2x2 blocks of 512, so 6 * 4 = 24 in total.
    context.addAction(createRemapAction(2, 90, 1));
    context.addAction(createRemapAction(1, 360, 1));
    context.setDestinationSize(QSize(1024, 1024));
    context.splitIntoBlocks();
    QCOMPARE(context.cursor()->totalBlocks(), 24);
    int bx, by, face, count = 0;
    while (context.cursor()->take(bx, by, face)) {
        // All four blocks of a face come before the next face starts. Count 9, for example, must
        // be face 2 with index 9 % 4 = 1, which is bx 1, by 0.
        QCOMPARE(face, count / 4);
        QCOMPARE(by * 2 + bx, count % 4);
        ++count;
    }
    QCOMPARE(count, 24);
    QCOMPARE(context.cursor()->blocksDone(), 24);
}

void TestRemapContext::finerBlocksDrawTheSamePixels_data()
{
    QTest::addColumn<int>("projection"); // of the destination: 0 flat, 1 equirectangular, 2 cube
    QTest::addColumn<QSize>("size");     // of the destination (of one face for a cube)
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<int>("bytesPerChannel");
    QTest::addColumn<int>("shift");      // the finer blocks' edge, as a power of two
    // With edge 128 this size gives 10 x 8 = 80 blocks, enough for four per worker with 16
    // workers; edge 256 would give only 5 x 4 = 20.
    QTest::newRow("a-page-preview-drawn-large") << 0 << QSize(1280, 960) << true << 1 << 7;
    // Edge 128 gives 6 x 4 = 24 blocks, fewer than the 64 wanted, so this row passes only because
    // the shift has reached FinestBlockShift.
    QTest::newRow("flat-plain-image") << 0 << QSize(700, 500) << false << 1 << 7;
    QTest::newRow("sixteen-bit") << 0 << QSize(900, 600) << true << 2 << 7;
    // Edge 256 already gives 12 x 6 = 72 blocks, so the blocks are not made any finer than shift
    // 8.
    QTest::newRow("wrapped-equirectangular") << 1 << QSize(3072, 1536) << true << 1 << 8;
    // The count runs over all six faces: 4 x 4 blocks of 128 on each make 96, while edge 256 would
    // give 24.
    QTest::newRow("small-cube-faces") << 2 << QSize(512, 512) << true << 1 << 7;
}

void TestRemapContext::finerBlocksDrawTheSamePixels()
{
    QFETCH(int, projection);
    QFETCH(QSize, size);
    QFETCH(bool, tiled);
    QFETCH(int, bytesPerChannel);
    QFETCH(int, shift);
    // A source with detail at every scale: rings, a ramp and a half-clear patch.
    FhImageSPtr source = makeImage(true, 2048, 1024, 1, FhColorF(0, 0, 0, 1));
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 2048; ++x) {
            // The phase grows with the squared distance from (900, 400), so the rings get narrower
            // outwards. The sine is moved into the range 0 to 1.
            const float ring = 0.5f + 0.5f * std::sin(0.002f * float((x - 900) * (x - 900) + (y - 400) * (y - 400)));
            const float alpha = (x > 1500 && y > 600) ? 0.4f : 1.0f;
            source->setPixelF(x, y, ring, float(x) / 2048.0f, float((x ^ y) & 255) / 255.0f, alpha);
        }
    const int faces = projection == 2 ? 6 : 1;
    // Draws the whole destination once with a context of its own and returns its images, one per
    // face. Only the block size differs between the two calls, so any difference in the pixels
    // comes from how the work was cut up or from the caches.
    auto draw = [&](bool finer, int *blocks) {
        std::vector<FhImageSPtr> out;
        XfmRemapContext context;
        context.addAction(createRemapAction(projection, projection == 1 ? 360 : 90, 1));
        context.addAction(createRemapAction(1, 360, 1));
        context.setSourceImage(0, source, true);
        context.setSourceWrap(true);
        // Only the equirectangular destination covers the full turn, so only there do the left and
        // right edges of the destination meet.
        context.setDestinationWrap(projection == 1);
        for (int f = 0; f < faces; ++f) {
            out.push_back(makeImage(tiled, size.width(), size.height(), bytesPerChannel, FhColorF(0, 0, 0, 0)));
            context.setDestinationImage(f, out.back());
        }
        context.setDestinationSize(size);
        // The block edge has to be chosen before splitIntoBlocks(), which lays out the grid and
        // the cursor from it. The argument is the number of workers to provide for.
        if (finer)
            context.fitBlocksTo(16);
        context.splitIntoBlocks();
        *blocks = context.cursor()->totalBlocks();
        if (finer) {
            // Each worker has several blocks, and no block spans two tiles.
            [&] {
                // On failure QCOMPARE and QVERIFY execute a plain return, which would not compile
                // in a lambda that returns a vector. The inner lambda returns void to allow them;
                // a failure is recorded and leaves only this inner lambda.
                QCOMPARE(context.blockShift(), shift);
                QVERIFY(*blocks >= 4 * 16 || context.blockShift() == XfmRemapContext::FinestBlockShift);
                for (int by = 0; by < context.blocksDown(); ++by)
                    for (int bx = 0; bx < context.blocksAcross(); ++bx) {
                        // right() and bottom() are inclusive, so equal tile numbers at both ends
                        // mean that the block lies within one tile. Two workers on different
                        // blocks then may share a tile, but no block reaches into a second one.
                        const QRect b = context.blockPixels(bx, by);
                        QCOMPARE(b.left() >> FhImage::TileShift, b.right() >> FhImage::TileShift);
                        QCOMPARE(b.top() >> FhImage::TileShift, b.bottom() >> FhImage::TileShift);
                    }
            }();
        }
        HlvPanorama::runRemapThreads(FhProgressSPtr(), &context);
        return out;
    };
    int whole = 0, fine = 0;
    const std::vector<FhImageSPtr> a = draw(false, &whole);
    // The second drawing on caches made anew, as after a build let the
    // kept ones go: what a pixel is never depends on which it had.
    XfmRemapWorker::releaseKeptCaches();
    const std::vector<FhImageSPtr> b = draw(true, &fine);
    // Guards the comparison below against being empty of meaning: if both drawings used the same
    // grid, equal pixels would prove nothing. For 1280x960 the counts are 3 x 2 = 6 and 80.
    QVERIFY(fine > whole);
    for (int f = 0; f < faces; ++f)
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const FhColorF p = a[size_t(f)]->pixelF(x, y), q = b[size_t(f)]->pixelF(x, y);
                // The comparison is exact, without a tolerance, and includes alpha. Even a
                // last-bit difference from another starting point of a block counts as a failure.
                if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
                    QFAIL(qPrintable(QStringLiteral("face %1 pixel (%2, %3) differs").arg(f).arg(x).arg(y)));
            }
}

void TestRemapContext::blendSample_data()
{
    QTest::addColumn<float>("alpha");
    QTest::addColumn<float>("weight");
    QTest::addColumn<float>("destinationAlpha");
    QTest::addColumn<bool>("written");
    QTest::addColumn<float>("resultAlpha");
    QTest::addColumn<float>("resultRed"); // sample red 1, destination red 0
    // Coverage is 0.5 * 1 = 0.5, so red is 0.5 * 1 + 0.5 * 0 = 0.5, while the opaque destination
    // keeps alpha 1.
    QTest::newRow("half-alpha-over-opaque-weighs-half") << 0.5f << 1.0f << 1.0f << true << 1.0f << 0.5f;
    QTest::newRow("full-coverage-replaces") << 1.0f << 1.0f << 1.0f << true << 1.0f << 1.0f;
    // The last two columns are unused here, because the test stops once it has seen that nothing
    // was written.
    QTest::newRow("zero-coverage-writes-nothing") << 0.0f << 1.0f << 1.0f << false << 0.0f << 0.0f;
    QTest::newRow("rim-weight-lowers-coverage") << 1.0f << 0.5f << 1.0f << true << 1.0f << 0.5f;
    // Colours are not premultiplied: a fully clear destination adds nothing to the colour, so red
    // stays 1 and the coverage shows up only in the alpha of 0.5.
    QTest::newRow("over-transparent-keeps-sample-alpha") << 0.5f << 1.0f << 0.0f << true << 0.5f << 1.0f;
}

void TestRemapContext::blendSample()
{
    QFETCH(float, alpha);
    QFETCH(float, weight);
    QFETCH(float, destinationAlpha);
    QFETCH(bool, written);
    QFETCH(float, resultAlpha);
    QFETCH(float, resultRed);
    FhColorF result;
    // The coverage is an argument of its own, apart from the sample's alpha, because a rim weight
    // can lower it. The result colour is looked at only when the call reports a write.
    QCOMPARE(XfmRemapContext::blendSample(FhColorF(1, 0, 0, alpha), alpha * weight,
                                          FhColorF(0, 0, 1, destinationAlpha), result),
             written);
    if (!written)
        return;
    QVERIFY(std::fabs(result.a - resultAlpha) < 1e-6f);
    QVERIFY(std::fabs(result.r - resultRed) < 1e-6f);
}

void TestRemapContext::sampling_data()
{
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<double>("sx");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<double>("expected"); // red, the source's red is its column index / width
    // The centre of pixel i lies at i + 0.5, so a position sx on the ramp must read (sx - 0.5) /
    // width. Here 8.0 lies between the centres of columns 7 and 8 and gives 7.5 / 16.
    QTest::newRow("between-centres-gives-the-midpoint") << false << 16 << 8.0 << false << 7.5 / 16;
    QTest::newRow("at-a-centre-gives-that-pixel") << false << 16 << 5.5 << false << 5.0 / 16;
    QTest::newRow("quarter-phase-of-a-ramp") << false << 16 << 8.75 << false << 8.25 / 16;
    // Position 512.0 needs columns 511 and 512 in equal parts, which lie on the two sides of the
    // tile border.
    QTest::newRow("tiled-across-a-tile-border") << true << 1024 << 512.0 << false << 511.5 / 1024;
    QTest::newRow("tiled-inside-a-tile") << true << 1024 << 700.25 << false << 699.75 / 1024;
    // At the seam the wrapped neighbours take part: (15 + 0) / 2 of the ramp.
    QTest::newRow("wrapped-seam-averages-both-ends") << false << 16 << 16.0 << true << 7.5 / 16;
}

void TestRemapContext::sampling()
{
    QFETCH(bool, tiled);
    QFETCH(int, sourceWidth);
    QFETCH(double, sx);
    QFETCH(bool, wrap);
    QFETCH(double, expected);
    // A float source whose red channel is a ramp across the columns.
    FhImageSPtr source = makeImage(tiled, sourceWidth, 8, 4, FhColorF(0, 0, 0, 1));
    // All rows are equal, so filtering in y leaves the values alone and only the column position
    // decides the result.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < sourceWidth; ++x)
            source->setPixelF(x, y, float(x) / sourceWidth, 0.5f, 0.25f, 1.0f);
    FhImageSPtr destination = makeImage(tiled, 3, 3, 4, FhColorF(0, 0, 0, 1));
    XfmRemapContext context;
    // Turns the column position into the normalised coordinate, the inverse of x * 0.5 * width +
    // 0.5 * width. For sx 8.0 on 16 columns this is 0.0. The y of 0.0 is mid-height.
    context.addAction(std::make_unique<FixedSourceStep>(sx / sourceWidth * 2.0 - 1.0, 0.0));
    context.setSourceImage(0, source, true);
    context.setDestinationImage(0, destination);
    context.setSourceWrap(wrap);
    context.splitIntoBlocks();
    HlvPanorama::runRemapThreads(FhProgressSPtr(), &context);
    const FhColorF c = destination->pixelF(1, 1);
    // On the 1024 wide source half a column is about 0.0005, so the tolerance of 0.0002 still
    // catches a half-pixel shift. On failure the message gives red in units of columns.
    QVERIFY2(std::fabs(c.r - expected) < 2e-4, qPrintable(QString::number(c.r * sourceWidth, 'f', 5)));
    if (!wrap)
        QVERIFY(std::fabs(c.g - 0.5f) < 1e-4f);
    QVERIFY(std::fabs(c.a - 1.0f) < 1e-6f);
}

void TestRemapContext::sourceBounds_data()
{
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<int>("bytesPerChannel");
    QTest::addColumn<double>("srcX");
    QTest::addColumn<bool>("written");
    // Both edges belong to the source. On 8 columns 1.0 maps to 8.0 and is accepted, 1.001 maps to
    // 8.004 and is skipped; on the left -1.001 maps to -0.004 and is skipped too.
    QTest::newRow("right-edge-exactly-is-accepted") << false << 1 << 1.0 << true;
    QTest::newRow("tiled-right-edge-exactly-is-accepted") << true << 1 << 1.0 << true;
    QTest::newRow("beyond-the-right-edge-is-skipped") << false << 1 << 1.001 << false;
    QTest::newRow("left-edge-exactly-is-accepted") << true << 2 << -1.0 << true;
    QTest::newRow("beyond-the-left-edge-is-skipped") << true << 2 << -1.001 << false;
}

void TestRemapContext::sourceBounds()
{
    QFETCH(bool, tiled);
    QFETCH(int, bytesPerChannel);
    QFETCH(double, srcX);
    QFETCH(bool, written);
    // White is drawn over black, so red alone tells whether the pixel was written. No wrapping is
    // switched on, since it would bring positions beyond an edge back in at the other side.
    FhImageSPtr source = makeImage(tiled, 8, 8, bytesPerChannel, FhColorF(1, 1, 1, 1));
    FhImageSPtr destination = makeImage(tiled, 4, 4, bytesPerChannel, FhColorF(0, 0, 0, 1));
    XfmRemapContext context;
    context.addAction(std::make_unique<FixedSourceStep>(srcX, 0.0));
    context.setSourceImage(0, source, true);
    context.setDestinationImage(0, destination);
    context.splitIntoBlocks();
    HlvPanorama::runRemapThreads(FhProgressSPtr(), &context);
    const FhColorF c = destination->pixelF(2, 2);
    QCOMPARE(c.r > 0.9f, written);
}

void TestRemapContext::sourceRowsHoldEveryTapRow_data()
{
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<float>("roll");
    QTest::addColumn<int>("panoramaType");
    QTest::addColumn<double>("hfov");
    // Level: the poles lie on the corners of four blocks (1024) or inside
    // one (1000, 1536); the side faces' blocks reach from the horizon to
    // near the pole.
    QTest::newRow("level-poles-on-block-corners") << 1024 << 0.0f << 0.0f << 1 << 360.0;
    // The centre of a 1000 pixel face is at 500, inside the first block; that of a 1536 pixel face
    // is at 768, inside the middle block of 512 to 1023.
    QTest::newRow("level-poles-inside-blocks") << 1000 << 0.0f << 0.0f << 1 << 360.0;
    QTest::newRow("level-pole-inside-middle-block") << 1536 << 0.0f << 0.0f << 1 << 360.0;
    // Pitched and rolled, the poles fall on side faces and near block edges.
    QTest::newRow("pitched") << 1024 << 30.0f << 0.0f << 1 << 360.0;
    QTest::newRow("rolled") << 1000 << 0.0f << 20.0f << 1 << 360.0;
    QTest::newRow("pitched-and-rolled") << 1536 << 45.0f << -60.0f << 1 << 360.0;
    // Neighbouring face centres are 90 degrees apart, so a pitch of 45 degrees puts a pole
    // halfway, on the shared edge.
    QTest::newRow("pole-on-a-face-edge") << 1024 << 45.0f << 0.0f << 1 << 360.0;
    // A cylinder reads nothing near the poles; one of less than a turn
    // nothing behind it either.
    QTest::newRow("cylinder-full-turn") << 1024 << 0.0f << 0.0f << 3 << 360.0;
    QTest::newRow("cylinder-half-turn-rolled") << 1000 << 10.0f << 15.0f << 3 << 180.0;
}

// Checks the rows that sourceRows() announces for a block against the rows found by mapping every
// pixel of it. The announced range may be somewhat too large, but a row that is needed and not
// announced is a failure. Nothing is drawn.
void TestRemapContext::sourceRowsHoldEveryTapRow()
{
    QFETCH(int, faceSize);
    QFETCH(float, pitch);
    QFETCH(float, roll);
    QFETCH(int, panoramaType);
    QFETCH(double, hfov);
    // Only the header's facts matter: the size and layout of the source.
    const int sourceWidth = faceSize * 4, sourceHeight = faceSize * 2;
    FhImageSPtr source(new FhTiledImage());
    source->create(sourceWidth, sourceHeight, 1, FhColorF(0, 0, 0, 0));
    XfmRemapContext context;
    // Builds the chain through assembleRemapChain() instead of adding steps by hand. The wrap flag
    // and the aspects are read back from the context below, so the check follows whatever settings
    // the chain came with.
    QCOMPARE(assembleRemapChain(context, HlvCubeFaces::cubeFaceParameters(pitch, roll), QSize(faceSize, faceSize),
                                XfmRemapSource{panoramaType, hfov}),
             0);
    context.setSourceImage(0, source, true);
    std::vector<FhImageSPtr> faces;
    for (int f = 0; f < 6; ++f) {
        faces.push_back(FhImageSPtr(new FhTiledImage()));
        faces.back()->create(faceSize, faceSize, 1, FhColorF(0, 0, 0, 0));
        context.setDestinationImage(f, faces.back());
    }
    context.setDestinationSize(QSize(faceSize, faceSize));
    context.splitIntoBlocks();

    // The rows each pixel's window reads, every pixel mapped as a block's
    // rows are: window origin floor(sy - 0.5) - 1, four rows down.
    const double w = context.destinationSize().width(), h = context.destinationSize().height();
    const float sw = float(context.sourceSize().width()), sh = float(context.sourceSize().height());
    // The chain's y has been divided by the destination aspect on the way in (dstY below), so on
    // the way out it is multiplied by the source aspect to become pixels again.
    const float scaleY = float(context.sourceAspect() * 0.5 * context.sourceSize().height());
    const bool wrap = context.sourceWrap();
    // Finds the first and last source row that the pixels of one block read. The rows are not
    // clamped to the image, so they can lie above row 0 or below the last one.
    auto tapRows = [&](const QRect &block, int face, int &first, int &last) {
        XfmPixelBatch b;
        // Starting from the opposite extremes leaves first greater than last when no pixel of the
        // block reads the source, and the loop further down tests for just that.
        first = INT_MAX;
        last = INT_MIN;
        const int n = block.width();
        for (int y = block.top(); y <= block.bottom(); ++y) {
            for (int i = 0; i < n; ++i) {
                // Maps pixel centres to the range -1 to 1: for a width of 1024 pixel 0 becomes 0.5
                // / 1024 * 2 - 1, about -0.999.
                b.dstX[i] = float(((block.left() + i + 0.5) / w) * 2.0 - 1.0);
                b.dstY[i] = float((((y + 0.5) / h) * 2.0 - 1.0) / double(context.destinationAspect()));
            }
            b.begin(n, face);
            // The steps run in chain order over the same batch, each taking up the coordinates
            // that the one before it left.
            for (const XfmRemapAction *action : context.actions())
                action->applyBatch(b);
            for (int i = 0; i < n; ++i) {
                float sx = b.srcX[i] * 0.5f * sw + 0.5f * sw;
                const float sy = b.srcY[i] * scaleY + 0.5f * sh;
                // Brings a position past the seam back by one width. The second line must follow
                // the first: a tiny negative value plus 4096 can round to exactly 4096 in float,
                // and is then folded to 0.
                sx = wrap && sx < 0.0f ? sx + sw : sx;
                sx = wrap && sx >= sw ? sx - sw : sx;
                // The edges are inclusive, just as the source bounds test expects. Only source
                // face 0 has an image here, so pixels that point to another one read nothing.
                if (!b.valid[i] || b.srcFace[i] != 0 || sx < 0.0f || sx > sw || sy < 0.0f || sy > sh)
                    continue;
                // int() cuts towards zero, so 1 is added first to keep the value positive and make
                // the cut a floor. For sy 0.2 this is int(0.7) - 2 = -2, whereas int(-0.3) - 1
                // would give -1. For sy 10.25 the window is rows 8 to 11.
                const int origin = int(sy - 0.5f + 1.0f) - 2;
                first = std::min(first, origin);
                last = std::max(last, origin + 3);
            }
        }
    };
    // The worker is only asked for its row estimate; the blocks are taken from the cursor on this
    // thread.
    XfmRemapWorker worker(context);
    int bx = 0, by = 0, face = 0, reading = 0;
    while (context.cursor()->take(bx, by, face)) {
        const QRect block = context.blockPixels(bx, by);
        int first = 0, last = 0, top = 0, bottom = 0;
        tapRows(block, face, first, last);
        const bool reads = worker.sourceRows(bx, by, face, top, bottom);
        const QByteArray where = QStringLiteral("face %1 block %2,%3: taps read rows %4..%5, probe says %6..%7")
                                     .arg(face).arg(bx).arg(by).arg(first).arg(last).arg(top).arg(bottom)
                                     .toUtf8();
        // No pixel of the block reads the source. The estimate may still announce rows, being
        // allowed to err on the large side, but they must form an ordered range.
        if (first > last) {
            QVERIFY2(!reads || top <= bottom, where.constData());
            continue;
        }
        ++reading;
        QVERIFY2(reads, where.constData());
        // Taps outside the image are clamped before comparing, as those rows do not exist. With
        // first = -2 a top of 0 is enough, and with last = 2049 on 2048 rows a bottom of 2047.
        QVERIFY2(top <= std::max(first, 0) && bottom >= std::min(last, sourceHeight - 1), where.constData());
        // No wider than the pieces of 64 rows around them and the probe's margin.
        QVERIFY2(top >= first - 2 * 64 && bottom <= last + 2 * 64, where.constData());
    }
    // Without this the test would also pass if no block read the source at all.
    QVERIFY(reading > 0);
}

void TestRemapContext::coveredBlocks()
{
    // A 90 degree flat source seen in a 4096 x 2048 equirectangular
    // destination covers the middle of the image only.
    XfmRemapContext context;
    // The order of the steps is that of the mapping: destination to direction first, then
    // direction to source.
    context.addAction(createRemapAction(1, 360, 1));
    context.addAction(createRemapAction(0, 90, 1));
    context.setSourceImage(0, makeImage(false, 64, 64, 1, FhColorF(1, 1, 1, 1)), true);
    context.setDestinationSize(QSize(4096, 2048));
    // The limit must be set before splitIntoBlocks(), as it changes which blocks enter the grid.
    context.setLimitSource(true);
    context.splitIntoBlocks();
    // +-45 degrees of longitude (columns 1536..2560) and of latitude at the
    // centre, with the margin.
    QCOMPARE(context.blockRect(), QRect(QPoint(2, 0), QPoint(5, 3)));
    // Columns 1536 to 2560 fill blocks 3 and 4, and the margin widens them to 2 to 5. Four columns
    // by four rows leave 16 of the 32 blocks.
    QCOMPARE(context.cursor()->totalBlocks(), 16);

    XfmRemapContext unlimited;
    unlimited.addAction(createRemapAction(1, 360, 1));
    unlimited.addAction(createRemapAction(0, 90, 1));
    unlimited.setDestinationSize(QSize(4096, 2048));
    // Without the limit the same projections keep the full grid of 8 x 4 blocks.
    unlimited.splitIntoBlocks();
    QCOMPARE(unlimited.blockRect(), QRect(0, 0, 8, 4));
}

void TestRemapContext::cancelStopsHandingOutBlocks()
{
    FhImageSPtr source = makeImage(true, 64, 64, 1, FhColorF(1, 1, 1, 1));
    FhImageSPtr destination = makeImage(true, 8192, 4096, 1, FhColorF(0, 0, 0, 1));
    XfmRemapContext context;
    context.addAction(std::make_unique<ColumnStep>(0.0));
    context.setSourceImage(0, source, true);
    context.setDestinationImage(0, destination);
    context.splitIntoBlocks();
    // No destination size was set, so it comes from the destination image: 8192 / 512 = 16 by 4096
    // / 512 = 8 blocks.
    QCOMPARE(context.cursor()->totalBlocks(), 128);
    HlvPanorama::runRemapThreads(FhProgressSPtr(new CancelledProgress), &context);
    // After a cancel the cursor is done although blocks are left over, so isDone() does not mean
    // that the whole image was drawn.
    QVERIFY(context.cursor()->isDone());
    QVERIFY(context.cursor()->blocksDone() < 128);
    // The last block was never reached.
    QVERIFY(destination->pixelF(8191, 4095).r < 0.5f);
}

// Provides main() with a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestRemapContext)
#include "tst_remapcontext.moc"
