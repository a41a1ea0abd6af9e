// The render run of the animation export end to end: frames rendered from
// node images and videos, encoded by the real FFmpeg and checked with
// ffprobe; and the error roads with a fake FFmpeg that records its
// arguments and ends with chosen exit codes.

#include "../animationtestsupport.h"
#include "fhanimationexport.h"
#include "fhanimationrenderrun.h"
#include "fhnodeimagebackend.h"
#include "fhserviceoptions.h"
#include "fhwritejournal.h"
#include "../fhxmltestsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaoutputanimation.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <clocale>
#include <optional>

using namespace AnimationTest;

namespace {

// A clip whose view stands still: its keyframes lie at time 0 (fov 90, pan 0). Length counts
// tenths of a second, so 100 is 10 s and gives 240 frames at 24 fps, and 10 is 1 s.
QString clipXml(const QString &title, int length)
{
    // The title goes in as it stands, without XML escaping, and the second arg() scans the result
    // again. A title must therefore hold no markup characters and no place marker such as %2.
    return QStringLiteral("<clip><title>%1</title><length>%2</length>"
                          "<keyframe><time>0</time><value>90</value><property>fov</property></keyframe>"
                          "<keyframe><time>0</time><value>0</value><property>pan</property></keyframe>"
                          "</clip>")
        .arg(title)
        .arg(length);
}

// One entry of the animation's time line. It refers to a clip by node id and clip title together,
// so both must match a Node and a clipXml() title of the same Scene. The order of the entries is
// the playing order.
QString elementXml(const QString &nodeId, const QString &clipTitle)
{
    return QStringLiteral("<sequenceelement><nodeid>%1</nodeid><cliptitle>%2</cliptitle></sequenceelement>")
        .arg(nodeId, clipTitle);
}

// What a Scene needs to write one node of the tour: its picture, its clips and, if wanted, a video
// that takes the picture's place in the frames.
struct Node
{
    // Lets the tests list nodes in braces with three or four values. Image and type keep their
    // defaults and are set on the finished object where a test needs others, as the flat image
    // test does.
    Node(const QString &id, const QColor &color, const QString &clips, const QString &video = QString())
        : id(id), color(color), clips(clips), video(video)
    {
    }
    // Written into the project XML unescaped, and matched by the node id in elementXml(). It takes
    // no part in the name of the picture file, so it may hold slashes.
    QString id;
    QColor color;
    QString clips;          // clip elements
    QString video;          // "videofile", may be empty
    // While this is null the Scene paints a picture in the node's colour. Once it is set, the
    // colour is not used.
    QImage image;           // instead of a solid 64 x 32 image
    QString type = QStringLiteral("equirectangular");
};

// A project of nodes with solid-colour equirectangular images, one
// animation "A" of the given elements, and an animation output into out/.
struct Scene
{
    // Declared first because base is initialised from its path and members are initialised in the
    // order of declaration. It is also destroyed last, so the folder outlives the project, the
    // output and the export.
    QTemporaryDir dir;
    HlvPanoramaProjectSPtr project;
    QDomDocument outputDocument;
    // Owned here and handed on as a plain pointer to the export and to each render run. It is
    // declared before the export and so destroyed after it. A run made from a Scene must not
    // outlive that Scene.
    std::unique_ptr<HlvConfigPanoramaOutputAnimation> output;
    std::unique_ptr<FhAnimationExport> animationExport;

    QString base;    // the project's folder in dir
    QString outName; // the output's folder in base

