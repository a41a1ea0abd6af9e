// Times reopening a saved skin in the real skin editor window (offscreen by
// default), from the call to the views repainted, and the peak memory it
// took: a skin of groups of ten (a container holding nine rectangles) whose
// ids are all its own, and the same skin whose ids repeat, as a paste that
// keeps them leaves it. Each kind runs in a process of its own, so the
// peaks are its own.
// 40,000 elements unless a size is given: bench_skinreopen [N]. Goal: the
// repeated ids within 1.5 times the time and memory of the unique ones.

#include "skinbenchwindow.h"
#include "dialogskin2.h"
#include "fhskincontroller.h"
#include "skinelementresizable.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUndoStack>

namespace {

// The process's peak resident memory in MB, from the kernel's count.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}


// Writes a skin of `count` elements; with `repeated`, ten groups of ids
// repeat across the skin (the first hundred ids over and over).
void writeSkin(const QString &path, int count, bool repeated)
{
    DialogSkin2 *w = SkinBench::newWindow();
    SkinModel2 &skin = *w->views().skinModel;
    SkinBench::fill(skin, count, [repeated](int i) { return QStringLiteral("e%1").arg(repeated ? i % 10 : i); });
    skin.save(path, true);
    SkinBench::close(w);
}

// The child: reopens the skin once and prints "milliseconds peak-MB".
int reopen(const QString &path)
{
    DialogSkin2 *w = SkinBench::newWindow();
    const double before = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    w->loadSkin(path);
    QApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QTextStream(stdout) << ms << ' ' << peakMegabytes() - before << '\n';
    SkinBench::close(w);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    if (argc == 3 && QByteArray(argv[1]) == "--reopen")
        return reopen(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir home;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    const int count = argc > 1 ? qMax(10, QString::fromLocal8Bit(argv[1]).toInt()) : 40000;
    QTextStream out(stdout);
    out << QStringLiteral("elements %1\n").arg(count);
    QList<double> figures;
    for (const bool repeated : {false, true}) {
        const QString path = home.filePath(repeated ? QStringLiteral("repeated.fhsk") : QStringLiteral("unique.fhsk"));
        writeSkin(path, count, repeated);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--reopen"), path});
        child.waitForFinished(-1);
        const QList<QByteArray> said = child.readAllStandardOutput().trimmed().split(' ');
        const double ms = said.value(0).toDouble();
        const double mb = said.value(1).toDouble();
        figures << ms << mb;
        out << QStringLiteral("  reopen, ids %1: %2 ms, peak %3 MB more\n")
                   .arg(repeated ? QStringLiteral("repeated") : QStringLiteral("unique  "))
                   .arg(ms, 8, 'f', 1)
                   .arg(mb, 7, 'f', 1);
        out.flush();
    }
    if (figures.size() == 4 && figures[0] > 0 && figures[1] > 0)
        out << QStringLiteral("  repeated / unique: time %1, memory %2 (goal <= 1.5 each)\n")
                   .arg(figures[2] / figures[0], 0, 'f', 2)
                   .arg(figures[3] / figures[1], 0, 'f', 2);
    return 0;
}
