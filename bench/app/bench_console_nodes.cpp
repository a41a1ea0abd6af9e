// Peak resident memory and wall time of `halvora --cli` exporting large
// projects: tours of 1,000 and 10,000 nodes (by default) that share one
// 512 x 256 photo, and a two-node tour of 100,000 hotspots. What each node
// holds shows as the growth of the peak with the node count; /usr/bin/time
// reports the program's wall time and peak RSS. Run by hand; the projects
// are made in a temporary folder and removed afterwards.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>
#include <array>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// A smooth pattern with a coloured marker at each of the four horizontal
// directions, so a look at the tour shows that the whole picture went out.
void writeJpeg(const QString &path, int width, int height)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    const QList<std::array<int, 3>> markers = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            JSAMPLE *p = &row[size_t(x) * 3];
            const int quarter = int(qint64(x) * 4 / width);
            const bool marker = std::abs(x - (quarter * width / 4 + width / 8)) < width / 64
                                && std::abs(y - height / 2) < height / 32;
            if (marker) {
                for (int c = 0; c < 3; ++c)
                    p[c] = JSAMPLE(markers[quarter][size_t(c)]);
            } else {
                p[0] = JSAMPLE(128 + 100 * std::sin(x * 0.0005));
                p[1] = JSAMPLE(128 + 100 * std::cos(y * 0.0007));
                p[2] = JSAMPLE((x / 64 + y / 64) & 1 ? 90 : 160);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
}

} // namespace

namespace {

QByteArray tourXml(int nodes, int hotspots)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>";
    for (int n = 0; n < nodes; ++n) {
        xml += "<panorama><id>node" + QByteArray::number(n + 1)
               + "</id><input><type>equirectangular</type><filename>pano.jpg</filename></input><hotspots>";
        for (int i = n; i < hotspots; i += nodes)
            xml += "<hotspot><id>h" + QByteArray::number(i) + "</id><type>point</type><linktype>node</linktype><url>{node"
                   + QByteArray::number((n + 1) % nodes + 1) + "}</url><position><pan>" + QByteArray::number(i % 360)
                   + "</pan></position></hotspot>";
        xml += "</hotspots></panorama>";
    }
    return xml + "</tour><panorama><id>master</id><output><htmlcss><filename>output/pano.xml</filename>"
                 "</htmlcss></output></panorama></halvoraconfig>\n";
}

struct Result
{
    double seconds = 0;
    long peakMiB = 0;
    int exitCode = -1;
};

Result runConsole(int nodes, int hotspots)
{
    QTemporaryDir dir;
    for (const char *sub : {"home", "config/FernhollowSoftware", "tmp", "work"})
        QDir(dir.path()).mkpath(QString::fromLatin1(sub));
    QFile project(dir.filePath(QStringLiteral("work/tour.hlvr")));
    if (project.open(QIODevice::WriteOnly))
        project.write(tourXml(nodes, hotspots));
    project.close();
    writeJpeg(dir.filePath(QStringLiteral("work/pano.jpg")), 512, 256);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    env.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.filePath(QStringLiteral("work")));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    const QString timeFile = dir.filePath(QStringLiteral("time.txt"));
    process.start(QStringLiteral("/usr/bin/time"), {QStringLiteral("-f"), QStringLiteral("%e %M"), QStringLiteral("-o"),
                                                    timeFile, QStringLiteral(HALVORA_EXECUTABLE),
                                                    QStringLiteral("--cli"), QStringLiteral("tour.hlvr")});
    process.waitForFinished(-1);
    Result result;
    result.exitCode = process.exitCode();
    QFile times(timeFile);
    if (times.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = times.readAll().trimmed().split('\n').last().split(' ');
        result.seconds = parts.value(0).toDouble();
        result.peakMiB = parts.value(1).toLong() / 1024;
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Peak RSS of the console's export of many nodes and hotspots."));
    parser.addHelpOption();
    const QCommandLineOption nodes(QStringLiteral("nodes"), QStringLiteral("Comma-separated node counts (1000,10000)."),
                                   QStringLiteral("list"), QStringLiteral("1000,10000"));
    const QCommandLineOption hotspots(QStringLiteral("hotspots"),
                                      QStringLiteral("Hotspots of the two-node tour (100000; 0 leaves it out)."),
                                      QStringLiteral("count"), QStringLiteral("100000"));
    parser.addOption(nodes);
    parser.addOption(hotspots);
    parser.process(app);

    QTextStream out(stdout);
    out << "    nodes  hotspots  seconds  peak MiB  exit\n";
    const auto line = [&out](int n, int h, const Result &r) {
        out << QString::asprintf("%9d  %8d  %7.1f  %8ld  %4d\n", n, h, r.seconds, r.peakMiB, r.exitCode);
        out.flush();
    };
    for (const QString &item : parser.value(nodes).split(QLatin1Char(','), Qt::SkipEmptyParts))
        line(item.toInt(), 0, runConsole(item.toInt(), 0));
    if (const int count = parser.value(hotspots).toInt(); count > 0)
        line(2, count, runConsole(2, count));
    return 0;
}
