// Peak resident memory and wall time of `halvora --cli --createtour` making a
// tour of many small photos from the bundled template (samples/template.hlvr,
// with its skin, as a user starts): 200 and 1,000 photos (by default), each
// its own file, so time and memory per photo show as the growth of each with
// the count (linear: the same per photo at each count). Exits 1 when a photo
// past the first count costs more than 150 KiB of peak memory.
// Run by hand: bench_console_createtour --help. The photos and a copy of the
// template are made in a temporary folder and removed afterwards.

#include "consolebench.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// What a photo may add to the run's peak.
constexpr double MostKiBPerPhoto = 150;

ConsoleBench::Result runTour(int photos, int width)
{
    QTemporaryDir dir;
    ConsoleBench::makeHome(dir.path());
    const QDir work(dir.filePath(QStringLiteral("work")));
    QFile::copy(QStringLiteral(HALVORA_SOURCE_DIR "/samples/template.hlvr"), work.filePath(QStringLiteral("template.hlvr")));
    QStringList args{QStringLiteral("--cli"), QStringLiteral("--createtour"), QStringLiteral("-t"),
                     QStringLiteral("template.hlvr")};
    // One photo written, the others copies of it under their own names: the
    // run reads each as a file of its own.
    const QString first = work.filePath(QStringLiteral("photo_00000.jpg"));
    ConsoleBench::writeJpeg(first, width, width / 2);
    for (int i = 0; i < photos; ++i) {
        const QString name = QStringLiteral("photo_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        if (i > 0)
            QFile::copy(first, work.filePath(name));
        args.append(name);
    }
    return ConsoleBench::runTimed(dir.path(), args);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Time and peak RSS of a console --createtour of many small photos, and their cost per photo."));
    parser.addHelpOption();
    const QCommandLineOption counts(QStringLiteral("photos"), QStringLiteral("Comma-separated photo counts (200,1000)."),
                                    QStringLiteral("list"), QStringLiteral("200,1000"));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Width of each 2:1 photo (512)."),
                                   QStringLiteral("pixels"), QStringLiteral("512"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs of each count (1)."),
                                  QStringLiteral("count"), QStringLiteral("1"));
    parser.addOption(counts);
    parser.addOption(width);
    parser.addOption(runs);
    parser.process(app);

    QTextStream out(stdout);
    out << "   photos  seconds  ms/photo  cpu seconds  peak MiB  KiB/photo more  exit\n";
    const int runCount = qMax(1, parser.value(runs).toInt());
    int failed = 0;
    int lastPhotos = 0;
    long lastPeak = 0;
    for (const QString &item : parser.value(counts).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int photos = qMax(1, item.toInt());
        long peak = 0;
        for (int run = 0; run < runCount; ++run) {
            const ConsoleBench::Result r = runTour(photos, parser.value(width).toInt());
            peak = qMax(peak, r.peakMiB);
            // What each photo past the previous count added to the peak.
            const double more = lastPhotos > 0 && photos > lastPhotos
                                    ? double(r.peakMiB - lastPeak) * 1024.0 / (photos - lastPhotos)
                                    : 0.0;
            const bool over = more > MostKiBPerPhoto || r.exitCode != 0;
            failed += over;
            out << QString::asprintf("%9d  %7.2f  %8.1f  %11.2f  %8ld  %14.1f  %4d%s\n", photos, r.seconds,
                                     r.seconds * 1000.0 / photos, r.cpuSeconds, r.peakMiB, more, r.exitCode,
                                     over ? "  past the bound" : "");
            out.flush();
        }
        lastPhotos = photos;
        lastPeak = peak;
    }
    return failed > 0 ? 1 : 0;
}
