/*
 * Stores, reads, samples, copies and turns images of 1, 2 and 4 bytes per channel, and compares
 * the results with values worked out by hand or reached by a second route. Many checks run on both
 * a plain and a tiled image from one helper, so the two kinds must answer alike. Copies and turns
 * are followed by painting pixels with colours derived from their positions and looking up where
 * those colours went. Qt Test calls a _data method first, then the test of the same name once per
 * row. Each test builds its own images, so none depends on another.
 */
#include "fhimage.h"
#include "fhintbox.h"
#include "fhtiledimage.h"

#include <QtTest>

#include <cmath>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The depth is in bytes per channel: 1 and 2 hold integers, 4 holds floats. The result of create()
// is not passed on, so callers must ask for sizes that can succeed. The default fill reads back as
// 0 from pixelArgb(), which the region copy below relies on to recognise pixels that were left
// alone.
FhImageSPtr makeImage(bool tiled, int w, int h, int depth, const FhColorF &fill = FhColorF())
{
    FhImageSPtr image = tiled ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
    image->create(w, h, depth, fill);
    return image;
}

// Distinct 8-bit pixel value per position, for copy checks.
quint32 tag(int x, int y)
{
    // Red is the column and green the row, each modulo 256, and blue is their sum modulo 256, so
    // tags repeat every 256 pixels in either direction. For example (500, 510) gives red 244,
    // green 254 and blue 242. Alpha is full, so no tag can equal the 0 of an empty pixel.
    return 0xff000000u | (quint32(x & 0xff) << 16) | (quint32(y & 0xff) << 8) | quint32((x + y) & 0xff);
}

