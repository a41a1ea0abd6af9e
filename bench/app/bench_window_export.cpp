// Peak resident memory and time of the window's HTML5 export of one
// equirectangular JPEG node of 1 and 2 gigapixels (by default), the node on
// view, at a tile budget of 2000 MiB stored as the Settings window stores it
// (general/memory). Each size runs in a process of its own: this program
// again, as the real window start-up (offscreen, no welcome screen) on a
// one-node project, which waits until the window has ended loading, then
// presses Generate as the Output dock does and reads its own peak (VmHWM)
// after opening and after the export. The sources are written a band of rows
// at a time into the temporary folder and kept there for the next run
// (--sources). Run by hand, one at a time: flock /tmp/bigmem.lock
// bench_window_export.

#include "consolebench.h"
#include "dlgpanomainwindow.h"
#include "dockwidgetoutput.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "fhguimode.h"
#include "fhnodeimageloader.h"
#include "hlvpanoramaproject.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QPushButton>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool g_child = false;
QString g_resultFile;

// VmHWM or VmRSS of this process in MiB.
long ownMemory(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// User and system time of this process so far, in seconds.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

DlgPanoMainWindow *projectWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<DlgPanoMainWindow *>(w))
            if (window->project() && window->project()->nodeCount() > 0)
                return window;
    return nullptr;
}

bool loadsPending(const HlvPanoramaProject &project)
{
    for (int i = 0; i < project.nodeCount(); ++i) {
        const FhPanoramaNodeSPtr node = project.nodeAt(i);
        if (FhNodeImageLoader::isNodeQueued(project, node) || FhNodeImageLoader::isNodeLoading(project, node))
            return true;
    }
    return false;
}

void finish(const QString &line)
{
    QFile out(g_resultFile);
    if (out.open(QIODevice::WriteOnly))
        out.write(line.toUtf8());
    out.close();
    // The window's own shutdown (boxes about the unsaved project) is not
    // what is measured.
    std::_Exit(0);
}

