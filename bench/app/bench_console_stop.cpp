// How soon SIGTERM ends console runs when many run at once, as a farm runs
// them: --runs copies (40 by default) of a one-node tour of a --width x
// width/2 photo (2048 by default) with the built-in "venis" skin, each into
// an output of its own over a previous tour without its script libraries,
// all sharing one installed home; each run gets SIGTERM once it begins to
// copy the libraries (its list of kept files names the first). Prints the
// median and the slowest time from the signal to the end of the process,
// which should be within 200 ms, and how many ended as stopped (143) with
// the previous tour put back. Run by hand: bench_console_stop --help.

#include "consolebench.h"
#include "foldercontents.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

bool copiesLibraries(const QString &output)
{
    const QStringList kept = QDir(output).entryList({QStringLiteral(".halvora-previous-*")},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &folder : kept) {
        QFile list(output + QLatin1Char('/') + folder + QStringLiteral("/journal"));
        if (list.open(QIODevice::ReadOnly) && list.readAll().contains("3rdparty/"))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Time from SIGTERM to the end of console runs that run at once."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs at once (40)."),
                                        QStringLiteral("count"), QStringLiteral("40"));
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("The photo's width (2048)."),
                                         QStringLiteral("pixels"), QStringLiteral("2048"));
    parser.addOption(runsOption);
    parser.addOption(widthOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int width = std::max(64, parser.value(widthOption).toInt());

    QTemporaryDir root;
    const QString base = root.path();
    ConsoleBench::makeHome(base);
    const QString tour = base + QStringLiteral("/work/t");
    QDir().mkpath(tour);
    ConsoleBench::writeJpeg(base + QStringLiteral("/work/photo.jpg"), width, width / 2);
    QFile project(tour + QStringLiteral("/tour.hlvr"));
    if (!project.open(QIODevice::WriteOnly))
        return 1;
    project.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                  "  <panorama><id>node1</id><input><filename>../photo.jpg</filename></input>\n"
                  "    <output><htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile></htmlcss>"
                  "</output>\n  </panorama>\n</halvoraconfig>\n");
    project.close();
    // The previous tour, written once (the home installed with it).
    {
        QProcess first;
        ConsoleBench::prepareRun(first, base);
        first.setWorkingDirectory(tour);
        first.start(QStringLiteral(HALVORA_EXECUTABLE), {QStringLiteral("--cli"), QStringLiteral("tour.hlvr")});
        if (!first.waitForFinished(-1) || first.exitCode() != 0) {
            QTextStream(stderr) << "the previous tour failed: " << first.readAll() << '\n';
            return 1;
        }
    }
    QDir(tour + QStringLiteral("/output/3rdparty")).removeRecursively();
    const QStringList previous = FhTest::filesBelow(tour + QStringLiteral("/output"));
    // Each run's photo differs from the previous tour's.
    ConsoleBench::writeJpeg(base + QStringLiteral("/work/photo.jpg"), width + 16, (width + 16) / 2);
    for (int i = 0; i < runs; ++i) {
        if (!FhTest::copyTree(tour, base + QStringLiteral("/work/t%1").arg(i))) {
            QTextStream(stderr) << "the previous tour could not be copied for run " << i << '\n';
            return 1;
        }
    }

    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < runs; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        ConsoleBench::prepareRun(*processes.back(), base);
        processes.back()->setWorkingDirectory(base + QStringLiteral("/work/t%1").arg(i));
        processes.back()->start(QStringLiteral(HALVORA_EXECUTABLE), {QStringLiteral("--cli"), QStringLiteral("tour.hlvr")});
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> sent(size_t(runs), -1);
    std::vector<qint64> took(size_t(runs), -1);
    for (int left = runs; left > 0;) {
        left = 0;
        for (int i = 0; i < runs; ++i) {
            QProcess &p = *processes[size_t(i)];
            if (took[size_t(i)] >= 0)
                continue;
            if (p.state() == QProcess::NotRunning || p.waitForFinished(0)) {
                took[size_t(i)] = sent[size_t(i)] < 0 ? -2 : clock.elapsed() - sent[size_t(i)];
                continue;
            }
            ++left;
            if (sent[size_t(i)] < 0 && copiesLibraries(base + QStringLiteral("/work/t%1/output").arg(i))) {
                ::kill(pid_t(p.processId()), SIGTERM);
                sent[size_t(i)] = clock.elapsed();
            }
        }
        QThread::usleep(500);
    }
    std::vector<qint64> times;
    int stopped = 0;
    for (int i = 0; i < runs; ++i) {
        if (took[size_t(i)] >= 0)
            times.push_back(took[size_t(i)]);
        const QProcess &p = *processes[size_t(i)];
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 128 + SIGTERM
            && FhTest::filesBelow(base + QStringLiteral("/work/t%1/output").arg(i)) == previous)
            ++stopped;
    }
    std::sort(times.begin(), times.end());
    QTextStream out(stdout);
    if (times.empty()) {
        out << "no run reached its libraries\n";
        return 1;
    }
    out << runs << " runs at once: SIGTERM to exit median " << times[times.size() / 2] << " ms, slowest "
        << times.back() << " ms; " << stopped << " stopped with the previous tour back\n";
    return 0;
}
