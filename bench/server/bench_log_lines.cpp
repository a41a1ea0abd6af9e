// server_bench_log_lines [lines]
// What a line of the web server window's log costs, as a user watching a
// busy server meets it: the window shown (offscreen unless a display is
// given), request lines of the server's own form. It prints, in lines per
// second and microseconds a line:
//   filling    the first maxLogLines lines, up to the log's bound;
//   at-bound   LINES more (default 20000), each one dropping the oldest;
//   painted    the same at the bound with the window's events (its paints)
//              run after every 100 lines.
// Settings and data go to a temporary home, so the user's are untouched.

#include "fhwebserverdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

int next = 0;

QString line()
{
    const int n = next++;
    return QStringLiteral("127.0.0.1 - GET /tour/panos/node%1/tiles/l2_f3_%2_%3.jpg not found")
        .arg(n)
        .arg(n % 7)
        .arg(n % 5);
}

void report(const char *what, int lines, qint64 ns)
{
    std::printf("%-9s %7d lines  %9.0f lines/s  %7.1f us/line\n", what, lines, lines * 1e9 / double(ns),
                double(ns) / 1e3 / lines);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraBench"));
    const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;

    FhWebServerDialog dialog;
    dialog.resize(900, 600);
    dialog.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < FhWebServerDialog::maxLogLines; ++i)
        dialog.addLogMsg(line());
    report("filling", FhWebServerDialog::maxLogLines, timer.nsecsElapsed());
    QCoreApplication::processEvents();

    timer.start();
    for (int i = 0; i < lines; ++i)
        dialog.addLogMsg(line());
    report("at-bound", lines, timer.nsecsElapsed());
    QCoreApplication::processEvents();

    timer.start();
    for (int i = 0; i < lines; ++i) {
        dialog.addLogMsg(line());
        if (i % 100 == 99)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    report("painted", lines, timer.nsecsElapsed());
    return 0;
}