    // Builds everything a run needs, in the order of dependence: folder, FFmpeg path, pictures,
    // project, output, export. An empty ffmpeg suits tests that neither encode nor extract. An
    // empty folder puts the project straight into the temporary directory.
    Scene(const QList<Node> &nodes, const QString &elements, const QString &outputBody, const QString &ffmpeg,
          const QString &frameName = QStringLiteral("anim.png"), const QString &folder = QString(),
          const QString &outFolderName = QStringLiteral("out"))
        : base(folder.isEmpty() ? dir.path() : dir.path() + QLatin1Char('/') + folder), outName(outFolderName)
    {
        // The folder may be nested, such as "a/b", and the pictures are saved into it below.
        // QImage::save() makes no missing folders.
        QDir().mkpath(base);
        FhServiceOptions services;
        services.ffmpegExecutable = ffmpeg;
        // The options are set through a static call and not passed to the objects of the Scene, so
        // they stay in force after it until the next Scene sets its own.
        FhServiceOptions::setCurrent(services);
        QStringList bodies;
        for (const Node &n : nodes) {
            // A single colour looks the same from every direction, so a test can tell which node a
            // frame shows by one pixel without working out the projection.
            QImage image = n.image;
            if (image.isNull()) {
                image = QImage(64, 32, QImage::Format_RGB32);
                image.fill(n.color);
            }
            // The bodies collected so far give the number: 0.png for the first node, 1.png for the
            // second. Numbers keep node ids out of the path, since an id such as "a/../../escaped"
            // would not name a file in this folder.
            const QString file = base + QStringLiteral("/%1.png").arg(bodies.size());
            image.save(file);
            // Paths are escaped because a folder name may contain "&", which would break the XML.
            // Both values go in with one arg() call, which does not look for place markers in text
            // it has just inserted.
            QString input = QStringLiteral("<type>%1</type><filename>%2</filename>").arg(n.type, file.toHtmlEscaped());
            if (!n.video.isEmpty())
                input += QStringLiteral("<videofile>%1</videofile>").arg(n.video.toHtmlEscaped());
            // Body i belongs to picture i.png, because the list grows by one at the end of each
            // round.
            bodies << QStringLiteral("<id>%1</id><input>%2</input>%3").arg(n.id, input, n.clips);
        }
        project.reset(new HlvPanoramaProject);
        // The second, empty animation "Animation01" is a wrong candidate: a lookup that ignored
        // the output's animation name could pick it. sequenceOfTheOutput() relies on it.
        project->loadProjectXml(
            FhXmlTest::tourXml(bodies, QStringLiteral("<animation><title>A</title>%1</animation>"
                                                      "<animation><title>Animation01</title></animation>")
                                           .arg(elements)),
            FhProgressSPtr());
        // Made before the run so that tests can place older frames, videos or decoys in it first.
        QDir().mkpath(outFolder());
        // 64 x 48 is small enough to render quickly and even in both directions, as H.264 with
        // yuv420p requires. The outputBody adds settings after these, such as frame rate,
        // transition or movie.
        outputDocument.setContent(QStringLiteral("<output><animation>A</animation><filename>%1</filename>"
                                                 "<width>64</width><height>48</height>%2</output>")
                                      .arg((outFolder() + QLatin1Char('/') + frameName).toHtmlEscaped(), outputBody));
        output.reset(new HlvConfigPanoramaOutputAnimation(outputDocument.documentElement()));
        // The export takes its sequence from the same lookup by the output's animation name that
        // sequenceOfTheOutput() checks, so an output naming "A" gets the elements given to this
        // Scene.
        animationExport.reset(
            new FhAnimationExport(project, FhAnimationRenderRun::animationOf(project, output.get()), output.get()));
    }
    QString outFolder() const { return base + QLatin1Char('/') + outName; }
    // The path of frame n for the default name anim.png, padded to six digits: 5 gives
    // anim-000005.png. Tests with another frame name or with a single clip have to build their own
    // paths.
    QString frame(int n) const { return outFolder() + QStringLiteral("/anim-%1.png").arg(n, 6, 10, QLatin1Char('0')); }
    // Like frame(), this holds for the default name only: the movie takes the base name of the
    // frames with .mp4.
    QString movie() const { return outFolder() + QStringLiteral("/anim.mp4"); }
};

// ffprobe's facts of the first video stream: width, height, r_frame_rate, nb_read_frames.
QMap<QString, QString> probe(const QString &file)
{
    // With -count_frames ffprobe decodes the stream and counts, so nb_read_frames is what a player
    // would really get and not a number from the file's header. If ffprobe fails the map stays
    // empty, and the comparisons of the caller fail on empty values.
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"), QStringLiteral("-select_streams"),
             QStringLiteral("v:0"), QStringLiteral("-show_entries"),
             QStringLiteral("stream=width,height,r_frame_rate,nb_read_frames"), QStringLiteral("-of"),
             QStringLiteral("default=noprint_wrappers=1"), file});
    p.waitForFinished(60000);
    QMap<QString, QString> facts;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // Lines look like "width=64", which becomes the key "width" with the value "64". The blank
        // piece after the last line break has no "=" and is left out.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            facts.insert(line.left(eq), line.mid(eq + 1).trimmed());
    }
    return facts;
}

// Compares channel by channel, so one channel that is off is enough to fail. The default of 12
// absorbs rounding, such as 127 against 128; tests with a video or with scaled edges pass a wider
// tolerance. Alpha is not looked at.
bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Gives failure messages the colour that was found, so that a failing pixel test shows more than
// "false".
QString describe(const QColor &c)
{
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Without this element an output blends its clips by a cross dissolve of 1 s, which adds frames
// between them. Tests that count frames per clip switch it off to keep the numbers simple.
const QString noTransition = QStringLiteral("<transition><enabled>0</enabled></transition>");

} // namespace

// Each test builds its own Scene and one FhAnimationRenderRun on it, then checks the return value,
// the files on disk and the FFmpeg calls. Tests that look into a real video skip themselves when
// the tools are not installed. Those about errors and arguments use the fake instead and run
// everywhere.
class TstAnimationRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void encodesTheWholeTimeLine();
    void rangeEncodesItsOwnFrames();
    void transitionBlendsTheNodes();
    void videoNodeUsesItsExtractedFrames();
    void motionBlurAtTheFirstFrame();
    void oversamplingKeepsTheSize();
    void flatImageShowsACentredCrop();
    void errorRoads_data();
    void errorRoads();
    void argumentsNameLocalFiles();
    void encodingLeavesNoBrokenVideo_data();
    void encodingLeavesNoBrokenVideo();
    void videoNodesOfARange_data();
    void videoNodesOfARange();
    void singleClipNamesFilesAfterTheClip();
    void frameNameMustBeAPicture_data();
    void frameNameMustBeAPicture();
    void nodeIdCannotLeaveTheOutputFolder();
    void sequenceOfTheOutput();
    void framesInAnyFolder_data();
    void framesInAnyFolder();

private:
    // A member, so that the settings folder lasts as long as the test object and not just for
    // initTestCase().
    QTemporaryDir m_settings;
    // Empty when no FFmpeg is found on the search path; the tests that need the real one check
    // this and skip.
    QString m_ffmpeg;
};

