// The node road end to end: a generated equirectangular JPEG read, remapped
// into six cube faces and cut into every tile level. The bytes of every tile
// are compared with digests of the road's output, so a change of the
// sampling, the pyramid, the rims or the encoder settings shows here. (The
// digests hold for the libjpeg-turbo build of the project's Debian base; a
// different codec build writes other bytes. Each row keeps one for either
// copy of the remap loops, the AVX2 one and the baseline one, which may round
// a pixel apart.) The faces of the fast sampler are also held against the
// plain tap-by-tap sampler: at most one level apart, which is all that
// summing in another order may change.

#include "cubetilefeed.h"
#include "fhimagemetadata.h"
#include "fhtiledimage.h"
#include "hlvcropplacement.h"
#include "fhenumtables.h"
#include "hlvcubefaces.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"
#include "iccprofiles.h"
#include "imagetiling.h"
#include "tst_tilerfixtures.h"
#include "xfmfastmath.h"
#include "xfmremapworker.h"
#include "../image/formats/jpegtestfiles.h"
#include "../image/formats/pngtestfiles.h"
#include "../support/imagedifference.h"
#include "fhimagereaderwritertiff.h"

#include <lcms2.h>
#include <tiffio.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <functional>
#include <vector>
#include <QtTest>

class TestNodeRoad : public QObject
{
    Q_OBJECT
private slots:
    void tilesUnchanged_data();
    void tilesUnchanged();
    void facesNearReferenceSampler_data();
    void facesNearReferenceSampler();
    void streamedTilesUnchanged_data();
    void streamedTilesUnchanged();
    void fedTilesUnchanged_data();
    void fedTilesUnchanged();
    void fedTilesAsTiler_data();
    void fedTilesAsTiler();
    void streamedFacesAsWholeSource_data();
    void streamedFacesAsWholeSource();
    void streamedRoadFailures_data();
    void streamedRoadFailures();
    void stopReachesTheDecodeBetweenBands_data();
    void stopReachesTheDecodeBetweenBands();
    void damagedDataIsKeptOnEveryRoad_data();
    void damagedDataIsKeptOnEveryRoad();
    void earlyTilesOfUnkeptFacesAreRemoved_data();
    void earlyTilesOfUnkeptFacesAreRemoved();
    void streamedOutTilesAsHeldFaces_data();
    void streamedOutTilesAsHeldFaces();

private:
    // The failure rows' pictures (writeFailureSources), made by the first.
    QTemporaryDir m_failureSources;
    bool m_failureSourcesWritten = false;
};

namespace {

// Waves, a fine grain, sharp-edged checks and thin lines: every stage of the
// road (bicubic sampling, halving, rims, encoding) leaves its mark. Of 16
// bits, the grain goes on below the eighth bit; of floats (depth 4), below
// the sixteenth.
FhTiledImageSPtr generatedPanorama(int w, int h, int depth = 1)
{
    FhTiledImageSPtr image(new FhTiledImage());
    image->create(w, h, depth, FhColorF(0, 0, 0, 1));
    // The waves' sine of each column and cosine of each row, taken once.
    std::vector<double> columnWave(static_cast<size_t>(w), 0.0);
    std::vector<double> rowWave(static_cast<size_t>(h), 0.0);
    for (int x = 0; x < w; ++x)
        columnWave[size_t(x)] = std::sin(x * 0.013);
    for (int y = 0; y < h; ++y)
        rowWave[size_t(y)] = std::cos(y * 0.021);
    for (int y0 = 0; y0 < h; y0 += FhImage::TileEdge) {
        image->lockRowTiles(y0);
        for (int y = y0; y < std::min(h, y0 + FhImage::TileEdge); ++y)
            for (int x = 0; x < w; ++x) {
                uchar *p = image->pixelPointer(x, y, true);
                quint32 k = quint32(x) * 0x9E3779B1u ^ quint32(y) * 0x85EBCA77u;
                k ^= k >> 15;
                k *= 0x2C1B3C6Du;
                k ^= k >> 12;
                const int grain = int(k % 17u) - 8;
                const bool check = ((x >> 5) ^ (y >> 5)) & 1;
                const bool line = x % 64 < 2 || y % 64 < 2;
                const int r = 128 + int(90 * columnWave[size_t(x)] * rowWave[size_t(y)]) + grain;
                const int g = (check ? 200 : 50) + grain;
                const int b = line ? 10 : (x * 255 / w + y * 100 / h) % 256;
                if (depth == 4) {
                    // Floats with fractions no 16-bit sample holds, and
                    // highlights above 1.
                    auto *q = reinterpret_cast<float *>(p);
                    const float fine = float((k >> 16) & 1023u) / 1048576.0f;
                    q[0] = float(std::clamp(r, 0, 255)) / 255.0f + fine;
                    q[1] = float(std::clamp(g, 0, 255)) / 180.0f - fine;
                    q[2] = float(std::clamp(b, 0, 255)) / 255.0f + fine / 2;
                    q[3] = 1.0f;
                    continue;
                }
                if (depth == 2) {
                    auto *q = reinterpret_cast<quint16 *>(p);
                    const int fine = int((k >> 16) & 255u);
                    q[0] = quint16(std::clamp(r, 0, 255) * 256 + fine);
                    q[1] = quint16(std::clamp(g, 0, 255) * 256 + (255 - fine));
                    q[2] = quint16(std::clamp(b, 0, 255) * 256 + fine / 2);
                    q[3] = 65535;
                    continue;
                }
                p[0] = uchar(std::clamp(r, 0, 255));
                p[1] = uchar(std::clamp(g, 0, 255));
                p[2] = uchar(std::clamp(b, 0, 255));
                p[3] = 255;
            }
        image->releaseRowTiles(y0);
    }
    image->setLoadState(FhImage::LoadComplete);
    return image;
}

// Tells whether the faces were rendered from the bands as they came: only
// that road starts its observer.
struct RoadWitness : HlvCubeFaces::FaceTileObserver
{
    bool started = false;
    void start(const std::array<FhTiledImageSPtr, 6> &) override { started = true; }
    void tileDone(int, int, int) override {}
    bool hasWork() const override { return false; }
    void runOne() override {}
    void finish(bool) override {}
};

// Level `level` of two images of one layout holds the same samples.
bool sameSamples(FhTiledImage &a, FhTiledImage &b, int level)
{
    const FhTileLevel *la = a.level(level);
    const FhTileLevel *lb = b.level(level);
    if (!la || !lb || la->width != lb->width || la->height != lb->height || a.bytesPerChannel() != b.bytesPerChannel())
        return false;
    const size_t pixel = size_t(a.bytesPerPixel());
    bool same = true;
    for (int y = 0; y < la->height && same; ++y) {
        if ((y & FhImage::TileMask) == 0) {
            a.lockLevelRowTiles(level, y);
            b.lockLevelRowTiles(level, y);
        }
        for (int x = 0; x < la->width && same; x += FhImage::TileEdge) {
            const uchar *p = a.levelPixelPointer(x, y, level, false);
            const uchar *q = b.levelPixelPointer(x, y, level, false);
            same = p && q && std::memcmp(p, q, size_t(std::min(FhImage::TileEdge, la->width - x)) * pixel) == 0;
        }
        if ((y & FhImage::TileMask) == FhImage::TileMask || y == la->height - 1 || !same) {
            a.releaseLevelRowTiles(level, y);
            b.releaseLevelRowTiles(level, y);
        }
    }
    return same;
}

// "path md5" per tile, sorted by path.
QStringList tileDigests(const QString &folder)
{
    QStringList lines;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        lines << QDir(folder).relativeFilePath(path) + QLatin1Char(' ')
                     + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
    }
    lines.sort();
    return lines;
}

// The file `write` makes at `path`, made once a program for each key and
// copied for every later row that asks for it: the pictures cost more to
// make than most rows take to read them. (Kept on disk: memory the program
// holds would count against the tile budget the roads plan by.)
bool writeOnce(const QString &key, const QString &path, const std::function<bool(const QString &)> &write)
{
    static QTemporaryDir store;
    static QHash<QString, QString> made;
    const auto copy = [](const QString &from, const QString &to) {
        return (!QFileInfo::exists(to) || QFile::remove(to)) && QFile::copy(from, to);
    };
    if (const auto it = made.constFind(key); it != made.cend())
        return copy(*it, path);
    if (!write(path))
        return false;
    const QString kept = store.filePath(QString::number(made.size()));
    if (store.isValid() && copy(path, kept))
        made.insert(key, kept);
    return true;
}

// The generated panorama written as a JPEG (or whatever the suffix names).
bool writeGeneratedPanorama(const QString &fileName, int width)
{
    return writeOnce(QStringLiteral("generated %1 %2").arg(width).arg(QFileInfo(fileName).suffix()), fileName,
                     [width](const QString &path) {
                         FhTiledImageSPtr image = generatedPanorama(width, width / 2);
                         image->writerOptions().insert("quality", 90);
                         return image->save(path);
                     });
}

