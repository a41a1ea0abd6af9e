// Peak resident memory of `halvora --cli` building the HTML5 tour of one
// equirectangular JPEG of 0.5, 1 and 2 gigapixels (by default) with tile
// budgets of 2000 and 4000 MiB, stored as the Settings window stores them
// (general/memory), and of pictures far thinner than a tile (by default one
// PNG of 1,000,000 x 2 pixels, a few KB), whose memory should follow their
// size and not whole tiles. The JPEG is written here a band of rows at a
// time, so the tool itself stays small; /usr/bin/time reports the program's
// wall time and peak RSS. Run by hand; the pictures are made in a temporary
// folder and removed afterwards.

#include "consolebench.h"

#include <QCommandLineParser>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>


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
    const QCommandLineOption thin(QStringLiteral("thin"),
                                  QStringLiteral("Comma-separated thin PNG sizes, empty for none (1000000x2)."),
                                  QStringLiteral("list"), QStringLiteral("1000000x2"));
    parser.addOption(sizes);
    parser.addOption(budget);
    parser.addOption(thin);
    parser.process(app);

    // A home whose settings hold the budget, a one-node project and the picture's folder.
    const auto prepare = [](const QTemporaryDir &dir, const QString &mib) {
        ConsoleBench::makeHome(dir.path());
        {
            // Written as QSettings writes it: a hand-written "[general]"
            // section is read as the file's top level, so the budget would
            // be the automatic one.
            QSettings settings(dir.filePath(QStringLiteral("config/FernhollowSoftware/Halvora.conf")),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("general/memory"), mib.toInt());
        }
        QFile project(dir.filePath(QStringLiteral("work/template.hlvr")));
        if (project.open(QIODevice::WriteOnly))
            project.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                          "<panorama><id>node1</id><input><type>auto</type></input><output><htmlcss>"
                          "<filename>output/pano.xml</filename></htmlcss></output></panorama></halvoraconfig>\n");
        project.close();
    };

    QTextStream out(stdout);
    out << "gigapixels  width x height  seconds  peak MiB  budget MiB  exit\n";
    for (const QString &mib : parser.value(budget).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (const QString &item : parser.value(sizes).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const double gp = item.toDouble();
            const int width = int(std::sqrt(2.0 * gp * 1e9)) / 16 * 16;
            const int height = width / 2;
            QTemporaryDir dir;
            prepare(dir, mib);
            const QString jpeg = dir.filePath(QStringLiteral("work/pano.jpg"));
            ConsoleBench::writeJpeg(jpeg, width, height);

            const ConsoleBench::Result run =
                ConsoleBench::runTimed(dir.path(), {QStringLiteral("--cli"), QStringLiteral("-t"),
                                                    QStringLiteral("template.hlvr"), QStringLiteral("pano.jpg")});
            out << QString::asprintf("%10.2f  %6d x %-6d  %7.1f  %8ld  %10s  %4d\n", gp, width, height,
                                     run.seconds, run.peakMiB, qPrintable(mib), run.exitCode);
            out.flush();
        }
    }

    const QStringList thinSizes = parser.value(thin).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!thinSizes.isEmpty())
        out << "\nthin PNG        bytes  seconds  peak MiB  budget MiB  exit\n";
    for (const QString &mib : parser.value(budget).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (const QString &item : thinSizes) {
            const int width = item.section(QLatin1Char('x'), 0, 0).toInt();
            const int height = item.section(QLatin1Char('x'), 1, 1).toInt();
            QTemporaryDir dir;
            prepare(dir, mib);
            // One grey: the file is a few KB, the picture millions of pixels.
            const QString png = dir.filePath(QStringLiteral("work/thin.png"));
            QImage picture(width, height, QImage::Format_RGB32);
            picture.fill(QColor(128, 128, 128));
            picture.save(png, "PNG", 0);
            const ConsoleBench::Result run =
                ConsoleBench::runTimed(dir.path(), {QStringLiteral("--cli"), QStringLiteral("-t"),
                                                    QStringLiteral("template.hlvr"), QStringLiteral("thin.png")});
            out << QString::asprintf("%-12s  %7lld  %7.1f  %8ld  %10s  %4d\n", qPrintable(item),
                                     QFileInfo(png).size(), run.seconds, run.peakMiB, qPrintable(mib), run.exitCode);
            out.flush();
        }
    }
    return 0;
}