void TstAnimationRender::initTestCase()
{
    // Qt Test calls this once before the first test, so the environment and the image backend are
    // in place for all Scenes.
    FhXmlTest::initEnvironment(m_settings);
    FhNodeImageBackend::install();
    m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

void TstAnimationRender::encodesTheWholeTimeLine()
{
    if (m_ffmpeg.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffmpeg and ffprobe are needed");
    // 3 clips of 10 s at 24 fps without transitions: 720 frames.
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 100) + clipXml(QStringLiteral("C3"), 100)},
                 {QStringLiteral("n2"), Qt::blue, clipXml(QStringLiteral("C2"), 100)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")) + elementXml(QStringLiteral("n2"), QStringLiteral("C2"))
                    + elementXml(QStringLiteral("n1"), QStringLiteral("C3")),
                noTransition + QStringLiteral("<framerate>24</framerate><generatemovie>1</generatemovie>"
                                              "<deleteframes>1</deleteframes>"),
                m_ffmpeg);
    // 3 x 10 s x 24 fps, with no transition frames between the clips.
    QCOMPARE(scene.animationExport->frameCount, 720);
    // Matches the old wildcard anim-??????.png but was not written by the run.
    const QString decoy = scene.outFolder() + QStringLiteral("/anim-decoy1.png");
    // "decoy1" has six characters, just like a frame number. It must be on disk before the run
    // starts, so that deleting the frames has a chance to take it by mistake.
    QImage(4, 4, QImage::Format_RGB32).save(decoy);

    // Collects the labels and errors the run reports, which the end of this test reads back.
    auto progress = QSharedPointer<RecordingProgress>::create();
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    // A last frame of -1 means up to the end of the time line, and an empty title and node id mean
    // no single clip.
    QCOMPARE(run.run(progress, 0, -1, QString(), QString()), 0);
    QCOMPARE(run.writtenFiles().size(), 720); // frame 720 lies after the last clip
    QCOMPARE(run.writtenFiles().first(), scene.frame(0));

    const QMap<QString, QString> facts = probe(scene.movie());
    QCOMPARE(facts.value(QStringLiteral("width")), QStringLiteral("64"));
    QCOMPARE(facts.value(QStringLiteral("height")), QStringLiteral("48"));
    QCOMPARE(facts.value(QStringLiteral("r_frame_rate")), QStringLiteral("24/1"));
    // The number of written frames must arrive in the video: one lost or doubled at a clip
    // boundary would show here.
    QCOMPARE(facts.value(QStringLiteral("nb_read_frames")), QStringLiteral("720"));

    // With deleteframes on, the frames are gone after the encoding, but writtenFiles() still lists
    // their names. The loop depends on that.
    for (const QString &file : run.writtenFiles())
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    QVERIFY(QFile::exists(decoy));
    // Console road: the sink carried the frames and the encoding.
    QVERIFY(progress->labels.contains(QStringLiteral("Frame 1 of 721")));
    // The encoding reports to the same sink as the frames, under its own label.
    QVERIFY(progress->labels.contains(QStringLiteral("Generate Movie:")));
    QVERIFY(progress->errors.isEmpty());
}

void TstAnimationRender::rangeEncodesItsOwnFrames()
{
    if (m_ffmpeg.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffmpeg and ffprobe are needed");
    // A clip of 2 s at 10 fps has frames 0 to 19, so the range 5 to 9 lies well inside it.
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 20)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate><generatemovie>1</generatemovie>"),
                m_ffmpeg);
    // A frame of an earlier, longer run that follows the range on disk.
    QImage(64, 48, QImage::Format_RGB32).save(scene.frame(10));
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    // Both ends of the range belong to it: 5, 6, 7, 8 and 9 make five frames.
    QCOMPARE(run.run(FhProgressSPtr(), 5, 9, QString(), QString()), 0);
    QCOMPARE(run.writtenFiles().size(), 5);
    // FFmpeg's image sequence reader goes on as long as the next number exists. Frame 10 lies
    // ready on disk, so a run that did not limit the count would end up with six frames here.
    QCOMPARE(probe(scene.movie()).value(QStringLiteral("nb_read_frames")), QStringLiteral("5"));
}

// No transition element is given, so the default cross dissolve applies. The movie is left off,
// and an empty FFmpeg path is enough.
void TstAnimationRender::transitionBlendsTheNodes()
{
    // Cross dissolve of 1 s after a 1 s clip at 10 fps: frame 15 is halfway.
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10)},
                 {QStringLiteral("n2"), Qt::blue, clipXml(QStringLiteral("C2"), 10)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")) + elementXml(QStringLiteral("n2"), QStringLiteral("C2")),
                QStringLiteral("<framerate>10</framerate>"), QString());
    // 1 s of clip, 1 s of dissolve and 1 s of clip at 10 fps give 30 frames.
    QCOMPARE(scene.animationExport->frameCount, 30);
    // Through the export's own entry, as the output dock calls it.
    QCOMPARE(scene.animationExport->renderAnimation(FhProgressSPtr()), 0);
    // Frame 5 is at 0.5 s within the first clip and frame 25 at 2.5 s within the second. Frame 15
    // is at 1.5 s, half of each: 255 / 2 is about 128 in red and in blue.
    const QList<QPair<int, QColor>> expected{{5, QColor(255, 0, 0)}, {15, QColor(128, 0, 128)}, {25, QColor(0, 0, 255)}};
    for (const auto &e : expected) {
        // (32, 24) is the centre of the 64 x 48 frame.
        const QColor c = QImage(scene.frame(e.first)).pixelColor(32, 24);
        QVERIFY2(near(c, e.second), qPrintable(QStringLiteral("frame %1: %2").arg(e.first).arg(describe(c))));
    }
}

// The node's picture is red and its video green, so a green frame shows that the video's pictures
// were used and not the still image.
void TstAnimationRender::videoNodeUsesItsExtractedFrames()
{
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is needed");
    QTemporaryDir videoDir;
    const QString video = videoDir.path() + QStringLiteral("/green.mp4");
    QProcess make;
    // FFmpeg's colour source makes the test video: 1 s at 10 fps, as long as the clip that plays
    // it.
    make.start(m_ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                          QStringLiteral("-i"), QStringLiteral("color=c=0x00ff00:s=64x32:r=10:d=1"),
                          QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), video});
    // This is true as soon as the process ends, whatever its exit code. The check for the file
    // after it is what shows that a video was made.
    QVERIFY(make.waitForFinished(60000));
    QVERIFY(QFile::exists(video));
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10), video}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate>"), m_ffmpeg);
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    QCOMPARE(run.run(FhProgressSPtr(), 0, -1, QString(), QString()), 0);
    // The green has gone through yuv420p and back, which shifts the channels a little, hence the
    // tolerance of 20.
    const QColor c = QImage(scene.frame(5)).pixelColor(32, 24);
    QVERIFY2(near(c, QColor(0, 255, 0), 20), qPrintable(describe(c)));
    // The run's own temporary folder, gone afterwards.
    QVERIFY(run.temporaryFolder().startsWith(QDir::tempPath() + QStringLiteral("/fhsw_animoutput_frames-")));
    // temporaryFolder() still returns the path after the run, although the folder itself is
    // removed.
    QVERIFY(!QFileInfo::exists(run.temporaryFolder()));
}

