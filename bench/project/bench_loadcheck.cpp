// Times the check that tells whether a node's loaded picture is outdated
// (FhNodeImageLoader::isImageOutdated): the window runs it every two seconds
// for the node on view and once every thirty seconds for every node. A tour
// of loaded nodes, each its own photo; the check is timed over every node
// (the scan) and on one node many times (the node on view), with the count
// of source files whose content it sampled, then once more after one photo
// got a new time. A timing tool, run by hand: bench_loadcheck [nodes] [rounds].

#include "fhenumtables.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhoutputrecord.h"
#include "hlvconfigpanorama.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

namespace {

QTextStream out(stdout);

void report(const char *what, qint64 ns, int checks, qint64 reads, int outdated)
{
    out << QStringLiteral("%1: %2 ms, %3 us a check, %4 sources read, %5 outdated\n")
               .arg(QLatin1String(what))
               .arg(ns / 1e6, 0, 'f', 2)
               .arg(ns / 1e3 / qMax(checks, 1), 0, 'f', 1)
               .arg(reads)
               .arg(outdated);
    out.flush();
}

// Noise, so that the PNG is larger than the samples the record takes of it.
QImage noise(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int nodes = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 100;
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 10;
    QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    initEnumTables();
    FhNodeImageBackend::install();

    QString xml = QStringLiteral("<halvoraconfig><tour>");
    for (int i = 0; i < nodes; ++i) {
        const QString file = dir.filePath(QStringLiteral("photo%1.png").arg(i));
        noise(512, 256, quint32(i + 1)).save(file);
        xml += QStringLiteral("<panorama><id>node%1</id><input><type>auto</type><filename>%2</filename></input>"
                              "</panorama>")
                   .arg(i + 1)
                   .arg(file);
    }
    xml += QStringLiteral("</tour><panorama/></halvoraconfig>");
    // Photos of a tour were written long before it is looked at.
    QThread::sleep(4);

    HlvPanoramaProject project;
    project.document().setContent(xml);
    const QDomElement root = project.document().documentElement();
    const QDomElement tour = root.firstChildElement(QStringLiteral("tour"));
    for (QDomElement e = tour.firstChildElement(QStringLiteral("panorama")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("panorama")))
        project.addNode(new HlvConfigPanorama(e));
    const QDomElement master = root.firstChildElement(QStringLiteral("panorama"));
    project.setMasterNode(project.newNodeForView(new HlvConfigPanorama(master)));
    project.setTourElement(tour);
    project.setMasterPanoramaElement(master);

    QElapsedTimer timer;
    timer.start();
    int loaded = 0;
    for (const FhPanoramaNodeSPtr &node : project.nodeList())
        loaded += FhNodeImageLoader::loadImageNow(*node, FhProgressSPtr()) == 0 ? 1 : 0;
    out << QStringLiteral("%1 of %2 nodes loaded in %3 ms\n").arg(loaded).arg(nodes).arg(timer.elapsed());

    const auto scan = [&](const char *what, int times) {
        const qint64 readsBefore = FhOutputRecord::contentReads();
        int outdated = 0;
        timer.restart();
        for (int r = 0; r < times; ++r)
            for (const FhPanoramaNodeSPtr &node : project.nodeList())
                outdated += FhNodeImageLoader::isImageOutdated(*node) ? 1 : 0;
        report(what, timer.nsecsElapsed(), times * nodes, FhOutputRecord::contentReads() - readsBefore, outdated);
    };
    const auto onView = [&](const char *what, int times) {
        const FhPanoramaNodeSPtr node = project.nodeList().first();
        const qint64 readsBefore = FhOutputRecord::contentReads();
        int outdated = 0;
        timer.restart();
        for (int r = 0; r < times; ++r)
            outdated += FhNodeImageLoader::isImageOutdated(*node) ? 1 : 0;
        report(what, timer.nsecsElapsed(), times, FhOutputRecord::contentReads() - readsBefore, outdated);
    };

    out << "rounds " << rounds << "\n";
    scan("scan of every node, unchanged", rounds);
    onView("node on view, unchanged", rounds * nodes);

    QFile touched(project.nodeList().first()->inputFilename(true));
    if (touched.open(QIODevice::ReadWrite))
        touched.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    touched.close();
    onView("node on view, its photo with another time", rounds * nodes);
    return loaded == nodes ? 0 : 1;
}
