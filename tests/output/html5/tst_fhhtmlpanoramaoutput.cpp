// HTML5 outputs written end to end from small generated panoramas:
// multiresolution tiles of a two-node tour, single-resolution cube faces with
// smaller copies and previews, and the rebuilds that must reuse them.

#include "../../image/formats/jpegtestfiles.h"
#include "../../support/imagedifference.h"
#include "../../remap/iccprofiles.h"
#include "fhasker.h"
#include "fhhtmltexts.h"
#include "fhimage.h"
#include "fhimagereaderwriter.h"
#include "fhpanoramaexport.h"
#include "fhxmlwriting.h"
#include "fhnodeimagerenderer.h"
#include "fhtilecache.h"
#include "fhnodeimagetexts.h"
#include "htmltestsupport.h"
#include "fhenumtables.h"
#include "hlvpanorama.h"

#include <QTest>
#include <QRegularExpression>
#include <QThread>
#include <QBuffer>
#include <QCryptographicHash>
#include <cmath>
#include <vector>

using namespace FhHtmlTest;

namespace {

// The tile file names the input element announces, from its URL pattern and levels.
QStringList announcedTiles(const QDomElement &input)
{
    QStringList names;
    const QString pattern = input.attribute(QStringLiteral("leveltileurl"));
    const int T = input.attribute(QStringLiteral("leveltilesize")).toInt();
    QList<QSize> levels;
    for (QDomElement e = input.firstChildElement(QStringLiteral("level")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("level")))
        levels.append(QSize(e.attribute(QStringLiteral("width")).toInt(), e.attribute(QStringLiteral("height")).toInt()));
    for (int i = 0; i < levels.size(); ++i)
        for (int c = 0; c < 6; ++c)
            for (int y = 0; y < (levels[i].height() + T - 1) / T; ++y)
                for (int x = 0; x < (levels[i].width() + T - 1) / T; ++x) {
                    QString name = pattern;
                    name.replace(QLatin1String("%c"), QString::number(c));
                    name.replace(QLatin1String("%l"), QString::number(levels.size() - 1 - i));
                    name.replace(QLatin1String("%x"), QString::number(x));
                    name.replace(QLatin1String("%y"), QString::number(y));
                    names.append(name);
                }
    return names;
}

QString previewStrip(const QDomElement &input)
{
    QString name = input.attribute(QStringLiteral("leveltileurl"));
    name.replace(QLatin1String("%c"), QStringLiteral("6"));
    name.replace(QLatin1String("%l"), QStringLiteral("0"));
    name.replace(QLatin1String("%x"), QStringLiteral("0"));
    name.replace(QLatin1String("%y"), QStringLiteral("0"));
    return name;
}

// Waves, grain and sharp edges, so every resampling step leaves its mark on
// the tiles' bytes. (The waves' sines of a column and cosines of a row are
// taken once each: pictures of tens of megapixels spent most of a case in
// them.)
QImage busyPattern(int width, int height, bool smooth = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::vector<double> columnWave(static_cast<size_t>(width), 0.0);
    std::vector<double> rowWave(static_cast<size_t>(height), 0.0);
    for (int x = 0; x < width; ++x)
        columnWave[size_t(x)] = smooth ? std::sin(x * 6.2831853 / width) : std::sin(x * 0.05);
    for (int y = 0; y < height; ++y)
        rowWave[size_t(y)] = smooth ? std::cos(y * 6.2831853 / height) : std::cos(y * 0.07);
    if (smooth) {
        for (int y = 0; y < height; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = qRgb(128 + int(100 * columnWave[size_t(x)]), y * 255 / height,
                               128 + int(100 * rowWave[size_t(y)]));
        }
        return image;
    }
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 k = quint32(x) * 0x9E3779B1u ^ quint32(y) * 0x85EBCA77u;
            k ^= k >> 15;
            const int grain = int(k % 17u) - 8;
            const bool check = ((x >> 4) ^ (y >> 4)) & 1;
            line[x] = qRgb(std::clamp(128 + int(90 * columnWave[size_t(x)] * rowWave[size_t(y)]) + grain, 0, 255),
                           std::clamp((check ? 200 : 50) + grain, 0, 255), (x * 255 / width) & 255);
        }
    }
    return image;
}

// "name md5" of each file.
QStringList digests(const QString &folder, const QStringList &files)
{
    QStringList lines;
    for (const QString &name : files) {
        QFile f(folder + QLatin1Char('/') + name);
        lines << name + QLatin1Char(' ')
                + (f.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex())
                       : QStringLiteral("missing"));
    }
    return lines;
}

// Cancels itself once the faces start to be rendered from the file.
class CancelOnRemap : public FhProgress
{
public:
    void setLabel(const QString &label) override
    {
        FhProgress::setLabel(label);
        if (label == QCoreApplication::translate("HlvPanorama", "Remapping..."))
            setCanceled(true);
    }
};

QSize imageSize(const QString &path)
{
    FhImageMeta meta;
    meta.loadMetadata(path);
    return QSize(meta.width(), meta.height());
}

} // namespace

class TestFhHtmlPanoramaOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void multiresolutionTour();
    void multiresolutionInput();
    void singleResolutionFaces();
    void stripReadAgainGivesItsFaces();
    void faceQualityChanges_data();
    void faceQualityChanges();
    void stereoPanorama();
    void cylindricalPanorama_data();
    void cylindricalPanorama();
    void streamedTilesAsLoaded_data();
    void streamedTilesAsLoaded();
    void resampledStripIsLoaded();
    void streamedReadFailure_data();
    void streamedReadFailure();
    void streamedCancel_data();
    void streamedCancel();
    void badNodeLeavesTheOthers_data();
    void badNodeLeavesTheOthers();
    void nodesNeverShareFiles_data();
    void nodesNeverShareFiles();
    void streamedRebuild_data();
    void streamedRebuild();
    void cacheTokenFollowsTheWrittenFiles();
    void pagePreviewFromTheTilesLevel_data();
    void pagePreviewFromTheTilesLevel();
    void startExcerptHoldsTheStartImages_data();
    void startExcerptHoldsTheStartImages();

private:
    QTemporaryDir m_settings;
    // Large pictures made once for the program: making one costs more than a
    // row takes to read it.
    QTemporaryDir m_largePhotos;
};

void TestFhHtmlPanoramaOutput::initTestCase()
{
    FhXmlTest::initEnvironment(m_settings);
    FhNodeImageBackend::install();
}