// The generated panorama in the file layout `kind` names: a JPEG ("jpg",
// "jpg-progressive", grey: "jpg-grey"), a TIFF of strips or tiles
// ("tif-strips", "tif-tiled", 16 bits: "tif-16", float: "tif-float"), a PNG
// ("png", "png-16", "png-interlaced", grey of 16 bits: "png-grey-16"), a
// Photoshop document ("psb", "psb-16"). The file's path, empty when it could
// not be written.
QString writeSourceFile(const QDir &dir, const QString &kind, int width, int height = 0,
                        const std::function<void(FhTiledImage &)> &prepare = {});

// As writeSourceFile, of a file without anything prepared: made once a
// program for each layout and size.
QString writeSourceFileOnce(const QDir &dir, const QString &kind, int width, int height = 0)
{
    const QString path = dir.filePath(QStringLiteral("source.") + kind.section(QLatin1Char('-'), 0, 0));
    if (kind == QLatin1String("jpg") && height == 0)
        return writeGeneratedPanorama(path, width) ? path : QString();
    const bool written = writeOnce(QStringLiteral("source %1 %2 %3").arg(kind).arg(width).arg(height), path,
                                   [&](const QString &made) { return writeSourceFile(dir, kind, width, height) == made; });
    return written ? path : QString();
}

QString writeSourceFile(const QDir &dir, const QString &kind, int width, int height,
                        const std::function<void(FhTiledImage &)> &prepare)
{
    const int depth = kind.endsWith(QLatin1String("-16")) ? 2 : kind.endsWith(QLatin1String("-float")) ? 4 : 1;
    FhTiledImageSPtr image = generatedPanorama(width, height > 0 ? height : width / 2, depth);
    if (prepare)
        prepare(*image);
    const QString suffix = kind.section(QLatin1Char('-'), 0, 0);
    const QString path = dir.filePath(QStringLiteral("source.") + suffix);
    // The test's PNGs are deflated fast and unfiltered: the samples and the
    // layout are what the readers meet; the default's slow search for the
    // smallest file was most of these rows' time.
    auto fastPng = [](PngTestFiles::Spec spec) {
        spec.compressionLevel = 1;
        spec.filtered = false;
        return PngTestFiles::write(spec);
    };
    if ((kind == QLatin1String("png") || kind == QLatin1String("png-16")) && image->iccProfile().isEmpty()
        && !image->metadata()->writePanoramaTags) {
        // As the image writer writes it: RGBA of 8 or 16 bits, not interlaced.
        QByteArray rows;
        rows.reserve(qsizetype(image->width()) * image->height() * 4 * depth);
        for (int y0 = 0; y0 < image->height(); y0 += FhImage::TileEdge) {
            image->lockRowTiles(y0);
            for (int y = y0; y < std::min(image->height(), y0 + FhImage::TileEdge); ++y)
                for (int x = 0; x < image->width(); ++x) {
                    const uchar *p = image->pixelPointer(x, y, false);
                    for (int c = 0; c < 4; ++c) {
                        if (depth == 2) {
                            const quint16 v = reinterpret_cast<const quint16 *>(p)[c];
                            rows.append(char(v >> 8)).append(char(v & 255));
                        } else {
                            rows.append(char(p[c]));
                        }
                    }
                }
            image->releaseRowTiles(y0);
        }
        PngTestFiles::Spec spec;
        spec.width = image->width();
        spec.height = image->height();
        spec.bitDepth = 8 * depth;
        spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        spec.rows = rows;
        const QByteArray bytes = fastPng(spec);
        QFile f(path);
        return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
    }
    if (kind == QLatin1String("jpg-grey") || kind == QLatin1String("png-grey-16")) {
        // One channel: the picture's green, which has the grain and the checks.
        QByteArray rows;
        for (int y0 = 0; y0 < image->height(); y0 += FhImage::TileEdge) {
            image->lockRowTiles(y0);
            for (int y = y0; y < std::min(image->height(), y0 + FhImage::TileEdge); ++y)
                for (int x = 0; x < image->width(); ++x) {
                    const uchar *p = image->pixelPointer(x, y, false);
                    if (depth == 2) {
                        const quint16 v = reinterpret_cast<const quint16 *>(p)[1];
                        rows.append(char(v >> 8)).append(char(v & 255));
                    } else {
                        rows.append(char(p[1]));
                    }
                }
            image->releaseRowTiles(y0);
        }
        QByteArray bytes;
        if (suffix == QLatin1String("jpg")) {
            bytes = JpegTestFiles::encodeWith(image->width(), image->height(), 1, rows, [](jpeg_compress_struct &cinfo) {
                jpeg_set_quality(&cinfo, 90, TRUE);
            });
        } else {
            PngTestFiles::Spec spec;
            spec.width = image->width();
            spec.height = image->height();
            spec.bitDepth = 16;
            spec.colorType = PNG_COLOR_TYPE_GRAY;
            spec.rows = rows;
            bytes = fastPng(spec);
        }
        QFile f(path);
        return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
    }
    if (kind == QLatin1String("jpg-progressive") || kind == QLatin1String("png-interlaced")) {
        const QImage rgb = image->toQImage().convertToFormat(QImage::Format_RGB888);
        QByteArray rows;
        for (int y = 0; y < rgb.height(); ++y)
            rows.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
        QByteArray bytes;
        if (suffix == QLatin1String("jpg")) {
            bytes = JpegTestFiles::encodeWith(rgb.width(), rgb.height(), 3, rows, [](jpeg_compress_struct &cinfo) {
                jpeg_set_quality(&cinfo, 90, TRUE);
                jpeg_simple_progression(&cinfo);
            });
        } else {
            PngTestFiles::Spec spec;
            spec.width = rgb.width();
            spec.height = rgb.height();
            spec.interlaced = true;
            spec.rows = rows;
            bytes = fastPng(spec);
        }
        QFile f(path);
        return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
    }
    image->writerOptions().insert("quality", 90);
    if (suffix == QLatin1String("tif")) {
        // Strips of 512 rows, or 512 x 512 tiles; compressed, as photos are.
        image->writerOptions().insert(FhTiffOptions::compress, QStringLiteral("lzw"));
        if (kind != QLatin1String("tif-tiled"))
            image->writerOptions().insert(FhTiffOptions::saveAsStrip, true);
    }
    return image->save(path) ? path : QString();
}

// The faces by the road through the whole decoded source and its pyramid.
int wholeSourceFaces(HlvPanorama &panorama, const QString &source, int faceSize, float levelPitch)
{
    FhTiledImageSPtr image(new FhTiledImage());
    if (!image->load(source))
        return -1;
    panorama.setPanoramaType(HlvPanorama::TypeEquirectangular);
    panorama.setPrimaryImage(image);
    panorama.buildPyramids(FhProgressSPtr());
    return HlvCubeFaces::renderCubeFaces(panorama, FhProgressSPtr(), faceSize, levelPitch, 0.0f);
}

