#pragma once
// What the console benchmarks share: a large JPEG written a band of rows at
// a time (so the tool itself stays small), and one timed console run of the
// program in a home of its own, with /usr/bin/time's wall and CPU time and peak RSS.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <algorithm>
#include <vector>

namespace ConsoleBench {

// A smooth pattern with a coloured marker at each of the four horizontal
// directions, so a look at the tour shows that the whole picture went out;
// with grain, a photograph's noise of that many levels on every sample (its
// small pictures then compress as a photograph's do).
inline void writeJpeg(const QString &path, int width, int height, int grain = 0)
{
    quint32 seed = 2463534242u;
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
            for (int c = 0; grain > 0 && c < 3; ++c) {
                seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
                p[c] = JSAMPLE(std::clamp(int(p[c]) + int(seed % quint32(2 * grain + 1)) - grain, 0, 255));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
}


struct Result
{
    double seconds = 0;
    double cpuSeconds = 0; // user and system
    long peakMiB = 0;
    int exitCode = -1;
};

// The folders a run's home is made of, below root.
inline void makeHome(const QString &root)
{
    for (const char *sub : {"home", "config/FernhollowSoftware", "tmp", "work"})
        QDir(root).mkpath(QString::fromLatin1(sub));
}

// A run's process: its home, settings and temporary folder below root, no
// display (windows offscreen), in root/work, its output merged.
inline void prepareRun(QProcess &process, const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(root + QStringLiteral("/work"));
    process.setProcessChannelMode(QProcess::MergedChannels);
}

// Runs the program with arguments as prepareRun sets it up.
inline Result runTimed(const QString &root, const QStringList &arguments)
{
    QProcess process;
    prepareRun(process, root);
    process.setStandardOutputFile(QProcess::nullDevice());
    const QString timeFile = root + QStringLiteral("/time.txt");
    process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("%e %M %U %S"), QStringLiteral("-o"), timeFile,
                              QStringLiteral(HALVORA_EXECUTABLE)}
                      + arguments);
    process.waitForFinished(-1);
    Result result;
    result.exitCode = process.exitCode();
    QFile times(timeFile);
    if (times.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = times.readAll().trimmed().split('\n').last().split(' ');
        result.seconds = parts.value(0).toDouble();
        result.peakMiB = parts.value(1).toLong() / 1024;
        result.cpuSeconds = parts.value(2).toDouble() + parts.value(3).toDouble();
    }
    return result;
}

} // namespace ConsoleBench