// Motion blur mixes several samples around a frame's time. At frame 0 some of that time lies
// before the animation begins, which is the edge case here.
void TstAnimationRender::motionBlurAtTheFirstFrame()
{
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate><enablemotionblur>1</enablemotionblur>"),
                QString());
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    // Frame 0's first sample lies before the start and is skipped.
    QCOMPARE(run.run(FhProgressSPtr(), 0, 1, QString(), QString()), 0);
    // Skipping a sample must not skip the frame: 0 and 1 are both written.
    QCOMPARE(run.writtenFiles().size(), 2);
    // The red has to be full. A sample that was left out but still counted in the mean would
    // darken it.
    QVERIFY(near(QImage(scene.frame(0)).pixelColor(10, 10), QColor(255, 0, 0)));
}

// Oversampling may enlarge the picture during rendering, but the written frame must have the
// output's 64 x 48 again, with its colour unchanged.
void TstAnimationRender::oversamplingKeepsTheSize()
{
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate><oversampling>1</oversampling>"), QString());
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    // First and last frame 0 render a single frame.
    QCOMPARE(run.run(FhProgressSPtr(), 0, 0, QString(), QString()), 0);
    const QImage frame(scene.frame(0));
    QCOMPARE(frame.size(), QSize(64, 48));
    QVERIFY(near(frame.pixelColor(32, 24), QColor(255, 0, 0)));
}

void TstAnimationRender::flatImageShowsACentredCrop()
{
    // 300 x 100 with green bands outside the centred 4:3 part (x 83 ... 216)
    // that a view of fov 100 shows at full height.
    QImage flat(300, 100, QImage::Format_RGB32);
    // The centred part is 100 x 4 / 3 = 133.3 wide, from x 83.3 to 216.7. The green starts about
    // three pixels outside it on both sides, so a view that is too wide shows green at its edges.
    // The blue rows at the top show whether the height was cut.
    flat.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            if (x < 80 || x >= 220)
                flat.setPixelColor(x, y, Qt::green);
            else if (y < 4)
                flat.setPixelColor(x, y, Qt::blue);
    // Written out because clipXml() fixes the fov at 90 and this test needs 100.
    const QString clip = QStringLiteral("<clip><title>C1</title><length>10</length>"
                                        "<keyframe><time>0</time><value>100</value><property>fov</property></keyframe>"
                                        "</clip>");
    // The colour is just a filler, since the image set below takes its place.
    Node node{QStringLiteral("n1"), Qt::red, clip};
    node.image = flat;
    node.type = QStringLiteral("flat");
    Scene scene({node}, elementXml(QStringLiteral("n1"), QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate>"), QString());
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    QCOMPARE(run.run(FhProgressSPtr(), 0, 0, QString(), QString()), 0);
    const QImage frame(scene.frame(0));
    // One frame pixel covers 100 / 48, about 2.1 image pixels. Column 1 lies near x 86 and column
    // 62 near x 213, both red but close to the green. Row 0 covers image rows 0 to 2, which are
    // blue.
    QCOMPARE(frame.size(), QSize(64, 48));
    QVERIFY2(near(frame.pixelColor(1, 24), QColor(255, 0, 0), 40), qPrintable(describe(frame.pixelColor(1, 24))));
    QVERIFY2(near(frame.pixelColor(62, 24), QColor(255, 0, 0), 40), qPrintable(describe(frame.pixelColor(62, 24))));
    // The top rows of the image are in view.
    QVERIFY2(frame.pixelColor(32, 0).blue() > 100, qPrintable(describe(frame.pixelColor(32, 0))));
}

// Each row picks one way for a run to end: the exit code of the fake and the node's video go in;
// the return value, the number of FFmpeg calls and the number of frames left on disk come out.
void TstAnimationRender::errorRoads_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("video"); // "", "local" or a URL
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("framesKept");
    // A failed encoding keeps all 10 frames although deleteframes is on, so the rendered work is
    // not lost.
    QTest::newRow("encoding-exit-1-fails") << 1 << QString() << -8 << 1 << 10;
    QTest::newRow("encoding-exit-255-fails") << 255 << QString() << -8 << 1 << 10;
    // Extraction comes before the rendering. When it fails there is one call, no encoding and no
    // frame.
    QTest::newRow("extraction-exit-1-stops-before-frames") << 1 << QStringLiteral("local") << 1 << 1 << 0;
    QTest::newRow("url-video-never-reaches-ffmpeg") << 0 << QStringLiteral("http://example.invalid/v.mp4") << 1 << 0
                                                    << 0;
    // "-f" looks like an FFmpeg option but is a legal file name. The run must treat it as one:
    // extraction and encoding both take place, which makes two calls, and the frames are then
    // deleted.
    QTest::newRow("option-like-video-is-a-local-file") << 0 << QStringLiteral("-f") << 0 << 2 << 0;
}

void TstAnimationRender::errorRoads()
{
    QFETCH(int, exitCode);
    QFETCH(QString, video);
    QFETCH(int, result);
    QFETCH(int, calls);
    QFETCH(int, framesKept);
    QTemporaryDir fakeDir;
    // The fake and the record of its calls live in this folder, one per row, so the calls of
    // different rows do not mix.
    const QString fake = writeFakeFfmpeg(fakeDir.path(), exitCode);
    // The test creates no v.mp4. The fake records its arguments, and what counts is the path it is
    // given.
    const QString videoFile = video == QLatin1String("local") ? fakeDir.path() + QStringLiteral("/v.mp4") : video;
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10), videoFile}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate><generatemovie>1</generatemovie>"
                                              "<deleteframes>1</deleteframes>"),
                fake);
    auto progress = QSharedPointer<RecordingProgress>::create();
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    QCOMPARE(run.run(progress, 0, -1, QString(), QString()), result);
    const QList<QStringList> made = fakeCalls(fakeDir.path());
    QCOMPARE(made.size(), calls);
    int kept = 0;
    // Frame 10 lies at the clip's end: frames 0 ... 9.
    for (int n = 0; n <= 10; ++n)
        kept += QFile::exists(scene.frame(n)) ? 1 : 0;
    // 10 after a failed encoding. 0 can mean that the run stopped before rendering, or that a
    // successful run deleted its frames; the expected result tells the two apart.
    QCOMPARE(kept, framesKept);
    // The same text must reach the caller through errorText() and the user through the progress
    // sink. value(0) gives an empty string when nothing was reported, so the comparison fails
    // instead of stopping the program.
    if (result != 0) {
        QVERIFY(!run.errorText().isEmpty());
        QCOMPARE(progress->errors.value(0), run.errorText());
    }
    // The end of FFmpeg's own output belongs in the error text, since the exit code alone does not
    // tell the reason.
    if (exitCode != 0)
        QVERIFY2(run.errorText().endsWith(QStringLiteral("last words of the fake")), qPrintable(run.errorText()));
    if (video.contains(QLatin1String("://")))
        QVERIFY(run.errorText().contains(video));
    // Every file FFmpeg was given is a local name, never a bare option or URL.
    for (const QStringList &call : made) {
        // If "-i" were missing, indexOf() would give -1 and value(0) would be the first argument,
        // which fails the check too. The last argument of a call is its output file.
        const int input = call.indexOf(QStringLiteral("-i"));
        QVERIFY(call.value(input + 1).startsWith(QStringLiteral("file:/")));
        QVERIFY(call.last().startsWith(QStringLiteral("file:/")));
    }
}