// The pictures the failure rows read, written once for them all into
// folder: the generated panorama as a JPEG, a PNG and a TIFF of strips, the
// JPEG and the PNG cut in half, and TIFFs of Deflate strips and of Deflate
// tiles whose stream header halfway down is overwritten.
void writeFailureSources(const QString &folder)
{
    const QDir dir(folder);
    {
        QVERIFY(writeGeneratedPanorama(dir.filePath("source.jpg"), 2048));
        QFile whole(dir.filePath("source.jpg"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(dir.filePath("cut.jpg"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(whole.size() / 2));
    }
    {
        const QString png = writeSourceFileOnce(dir, QStringLiteral("png"), 2048);
        QFile whole(png);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(dir.filePath("cut.png"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(whole.size() / 2));
    }
    QVERIFY(!writeSourceFileOnce(dir, QStringLiteral("tif-strips"), 2048).isEmpty());
    // The stream header of a Deflate strip or tile halfway down the picture
    // overwritten: it does not inflate.
    for (const bool tiled : {false, true}) {
        FhTiledImageSPtr image = generatedPanorama(2048, 1024);
        image->writerOptions().insert(FhTiffOptions::compress, QStringLiteral("deflate"));
        image->writerOptions().insert(FhTiffOptions::saveAsStrip, !tiled);
        const QString name = dir.filePath(tiled ? "damaged-tiles.tif" : "damaged-strips.tif");
        QVERIFY(image->save(name));
        quint64 offset = 0;
        {
            TIFF *handle = TIFFOpen(QFile::encodeName(name).constData(), "r");
            QVERIFY(handle);
            uint64_t *offsets = nullptr;
            const uint32_t count = tiled ? TIFFNumberOfTiles(handle) : TIFFNumberOfStrips(handle);
            TIFFGetField(handle, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets);
            QVERIFY(offsets && count >= 2);
            offset = offsets[count / 2];
            TIFFClose(handle);
        }
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(qint64(offset)));
        f.write(QByteArray(16, char(0xff)));
    }
}

// Every tile level of the faces cut into folder/tiles; the md5 over the
// sorted "path md5" lines, which are shown when they are not the digest.
// The plan and the cut of a node's cube tiles under a folder.
struct TilerSetUp
{
    TilePlan plan;
    TileSetLayout layout;
};

TilerSetUp tilerSetUp(const QString &folder, int faceSize, int tileSize)
{
    TilerSetUp setUp;
    setUp.layout.tileSize = tileSize;
    setUp.layout.levels = TileSettings::levelSizes(QSize(faceSize, faceSize), tileSize, {});
    setUp.plan.overlap = 1;
    setUp.plan.quality = 85;
    setUp.plan.fileNamePattern = folder + QStringLiteral("/tiles/%s/l%l/%y/%x.jpg");
    return setUp;
}

QString tilerDigest(ImageTiling &tiler, const HlvPanorama &input, const QString &folder, const QString &digest,
                    const FedCubeLevels &fed = {})
{
    if (!tiler.tileCube(input, FhProgressSPtr(), FhProgressSPtr(), fed))
        return QStringLiteral("tiling failed");
    const QStringList lines = tileDigests(folder + QStringLiteral("/tiles"));
    if (lines.isEmpty())
        return QStringLiteral("no tiles");
    const QString all = QString::fromLatin1(
        QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Md5).toHex());
    if (all != digest)
        qWarning().noquote() << "tile digests:\n" << lines.join(QLatin1Char('\n'));
    return all;
}

// The fetched digest of the copy of the remap loops that runs here.
QString expectedDigest()
{
    QFETCH(QString, vectorDigest);
    QFETCH(QString, baselineDigest);
    return XfmFastMath::vectorClonesRun() ? vectorDigest : baselineDigest;
}

QString cubeTilesDigest(const QSharedPointer<HlvPanorama> &panorama, const QString &folder, int faceSize,
                        int tileSize, const QString &digest)
{
    const TilerSetUp setUp = tilerSetUp(folder, faceSize, tileSize);
    TilerFixtures::CutTiling tiler(setUp.plan, setUp.layout);
    return tilerDigest(tiler, *panorama, folder, digest);
}

} // namespace

void TestNodeRoad::tilesUnchanged_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("tileSize");
    // The digest of the tiles where the remap loops run their AVX2 copy, and
    // where they run the baseline one.
    QTest::addColumn<QString>("vectorDigest");
    QTest::addColumn<QString>("baselineDigest");
    // Whether the source is large enough (4 MiB) that the reader splits its bands.
    QTest::addColumn<bool>("splitsInBands");
    // For the fed road: whether small faces build their pyramids tile by tile
    // while they are rendered (else after the last block, as larger faces do).
    QTest::addColumn<bool>("levelsByTile");
    // Many tiles per face (rims from the neighbouring faces and from inside
    // the level), three levels.
    QTest::newRow("face-256-tiles-100") << 1024 << 256 << 100 << QStringLiteral("a99eed589674757162aeee0304aa57b7")
                                        << QStringLiteral("dc77fa25e63e23db460746ac4f493510") << false << true;
    // A face larger than one image tile (512), tiles of the benchmark's size.
    // (One tile of it changed when windows past a block's conversion budget
    // began to be summed as from the cache; before, they depended on what
    // the worker's cache held from earlier blocks.)
    QTest::newRow("face-1100-tiles-510") << 4400 << 1100 << 510 << QStringLiteral("60ead46dce49b8831caf9f906946391f")
                                         << QStringLiteral("e95e8cfb43d09f98dcf94617849a6872") << false << true;
    // A source large enough that its bands decode side by side (the reader splits files
    // of 4 MiB and more), handed on to the streamed faces as they come.
    QTest::newRow("bands-side-by-side") << 6400 << 1600 << 510 << QStringLiteral("978114d8c1f90866df2692462628f41c")
                                        << QStringLiteral("67e0e456f2b66dc9f24998c4e6122438") << true << true;
}

void TestNodeRoad::tilesUnchanged()
{
    QFETCH(int, width);
    QFETCH(int, faceSize);
    QFETCH(int, tileSize);
    const QString digest = expectedDigest();
    QTemporaryDir dir;
    const QString source = dir.filePath("source.jpg");
    QVERIFY(writeGeneratedPanorama(source, width));
    auto panorama = QSharedPointer<HlvPanorama>::create();
    QCOMPARE(wholeSourceFaces(*panorama, source, faceSize, 0.0f), 0);
    panorama->setPanoramaType(HlvPanorama::TypeCubeFaces);
    QCOMPARE(cubeTilesDigest(panorama, dir.path(), faceSize, tileSize, digest), digest);
}

void TestNodeRoad::facesNearReferenceSampler_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("faceSize");
    // The source's projection, its horizontal field of view and the levelling.
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<float>("roll");
    constexpr int equirectangular = HlvPanorama::TypeEquirectangular;
    constexpr int cylinder = HlvPanorama::TypeCylindrical;
    QTest::newRow("same-scale") << 2048 << 512 << equirectangular << 360.0 << 0.0f << 0.0f;
    // Faces smaller than the source asks for: the pyramid level is read.
    QTest::newRow("downscaled") << 4096 << 600 << equirectangular << 360.0 << 0.0f << 0.0f;
    // Faces larger than the source gives: windows overlap much.
    QTest::newRow("upscaled") << 1024 << 700 << equirectangular << 360.0 << 0.0f << 0.0f;
    // Levelled: every face row crosses the source's rows at a slant.
    QTest::newRow("levelled") << 2048 << 512 << equirectangular << 360.0 << 12.0f << -7.0f;
    // A cylinder round the circle, and one of a part of it (taps past its
    // edges are left out, the faces' rims are blended).
    QTest::newRow("cylinder") << 2048 << 512 << cylinder << 360.0 << 0.0f << 0.0f;
    QTest::newRow("partial-cylinder") << 1536 << 512 << cylinder << 200.0 << 0.0f << 0.0f;
}

void TestNodeRoad::facesNearReferenceSampler()
{
    QFETCH(int, width);
    QFETCH(int, faceSize);
    QFETCH(int, type);
    QFETCH(double, hfov);
    QFETCH(float, pitch);
    QFETCH(float, roll);
    auto faces = [&](bool reference) {
        auto panorama = QSharedPointer<HlvPanorama>::create();
        FhTiledImageSPtr image = generatedPanorama(width, width / 2);
        panorama->setPanoramaType(type);
        panorama->cylinderHfov = hfov;
        panorama->setPrimaryImage(image);
        panorama->buildPyramids(FhProgressSPtr());
        XfmRemapWorker::setReferenceSampling(reference);
        const int result = HlvCubeFaces::renderCubeFaces(*panorama, FhProgressSPtr(), faceSize, pitch, roll);
        XfmRemapWorker::setReferenceSampling(false);
        QList<QImage> images;
        if (result == 0)
            for (int i = 0; i < 6; ++i)
                images << panorama->faces[size_t(i)]->toQImage().convertToFormat(QImage::Format_ARGB32);
        return images;
    };
    const QList<QImage> fast = faces(false);
    const QList<QImage> plain = faces(true);
    QCOMPARE(fast.size(), 6);
    QCOMPARE(plain.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(fast[i].size(), QSize(faceSize, faceSize));
        const int worst = maxChannelDifference(fast[i], plain[i], true);
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("face %1 differs by %2").arg(i).arg(worst)));
    }
}

// The faces rendered from the file while it is decoded in bands give the
// same tiles, to the byte, as the road through the whole source.
void TestNodeRoad::streamedTilesUnchanged_data()
{
    tilesUnchanged_data();
}

void TestNodeRoad::streamedTilesUnchanged()
{
    QFETCH(int, width);
    QFETCH(int, faceSize);
    QFETCH(int, tileSize);
    const QString digest = expectedDigest();
    QTemporaryDir dir;
    const QString source = dir.filePath("source.jpg");
    QVERIFY(writeGeneratedPanorama(source, width));
    QFETCH(bool, splitsInBands);
    QCOMPARE(QFileInfo(source).size() >= (4 << 20), splitsInBands);
    // A block that read outside the bands it was given would be redone from
    // the whole source with this warning: the bands must suffice.
    QTest::failOnWarning(QRegularExpression("outside its source bands"));
    auto panorama = QSharedPointer<HlvPanorama>::create();
    QCOMPARE(HlvCubeFaces::renderCubeFacesFromFile(*panorama, source, FhProgressSPtr(), faceSize, 0.0f, 0.0f), 0);
    QCOMPARE(panorama->panoramaType(), int(HlvPanorama::TypeCubeFaces));
    QCOMPARE(cubeTilesDigest(panorama, dir.path(), faceSize, tileSize, digest), digest);
}
// The tiles written while the faces are rendered (every level, the faces'
// pyramids and smaller levels made as each face is whole) are the same
// files as the tiler's alone.
void TestNodeRoad::fedTilesUnchanged_data()
{
    tilesUnchanged_data();
    QTest::newRow("levels-after-the-last-block")
        << 4400 << 1100 << 510 << QStringLiteral("60ead46dce49b8831caf9f906946391f")
        << QStringLiteral("e95e8cfb43d09f98dcf94617849a6872") << false << false;
}

