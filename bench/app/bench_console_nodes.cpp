// Peak resident memory and wall time of `halvora --cli` exporting large
// projects: tours of 1,000 and 10,000 nodes (by default) that share one
// 512 x 256 photo, and a two-node tour of 100,000 hotspots. What each node
// holds shows as the growth of the peak with the node count; /usr/bin/time
// reports the program's wall time and peak RSS. Run by hand; the projects
// are made in a temporary folder and removed afterwards.

#include "consolebench.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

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

ConsoleBench::Result runConsole(int nodes, int hotspots)
{
    QTemporaryDir dir;
    ConsoleBench::makeHome(dir.path());
    QFile project(dir.filePath(QStringLiteral("work/tour.hlvr")));
    if (project.open(QIODevice::WriteOnly))
        project.write(tourXml(nodes, hotspots));
    project.close();
    ConsoleBench::writeJpeg(dir.filePath(QStringLiteral("work/pano.jpg")), 512, 256);

    return ConsoleBench::runTimed(dir.path(), {QStringLiteral("--cli"), QStringLiteral("tour.hlvr")});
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
    const auto line = [&out](int n, int h, const ConsoleBench::Result &r) {
        out << QString::asprintf("%9d  %8d  %7.1f  %8ld  %4d\n", n, h, r.seconds, r.peakMiB, r.exitCode);
        out.flush();
    };
    for (const QString &item : parser.value(nodes).split(QLatin1Char(','), Qt::SkipEmptyParts))
        line(item.toInt(), 0, runConsole(item.toInt(), 0));
    if (const int count = parser.value(hotspots).toInt(); count > 0)
        line(2, count, runConsole(2, count));
    return 0;
}
