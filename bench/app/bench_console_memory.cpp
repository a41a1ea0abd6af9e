// Peak resident memory of `halvora --cli` building the HTML5 tour of one
// equirectangular JPEG of 0.5, 1 and 2 gigapixels (by default) with tile
// budgets of 2000 and 4000 MiB, stored as the Settings window stores them
// (general/memory). The JPEG is written here a band of rows at a time, so
// the tool itself stays small; /usr/bin/time reports the program's wall time
// and peak RSS. Run by hand; the pictures are made in a temporary folder and
// removed afterwards.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Peak RSS of the console's HTML5 export of large JPEGs."));
    parser.addHelpOption();
    const QCommandLineOption sizes(QStringLiteral("gigapixels"), QStringLiteral("Comma-separated sizes (0.5,1,2)."),
                                   QStringLiteral("list"), QStringLiteral("0.5,1,2"));
    const QCommandLineOption budget(QStringLiteral("budget"),
                                    QStringLiteral("Comma-separated tile budgets in MiB (2000,4000)."),
                                    QStringLiteral("list"), QStringLiteral("2000,4000"));
    parser.addOption(sizes);
    parser.addOption(budget);
    parser.process(app);

    QTextStream out(stdout);
    out << "gigapixels  width x height  seconds  peak MiB  budget MiB  exit\n";
    for (const QString &mib : parser.value(budget).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (const QString &item : parser.value(sizes).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const double gp = item.toDouble();
            const int width = int(std::sqrt(2.0 * gp * 1e9)) / 16 * 16;
            const int height = width / 2;
            QTemporaryDir dir;
            for (const char *sub : {"home", "config/FernhollowSoftware", "tmp", "work"})
                QDir(dir.path()).mkpath(QString::fromLatin1(sub));
            QFile settings(dir.filePath(QStringLiteral("config/FernhollowSoftware/Halvora.conf")));
            if (settings.open(QIODevice::WriteOnly))
                settings.write(QStringLiteral("[general]\nmemory=%1\n").arg(mib).toUtf8());
            settings.close();
            QFile project(dir.filePath(QStringLiteral("work/template.hlvr")));
            if (project.open(QIODevice::WriteOnly))
                project.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                              "<panorama><id>node1</id><input><type>auto</type></input><output><htmlcss>"
                              "<filename>output/pano.xml</filename></htmlcss></output></panorama></halvoraconfig>\n");
            project.close();
            const QString jpeg = dir.filePath(QStringLiteral("work/pano.jpg"));
            writeJpeg(jpeg, width, height);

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
            process.start(QStringLiteral("/usr/bin/time"),
                          {QStringLiteral("-f"), QStringLiteral("%e %M"), QStringLiteral("-o"), timeFile,
                           QStringLiteral(HALVORA_EXECUTABLE), QStringLiteral("--cli"), QStringLiteral("-t"),
                           QStringLiteral("template.hlvr"), QStringLiteral("pano.jpg")});
            process.waitForFinished(-1);
            QFile times(timeFile);
            QList<QByteArray> parts;
            if (times.open(QIODevice::ReadOnly))
                parts = times.readAll().trimmed().split('\n').last().split(' ');
            out << QString::asprintf("%10.2f  %6d x %-6d  %7.1f  %8ld  %10s  %4d\n", gp, width, height,
                                     parts.value(0).toDouble(), parts.value(1).toLong() / 1024,
                                     qPrintable(mib), process.exitCode());
            out.flush();
        }
    }
    return 0;
}
