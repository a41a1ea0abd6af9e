// Media elements in headless Chromium with the real player, on a tour
// written by the HTML5 writer: a video made by FFmpeg plays and its seek
// bar's played part grows and follows a click at 75 %; a seek bar bound to
// the skin's sound seeks it; a Lottie animation (lottie-web) draws; a PDF
// made here reaches the viewer stand-in with the element's options; YouTube
// and Vimeo videos drive recording stand-ins of their players. The
// screenshots stay under test-artifacts.

#include "fhfolderoptions.h"
#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"
#include "skintoursupport.h"

#include "fhenumtables.h"
#include "htmltemplatenames.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementlottie.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementseekbar.h"
#include "skinelementvideo.h"
#include "skinsound.h"
#include "skinvocabulary.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
const QColor Played(255, 0, 0), Loaded(0, 160, 0), Back(40, 40, 40), Green(0, 255, 0), Yellow(255, 255, 0), Blue(0, 0, 255);

template<class Kind>
QSharedPointer<Kind> placed(const SkinElementSPtr &parent, int kind, const QString &id, int x, int y, int w, int h)
{
    auto e = add<Kind>(parent, kind, id);
    e->x = x;
    e->y = y;
    e->width = w;
    e->height = h;
    return e;
}

QSharedPointer<SkinElementSeekbar> seekbar(const SkinElementSPtr &root, const QString &id, const QString &media, int y)
{
    auto b = placed<SkinElementSeekbar>(root, SkinKind::Seekbar, id, 10, y, 320, 20);
    b->mediaElement = media;
    b->playheadEnabled = false;
    b->borderWidth = 0;
    b->borderRadius = 0;
    b->playbackProgressColor = Played;
    b->downloadProgressColor = Loaded;
    b->backgroundColor = Back;
    return b;
}

// A hidden box that the video's activation shows.
void showOnActivate(const SkinElementSPtr &root, const SkinElementSPtr &video, const QString &id, int x, QColor colour)
{
    auto box = placed<SkinElementRectangle>(root, SkinKind::Rectangle, id, x, 400, 40, 40);
    box->backgroundColor = colour;
    box->borderWidth = 0;
    box->visible = false;
    auto action = SkinElementActionSPtr::create(video);
    action->actionSource = 17;
    action->actionType = 35;
    action->actionTarget = id;
    video->actions << action;
}

// The share of the bar's row (y) between x0 and x1 drawn in the colour.
double share(const QImage &shot, int x0, int x1, int y, QColor colour)
{
    int hits = 0;
    for (int x = x0; x < x1; ++x)
        hits += near(shot, x, y, colour, 20) ? 1 : 0;
    return double(hits) / double(x1 - x0);
}

// One second of a solid green square, drawn by lottie-web's SVG renderer.
QByteArray greenAnimation()
{
    return QByteArrayLiteral(
        "{\"v\":\"5.7.0\",\"fr\":30,\"ip\":0,\"op\":30,\"w\":100,\"h\":100,\"nm\":\"green\",\"ddd\":0,\"assets\":[],\"layers\":[{\"ddd\":0,"
        "\"ind\":1,\"ty\":1,\"nm\":\"square\",\"sr\":1,\"ks\":{\"o\":{\"a\":0,\"k\":100},\"r\":{\"a\":0,\"k\":0},\"p\":{\"a\":0,\"k\":[50,50,0]},"
        "\"a\":{\"a\":0,\"k\":[50,50,0]},\"s\":{\"a\":0,\"k\":[100,100,100]}},\"ao\":0,\"sw\":100,\"sh\":100,\"sc\":\"#00ff00\",\"ip\":0,"
        "\"op\":30,\"st\":0,\"bm\":0}],\"markers\":[]}");
}

bool copyInto(const QString &from, const QDir &dir, const QString &to)
{
    dir.mkpath(QFileInfo(dir.filePath(to)).path());
    QFile::remove(dir.filePath(to));
    return QFile::copy(from, dir.filePath(to));
}
} // namespace

class TestSkinMediaBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mediaInTheTour();

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_sources;
};