void TestNodeRoad::fedTilesUnchanged()
{
    QFETCH(int, width);
    QFETCH(int, faceSize);
    QFETCH(int, tileSize);
    const QString digest = expectedDigest();
    QTemporaryDir dir;
    const QString source = dir.filePath("source.jpg");
    QVERIFY(writeGeneratedPanorama(source, width));
    QTest::failOnWarning(QRegularExpression("outside its source bands"));
    const TilerSetUp setUp = tilerSetUp(dir.path(), faceSize, tileSize);
    TilerFixtures::CutTiling tiler(setUp.plan, setUp.layout);
    CubeTileFeed feed(tiler);
    QFETCH(bool, levelsByTile);
    if (!levelsByTile)
        feed.setTileByTileLevelBytes(0);
    auto panorama = QSharedPointer<HlvPanorama>::create();
    QCOMPARE(HlvCubeFaces::renderCubeFacesFromFile(*panorama, source, FhProgressSPtr(), faceSize, 0.0f, 0.0f, &feed),
             0);
    // Every tile is on disk before the tiler starts, and the run is marked
    // unfinished until the tiler has had its turn.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(feed.written().faces[size_t(i)], FhImageSPtr(panorama->faces[size_t(i)]));
    QVERIFY(QFileInfo::exists(tiler.incompleteMarkerName()));
    QVERIFY(QFileInfo::exists(
        dir.filePath(QStringLiteral("tiles/f/l%1/0/0.jpg").arg(tiler.layout().levels.size() - 1))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("tiles/d/l0/0/0.jpg"))));
    QCOMPARE(tilerDigest(tiler, *panorama, dir.path(), digest, feed.takeWritten()), digest);
    QVERIFY(!QFileInfo::exists(tiler.incompleteMarkerName()));
    QVERIFY(!feed.written().faces[0]);
}

// Tiler settings the fed road must follow as the tiler does: the same files
// (with and without the feed), and nothing the tiler would not write.
void TestNodeRoad::fedTilesAsTiler_data()
{
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("embedded");
    QTest::addColumn<int>("preview");
    // Whether the feed makes the preview strip beside its last tiles.
    QTest::addColumn<bool>("stripBeside");
    // The smallest level is embedded in the player's file and written only
    // as the preview strip, which the tiler makes after the feed.
    QTest::newRow("embedded-level-preview") << 600 << 256 << 1 << QList<int>() << 1
                                            << int(ImageTiling::PreviewColor) << false;
    // Tiles without a rim.
    QTest::newRow("no-overlap") << 600 << 256 << 0 << QList<int>() << 0 << int(ImageTiling::PreviewNone) << false;
    // Level widths that are not halvings: scaled from the level before.
    QTest::newRow("explicit-widths") << 600 << 256 << 1 << QList<int>{600, 420, 200} << 0
                                     << int(ImageTiling::PreviewNone) << false;
    // A first level smaller than the faces: the tiler alone scales it.
    QTest::newRow("first-level-smaller") << 600 << 256 << 1 << QList<int>{500, 250} << 0
                                         << int(ImageTiling::PreviewNone) << false;
    // The strip made from the source's small level while the feed's last
    // tiles are written is the one the tiler makes after them.
    QTest::newRow("strip-beside-the-tiles") << 600 << 256 << 1 << QList<int>() << 0
                                            << int(ImageTiling::PreviewColor) << true;
    QTest::newRow("embedded-level-strip-beside-the-tiles") << 600 << 256 << 1 << QList<int>() << 1
                                                           << int(ImageTiling::PreviewColor) << true;
    QTest::newRow("grey-strip-beside-the-tiles") << 600 << 256 << 1 << QList<int>() << 0
                                                 << int(ImageTiling::PreviewGrayscale) << true;
    QTest::newRow("blurred-strip-beside-the-tiles") << 600 << 256 << 1 << QList<int>() << 0
                                                    << int(ImageTiling::PreviewBlur) << true;
}

void TestNodeRoad::fedTilesAsTiler()
{
    QFETCH(int, faceSize);
    QFETCH(int, tileSize);
    QFETCH(int, overlap);
    QFETCH(QList<int>, widths);
    QFETCH(int, embedded);
    QFETCH(int, preview);
    QFETCH(bool, stripBeside);
    QTemporaryDir dir;
    const QString source = dir.filePath("source.jpg");
    QVERIFY(writeGeneratedPanorama(source, 2400));
    QTest::failOnWarning(QRegularExpression("outside its source bands"));
    bool stripFromFeed = false;
    auto road = [&](const QString &folder, bool fed) {
        TilerSetUp setUp = tilerSetUp(folder, faceSize, tileSize);
        setUp.plan.overlap = overlap;
        if (!widths.isEmpty())
            setUp.layout.levels = TileSettings::levelSizes(QSize(faceSize, faceSize), tileSize, widths);
        setUp.plan.embeddedLevelCount = embedded;
        setUp.plan.previewType = preview;
        TilerFixtures::CutTiling tiler(setUp.plan, setUp.layout);
        CubeTileFeed feed(tiler);
        feed.setWritesPreview(stripBeside);
        auto panorama = QSharedPointer<HlvPanorama>::create();
        if (HlvCubeFaces::renderCubeFacesFromFile(*panorama, source, FhProgressSPtr(), faceSize, 0.0f, 0.0f,
                                                  fed ? &feed : nullptr)
            != 0)
            return QStringList{QStringLiteral("faces failed")};
        if (fed)
            stripFromFeed = bool(feed.written().strip);
        if (!tiler.tileCube(*panorama, FhProgressSPtr(), FhProgressSPtr(), feed.takeWritten()))
            return QStringList{QStringLiteral("tiling failed")};
        return tileDigests(folder + QStringLiteral("/tiles"));
    };
    QStringList plain = road(dir.filePath("plain"), false);
    QStringList fed = road(dir.filePath("fed"), true);
    QVERIFY(plain.size() > 6);
    // The preview strip carries the time it was written: its pixels are compared.
    const QString strip = QStringLiteral("p/l0/0/0.jpg");
    auto withoutStrip = [&](QStringList &lines) {
        return lines.removeIf([&](const QString &line) { return line.startsWith(strip + QLatin1Char(' ')); });
    };
    QCOMPARE(withoutStrip(fed), withoutStrip(plain));
    QCOMPARE(fed, plain);
    if (preview != ImageTiling::PreviewNone) {
        const QImage a(dir.filePath("plain/tiles/" + strip));
        QVERIFY(!a.isNull());
        QCOMPARE(QImage(dir.filePath("fed/tiles/" + strip)), a);
    }
    QCOMPARE(stripFromFeed, stripBeside);
    if (stripBeside) {
        QFile early(dir.filePath("fed/tiles/" + strip));
        QFile late(dir.filePath("plain/tiles/" + strip));
        QVERIFY(early.open(QIODevice::ReadOnly) && late.open(QIODevice::ReadOnly));
        QCOMPARE(early.readAll(), late.readAll());
    }
}