void TestFhHtmlPanoramaOutput::multiresolutionTour()
{
    HtmlRun run;
    const QString a = run.makeImage(QStringLiteral("hall.png"), pattern(512, 256));
    const QString b = run.makeImage(QStringLiteral("yard.png"), pattern(640, 320));
    run.open(FhXmlTest::tourXml({nodeBody("n1", a), nodeBody("n2", b)}),
             QStringLiteral("<leveltilesize>64</leveltilesize>"));
    run.loadImages();
    QCOMPARE(run.write(), 0);
    QVERIFY2(run.writer->errors().isEmpty() || run.writer->errors().join(';').contains("halvora_player_gc.js"),
             qPrintable(run.writer->errors().join(QLatin1Char(';'))));

    // The configuration file is the published text.
    QFile config(run.outputFile());
    QVERIFY(config.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(QString::fromUtf8(config.readAll()), run.variables.value(QStringLiteral("_fh_panorama")).toString());

    QStringList expected;
    for (const QString &id : {QStringLiteral("n1"), QStringLiteral("n2")}) {
        const QDomElement input = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), id)
                                      .firstChildElement(QStringLiteral("input"));
        QVERIFY2(!input.isNull(), qPrintable(id));
        QVERIFY(input.elementsByTagName(QStringLiteral("level")).size() >= 2);
        const QStringList tiles = announcedTiles(input);
        for (const QString &tile : tiles) {
            QVERIFY2(QFileInfo::exists(run.out(tile)), qPrintable(tile));
            expected.append(tile);
        }
        const QString strip = previewStrip(input);
        QVERIFY2(QFileInfo::exists(run.out(strip)), qPrintable(strip));
        expected.append(strip);
        // The smallest level's tile has the level's size plus the overlap rim.
        const QDomElement smallest = input.lastChildElement(QStringLiteral("level"));
        const int w = smallest.attribute(QStringLiteral("width")).toInt();
        QVERIFY(imageSize(run.out(tiles.last())).width() <= w + 2);
    }
    // Tiles of the two nodes do not overwrite each other.
    QCOMPARE(QSet<QString>(expected.cbegin(), expected.cend()).size(), expected.size());

    // Exactly the registered files are in the output folder.
    QStringList registered;
    for (const QString &file : run.writer->fileRegistry().allFiles())
        registered.append(QDir(run.outputFolder()).relativeFilePath(file));
    registered.removeDuplicates();
    registered.sort();
    QCOMPARE(filesBelow(run.outputFolder()), registered);
    for (const QString &tile : std::as_const(expected))
        QVERIFY(registered.contains(tile));
    QVERIFY(registered.contains(QStringLiteral("tour.xml")));
    QVERIFY(registered.contains(QStringLiteral("halvora_player.js")));
    QVERIFY(QFileInfo::exists(run.out(QStringLiteral("halvora_player.js"))));

    // An unchanged second build rewrites no tile, preview or script.
    const QMap<QString, QDateTime> before = modificationTimes(run.outputFolder());
    QThread::msleep(20);
    run.newWriter();
    QCOMPARE(run.write(), 0);
    const QMap<QString, QDateTime> after = modificationTimes(run.outputFolder());
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key() != QLatin1String("tour.xml"))
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    QStringList again = run.writer->fileRegistry().allFiles();
    again.removeDuplicates();
    QCOMPARE(again.size(), registered.size());

    // A missing tile makes that node's tiles be written again.
    QVERIFY(QFile::remove(run.out(expected.first())));
    run.newWriter();
    QCOMPARE(run.write(), 0);
    QVERIFY(QFileInfo::exists(run.out(expected.first())));
}

void TestFhHtmlPanoramaOutput::multiresolutionInput()
{
    HtmlRun run;
    const QString a = run.makeImage(QStringLiteral("hall.png"), pattern(512, 256));
    run.open(FhXmlTest::tourXml({nodeBody("n1", a, QStringLiteral("")), nodeBody("n2")}));
    run.loadImages();
    QCOMPARE(run.write(), 0);
    const QDomElement input = find(run.root(), QStringLiteral("input"));
    QCOMPARE(input.attribute(QStringLiteral("levelbias")), QStringLiteral("0.400"));
    QCOMPARE(input.attribute(QStringLiteral("levelbiashidpi")), QStringLiteral("1.000"));
    QCOMPARE(input.attribute(QStringLiteral("overlap")), QStringLiteral("1"));
    QCOMPARE(input.attribute(QStringLiteral("leveltilesize")), QStringLiteral("510"));
    QCOMPARE(input.attribute(QStringLiteral("levelingroll")), QStringLiteral("0"));
    QVERIFY(!input.attribute(QStringLiteral("leveltileurl")).contains(QLatin1Char('$')));
    QVERIFY(input.attribute(QStringLiteral("leveltileurl")).contains(QStringLiteral("%c")));
    const QDomElement preview = input.firstChildElement(QStringLiteral("preview"));
    QCOMPARE(preview.attribute(QStringLiteral("color")), QStringLiteral("0x808080"));
    QCOMPARE(preview.attribute(QStringLiteral("strip")), QStringLiteral("1"));
    // Levels halve down to the first that fits one tile.
    const QDomNodeList levels = input.elementsByTagName(QStringLiteral("level"));
    QVERIFY(levels.size() >= 1);
    const int first = levels.at(0).toElement().attribute(QStringLiteral("width")).toInt();
    QCOMPARE(input.attribute(QStringLiteral("width")).toInt(), first);
    for (int i = 1; i < levels.size(); ++i)
        QCOMPARE(levels.at(i).toElement().attribute(QStringLiteral("width")).toInt(),
                 levels.at(i - 1).toElement().attribute(QStringLiteral("width")).toInt() / 2);
    QVERIFY(levels.at(levels.size() - 1).toElement().attribute(QStringLiteral("width")).toInt() <= 510);
    QCOMPARE(levels.at(levels.size() - 1).toElement().attribute(QStringLiteral("preload")), QStringLiteral("1"));
    // The node without an image has no input element.
    QVERIFY(find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n2"))
                .firstChildElement(QStringLiteral("input"))
                .isNull());
}

void TestFhHtmlPanoramaOutput::singleResolutionFaces()
{
    HtmlRun run;
    const QString a = run.makeImage(QStringLiteral("hall.png"), pattern(512, 256));
    run.open(FhXmlTest::singleXml(nodeBody("hall", a)),
             QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>512</tilesize>"
                            "<resize><screensize>800</screensize><tilesize>48</tilesize><quality>70</quality>"
                            "<cubefilename>images/small$x_$n.jpg</cubefilename></resize>"
                            "<resize><screensize>400</screensize><tilesize>0</tilesize><cubefilename>images/tiny_$n.jpg</cubefilename></resize>"));
    run.loadImages();
    QCOMPARE(run.write(), 0);
    QVERIFY2(qAbs(run.writer->cubeFaceFov() - 91.1) < 0.05, qPrintable(QString::number(run.writer->cubeFaceFov())));

    const QDomElement panorama = run.root();
    const QDomElement input = panorama.firstChildElement(QStringLiteral("input"));
    QCOMPARE(input.attribute(QStringLiteral("tilesize")), QStringLiteral("512"));
    QCOMPARE(input.attribute(QStringLiteral("tilescale")), QStringLiteral("1.019531"));
    QCOMPARE(input.firstChildElement(QStringLiteral("preview")).attribute(QStringLiteral("color")),
             QStringLiteral("0x808080"));
    QVERIFY(!input.firstChildElement(QStringLiteral("preview")).hasAttribute(QStringLiteral("strip")));
    QVERIFY(!input.hasAttribute(QStringLiteral("tile6url")));
    for (int i = 0; i < 6; ++i) {
        const QString face = input.attribute(QStringLiteral("tile%1url").arg(i));
        QCOMPARE(imageSize(run.out(face)), QSize(512, 512));
        // Smallest copy 48 with resolution 4: 12, raised to 16.
        QCOMPARE(imageSize(run.out(input.attribute(QStringLiteral("prev%1url").arg(i)))), QSize(16, 16));
    }
    const QDomNodeList alts = panorama.elementsByTagName(QStringLiteral("altinput"));
    QCOMPARE(alts.size(), 2);
    const QDomElement small = alts.at(0).toElement();
    QCOMPARE(small.attribute(QStringLiteral("tilescale")), QStringLiteral("1.019531"));
    QCOMPARE(small.attribute(QStringLiteral("tile0url")), QStringLiteral("images/small48_hall_0.jpg"));
    QCOMPARE(imageSize(run.out(small.attribute(QStringLiteral("tile3url")))), QSize(48, 48));
    QCOMPARE(alts.at(1).toElement().attribute(QStringLiteral("tilesize")), QStringLiteral("0"));
    QVERIFY(!QFileInfo::exists(run.out(alts.at(1).toElement().attribute(QStringLiteral("tile0url")))));

    // 6 faces, 6 copies, 6 previews, configuration, player script: all
    // registered, all present; an identical build writes none but registers all.
    const QStringList first = filesBelow(run.outputFolder());
    QCOMPARE(first.filter(QStringLiteral("images/")).size(), 18);
    const QMap<QString, QDateTime> before = modificationTimes(run.outputFolder());
    QThread::msleep(20);
    run.newWriter();
    QCOMPARE(run.write(), 0);
    const QMap<QString, QDateTime> after = modificationTimes(run.outputFolder());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key() != QLatin1String("tour.xml"))
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    QStringList registered = run.writer->fileRegistry().allFiles();
    registered.removeDuplicates();
    QCOMPARE(registered.filter(QStringLiteral("/images/")).size(), 18);
}

