// End to end from the clip editor to the encoded video: a keyframe dragged
// through the clip model on a real controller, the animation exported by the
// real render run and FFmpeg, and chosen frames decoded from the movie shown
// to be the view the editor's evaluator gives at their times, not the view of
// the clip before the edit.

#include "fhlibrarysettings.h"
#include "timelinefixture.h"

#include "fhanimationexport.h"
#include "fhanimationframerenderer.h"
#include "fhanimationrenderrun.h"
#include "fhnodeimagebackend.h"
#include "fhtiledimage.h"
#include "hlvconfigpanoramaoutputanimation.h"

#include <QDomDocument>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace TimelineFixture;

namespace {

const QString n1 = QStringLiteral("node1");
const QString c1 = QStringLiteral("Clip01");
constexpr int fps = 10;
constexpr int width = 64;
constexpr int height = 48;

// Equirectangular, one pixel a degree: the hue turns once around the
// horizon and the brightness falls from the zenith to the nadir, so every
// pan and tilt shows its own colours.
QImage directionImage()
{
    QImage image(360, 180, QImage::Format_RGB32);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 360; ++x)
            image.setPixelColor(x, y, QColor::fromHsv(x, 255, 255 - y));
    return image;
}

// Mean difference per colour channel, 0 ... 255; 255 for different sizes.
double meanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 255.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

struct View
{
    double pan = 0.0;
    double tilt = 0.0;
    double fov = 0.0;
    int a = 0;
    int b = 0;
    double blend = 0.0;
};

View viewOf(const FhAnimationClip *c, double time)
{
    View v;
    c->valuesAtTime(time, &v.pan, &v.tilt, &v.fov);
    c->projectionAtTime(int(time), &v.a, &v.b, &v.blend);
    return v;
}

QString describe(const View &v)
{
    return QStringLiteral("pan %1 tilt %2 fov %3").arg(v.pan).arg(v.tilt).arg(v.fov);
}

} // namespace

class TstAnimationClipVideo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void frameShowsTheEditedView_data();
    void frameShowsTheEditedView();

private:
    QImage render(const View &v, double time);

    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<Tour> m_tour;
    std::unique_ptr<FhAnimationClip> m_before;
    FhAnimationClip *m_clip = nullptr;
    QDomDocument m_outputDocument;
    std::unique_ptr<HlvConfigPanoramaOutputAnimation> m_output;
    std::unique_ptr<FhAnimationExport> m_export;
    std::unique_ptr<FhAnimationFrameRenderer> m_renderer;
};

// Edits the clip, exports its movie and decodes every frame of it once.
void TstAnimationClipVideo::initTestCase()
{
    initEnvironment();
    // The FFmpeg setting below stays out of the user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    FhNodeImageBackend::install();
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("ffmpeg is needed");
    QSettings().setValue(QStringLiteral("ffmpeg/executable"), ffmpeg);
    FhLibrarySettings::apply();

    QVERIFY(m_dir.isValid());
    const QString imageFile = m_dir.path() + QStringLiteral("/directions.png");
    QVERIFY(directionImage().save(imageFile));
    const QString input =
        QStringLiteral("<input><type>equirectangular</type><filename>%1</filename></input>").arg(imageFile);
    // Pan and tilt pass a keyframe at 1 s; the field of view narrows over the 2 s.
    const QString keys = kf("pan", 0, 0) + kf("pan", 10, 40) + kf("pan", 20, 120) + kf("tilt", 0, 0)
        + kf("tilt", 10, 20) + kf("tilt", 20, 0) + kf("fov", 0, 90) + kf("fov", 20, 60);
    m_tour = std::make_unique<Tour>();
    QVERIFY(m_tour->load({node(n1, input + clip(c1, 20, keys))},
                         QStringLiteral("<animation><title>A</title><sequenceelement><nodeid>%1</nodeid>"
                                        "<cliptitle>%2</cliptitle></sequenceelement></animation>")
                             .arg(n1, c1)));

    // The clip as it was, never rebuilt: the views the edit must have changed.
    m_before = std::make_unique<FhAnimationClip>(&m_tour->sink, m_tour->project()->nodeById(n1),
                                                 m_tour->view(n1, c1));

    // The user drags the pan and tilt keyframes at 1 s to 1.6 s.
    m_clip = m_tour->open(n1, c1);
    select(m_clip, KeyframePropertyPan, {10});
    select(m_clip, KeyframePropertyTilt, {10});
    m_clip->snapshotSelectedKeyframes();
    QVERIFY(m_clip->moveSelectedKeyframes(6));
    m_clip->commitKeyframeChanges(false);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Move Keyframes")});
    QCOMPARE(storedTrack(m_tour->view(n1, c1), KeyframePropertyPan), QStringLiteral("0:0 16:40 20:120"));
    QCOMPARE(storedTrack(m_tour->view(n1, c1), KeyframePropertyTilt), QStringLiteral("0:0 16:20 20:0"));

    // Exported as a small movie; the frames themselves are deleted, so only
    // the movie tells what was rendered.
    const QString outFolder = m_dir.path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(outFolder));
    m_outputDocument.setContent(
        QStringLiteral("<output><animation>A</animation><filename>%1/anim.png</filename><width>%2</width>"
                       "<height>%3</height><framerate>%4</framerate><generatemovie>1</generatemovie>"
                       "<deleteframes>1</deleteframes><transition><enabled>0</enabled></transition></output>")
            .arg(outFolder)
            .arg(width)
            .arg(height)
            .arg(fps));
    m_output = std::make_unique<HlvConfigPanoramaOutputAnimation>(m_outputDocument.documentElement());
    m_export = std::make_unique<FhAnimationExport>(
        m_tour->project(), FhAnimationRenderRun::animationOf(m_tour->project(), m_output.get()), m_output.get());
    QCOMPARE(m_export->clips.size(), 1);
    FhAnimationRenderRun run(*m_export, m_tour->project(), m_output.get());
    QCOMPARE(run.run(FhProgressSPtr(), 0, -1, QString(), QString()), 0);
    const QString movie = outFolder + QStringLiteral("/anim.mp4");
    QVERIFY(QFile::exists(movie));
    QVERIFY(!QFile::exists(outFolder + QStringLiteral("/anim-000008.png")));

    QProcess decode;
    decode.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), movie,
                          QStringLiteral("-vsync"), QStringLiteral("0"),
                          m_dir.path() + QStringLiteral("/decoded-%03d.png")});
    QVERIFY(decode.waitForFinished(60000));
    QCOMPARE(decode.exitCode(), 0);

    // The reference views, rendered straight from the node at the values given.
    m_renderer = std::make_unique<FhAnimationFrameRenderer>(m_tour->project(), m_output.get(), m_export->clips,
                                                            m_export->totalDuration);
}

