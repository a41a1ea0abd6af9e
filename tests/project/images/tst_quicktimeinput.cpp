// QuickTime VR movies as node input: a ".mov" under "auto" and any file
// under "quicktime" read as panoramas, their user data and start view copied
// only when asked, and the failures with their codes and texts.

#include "../../remap/qttestmovies.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagetexts.h"
#include "fhnodeinputreader.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "nodeimagefixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace NodeImageFixture;

namespace {

class RecordingProgress : public FhProgress
{
public:
    void setError(const QString &error) override
    {
        errors.append(error);
        FhProgress::setError(error);
    }
    QStringList errors;
};

// A cube movie of six tiles (8 x 8 unless told) with a title and a start view.
QByteArray cubeMovie(const QByteArray &panoType = "cube", QSize face = QSize(8, 8))
{
    using namespace QtTestMovies;
    VrSpec spec;
    spec.panoType = panoType;
    for (int i = 0; i < 6; ++i)
        spec.tiles << png(solid(face.width(), face.height(), qRgb(40 * i, 0, 0)));
    spec.description = face;
    spec.cuvwAtom = cuvw(-180, 180, -90, 90, 5, 120, 30, 0, 90);
    QuickTimeFile movie;
    buildVrMovie(movie, spec);
    addUserData(movie, "nam", "Movie title");
    movie.save(QString());
    return movie.bytes();
}

} // namespace

class TestQuickTimeInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        initEnvironment();
    }
    void readsMovie_data();
    void readsMovie();
    void failures_data();
    void failures();

private:
    QString writeMovie(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
    }
    QTemporaryDir m_dir;
};

void TestQuickTimeInput::readsMovie_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("inputType");
    QTest::addColumn<bool>("readInfo");
    QTest::newRow("auto-mov-with-info") << "tour.mov" << "auto" << true;
    QTest::newRow("auto-mov-without-info") << "plain.mov" << "auto" << false;
    QTest::newRow("quicktime-input-any-suffix") << "tour.qtvr" << "quicktime" << true;
}

void TestQuickTimeInput::readsMovie()
{
    QFETCH(QString, fileName);
    QFETCH(QString, inputType);
    QFETCH(bool, readInfo);
    const QString path = writeMovie(fileName, cubeMovie());
    QVERIFY(!path.isEmpty());
    HlvPanoramaProjectSPtr project = singleNode(path, inputType);
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    auto progress = QSharedPointer<RecordingProgress>::create();
    QCOMPARE(FhNodeImageLoader::loadImage(*node, readInfo, progress, false), 0);
    QVERIFY(progress->errors.isEmpty());
    // The movie's pixels are there at once: no second phase on the thread.
    QVERIFY(FhNodeImageLoader::isLoaded(*node));
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    QCOMPARE(panorama->panoramaType(), int(HlvPanorama::TypeCubeFaces));
    QCOMPARE(panorama->stereoFormat(), 20);
    QCOMPARE(panorama->faces[5]->width(), 8);
    QCOMPARE(node->config()->userdata()->title() == QLatin1String("Movie title"), readInfo);
    QCOMPARE(node->config()->viewingparameter()->pan()->start() == 30.0, readInfo);
}

void TestQuickTimeInput::failures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Each failure says why, in one sentence that names the file.
    QTest::newRow("not-a-movie") << QByteArray("moov") << 1
                                 << QStringLiteral("File '%1' can't be opened: it is no QuickTime file");
    QTest::newRow("panorama-not-decodable")
        << cubeMovie("sphr") << 7
        << QStringLiteral("The QuickTime VR movie '%1' cannot be decoded: its panorama type 'sphr' is none this "
                          "program reads");
    QTest::newRow("faces-not-square")
        << cubeMovie("cube", QSize(11, 3)) << 7
        << QStringLiteral("The cube faces of the QuickTime VR movie '%1' are 11 x 3 pixels: a cube face must be "
                          "square");
    QTest::newRow("picture-named-mov") << QByteArray("\xff\xd8\xff\xe0 a JPEG under a movie's name", 30) << 1
                                       << QStringLiteral("File '%1' can't be opened: it is a JPEG file, not a "
                                                         "QuickTime file as its name says");
}

void TestQuickTimeInput::failures()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QFETCH(QString, text);
    const QString path = writeMovie(QStringLiteral("failing.mov"), content);
    HlvPanoramaProjectSPtr project = singleNode(path, QStringLiteral("auto"));
    FhPanoramaNodeSPtr node = project->nodeAt(0);
    auto progress = QSharedPointer<RecordingProgress>::create();
    QCOMPARE(FhNodeInputReader::loadInputImage(*node, true, progress), code);
    QCOMPARE(progress->errors, QStringList{text.arg(path)});
}

QTEST_MAIN(TestQuickTimeInput)
#include "tst_quicktimeinput.moc"