// A strip read anew is a cube of faces still to be decoded: single faces
// made of it before are not taken for its pixels.
void TestFhHtmlPanoramaOutput::stripReadAgainGivesItsFaces()
{
    HtmlRun run;
    const QString strip = run.makeImage(QStringLiteral("hall.png"), busyPattern(6 * 256, 256));
    run.open(FhXmlTest::singleXml(nodeBody("hall", strip)),
             QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"));
    run.loadImages();
    QCOMPARE(run.write(), 0);
    const QDomElement input = run.root().firstChildElement(QStringLiteral("input"));
    QStringList faces;
    for (int i = 0; i < 6; ++i)
        faces.append(input.attribute(QStringLiteral("tile%1url").arg(i)));
    QList<QImage> first;
    for (const QString &face : std::as_const(faces))
        first.append(QImage(run.out(face)));

    for (const QString &face : std::as_const(faces))
        QVERIFY(QFile::remove(run.out(face)));
    FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), true);
    run.newWriter();
    QCOMPARE(run.write(), 0);
    for (int i = 0; i < 6; ++i) {
        QVERIFY(!first.at(i).isNull());
        // (Their bytes hold the time they were written: the pixels are compared.)
        QCOMPARE(QImage(run.out(faces.at(i))), first.at(i));
    }
}

void TestFhHtmlPanoramaOutput::faceQualityChanges_data()
{
    QTest::addColumn<QString>("faceQuality");
    QTest::addColumn<QList<int>>("rewritten"); // the faces written again
    // Each face is kept on the settings that shape it: its own quality.
    QTest::newRow("front-face-alone") << QStringLiteral("<front>70</front>") << QList<int>{0};
    QTest::newRow("right-face-alone") << QStringLiteral("<right>70</right>") << QList<int>{1};
    QTest::newRow("item-quality-rewrites-all") << QStringLiteral("") << QList<int>{0, 1, 2, 3, 4, 5};
}

void TestFhHtmlPanoramaOutput::faceQualityChanges()
{
    QFETCH(QString, faceQuality);
    QFETCH(QList<int>, rewritten);
    HtmlRun run;
    const QString a = run.makeImage(QStringLiteral("hall.png"), pattern(256, 128));
    const QString base = QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>64</tilesize><preview>none</preview>");
    run.open(FhXmlTest::singleXml(nodeBody("hall", a)), base);
    run.loadImages();
    QCOMPARE(run.write(), 0);
    const QMap<QString, QDateTime> before = modificationTimes(run.out(QStringLiteral("images")));
    QCOMPARE(before.size(), 6);
    QThread::msleep(20);
    run.setOutput(base + (faceQuality.isEmpty() ? QStringLiteral("<quality>60</quality>")
                                                : QStringLiteral("<facequality>%1</facequality>").arg(faceQuality)));
    QCOMPARE(run.write(), 0);
    const QMap<QString, QDateTime> after = modificationTimes(run.out(QStringLiteral("images")));
    QCOMPARE(after.keys(), before.keys());
    QList<int> seen;
    const FhPanoramaNodeSPtr node = run.project->nodeAt(0);
    for (int face = 0; face < 6; ++face) {
        const QString name = QFileInfo(run.writer->cubeFaceFileName(node, face)).fileName();
        QString key;
        for (const QString &file : before.keys())
            if (QFileInfo(file).fileName() == name)
                key = file;
        QVERIFY2(!key.isEmpty(), qPrintable(name));
        if (after.value(key) != before.value(key))
            seen.append(face);
    }
    QCOMPARE(seen, rewritten);
}