void TestNodeRoad::streamedFacesAsWholeSource_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("faceSize");
    // The source file's layout (writeSourceFile).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<float>("levelPitch");
    // Whether the faces come of the bands as they are decoded (else of the
    // whole decoded source).
    QTest::addColumn<bool>("inBands");
    QTest::newRow("streamed") << 2048 << 512 << QStringLiteral("jpg") << 0.0f << true;
    // A levelled horizon moves every block's rows (and the poles' bands).
    QTest::newRow("streamed-levelled") << 2048 << 512 << QStringLiteral("jpg") << 12.5f << true;
    // Faces too small for the full source read its pyramid: whole source.
    QTest::newRow("downscaled-whole-source") << 4096 << 600 << QStringLiteral("jpg") << 0.0f << false;
    // Read whole first (its coefficients), then handed on band by band.
    QTest::newRow("jpeg-progressive") << 2048 << 512 << QStringLiteral("jpg-progressive") << 0.0f << true;
    // TIFF strips and tiles decoded a few bands ahead of the faces.
    QTest::newRow("tiff-strips") << 2048 << 512 << QStringLiteral("tif-strips") << 0.0f << true;
    QTest::newRow("tiff-tiled") << 2048 << 512 << QStringLiteral("tif-tiled") << 12.5f << true;
    QTest::newRow("tiff-16-bit") << 2048 << 512 << QStringLiteral("tif-16") << 0.0f << true;
    // PNG rows as they are read; an interlaced one read whole first.
    QTest::newRow("png") << 1024 << 256 << QStringLiteral("png") << 0.0f << true;
    QTest::newRow("png-16-bit") << 1024 << 256 << QStringLiteral("png-16") << 0.0f << true;
    QTest::newRow("png-interlaced") << 1024 << 256 << QStringLiteral("png-interlaced") << 0.0f << true;
    // Float samples, sampled as they are; grey files read as colour.
    QTest::newRow("tiff-float") << 2048 << 512 << QStringLiteral("tif-float") << 0.0f << true;
    QTest::newRow("tiff-float-levelled") << 2048 << 512 << QStringLiteral("tif-float") << 12.5f << true;
    QTest::newRow("jpeg-grey") << 2048 << 512 << QStringLiteral("jpg-grey") << 0.0f << true;
    QTest::newRow("png-grey-16-bit") << 1024 << 256 << QStringLiteral("png-grey-16") << 0.0f << true;
    // Photoshop's planes, their rows decoded a window of bands at a time.
    QTest::newRow("photoshop") << 2048 << 512 << QStringLiteral("psb") << 0.0f << true;
    QTest::newRow("photoshop-16-bit-levelled") << 2048 << 512 << QStringLiteral("psb-16") << 12.5f << true;
}

void TestNodeRoad::streamedFacesAsWholeSource()
{
    QFETCH(int, width);
    QFETCH(int, faceSize);
    QFETCH(QString, kind);
    QFETCH(float, levelPitch);
    QFETCH(bool, inBands);
    QTemporaryDir dir;
    const QString source = writeSourceFileOnce(QDir(dir.path()), kind, width);
    QVERIFY(!source.isEmpty());
    auto whole = QSharedPointer<HlvPanorama>::create();
    QCOMPARE(wholeSourceFaces(*whole, source, faceSize, levelPitch), 0);

    QTest::failOnWarning(QRegularExpression("outside its source bands"));
    auto streamed = QSharedPointer<HlvPanorama>::create();
    RoadWitness witness;
    QCOMPARE(HlvCubeFaces::renderCubeFacesFromFile(*streamed, source, FhProgressSPtr(), faceSize, levelPitch, 0.0f,
                                                   &witness),
             0);
    QCOMPARE(witness.started, inBands);
    for (int i = 0; i < 6; ++i) {
        const FhTiledImageSPtr a = whole->faces[size_t(i)];
        const FhTiledImageSPtr b = streamed->faces[size_t(i)];
        QVERIFY(b);
        QCOMPARE(b->bytesPerChannel(), a->bytesPerChannel());
        QCOMPARE(b->levelSizes(), a->levelSizes());
        QCOMPARE(b->hasPyramid(), a->hasPyramid());
        QCOMPARE(b->iccProfile(), a->iccProfile());
        // Sample for sample, at the faces' depth.
        for (int level = 0; level < a->levelCount(); ++level)
            QVERIFY2(sameSamples(*a, *b, level), qPrintable(QStringLiteral("face %1 level %2").arg(i).arg(level)));
    }
}

void TestNodeRoad::streamedRoadFailures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("streamOut");
    // Cut inside the entropy data: rows past the cut are not passed off as
    // the photo, as with the whole-source road.
    QTest::newRow("truncated-jpeg") << QStringLiteral("cut.jpg") << false << 99 << false;
    QTest::newRow("missing-file") << QStringLiteral("none.jpg") << false << 99 << false;
    QTest::newRow("cancelled") << QStringLiteral("source.jpg") << true << 10 << false;
    // Faces streamed out and let go on the way: nothing they wrote stays.
    QTest::newRow("truncated-streamed-out") << QStringLiteral("cut.jpg") << false << 99 << true;
    QTest::newRow("cancelled-streamed-out") << QStringLiteral("source.jpg") << true << 10 << true;
    // Damaged data met in a band of a TIFF or PNG read as it goes: the
    // reader's error fails the run.
    QTest::newRow("damaged-tiff-strips-streamed-out") << QStringLiteral("damaged-strips.tif") << false << 99 << true;
    QTest::newRow("damaged-tiff-tiles") << QStringLiteral("damaged-tiles.tif") << false << 99 << false;
    QTest::newRow("truncated-png-streamed-out") << QStringLiteral("cut.png") << false << 99 << true;
    QTest::newRow("cancelled-tiff") << QStringLiteral("source.tif") << true << 10 << true;
}