// Compares the two command lines word by word, so any change to the arguments FFmpeg gets has to
// be made here as well.
void TstAnimationRender::argumentsNameLocalFiles()
{
    QTemporaryDir fakeDir;
    const QString fake = writeFakeFfmpeg(fakeDir.path(), 0);
    const QString video = fakeDir.path() + QStringLiteral("/v.mp4");
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10), video}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate><generatemovie>1</generatemovie>"
                                              "<videoquality>lossless</videoquality>"),
                fake);
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    QCOMPARE(run.run(FhProgressSPtr(), 0, -1, QString(), QString()), 0);
    const QList<QStringList> made = fakeCalls(fakeDir.path());
    // One extraction for the node's video, then one encoding, in this order, as the frames need
    // the extracted pictures.
    QCOMPARE(made.size(), 2);
    QCOMPARE(made.at(0), (QStringList{QStringLiteral("-y"), QStringLiteral("-i"), QStringLiteral("file:") + video,
                                      QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-pix_fmt"),
                                      QStringLiteral("rgb24"),
                                      QStringLiteral("file:") + run.temporaryFolder() + QStringLiteral("/video-1/frame-%6d.bmp")}));
    const QString out = QStringLiteral("file:") + scene.outFolder();
    // The -r stands before -i and so sets the rate at which the pictures are read. The limit is 11
    // because the range 0 to 10 is counted whole; frame 10 lies past the clip and is not written,
    // so the reader ends after 10 pictures. Lossless quality becomes -crf 0.
    QCOMPARE(made.at(1), (QStringList{QStringLiteral("-y"), QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-i"),
                                      out + QStringLiteral("/anim-%06d.png"), QStringLiteral("-frames:v"),
                                      QStringLiteral("11"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                      QStringLiteral("-crf"), QStringLiteral("0"), QStringLiteral("-pix_fmt"),
                                      QStringLiteral("yuv420p"), out + QStringLiteral("/anim.mp4")}));
}

void TstAnimationRender::encodingLeavesNoBrokenVideo_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("movie");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("emptyVideo"); // the encoder makes an empty video before failing
    QTest::addColumn<bool>("olderVideo"); // a video of an earlier run is there
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QByteArray>("video"); // "-" for none
    QTest::addColumn<bool>("journaled"); // inside an output run that then does not count
    // An odd size is refused before rendering: no call and no frame, so no time is spent on
    // pictures that could not be encoded.
    QTest::newRow("odd-width-refused-before-the-frames")
        << QSize(321, 240) << true << 0 << false << false << -8 << 0 << 0 << QByteArray("-") << false;
    QTest::newRow("odd-height-refused-before-the-frames")
        << QSize(320, 241) << true << 0 << false << false << -8 << 0 << 0 << QByteArray("-") << false;
    // The rule on even sizes belongs to the video. Pictures alone may have any size, and all 10
    // are written.
    QTest::newRow("odd-size-without-a-video-renders")
        << QSize(321, 241) << false << 0 << false << false << 0 << 0 << 10 << QByteArray("-") << false;
    QTest::newRow("failed-encoder-leaves-no-empty-video")
        << QSize(64, 48) << true << 1 << true << false << -8 << 1 << 10 << QByteArray("-") << false;
    // The encoder has already overwritten the older video with an empty one, so there is nothing
    // left to keep, and the broken file is removed.
    QTest::newRow("failed-encoder-replacing-a-video-leaves-none")
        << QSize(64, 48) << true << 1 << true << true << -8 << 1 << 10 << QByteArray("-") << false;
    // Here the encoder fails without touching the file. Removing the video after each failure
    // would destroy a good one.
    QTest::newRow("older-video-the-encoder-never-reached-stays")
        << QSize(64, 48) << true << 1 << false << true << -8 << 1 << 10 << QByteArray("older") << false;
    // The same failure as two rows above, but the journal kept the older video aside and can
    // restore it.
    QTest::newRow("failed-run-puts-the-older-video-back")
        << QSize(64, 48) << true << 1 << true << true << -8 << 1 << 10 << QByteArray("older") << true;
}