void TestFhHtmlPanoramaOutput::stereoPanorama()
{
    // A square "auto" input is an over-under stereo pair: twelve faces, the
    // second eye's named with "l", previews only for the first six.
    HtmlRun run;
    const QString a = run.makeImage(QStringLiteral("pair.png"), pattern(256, 256));
    run.open(FhXmlTest::singleXml(nodeBody("pair", a)),
             QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>32</tilesize>"));
    run.loadImages();
    QVERIFY(run.project->nodeAt(0)->panorama()->stereo);
    QCOMPARE(run.write(), 0);
    const QDomElement input = run.root().firstChildElement(QStringLiteral("input"));
    QCOMPARE(input.attribute(QStringLiteral("stereo")), QStringLiteral("1"));
    QVERIFY(input.hasAttribute(QStringLiteral("fliplr")));
    QCOMPARE(input.attribute(QStringLiteral("tile11url")), QStringLiteral("images/pair_o_5l.jpg"));
    QVERIFY(!input.hasAttribute(QStringLiteral("tile12url")));
    QVERIFY(input.hasAttribute(QStringLiteral("prev5url")));
    QVERIFY(!input.hasAttribute(QStringLiteral("prev6url")));
    QCOMPARE(filesBelow(run.out(QStringLiteral("images"))).size(), 18);
    QCOMPARE(imageSize(run.out(QStringLiteral("images/pair_o_3l.jpg"))), QSize(32, 32));
}

void TestFhHtmlPanoramaOutput::cylindricalPanorama_data()
{
    QTest::addColumn<bool>("noDistortion");
    QTest::addColumn<int>("faces");
    QTest::newRow("as-cube-faces") << false << 6;
    QTest::newRow("no-distortion-flat") << true << 1;
}

void TestFhHtmlPanoramaOutput::cylindricalPanorama()
{
    QFETCH(bool, noDistortion);
    QFETCH(int, faces);
    HtmlRun run;
    const QString a = run.makeImage(QStringLiteral("strip.png"), pattern(512, 96));
    run.open(FhXmlTest::tourXml({QStringLiteral("<id>c1</id><input><type>cylindrical</type><filename>%1</filename></input>").arg(a),
                                 nodeBody("n2")}),
             QStringLiteral("<nodistortion>%1</nodistortion><leveltilesize>64</leveltilesize>").arg(noDistortion ? 1 : 0));
    run.loadImages();
    QCOMPARE(run.write(), 0);
    const QDomElement input = find(run.root(), QStringLiteral("input"));
    QCOMPARE(input.attribute(QStringLiteral("flat")), noDistortion ? QStringLiteral("1") : QString());
    QCOMPARE(input.attribute(QStringLiteral("cylinder")), noDistortion ? QStringLiteral("1") : QString());
    QCOMPARE(input.firstChildElement(QStringLiteral("preview")).hasAttribute(QStringLiteral("strip")), !noDistortion);
    QStringList folders;
    for (const QString &file : filesBelow(run.outputFolder()))
        if (file.startsWith(QLatin1String("tiles/")))
            folders.append(file.section(QLatin1Char('/'), 0, -4));
    folders.removeDuplicates();
    // One folder per face (cf_0 ... cf_5), plus the preview strip's for cube faces.
    QCOMPARE(int(folders.filter(QRegularExpression(QStringLiteral("cf_[0-5]$"))).size()), faces);
}

void TestFhHtmlPanoramaOutput::streamedTilesAsLoaded_data()
{
    QTest::addColumn<QString>("outputBody");
    QTest::addColumn<bool>("smooth");
    // The nodes' file format (its suffix).
    QTest::addColumn<QString>("suffix");
    // 0: equirectangular pictures; else strips of one eye's faces of this layout.
    QTest::addColumn<int>("strip");
    // "adobe-rgb" (tagged with a wide-gamut profile), "orientation-N" (a JPEG
    // stored turned as its EXIF orientation N says), or nothing.
    QTest::addColumn<QString>("variant");
    // The first node's faces (the second's are 300/256 as large).
    QTest::addColumn<int>("face");
    // Faces of 256 and 300 (partial tiles at the edges), three levels of
    // 64-pixel tiles with their rims, the colour preview strip.
    QTest::newRow("tiles-64-preview") << QStringLiteral("<leveltilesize>64</leveltilesize>") << false
                                      << QStringLiteral("jpg") << 0 << QString() << 256;
    // Gradients that climb many levels from one preview pixel to the next:
    // a strip sampled anywhere else than the loaded road's differs at once.
    QTest::newRow("smooth-preview") << QStringLiteral("<leveltilesize>64</leveltilesize>") << true
                                    << QStringLiteral("jpg") << 0 << QString() << 256;
    QTest::newRow("blurred-preview") << QStringLiteral("<leveltilesize>64</leveltilesize><preview>blur</preview>")
                                     << true << QStringLiteral("jpg") << 0 << QString() << 256;
    // The default tile size: one tile per level below the largest.
    QTest::newRow("tiles-510-no-preview") << QStringLiteral("<leveltilesize>510</leveltilesize><preview>none</preview>")
                                          << false << QStringLiteral("jpg") << 0 << QString() << 256;
    // The other files whose codec hands its bands on as it reads them.
    QTest::newRow("png-tiles-64-preview") << QStringLiteral("<leveltilesize>64</leveltilesize>") << false
                                          << QStringLiteral("png") << 0 << QString() << 256;
    QTest::newRow("tiff-tiles-64-preview") << QStringLiteral("<leveltilesize>64</leveltilesize>") << false
                                           << QStringLiteral("tif") << 0 << QString() << 256;
    // Strips cut from the bands at their own edge, in a row and in a column.
    const QString tiles64 = QStringLiteral("<leveltilesize>64</leveltilesize>");
    const int row = ThumbnailHorizontalStrip;
    const int column = ThumbnailVerticalStrip;
    QTest::newRow("strip-row") << tiles64 << false << QStringLiteral("jpg") << row << QString() << 256;
    QTest::newRow("strip-column-png") << tiles64 << false << QStringLiteral("png") << column << QString() << 256;
    QTest::newRow("strip-column-tiff-no-preview")
        << QStringLiteral("<leveltilesize>510</leveltilesize><preview>none</preview>") << false
        << QStringLiteral("tif") << column << QString() << 256;
    // Converted to sRGB on the way out.
    QTest::newRow("strip-row-colour-converted") << tiles64 << true << QStringLiteral("jpg") << row
                                                << QStringLiteral("adobe-rgb") << 256;
    // Stored upside down; a column stored as a row turned a quarter.
    QTest::newRow("strip-row-upside-down") << tiles64 << false << QStringLiteral("jpg") << row
                                           << QStringLiteral("orientation-3") << 256;
    QTest::newRow("strip-column-stored-turned") << tiles64 << false << QStringLiteral("jpg") << column
                                                << QStringLiteral("orientation-6") << 256;
    // Faces of more than one image tile, which the export streams out: each
    // face tile is let go once the tiles reading it (rims of the neighbours
    // included) are written, while the faces are rendered.
    const QString tiles128 = QStringLiteral("<leveltilesize>128</leveltilesize>");
    QTest::newRow("faces-streamed-out") << tiles128 << false << QStringLiteral("jpg") << 0 << QString() << 600;
    QTest::newRow("strip-streamed-out-colour-converted")
        << tiles128 << true << QStringLiteral("jpg") << row << QStringLiteral("adobe-rgb") << 600;
}

// The tiles and the preview strip of JPEG, PNG and TIFF nodes rendered
// straight from their files are the bytes of those rendered from the loaded
// images: the strip comes from the same level of the source's pyramid,
// reduced from the bands.
void TestFhHtmlPanoramaOutput::streamedTilesAsLoaded()
{
    QFETCH(QString, outputBody);
    QFETCH(bool, smooth);
    QFETCH(QString, suffix);
    QFETCH(int, strip);
    QFETCH(QString, variant);
    QFETCH(int, face);
    QTemporaryDir images;
    const QString a = images.filePath(QStringLiteral("hall.") + suffix);
    const QString b = images.filePath(QStringLiteral("yard.") + suffix);
    const int turn = variant.startsWith(QLatin1String("orientation-")) ? variant.mid(12).toInt() : 0;
    const auto save = [&](const QImage &picture, const QString &path) {
        if (turn != 0) {
            // Stored so that the turn its tag names shows the picture.
            const QImage stored = turn == 3 ? picture.transformed(QTransform().rotate(180))
                                            : picture.transformed(QTransform().rotate(-90));
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (!stored.save(&buffer, "JPEG", 90))
                return false;
            const QByteArray tagged = JpegTestFiles::withExifOrientation(jpeg, turn);
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(tagged) == tagged.size();
        }
        if (suffix == QLatin1String("jpg") && variant.isEmpty())
            return picture.save(path, "JPEG", 90);
        // Through the program's own writer, as its TIFFs and PNGs are made.
        FhImage image(picture);
        if (variant == QLatin1String("adobe-rgb"))
            image.setIccProfile(IccProfiles::wideGamut());
        return image.save(path);
    };
    // Faces of `face` and 300/256 as large, of a strip in a row or in a column.
    const auto shape = [strip](int width, int height) {
        if (strip == 0)
            return QSize(width, height);
        const int edge = width / 4;
        return strip == ThumbnailHorizontalStrip ? QSize(6 * edge, edge) : QSize(edge, 6 * edge);
    };
    const QSize sizeA = shape(4 * face, 2 * face);
    const int faceB = face * 300 / 256;
    const QSize sizeB = shape(4 * faceB, 2 * faceB);
    QVERIFY(save(busyPattern(sizeA.width(), sizeA.height(), smooth), a));
    QVERIFY(save(busyPattern(sizeB.width(), sizeB.height(), smooth), b));
    // (Shown in its shape once turned.)
    QCOMPARE(imageSize(a), sizeA);
    const QString tour = FhXmlTest::tourXml({nodeBody("n1", a), nodeBody("n2", b)});

    HtmlRun loaded;
    loaded.open(tour, outputBody);
    loaded.loadImages();
    for (const FhPanoramaNodeSPtr &node : loaded.project->nodeList())
        QVERIFY(!FhNodeImageLoader::takesStreamedRoad(*node));
    QCOMPARE(loaded.write(), 0);

    HtmlRun streamed;
    streamed.open(tour, outputBody);
    FhNodeImageLoader::loadNodeImages(*streamed.project, false, FhProgressSPtr(), true);
    FhNodeImageLoader::waitForAllImages(*streamed.project, FhProgressSPtr(), true);
    for (const FhPanoramaNodeSPtr &node : streamed.project->nodeList())
        QVERIFY(FhNodeImageLoader::takesStreamedRoad(*node));
    QCOMPARE(streamed.write(), 0);
    QVERIFY2(streamed.writer->errors().isEmpty() || streamed.writer->errors().join(';').contains("halvora_player_gc.js"),
             qPrintable(streamed.writer->errors().join(QLatin1Char(';'))));
    // The nodes were never decoded whole, and their panoramas are as they were.
    for (const FhPanoramaNodeSPtr &node : streamed.project->nodeList()) {
        QCOMPARE(node->panorama()->loadState(), int(FhImage::LoadHeader));
        QCOMPARE(node->panorama()->panoramaType(),
                 int(strip == 0 ? HlvPanorama::TypeEquirectangular : HlvPanorama::TypeCubeFaces));
    }

    QCOMPARE(filesBelow(streamed.outputFolder()), filesBelow(loaded.outputFolder()));
    for (const QString &id : {QStringLiteral("n1"), QStringLiteral("n2")}) {
        const QDomElement input = find(streamed.root(), QStringLiteral("panorama"), QStringLiteral("id"), id)
                                      .firstChildElement(QStringLiteral("input"));
        const QDomElement reference = find(loaded.root(), QStringLiteral("panorama"), QStringLiteral("id"), id)
                                          .firstChildElement(QStringLiteral("input"));
        QVERIFY2(!input.isNull(), qPrintable(id));
        QCOMPARE(announcedTiles(input), announcedTiles(reference));
        const QStringList tiles = announcedTiles(input);
        QVERIFY(tiles.size() >= 6);
        QCOMPARE(digests(streamed.outputFolder(), tiles), digests(loaded.outputFolder(), tiles));
        const QString strip = previewStrip(input);
        if (!outputBody.contains(QLatin1String("<preview>none"))) {
            // Its bytes hold the time it was written: the pixels are compared.
            const QImage reference(loaded.out(strip));
            QVERIFY2(!reference.isNull(), qPrintable(strip));
            QCOMPARE(QImage(streamed.out(strip)), reference);
        }
    }
}

// A strip whose faces the output wants at another size is resampled from
// its loaded faces, as it always was, and the log says why.
void TestFhHtmlPanoramaOutput::resampledStripIsLoaded()
{
    QTemporaryDir images;
    const QString file = images.filePath(QStringLiteral("hall.jpg"));
    QVERIFY(busyPattern(1536, 256).save(file, "JPEG", 90));
    const QString tour = FhXmlTest::singleXml(nodeBody("n1", file));
    const QString body = QStringLiteral("<leveltilesize>64</leveltilesize><leveltile><width>200</width></leveltile>");
    HtmlRun loaded;
    loaded.open(tour, body);
    loaded.loadImages();
    QCOMPARE(loaded.write(), 0);

    HtmlRun run;
    run.open(tour, body);
    FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), true);
    const FhPanoramaNodeSPtr node = run.project->nodeAt(0);
    QVERIFY(FhNodeImageLoader::takesStreamedRoad(*node));
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Tiles of %1 are made from the whole picture: faces "
                                                              "of 200 pixels, not the strip's 256")
                                                   .arg(node->inputFilename(true))));
    QCOMPARE(run.write(), 0);
    QVERIFY(FhNodeImageLoader::isLoaded(*node));
    const QStringList tiles = announcedTiles(find(run.root(), QStringLiteral("input")));
    QVERIFY(tiles.size() >= 6);
    QCOMPARE(digests(run.outputFolder(), tiles), digests(loaded.outputFolder(), tiles));
}

