// Times the import of the outside tour tool's project files and the memory it
// takes, against the bytes of the file: a tour of panos with a few spots each
// as such a tool writes them, then a file of the same size made of nothing but
// bare spots (each would become a whole hotspot), which the import refuses by
// what it would build. A timing tool, run by hand:
// bench_panotourimport [panos] [spots a pano] [tour|model|spots|save FILE|open FILE].

#include "fhenumtables.h"
#include "fhnodeimagebackend.h"
#include "fhpanotourimport.h"
#include "hlvpanoramaproject.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

QTextStream out(stdout);

qint64 peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray tour(int panos, int spots)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document><project><group>"
                      "<description name=\"All rooms\"/>\n";
    for (int p = 0; p < panos; ++p) {
        text += QStringLiteral("<pano objectId=\"p%1\" startYaw=\"10\" startPitch=\"0\" startFov=\"70\">"
                               "<description filename=\"pano.jpg\" name=\"Room %1\" description=\"A room\"/>")
                    .arg(p)
                    .toUtf8();
        for (int s = 0; s < spots; ++s)
            text += QStringLiteral("<spot type=\"point\" relativeX=\"0.%1\" relativeY=\"0.5\"><description "
                                   "tooltip=\"Next\"/><presetAction><action id=\"object\" targetId=\"p%2\" "
                                   "startYaw=\"0\" startPitch=\"0\" startFov=\"70\"/></presetAction></spot>")
                        .arg(s % 10)
                        .arg((p + 1) % panos)
                        .toUtf8();
        text += "</pano>\n";
    }
    return text + "</group></project></document>\n";
}

QByteArray bareSpots(qsizetype bytes)
{
    QByteArray text = "<document><project><group><pano><description/>";
    while (text.size() < bytes)
        text += "<spot type=\"point\"/>";
    return text + "</pano></group></project></document>";
}

void measure(const char *what, const QString &file, bool images)
{
    const qint64 bytes = QFileInfo(file).size();
    const qint64 before = peakKiB();
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->open(HlvPanoramaProject::newProjectTemplatePath(), FhProgressSPtr(), QStringLiteral("*"));
    // Without pictures: what the import itself takes, apart from decoding them.
    project->setImageLoadingSuspended(!images);
    QElapsedTimer timer;
    timer.start();
    FhPanotourImport import;
    const int read = import.read(file);
    const qint64 readNs = timer.nsecsElapsed();
    qint64 buildNs = 0;
    if (read == 0) {
        timer.restart();
        import.build(*project, FhProgressSPtr());
        buildNs = timer.nsecsElapsed();
    }
    out << QStringLiteral("%1: %2 KiB file, result %3, read %4 ms, build %5 ms, %6 nodes, weighed %7 KiB, "
                          "peak memory %8 MiB (+%9 MiB)\n")
               .arg(QLatin1String(what))
               .arg(bytes / 1024)
               .arg(read)
               .arg(readNs / 1e6, 0, 'f', 1)
               .arg(buildNs / 1e6, 0, 'f', 1)
               .arg(project->nodeCount())
               .arg(import.projectBytes() / 1024)
               .arg(peakKiB() / 1024)
               .arg((peakKiB() - before) / 1024);
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    initEnumTables();
    FhNodeImageBackend::install();
    const int panos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int spots = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 8;
    QTemporaryDir dir;
    QImage photo(512, 256, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    photo.save(dir.filePath(QStringLiteral("pano.jpg")));
    const QByteArray legit = tour(panos, spots);
    write(dir.filePath(QStringLiteral("tour.kpt")), legit);
    write(dir.filePath(QStringLiteral("spots.kpt")), bareSpots(legit.size()));
    // One case a run: the peak memory is the process's.
    const QString which = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("tour");
    // "save FILE" writes the imported spots as a project, "open FILE" times
    // opening it: the import beside the project road it hands over to.
    const QString projectFile = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    if (which == QLatin1String("save") && !projectFile.isEmpty()) {
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        project->open(HlvPanoramaProject::newProjectTemplatePath(), FhProgressSPtr(), QStringLiteral("*"));
        FhPanotourImport import;
        if (import.read(dir.filePath(QStringLiteral("spots.kpt"))) != 0)
            return 1;
        import.build(*project, FhProgressSPtr());
        return project->save(projectFile, FhProgressSPtr()) == 0 ? 0 : 1;
    }
    if (which == QLatin1String("open") && !projectFile.isEmpty()) {
        const qint64 before = peakKiB();
        QElapsedTimer timer;
        timer.start();
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        const int opened = project->open(projectFile, FhProgressSPtr(), QString());
        out << QStringLiteral("open: %1 KiB project, result %2, %3 ms, peak memory %4 MiB (+%5 MiB)\n")
                   .arg(QFileInfo(projectFile).size() / 1024)
                   .arg(opened)
                   .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 1)
                   .arg(peakKiB() / 1024)
                   .arg((peakKiB() - before) / 1024);
        return 0;
    }
    if (which == QLatin1String("spots"))
        measure("bare spots of the same size", dir.filePath(QStringLiteral("spots.kpt")), false);
    else if (which == QLatin1String("model"))
        measure("tour without pictures", dir.filePath(QStringLiteral("tour.kpt")), false);
    else
        measure("tour", dir.filePath(QStringLiteral("tour.kpt")), true);
    return 0;
}
