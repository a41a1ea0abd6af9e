// Animation frame benchmark: a synthetic equirectangular node image
// (default 4096 x 2048) rendered into 1080 x 720 animation frames while the
// view pans, without and with motion blur (render alone and render plus
// JPEG save), beside FFmpeg's v360 filter rendering rectilinear views of
// the same image and size (its decode-only run is measured too and
// subtracted).

#include "fhanimationexport.h"
#include "fhanimationframerenderer.h"
#include "fhanimationrenderrun.h"
#include "fhenumtables.h"
#include "fhnodeimagebackend.h"
#include "fhtiledimage.h"
#include "hlvconfigpanoramaoutputanimation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

// Both in seconds; the CPU part can exceed the wall part when several threads work.
struct Timing
{
    double wall = 0.0;
    double cpu = 0.0;
};

// Counts children that have ended and been waited for, summed over the life of this process, so a
// single run is the difference of two calls.
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // User and system time together: 1 s and 250000 us of user time with 500000 us of system time
    // give 1.75.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Covers all threads of this process, but not ffmpeg, which runs as a child.
double ownCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// In kB on Linux. This is the highest value since the process started and never falls, so it can't
// be split between the two blur modes.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Timing runFfmpeg(const QStringList &arguments, bool *ok)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Read before the start and again after the wait: the child's CPU time is added to the total
    // when it is collected, so a reading taken before the wait would miss it.
    const double cpu0 = childCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    p.start(QStringLiteral("ffmpeg"), arguments);
    *ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    Timing t;
    // Filled in on failure too; callers must look at ok before they use the times. The wait gives
    // up after 600000 ms, ten minutes.
    t.wall = timer.elapsed() / 1000.0;
    t.cpu = childCpuSeconds() - cpu0;
    // With merged channels this holds ffmpeg's error text as well as its output.
    if (!*ok)
        QTextStream(stderr) << p.readAll();
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("HalvoraBench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Animation frames beside ffmpeg v360."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("width"), QStringLiteral("Source width (height is half)."), QStringLiteral("pixels"),
                      QStringLiteral("4096")});
    parser.addOption({QStringLiteral("frames"), QStringLiteral("Frames per measurement."), QStringLiteral("n"),
                      QStringLiteral("24")});
    parser.addOption({QStringLiteral("no-reference"), QStringLiteral("Skip ffmpeg.")});
    parser.process(app);
    const int srcW = parser.value(QStringLiteral("width")).toInt();
    const int srcH = srcW / 2;
    // At least 1, because the averages below divide by it; text that isn't a number reads as 0 and
    // becomes 1.
    const int frames = std::max(1, parser.value(QStringLiteral("frames")).toInt());
    const int outW = 1080, outH = 720;
    QTextStream out(stdout);

    QTemporaryDir work;
    // Keeps the user's native-format settings out of the run by placing them in the temporary
    // folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    initEnumTables();
    FhNodeImageBackend::install();

    QImage source(srcW, srcH, QImage::Format_RGB32);
    // Red is a ramp across the width disturbed by the low five bits of y, green a ramp down the
    // height, and blue a checkerboard of 64-pixel squares, 0 or 200. Both renderers thus get
    // gradients, fine texture and hard edges.
    for (int y = 0; y < srcH; ++y) {
        auto *row = reinterpret_cast<QRgb *>(source.scanLine(y));
        for (int x = 0; x < srcW; ++x)
            row[x] = qRgb((x * 255 / srcW) ^ (y & 31), (y * 255 / srcH), ((x / 64 + y / 64) & 1) * 200);
    }
    const QString sourcePath = work.filePath(QStringLiteral("source.png"));
    // PNG keeps the pixels exact, and ffmpeg reads this same file. The QImage itself stays alive
    // to the end of main, so its 32 MiB at the default size are part of the peak printed below.
    source.save(sourcePath);

    // One clip of the frame count at 24 fps panning 90 degrees.
    const int length = int(std::ceil(frames * 10.0 / 24.0)) + 1;
    // Times are in tenths of a second: a frame at 24 fps lasts 10 / 24 of a unit. For 24 frames
    // the length is 10 + 1 = 11, and the last frame, at 23 x 10 / 24 = 9.58, lies inside the clip.
    // The spare unit also means that the pan stops short of 90 degrees.
    const QString xml = QStringLiteral(
        "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour><panorama><id>n1</id>"
        "<input><type>equirectangular</type><filename>%1</filename></input>"
        "<clip><title>C</title><length>%2</length>"
        "<keyframe><time>0</time><value>0</value><property>pan</property></keyframe>"
        "<keyframe><time>%2</time><value>90</value><property>pan</property></keyframe>"
        "<keyframe><time>0</time><value>90</value><property>fov</property></keyframe></clip>"
        "</panorama></tour><panorama><id>master</id><animation><title>A</title>"
        "<sequenceelement><nodeid>n1</nodeid><cliptitle>C</cliptitle></sequenceelement></animation>"
        "</panorama></halvoraconfig>").arg(sourcePath).arg(length);
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->loadProjectXml(xml, FhProgressSPtr());

    // Each mode gets an output item and a renderer of its own, so the warm-up is needed in both
    // rounds.
    for (const bool blur : {false, true}) {
        QDomDocument doc;
        // The frame rate must agree with the 24 used for the clip length above and the frame times
        // below.
        doc.setContent(QStringLiteral("<output><animation>A</animation><filename>%1</filename><width>%2</width>"
                                      "<height>%3</height><framerate>24</framerate><enablemotionblur>%4</enablemotionblur>"
                                      "<transition><enabled>0</enabled></transition></output>")
                           .arg(work.filePath(QStringLiteral("frames/anim.jpg")))
                           .arg(outW)
                           .arg(outH)
                           .arg(blur ? 1 : 0));
        HlvConfigPanoramaOutputAnimation item(doc.documentElement());
        FhAnimationExport animationExport(project, FhAnimationRenderRun::animationOf(project, &item), &item);
        FhAnimationFrameRenderer renderer(project, &item, animationExport.clips, animationExport.totalDuration);
        // Warm-up: loads the node image.
        FhImageSPtr warm(new FhTiledImage());
        // Done before the clocks start, so the loading it causes isn't charged to the first
        // measured frame.
        renderer.renderFrameAt(FhProgressSPtr(), 1.0, warm);

        QElapsedTimer timer;
        double cpu0 = ownCpuSeconds();
        timer.start();
        for (int f = 0; f < frames; ++f) {
            // The time of frame f in tenths of a second: frame 12 is at 5.0.
            const double t = 10.0 / 24.0 * f;
            if (!blur) {
                FhImageSPtr image(new FhTiledImage());
                renderer.renderFrameAt(FhProgressSPtr(), t, image);
            } else {
                // Imitates blur by hand so that it can be timed without the save: up to three
                // views about a quarter of a frame apart, blended into one. Frame 1, at 0.417,
                // takes 0.313, 0.417 and 0.521.
                QList<FhImageSPtr> samples;
                for (int i = 0; i < 3; ++i) {
                    const double s = t - 0.104 + i * 0.104;
                    // Before the start of the animation there is nothing to sample, so frame 0
                    // blends two views, at 0 and 0.104.
                    if (s < 0)
                        continue;
                    FhImageSPtr image(new FhTiledImage());
                    renderer.renderFrameAt(FhProgressSPtr(), s, image);
                    samples.append(image);
                }
                FhImageSPtr image(new FhTiledImage());
                image->combineImages(samples, FhProgressSPtr());
            }
        }
        const double renderWall = timer.elapsed() / 1000.0 / frames;
        const double renderCpu = (ownCpuSeconds() - cpu0) / frames;

        // Both clocks start afresh. This loop renders the frames again through renderFrame, so its
        // figure contains the rendering too, and the cost of saving is roughly the difference from
        // the one above.
        cpu0 = ownCpuSeconds();
        timer.restart();
        for (int f = 0; f < frames; ++f)
            renderer.renderFrame(FhProgressSPtr(), f);
        const double frameWall = timer.elapsed() / 1000.0 / frames;
        const double frameCpu = (ownCpuSeconds() - cpu0) / frames;
        out << QStringLiteral("ours %1 motion blur: render %2 s/frame (%3 s cpu), render + JPEG save %4 s/frame (%5 s cpu)\n")
                   .arg(blur ? QStringLiteral("with 3-sample") : QStringLiteral("without"))
                   .arg(renderWall, 0, 'f', 4).arg(renderCpu, 0, 'f', 3)
                   .arg(frameWall, 0, 'f', 4).arg(frameCpu, 0, 'f', 3);
        // Shows the result before the next, possibly long, round.
        out.flush();
    }
    out << QStringLiteral("ours peak memory %1 MB, source %2 x %3, output %4 x %5, %6 frames\n")
               .arg(peakKb() / 1024).arg(srcW).arg(srcH).arg(outW).arg(outH).arg(frames);

    // Without ffmpeg on the path the comparison is left out with no message.
    if (!parser.isSet(QStringLiteral("no-reference")) && !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        // Shared by both runs, so they differ in the filter alone. The loop option repeats the
        // single picture and the frame limit ends the run.
        const QStringList input{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-loop"), QStringLiteral("1"),
                                QStringLiteral("-i"), sourcePath, QStringLiteral("-frames:v"), QString::number(frames)};
        bool ok1 = false, ok2 = false;
        // The null filter and null output leave decoding and process start as the cost, the part
        // to subtract from the other run.
        const Timing decode = runFfmpeg(input + QStringList{QStringLiteral("-vf"), QStringLiteral("null"),
                                                           QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
                                        &ok1);
        // One fixed view at yaw 45, whereas the frames above pan; size and frame count are the
        // same.
        const Timing v360 = runFfmpeg(
            input + QStringList{QStringLiteral("-vf"),
                                QStringLiteral("v360=input=e:output=rectilinear:d_fov=90:w=%1:h=%2:yaw=45:interp=cubic")
                                    .arg(outW).arg(outH),
                                QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
            &ok2);
        // Subtracts wall times, which needs both runs to have worked: 12.0 s less 4.8 s over 24
        // frames is 0.3 s per frame. The CPU figure printed beside it still includes decoding.
        if (ok1 && ok2) {
            const double per = (v360.wall - decode.wall) / frames;
            out << QStringLiteral("ffmpeg v360 (cubic): %1 s/frame wall incl. decode (%2 s cpu), decode alone %3 s/frame, "
                                  "v360 alone %4 s/frame\n")
                       .arg(v360.wall / frames, 0, 'f', 4).arg(v360.cpu / frames, 0, 'f', 3)
                       .arg(decode.wall / frames, 0, 'f', 4).arg(per, 0, 'f', 4);
        } else {
            out << "ffmpeg failed\n";
        }
    }
    return 0;
}