void TestFhHtmlPanoramaOutput::streamedReadFailure_data()
{
    // Taller than one decoded band and cut late, the top face is whole and
    // its tiles are written before the decode fails.
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("kept");
    QTest::newRow("cut after a third") << 1024 << 1.0 / 3;
    QTest::newRow("cut in the last band") << 2048 << 0.9;
}

// A JPEG whose header reads but whose data does not: the build names the file
// with a reason and leaves none of its tiles.
void TestFhHtmlPanoramaOutput::streamedReadFailure()
{
    QFETCH(int, width);
    QFETCH(double, kept);
    HtmlRun run;
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(busyPattern(width, width / 2).save(&buffer, "JPEG", 90));
    }
    const QString file = run.makeFile(QStringLiteral("cut.jpg"), jpeg.left(int(jpeg.size() * kept)));
    run.open(FhXmlTest::singleXml(nodeBody("cut", file)), QStringLiteral("<leveltilesize>64</leveltilesize>"));
    FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), true);
    const FhPanoramaNodeSPtr node = run.project->nodeAt(0);
    QVERIFY(FhNodeImageLoader::takesStreamedRoad(*node));
    run.write();
    // With the reader's reason: where the file ends, as a whole read says.
    const QString text = FhNodeImageTexts::tr(FhNodeImageTexts::fileUnreadableBecause)
                             .arg(QFileInfo(file).absoluteFilePath(),
                                  FhImageReaderWriter::cutOffText(QFileInfo(file).size()));
    QVERIFY2(run.writer->errors().contains(text), qPrintable(run.writer->errors().join(QLatin1Char(';'))));
    QCOMPARE(FhNodeImageLoader::lastLoadResult(*node), int(FhNodeLoadResult::Failed));
    const QDomElement input = find(run.root(), QStringLiteral("input"));
    for (const QString &tile : announcedTiles(input))
        QVERIFY2(!QFileInfo::exists(run.out(tile)), qPrintable(tile));
}

void TestFhHtmlPanoramaOutput::badNodeLeavesTheOthers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("streamed");
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        busyPattern(1024, 512).save(&buffer, "JPEG", 90);
    }
    QTest::newRow("truncated-jpeg-in-memory") << "cut.jpg" << jpeg.left(jpeg.size() / 3) << false;
    QTest::newRow("truncated-jpeg-streamed") << "cut.jpg" << jpeg.left(jpeg.size() / 3) << true;
}

