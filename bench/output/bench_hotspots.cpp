// Hotspots at scale: a two-node tour whose nodes hold N hotspots between
// them (default 100,000) is read, its elements written back to the project
// document (as every save and export does), written back a second time, and
// its player configuration written; the time of each step and the peak
// memory. Each step shows its wall time and, since a loaded machine stretches
// that, the process's CPU time. A timing tool, run by hand: bench_hotspots --help.

#include "fhenumtables.h"
#include "fhxmlnodeimageinfo.h"
#include "fhxmlpanorama.h"
#include "fhxmlwriting.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>

namespace {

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

// Wall and CPU milliseconds since the last call.
class StepClock
{
public:
    StepClock()
        : m_cpu(cpuMs())
    {
        m_wall.start();
    }
    QString restart()
    {
        const qint64 wall = m_wall.restart();
        const qint64 cpu = cpuMs();
        const QString text = QStringLiteral("%1 ms (CPU %2 ms)").arg(wall).arg(cpu - m_cpu);
        m_cpu = cpu;
        return text;
    }

private:
    static qint64 cpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    qint64 m_cpu;
    QElapsedTimer m_wall;
};

// No node has a picture: the writer's image steps have nothing to do.
class NoImages : public FhXmlNodeImageInfo
{
public:
    int panoramaType(const FhPanoramaNodeSPtr &) const override { return 0; }
    QSize imageSize(const FhPanoramaNodeSPtr &) const override { return QSize(); }
    int optimalCubeFaceSize(const FhPanoramaNodeSPtr &) const override { return 0; }
};

// With target "$(fwd)", every link arrives facing on along the way it came.
// With imageLinks, every hotspot links a picture of its own, all of the same
// file name, without the URL-safe name older files lack: reading names them.
QString tour(int hotspots, const QString &target, bool imageLinks)
{
    const QString targetElement = target.isEmpty() ? QString() : QStringLiteral("<target>%1</target>").arg(target);
    QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>");
    for (int node = 0; node < 2; ++node) {
        xml += QStringLiteral("<panorama><id>node%1</id><hotspots>").arg(node + 1);
        for (int i = node; i < hotspots; i += 2) {
            const QString link = imageLinks ? QStringLiteral("<linktype>image</linktype><url>pictures%1/photo.jpg</url>").arg(i)
                                            : QStringLiteral("<linktype>node</linktype><url>{node%1}</url>").arg(2 - node);
            xml += QStringLiteral("<hotspot><id>h%1</id><type>point</type>%2"
                                  "<title>Hotspot %1</title><position><pan>%3</pan><tilt>%4</tilt></position>%5</hotspot>")
                       .arg(i)
                       .arg(link)
                       .arg(i % 360)
                       .arg(i % 90)
                       .arg(targetElement);
        }
        xml += QStringLiteral("</hotspots></panorama>");
    }
    return xml + QStringLiteral("</tour><panorama><id>master</id></panorama></halvoraconfig>");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times reading, writing back and exporting N hotspots."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("hotspots"), QStringLiteral("Hotspots of the tour (default 100000)."),
                      QStringLiteral("count"), QStringLiteral("100000")});
    parser.addOption({QStringLiteral("target"),
                      QStringLiteral("Target of every hotspot, such as $(fwd) (default none)."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("image-links"),
                      QStringLiteral("Every hotspot links a picture of its own under one file name, without a "
                                     "URL-safe name: reading gives each a name of its own.")});
    parser.addOption({QStringLiteral("keep"),
                      QStringLiteral("Also write the saved project and the player configuration into this folder, "
                                     "to compare two builds."),
                      QStringLiteral("folder")});
    parser.process(app);
    const int count = parser.value(QStringLiteral("hotspots")).toInt();

    QTemporaryDir settings;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    initEnumTables();
    QTextStream out(stdout);

    const QString xml =
        tour(count, parser.value(QStringLiteral("target")), parser.isSet(QStringLiteral("image-links")));
    StepClock step;
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->loadProjectXml(xml, FhProgressSPtr());
    const QString readMs = step.restart();
    project->writeElementsToConfig();
    const QString firstWriteBackMs = step.restart();
    project->writeElementsToConfig();
    const QString secondWriteBackMs = step.restart();

    QTemporaryDir folder;
    QDomDocument outputDocument;
    outputDocument.setContent(QStringLiteral("<output><filename>%1/tour.xml</filename></output>").arg(folder.path()));
    HlvConfigPanoramaOutputHtmlCss output(outputDocument.documentElement());
    QVariantMap variables;
    NoImages images;
    FhXmlPanorama writer(project, &output, &variables, &images);
    writer.write(FhProgressSPtr());
    const QString exportMs = step.restart();
    const QString written = writer.document().toString(-1);

    out << "hotspots " << count << "\n"
        << "read " << readMs << "\n"
        << "write back " << firstWriteBackMs << ", again " << secondWriteBackMs << "\n"
        << "player configuration " << exportMs << " (" << written.count(QStringLiteral("<hotspot ")) << " hotspots)\n"
        << "peak memory " << statusKb("VmHWM:") / 1024 << " MB\n";
    if (const QString keep = parser.value(QStringLiteral("keep")); !keep.isEmpty()) {
        QFile config(keep + QStringLiteral("/pano.xml"));
        if (config.open(QIODevice::WriteOnly))
            config.write(FhXmlWriting::toUtf8(writer.document(), 2));
        QFile saved(keep + QStringLiteral("/project.hlvr"));
        if (saved.open(QIODevice::WriteOnly))
            saved.write(project->projectToString().toUtf8());
    }
    return 0;
}
