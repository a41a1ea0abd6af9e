// Times the in-memory project model on a large tour: handing out node ids
// while nodes are added (no rescan per id), id lookups, export base names and
// the expansion of a title with placeholders on every node.

#include "fhenumtables.h"
#include "hlvconfigpanorama.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

QTextStream out(stdout);

void report(const char *what, qint64 ns, int count)
{
    out << QStringLiteral("%1: %2 ms total, %3 us each\n")
               .arg(QLatin1String(what))
               .arg(ns / 1e6, 0, 'f', 2)
               .arg(ns / 1e3 / qMax(count, 1), 0, 'f', 3);
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initEnumTables();
    const int nodes = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 10000;

    HlvPanoramaProject project;
    QDomDocument &doc = project.document();
    doc.setContent(QStringLiteral("<halvoraconfig><tour/><panorama/></halvoraconfig>"));
    QDomElement tour = doc.documentElement().firstChildElement(QStringLiteral("tour"));
    QDomElement master = doc.documentElement().firstChildElement(QStringLiteral("panorama"));
    project.setTourElement(tour);
    project.setMasterPanoramaElement(master);
    project.setMasterNode(project.newNodeForView(new HlvConfigPanorama(master)));

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < nodes; ++i) {
        QDomElement element = doc.createElement(QStringLiteral("panorama"));
        tour.appendChild(element);
        auto *view = new HlvConfigPanorama(element);
        view->setId(project.newNodeId());
        project.addNode(view)->config();
    }
    report("add nodes with new ids", timer.nsecsElapsed(), nodes);

    timer.restart();
    int found = 0;
    for (int i = 0; i < nodes; ++i)
        found += project.nodeById(QStringLiteral("{node%1}").arg(i + 1)) ? 1 : 0;
    report("node by id", timer.nsecsElapsed(), nodes);

    timer.restart();
    project.updateNodeBaseNames();
    report("export base names", timer.nsecsElapsed(), nodes);

    timer.restart();
    qsizetype length = 0;
    for (const FhPanoramaNodeSPtr &node : project.nodeList())
        length += node->expandVariables(QStringLiteral("$(yI) of tour: $(y) $ut")).size();
    report("expand title placeholders", timer.nsecsElapsed(), nodes);

    out << "found " << found << " of " << nodes << ", text " << length << "\n";
    return found == nodes ? 0 : 1;
}
