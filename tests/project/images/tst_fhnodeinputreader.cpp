// Reading a node's input: type and layout decisions, each layout from a
// generated file, and the failures with their codes and texts.

#include "fhnodeimageloader.h"
#include "fhnodeimagetexts.h"
#include "fhnodeinputreader.h"
#include "fhtiledimage.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanorama.h"
#include "nodeimagefixture.h"
#include "../../image/formats/jpegtestfiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace NodeImageFixture;

namespace {

// Collects what a load reports.
class RecordingProgress : public FhProgress
{
public:
    // Every message is kept in the order it arrives, then passed on to the base class so that the
    // progress object still behaves as a normal one for the code under test.
    void setError(const QString &error) override
    {
        errors.append(error);
        FhProgress::setError(error);
    }
    // Compared as a whole list in the tests, so a second message for the same failure fails a test
    // just as a missing one does.
    QStringList errors;
};

} // namespace

// Qt Test runs initTestCase() first and then the private slots in the order of their declaration.
// A slot named like a test with "_data" added is not a test itself: it fills the table whose rows
// the test then runs through one by one.
class TestFhNodeInputReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void decide_data();
    void decide();
    void loadLayouts_data();
    void loadLayouts();
    void orientationBeforeTheGuess();
    void sixFaceFilesBesideSquare();
    void cubeFacesInput();
    void cubeFaceWithoutFileIsRefused_data();
    void cubeFaceWithoutFileIsRefused();
    void failures_data();
    void failures();

private:
    // Shared by loadLayouts(), orientationBeforeTheGuess() and failures(), so file names must not
    // clash between them; a file called "missing.png" in here would break the missing-file row.
    // Tests that need a set of face files use a directory of their own. The directory is deleted
    // together with the test object.
    QTemporaryDir m_dir;
};

void TestFhNodeInputReader::initTestCase()
{
    // Without a usable directory every later write would fail for a reason that has nothing to do
    // with the reader, so the run stops here.
    QVERIFY(m_dir.isValid());
    initEnvironment();
}

void TestFhNodeInputReader::decide_data()
{
    QTest::addColumn<int>("inputType");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("layout");
    // Shapes scaled down from the usual pixel sizes; the rules only see ratios.
    QTest::newRow("auto-2to1-equirectangular") << 1 << 800 << 400 << 1 << 7;
    // 600 / 100 = 6 squares in a row make one set of cube faces; the next row has 12 squares, two
    // sets, and so becomes stereo.
    QTest::newRow("auto-6to1-hstrip") << 1 << 600 << 100 << 2 << 10;
    QTest::newRow("auto-12to1-stereo-strip") << 1 << 1200 << 100 << 2 << 23;
    QTest::newRow("auto-1to6-vstrip") << 1 << 100 << 600 << 2 << 11;
    // With the type left to the reader, 4:1 is a cylinder. The same 400 x 100 with input type 2
    // further down is a stereo pair instead, so the ratio alone does not settle the result.
    QTest::newRow("auto-4to1-cylinder") << 1 << 400 << 100 << 3 << 16;
    // 4:3 counts as a cross here because decide() is given an image of a single colour. A 4:3
    // picture without a uniform corner becomes a cylinder, which loadLayouts() covers with a
    // patterned file.
    QTest::newRow("auto-uniform-4to3-hcross") << 1 << 400 << 300 << 2 << 8;
    QTest::newRow("auto-uniform-3to4-vcross") << 1 << 300 << 400 << 2 << 9;
    // A square splits into two 2:1 halves, here two of 200 x 100 on top of each other.
    QTest::newRow("auto-square-stereo-pair") << 1 << 200 << 200 << 1 << 22;
    QTest::newRow("equirectangular-4to1-stereo") << 2 << 400 << 100 << 1 << 22;
    QTest::newRow("equirectangular-2to1") << 2 << 400 << 200 << 1 << 7;
    QTest::newRow("cylindrical") << 4 << 300 << 100 << 3 << 16;
    QTest::newRow("flat") << 5 << 300 << 200 << 4 << 17;
    // 600 x 200 holds twelve squares of 100 in two rows of six, hence stereo. The 100 x 300 row
    // below is the upright counterpart, with twelve squares of 50 in two columns.
    QTest::newRow("strip-3to1-stereo") << 7 << 600 << 200 << 2 << 23;
    QTest::newRow("strip-6to1") << 7 << 600 << 100 << 2 << 10;
    // 500 / 100 = 5 fits no strip. decide() keeps the cube type and answers with layout 0; the
    // error itself comes up later, when such a file is loaded, as the 80 x 16 row of
    // failures_data() shows.
    QTest::newRow("strip-5to1-unknown") << 7 << 500 << 100 << 2 << 0;
    QTest::newRow("strip-1to3-stereo") << 7 << 100 << 300 << 2 << 24;
    // The same two sizes as for input type 7 lead to other layouts here: 25 instead of 23 for
    // 12:1, and 21 instead of 10 for 6:1.
    QTest::newRow("stripvr-12to1") << 8 << 1200 << 100 << 2 << 25;
    QTest::newRow("stripvr-6to1") << 8 << 600 << 100 << 2 << 21;
    QTest::newRow("cross-4to3") << 9 << 400 << 300 << 2 << 8;
    // A stated input type is not overruled by the shape: 2:1 would be equirectangular if guessed,
    // but as a cross it stays a cube with layout 0.
    QTest::newRow("cross-other") << 9 << 400 << 200 << 2 << 0;
    QTest::newRow("tee-3to4") << 10 << 300 << 400 << 2 << 15;
}