// In the child: once the window has shown the project and its loads have
// been idle for two seconds, Generate; then the figures, and out.
void drive()
{
    static QElapsedTimer clock;
    static qint64 idleSince = -1;
    if (!clock.isValid())
        clock.start();
    DlgPanoMainWindow *window = projectWindow();
    if (!window || loadsPending(*window->project())) {
        idleSince = -1;
        if (clock.elapsed() > 1800 * 1000)
            finish(QStringLiteral("timeout"));
        QTimer::singleShot(200, drive);
        return;
    }
    if (idleSince < 0)
        idleSince = clock.elapsed();
    if (clock.elapsed() - idleSince < 2000) {
        QTimer::singleShot(200, drive);
        return;
    }
    const double openSeconds = idleSince / 1000.0;
    const long openPeak = ownMemory("VmHWM:");
    const long openResident = ownMemory("VmRSS:");
    const FhPanoramaNodeSPtr onView = window->project()->currentNode();
    const bool decoded = onView && FhNodeImageLoader::isLoaded(*onView);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer exportClock;
    exportClock.start();
    // The Output dock opened, its web output chosen and Generate pressed,
    // as the user does.
    window->openOutput();
    auto *dock = qobject_cast<DockWidgetOutput *>(window->dock(QStringLiteral("output")));
    if (!dock || dock->outputList()->count() == 0)
        finish(QStringLiteral("no output dock or no output"));
    dock->outputList()->setCurrentIndex(0);
    dock->setActiveOutput(window->project()->masterNode()->config()->output()->items().value(0), false);
    dock->generateButton()->click();
    const double exportSeconds = exportClock.elapsed() / 1000.0;
    const double exportCpu = cpuSeconds() - cpuBefore;
    const long peak = ownMemory("VmHWM:");
    int tiles = 0;
    for (QDirIterator it(QDir::currentPath() + QStringLiteral("/output"), {QStringLiteral("*.jpg")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++tiles;
    finish(QString::asprintf("%.1f %ld %ld %.1f %ld %d %s %.1f", openSeconds, openPeak, openResident, exportSeconds,
                             peak, tiles, decoded ? "whole" : "header", exportCpu));
}

void startDriving()
{
    if (g_child)
        QTimer::singleShot(500, drive);
}
Q_COREAPP_STARTUP_FUNCTION(startDriving)

// One size in a home of its own below a temporary folder: settings holding
// the budget and no boxes shown once, a one-node project with a web output.
QString runSize(const QString &source, const QString &mib, QString &error)
{
    QTemporaryDir dir;
    ConsoleBench::makeHome(dir.path());
    {
        QSettings settings(dir.filePath(QStringLiteral("config/FernhollowSoftware/Halvora.conf")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("general/memory"), mib.toInt());
        settings.setValue(QStringLiteral("export/openaftercreate"), false);
        for (const char *once : {"projectsaved", "htmlskin"})
            settings.setValue(QStringLiteral("ignoremessage/") + QLatin1String(once), true);
    }
    QFile project(dir.filePath(QStringLiteral("work/tour.hlvr")));
    if (project.open(QIODevice::WriteOnly))
        project.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                      "<tour><panorama><id>node1</id><input><type>equirectangular</type><filename>"
                      + source.toUtf8()
                      + "</filename></input></panorama></tour><panorama><id>master</id><output><htmlcss>"
                        "<filename>output/pano.xml</filename></htmlcss></output></panorama></halvoraconfig>\n");
    project.close();
    QProcess process;
    ConsoleBench::prepareRun(process, dir.path());
    process.setStandardOutputFile(dir.filePath(QStringLiteral("log.txt")));
    const QString result = dir.filePath(QStringLiteral("result.txt"));
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child"), result, QStringLiteral("--nows"), QStringLiteral("tour.hlvr")});
    process.waitForFinished(-1);
    QFile figures(result);
    if (!figures.open(QIODevice::ReadOnly)) {
        QFile log(dir.filePath(QStringLiteral("log.txt")));
        log.open(QIODevice::ReadOnly);
        error = QString::fromUtf8(log.readAll().right(2000));
        return QString();
    }
    return QString::fromUtf8(figures.readAll());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0) {
        g_child = true;
        g_resultFile = QString::fromLocal8Bit(argv[2]);
        std::vector<char *> args{argv[0]};
        for (int i = 3; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        return runGuiMode(int(args.size()) - 1, args.data());
    }

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Peak RSS and time of the window's HTML5 export of a gigapixel node on view."));
    parser.addHelpOption();
    const QCommandLineOption sizes(QStringLiteral("gigapixels"), QStringLiteral("Comma-separated sizes (1,2)."),
                                   QStringLiteral("list"), QStringLiteral("1,2"));
    const QCommandLineOption budget(QStringLiteral("budget"),
                                    QStringLiteral("Comma-separated tile budgets in MiB (2000)."),
                                    QStringLiteral("list"), QStringLiteral("2000"));
    const QCommandLineOption sources(QStringLiteral("sources"),
                                     QStringLiteral("Folder the sources are written to and kept in (the "
                                                    "temporary folder)."),
                                     QStringLiteral("folder"), QDir::tempPath());
    parser.addOption(sizes);
    parser.addOption(budget);
    parser.addOption(sources);
    parser.process(app);

    QTextStream out(stdout);
    out << "gigapixels  width x height  budget MiB  open s  open peak  open RSS  export s  cpu s  peak MiB  over budget  "
           "tiles  on view\n";
    out.flush();
    for (const QString &mib : parser.value(budget).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (const QString &item : parser.value(sizes).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const double gp = item.toDouble();
            const int width = int(std::sqrt(2.0 * gp * 1e9)) / 16 * 16;
            const int height = width / 2;
            const QString source = QDir(parser.value(sources))
                                       .filePath(QStringLiteral("halvora-window-bench-%1x%2.jpg").arg(width).arg(height));
            if (!QFileInfo::exists(source)) {
                ConsoleBench::writeJpeg(source + QStringLiteral(".part"), width, height);
                QFile::rename(source + QStringLiteral(".part"), source);
            }
            QString error;
            const QStringList f = runSize(source, mib, error).split(QLatin1Char(' '));
            if (f.size() < 8) {
                out << QString::asprintf("%10.2f  %6d x %-6d  %10s  failed: %s\n", gp, width, height, qPrintable(mib),
                                         qPrintable(error + f.join(QLatin1Char(' '))));
            } else {
                const double over = 100.0 * (f[4].toDouble() / mib.toDouble() - 1.0);
                out << QString::asprintf("%10.2f  %6d x %-6d  %10s  %6s  %9s  %8s  %8s  %5s  %8s  %+10.1f%%  %5s  %s\n", gp,
                                         width, height, qPrintable(mib), qPrintable(f[0]), qPrintable(f[1]),
                                         qPrintable(f[2]), qPrintable(f[3]), qPrintable(f[7]), qPrintable(f[4]), over,
                                         qPrintable(f[5]), qPrintable(f[6]));
            }
            out.flush();
        }
    }
    return 0;
}
