// Time and peak resident memory of reading, saving and exporting large
// projects, against the project file's size. The projects are made by the
// program's own model and writer: nodes whose point hotspots have every field
// the window stores (texts, link, target, next view, image, size, distance,
// custom property values), or nodes whose user data hold many custom property
// values. Each step runs in a process of its own (this tool again, or
// `halvora --cli` for the export); the table gives the peak, the peak above an
// empty project's, and that growth over the file's size. Run by hand:
// bench_project_memory --help.

#include "consolebench.h"

#include "fhenumtables.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// A value of /proc/self/status in kB ("VmHWM:", "VmRSS:").
long selfStatus(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The seed the model starts from: a tour whose master has an HTML5 output.
const char seedXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig><tour/><panorama><id>master</id>"
                       "<output><htmlcss><filename>output/pano.xml</filename></htmlcss></output></panorama>"
                       "</halvoraconfig>\n";

// A text of about length characters, different for each n.
QString filler(const char *what, int n, int length)
{
    QString text = QStringLiteral("%1 %2: ").arg(QLatin1String(what)).arg(n);
    while (text.size() < length)
        text += QStringLiteral("lorem ipsum dolor sit amet ");
    text.truncate(length);
    return text;
}

// Kind "hotspots": count hotspots over four nodes, every field set as the
// window's editors set them. Kind "properties": count custom property values
// in the user data of 100 nodes.
int makeProject(const QString &kind, int count, const QString &file)
{
    HlvPanoramaProject project;
    const QString seed = QFileInfo(file).absolutePath() + QStringLiteral("/seed.hlvr");
    QFile seedFile(seed);
    if (!seedFile.open(QIODevice::WriteOnly) || seedFile.write(seedXml) < 0)
        return 2;
    seedFile.close();
    if (project.open(seed, FhProgressSPtr(), file) != 0)
        return 2;
    QFile::remove(seed);
    const bool hotspots = kind == QLatin1String("hotspots");
    const int nodes = hotspots ? 4 : 100;
    QList<FhPanoramaNodeSPtr> made;
    for (int n = 0; n < nodes; ++n) {
        FhPanoramaNodeSPtr node = project.createNode(false);
        node->config()->input()->setFilename(QStringLiteral("pano.jpg"));
        node->config()->userdata()->setTitle(filler("Node", n, 40));
        node->config()->userdata()->setDescription(filler("Node description", n, 200));
        made.append(node);
    }
    for (int i = 0; i < count; ++i) {
        const FhPanoramaNodeSPtr &node = made.at(i % nodes);
        if (!hotspots) {
            HlvConfigPanoramaCustomPropValue *value = node->config()->userdata()->customProps()->addValue();
            value->setVariableName(QStringLiteral("property%1").arg(i % 50));
            value->setPropValue(filler("Value", i, 900));
            continue;
        }
        auto *hs = new FhPanoramaElementPointHotspot;
        // The names the window gives (uniqueElementName), numbered here: that
        // search looks at every element for every number it tries.
        hs->setId(QStringLiteral("Point%1").arg(i / nodes + 1, 2, 10, QLatin1Char('0')));
        hs->setPan((i * 7) % 360 - 180.0 + 0.125);
        hs->setTilt((i * 3) % 180 - 90.0 + 0.25);
        hs->setAnimatedPan(hs->pan());
        hs->setAnimatedTilt(hs->tilt());
        hs->setAutoPlace(i % 2 == 0);
        hs->setLinkType(2);
        hs->setTitle(filler("Hotspot", i, 60));
        hs->setDescription(filler("Description", i, 120));
        hs->setSkinId(QStringLiteral("ht_node"));
        hs->setUrl(QStringLiteral("{%1}").arg(made.at((i + 1) % nodes)->nodeId()), &project);
        hs->setTarget(QStringLiteral("$fwd"));
        hs->setNextPan(12.5);
        hs->setNextTilt(-3.25);
        hs->setNextFov(70);
        hs->setCustomImage(QStringLiteral("icons/arrow.png"), &project);
        hs->setFov(30);
        hs->setWidth(64);
        hs->setHeight(48);
        hs->setDistance(2.5);
        hs->setDistanceAuto(false);
        hs->customPropertyValues().append(
            FhCustomPropertyValueSPtr::create(FhCustomPropertyValue{QStringLiteral("label"), filler("Label", i, 30)}));
        hs->customPropertyValues().append(
            FhCustomPropertyValueSPtr::create(FhCustomPropertyValue{QStringLiteral("weight"), QString::number(i)}));
        hs->setNodeId(node->nodeId());
        hs->setParent(node.data());
        node->elements().append(hs);
    }
    return project.save(QString(), FhProgressSPtr()) == 0 ? 0 : 2;
}

// One step in this process: "load" opens the file, "save" opens and saves it
// again under a second name. Prints seconds, peak kB and the kB resident
// before the step.
int runStep(const QString &step, const QString &file, const QString &to)
{
    const long before = selfStatus("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    HlvPanoramaProject project;
    int result = project.open(file, FhProgressSPtr(), QString());
    if (result == 0 && step == QLatin1String("save"))
        result = project.save(to, FhProgressSPtr());
    out << clock.elapsed() / 1000.0 << ' ' << selfStatus("VmHWM:") << ' ' << before << ' ' << result << '\n';
    return result == 0 ? 0 : 1;
}

struct Measure
{
    double seconds = 0;
    long peakKiB = 0;
    int exitCode = -1;
};

Measure runChild(const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    Measure m;
    const QList<QByteArray> parts = process.readAllStandardOutput().trimmed().split(' ');
    m.seconds = parts.value(0).toDouble();
    m.peakKiB = parts.value(1).toLong();
    m.exitCode = process.exitCode() != 0 ? process.exitCode() : parts.value(3).toInt();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initEnumTables();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Time and peak RSS of loading, saving and exporting large projects, against their size."));
    parser.addHelpOption();
    const QCommandLineOption hotspots(QStringLiteral("hotspots"),
                                      QStringLiteral("Hotspot counts of the four-node projects, about 1.5 KB "
                                                     "of file each (35000,70000: 50 and 100 MB)."),
                                      QStringLiteral("list"), QStringLiteral("35000,70000"));
    const QCommandLineOption properties(QStringLiteral("properties"),
                                        QStringLiteral("Custom property counts of the 100-node projects "
                                                       "(50000,100000)."),
                                        QStringLiteral("list"), QStringLiteral("50000,100000"));
    const QCommandLineOption noExport(QStringLiteral("no-export"), QStringLiteral("Leave the console export out."));
    const QCommandLineOption step(QStringLiteral("step"), QStringLiteral("(internal) make, load or save."),
                                  QStringLiteral("step"));
    parser.addOption(hotspots);
    parser.addOption(properties);
    parser.addOption(noExport);
    parser.addOption(step);
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (parser.isSet(step)) {
        const QString s = parser.value(step);
        if (s == QLatin1String("make"))
            return makeProject(args.value(0), args.value(1).toInt(), args.value(2));
        return runStep(s, args.value(0), args.value(1));
    }

    out << "kind        count  file MB  step    seconds  peak MiB  above empty MiB  above/size  exit\n";
    out.flush();
    // An empty project's peaks, which each row's growth is taken from.
    QMap<QString, long> emptyPeakKiB;
    const auto run = [&](const QString &kind, int count) {
        QTemporaryDir temporary;
        const QString root = temporary.path();
        ConsoleBench::makeHome(root);
        const QString work = root + QStringLiteral("/work");
        const QString file = work + QStringLiteral("/tour.hlvr");
        ConsoleBench::writeJpeg(work + QStringLiteral("/pano.jpg"), 512, 256);
        // The hotspots' own image.
        QDir(work).mkpath(QStringLiteral("icons"));
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        icon.save(work + QStringLiteral("/icons/arrow.png"));
        QProcess make;
        make.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--step"), QStringLiteral("make"), kind, QString::number(count), file});
        make.waitForFinished(-1);
        if (make.exitCode() != 0) {
            out << kind << ' ' << count << ": the project could not be made\n";
            return;
        }
        const double mb = QFileInfo(file).size() / 1e6;
        const auto line = [&](const char *what, double seconds, long peakKiB, int exitCode) {
            const QString key = QLatin1String(what);
            if (count == 0)
                emptyPeakKiB[key] = peakKiB;
            const double above = (peakKiB - emptyPeakKiB.value(key)) / 1024.0;
            out << QString::asprintf("%-10s %6d  %7.1f  %-6s  %7.2f  %8ld  %15.0f  %10.2f  %4d\n",
                                     qPrintable(kind), count, mb, what, seconds, peakKiB / 1024, above,
                                     count == 0 ? 0.0 : above / (mb * 1e6 / (1 << 20)), exitCode);
            out.flush();
        };
        const Measure load = runChild({QStringLiteral("--step"), QStringLiteral("load"), file});
        line("load", load.seconds, load.peakKiB, load.exitCode);
        const Measure save =
            runChild({QStringLiteral("--step"), QStringLiteral("save"), file, work + QStringLiteral("/saved.hlvr")});
        line("save", save.seconds, save.peakKiB, save.exitCode);
        if (!parser.isSet(noExport)) {
            const ConsoleBench::Result r = ConsoleBench::runTimed(root, {QStringLiteral("--cli"), file});
            line("export", r.seconds, r.peakMiB * 1024, r.exitCode);
        }
    };
    const auto counts = [&](const QCommandLineOption &option) {
        QList<int> list;
        for (const QString &item : parser.value(option).split(QLatin1Char(','), Qt::SkipEmptyParts))
            list.append(item.toInt());
        return list;
    };
    for (const QString &kind : {QStringLiteral("hotspots"), QStringLiteral("properties")}) {
        const QList<int> list = counts(kind == QLatin1String("hotspots") ? hotspots : properties);
        if (list.isEmpty() || (list.size() == 1 && list.first() == 0))
            continue;
        run(kind, 0);
        for (int count : list)
            if (count > 0)
                run(kind, count);
    }
    return 0;
}