void TestFhNodeInputReader::decide()
{
    QFETCH(int, inputType);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, type);
    QFETCH(int, layout);
    // One colour all over, so a check for uniform corners succeeds in every row and the result
    // depends on the input type and the ratio.
    FhImage image(width, height, 1, FhColorF(0, 0, 0, 1));
    const FhNodeInputReader::Decision d = FhNodeInputReader::decide(inputType, image, false);
    QCOMPARE(d.panoramaType, type);
    QCOMPARE(d.layout, layout);
}

void TestFhNodeInputReader::loadLayouts_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("inputType");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("faceSize"); // 0: one image, not cut
    QTest::addColumn<bool>("stereo");
    // The file kind; a strip is cut when opened only when its file is read whole
    // (one read in bands waits for its pixels, cut as they come).
    QTest::addColumn<QString>("suffix");
    QTest::newRow("equirectangular") << pattern(64, 32) << "auto" << 1 << 7 << 0 << false << QStringLiteral("png");
    QTest::newRow("cylindrical") << pattern(64, 16) << "auto" << 3 << 16 << 0 << false << QStringLiteral("png");
    QTest::newRow("flat") << pattern(48, 32) << "flat" << 4 << 17 << 0 << false << QStringLiteral("png");
    QTest::newRow("hstrip") << pattern(96, 16) << "auto" << 2 << 10 << 16 << false << QStringLiteral("bmp");
    QTest::newRow("vstrip") << pattern(16, 96) << "strip" << 2 << 11 << 16 << false << QStringLiteral("bmp");
    // Four faces across and three down: 256 / 4 = 192 / 3 = 64 pixels per face.
    QTest::newRow("hcross") << crossLike(256, 192, true) << "auto" << 2 << 8 << 64 << false << QStringLiteral("png");
    // The same size as the row above, but the pattern leaves no uniform corner, so the picture is
    // not cut and its face size is 0.
    QTest::newRow("no-uniform-corner-cylinder") << pattern(256, 192) << "auto" << 3 << 16 << 0 << false
                                                << QStringLiteral("png");
    QTest::newRow("htee") << crossLike(256, 192, false) << "auto" << 2 << 14 << 64 << false << QStringLiteral("png");
    QTest::newRow("vcross") << crossLike(192, 256, true) << "cross" << 2 << 9 << 64 << false << QStringLiteral("png");
    QTest::newRow("stereo-strip") << pattern(192, 16) << "auto" << 2 << 23 << 16 << true << QStringLiteral("png");
    QTest::newRow("stereo-over-under") << pattern(32, 32) << "auto" << 1 << 22 << 0 << true << QStringLiteral("png");
    // Two pictures of 32 x 16 next to each other. The type has to be stated, since a 64 x 16 file
    // is taken for a cylinder under "auto", as the "cylindrical" row shows. Both stereo
    // arrangements share layout 22.
    QTest::newRow("stereo-side-by-side") << pattern(64, 16) << "equirectangular" << 1 << 22 << 0 << true
                                         << QStringLiteral("png");
}

