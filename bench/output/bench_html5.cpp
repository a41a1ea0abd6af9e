// The HTML5 build of one equirectangular node (default 16384 x 8192, default
// output settings: cube faces of the node's own size cut into 510-pixel
// tiles with a preview strip), its wall time and peak memory, then the
// no-change rebuild; then in the same run the reference pipeline on the same
// file: nona (hugin-tools) for six cube faces and `vips dzsave` for each
// face's tile pyramid. Peer times come from /usr/bin/time.

#include "fhenumtables.h"
#include "fhhtmlpanorama.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"

#include <QCommandLineParser>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

namespace {

// The key includes its colon. From a line such as "VmHWM:   123456 kB" the key is cut off, the
// rest trimmed and its first word returned: 123456. A missing file or key gives 0.
long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Writing 5 here makes Linux lower the peak, VmHWM, to the memory resident now, not to zero. If
// the file can't be opened the old peak stays, and with it what was used before the build.
void resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Looks through subfolders too. The suffix is compared with its case, and a folder that doesn't
// exist counts as 0.
int countFiles(const QString &folder, const QString &suffix)
{
    int n = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (it.next().endsWith(suffix))
            ++n;
    return n;
}

// The defaults describe a tool that never ran: not ok, with no time and no memory.
struct ToolRun
{
    bool ok = false;
    double seconds = 0.0;
    long peakKb = 0;
};

// Runs the tool under /usr/bin/time, which reports wall seconds and peak kB.
ToolRun runTool(const QStringList &argv, const QString &timeFile)
{
    ToolRun run;
    QProcess process;
    // Both channels go to the null device, so the tool's chatter neither mixes with the results
    // nor piles up in memory.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("%e %M"), QStringLiteral("-o"), timeFile} + argv);
    // Waits without a time limit; false here means that the process couldn't be started.
    if (!process.waitForFinished(-1))
        return run;
    // time passes on the exit code of the command it ran, so this speaks for the tool as well.
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    QFile f(timeFile);
    if (f.open(QIODevice::ReadOnly)) {
        // The last line is the one to read, because time puts a message about a nonzero exit
        // status ahead of it. "12.34 567890" gives 12.34 seconds and 567890 kB.
        const QList<QByteArray> parts = f.readAll().trimmed().split('\n').last().split(' ');
        run.seconds = parts.value(0).toDouble();
        run.peakKb = parts.value(1).toLong();
    }
    return run;
}

// Builds a hugin script with one square 90-degree output view and six input lines that name the
// same picture, each turned differently. With the TIFF_m output nona writes one file per input
// line, which makes six cube faces out of one run.
QString ptoFile(int w, int h, const QString &source, int face)
{
    QString text;
    QTextStream s(&text);
    // Faces 0 to 3 go round the horizon; 4 and 5 look straight up and down.
    const double yaw[6] = {0, 90, 180, -90, 0, 0};
    const double pitch[6] = {0, 0, 0, 0, 90, -90};
    s << "p f0 w" << face << " h" << face << " v90 E0 R0 n\"TIFF_m c:NONE\"\n";
    s << "m g1 i0\n";
    // The script turns the picture, not the camera, hence the minus signs: the face at yaw 90 is
    // written as y-90, which brings that direction to the middle of the view.
    for (int i = 0; i < 6; ++i)
        s << "i w" << w << " h" << h << " f4 v360 Ra0 Rb0 Rc0 Rd0 Re0 Eev0 Er1 Eb1 r0 p" << -pitch[i] << " y"
          << -yaw[i] << " TrX0 TrY0 TrZ0 j0 a0 b0 c0 d0 e0 g0 t0 Va1 Vb0 Vc0 Vd0 Vx0 Vy0 Vm5 n\"" << source << "\"\n";
    return text;
}

// Drops debug messages and sends the rest to stderr, apart from the figures on stdout.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is made, which picks its platform plugin then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("HalvoraBench"));
    // Points QStandardPaths at test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("HTML5 build of one node beside nona + vips dzsave."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("width"), QStringLiteral("Panorama width (height is half)."), QStringLiteral("w"),
                      QStringLiteral("16384")});
    parser.addOption({QStringLiteral("no-reference"), QStringLiteral("Skip nona and vips.")});
    parser.process(app);
    const int width = parser.value(QStringLiteral("width")).toInt();
    const int height = width / 2;

    initEnumTables();
    FhNodeImageBackend::install();
    QTemporaryDir work;
    QTextStream out(stdout);
    const QString source = work.filePath(QStringLiteral("pano.jpg"));
    {
        // The block frees the picture before the peak is reset: at the default size it takes 16384
        // x 8192 x 3 bytes, 384 MiB, which would otherwise count towards the build.
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y) {
            uchar *line = image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                // Red is a ramp across the width, green a fine x ^ y texture, and blue a
                // checkerboard of 64-pixel squares: 60 at (0, 0), 200 at (64, 0), 60 again at (64,
                // 64).
                line[3 * x] = uchar((x * 255) / width);
                line[3 * x + 1] = uchar((x ^ y) & 255);
                line[3 * x + 2] = uchar(((x >> 6) ^ (y >> 6)) & 1 ? 200 : 60);
            }
        }
        // The same JPEG quality as the vips tiles below.
        image.save(source, "JPEG", 90);
    }
    out << QString("source %1 x %2 JPEG, %3 MB\n").arg(width).arg(height).arg(QFileInfo(source).size() / 1048576.0, 0, 'f', 1);
    out.flush();

    const QString folder = work.filePath(QStringLiteral("html5"));
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->loadProjectXml(QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id>"
                                           "<input><type>auto</type><filename>%1</filename></input></panorama></halvoraconfig>")
                                .arg(source),
                            FhProgressSPtr());
    QDomDocument outputDocument;
    // Names the two output files and nothing else, so the other settings keep their defaults. A
    // single arg() fills both places with the folder.
    outputDocument.setContent(QStringLiteral("<output><filename>%1/tour.xml</filename><html><filename>%1/index.html</filename></html></output>")
                                  .arg(folder));
    HlvConfigPanoramaOutputHtmlCss output(outputDocument.documentElement());

    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    // Loading is followed by a wait for all images, so the load time covers finished images and
    // the writer starts with them in place.
    FhNodeImageLoader::loadNodeImages(*project, false, FhProgressSPtr());
    FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr());
    const double load = timer.nsecsElapsed() / 1e9;
    QVariantMap variables;
    int result = 0;
    {
        // The writer lives in a block of its own, so the cost of taking it down falls within the
        // measured time.
        FhHtmlPanorama writer(project, &output, &variables);
        result = writer.write(FhProgressSPtr());
        for (const QString &e : writer.errors())
            out << "error: " << e << "\n";
    }
    // The timer has run since before the load, so this is load and build together, as the peer
    // tools' times also include reading their input.
    const double first = timer.nsecsElapsed() / 1e9;
    const long peak = statusKb("VmHWM:");
    const int tiles = countFiles(folder + QStringLiteral("/tiles"), QStringLiteral(".jpg"));
    out << QString("halvora html5 build: %1 s wall (image load %2 s), result %3, %4 tile files, peak %5 MB\n")
               .arg(first, 0, 'f', 2).arg(load, 0, 'f', 2).arg(result).arg(tiles).arg(peak / 1024);
    out.flush();

    // A new writer works on the project already loaded and the folder already filled. No image
    // load is in this time, while the first build's time, the base of the percentage, has one: 20
    // ms against 8 s prints 0.25%.
    timer.restart();
    {
        FhHtmlPanorama writer(project, &output, &variables);
        writer.write(FhProgressSPtr());
    }
    const double rebuild = timer.nsecsElapsed() / 1e9;
    out << QString("no-change rebuild: %1 ms, %2% of the first build\n")
               .arg(rebuild * 1000, 0, 'f', 1).arg(rebuild / first * 100, 0, 'f', 2);
    out.flush();
    // Gives up this hold on the project before the reference tools run.
    project.reset();

    if (!parser.isSet(QStringLiteral("no-reference"))) {
        // A face spans 90 of the 360 degrees, a quarter of the width: 4096 pixels for a source of
        // 16384.
        const int face = width / 4;
        const QString pto = work.filePath(QStringLiteral("cube.pto"));
        QFile f(pto);
        if (f.open(QIODevice::WriteOnly))
            f.write(ptoFile(width, height, source, face).toUtf8());
        // Flushes the script to disk; nona opens it by name next.
        f.close();
        const QString prefix = work.filePath(QStringLiteral("nona_face"));
        const ToolRun nona = runTool({QStringLiteral("nona"), QStringLiteral("-m"), QStringLiteral("TIFF_m"),
                                      QStringLiteral("-o"), prefix, pto},
                                     work.filePath(QStringLiteral("nona.time")));
        double total = nona.seconds;
        long peakRef = nona.peakKb;
        bool ok = nona.ok;
        // Stops at the first failure and doesn't start if nona failed.
        for (int i = 0; i < 6 && ok; ++i) {
            // nona numbers its files with four digits, so face 3 is nona_face0003.tif. An overlap
            // of 1 pixel on each side makes inner tiles 512 pixels wide.
            const ToolRun dz = runTool({QStringLiteral("vips"), QStringLiteral("dzsave"),
                                        QString("%1%2.tif").arg(prefix).arg(i, 4, 10, QChar('0')),
                                        work.filePath(QString("vips/face%1").arg(i)), QStringLiteral("--tile-size"),
                                        QStringLiteral("510"), QStringLiteral("--overlap"), QStringLiteral("1"),
                                        QStringLiteral("--suffix"), QStringLiteral(".jpg[Q=90]")},
                                       work.filePath(QString("dz%1.time").arg(i)));
            ok = ok && dz.ok;
            // The tools run one after another, so their times add up, while the peak is that of
            // the largest single run.
            total += dz.seconds;
            peakRef = std::max(peakRef, dz.peakKb);
        }
        // The ratio is total reference time over the first build with its load: 40 s against 8 s
        // prints 5.00x. A failed run gives no figures, since its total would lack some faces.
        if (ok)
            out << QString("nona + vips dzsave: %1 s wall (nona %2 s), %3 tile files, peak %4 MB; halvora is %5x faster\n")
                       .arg(total, 0, 'f', 2).arg(nona.seconds, 0, 'f', 2)
                       .arg(countFiles(work.filePath(QStringLiteral("vips")), QStringLiteral(".jpg")))
                       .arg(peakRef / 1024).arg(total / first, 0, 'f', 2);
        else
            out << "reference pipeline failed (are hugin-tools and libvips-tools installed?)\n";
    }
    // Reached with 0 even when the reference tools failed or the build listed errors.
    return 0;
}