void TestNodeRoad::streamedRoadFailures()
{
    QFETCH(QString, file);
    QFETCH(bool, cancel);
    QFETCH(int, result);
    QFETCH(bool, streamOut);
    if (!m_failureSourcesWritten) {
        writeFailureSources(m_failureSources.path());
        if (QTest::currentTestFailed())
            return;
        m_failureSourcesWritten = true;
    }
    QTemporaryDir dir;
    FhProgressSPtr progress(new FhProgress());
    progress->setCanceled(cancel);
    auto panorama = QSharedPointer<HlvPanorama>::create();
    // Tiles written early from faces that are not handed back do not count
    // as written: the tiler would write them all again.
    // (Streamed out, the faces need a pyramid: more than one image tile.)
    const int faceSize = streamOut ? 1024 : 512;
    const TilerSetUp setUp = tilerSetUp(dir.path(), faceSize, 510);
    TilerFixtures::CutTiling tiler(setUp.plan, setUp.layout);
    CubeTileFeed feed(tiler);
    if (streamOut)
        feed.setReleaseFaceBytes(0);
    QCOMPARE(HlvCubeFaces::renderCubeFacesFromFile(*panorama, QDir(m_failureSources.path()).filePath(file), progress,
                                                   faceSize, 0.0f, 0.0f, &feed),
             result);
    QCOMPARE(feed.releasesFaces(), streamOut);
    for (int i = 0; i < 6; ++i)
        QVERIFY(!feed.written().faces[size_t(i)]);
    // No tile is left (the run's unfinished-marker says it did not end).
    QStringList left;
    for (QDirIterator it(dir.filePath(QStringLiteral("tiles")), {QStringLiteral("*.jpg")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        left << it.next();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

void TestNodeRoad::stopReachesTheDecodeBetweenBands_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("streamOut");
    // A small JPEG is decoded row by row, a large one band by band on
    // several threads.
    QTest::newRow("jpeg") << QStringLiteral("jpg") << 4096 << false;
    QTest::newRow("jpeg-in-bands") << QStringLiteral("jpg") << 8192 << false;
    QTest::newRow("jpeg-in-bands-streamed-out") << QStringLiteral("jpg") << 8192 << true;
    QTest::newRow("tiff-strips") << QStringLiteral("tif-strips") << 4096 << false;
    QTest::newRow("tiff-tiled") << QStringLiteral("tif-tiled") << 4096 << false;
    QTest::newRow("png") << QStringLiteral("png") << 4096 << false;
}

// A run stopped while its picture is decoded band by band: the decode
// itself stops after the band it is in, instead of reading the rest of the
// file before the run can end. Its sink shows how far it got: no further
// than half of the picture's bands.
void TestNodeRoad::stopReachesTheDecodeBetweenBands()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(bool, streamOut);
    QTemporaryDir dir;
    HlvCubeFaces::StreamedSource source;
    source.fileName = writeSourceFileOnce(QDir(dir.path()), kind, width);
    QVERIFY(!source.fileName.isEmpty());
    source.decodeProgress = FhProgressSPtr::create();
    source.decodeProgress->setMaximum(0);
    FhProgressSPtr progress(new FhProgress());
    progress->setCanceled(true);
    auto panorama = QSharedPointer<HlvPanorama>::create();
    // (Faces that need no level of the picture's pyramid: the streamed road.)
    const int faceSize = width / 4;
    const TilerSetUp setUp = tilerSetUp(dir.path(), faceSize, 510);
    TilerFixtures::CutTiling tiler(setUp.plan, setUp.layout);
    CubeTileFeed feed(tiler);
    if (streamOut)
        feed.setReleaseFaceBytes(0);
    QCOMPARE(HlvCubeFaces::renderCubeFacesFromFile(*panorama, source, progress, faceSize, 0.0f, 0.0f, &feed), 10);
    const FhProgressSPtr &decode = source.decodeProgress;
    QVERIFY(decode->isCanceled());
    QVERIFY2(decode->label().contains(QFileInfo(source.fileName).fileName()), "the decode was given its sink");
    QVERIFY2(decode->value() <= decode->maximum() / 2,
             qPrintable(QStringLiteral("decoded to %1 of %2").arg(decode->value()).arg(decode->maximum())));
}

void TestNodeRoad::damagedDataIsKeptOnEveryRoad_data()
{
    // How the middle of the file's scan is damaged: "marker" puts a restart
    // marker the file never announced there, "bits" flips a few bits (codes
    // that may still add up to every block, which the band index then takes),
    // "bytes" overwrites a run of bytes; "none" leaves the file sound.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("fed");
    QTest::addColumn<bool>("streamOut");
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("width");
    QTest::newRow("bands") << QStringLiteral("marker") << false << false << 512 << 2048;
    QTest::newRow("fed-faces-held") << QStringLiteral("marker") << true << false << 512 << 2048;
    QTest::newRow("fed-faces-streamed-out") << QStringLiteral("marker") << true << true << 1024 << 2048;
    // Small faces read a smaller level of the source: its whole pyramid.
    QTest::newRow("whole-source") << QStringLiteral("marker") << false << false << 128 << 2048;
    QTest::newRow("sound-file") << QStringLiteral("none") << true << false << 512 << 2048;
    // Files large enough (4 MiB) to be decoded in bands side by side.
    QTest::newRow("large-file") << QStringLiteral("marker") << false << false << 2048 << 8192;
    QTest::newRow("large-file-flipped-bits") << QStringLiteral("bits") << false << false << 2048 << 8192;
    QTest::newRow("large-file-flipped-bits-streamed-out") << QStringLiteral("bits") << true << true << 2048 << 8192;
    QTest::newRow("large-file-overwritten-bytes") << QStringLiteral("bytes") << true << false << 2048 << 8192;
}

// What the decoder recovered from is handed back with the faces on every
// road, for the caller to say; a sound file hands back nothing.
void TestNodeRoad::damagedDataIsKeptOnEveryRoad()
{
    QFETCH(QString, damage);
    QFETCH(bool, fed);
    QFETCH(bool, streamOut);
    QFETCH(int, faceSize);
    QFETCH(int, width);
    QTemporaryDir dir;
    const QString file = dir.filePath("source.jpg");
    QVERIFY(writeGeneratedPanorama(file, width));
    QString said;
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray jpeg = f.readAll();
        const qsizetype scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
        const qsizetype middle = scan + (jpeg.size() - scan) / 2;
        if (damage == QLatin1String("marker")) {
            jpeg[middle] = char(0xff);
            jpeg[middle + 1] = char(0xd3);
        } else if (damage == QLatin1String("bits")) {
            for (int k = 0; k < 3; ++k)
                jpeg[middle + 4099 * k] = char(jpeg[middle + 4099 * k] ^ (0x04 << k));
        } else if (damage == QLatin1String("bytes")) {
            // (No 0xff: the run holds no marker.)
            for (int k = 0; k < 64; ++k)
                jpeg[middle + k] = char((k * 37 + 11) % 255);
        }
        // The run ends as a decode of the whole file in one pass ends: what
        // the library warns of there is said on every road, and nothing else.
        said = JpegTestFiles::libraryVerdict(jpeg);
        QVERIFY2(!said.startsWith(QLatin1String("error: ")), qPrintable(said));
        QCOMPARE(said.isEmpty(), damage == QLatin1String("none") || damage == QLatin1String("bits"));
        QVERIFY(f.seek(0));
        QCOMPARE(f.write(jpeg), jpeg.size());
    }
    const TilerSetUp setUp = tilerSetUp(dir.path(), faceSize, 510);
    TilerFixtures::CutTiling tiler(setUp.plan, setUp.layout);
    CubeTileFeed feed(tiler);
    if (streamOut)
        feed.setReleaseFaceBytes(0);
    auto panorama = QSharedPointer<HlvPanorama>::create();
    QCOMPARE(HlvCubeFaces::renderCubeFacesFromFile(*panorama, file, FhProgressSPtr(), faceSize, 0.0f, 0.0f,
                                                   fed ? &feed : nullptr),
             0);
    QCOMPARE(feed.releasesFaces(), streamOut);
    QVERIFY(panorama->primaryImage());
    QCOMPARE(panorama->primaryImage()->readWarning(), said);
}

void TestNodeRoad::earlyTilesOfUnkeptFacesAreRemoved_data()
{
    QTest::addColumn<bool>("kept");
    QTest::newRow("faces kept") << true;
    QTest::newRow("faces not kept") << false;
}

// Tiles the feed wrote while the faces were rendered hold a part of a picture
// when the road then fails or is cancelled: they must not stay in the output
// looking built. How many get written before a failure depends on how long the
// road waits for its decode, so the feed is driven here directly.
void TestNodeRoad::earlyTilesOfUnkeptFacesAreRemoved()
{
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const int faceSize = 2 * FhImage::TileEdge;
    const TilerSetUp setUp = tilerSetUp(dir.path(), faceSize, FhImage::TileEdge / 2);
    TilerFixtures::CutTiling tiler(setUp.plan, setUp.layout);
    std::array<FhTiledImageSPtr, 6> faces;
    for (FhTiledImageSPtr &face : faces) {
        face = FhTiledImageSPtr(new FhTiledImage());
        QVERIFY(face->create(faceSize, faceSize, 1, FhColorF(0.2f, 0.4f, 0.6f, 1.0f)));
    }
    auto tilesOnDisk = [&dir] {
        QStringList files;
        for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            if (file.endsWith(QLatin1String(".jpg")))
                files.append(file);
        }
        files.sort();
        return files;
    };
    CubeTileFeed feed(tiler);
    feed.start(faces);
    // The front face is whole; the others never arrive, so only its inner
    // tiles (which take no rim from a neighbour) can be written.
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx)
            feed.tileDone(0, tx, ty);
    feed.blocksDone();
    while (feed.hasWork())
        feed.runOne();
    const QStringList early = tilesOnDisk();
    QVERIFY(feed.earlyTiles() > 0);
    QCOMPARE(early.size(), feed.earlyTiles());
    feed.finish(kept);
    const QStringList after = tilesOnDisk();
    if (kept) {
        for (const QString &file : early)
            QVERIFY2(after.contains(file), qPrintable(file));
        QVERIFY(after.size() > early.size());
    } else {
        QVERIFY2(after.isEmpty(), qPrintable(after.join(QLatin1Char(' '))));
        for (int i = 0; i < 6; ++i)
            QVERIFY(!feed.written().faces[size_t(i)]);
    }
}