void TestFhNodeInputReader::loadLayouts()
{
    QFETCH(QImage, image);
    QFETCH(QString, inputType);
    QFETCH(int, type);
    QFETCH(int, layout);
    QFETCH(int, faceSize);
    QFETCH(bool, stereo);
    QFETCH(QString, suffix);
    // The row's tag names the file, so each row reads its own picture and never one left behind by
    // an earlier row.
    const QString file = write(m_dir.path(), QString::fromLatin1(QTest::currentDataTag()) + '.' + suffix, image);
    QVERIFY(!file.isEmpty());
    HlvPanoramaProjectSPtr project = singleNode(file, inputType);
    QVERIFY(project);
    FhPanoramaNodeSPtr node = project->nodeAt(0);

    // 0 means success. The null progress pointer is deliberate: loading has to work when nobody
    // listens.
    QCOMPARE(FhNodeInputReader::loadInputImage(*node, false, FhProgressSPtr()), 0);
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    QCOMPARE(panorama->panoramaType(), type);
    QCOMPARE(panorama->stereoFormat(), layout);
    QCOMPARE(panorama->stereo, stereo);
    QVERIFY(node->inputFileTime().isValid());
    if (faceSize > 0) {
        // Cube layouts are cut at once: every face has its pixels.
        for (int i = 0; i < (stereo ? 12 : 6); ++i) {
            // A stereo cube has a second set of six faces behind the first, which makes twelve
            // entries to check.
            QCOMPARE(panorama->faces[size_t(i)]->width(), faceSize);
            QCOMPARE(panorama->faces[size_t(i)]->loadState(), int(FhImage::LoadComplete));
        }
    } else {
        // A picture that is not cut keeps the full size of its file, also when it holds a stereo
        // pair.
        QCOMPARE(panorama->image()->width(), image.width());
        QCOMPARE(panorama->image()->height(), image.height());
    }
}