// A tour with one picture that cannot be read: every other node is built,
// the bad one leaves no tiles and the build names its file.
void TestFhHtmlPanoramaOutput::badNodeLeavesTheOthers()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, streamed);
    HtmlRun run;
    const QString good = run.dir.filePath(QStringLiteral("src/hall.jpg"));
    QDir().mkpath(QFileInfo(good).absolutePath());
    QVERIFY(busyPattern(512, 256).save(good, "JPEG", 90));
    const QString bad = run.makeFile(name, bytes);
    run.open(FhXmlTest::tourXml({nodeBody("n1", good), nodeBody("n2", bad)}), QStringLiteral("<leveltilesize>64</leveltilesize>"));
    FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), streamed);
    FhNodeImageLoader::waitForAllImages(*run.project, FhProgressSPtr());
    run.write();
    QVERIFY(QFileInfo::exists(run.outputFile()));
    const QString errors = run.writer->errors().join(QLatin1Char(';'));
    QVERIFY2(errors.contains(QFileInfo(bad).fileName()), qPrintable(errors));
    const QDomElement goodInput = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n1"))
                                      .firstChildElement(QStringLiteral("input"));
    const QStringList goodTiles = announcedTiles(goodInput);
    QVERIFY(!goodTiles.isEmpty());
    for (const QString &tile : goodTiles)
        QVERIFY2(QFileInfo::exists(run.out(tile)), qPrintable(tile));
    const QDomElement badInput = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n2"))
                                     .firstChildElement(QStringLiteral("input"));
    for (const QString &tile : announcedTiles(badInput))
        QVERIFY2(!QFileInfo::exists(run.out(tile)), qPrintable(tile));

    // Built from the window: the build's box names the file.
    FhAsker::clearRecorded();
    FhPanoramaExport driver(run.project, run.output.get());
    driver.exportHtml5(FhProgressSPtr(), QString());
    QStringList shown;
    for (const FhAsker::Request &request : FhAsker::recorded())
        shown << request.text;
    QVERIFY2(shown.join('\n').contains(QFileInfo(bad).absoluteFilePath()), qPrintable(shown.join('\n')));
}

void TestFhHtmlPanoramaOutput::nodesNeverShareFiles_data()
{
    QTest::addColumn<QString>("settings");
    QTest::newRow("tiles-without-node")
        << QStringLiteral("<leveltilesize>64</leveltilesize>"
                          "<leveltilefilename>tiles/cf_%c/l_%l/c_%x/tile_%y.jpg</leveltilefilename>");
    QTest::newRow("faces-without-node")
        << QStringLiteral("<leveltileenabled>0</leveltileenabled><cubefilename>images/pano_o.jpg</cubefilename>");
}

// Two nodes of one size and a pattern that names their files alike: should
// two nodes meet on a file, the second never takes the first one's fresh
// files for its own; and the window's build refuses before it writes anything.
void TestFhHtmlPanoramaOutput::nodesNeverShareFiles()
{
    QFETCH(QString, settings);
    HtmlRun run;
    const QString hall = run.makeImage(QStringLiteral("hall.png"), pattern(512, 256));
    const QString kitchen = run.makeImage(QStringLiteral("kitchen.png"), busyPattern(512, 256));
    run.open(FhXmlTest::tourXml({nodeBody("n1", hall), nodeBody("n2", kitchen)}), settings);
    run.loadImages();

    // Node by node, as the build writes them: the second node neither takes
    // nor replaces the first one's files.
    QDomDocument document;
    const auto writeNode = [&](const QString &id) {
        run.writer->writeInput(run.project->nodeById(id), document.createElement(QStringLiteral("panorama")),
                               FhProgressSPtr());
    };
    writeNode(QStringLiteral("n1"));
    const QStringList files = filesBelow(run.outputFolder());
    QVERIFY(!files.isEmpty());
    const QStringList first = digests(run.outputFolder(), files);
    QVERIFY2(run.writer->errors().isEmpty(), qPrintable(run.writer->errors().join(QLatin1Char(';'))));
    writeNode(QStringLiteral("n2"));
    const QString errors = run.writer->errors().join(QLatin1Char(';'));
    QVERIFY2(errors.contains(QStringLiteral("would be written for both the nodes 'hall' and 'kitchen'")),
             qPrintable(errors));
    QCOMPARE(filesBelow(run.outputFolder()), files);
    QCOMPARE(digests(run.outputFolder(), files), first);

    // Built as a whole, from the window: refused before anything is written.
    QVERIFY(QDir(run.outputFolder()).removeRecursively());
    run.newWriter();
    FhAsker::clearRecorded();
    FhPanoramaExport driver(run.project, run.output.get());
    QVERIFY(driver.exportHtml5(FhProgressSPtr(), QString()) != 0);
    QStringList shown;
    for (const FhAsker::Request &request : FhAsker::recorded())
        shown << request.text;
    QVERIFY2(shown.join('\n').contains(QStringLiteral("$n")), qPrintable(shown.join('\n')));
    QVERIFY2(shown.join('\n').contains(run.outputFile()), qPrintable(shown.join('\n')));
    QVERIFY2(filesBelow(run.outputFolder()).isEmpty(), qPrintable(filesBelow(run.outputFolder()).join(' ')));
}

void TestFhHtmlPanoramaOutput::streamedCancel_data()
{
    // 0: an equirectangular picture; else a strip of faces of this layout.
    QTest::addColumn<int>("strip");
    QTest::newRow("equirectangular") << 0;
    QTest::newRow("strip-row") << int(ThumbnailHorizontalStrip);
}

// Cancelled while the faces are rendered (or cut) from the file: no tile is
// written and nothing is reported; the next build writes them all, and a
// build cancelled over them leaves them as they were.
void TestFhHtmlPanoramaOutput::streamedCancel()
{
    QFETCH(int, strip);
    const QSize size = strip != 0 ? QSize(1536, 256) : QSize(1024, 512);
    HtmlRun run;
    const QString file = run.dir.filePath(QStringLiteral("src/hall.jpg"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    QVERIFY(busyPattern(size.width(), size.height()).save(file, "JPEG", 90));
    run.open(FhXmlTest::singleXml(nodeBody("hall", file)), QStringLiteral("<leveltilesize>64</leveltilesize>"));
    FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), true);
    QVERIFY(FhNodeImageLoader::takesStreamedRoad(*run.project->nodeAt(0)));
    run.writer->write(FhProgressSPtr(new CancelOnRemap));
    const QStringList tiles = announcedTiles(find(run.root(), QStringLiteral("input")));
    QVERIFY(!tiles.isEmpty());
    for (const QString &tile : tiles)
        QVERIFY2(!QFileInfo::exists(run.out(tile)), qPrintable(tile));
    QVERIFY(!run.writer->errors().join(';').contains(QStringLiteral("can't be opened")));
    QCOMPARE(FhNodeImageLoader::lastLoadResult(*run.project->nodeAt(0)), 0);

    run.newWriter();
    QCOMPARE(run.write(), 0);
    for (const QString &tile : tiles)
        QVERIFY2(QFileInfo::exists(run.out(tile)), qPrintable(tile));

    // Another picture, opened afresh, whose build through the driver is cancelled.
    const QStringList written = filesBelow(run.outputFolder());
    const QStringList before = digests(run.outputFolder(), written);
    QVERIFY(busyPattern(size.width(), size.height(), true).save(file, "JPEG", 90));
    FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), true);
    QVERIFY(FhNodeImageLoader::takesStreamedRoad(*run.project->nodeAt(0)));
    FhPanoramaExport driver(run.project, run.output.get());
    const FhProgressSPtr cancelling(new CancelOnRemap);
    QVERIFY(driver.exportOutput(cancelling, QString()) != 0);
    // (Stopped where the faces were being made from the file.)
    QVERIFY(cancelling->isCanceled());
    QCOMPARE(filesBelow(run.outputFolder()), written);
    QCOMPARE(digests(run.outputFolder(), written), before);
}