QImage TstAnimationClipVideo::render(const View &v, double time)
{
    FhImageSPtr image(new FhTiledImage());
    const int result = m_renderer->renderView(FhProgressSPtr(), n1, width, height, v.pan, v.tilt, v.fov, v.a, v.b,
                                              v.blend, time, image);
    return result == 0 ? image->toQImage() : QImage();
}

void TstAnimationClipVideo::frameShowsTheEditedView_data()
{
    QTest::addColumn<int>("frame");
    // 2.5 degrees of pan a frame up to 1.6 s; until 1 s the clip before the
    // edit turned faster, after it much faster.
    QTest::newRow("early-in-the-slowed-segment") << 4;
    QTest::newRow("at-the-old-keyframe-time") << 10;
    QTest::newRow("tilt-still-rising-where-it-fell") << 14;
    QTest::newRow("at-the-dragged-keyframe") << 16;
    QTest::newRow("last-frame-of-the-clip") << 19;
}

void TstAnimationClipVideo::frameShowsTheEditedView()
{
    QFETCH(int, frame);
    const double time = 10.0 / fps * frame;
    // Decoded files count from 1.
    const QImage decoded(m_dir.path() + QStringLiteral("/decoded-%1.png").arg(frame + 1, 3, 10, QLatin1Char('0')));
    QVERIFY2(!decoded.isNull(), qPrintable(QStringLiteral("frame %1 missing from the movie").arg(frame)));
    const View edited = viewOf(m_clip, time);
    const View old = viewOf(m_before.get(), time);
    const double toEdited = meanDifference(decoded, render(edited, time));
    const double toOld = meanDifference(decoded, render(old, time));
    const QString facts = QStringLiteral("edited %1 differs by %2, before the edit %3 by %4")
                              .arg(describe(edited))
                              .arg(toEdited)
                              .arg(describe(old))
                              .arg(toOld);
    // Encoding loses a few levels; a view a few degrees off loses far more.
    QVERIFY2(toEdited < 6.0, qPrintable(facts));
    QVERIFY2(toOld > 3.0 * toEdited, qPrintable(facts));
    // The neighbouring frames' views are further off than this one's: the
    // movie's frames keep their times.
    for (const int step : {-1, 1}) {
        const double otherTime = 10.0 / fps * (frame + step);
        if (otherTime >= m_clip->length)
            continue;
        const double toNeighbour = meanDifference(decoded, render(viewOf(m_clip, otherTime), otherTime));
        QVERIFY2(toNeighbour > toEdited,
                 qPrintable(facts + QStringLiteral(", frame %1 by %2").arg(frame + step).arg(toNeighbour)));
    }
}

QTEST_MAIN(TstAnimationClipVideo)
#include "tst_animationclipvideo.moc"