// A 2:1 panorama stored as a tall JPEG with EXIF Orientation 8, as some
// cameras and phone apps write it, is an equirectangular panorama: the
// size is guessed from after the turn.
void TestFhNodeInputReader::orientationBeforeTheGuess()
{
    const QImage shown = pattern(64, 32);
    // Turned a quarter clockwise, the 64 x 32 picture is stored as 32 x 64. Orientation 8 asks for
    // the opposite turn, which brings the shown picture back.
    const QImage stored = shown.transformed(QTransform().rotate(90));
    QByteArray rgb;
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x) {
            const QRgb c = stored.pixel(x, y);
            // Packed as three bytes per pixel, row by row from the top, without padding at the end
            // of a row as a QImage may have.
            rgb.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        }
    const QString file = m_dir.filePath(QStringLiteral("tall.jpg"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(JpegTestFiles::withExifOrientation(JpegTestFiles::encodeFinest(32, 64, rgb), 8));
    // Closing writes out what QFile still buffers; the loader opens the file by its path and would
    // otherwise see a cut-off JPEG.
    out.close();
    HlvPanoramaProjectSPtr project = singleNode(file, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeInputReader::loadInputImage(*node, false, FhProgressSPtr()), 0);
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    QCOMPARE(panorama->panoramaType(), int(HlvPanorama::TypeEquirectangular));
    QCOMPARE(panorama->stereoFormat(), 7);
    const FhImageSPtr image = panorama->image();
    QCOMPARE(QSize(image->width(), image->height()), QSize(64, 32));
    // The size is checked above before this explicit load; the pixels compared below need it to
    // have succeeded.
    QVERIFY(image->load(image->sourcePath()));
    const QImage read = image->toQImage();
    // Points off centre tell a right turn from a wrong one: turned by 180 degrees, the pixel at
    // 0,0 would show up at 63,31.
    for (const QPoint at : {QPoint(0, 0), QPoint(63, 0), QPoint(40, 31)}) {
        const QRgb want = shown.pixel(at);
        const QRgb got = read.pixel(at);
        // JPEG is lossy, so each channel may be off by up to 6 steps.
        QVERIFY2(qAbs(qRed(got) - qRed(want)) <= 6 && qAbs(qGreen(got) - qGreen(want)) <= 6
                     && qAbs(qBlue(got) - qBlue(want)) <= 6,
                 qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
    }
}

void TestFhNodeInputReader::sixFaceFilesBesideSquare()
{
    // A directory of its own, so that the six numbered files are the only neighbours the reader
    // can find.
    QTemporaryDir dir;
    QString first;
    for (int i = 0; i < 6; ++i) {
        const QString file = write(dir.path(), QStringLiteral("cube_%1.png").arg(i), pattern(16, 16));
        if (i == 0)
            first = file;
    }
    // The node names just the first file. A lone square would be guessed as a stereo pair with
    // layout 22; the matching neighbours turn it into a cube of separate faces, layout 19.
    HlvPanoramaProjectSPtr project = singleNode(first, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeInputReader::loadInputImage(*node, false, FhProgressSPtr()), 0);
    QSharedPointer<HlvPanorama> panorama = node->panorama();
    QCOMPARE(panorama->panoramaType(), 2);
    QCOMPARE(panorama->stereoFormat(), 19);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(panorama->faces[size_t(i)]->width(), 16);
    QVERIFY(node->inputFileTime().isValid());
}

void TestFhNodeInputReader::cubeFacesInput()
{
    QTemporaryDir dir;
    QString xml = QStringLiteral("<input><type>cubefaces</type>");
    // The order sets the face index: front is faces[0] and bottom is faces[5], which the checks at
    // the end rely on.
    static const char *keys[6] = {"filenamefront", "filenameright", "filenameback",
                                  "filenameleft",  "filenametop",   "filenamebottom"};
    for (int i = 0; i < 6; ++i) {
        // The bottom face is left out with ".", which is not an error.
        const QString name = i == 5 ? QStringLiteral(".")
                                    : write(dir.path(), QStringLiteral("face%1.png").arg(i), pattern(16, 16));
        // The two-argument arg() fills both places in one pass, so a percent sign in a path is not
        // taken for a placeholder.
        xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(keys[i]), name);
    }
    xml += QStringLiteral("</input>");
    FhNodeImageBackend::install();
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(QStringLiteral("n"), xml);
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    QCOMPARE(FhNodeInputReader::loadInputImage(*node, false, FhProgressSPtr()), 0);
    QSharedPointer<HlvPanorama> panorama = node->panorama();
    QCOMPARE(panorama->panoramaType(), 2);
    QCOMPARE(panorama->stereoFormat(), 19);
    QCOMPARE(panorama->faces[0]->width(), 16);
    // The face that was left out still has an image object, only an empty one, so it can be asked
    // without a null check.
    QVERIFY(panorama->faces[5]->isEmpty());
}

// A stored set of cube faces that names five (no "filenamebottom", say) is
// refused, naming the face, as a missing file is: the tour would point at
// tiles that are never written.
void TestFhNodeInputReader::cubeFaceWithoutFileIsRefused_data()
{
    QTest::addColumn<int>("missing");
    QTest::addColumn<QString>("name");
    // The number is an index into the keys of the test below, and the name is the word the error
    // text must contain.
    QTest::newRow("no-bottom") << 5 << "bottom";
    QTest::newRow("no-front") << 0 << "front";
    QTest::newRow("no-left") << 3 << "left";
}

void TestFhNodeInputReader::cubeFaceWithoutFileIsRefused()
{
    QFETCH(int, missing);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QString xml = QStringLiteral("<input><type>cubefaces</type>");
    static const char *keys[6] = {"filenamefront", "filenameright", "filenameback",
                                  "filenameleft",  "filenametop",   "filenamebottom"};
    // The element is left out altogether, unlike the "." in cubeFacesInput(), which states on
    // purpose that there is no face and is accepted.
    for (int i = 0; i < 6; ++i)
        if (i != missing)
            xml += QStringLiteral("<%1>%2</%1>")
                       .arg(QLatin1String(keys[i]), write(dir.path(), QStringLiteral("face%1.png").arg(i), pattern(16, 16)));
    xml += QStringLiteral("</input>");
    FhNodeImageBackend::install();
    HlvPanoramaProjectSPtr project = ModelFixture::makeSingle(QStringLiteral("n"), xml);
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    auto progress = QSharedPointer<RecordingProgress>::create();
    QCOMPARE(FhNodeInputReader::loadInputImage(*node, false, progress), 1);
    QCOMPARE(progress->errors, QStringList{FhNodeImageTexts::tr(FhNodeImageTexts::faceWithoutFile).arg(name)});
}

void TestFhNodeInputReader::failures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("inputType");
    QTest::addColumn<QByteArray>("content"); // empty: the file is not made
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // %1: the file; empty: no text
    QTest::newRow("missing-file") << "missing.png" << "auto" << QByteArray() << 1
                                  << QString::fromLatin1(FhNodeImageTexts::fileMissing);
    QTest::newRow("unreadable-file") << "broken.png" << "auto" << QByteArray("not a picture") << 1
                                     << QStringLiteral("File '%1' can't be opened: it is no PNG file");
    QTest::newRow("mov-that-is-no-movie") << "tour.mov" << "auto" << QByteArray("moov") << 1
                                          << QStringLiteral("File '%1' can't be opened: it is no QuickTime file");
    // Told to be a strip, a picture that is none says why it cannot be cut.
    QTest::newRow("strip-of-no-known-shape")
        << "odd.png" << "strip" << QByteArray("png") << 1
        << QStringLiteral("File '%1' can't be opened: a picture of 80 x 16 pixels cannot be cut into the square faces "
                          "of a strip of cube faces (at 96 x 16 pixels it could be)");
}