void TstAnimationRender::encodingLeavesNoBrokenVideo()
{
    QFETCH(QSize, size);
    QFETCH(bool, movie);
    QFETCH(int, exitCode);
    QFETCH(bool, emptyVideo);
    QFETCH(bool, olderVideo);
    QFETCH(int, result);
    QFETCH(int, calls);
    QFETCH(int, frames);
    QFETCH(QByteArray, video);
    QFETCH(bool, journaled);
    QTemporaryDir fakeDir;
    // The last argument decides whether the fake creates an empty video before it ends with the
    // exit code.
    const QString fake = writeFakeFfmpeg(fakeDir.path(), exitCode, 0.0, emptyVideo);
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate><generatemovie>%1</generatemovie>")
                                   .arg(movie ? 1 : 0),
                fake);
    // The Scene's XML fixes 64 x 48. The size is changed on the output object itself, which the
    // run is given below.
    scene.output->setWidth(size.width());
    scene.output->setHeight(size.height());
    if (olderVideo) {
        QFile older(scene.movie());
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
        // Closed and opened again in another mode: WriteOnly would cut the file to nothing, while
        // ReadWrite keeps its content, and setFileTime() needs an open file.
        older.close();
        // The run's start lies clearly after the older video's time.
        QVERIFY(older.open(QIODevice::ReadWrite));
        QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    auto progress = QSharedPointer<RecordingProgress>::create();
    // Optional, so that a journal exists just in the rows that ask for one. It has to be there,
    // with its folder added, before the run writes anything.
    std::optional<FhWriteJournal> journal;
    if (journaled) {
        journal.emplace();
        journal->addFolder(QFileInfo(scene.movie()).absolutePath());
    }
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    QCOMPARE(run.run(progress, 0, -1, QString(), QString()), result);
    QCOMPARE(fakeCalls(fakeDir.path()).size(), calls);
    int written = 0;
    for (int n = 0; n <= 10; ++n)
        written += QFile::exists(scene.frame(n)) ? 1 : 0;
    QCOMPARE(written, frames);
    // Rolled back after the frames are counted, so the count shows what the run left, and before
    // the video is read, so the check sees the restored file.
    if (journal)
        QVERIFY(journal->rollBack());
    // "-" stands for no file at all. An empty value could not, because it would equally describe
    // the empty video this test is about.
    if (video == "-") {
        QVERIFY(!QFile::exists(scene.movie()));
    } else {
        QFile kept(scene.movie());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), video);
    }
    // The text is checked just for odd sizes with a movie. It has to name the refused size, for
    // example 321 x 240.
    if (size.width() % 2 || size.height() % 2) {
        if (movie) {
            QCOMPARE(run.errorText(), QStringLiteral("The video cannot be encoded at %1 x %2: H.264 needs an even "
                                                     "width and height. Change the output's size and render again.")
                                          .arg(size.width())
                                          .arg(size.height()));
            QCOMPARE(progress->errors.value(0), run.errorText());
        }
    }
}

void TstAnimationRender::videoNodesOfARange_data()
{
    // Without transitions each clip of 1 s takes ten frames: n1 has 0 to 9, n2 10 to 19, n1 again
    // 20 to 29 and n3 30 to 39. An empty transition leaves the default cross dissolve on.
    QTest::addColumn<QString>("transition");
    QTest::addColumn<int>("firstFrame");
    QTest::addColumn<int>("lastFrame");
    QTest::addColumn<QStringList>("extracted"); // video file names, in order
    // n1 (video a), n2 (no video), n1 again, n3 (video b) at 10 fps.
    QTest::newRow("node-used-twice-extracted-once") << noTransition << 0 << -1
                                                    << QStringList{QStringLiteral("a.mp4"), QStringLiteral("b.mp4")};
    // Frames 0 to 5 do not reach the clip of n3, so extracting its video b would be wasted time.
    QTest::newRow("range-of-the-first-clip") << noTransition << 0 << 5 << QStringList{QStringLiteral("a.mp4")};
    // Frames 12 to 18 belong to n2, which has no video, so FFmpeg is not called at all.
    QTest::newRow("range-of-the-second-clip-only") << noTransition << 12 << 18 << QStringList{};
    // Cross dissolve of 1 s: the first clip ends at 20 and nothing follows
    // from a range inside it.
    QTest::newRow("transition-without-zoom-out") << QString() << 19 << 19 << QStringList{QStringLiteral("a.mp4")};
    // A waiting zoom-out runs 20 ... 22 after it: a range reaching into the
    // zoom-out takes the nodes of every later clip too.
    const QString zoomOut = QStringLiteral("<transition><zoomoutenabled>2</zoomoutenabled></transition>");
    QTest::newRow("zoom-out-in-range-takes-later-nodes") << zoomOut << 21 << 21
                                                         << QStringList{QStringLiteral("a.mp4"), QStringLiteral("b.mp4")};
}

// Only the nodes a range can show need their videos extracted. The movie is off, so each recorded
// call is an extraction, and the list of inputs tells which videos were taken and in what order.
void TstAnimationRender::videoNodesOfARange()
{
    QFETCH(QString, transition);
    QFETCH(int, firstFrame);
    QFETCH(int, lastFrame);
    QFETCH(QStringList, extracted);
    QTemporaryDir fakeDir;
    const QString fake = writeFakeFfmpeg(fakeDir.path(), 0);
    const QString a = fakeDir.path() + QStringLiteral("/a.mp4");
    const QString b = fakeDir.path() + QStringLiteral("/b.mp4");
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10) + clipXml(QStringLiteral("C3"), 10), a},
                 {QStringLiteral("n2"), Qt::blue, clipXml(QStringLiteral("C2"), 10)},
                 {QStringLiteral("n3"), Qt::green, clipXml(QStringLiteral("C4"), 10), b}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")) + elementXml(QStringLiteral("n2"), QStringLiteral("C2"))
                    + elementXml(QStringLiteral("n1"), QStringLiteral("C3")) + elementXml(QStringLiteral("n3"), QStringLiteral("C4")),
                transition + QStringLiteral("<framerate>10</framerate>"), fake);
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    QCOMPARE(run.run(FhProgressSPtr(), firstFrame, lastFrame, QString(), QString()), 0);
    // fileName() drops the "file:" prefix along with the folder and leaves "a.mp4", which matches
    // the table.
    QStringList inputs;
    for (const QStringList &call : fakeCalls(fakeDir.path()))
        inputs << QFileInfo(call.value(call.indexOf(QStringLiteral("-i")) + 1)).fileName();
    QCOMPARE(inputs, extracted);
}