// The output library's bundled short sound (its resources registered here,
// outside any namespace, as the resource function lives in the global one).
static QByteArray testSound()
{
    Q_INIT_RESOURCE(halvora_output);
    QFile file(QStringLiteral(":/resources/testsound.mp3"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSkinMediaBrowser::initTestCase()
{
    initEnumTables();
    QVERIFY(m_settings.isValid() && m_sources.isValid());
    SkinTourTest::initEnvironment(m_settings);
    // The writer takes the script libraries the tour uses from the template
    // folder and fails the build without them: lottie-web and the PDF viewer's stand-in.
    const QDir templates(m_sources.filePath(QStringLiteral("templates")));
    QVERIFY(copyInto(QStringLiteral(HALVORA_LOTTIE_SCRIPT), templates, QStringLiteral("3rdparty/lottie/lottie.min.js")));
    QVERIFY(copyInto(QStringLiteral(HALVORA_SKIN_STANDINS "/pdf-viewer.html"), templates,
                     QStringLiteral("3rdparty/pdfjs/web/viewer.html")));
    FhFolderOptions folders = FhFolderOptions::current();
    folders.chosen.insert(HtmlTemplateNames::templateDirKey(), templates.absolutePath());
    FhFolderOptions::setCurrent(folders);
}

void TestSkinMediaBrowser::mediaInTheTour()
{
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    QVERIFY2(QFile::exists(QStringLiteral(HALVORA_FFMPEG_EXE)), "FFmpeg makes the test video");
    QVERIFY2(QFile::exists(QStringLiteral(HALVORA_LOTTIE_SCRIPT)), "lottie-web is built with the script libraries of tours");
    const QDir sources(m_sources.path());

    // Six seconds of a test pattern; the name has a space to show the address is encoded.
    const QString clip = sources.filePath(QStringLiteral("my clip.webm"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral(HALVORA_FFMPEG_EXE),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=25"), QStringLiteral("-t"), QStringLiteral("6"),
                  QStringLiteral("-c:v"), QStringLiteral("libvpx"), QStringLiteral("-b:v"), QStringLiteral("300k"), clip});
    QVERIFY(ffmpeg.waitForFinished(60000));
    QVERIFY2(ffmpeg.exitCode() == 0 && QFile::exists(clip), ffmpeg.readAllStandardError().constData());
    const QString poster = sources.filePath(QStringLiteral("poster.png"));
    QVERIFY(solidImage(160, 120, QColor(0, 0, 128)).save(poster));
    // A one-page PDF (shapes only: no fonts without a GUI application).
    const QString document = sources.filePath(QStringLiteral("guide.pdf"));
    {
        QPdfWriter writer(document);
        QPainter painter(&writer);
        painter.fillRect(QRect(100, 100, 2000, 1000), QColor(200, 0, 0));
    }
    QVERIFY(QFileInfo(document).size() > 100);

    const SkinSPtr skin = newSkin();
    auto video = placed<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("clip"), 10, 10, 320, 240);
    video->videoType = 0;
    video->fileOrUrl = clip;
    video->posterFile = poster;
    video->autoplay = true;
    video->muted = true;
    seekbar(skin->root, QStringLiteral("clip_bar"), QStringLiteral("clip"), 260);
    seekbar(skin->root, QStringLiteral("sound_bar"), QStringLiteral("click"), 300);
    auto *sound = new SkinSound(skin);
    sound->id = QStringLiteral("click");
    sound->data = testSound();
    QVERIFY(!sound->data.isEmpty());
    skin->sounds.append(sound);
    auto anim = placed<SkinElementLottie>(skin->root, SkinKind::Lottie, QStringLiteral("anim"), 350, 10, 100, 100);
    anim->lottieData = greenAnimation();
    anim->lottieLoop = 0;
    auto pdf = placed<SkinElementPdf>(skin->root, SkinKind::Pdf, QStringLiteral("doc"), 470, 10, 200, 250);
    pdf->pdfFile = document;
    pdf->pdfToolbar = false;
    pdf->pdfAllowPrinting = false;
    pdf->pdfStartPage = 2;
    pdf->borderWidth = 0;
    auto yt = placed<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("yt"), 350, 130, 100, 60);
    yt->videoType = 2;
    yt->videoId = QStringLiteral("abc&t=30");
    showOnActivate(skin->root, yt, QStringLiteral("yt_on"), 600, Yellow);
    auto vm = placed<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("vm"), 350, 200, 100, 60);
    vm->videoType = 3;
    vm->videoId = QStringLiteral("76979871#t=3s");
    vm->autoplay = false;
    showOnActivate(skin->root, vm, QStringLiteral("vm_on"), 660, Blue);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tour"));
    const QString image = m_sources.filePath(QStringLiteral("grey.png"));
    QVERIFY(solidImage(1024, 512, QColor(60, 60, 60)).save(image));
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(
        {SkinTourTest::nodeXml(QStringLiteral("n1"), image, QStringLiteral("<userdata><title>One</title></userdata>"))}, SkinTourTest::verticalFov());
    // The writer copies the video, its poster and the document under their bare names.
    QVERIFY(SkinTourTest::writeHtmlTour(project, folder, {skin}));
    const QDir tour(folder);
    for (const char *name : {"media/my clip.webm", "media/poster.png", "media/guide.pdf"})
        QVERIFY2(QFile::exists(tour.filePath(QLatin1String(name))), name);
    // Until outputs carry the libraries themselves, the check serves lottie-web and stand-ins.
    QVERIFY(copyInto(QStringLiteral(HALVORA_LOTTIE_SCRIPT), tour, QStringLiteral("3rdparty/lottie/lottie.min.js")));
    QVERIFY(copyInto(QStringLiteral(HALVORA_SKIN_STANDINS "/pdf-viewer.html"), tour, QStringLiteral("3rdparty/pdfjs/web/viewer.html")));
    QVERIFY(copyInto(QStringLiteral(HALVORA_SKIN_STANDINS "/youtube-iframe-api.js"), tour, QStringLiteral("standins/youtube-iframe-api.js")));
    QVERIFY(copyInto(QStringLiteral(HALVORA_SKIN_STANDINS "/vimeo-player-api.js"), tour, QStringLiteral("standins/vimeo-player-api.js")));

    auto generator = prepared(skin);
    const QStringList lines = generator->generate();
    QVERIFY(generator->usesYouTube);
    // The animation file goes beside the script the way the output writer stores it.
    generator->outputFolder = folder;
    QStringList written;
    QVERIFY(generator->outputFiles(&written));
    QVERIFY(QFile::exists(tour.filePath(QStringLiteral("images/anim.json"))));
    QVERIFY(SkinScriptRunner::writeSkinnedTour(tour, lines, {},
                                               {QStringLiteral("3rdparty/lottie/lottie.min.js"), QStringLiteral("standins/youtube-iframe-api.js"),
                                                QStringLiteral("standins/vimeo-player-api.js")}));

    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_MEDIA_BROWSER), {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("skinned.html"),
                                                     QStringLiteral("--shots"), SkinScriptRunner::artifact(QStringLiteral("skin_generator_media_"))});
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject report = run.report;

    // The video: registered under its id, loaded from media/ by its encoded bare name.
    const QJsonObject played = report.value("video").toObject();
    QCOMPARE(played.value("registered").toBool(), true);
    QCOMPARE(played.value("source").toString(), QStringLiteral("media/my%20clip.webm"));
    QCOMPARE(played.value("poster").toString(), QStringLiteral("media/poster.png"));
    // The played part of the bar grows with the video (the bar spans x 10 to 330 at y 270).
    const QImage playing = run.shot("playing");
    const QImage later = run.shot("later");
    QVERIFY(!playing.isNull() && !later.isNull());
    const double early = share(playing, 10, 330, 270, Played);
    const double grown = share(later, 10, 330, 270, Played);
    QVERIFY2(early > 0.02 && grown > early + 0.15, qPrintable(QStringLiteral("%1 %2").arg(early).arg(grown)));
    QVERIFY(qAbs(early - played.value("playing").toDouble()) < 0.06);
    QVERIFY(qAbs(grown - played.value("later").toDouble()) < 0.06);
    QVERIFY(near(later, 320, 270, Loaded, 20) || near(later, 320, 270, Back, 20));
    // A click at 75 % seeks there and the bar shows it.
    QVERIFY(qAbs(played.value("seeked").toDouble() - 0.75) < 0.05);
    const QImage seeked = run.shot("seeked");
    QVERIFY(near(seeked, 10 + 320 * 70 / 100, 270, Played, 20));
    QVERIFY(!near(seeked, 10 + 320 * 80 / 100, 270, Played, 20));

    // The skin's sound: bound through the player's buffer source, seeked by a click at its middle.
    const QJsonObject sounded = report.value("sound").toObject();
    QCOMPARE(sounded.value("bound").toObject().value("connected").toBool(), true);
    QCOMPARE(sounded.value("bound").toObject().value("same").toBool(), true);
    QCOMPARE(sounded.value("bound").toObject().value("bufferSource").toBool(), true);
    QVERIFY(qAbs(sounded.value("seeked").toDouble() - 0.5) < 0.05);
    QCOMPARE(sounded.value("active").toBool(), false);

    // The animation's first frame: a green square filling the element.
    QCOMPARE(report.value("lottie").toObject().value("svg").toBool(), true);
    QVERIFY(near(playing, 400, 60, Green, 20));

    // The document reaches the viewer through its query, resolved against the page.
    const QJsonObject viewer = report.value("pdf").toObject();
    const QUrl url(viewer.value("url").toString());
    QCOMPARE(url.path(), QStringLiteral("/3rdparty/pdfjs/web/viewer.html"));
    QCOMPARE(url.fragment(), QStringLiteral("page=2"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("toolbar")), QStringLiteral("false"));
    QCOMPARE(query.queryItemValue(QStringLiteral("printing")), QStringLiteral("false"));
    for (const char *key : {"sidebar", "textsearch", "fullscreen", "tools", "enablelinks"})
        QCOMPARE(query.queryItemValue(QLatin1String(key)), QStringLiteral("true"));
    QCOMPARE(viewer.value("file").toString(), QStringLiteral("/media/guide.pdf"));
    QCOMPARE(viewer.value("status").toInt(), 200);
    QCOMPARE(viewer.value("head").toString(), QStringLiteral("%PDF-"));
    QCOMPARE(viewer.value("page").toInt(), 3);
    QVERIFY(near(playing, 570, 135, QColor(200, 0, 0), 20));

    // The services: their frames' addresses, players on the frames, activation shown.
    const QJsonObject services = report.value("services").toObject();
    const QJsonObject youtube = services.value("youtube").toObject();
    const QUrl ytUrl(youtube.value("src").toString());
    QCOMPARE(ytUrl.path(), QStringLiteral("/embed/abc"));
    const QUrlQuery ytQuery(ytUrl);
    QCOMPARE(ytQuery.queryItemValue(QStringLiteral("start")), QStringLiteral("30"));
    QCOMPARE(ytQuery.queryItemValue(QStringLiteral("enablejsapi")), QStringLiteral("1"));
    QCOMPARE(ytQuery.queryItemValue(QStringLiteral("autoplay")), QStringLiteral("1"));
    QCOMPARE(youtube.value("id").toString(), QStringLiteral("youtube-video"));
    QCOMPARE(youtube.value("node").toBool(), true);
    QCOMPARE(youtube.value("type").toString(), QStringLiteral("youtube"));
    QCOMPARE(services.value("ready").toBool(), true);
    const QJsonObject vimeo = services.value("vimeo").toObject();
    QCOMPARE(vimeo.value("src").toString(), QStringLiteral("https://player.vimeo.com/video/76979871?autoplay=0&loop=0&rel=0#t=3s"));
    QCOMPARE(vimeo.value("node").toBool(), true);
    QCOMPARE(vimeo.value("type").toString(), QStringLiteral("vimeo"));
    QCOMPARE(services.value("frames").toArray().size(), 2);
    const QImage shown = run.shot("services");
    QVERIFY(!near(playing, 620, 420, Yellow, 20));
    QVERIFY(near(shown, 620, 420, Yellow, 20));
    QVERIFY(near(shown, 680, 420, Blue, 20));
}

QTEST_GUILESS_MAIN(TestSkinMediaBrowser)
#include "tst_skinmediabrowser.moc"