// Fills an image so that pixelArgb(x, y) afterwards gives tag(x, y) on 8-bit images.
void paint(FhImageSPtr image)
{
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            // Dividing by 256, not 255, matches how plain writes and reads scale 8-bit channels:
            // 244 / 256 is exact in a float and is stored as 244 again. Alpha 1.0 would scale to
            // 256 and is limited to 255, the full alpha of the tag.
            const quint32 v = tag(x, y);
            image->setPixelF(x, y, qRed(v) / 256.0f, qGreen(v) / 256.0f, qBlue(v) / 256.0f, 1.0f);
        }
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of
// declaration. A failing check returns from the slot it stands in, so whatever a test has to let
// go of must not hang on lines after a check that can fail.
class tst_FhImage : public QObject
{
    Q_OBJECT
private slots:
    // Test mode moves the standard per-user locations to separate test folders, so nothing written
    // there during the run mixes with the user's own data. It runs before the first test, hence
    // before any image exists.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A photo or floor plan that is a named pipe or a device is refused by
    // its kind before any reader opens it: opening a pipe nobody writes to
    // would wait for good, so a load not over in 20 s has failed (and is let
    // go by opening the pipe's other end).
    void specialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name"); // made as a named pipe unless it is a path
        QTest::addColumn<bool>("metadataOnly");
        QTest::addColumn<QString>("why");
        const QString pipe = QStringLiteral("it is a named pipe, not a regular file");
        QTest::newRow("jpeg") << "pipe.jpg" << false << pipe;
        QTest::newRow("tiff") << "pipe.tif" << false << pipe;
        QTest::newRow("png") << "pipe.png" << false << pipe;
        QTest::newRow("no-suffix-goes-to-qt") << "FIFO" << false << pipe;
        QTest::newRow("jpeg-metadata") << "meta.jpg" << true << pipe;
        QTest::newRow("device") << "/dev/zero" << false << "it is a device, not a regular file";
    }
    // Loads on a second thread so that a hang becomes a failure instead of stopping the whole run.
    // The row passes only if the load returns false and readFailure() gives the exact reason.
    void specialFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, metadataOnly);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = name;
        // A name with a leading slash is an existing system path and is used as it is. Any other
        // name becomes a pipe inside the temporary folder, which is removed together with its
        // contents when the test returns.
        if (!name.startsWith(QLatin1Char('/'))) {
            path = dir.filePath(name);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (!QFileInfo::exists(path)) {
            QSKIP("no such device here");
        }
        // Declared before the future on purpose. The future returned by std::async waits for its
        // thread when destroyed, and locals are destroyed in reverse order, so the thread has
        // ended before the image and the path that it uses by reference go away.
        FhTiledImage image;
        auto load = std::async(std::launch::async, [&] {
            return metadataOnly ? image.loadMetadata(path) : image.load(path, FhProgressSPtr());
        });
        if (load.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Opening the write end lets a reader that is blocked in open() go on, and closing it
            // again gives that reader end of file. O_NONBLOCK keeps this call from blocking in
            // turn: with no reader on the pipe it fails at once, which is why the descriptor is
            // checked before it is closed.
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            // The thread must be over before QFAIL returns from the test, as it still uses the
            // locals by reference.
            load.wait();
            QFAIL("the load waited on the file");
        }
        // get() rethrows anything the load threw and may be called only once, so the result is
        // tested right here. After it the thread has finished with the image, and reading the
        // failure text needs no lock.
        QVERIFY(!load.get());
        QTEST(image.readFailure(), "why");
    }

    void createEdges_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<float>("fillAlpha");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("loadState");
        QTest::newRow("zero-width-has-no-pixels") << 0 << 100 << 1.0f << false << 0;
        QTest::newRow("zero-height-has-no-pixels") << 100 << 0 << 1.0f << false << 2;
        QTest::newRow("negative-alpha-fills-nothing") << 4 << 4 << -1.0f << true << 2;
        QTest::newRow("ordinary") << 4 << 4 << 1.0f << true << 2;
    }
    // The order of the checks inside create() shows in the load state: a zero width resets it to
    // 0, while a zero height fails with the state left as it was.
    void createEdges()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(float, fillAlpha);
        QFETCH(bool, result);
        QFETCH(int, loadState);
        FhImage image;
        // A value other than 0 is set beforehand so that a reset by create() can be told from a
        // state that was never touched.
        image.setLoadState(2);
        QCOMPARE(image.create(width, height, 1, FhColorF(0.5f, 0.5f, 0.5f, fillAlpha)), result);
        QCOMPARE(image.loadState(), loadState);
        // With a negative alpha no fill is written, so the pixel contents are not compared in that
        // row. Otherwise 0.5 x 256 = 128 gives 0x80 in each colour, and alpha 1.0 is limited to
        // 0xff.
        if (result && fillAlpha >= 0)
            QCOMPARE(image.pixelArgb(3, 3), 0xff808080u);
    }

    // Every pixel outside the rectangle reads as a whole fill's, every one
    // inside as before; a rectangle partly or wholly outside the image is
    // clipped, and a tiled image is filled whole.
    void fillOutsideKeepsTheRectangle_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QRect>("unchanged");
        const QRect inner(2, 3, 5, 4);
        QTest::newRow("8-bit inner") << false << 1 << inner << inner;
        QTest::newRow("16-bit inner") << false << 2 << inner << inner;
        QTest::newRow("float inner") << false << 4 << inner << inner;
        QTest::newRow("corner") << false << 1 << QRect(0, 0, 3, 2) << QRect(0, 0, 3, 2);
        QTest::newRow("whole") << false << 1 << QRect(0, 0, 9, 8) << QRect(0, 0, 9, 8);
        // Columns -2 to 17 and rows 5 to 13 are clipped to the 9 x 8 image, which leaves columns 0
        // to 8 and rows 5 to 7, that is QRect(0, 5, 9, 3).
        QTest::newRow("over the edges") << false << 1 << QRect(-2, 5, 20, 9) << QRect(0, 5, 9, 3);
        QTest::newRow("empty") << false << 1 << QRect(4, 4, 0, 0) << QRect();
        QTest::newRow("outside the image") << false << 1 << QRect(20, 20, 3, 3) << QRect();
        // A tiled image keeps nothing, so the expected unchanged rectangle is the null one, which
        // contains no pixel.
        QTest::newRow("tiled") << true << 1 << inner << QRect();
    }
    void fillOutsideKeepsTheRectangle()
    {
        QFETCH(bool, tiled);
        QFETCH(int, depth);
        QFETCH(QRect, kept);
        QFETCH(QRect, unchanged);
        const FhColorF blue(0, 0, 1, 1), red(1, 0, 0, 1);
        FhImageSPtr image = makeImage(tiled, 9, 8, depth, blue);
        // The two reference images are plain ones of the same depth, so their colours have gone
        // through the same rounding as the image under test. That is why the comparison below can
        // ask for exact equality, without a tolerance.
        FhImageSPtr before = makeImage(false, 9, 8, depth, blue);
        FhImageSPtr filled = makeImage(false, 9, 8, depth, red);
        image->fillOutside(kept.x(), kept.y(), kept.width(), kept.height(), red);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 9; ++x) {
                const FhColorF expected = (unchanged.contains(x, y) ? before : filled)->pixelF(x, y);
                const FhColorF got = image->pixelF(x, y);
                QVERIFY2(got.r == expected.r && got.g == expected.g && got.b == expected.b && got.a == expected.a,
                         qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            }
    }

    // Offsets of images of 4 GiB and more must not wrap at 32 bits.
    void offsetsAreSixtyFourBit()
    {
        // The arguments are column, row, width and bytes per channel, with four channels to a
        // pixel. Here 40000 x 40000 x 16 is 25,600,000,000 bytes, and even the pixel count times 4
        // would overflow 32 bits. The operands are widened before the multiplication, or the
        // expected value itself would wrap.
        QCOMPARE(FhImage::pixelOffset(0, 40000, 40000, 4), quint64(40000) * 40000 * 16);
        QCOMPARE(FhImage::pixelOffset(65535, 65535, 65536, 2), (quint64(65535) * 65536 + 65535) * 8);
        FhImage image;
        // 33000 x 33000 x 4 bytes is above 4 GiB; without a fill only the
        // touched pages cost memory.
        if (!image.create(33000, 33000, 1, FhColorF(0, 0, 0, -1)))
            QSKIP("not enough address space for a 4 GiB image");
        // The first and the last pixel are written before either is read. If the offset wrapped at
        // 32 bits, the last pixel would land about 61 million bytes into the buffer instead of at
        // its end, and the pointer distance below would show it.
        image.setPixelF(0, 0, 0.25f, 0.25f, 0.25f, 1.0f);
        image.setPixelF(32999, 32999, 0.75f, 0.5f, 0.25f, 1.0f);
        QCOMPARE(image.pixelArgb(32999, 32999), 0xffc08040u);
        QCOMPARE(image.pixelArgb(0, 0), 0xff404040u);
        QVERIFY(image.pixelPointer(32999, 32999) - image.pixelPointer(0, 0) == qint64(33000) * 33000 * 4 - 4);
    }

    void setPixelFStores_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("depth");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("stored");
        for (bool tiled : {false, true}) {
            const char *kind = tiled ? "tiled-" : "plain-";
            QTest::addRow("%s8-bit-one-gives-255", kind) << tiled << 1 << 1.0f << 255;
            QTest::addRow("%s16-bit-one-gives-65535", kind) << tiled << 2 << 1.0f << 65535;
            QTest::addRow("%s8-bit-negative-gives-0", kind) << tiled << 1 << -0.2f << 0;
            QTest::addRow("%s16-bit-negative-gives-0", kind) << tiled << 2 << -0.2f << 0;
            // 0.5 / 256 lies exactly between the stored values 0 and 1 and must go up to 1;
            // truncation would give 0.
            QTest::addRow("%s8-bit-rounds-half-up", kind) << tiled << 1 << 0.5f / 256.0f << 1;
        }
    }
    // Reads the stored integer straight from memory, so that a matching error in the read path
    // cannot hide a wrong write.
    void setPixelFStores()
    {
        QFETCH(bool, tiled);
        QFETCH(int, depth);
        QFETCH(float, value);
        QFETCH(int, stored);
        FhImageSPtr image = makeImage(tiled, 600, 3, depth);
        image->setPixelF(513, 1, value, value, value, value);
        // The pointer into a tiled image is used only between lockTile() and releaseTile(). The
        // value is copied to a local first, so the comparison, which may return early, comes after
        // the release.
        image->lockTile(513, 1);
        const uchar *p = image->pixelPointer(513, 1);
        const int got = depth == 1 ? p[0] : reinterpret_cast<const quint16 *>(p)[0];
        image->releaseTile(513, 1);
        QCOMPARE(got, stored);
    }

    // Writing back what was read must not drift: v is stored from v / 256, read as a float, stored
    // again and must still be v. One column for each of the 256 values covers the whole range, and
    // bytes 0 and 3 check red and alpha.
    void eightBitRoundTrip()
    {
        FhImage image(256, 1, 1, FhColorF());
        for (int v = 0; v < 256; ++v)
            image.setPixelF(v, 0, v / 256.0f, v / 256.0f, v / 256.0f, v / 256.0f);
        for (int v = 0; v < 256; ++v) {
            const FhColorF c = image.pixelF(v, 0);
            image.setPixelF(v, 0, c.r, c.g, c.b, c.a);
            QCOMPARE(int(image.pixelPointer(v, 0)[0]), v);
            QCOMPARE(int(image.pixelPointer(v, 0)[3]), v);
        }
    }

    void pixelReads_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::newRow("plain") << false;
        QTest::newRow("tiled") << true;
    }
    // Compares the scales of the different readers on the same stored pixel. A stored alpha of 255
    // reads as 255 / 256 = 0.99609375 in pixelF() and pixelLinear(), but as 1.0 when sampled,
    // while the linear colour comes from 255 / 255 and is 1.0.
    void pixelReads()
    {
        QFETCH(bool, tiled);
        FhImageSPtr f = makeImage(tiled, 2, 2, 4);
        f->setPixelF(1, 1, 1.0f, 0.5f, 0.0f, 1.0f);
        // Float channels floor(c x 256) limited to 255.
        QCOMPARE(f->pixelArgb(1, 1), 0xffff8000u);
        FhImageSPtr b = makeImage(tiled, 2, 2, 1);
        b->setPixelF(0, 0, 1.0f, 1.0f, 1.0f, 1.0f);
        // Plain reads divide by 256; sampling treats 255 as full alpha.
        QCOMPARE(b->pixelLinear(0, 0).a, 0.99609375f);
        QCOMPARE(b->pixelF(0, 0).a, 0.99609375f);
        QCOMPARE(b->pixelLinear(0, 0).r, 1.0f);
        const float w = 1.0f;
        QCOMPARE(b->sampleSeparable(0, 0, 1, 1, &w, &w, false).a, 1.0f);
        // Column -1 and row 2 are each just outside the 2 x 2 image. Such reads return the default
        // colour instead of touching memory.
        QCOMPARE(b->pixelF(-1, 0), FhColorF());
        QCOMPARE(b->pixelLinear(0, 2), FhColorF());
    }

    // Colours are gamma encoded and alpha is not: 0.5 to the power 1 / 2.2 is about 0.7297, which
    // becomes 186, while alpha 0.5 becomes 128. The negative blue has to be limited to 0, since a
    // negative number has no real power of 1 / 2.2.
    void setPixelLinearEncodes()
    {
        FhImage image(1, 1, 1, FhColorF());
        image.setPixelLinear(0, 0, 0.5f, 1.0f, -1.0f, 0.5f);
        const uchar *p = image.pixelPointer(0, 0);
        QCOMPARE(int(p[0]), 186);
        QCOMPARE(int(p[1]), 255);
        QCOMPARE(int(p[2]), 0);
        QCOMPARE(int(p[3]), 128);
    }

    void sampleSeparable_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("x0");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("normaliseByTotal");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<float>("red");
        QTest::addColumn<float>("alpha");
        for (bool tiled : {false, true}) {
            const char *k = tiled ? "tiled-" : "plain-";
            // Pixel 0 opaque white, pixel 1 transparent, pixels 2..3 opaque black.
            QTest::addRow("%swhite-and-transparent-average-by-alpha", k) << tiled << 0 << 2 << false << false << 1.0f << 0.5f;
            QTest::addRow("%swindow-outside-is-zero", k) << tiled << 10 << 2 << false << false << 0.0f << 0.0f;
            QTest::addRow("%swindow-left-of-image-is-zero", k) << tiled << -4 << 3 << false << false << 0.0f << 0.0f;
            // The window covers columns -1 and 0, and only column 0 is inside. Dividing by the
            // weight inside gives alpha 1 / 1, whereas the next row divides by the whole weight of
            // 2 and gets 0.5. Red stays 1 in both because colour is averaged by alpha.
            QTest::addRow("%shalf-over-left-edge-averages-inside", k) << tiled << -1 << 2 << false << false << 1.0f << 1.0f;
            QTest::addRow("%shalf-over-left-edge-loses-alpha-with-total", k) << tiled << -1 << 2 << true << false << 1.0f << 0.5f;
            // Column -1 wraps to column 3, which is opaque black, and column 0 is opaque white, so
            // red is (0 + 1) / 2 and alpha is 1. The next row reaches the same two pixels from the
            // other side, as column 4 wraps to 0.
            QTest::addRow("%swrapping-columns-read-across-seam", k) << tiled << -1 << 2 << false << true << 0.5f << 1.0f;
            QTest::addRow("%swrapping-window-right-of-seam", k) << tiled << 3 << 2 << false << true << 0.5f << 1.0f;
        }
    }
    void sampleSeparable()
    {
        QFETCH(bool, tiled);
        QFETCH(int, x0);
        QFETCH(int, columns);
        QFETCH(bool, normaliseByTotal);
        QFETCH(bool, wraps);
        QFETCH(float, red);
        QFETCH(float, alpha);
        FhImageSPtr image = makeImage(tiled, 4, 1, 1);
        image->setPixelF(0, 0, 1.0f, 1.0f, 1.0f, 1.0f);
        image->setPixelF(1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
        image->setPixelF(2, 0, 0.0f, 0.0f, 0.0f, 1.0f);
        image->setPixelF(3, 0, 0.0f, 0.0f, 0.0f, 1.0f);
        image->setWrapsHorizontally(wraps);
        const float wx[4] = {1, 1, 1, 1};
        const float wy = 1;
        FhIntBox box;
        const FhColorF c = image->sampleSeparable(x0, 0, columns, 1, wx, &wy, normaliseByTotal, tiled ? &box : nullptr);
        QCOMPARE(c.r, red);
        QCOMPARE(c.a, alpha);
        // The box went into the sampling call for a tiled image; moving it to an empty box ends
        // the locking that it stands for. It comes after the last use of the image's pixels.
        image->moveLockedRect(box, FhIntBox());
    }

    // The row sampler gives each window the value of its own call, up to
    // the rounding of its two passes (exactly where it leaves the window to
    // that call: 16-bit): windows inside the image, over its edges, across
    // tile columns and the seam of a wrapping image, with zero weights, over
    // a wide band; an
    // opaque picture whose windows share their weights (a reduction by a
    // whole factor) too, with a window whose weights differ among them.
    void sampleSeparableRowMatchesOneByOne_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("firstColumn"); // of the first window
        QTest::addColumn<int>("step");        // columns from one window to the next
        QTest::addColumn<int>("y0");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("zeroWeights");
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<bool>("shared");   // every window has window 0's weights ...
        QTest::addColumn<int>("oddWindow"); // ... but this one (-1: none)
        for (bool tiled : {false, true}) {
            const char *k = tiled ? "tiled-" : "plain-";
            QTest::addRow("%sinside-and-across-tile-columns", k)
                << tiled << 1 << 1400 << 3 << 2 << 5 << false << false << false << false << -1;
            QTest::addRow("%sover-both-edges", k)
                << tiled << 1 << 300 << -9 << 3 << 0 << false << false << false << false << -1;
            QTest::addRow("%sover-the-top-and-bottom-rows", k)
                << tiled << 1 << 600 << 0 << 2 << -6 << false << false << false << false << -1;
            QTest::addRow("%szero-weights-skipped", k)
                << tiled << 1 << 700 << 1 << 2 << 3 << false << true << false << false << -1;
            QTest::addRow("%swrapping-image", k)
                << tiled << 1 << 700 << -5 << 2 << 3 << true << false << false << false << -1;
            QTest::addRow("%ssixteen-bit", k)
                << tiled << 2 << 700 << 1 << 2 << 3 << false << false << false << false << -1;
            QTest::addRow("%sa-wide-band", k)
                << tiled << 1 << 6000 << 2 << 7 << 3 << false << false << false << false << -1;
            QTest::addRow("%sopaque-shared-weights", k)
                << tiled << 1 << 1400 << -9 << 2 << 5 << false << true << true << true << -1;
            QTest::addRow("%sopaque-shared-weights-but-one", k)
                << tiled << 1 << 1400 << 3 << 2 << -6 << false << false << true << true << 13;
            QTest::addRow("%sopaque-own-weights", k)
                << tiled << 1 << 700 << 3 << 2 << 5 << false << false << true << false << -1;
        }
    }
    // Takes sampleSeparable() as the reference and checks sampleSeparableRow() against it window
    // by window. Both get the same weights and the same box, and normaliseByTotal is false for the
    // reference, since the row call divides by the weight that lies inside the image.
    void sampleSeparableRowMatchesOneByOne()
    {
        QFETCH(bool, tiled);
        QFETCH(int, depth);
        QFETCH(int, width);
        QFETCH(int, firstColumn);
        QFETCH(int, step);
        QFETCH(int, y0);
        QFETCH(bool, wraps);
        QFETCH(bool, zeroWeights);
        QFETCH(bool, opaque);
        QFETCH(bool, shared);
        QFETCH(int, oddWindow);
        const int height = 40;
        FhImageSPtr image = makeImage(tiled, width, height, depth);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixelF(x, y, float((x * 7 + y * 3) % 256) / 255.0f, float((x ^ y) & 255) / 255.0f,
                                 float(x % 97) / 96.0f,
                                 opaque ? 1.0f : (x % 5 == 0 ? 0.25f : (x % 7 == 0 ? 0.0f : 1.0f)));
        image->setWrapsHorizontally(wraps);
        image->buildLinearTable();
        // Weights of a filter with negative lobes, as the scalers' have.
        const int columns = 14, rows = 14;
        // Enough windows to run past the right edge in every row: the last one starts beyond width
        // + 8. With width 300, first column -9 and step 3 the count is 317 / 3 + 3 = 108, and the
        // last window starts at -9 + 107 x 3 = 312.
        const int count = (width - firstColumn + 8) / step + 3;
        std::vector<int> x0(static_cast<size_t>(count));
        // One block of 14 column weights per window, laid end to end, so the weights of window i
        // begin at i x 14. The row weights are one set for all windows.
        std::vector<float> wx(static_cast<size_t>(count) * columns);
        std::vector<float> wy(static_cast<size_t>(rows));
        for (int i = 0; i < count; ++i) {
            // The cast binds to the index only; the start itself stays signed, as windows may
            // begin left of column 0.
            x0[size_t(i)] = firstColumn + i * step;
            // Shared weights are window 0's for every window but the odd one.
            const int own = !shared || i == oddWindow ? i : 0;
            // The peak of 0.9 is at column 6 and the weight falls by 0.17 a column, down to -0.29
            // at column 13. The last term adds 0, 0.01 or 0.02 by window number modulo 3, so an
            // odd window differs from window 0 only if its number is not a multiple of 3; for 13
            // the term is 0.01.
            for (int c = 0; c < columns; ++c)
                wx[size_t(i) * columns + c] = (zeroWeights && c % 4 == 1)
                                                  ? 0.0f
                                                  : 0.9f - 0.17f * float(std::abs(c - 6)) + 0.01f * float(own % 3);
        }
        for (int j = 0; j < rows; ++j)
            wy[size_t(j)] = (zeroWeights && j == 2) ? 0.0f : 1.0f - 0.15f * float(std::abs(j - 6));
        std::vector<FhColorF> row(static_cast<size_t>(count));
        FhIntBox box;
        const float tolerance = depth != 1 ? 0.0f : 2e-6f;
        const auto near = [tolerance](float a, float b) { return std::fabs(a - b) <= tolerance; };
        // Within a keeping scope, as the scaler samples: each later row of
        // windows takes most of its rows as the one before summed them.
        const FhImage::SampledRowsScope kept;
        // Each band is 14 rows high. The second shares 12 rows with the first and the third shares
        // 11 with the second, while the fourth starts 14 rows after the third and shares none, so
        // both reuse and a fresh start are compared. From y0 = -6 the first three bands begin
        // above the image.
        for (const int top : {y0, y0 + 2, y0 + 5, y0 + 19}) {
            image->sampleSeparableRow(x0.data(), count, top, columns, rows, wx.data(), wy.data(), row.data(),
                                      tiled ? &box : nullptr);
            for (int i = 0; i < count; ++i) {
                const FhColorF one = image->sampleSeparable(x0[size_t(i)], top, columns, rows,
                                                            wx.data() + size_t(i) * columns, wy.data(), false,
                                                            tiled ? &box : nullptr);
                const FhColorF &r = row[size_t(i)];
                if (!(near(r.r, one.r) && near(r.g, one.g) && near(r.b, one.b) && near(r.a, one.a)))
                    QFAIL(qPrintable(QStringLiteral("rows from %1, window %2 at column %3: %4 %5 %6 %7 against %8 %9 %10 %11")
                                         .arg(top)
                                         .arg(i)
                                         .arg(x0[size_t(i)])
                                         .arg(double(r.r), 0, 'g', 9)
                                         .arg(double(r.g), 0, 'g', 9)
                                         .arg(double(r.b), 0, 'g', 9)
                                         .arg(double(r.a), 0, 'g', 9)
                                         .arg(double(one.r), 0, 'g', 9)
                                         .arg(double(one.g), 0, 'g', 9)
                                         .arg(double(one.b), 0, 'g', 9)
                                         .arg(double(one.a), 0, 'g', 9)));
            }
        }
        image->moveLockedRect(box, FhIntBox());
    }

    // In an image of one colour any correctly normalised filter must return that colour, here 0.25
    // to the power 2.2 in linear light. The looser tolerance for red leaves room for 16-bit
    // rounding.
    void sampleFilteredInterpolates()
    {
        FhImage image(8, 8, 2, FhColorF(0.25f, 0.5f, 0.75f, 1.0f));
        image.setFilter(catmullRomKernel, 2.0f);
        const FhColorF c = image.sampleFiltered(3.0f, 4.0f);
        QVERIFY(std::fabs(c.r - std::pow(0.25f, 2.2f)) < 1e-4f);
        QVERIFY(std::fabs(c.a - 1.0f) < 1e-6f);
        // Half a pixel outside the corner: a quarter of the weight lies inside.
        const FhColorF edge = image.sampleFiltered(-0.5f, -0.5f, true);
        // The point lies midway between columns -1 and 0 and between rows -1 and 0. The symmetric
        // kernel puts half of its weight inside on each axis, so dividing by the total gives 0.5 x
        // 0.5 = 0.25, and dividing by the inside weight gives 1.
        QVERIFY(std::fabs(edge.a - 0.25f) < 1e-5f);
        QVERIFY(std::fabs(image.sampleFiltered(-0.5f, -0.5f, false).a - 1.0f) < 1e-5f);
    }

    // One pixel of 2.0 among three of 0 averages to 2.0 / 4 = 0.5. Limiting the bright pixel to 1
    // first would give 0.25, and applying a gamma to float data would change the result too.
    void sampleKernelAverages()
    {
        FhImage image(2, 2, 4, FhColorF(0.0f, 0.0f, 0.0f, 1.0f));
        image.setPixelF(1, 1, 2.0f, 2.0f, 2.0f, 1.0f);
        const float w[4] = {1, 1, 1, 1};
        const FhColorF c = image.sampleKernel(0, 0, 2, 2, w);
        // Float images keep colours above 1 and no limits apply.
        QCOMPARE(c.r, 0.5f);
        QCOMPARE(c.a, 1.0f);
    }

    void flippedAndRotated_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("topLeftGoesTo");
        QTest::newRow("quarter-clockwise-top-right") << false << 1 << 2 << 3 << QPoint(1, 0);
        QTest::newRow("three-quarters-bottom-left") << false << 3 << 2 << 3 << QPoint(0, 2);
        QTest::newRow("half-turn-bottom-right") << false << 2 << 3 << 2 << QPoint(2, 1);
        QTest::newRow("no-turn-stays") << false << 0 << 3 << 2 << QPoint(0, 0);
        QTest::newRow("tiled-quarter-clockwise") << true << 1 << 2 << 3 << QPoint(1, 0);
        QTest::newRow("tiled-three-quarters") << true << 3 << 2 << 3 << QPoint(0, 2);
    }
    // The source is always 3 wide and 2 high, so the expected size swaps for odd turns. The
    // profile and the kind of image must carry over to the result.
    void flippedAndRotated()
    {
        QFETCH(bool, tiled);
        QFETCH(int, turns);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QPoint, topLeftGoesTo);
        FhImageSPtr image = makeImage(tiled, 3, 2, 1);
        paint(image);
        image->setIccProfile("profile");
        FhImageSPtr r = image->rotated(turns);
        QCOMPARE(r->width(), width);
        QCOMPARE(r->height(), height);
        QCOMPARE(r->pixelArgb(topLeftGoesTo.x(), topLeftGoesTo.y()), tag(0, 0));
        QCOMPARE(r->iccProfile(), QByteArray("profile"));
        QCOMPARE(r->isTiled(), tiled);
        // Every pixel lands once: the turned image holds the same pixels.
        QSet<quint32> seen;
        for (int y = 0; y < r->height(); ++y)
            for (int x = 0; x < r->width(); ++x)
                seen.insert(r->pixelArgb(x, y));
        // The 3 x 2 source has six different tags, so six different values in a result of six
        // pixels mean that none was lost or doubled.
        QCOMPARE(seen.size(), 6);
    }

    // One row of two pixels shows that columns are reversed and one column of two shows that rows
    // are, which together make a half turn and not a mirror image.
    void flippedTurnsHalfway()
    {
        FhImageSPtr row = makeImage(false, 2, 1, 1);
        paint(row);
        FhImageSPtr f = row->flipped();
        QCOMPARE(f->pixelArgb(0, 0), tag(1, 0));
        QCOMPARE(f->pixelArgb(1, 0), tag(0, 0));
        FhImageSPtr column = makeImage(false, 1, 2, 1);
        paint(column);
        FhImageSPtr g = column->flipped();
        QCOMPARE(g->pixelArgb(0, 0), tag(0, 1));
        QCOMPARE(g->pixelArgb(0, 1), tag(0, 0));
        // A turn count of 5 is not reduced to 1: the returned image exists, but its pixel reads as
        // 0, which no painted pixel does.
        QVERIFY(!row->rotated(5)->pixelArgb(0, 0));
    }

    void copies_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<bool>("flipRows");
        QTest::addColumn<bool>("mirrorFlag");
        QTest::addColumn<QPoint>("sourceOfTopLeft");
        // Source region is x 500..529, y 510..519 (across tile borders).
        QTest::newRow("straight") << false << false << false << QPoint(500, 510);
        // With flipRows alone the columns are reversed as well, so the top left comes from the
        // last column and row of the region, 500 + 30 - 1 = 529 and 510 + 10 - 1 = 519. Setting
        // the mirror flag too cancels the reversal of the columns.
        QTest::newRow("flip-rows-only-turns-half") << false << true << false << QPoint(529, 519);
        QTest::newRow("both-flags-only-flip-rows") << false << true << true << QPoint(500, 519);
        QTest::newRow("mirror-only") << false << false << true << QPoint(529, 510);
        QTest::newRow("tiled-straight") << true << false << false << QPoint(500, 510);
        QTest::newRow("tiled-turned-half") << true << true << false << QPoint(529, 519);
        QTest::newRow("tiled-rows-flipped") << true << true << true << QPoint(500, 519);
    }
    void copies()
    {
        QFETCH(bool, tiled);
        QFETCH(bool, flipRows);
        QFETCH(bool, mirrorFlag);
        QFETCH(QPoint, sourceOfTopLeft);
        FhImageSPtr source = makeImage(tiled, 600, 600, 1);
        paint(source);
        source->setIccProfile("src");
        // Starts with another size and depth than the source, so the checks below prove that
        // copyFrom() takes both over from the source and does not convert into the old buffer.
        FhImageSPtr target = makeImage(tiled, 1, 1, 2);
        target->copyFrom(source, 500, 510, 30, 10, flipRows, mirrorFlag);
        QCOMPARE(target->width(), 30);
        QCOMPARE(target->height(), 10);
        QCOMPARE(target->bytesPerChannel(), 1);
        QCOMPARE(target->loadState(), 3);
        QCOMPARE(target->iccProfile(), QByteArray("src"));
        QCOMPARE(target->pixelArgb(0, 0), tag(sourceOfTopLeft.x(), sourceOfTopLeft.y()));
        // Columns run backwards exactly when one of the two flags is set. For a straight copy
        // target column 13 is source column 513, and for a reversed one it is 529 - 13 = 516.
        const int dx = (flipRows != mirrorFlag) ? -1 : 1;
        QCOMPARE(target->pixelArgb(13, 0), tag(sourceOfTopLeft.x() + 13 * dx, sourceOfTopLeft.y()));

        // copyRegionFrom keeps the size and places the region.
        FhImageSPtr canvas = makeImage(tiled, 40, 40, 1);
        // Source columns and rows 505 to 524 land on columns 3 to 22 and rows 4 to 23. Column 2 is
        // just left of the region and must still hold the empty fill.
        canvas->copyRegionFrom(source, 505, 505, 20, 20, 3, 4);
        QCOMPARE(canvas->pixelArgb(3, 4), tag(505, 505));
        QCOMPARE(canvas->pixelArgb(22, 23), tag(524, 524));
        QCOMPARE(canvas->pixelArgb(2, 4), 0u);

        // paste clips: negative positions skip source columns and rows.
        FhImageSPtr small = makeImage(tiled, 20, 20, 1);
        FhImageSPtr block = makeImage(false, 600, 600, 1);
        block->copyFrom(source);
        // Position -510 puts source column 510 at column 0, so the 20 columns show 510 to 529 and
        // the 20 rows show 505 to 524. The pasted block is plain in every row, which makes the
        // tiled rows paste between two kinds of image.
        small->paste(-510, -505, block);
        QCOMPARE(small->pixelArgb(0, 0), tag(510, 505));
        QCOMPARE(small->pixelArgb(19, 19), tag(529, 524));
    }

    void partialPanorama_data()
    {
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<QSize>("full");
        QTest::addColumn<QSize>("crop");
        QTest::addColumn<bool>("partial");
        QTest::newRow("no-gpano-sizes") << QSize(4000, 1000) << QSize() << QSize() << false;
        QTest::newRow("same-aspect-as-crop") << QSize(4000, 1000) << QSize(8000, 4000) << QSize(8000, 2000) << true;
        QTest::newRow("crop-equals-full") << QSize(8000, 4000) << QSize(8000, 4000) << QSize(8000, 4000) << false;
        QTest::newRow("size-equals-crop") << QSize(8000, 2000) << QSize(8000, 4000) << QSize(8000, 2000) << true;
        QTest::newRow("other-aspect") << QSize(4000, 2000) << QSize(8000, 4000) << QSize(8000, 2000) << false;
    }
    // An image counts as partial when the crop is smaller than the full panorama and the image has
    // the aspect ratio of the crop. It may have been scaled down: 4000 x 1000 and 8000 x 2000 are
    // both 4 to 1, while 4000 x 2000 is 2 to 1 and does not match.
    void partialPanorama()
    {
        QFETCH(QSize, imageSize);
        QFETCH(QSize, full);
        QFETCH(QSize, crop);
        QFETCH(bool, partial);
        FhImageMeta image;
        image.create(imageSize.width(), imageSize.height(), 1);
        image.metadata()->fullPanoramaSize = full;
        image.metadata()->croppedAreaSize = crop;
        QCOMPARE(image.isPartialPanorama(), partial);
        // This type takes a size without holding pixels, so the pointer is null even for a
        // position inside the image.
        QVERIFY(!image.pixelPointer(0, 0));
    }

    void exifOrientation_data()
    {
        QTest::addColumn<QByteArray>("exif");
        QTest::addColumn<int>("orientation");
        const QByteArray le = QByteArray::fromHex("49492a0008000000" "0100" "1201" "0300" "01000000" "0600" "0000");
        const QByteArray be = QByteArray::fromHex("4d4d002a00000008" "0001" "0112" "0003" "00000001" "0003" "0000");
        const QByteArray none = QByteArray::fromHex("49492a0008000000" "0100" "0f01" "0200" "01000000" "0000" "0000");
        QTest::newRow("no-exif-block") << QByteArray() << 0;
        QTest::newRow("little-endian-tag") << le << 6;
        QTest::newRow("big-endian-tag") << be << 3;
        QTest::newRow("tag-absent") << none << -1;
    }
    // Two results stand for no orientation: 0 when there is no block at all and -1 when there is a
    // block without the tag. Callers have to treat both as unset.
    void exifOrientation()
    {
        QFETCH(QByteArray, exif);
        QFETCH(int, orientation);
        FhImage image;
        image.metadata()->exifBlock = exif;
        QCOMPARE(image.exifOrientation(), orientation);
    }

    // The copy points at the same pixel memory but does not take the profile along. Clearing the
    // first image must only drop its share of that memory; were it freed, the last read through
    // the copy would touch released memory.
    void copyConstructorSharesPixels()
    {
        FhImage a(4, 4, 2, FhColorF(0.5f, 0.5f, 0.5f, 1.0f));
        a.setIccProfile("p");
        FhImage b(a);
        QCOMPARE(b.pixelPointer(0, 0), a.pixelPointer(0, 0));
        QVERIFY(b.iccProfile().isEmpty());
        // One table of the depth for both; a's clearing leaves b's reads whole.
        QVERIFY(b.linearTable() && b.linearTable() == a.linearTable());
        a.clear();
        QCOMPARE(b.pixelF(3, 3).r, 0.5f);
    }

    // Every image of a depth reads through one table of linear values: a
    // table of its own in each image was what a large tour's nodes, each
    // with a few empty images, held most of.
    void linearTableIsOnePerDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("linear");
        QTest::newRow("8-bit") << 1 << 128 << std::pow(128.0 / 255.0, 2.2);
        QTest::newRow("16-bit") << 2 << 40000 << std::pow(40000.0 / 65535.0, 2.2);
    }

    void linearTableIsOnePerDepth()
    {
        QFETCH(int, depth);
        QFETCH(int, value);
        QFETCH(double, linear);
        FhImage first(2, 2, depth, FhColorF(0.0f, 0.0f, 0.0f, 1.0f));
        FhImage second(8, 1, depth, FhColorF(1.0f, 1.0f, 1.0f, 1.0f));
        FhImage empty;
        // An image without pixels still gets the table of its depth, so asking for it does not
        // depend on create() having succeeded.
        empty.create(0, 0, depth, FhColorF());
        QVERIFY(first.linearTable());
        QCOMPARE(second.linearTable(), first.linearTable());
        QCOMPARE(empty.linearTable(), first.linearTable());
        // The table is indexed by the stored integer and scaled by the largest one, so 128 means
        // 128 / 255, about 0.2195 in linear light. Plain reads divide by 256 instead.
        QVERIFY(qAbs(first.linearTable()[value] - linear) < 1e-6);
        // A float image has none.
        FhImage wide(2, 2, 4, FhColorF(0.0f, 0.0f, 0.0f, 1.0f));
        QVERIFY(!wide.linearTable());
    }

    void rowConversions_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("8-bit") << 1;
        QTest::newRow("16-bit") << 2;
        QTest::newRow("float") << 4;
    }
    // Runs the row helpers on one buffer, most of them in place, so each step works on what the
    // one before left behind and the order of the calls matters. The image itself serves only to
    // set the depth.
    void rowConversions()
    {
        QFETCH(int, depth);
        FhImage image(1, 1, depth, FhColorF());
        const double max = depth == 1 ? 255 : (depth == 2 ? 65535 : 1.0);
        // The index counts channels, not bytes, and integer depths drop the fraction: 63.5 is
        // stored as 63.
        auto put = [&](QByteArray &buf, int i, double v) {
            if (depth == 1)
                reinterpret_cast<quint8 *>(buf.data())[i] = quint8(v);
            else if (depth == 2)
                reinterpret_cast<quint16 *>(buf.data())[i] = quint16(v);
            else
                reinterpret_cast<float *>(buf.data())[i] = float(v);
        };
        auto get = [&](const QByteArray &buf, int i) -> double {
            if (depth == 1)
                return reinterpret_cast<const quint8 *>(buf.constData())[i];
            if (depth == 2)
                return reinterpret_cast<const quint16 *>(buf.constData())[i];
            return reinterpret_cast<const float *>(buf.constData())[i];
        };
        // Two pixels of four channels, so indices 3 and 7 are the alphas and index 4 is the red of
        // the second pixel.
        QByteArray row(8 * depth, 0);
        // Pixel 0 half transparent, pixel 1 fully transparent.
        const double half = depth == 4 ? 0.5 : std::floor(max / 2);
        put(row, 0, half);
        put(row, 1, half / 2);
        put(row, 2, 0);
        put(row, 3, half);
        put(row, 4, max);
        put(row, 7, 0);
        QByteArray pre(8 * depth, 0);
        image.premultiplyRow(row.constData(), 2, pre.data());
        QCOMPARE(get(pre, 3), half);
        image.unpremultiplyRow(pre.data(), 2);
        // Integer rounding loses a little on the way: at 8 bits 127 x 127 / 255 is 63, and 63 x
        // 255 / 127 is 126.5, hence the allowance of 1. The transparent pixel has lost its colour
        // for good and must come back as 0, without a division by its alpha.
        QVERIFY(std::fabs(get(pre, 0) - half) <= 1.0);
        QCOMPARE(get(pre, 4), 0.0);
        image.invertRowAlpha(row.data(), 2);
        QCOMPARE(get(row, 7), max);
        // Packing drops the alphas and moves the second pixel up, so its red goes from index 4 to
        // index 3. Expanding moves it back to 4 and writes full alpha. The buffer must keep its
        // full eight channels for that.
        image.packRowRgb(row.data(), 2);
        QCOMPARE(get(row, 3), max);
        image.expandRowRgba(row.data(), 2);
        QCOMPARE(get(row, 4), max);
        QCOMPARE(get(row, 7), max);
        // One-byte channels have no byte order. For the wider ones a swap must change the row, as
        // 32767 with its two bytes exchanged is another number, and a second swap must restore it.
        if (depth > 1) {
            QByteArray once = row;
            image.swapRowBytes(once.data(), 2);
            QVERIFY(once != row);
            image.swapRowBytes(once.data(), 2);
            QCOMPARE(once, row);
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_FhImage)
#include "tst_fhimage.moc"