// A run given a clip title and a node id renders that clip alone and puts both into the file
// names, so the files of several clips can lie side by side.
void TstAnimationRender::singleClipNamesFilesAfterTheClip()
{
    QTemporaryDir fakeDir;
    const QString fake = writeFakeFfmpeg(fakeDir.path(), 0);
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10)},
                 {QStringLiteral("n2"), Qt::blue, clipXml(QStringLiteral("My Clip"), 15)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")) + elementXml(QStringLiteral("n2"), QStringLiteral("My Clip")),
                QStringLiteral("<framerate>10</framerate><generatemovie>1</generatemovie>"), fake);
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    // An unknown title ends the run with 1 before anything is written or called.
    QCOMPARE(run.run(FhProgressSPtr(), 0, -1, QStringLiteral("No Such Clip"), QStringLiteral("n2")), 1);
    QVERIFY(run.writtenFiles().isEmpty());
    QVERIFY(fakeCalls(fakeDir.path()).isEmpty());

    QCOMPARE(run.run(FhProgressSPtr(), 0, -1, QStringLiteral("My Clip"), QStringLiteral("n2")), 0);
    // R(15 / 10 * 10) = 15 frames, 0 ... 14.
    QCOMPARE(run.writtenFiles().size(), 15);
    // The blank in "My Clip" is dropped from the name, and the node id stands before it.
    QCOMPARE(run.writtenFiles().last(), scene.outFolder() + QStringLiteral("/anim-n2-MyClip-000014.png"));
    QVERIFY(near(QImage(run.writtenFiles().first()).pixelColor(5, 5), QColor(0, 0, 255)));
    // The first recorded call is this encoding, because the failed run above made none.
    const QStringList encode = fakeCalls(fakeDir.path()).value(0);
    QVERIFY(encode.contains(QStringLiteral("file:") + scene.outFolder() + QStringLiteral("/anim-n2-MyClip-%06d.png")));
    QCOMPARE(encode.last(), QStringLiteral("file:") + scene.outFolder() + QStringLiteral("/anim-n2-MyClip.mp4"));

    // The same export run again without a clip renders the whole time line.
    QCOMPARE(run.run(FhProgressSPtr(), 0, -1, QString(), QString()), 0);
    // The run object is used again on purpose: the clip chosen before must not remain in its file
    // names, and frame 0 has the plain name anim-000000.png.
    QVERIFY(run.writtenFiles().contains(scene.frame(0)));
}

// The output's name is the frames' pictures': a video's name is refused
// with the reason and the names that are taken, not with an error number.
void TstAnimationRender::frameNameMustBeAPicture_data()
{
    QTest::addColumn<QString>("frameName");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("error");
    // %1 is the name as given, %2 the name the first frame would get and %3 the suffix.
    const QString notAPicture =
        QStringLiteral("The output's file name \"%1\" is for the pictures of the frames (\"%2\" and on), and .%3 is "
                       "no picture format: the name must end in .jpg, .png, .tif or .bmp. The video is written beside "
                       "them, named after it with .mp4.");
    QTest::newRow("video-name") << "anim.mp4" << -7 << notAPicture.arg("anim.mp4", "anim-000000.mp4", "mp4");
    // The file names keep their upper case, while the format is named in lower case.
    QTest::newRow("upper-case-video-name") << "anim.MOV" << -7 << notAPicture.arg("anim.MOV", "anim-000000.MOV", "mov");
    // No suffix at all is said as such, not as a format named ".".
    QTest::newRow("name-without-suffix")
        << "anim" << -7
        << QStringLiteral("The output's file name \"anim\" is for the pictures of the frames (\"anim-000000\" and on), "
                          "and it names no picture format: the name must end in .jpg, .png, .tif or .bmp. The video is "
                          "written beside them, named after it with .mp4.");
    QTest::newRow("picture-name") << "anim.jpg" << 0 << QString();
}

// The name is checked before rendering, so a refused name leaves the output folder empty.
// errorText() is compared in the good row too, where it must be empty.
void TstAnimationRender::frameNameMustBeAPicture()
{
    QFETCH(QString, frameName);
    QFETCH(int, result);
    QFETCH(QString, error);
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate>"), QString(), frameName);
    auto progress = QSharedPointer<RecordingProgress>::create();
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    QCOMPARE(run.run(progress, 0, -1, QString(), QString()), result);
    QCOMPARE(run.errorText(), error);
    if (result != 0) {
        QCOMPARE(progress->errors.value(0), error);
        QVERIFY(run.writtenFiles().isEmpty());
        // Looks at the folder itself, because a file that writtenFiles() failed to list would
        // otherwise go unnoticed.
        QVERIFY(QDir(scene.outFolder()).entryList(QDir::Files).isEmpty());
    } else {
        QCOMPARE(run.writtenFiles().size(), 10);
    }
}

// A single clip's file name contains the node id. Joined without a check,
// out/anim-a/../../escaped-C1-000000.png would lie one folder above out/, in the Scene's own
// directory, which is why the last line searches there.
void TstAnimationRender::nodeIdCannotLeaveTheOutputFolder()
{
    const QString id = QStringLiteral("a/../../escaped");
    Scene scene({{id, Qt::red, clipXml(QStringLiteral("C1"), 10)}}, elementXml(id, QStringLiteral("C1")),
                noTransition + QStringLiteral("<framerate>10</framerate>"), QString());
    // Makes sure that the clip is found. Otherwise the run could end because of a missing clip,
    // and the refusal of the name would not be tested.
    QCOMPARE(scene.animationExport->clips.size(), 1);
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    QCOMPARE(run.run(FhProgressSPtr(), 0, -1, QStringLiteral("C1"), id), -7);
    QVERIFY(run.writtenFiles().isEmpty());
    QVERIFY(QDir(scene.dir.path()).entryList({QStringLiteral("*escaped*")}, QDir::Files).isEmpty());
}