// Faces streamed out (each face and pyramid tile let go once the tiles that
// read it are written) give the files of the road that holds the faces
// whole, for every source the feed takes and for those it leaves to the
// tiler; forced here on small faces by a release threshold of 0.
void TestNodeRoad::streamedOutTilesAsHeldFaces_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<float>("levelPitch");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("preview");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("streamedOut");
    // Of a picture that is not a full equirectangular panorama (its file
    // `width` wide): "crop w h left top fullWidth" (a stitcher's crop, told
    // by its panorama metadata), "cylinder height hfov" or "strip height
    // layout" (the six faces of one eye in a row or a column). Its tiles are
    // also held against those of the road that loads it as the node load
    // does (the crop assembled into its full panorama, the strip cut into
    // its faces) and holds it whole.
    QTest::addColumn<QString>("shape");
    QTest::newRow("faces-a-tile-multiple") << 4096 << 1024 << 510 << 1 << 0.0f << QList<int>()
                                           << int(ImageTiling::PreviewNone) << QString() << true << QString();
    // Faces that end inside an image tile: the pyramid pads the last column
    // and row from the tiles it must not find let go.
    QTest::newRow("faces-ending-inside-a-tile") << 4400 << 1100 << 256 << 1 << 0.0f << QList<int>()
                                                << int(ImageTiling::PreviewColor) << QString() << true << QString();
    // A levelled horizon changes the order the face tiles are done in.
    QTest::newRow("levelled") << 3200 << 800 << 200 << 1 << 12.5f << QList<int>() << int(ImageTiling::PreviewNone)
                              << QString() << true << QString();
    QTest::newRow("no-overlap") << 2400 << 600 << 256 << 0 << 0.0f << QList<int>() << int(ImageTiling::PreviewNone)
                                << QString() << true << QString();
    // Stored upside down: the file's rows come in the other order.
    QTest::newRow("orientation-upside-down") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>()
                                             << int(ImageTiling::PreviewNone) << QStringLiteral("orientation-3")
                                             << true << QString();
    // Level widths that are not the pyramid's: the faces are held whole.
    QTest::newRow("explicit-widths-held") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>{600, 420, 200}
                                          << int(ImageTiling::PreviewNone) << QString() << false << QString();
    // Sources tagged with a wide-gamut profile ("adobe-rgb", then the file
    // layout when not a JPEG): their tiles and strip are converted to sRGB
    // on the way out, and are also held against the tiler's alone.
    QTest::newRow("colour-converted") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>()
                                      << int(ImageTiling::PreviewNone) << QStringLiteral("adobe-rgb") << true << QString();
    QTest::newRow("colour-converted-levelled") << 3200 << 800 << 200 << 1 << 12.5f << QList<int>()
                                               << int(ImageTiling::PreviewColor) << QStringLiteral("adobe-rgb")
                                               << true << QString();
    QTest::newRow("colour-converted-tiff-16-bit") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>()
                                                  << int(ImageTiling::PreviewColor)
                                                  << QStringLiteral("adobe-rgb-tif-16") << true << QString();
    // Files of other layouts (writeSourceFile) handed on band by band: TIFF
    // strips and tiles decoded a few bands ahead, PNG rows as they come.
    QTest::newRow("tiff-strips") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>() << int(ImageTiling::PreviewColor)
                                 << QStringLiteral("tif-strips") << true << QString();
    QTest::newRow("tiff-tiled") << 3200 << 800 << 200 << 1 << 12.5f << QList<int>() << int(ImageTiling::PreviewNone)
                                << QStringLiteral("tif-tiled") << true << QString();
    QTest::newRow("tiff-16-bit") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>() << int(ImageTiling::PreviewColor)
                                 << QStringLiteral("tif-16") << true << QString();
    QTest::newRow("png") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>() << int(ImageTiling::PreviewColor)
                         << QStringLiteral("png") << true << QString();
    QTest::newRow("png-16-bit") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>() << int(ImageTiling::PreviewNone)
                                << QStringLiteral("png-16") << true << QString();
    // Float samples and grey files on the same road.
    QTest::newRow("tiff-float") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>() << int(ImageTiling::PreviewColor)
                                << QStringLiteral("tif-float") << true << QString();
    QTest::newRow("jpeg-grey") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>() << int(ImageTiling::PreviewColor)
                               << QStringLiteral("jpg-grey") << true << QString();
    // Read whole before the first band is final (said in the log), then
    // handed on band by band all the same.
    QTest::newRow("png-interlaced") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>()
                                    << int(ImageTiling::PreviewColor) << QStringLiteral("png-interlaced") << true << QString();
    QTest::newRow("jpeg-progressive") << 2400 << 600 << 256 << 1 << 0.0f << QList<int>()
                                      << int(ImageTiling::PreviewColor) << QStringLiteral("jpg-progressive") << true << QString();
    // Crops: less than the full circle, less than from pole to pole, both,
    // one that runs past the right edge and goes on at the left, of 16
    // bits, stored turned.
    QTest::newRow("crop-horizontal") << 2000 << 800 << 256 << 1 << 0.0f << QList<int>()
                                     << int(ImageTiling::PreviewColor) << QStringLiteral("jpg") << true
                                     << QStringLiteral("crop 2000 1600 700 0 3200");
    QTest::newRow("crop-vertical") << 3200 << 800 << 200 << 1 << 12.5f << QList<int>()
                                   << int(ImageTiling::PreviewColor) << QStringLiteral("jpg") << true
                                   << QStringLiteral("crop 3200 900 0 301 3200");
    QTest::newRow("crop-both-wrapping") << 2100 << 800 << 256 << 1 << 0.0f << QList<int>()
                                        << int(ImageTiling::PreviewColor) << QStringLiteral("jpg") << true
                                        << QStringLiteral("crop 2100 1000 2500 250 3200");
    QTest::newRow("crop-tiff-16-bit") << 2000 << 800 << 256 << 1 << 0.0f << QList<int>()
                                      << int(ImageTiling::PreviewNone) << QStringLiteral("tif-16") << true
                                      << QStringLiteral("crop 2000 1000 613 333 3200");
    QTest::newRow("crop-tiff-float") << 2000 << 800 << 256 << 1 << 0.0f << QList<int>()
                                     << int(ImageTiling::PreviewColor) << QStringLiteral("tif-float") << true
                                     << QStringLiteral("crop 2000 1000 613 333 3200");
    QTest::newRow("crop-tiff-tiled-wrapping") << 2000 << 800 << 256 << 1 << 0.0f << QList<int>()
                                              << int(ImageTiling::PreviewColor) << QStringLiteral("tif-tiled")
                                              << true << QStringLiteral("crop 2000 1000 1900 100 3200");
    QTest::newRow("crop-orientation-upside-down") << 2000 << 800 << 256 << 1 << 0.0f << QList<int>()
                                                  << int(ImageTiling::PreviewColor)
                                                  << QStringLiteral("orientation-3") << true
                                                  << QStringLiteral("crop 2000 1100 900 200 3200");
    // Cylinders round the circle and of a part of it; rows follow the
    // cylinder's vertical mapping.
    QTest::newRow("cylinder") << 3000 << 800 << 256 << 1 << 0.0f << QList<int>() << int(ImageTiling::PreviewColor)
                              << QStringLiteral("jpg") << true << QStringLiteral("cylinder 1100 360");
    QTest::newRow("cylinder-part-levelled") << 1800 << 800 << 200 << 1 << 12.5f << QList<int>()
                                            << int(ImageTiling::PreviewColor) << QStringLiteral("jpg") << true
                                            << QStringLiteral("cylinder 750 200");
    QTest::newRow("cylinder-tiff-16-bit") << 2200 << 800 << 256 << 1 << 0.0f << QList<int>()
                                          << int(ImageTiling::PreviewNone) << QStringLiteral("tif-16") << true
                                          << QStringLiteral("cylinder 900 250");
    // Strips of faces: cut band by band when the faces are taken at their
    // own edge, from the whole picture when they are resampled.
    const QString horizontal = QString::number(ThumbnailHorizontalStrip);
    const QString vertical = QString::number(ThumbnailVerticalStrip);
    QTest::newRow("strip-horizontal") << 3600 << 600 << 256 << 1 << 0.0f << QList<int>()
                                      << int(ImageTiling::PreviewColor) << QStringLiteral("jpg") << true
                                      << QStringLiteral("strip 600 ") + horizontal;
    QTest::newRow("strip-vertical") << 600 << 600 << 256 << 1 << 0.0f << QList<int>()
                                    << int(ImageTiling::PreviewColor) << QStringLiteral("jpg") << true
                                    << QStringLiteral("strip 3600 ") + vertical;
    QTest::newRow("strip-horizontal-tiff-16-bit") << 3600 << 600 << 256 << 1 << 0.0f << QList<int>()
                                                  << int(ImageTiling::PreviewColor) << QStringLiteral("tif-16")
                                                  << true << QStringLiteral("strip 600 ") + horizontal;
    QTest::newRow("strip-vertical-tiff-16-bit") << 600 << 600 << 200 << 1 << 0.0f << QList<int>()
                                                << int(ImageTiling::PreviewNone) << QStringLiteral("tif-16") << true
                                                << QStringLiteral("strip 3600 ") + vertical;
    QTest::newRow("strip-horizontal-tiff-float") << 3600 << 600 << 256 << 1 << 0.0f << QList<int>()
                                                 << int(ImageTiling::PreviewColor) << QStringLiteral("tif-float")
                                                 << true << QStringLiteral("strip 600 ") + horizontal;
    QTest::newRow("strip-resampled") << 3600 << 512 << 256 << 1 << 0.0f << QList<int>()
                                     << int(ImageTiling::PreviewColor) << QStringLiteral("jpg") << false
                                     << QStringLiteral("strip 600 ") + horizontal;
}