// A fresh build of a tour whose JPEG nodes take the streamed road (as the
// console mode builds it) writes the tiles of exactly the nodes whose source
// is newer than their tiles, all of them, and leaves the others alone.
void TestFhHtmlPanoramaOutput::streamedRebuild_data()
{
    QTest::addColumn<QString>("changed");
    QTest::newRow("nothing-changed") << QString();
    QTest::newRow("one-source-changed") << QStringLiteral("n2");
}

void TestFhHtmlPanoramaOutput::streamedRebuild()
{
    QFETCH(QString, changed);
    HtmlRun run;
    QDir().mkpath(run.dir.filePath(QStringLiteral("src")));
    const QString a = run.dir.filePath(QStringLiteral("src/hall.jpg"));
    const QString b = run.dir.filePath(QStringLiteral("src/yard.jpg"));
    QVERIFY(busyPattern(1024, 512).save(a, "JPEG", 90));
    QVERIFY(busyPattern(1200, 600).save(b, "JPEG", 90));
    const QDateTime now = QDateTime::currentDateTime();
    backdate(a, now.addSecs(-3600));
    backdate(b, now.addSecs(-3600));
    const QString tour = FhXmlTest::tourXml({nodeBody("n1", a), nodeBody("n2", b)});
    const QString body = QStringLiteral("<leveltilesize>64</leveltilesize>");
    auto build = [&] {
        run.open(tour, body);
        FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), true);
        for (const FhPanoramaNodeSPtr &node : run.project->nodeList())
            if (!FhNodeImageLoader::takesStreamedRoad(*node))
                return false;
        return run.write() == 0;
    };
    QVERIFY(build());
    QStringList tiles;
    for (const QString &file : filesBelow(run.outputFolder()))
        if (file.startsWith(QLatin1String("tiles/")))
            tiles.append(file);
    QVERIFY(tiles.filter(QStringLiteral("tiles/n1/")).size() >= 6);
    QVERIFY(tiles.filter(QStringLiteral("tiles/n2/")).size() >= 6);
    // Each node's tiles are one registry set of their own, named by the node.
    for (const QString &id : {QStringLiteral("n1"), QStringLiteral("n2")}) {
        const QStringList registered = run.writer->fileRegistry().files(QStringLiteral("tiles_") + id);
        QCOMPARE(registered.size(), tiles.filter(QStringLiteral("tiles/%1/").arg(id)).size());
        for (const QString &file : registered) {
            QVERIFY2(file.startsWith(run.out(QStringLiteral("tiles/%1/").arg(id))), qPrintable(file));
            QVERIFY2(QFile::exists(file), qPrintable(file));
            QVERIFY2(!run.writer->fileRegistry().files(QString()).contains(file), qPrintable(file));
        }
    }
    // Tiles older than any rewrite, newer than the sources.
    const QDateTime written = now.addSecs(-1800);
    for (const QString &tile : std::as_const(tiles))
        backdate(run.out(tile), written);
    if (!changed.isEmpty()) {
        QVERIFY(busyPattern(1200, 600, true).save(b, "JPEG", 90));
        backdate(b, now);
    }

    QVERIFY(build());
    QStringList all;
    for (const QString &file : filesBelow(run.outputFolder()))
        if (file.startsWith(QLatin1String("tiles/")))
            all.append(file);
    QCOMPARE(all, tiles);
    for (const QString &tile : std::as_const(tiles)) {
        const bool rewritten = QFileInfo(run.out(tile)).lastModified() != written;
        const bool ofChanged = !changed.isEmpty() && tile.startsWith(QStringLiteral("tiles/%1/").arg(changed));
        QVERIFY2(rewritten == ofChanged, qPrintable(tile));
    }
}

// The page's cache-busting token is a digest of what the run wrote: the same
// tour gives the same token, a changed picture (with the same configuration) a
// new one, so browsers reload exactly when the tour changed.
void TestFhHtmlPanoramaOutput::cacheTokenFollowsTheWrittenFiles()
{
    // One tour written into a folder of its own, its hall picture given.
    auto tokenOf = [](const QImage &hallPicture) {
        HtmlRun run;
        const QString hall = run.makeImage(QStringLiteral("hall.png"), hallPicture);
        const QString yard = run.makeImage(QStringLiteral("yard.png"), busyPattern(512, 256, true));
        run.open(FhXmlTest::tourXml({nodeBody("n1", hall), nodeBody("n2", yard)}),
                 QStringLiteral("<leveltilesize>64</leveltilesize>"));
        run.loadImages();
        if (run.write() != 0)
            return QString();
        return run.variables.value(QStringLiteral("_fh_content_token")).toString();
    };
    const QString token = tokenOf(busyPattern(512, 256));
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{12}$")).match(token).hasMatch(), qPrintable(token));
    QCOMPARE(tokenOf(busyPattern(512, 256)), token);
    // The configuration stays the same; only the tiles differ.
    QVERIFY(tokenOf(busyPattern(512, 256).mirrored(true, false)) != token);
}

// The page's preview of a start node tiled band by band is rendered from the
// level of its picture the tiles kept as they were made (in the window size
// the built-in pages ask for), never from a second read of the file, with
// the pixels of the loaded picture's preview; a preview that needs more of
// the picture than was kept reads it as before, and a level too large
// beside the budget is not kept. A strip of faces keeps the level its
// faces are cut from.
void TestFhHtmlPanoramaOutput::pagePreviewFromTheTilesLevel_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("preview");
    // The tile budget in MiB (0: the default).
    QTest::addColumn<int>("budget");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("readAgain");
    // 0: an equirectangular picture; else a strip of one eye's faces of this layout.
    QTest::addColumn<int>("strip");
    // How often the preview decodes the file after the tiles.
    QTest::addColumn<int>("decodes");
    QTest::newRow("built-in-size") << QString() << QSize(640, 480) << 0 << true << false << 0 << 0;
    QTest::newRow("window-size") << QStringLiteral("<windowwidth>400</windowwidth><windowheight>300</windowheight>")
                                 << QSize(400, 300) << 0 << true << false << 0 << 0;
    // A smaller level comes of the kept one as the loaded picture's pyramid gives it.
    QTest::newRow("smaller-than-kept") << QString() << QSize(160, 120) << 0 << true << false << 0 << 0;
    QTest::newRow("larger-than-kept") << QStringLiteral("<windowwidth>100</windowwidth><windowheight>80</windowheight>")
                                      << QSize(640, 480) << 0 << true << true << 0 << 1;
    // The level (23 MB) does not fit a budget of 64 MiB beside the program:
    // the preview reads the picture's bands after the road, as a large one's did.
    QTest::newRow("small-budget") << QString() << QSize(640, 480) << 64 << false << false << 0 << 1;
    // Strips of faces of 2048, whose preview in 320 x 240 reads the level
    // of faces of 1024.
    const QString strip320 = QStringLiteral("<windowwidth>320</windowwidth><windowheight>240</windowheight>");
    const int row = ThumbnailHorizontalStrip;
    const int column = ThumbnailVerticalStrip;
    QTest::newRow("strip-row-window-size") << strip320 << QSize(320, 240) << 0 << true << false << row << 0;
    QTest::newRow("strip-column-window-size") << strip320 << QSize(320, 240) << 0 << true << false << column << 0;
    QTest::newRow("strip-row-smaller-than-kept") << strip320 << QSize(160, 120) << 0 << true << false << row << 0;
    // Its level (25 MB) is not kept at 64 MiB: its faces are
    // cut from the level reduced from a second read of the bands.
    QTest::newRow("strip-column-small-budget") << strip320 << QSize(320, 240) << 64 << false << false << column
                                               << 1;
}