void TstAnimationRender::sequenceOfTheOutput()
{
    Scene scene({{QStringLiteral("n1"), Qt::red, clipXml(QStringLiteral("C1"), 10)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1")), noTransition, QString());
    // The animations are held by the configuration of the master node.
    HlvConfigPanorama *master = scene.project->masterNode()->config();
    // The output names "A": that sequence, not the first "Animation01".
    QCOMPARE(FhAnimationRenderRun::animationOf(scene.project, scene.output.get())->title(), QStringLiteral("A"));
    QCOMPARE(scene.animationExport->clips.size(), 1);
    // Counted before the lookup of a missing name, which must return null and must not add an
    // animation under that name.
    const int before = int(master->animations().size());
    scene.output->setAnimation(QStringLiteral("Gone"));
    QVERIFY(!FhAnimationRenderRun::animationOf(scene.project, scene.output.get()));
    QCOMPARE(int(master->animations().size()), before);
}

// The C locale knows no letters beyond ASCII, so a step that converts names by the locale would
// lose the others there, while C.UTF-8 would hide it.
void TstAnimationRender::framesInAnyFolder_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
    QTest::newRow("C") << QByteArray("C");
}

// A video node and a photo in a folder of any letters, the frames and the
// movie written into another: FFmpeg's arguments, the extracted frames and
// the frame pictures all carry the names, under either locale.
void TstAnimationRender::framesInAnyFolder()
{
    QFETCH(QByteArray, locale);
    if (m_ffmpeg.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffmpeg and ffprobe are needed");
    const QByteArray oldLocale = qgetenv("LC_ALL");
    // The variable reaches the FFmpeg processes started below, which inherit the environment;
    // setlocale() changes this process itself.
    qputenv("LC_ALL", locale);
    std::setlocale(LC_ALL, locale.constData());
    // A failing QVERIFY leaves the function at once. The guard restores the locale on that way out
    // as well, so the next row does not start with this one's.
    const auto restore = qScopeGuard([&] {
        qputenv("LC_ALL", oldLocale);
        std::setlocale(LC_ALL, "C");
    });
    const QString folder = QStringLiteral("Büro Tour 日本/proj 2");
    QTemporaryDir videoDir;
    // Besides the letters, the signs are chosen for the places where they have a meaning: "%" in
    // FFmpeg's numbered file patterns, "&" in XML, "#" in URLs, and blanks and quotes in command
    // lines.
    const QString videoFolder = videoDir.filePath(QStringLiteral("Filme 映像 🎬 #1 50% & 'v'"));
    QVERIFY(QDir().mkpath(videoFolder));
    const QString video = videoFolder + QStringLiteral("/Grün 緑 #2 50% & 'g'.mp4");
    QProcess make;
    make.start(m_ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                          QStringLiteral("-i"), QStringLiteral("color=c=0x00ff00:s=64x32:r=10:d=1"),
                          QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), video});
    QVERIFY(make.waitForFinished(60000));
    QVERIFY(QFile::exists(video));
    Scene scene({{QStringLiteral("n1"), Qt::green, clipXml(QStringLiteral("C1"), 10), video},
                 {QStringLiteral("n2"), Qt::blue, clipXml(QStringLiteral("C2"), 10)}},
                elementXml(QStringLiteral("n1"), QStringLiteral("C1"))
                    + elementXml(QStringLiteral("n2"), QStringLiteral("C2")),
                noTransition + QStringLiteral("<framerate>10</framerate><generatemovie>1</generatemovie>"), m_ffmpeg,
                QStringLiteral("Fahrt 旅 🚗 #1 50% & 'x'.png"), folder,
                QStringLiteral("Ausgabe 出力 🎞 #3 50% & 'o'"));
    QVERIFY(scene.outFolder().contains(QStringLiteral("Büro Tour 日本/proj 2/")));
    // Scene::frame() knows the name anim.png alone, so this test builds the path of its own frame
    // name.
    const auto frame = [&](int n) {
        return scene.outFolder()
            + QStringLiteral("/Fahrt 旅 🚗 #1 50% & 'x'-%1.png").arg(n, 6, 10, QLatin1Char('0'));
    };
    const QString movie = scene.outFolder() + QStringLiteral("/Fahrt 旅 🚗 #1 50% & 'x'.mp4");
    // An older run's frame and movie: the run's journal keeps them while it
    // replaces them.
    QImage older(64, 48, QImage::Format_RGB32);
    // White is neither node's colour, so if the run failed to replace frame 5, the colour check on
    // it below would find the old picture.
    older.fill(Qt::white);
    QVERIFY(older.save(frame(5)));
    {
        // The block closes the file, so its content is on disk before the run replaces it.
        QFile file(movie);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("older movie");
    }
    // Created before the run, so that the older frame and movie are already covered when they are
    // overwritten.
    FhWriteJournal journal;
    journal.addFolder(scene.outFolder());
    FhAnimationRenderRun run(*scene.animationExport, scene.project, scene.output.get());
    QCOMPARE(run.run(FhProgressSPtr(), 0, -1, QString(), QString()), 0);
    // Committed before the folder is listed: 20 frames and the movie make 21 entries. Hidden
    // entries count as well, so nothing the journal set aside may remain.
    journal.commit();
    QCOMPARE(QDir(scene.outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 21);
    QCOMPARE(run.writtenFiles().size(), 20);
    QCOMPARE(run.writtenFiles().first(), frame(0));
    // The video's extracted frame and the photo, each in its own clip.
    const QImage first(frame(5));
    QCOMPARE(first.size(), QSize(64, 48));
    QVERIFY2(near(first.pixelColor(32, 24), QColor(0, 255, 0), 20), qPrintable(describe(first.pixelColor(32, 24))));
    const QImage second(frame(15));
    QVERIFY2(near(second.pixelColor(32, 24), QColor(0, 0, 255)), qPrintable(describe(second.pixelColor(32, 24))));
    // The movie is encoded from those frames, under the same name.
    const QMap<QString, QString> facts = probe(movie);
    QCOMPARE(facts.value(QStringLiteral("width")), QStringLiteral("64"));
    // 20 decoded frames show that FFmpeg found the pictures under these names from the first to
    // the last.
    QCOMPARE(facts.value(QStringLiteral("nb_read_frames")), QStringLiteral("20"));
}

QTEST_MAIN(TstAnimationRender)
#include "tst_animationrender.moc"
