// How soon Cancel of `halvora -x` ends the run in each phase of a tour's
// export: three equirectangular JPEGs of --width x width/2 (8192 by default)
// made a tour from a template, the real window start-up (offscreen) in a
// process of its own, Cancel pressed on its progress window once a label of
// the phase shows (the photos' load, their decode in the export, remapping,
// tiles, the page). Prints the time from the press to the end of the process,
// which should be within half a second, and the exit code (1). Run by hand:
// bench_export_cancel --help.

#include "consolebench.h"
#include "fhguimode.h"
#include "fhprogressdialog.h"
#include "fhprogresswidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <ctime>

namespace {

bool g_child = false;
QString g_resultFile;

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// In the child: presses Cancel once a row's label starts with the phase,
// and writes the moment to the result file.
void watch()
{
    static bool pressed = false;
    const QString phase = qEnvironmentVariable("HALVORA_BENCH_PHASE");
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<FhProgressDialog *>(w);
        if (!dialog || !dialog->isVisible() || pressed)
            continue;
        for (int row = 0; row < FhProgressWidget::rowCount && !pressed; ++row) {
            const FhProgressSPtr sink = dialog->panel()->row(row);
            if (!sink || !sink->label().startsWith(phase))
                continue;
            for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                if (button->text().remove(QLatin1Char('&')) != QLatin1String("Cancel"))
                    continue;
                QFile result(g_resultFile);
                if (result.open(QIODevice::WriteOnly))
                    result.write(QByteArray::number(monotonicMs(), 'f', 1));
                result.close();
                button->click();
                pressed = true;
                break;
            }
        }
    }
    if (!pressed)
        QTimer::singleShot(10, qApp, &watch);
}

void childStartup()
{
    if (g_child)
        QTimer::singleShot(0, &watch);
}
Q_COREAPP_STARTUP_FUNCTION(childStartup)

constexpr char templateXml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
    "  <panorama><id>node1</id><input><type>equirectangular</type></input>\n"
    "    <output><htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile></htmlcss></output>\n"
    "  </panorama>\n</halvoraconfig>\n";

struct Result
{
    double pressToEndMs = -1; // -1: Cancel was never pressed
    int exitCode = -1;
};

Result runPhase(const QString &photos, const QString &phase)
{
    QTemporaryDir dir;
    ConsoleBench::makeHome(dir.path());
    const QDir work(dir.filePath(QStringLiteral("work")));
    for (const char *name : {"hall.jpg", "kitchen.jpg", "garden.jpg"})
        QFile::copy(QDir(photos).filePath(QLatin1String(name)), work.filePath(QLatin1String(name)));
    QFile project(work.filePath(QStringLiteral("template.hlvr")));
    if (project.open(QIODevice::WriteOnly))
        project.write(templateXml);
    project.close();
    const QString resultFile = dir.filePath(QStringLiteral("pressed.txt"));
    QProcess process;
    ConsoleBench::prepareRun(process, dir.path());
    QProcessEnvironment env = process.processEnvironment();
    env.insert(QStringLiteral("HALVORA_BENCH_PHASE"), phase);
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child"), resultFile, QStringLiteral("--createtour"), QStringLiteral("-t"),
                   QStringLiteral("template.hlvr"), QStringLiteral("-x"), QStringLiteral("hall.jpg"),
                   QStringLiteral("kitchen.jpg"), QStringLiteral("garden.jpg")});
    process.waitForFinished(-1);
    const double end = monotonicMs();
    Result result;
    result.exitCode = process.exitCode();
    QFile pressed(resultFile);
    if (pressed.open(QIODevice::ReadOnly))
        result.pressToEndMs = end - pressed.readAll().toDouble();
    return result;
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
    parser.setApplicationDescription(QStringLiteral("Time from Cancel to the end of an -x export, in each phase."));
    parser.addHelpOption();
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Width of each 2:1 photo (8192)."),
                                   QStringLiteral("pixels"), QStringLiteral("8192"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs of each phase (1)."),
                                  QStringLiteral("count"), QStringLiteral("1"));
    parser.addOption(width);
    parser.addOption(runs);
    parser.process(app);

    QTemporaryDir photos;
    const int w = parser.value(width).toInt();
    for (const char *name : {"hall.jpg", "kitchen.jpg", "garden.jpg"})
        ConsoleBench::writeJpeg(QDir(photos.path()).filePath(QLatin1String(name)), w, w / 2);
    // The labels each phase shows on the progress window's rows.
    const QList<QPair<const char *, const char *>> phases = {
        {"loading the photos", "Loading Image"}, {"decoding in the export", "Loading JPEG"},
        {"remapping", "Remapping..."},           {"tiles", "Saving Level"},
        {"the page", "HTML file"}};
    QTextStream out(stdout);
    out << "phase                    press to end ms  exit\n";
    for (const auto &phase : phases) {
        for (int run = 0; run < qMax(1, parser.value(runs).toInt()); ++run) {
            const Result r = runPhase(photos.path(), QLatin1String(phase.second));
            out << QString::asprintf("%-24s %15.0f  %4d%s\n", phase.first, r.pressToEndMs, r.exitCode,
                                     r.pressToEndMs < 0 ? "  (the phase was not seen)" : "");
            out.flush();
        }
    }
    return 0;
}