void TestFhHtmlPanoramaOutput::pagePreviewFromTheTilesLevel()
{
    QFETCH(QString, window);
    QFETCH(QSize, preview);
    QFETCH(int, budget);
    QFETCH(bool, kept);
    QFETCH(bool, readAgain);
    QFETCH(int, strip);
    QFETCH(int, decodes);
    // Wide enough that the preview reads a level below the full picture.
    const QString path = m_largePhotos.filePath(QStringLiteral("hall%1.jpg").arg(strip));
    const QSize size = strip == 0 ? QSize(6400, 3200)
                       : strip == ThumbnailHorizontalStrip ? QSize(6 * 2048, 2048)
                                                           : QSize(2048, 6 * 2048);
    if (!QFileInfo::exists(path))
        QVERIFY(busyPattern(size.width(), size.height(), true).save(path, "JPEG", 90));
    const QString single = FhXmlTest::singleXml(nodeBody("n1", path));
    const QString outputBody = QStringLiteral("<leveltilesize>510</leveltilesize>") + window;

    HtmlRun loaded;
    loaded.open(single, outputBody);
    loaded.loadImages();
    const QImage expected =
        FhNodeImageRenderer::projectPreviewImage(*loaded.project, preview.width(), preview.height(), FhProgressSPtr())
            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(expected.size(), preview);

    const struct Budget
    {
        int hint = FhTileCache::instance().tileMemoryHint();
        bool covers = FhTileCache::instance().budgetCoversProgram();
        ~Budget()
        {
            FhTileCache::instance().setTileMemoryHint(hint);
            FhTileCache::instance().setBudgetCoversProgram(covers);
        }
    } restore;
    // A small budget is the user's, as the setting gives it: a hint set
    // alone sizes the tiles only.
    if (budget > 0)
        FhTileCache::instance().applyProgramBudget(budget);
    HtmlRun streamed;
    streamed.open(single, outputBody);
    FhNodeImageLoader::loadNodeImages(*streamed.project, false, FhProgressSPtr(), true);
    FhNodeImageLoader::waitForAllImages(*streamed.project, FhProgressSPtr(), true);
    FhPanoramaNode &node = *streamed.project->nodeAt(0);
    QVERIFY(FhNodeImageLoader::takesStreamedRoad(node));
    streamed.writer->readPreviewAhead = true;
    QCOMPARE(streamed.write(), 0);
    QCOMPARE(!node.panorama()->keptSource.isNull(), kept);
    // Nothing read after the tiles, for the page to come.
    QVERIFY(!FhNodeImageLoader::isNodeQueued(*streamed.project, streamed.project->nodeAt(0)));
    QVERIFY(!FhNodeImageLoader::isLoaded(node));
    const int before = FhImage::decodesOf(path);
    const QImage image =
        FhNodeImageRenderer::projectPreviewImage(*streamed.project, preview.width(), preview.height(), FhProgressSPtr())
            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(FhNodeImageLoader::isLoaded(node), readAgain);
    QCOMPARE(FhImage::decodesOf(path) - before, decodes);
    QCOMPARE(image.size(), expected.size());
    const int worst = maxChannelDifference(image, expected);
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
}

// The page carries the start node's images and view (so that the player asks for
// the start view's tiles before the configuration is in): the node the tour opens
// at, with its input and view exactly as the configuration has them and nothing
// the tiles do not follow from (hotspots, media, other nodes).
void TestFhHtmlPanoramaOutput::startExcerptHoldsTheStartImages_data()
{
    QTest::addColumn<bool>("tour");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("rootTag");
    QTest::newRow("tour opening at its second node") << true << QStringLiteral("n2") << QStringLiteral("tour");
    QTest::newRow("single node") << false << QStringLiteral("n1") << QStringLiteral("panorama");
}

void TestFhHtmlPanoramaOutput::startExcerptHoldsTheStartImages()
{
    QFETCH(bool, tour);
    QFETCH(QString, start);
    QFETCH(QString, rootTag);
    HtmlRun run;
    const QString a = run.makeImage(QStringLiteral("hall.png"), pattern(512, 256));
    const QString b = run.makeImage(QStringLiteral("yard.png"), pattern(640, 320));
    const QString spot = QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type><position><pan>3</pan><tilt>1</tilt>"
                                        "</position></hotspot></hotspots>");
    if (tour)
        run.open(FhXmlTest::tourXml({nodeBody("n1", a, spot), nodeBody("n2", b, spot)}),
                 QStringLiteral("<leveltilesize>64</leveltilesize>"));
    else
        run.open(FhXmlTest::singleXml(nodeBody("n1", a, spot)), QStringLiteral("<leveltilesize>64</leveltilesize>"));
    if (tour)
        QVERIFY(run.project->setStartNode(run.project->nodeById(start)));
    run.loadImages();
    QCOMPARE(run.write(), 0);

    QDomDocument excerpt;
    const QString text = run.variables.value(QStringLiteral("_fh_start_excerpt")).toString();
    QVERIFY2(excerpt.setContent(text), qPrintable(text));
    const QDomElement root = excerpt.documentElement();
    QCOMPARE(root.tagName(), rootTag);
    const QDomElement node = tour ? root.firstChildElement() : root;
    if (tour) {
        QCOMPARE(root.attribute(QStringLiteral("start")), start);
        QCOMPARE(root.elementsByTagName(QStringLiteral("panorama")).size(), 1);
    }
    QCOMPARE(node.tagName(), QStringLiteral("panorama"));
    QCOMPARE(node.attribute(QStringLiteral("id")), start);
    QStringList parts;
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        parts << e.tagName();
    QCOMPARE(parts, (QStringList{QStringLiteral("input"), QStringLiteral("view")}));
    const QDomElement written = tour ? find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), start) : run.root();
    for (const QString &part : std::as_const(parts))
        QCOMPARE(FhXmlWriting::toString(node.firstChildElement(part), -1),
                 FhXmlWriting::toString(written.firstChildElement(part), -1));
}

QTEST_MAIN(TestFhHtmlPanoramaOutput)
#include "tst_fhhtmlpanoramaoutput.moc"
