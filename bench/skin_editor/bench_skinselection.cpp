// Times one arrow-key press on the skin editor's canvas with every element
// of a skin selected, in the real window (offscreen by default), from the
// key event to the views repainted; then its undo and redo. Skins of 1,000
// and 10,000 elements unless sizes are given: bench_skinselection [N ...].
// Prints the median and worst of the runs against the 100 ms goal.

#include "skinbenchwindow.h"
#include "dialogskin2.h"
#include "fhskincontroller.h"
#include "skineditor2.h"
#include "skinelementresizable.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Timing {
    double median = 0;
    double worst = 0;
};

// Each run: the work with the views' answers to it, then the repaint it
// asked for; the timing is of both, the part before the repaint beside it.
Timing timeRuns(int runs, const std::function<void()> &work, double *beforePaint = nullptr)
{
    std::vector<double> ms;
    std::vector<double> first;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        first.push_back(double(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(first.begin(), first.end());
    if (beforePaint)
        *beforePaint = first[first.size() / 2];
    return Timing{ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The editor's settings go to a folder of the run's own.
    QTemporaryDir home;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << qMax(10, QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    QTextStream out(stdout);
    for (const int count : std::as_const(sizes)) {
        auto *w = new DialogSkin2(nullptr, QSharedPointer<HlvPanoramaProject>(), false, false);
        w->resize(1200, 800);
        w->show();
        SkinBench::fill(*w->views().skinModel, count, [](int i) { return QStringLiteral("e%1").arg(i); });
        w->views().skinModel->updateElementWarnings();
        w->views().skinModel->refresh();
        w->selectAll();
        QApplication::processEvents();
        const auto press = [&](int key) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(w->views().canvas, &down);
        };
        double command = 0;
        const Timing nudge = timeRuns(11, [&] { press(Qt::Key_Right); }, &command);
        const Timing undo = timeRuns(11, [&] { w->views().undoStack->undo(); });
        const Timing redo = timeRuns(11, [&] { w->views().undoStack->redo(); });
        out << QStringLiteral("elements %1, selected %2\n").arg(count).arg(w->views().skinModel->selectedElements.size());
        out << QStringLiteral("arrow key: median %1 ms, worst %2 ms (goal < 100 ms); %3 ms before the repaint\n")
                   .arg(nudge.median, 0, 'f', 2)
                   .arg(nudge.worst, 0, 'f', 2)
                   .arg(command, 0, 'f', 2);
        out << QStringLiteral("undo:      median %1 ms, worst %2 ms\n").arg(undo.median, 0, 'f', 2).arg(undo.worst, 0, 'f', 2);
        out << QStringLiteral("redo:      median %1 ms, worst %2 ms\n").arg(redo.median, 0, 'f', 2).arg(redo.worst, 0, 'f', 2);
        out.flush();
        w->views().undoStack->setClean();
        w->views().skinController->undoStack()->clear();
        delete w;
    }
    return 0;
}