void TestNodeRoad::streamedOutTilesAsHeldFaces()
{
    QFETCH(int, width);
    QFETCH(int, faceSize);
    QFETCH(int, tileSize);
    QFETCH(int, overlap);
    QFETCH(float, levelPitch);
    QFETCH(QList<int>, widths);
    QFETCH(int, preview);
    QFETCH(QString, source);
    QFETCH(bool, streamedOut);
    QFETCH(QString, shape);
    QTemporaryDir dir;
    const QStringList shapeWords = shape.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool crop = shapeWords.value(0) == QLatin1String("crop");
    const bool cylinder = shapeWords.value(0) == QLatin1String("cylinder");
    const bool faceStrip = shapeWords.value(0) == QLatin1String("strip");
    auto shapeNumber = [&](int k) { return shapeWords.value(k).toInt(); };
    const bool wideGamut = source.startsWith(QLatin1String("adobe-rgb"));
    const QString layout = wideGamut ? source.mid(10) : source;
    const bool otherLayout = layout.startsWith(QLatin1String("tif")) || layout.startsWith(QLatin1String("png"))
                             || layout.startsWith(QLatin1String("jpg-")) || !shape.isEmpty();
    // A crop carries its place in its full panorama in its metadata.
    auto prepareSource = [&](FhTiledImage &image) {
        if (wideGamut)
            image.setIccProfile(IccProfiles::wideGamut());
        if (!crop)
            return;
        const FhImageMetadataSPtr m = image.metadata();
        m->writePanoramaTags = true;
        m->fullPanoramaSize = QSize(shapeNumber(5), shapeNumber(5) / 2);
        m->croppedAreaSize = QSize(shapeNumber(1), shapeNumber(2));
        m->croppedAreaOffset = QPoint(shapeNumber(3), shapeNumber(4));
    };
    const QString kind = layout.startsWith(QLatin1String("orientation-")) ? QStringLiteral("jpg") : layout;
    const int height = shape.isEmpty() ? 0 : shapeNumber(crop ? 2 : 1);
    // (What nothing is prepared for is made once for the program.)
    const QString file = !otherLayout        ? dir.filePath("source.jpg")
                         : wideGamut || crop ? writeSourceFile(QDir(dir.path()), kind, width, height, prepareSource)
                                             : writeSourceFileOnce(QDir(dir.path()), kind, width, height);
    QVERIFY(!file.isEmpty());
    if (!otherLayout || source.startsWith(QLatin1String("orientation-"))) {
        if (!otherLayout && !wideGamut) {
            QVERIFY(writeGeneratedPanorama(file, width));
        } else if (!otherLayout) {
            FhTiledImageSPtr image = generatedPanorama(width, width / 2);
            image->writerOptions().insert("quality", 90);
            image->setIccProfile(IccProfiles::wideGamut());
            QVERIFY(image->save(file));
        }
        if (source.startsWith(QLatin1String("orientation-"))) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray turned = JpegTestFiles::withExifOrientation(f.readAll(), source.mid(12).toInt());
            f.close();
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(turned);
        }
    }
    // The file as the streamed road is handed it: of a crop, its place as
    // the metadata read back gives it.
    HlvCubeFaces::StreamedSource streamed;
    streamed.fileName = file;
    if (crop) {
        FhTiledImage header;
        QVERIFY(header.loadMetadata(file));
        streamed.placement = HlvCropPlacement::of(header);
        QCOMPARE(streamed.placement.full, QSize(shapeNumber(5), shapeNumber(5) / 2));
        QCOMPARE(streamed.placement.offset, QPoint(shapeNumber(3), shapeNumber(4)));
        QCOMPARE(streamed.placement.picture, QSize(shapeNumber(1), shapeNumber(2)));
    } else if (cylinder) {
        streamed.panoramaType = HlvPanorama::TypeCylindrical;
        streamed.cylinderHfov = shapeNumber(2);
    } else if (faceStrip) {
        streamed.cubeLayout = shapeNumber(2);
    }
    QTest::failOnWarning(QRegularExpression("outside its source bands"));
    // A source read whole first says so once a run (both roads below).
    const QString wholeRead = source == QLatin1String("png-interlaced")    ? QStringLiteral("an interlaced PNG")
                              : source == QLatin1String("jpg-progressive") ? QStringLiteral("a progressive JPEG")
                              : source.startsWith(QLatin1String("orientation-"))
                                  ? QStringLiteral("a file stored turned or mirrored")
                                  : QString();
    for (int run = 0; run < 2 && !wholeRead.isEmpty(); ++run)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Streamed cube faces: source\\.\\w+ "
                                                                          "cannot be read in order \\(%1\\): it is "
                                                                          "read whole first")
                                                               .arg(wholeRead)));
    int released = 0;
    TileSettings converting;
    converting.convertToSrgb = true;
    auto setUp = [&](const QString &folder) {
        TilerSetUp made = tilerSetUp(folder, faceSize, tileSize);
        made.plan.overlap = overlap;
        if (!widths.isEmpty())
            made.layout.levels = TileSettings::levelSizes(QSize(faceSize, faceSize), tileSize, widths);
        made.plan.previewType = preview;
        return made;
    };
    // Without a feed, the tiler alone writes every level from the faces.
    auto road = [&](const QString &folder, bool release, bool fed = true) {
        const TilerSetUp made = setUp(folder);
        TilerFixtures::CutTiling tiler(made.plan, made.layout, converting);
        CubeTileFeed feed(tiler);
        if (release)
            feed.setReleaseFaceBytes(0);
        auto panorama = QSharedPointer<HlvPanorama>::create();
        if (HlvCubeFaces::renderCubeFacesFromFile(*panorama, streamed, FhProgressSPtr(), faceSize, levelPitch,
                                                  0.0f, fed ? &feed : nullptr)
            != 0)
            return QStringList{QStringLiteral("faces failed")};
        if (release) {
            if (feed.releasesFaces() != streamedOut)
                return QStringList{QStringLiteral("faces streamed out: %1").arg(feed.releasesFaces())};
            released = feed.releasedTiles();
        }
        if (!tiler.tileCube(*panorama, FhProgressSPtr(), FhProgressSPtr(), feed.takeWritten()))
            return QStringList{QStringLiteral("tiling failed")};
        return tileDigests(folder + QStringLiteral("/tiles"));
    };
    QStringList held = road(dir.filePath("held"), false);
    QStringList out = road(dir.filePath("out"), true);
    QVERIFY(held.size() > 6);
    // Every face tile but the smallest level's was let go on the way.
    if (streamedOut)
        QVERIFY2(released >= 6 * ((faceSize + 511) / 512) * ((faceSize + 511) / 512), qPrintable(QString::number(released)));
    const QString strip = QStringLiteral("p/l0/0/0.jpg");
    auto withoutStrip = [&](QStringList &lines) {
        return lines.removeIf([&](const QString &line) { return line.startsWith(strip + QLatin1Char(' ')); });
    };
    const QStringList outWithStrip = out;
    // Converted on the way out as the tiler converts them, to the byte.
    if (wideGamut) {
        FhTiledImage tile;
        QVERIFY(tile.load(dir.filePath("out/tiles/" + out.first().section(QLatin1Char(' '), 0, 0))));
        QVERIFY2(tile.iccProfileDescription().startsWith(QLatin1String("sRGB")),
                 qPrintable(tile.iccProfileDescription()));
        QCOMPARE(held, road(dir.filePath("tiler"), false, false));
    }
    QCOMPARE(withoutStrip(out), withoutStrip(held));
    QCOMPARE(out, held);
    if (preview != ImageTiling::PreviewNone) {
        const QImage a(dir.filePath("held/tiles/" + strip));
        QVERIFY(!a.isNull());
        QCOMPARE(QImage(dir.filePath("out/tiles/" + strip)), a);
    }
    if (shape.isEmpty())
        return;
    // The road that loads the picture (a crop assembled into its full
    // panorama by the load's rule) and renders the faces from it held whole.
    FhTiledImageSPtr picture(new FhTiledImage());
    QVERIFY(picture->load(file));
    auto loaded = QSharedPointer<HlvPanorama>::create();
    if (crop) {
        const HlvCropPlacement placement = HlvCropPlacement::of(*picture);
        FhTiledImageSPtr whole = placement.makeWhole(picture);
        QVERIFY(whole);
        placement.paste(*whole, picture);
        picture = whole;
        loaded->setPanoramaType(HlvPanorama::TypeEquirectangular);
    } else if (cylinder) {
        loaded->setPanoramaType(HlvPanorama::TypeCylindrical);
        loaded->cylinderHfov = streamed.cylinderHfov;
    }
    loaded->setPrimaryImage(picture);
    if (faceStrip) {
        // Cut into the face slots as the node load cuts it; the tiler takes
        // or resamples the faces as they are.
        const int edge = shapeNumber(2) == ThumbnailHorizontalStrip ? picture->height() : picture->width();
        loaded->setStereoFormat(shapeNumber(2));
        loaded->faces[0]->copyMetadataFrom(picture);
        loaded->faces[0]->create(edge, edge, picture->bytesPerChannel());
        HlvCubeLayouts::setInputImage(*loaded, shapeNumber(2), picture);
        loaded->setPanoramaType(HlvPanorama::TypeCubeFaces);
        loaded->buildPyramids(FhProgressSPtr());
    } else {
        loaded->buildPyramids(FhProgressSPtr());
        QCOMPARE(HlvCubeFaces::renderCubeFaces(*loaded, FhProgressSPtr(), faceSize, levelPitch, 0.0f), 0);
    }
    const TilerSetUp made = setUp(dir.filePath("loaded"));
    TilerFixtures::CutTiling tiler(made.plan, made.layout, converting);
    QVERIFY(tiler.tileCube(*loaded, FhProgressSPtr(), FhProgressSPtr()));
    QStringList fromLoaded = tileDigests(dir.filePath("loaded/tiles"));
    // Every tile, the strip too, to the byte.
    QCOMPARE(outWithStrip.size(), fromLoaded.size());
    QCOMPARE(outWithStrip, fromLoaded);
}

QTEST_GUILESS_MAIN(TestNodeRoad)
#include "tst_noderoad.moc"