void TestFhNodeInputReader::failures()
{
    QFETCH(QString, fileName);
    QFETCH(QString, inputType);
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QFETCH(QString, text);
    const QString path = m_dir.path() + QLatin1Char('/') + fileName;
    // "png" is a marker and not file content: it asks for a real, readable picture of the wrong
    // shape. Other content is written as it stands, and empty content leaves the path without a
    // file.
    if (content == "png") {
        QVERIFY(pattern(80, 16).save(path));
    } else if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, so its bytes are on disk before the load
        // starts.
        file.write(content);
    }
    HlvPanoramaProjectSPtr project = singleNode(path, inputType);
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    auto progress = QSharedPointer<RecordingProgress>::create();

    // This goes through the loader and not straight to the reader, so the code and text are
    // checked as its callers get them, along with the state left on the node.
    QCOMPARE(FhNodeImageLoader::loadImage(*node, false, progress, false), code);
    if (text.isEmpty())
        QVERIFY(progress->errors.isEmpty());
    else
        QCOMPARE(progress->errors, QStringList{text.arg(path)});
    // A failed start needs a reload and is not loaded.
    QVERIFY(node->panorama()->loading);
    QVERIFY(!node->panorama()->decoded);
    QVERIFY(!FhNodeImageLoader::isLoaded(*node));
}

// Supplies main() with an application object. The moc include after it is needed because a class
// with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestFhNodeInputReader)
#include "tst_fhnodeinputreader.moc"
