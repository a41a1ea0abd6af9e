// The progress windows: panel rows and the dialog around them, the status-bar
// sink and the dialog of asynchronous handles, driven as an operation would
// drive them, with the Cancel buttons clicked; their error boxes go through
// the asker, which without a window records them and answers OK.

#include "fhasker.h"
#include "fhasyncprogressdialog.h"
#include "fhasyncprogressdialogsub.h"
#include "fhprogressboxes.h"
#include "fhprogressstatusbar.h"
#include "fhprogresswidget.h"
#include "uitestsupport.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <thread>

// Drives the progress sinks with the calls an operation makes and reads the outcome from the real
// bars, labels and visibility flags. Some effects arrive within the call, others only when
// updateUI() is called or a timer ticks, so direct comparisons stand next to polling QTRY checks,
// and the choice between them is part of what is tested. Error boxes end up in FhAsker's recorded
// list, which the whole program shares, so it is emptied before each test. The last test runs one
// script of writes from a second thread against three kinds of sink, each built by a factory into
// a WorkerSink.
class tst_ProgressUi : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so a count of recorded
    // requests starts at zero there.
    void init() { FhAsker::clearRecorded(); }
    void statusBarShowsStepPosition();
    void statusBarJoinsTitle();
    void panelRowsNest();
    void panelRowShowsSteps();
    void panelRowJoinsTitleAndElides();
    void hiddenPanelWaitsForWatch();
    void cancelReachesEveryRow();
    void rowOutlivesPanel();
    void collectedErrorsSummary();
    void summaryHeadline_data();
    void summaryHeadline();
    void uncollectedErrorShowsAtOnce();
    void asyncDialogRows();
    void asyncDialogCancelIsPassedOnAtOnce();
    void workerWritesShowOnTheWidgetsThread_data();
    void workerWritesShowOnTheWidgetsThread();

private:
    FhTest::IsolatedSettings m_settings;
};

namespace {

// The search is recursive and the tests use the position in the list as the row number, so
// bars(panel)[0] has to be the bar of row(0).
QList<QProgressBar *> bars(QWidget *w) { return w->findChildren<QProgressBar *>(); }
QList<QLabel *> labels(QWidget *w) { return w->findChildren<QLabel *>(); }

} // namespace

void tst_ProgressUi::statusBarShowsStepPosition()
{
    FhProgressStatusBar sink;
    sink.begin(false);
    sink.setMaximum(100);
    sink.setSteps(4);
    sink.setStep(2);
    sink.setValue(50);
    sink.updateUI();
    // The bar spans all steps: 4 steps of 100 give 400. Step 2 at value 50 stands at 2 * 100 + 50
    // = 250, so steps count from 0.
    QCOMPARE(sink.barWidget()->maximum(), 400);
    QCOMPARE(sink.barWidget()->value(), 250);
    QVERIFY(sink.isRunning());
}

void tst_ProgressUi::statusBarJoinsTitle()
{
    QWidget window;
    auto sink = QSharedPointer<FhProgressStatusBar>::create();
    auto *layout = new QHBoxLayout(&window);
    // The layout makes the window the parent of both widgets. The sink is declared after the
    // window and is therefore destroyed first, while its widgets still exist.
    layout->addWidget(sink->barWidget());
    layout->addWidget(sink->labelWidget());
    // The texts below have to fit into this width, because the test expects them whole and the
    // tooltip empty.
    sink->labelWidget()->setFixedWidth(250);
    window.show();
    sink->stop();
    // isHidden() reads the widget's own flag, so the result does not depend on whether the window
    // is on screen yet.
    QVERIFY(sink->barWidget()->isHidden());
    sink->start();
    QVERIFY(!sink->barWidget()->isHidden());
    sink->setTitle(QStringLiteral("Export"));
    sink->setLabel(QStringLiteral("Tiles"));
    sink->updateUI();
    QCOMPARE(sink->labelWidget()->text(), QStringLiteral("Export - Tiles"));
    QVERIFY(sink->labelWidget()->toolTip().isEmpty());
    // Without a title the separator has to go as well: the label stands alone, not behind a
    // leading " - ".
    sink->setTitle(QString());
    sink->setLabel(QStringLiteral("Only the label"));
    sink->updateUI();
    QCOMPARE(sink->labelWidget()->text(), QStringLiteral("Only the label"));
}

// Rows form a chain: progress() gives the first row and subProgress() on a row gives the next one
// down.
void tst_ProgressUi::panelRowsNest()
{
    FhProgressDialog dialog(nullptr);
    dialog.show();
    FhProgressWidget *panel = dialog.panel();
    FhProgressSPtr first = dialog.progress();
    QCOMPARE(first, panel->row(0));
    FhProgressSPtr second = first->subProgress();
    QCOMPARE(second, panel->row(1));
    // The fifth row is the last, so it has no deeper one to hand out and returns null; an
    // operation that nests further has to expect that.
    QVERIFY(!panel->row(4)->subProgress());
    const QList<QProgressBar *> rowBars = bars(panel);
    QCOMPARE(rowBars.size(), 5);
    // Fetching the handle of the second row does not show it yet; only start() does.
    QVERIFY(rowBars[1]->isHidden());
    second->start();
    FhProgressSPtr third = second->subProgress();
    third->start();
    QVERIFY(rowBars[1]->isVisible() && rowBars[2]->isVisible());
    // Stopping row 2 hides rows 2 to 5; row 1 keeps its widgets.
    second->stop();
    QVERIFY(rowBars[0]->isVisible());
    for (int i = 1; i < 5; ++i)
        QVERIFY2(rowBars[i]->isHidden(), qPrintable(QString::number(i)));
    // The top row is the exception: stop() leaves its widgets visible, while stopping a lower row
    // hides it and the rows below.
    first->stop();
    QVERIFY(rowBars[0]->isVisible());
}

void tst_ProgressUi::panelRowShowsSteps()
{
    // With false as the second argument the panel shows itself; with true, as in
    // hiddenPanelWaitsForWatch(), it stays hidden until it is given a handle to watch.
    FhProgressWidget panel(nullptr, false);
    FhProgressSPtr row = panel.progress();
    row->setSteps(4);
    row->setMaximum(50);
    row->setMaximum(100); // the bar's range follows changes of the maximum only
    row->setStep(2);
    row->setValue(50);
    QTRY_COMPARE(bars(&panel)[0]->value(), 250);
    // 4 steps times the later maximum of 100. A bar still scaled to the first maximum would end at
    // 4 * 50 = 200.
    QCOMPARE(bars(&panel)[0]->maximum(), 400);
    QTRY_VERIFY(panel.isVisible()); // the first tick shows the panel
}

void tst_ProgressUi::panelRowJoinsTitleAndElides()
{
    FhProgressWidget panel(nullptr, false);
    panel.resize(300, 300);
    panel.show();
    FhProgressSPtr row = panel.progress();
    QLabel *label = labels(&panel)[0];
    // Far more room than the joined text needs, so the first half of the test sees it unshortened;
    // the 40 pixels set later force the shortening.
    label->setFixedWidth(2000);
    row->setTitle(QStringLiteral("Node"));
    row->setLabel(QStringLiteral("Loading"));
    // Rows join title and label with this literal "</br>", unlike the status bar with its " - ".
    // The comparison is with the raw text of the label, markup included.
    QTRY_COMPARE(label->text(), QStringLiteral("Node</br>Loading"));
    QVERIFY(label->toolTip().isEmpty());
    label->setFixedWidth(40);
    const QString longText = QStringLiteral("A label far wider than forty pixels of room");
    row->setTitle(QString());
    row->setLabel(longText);
    // The tooltip carries the full text only when the label had to cut it; the label itself then
    // ends in the single ellipsis character, not in three dots.
    QTRY_COMPARE(label->toolTip(), longText);
    QVERIFY(label->text() != longText);
    QVERIFY(label->text().endsWith(QChar(0x2026)));
}

void tst_ProgressUi::hiddenPanelWaitsForWatch()
{
    QWidget dock;
    auto *panel = new FhProgressWidget(&dock, true);
    dock.show();
    // Runs the event loop so that timers can fire. The panel has to stay hidden although its
    // parent is shown.
    QTest::qWait(120);
    QVERIFY(panel->isHidden());
    // The shared pointer below owns the handle; the raw pointer is only a shorthand and stays
    // valid because the shared one lives to the end of the test.
    auto *handle = new FhAsyncProgress;
    FhAsyncProgressSPtr strong(handle);
    handle->setLabel(QStringLiteral("Uploading"));
    handle->setProgress(0, 10);
    // Becomes null when the panel is deleted, which the raw pointer could not tell.
    QPointer<FhProgressWidget> watched(panel);
    panel->watch(strong, true);
    QVERIFY(panel->isVisible());
    handle->setProgress(4, 20);
    // The numbers reach the panel's row within setProgress(), so they are compared directly; the
    // label text follows with a tick and is polled.
    QCOMPARE(panel->progress()->maximum(), 20);
    QCOMPARE(panel->progress()->value(), 4);
    QTRY_COMPARE(labels(panel)[0]->text(), QStringLiteral("Uploading"));
    handle->finish(true);
    // finish() hides the panel at once but leaves its deletion to the event loop. The raw pointer
    // is therefore still good on this line, and the polling on the next one lets the deletion
    // happen.
    QVERIFY(panel->isHidden());
    QTRY_VERIFY(!watched); // deleted later, as asked
}

void tst_ProgressUi::cancelReachesEveryRow()
{
    FhProgressDialog dialog(nullptr);
    dialog.show();
    FhProgressSPtr first = dialog.progress();
    FhProgressSPtr nested = first->subProgress();
    QVERIFY(!first->isCanceled());
    QPushButton *cancel = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // No event loop runs between the click and these checks, so one click has to set the flag for
    // the top row, the nested row and the panel directly.
    QVERIFY(first->isCanceled());
    QVERIFY(nested->isCanceled());
    QVERIFY(dialog.panel()->isCanceled());
    dialog.disableCancel();
    QVERIFY(!cancel->isEnabled());
}

void tst_ProgressUi::rowOutlivesPanel()
{
    FhProgressSPtr row;
    {
        FhProgressWidget panel(nullptr, true);
        row = panel.progress();
        QVERIFY(!row->isCanceled());
    }
    // The shared pointer keeps the row alive after its panel. Such a row reports itself canceled,
    // so an operation still holding it stops, and setCanceled(false) cannot take that back.
    QVERIFY(row->isCanceled());
    row->setCanceled(false);
    QVERIFY(row->isCanceled());
    QVERIFY(!row->subProgress());
    row->setError(QStringLiteral("nobody listens")); // no box, no crash
    row->setValue(3);
}

void tst_ProgressUi::collectedErrorsSummary()
{
    FhProgressDialog dialog(nullptr);
    dialog.setCollectErrors(true);
    // With nothing collected there is no box, and the return value says so.
    QVERIFY(!dialog.showErrors());
    FhProgressSPtr row = dialog.progress();
    row->setError(QStringLiteral("first.jpg is missing"));
    // Errors from a row, a nested row and the panel itself land in one list, in the order they
    // were reported; the details below depend on that order.
    row->subProgress()->setError(QStringLiteral("second.jpg is broken"));
    dialog.panel()->addError(QStringLiteral("third"));
    // Collected errors wait for the summary.
    QVERIFY(FhAsker::recorded().isEmpty());
    QVERIFY(dialog.showErrors());
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().icon, FhAsker::Warning);
    // The first error is the headline, the count after it.
    QCOMPARE(asked.first().text, QStringLiteral("first.jpg is missing\n\n3 errors occurred."));
    QCOMPARE(asked.first().details, QStringLiteral("first.jpg is missing\nsecond.jpg is broken\nthird"));
    QCOMPARE(asked.first().buttons, FhAsker::Buttons(FhAsker::Ok));
    QCOMPARE(FhAsker::defaultAnswer(asked.first()), FhAsker::Ok);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(dialog.panel()->errors().size(), 3); // the summary keeps the list
}

// The summary box's headline is the first failure in its own words, the
// count after it in correct grammar; further details follow the list.
void tst_ProgressUi::summaryHeadline_data()
{
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("more");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    // An empty "more" adds nothing, not even a blank line, so the details are just the list.
    QTest::newRow("one") << QStringList{"pano.xml could not be sent: Connection closed"} << QString()
                         << "pano.xml could not be sent: Connection closed\n\n1 error occurred."
                         << "pano.xml could not be sent: Connection closed";
    QTest::newRow("two-with-network-words")
        << QStringList{"Storage quota exceeded: 1.0 GB of 1.0 GB used", "b.jpg could not be sent: busy"}
        << "Error transferring ... - server replied: Forbidden"
        << "Storage quota exceeded: 1.0 GB of 1.0 GB used\n\n2 errors occurred."
        << "Storage quota exceeded: 1.0 GB of 1.0 GB used\nb.jpg could not be sent: busy\n\n"
           "Error transferring ... - server replied: Forbidden";
}

void tst_ProgressUi::summaryHeadline()
{
    QFETCH(QStringList, errors);
    QFETCH(QString, more);
    QFETCH(QString, text);
    QFETCH(QString, details);
    FhAsker::clearRecorded();
    // Calls the function behind the summary directly, without a dialog; true means that a box was
    // asked for.
    QVERIFY(showProgressErrors(errors, more));
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, text);
    QCOMPARE(asked.first().details, details);
}

void tst_ProgressUi::uncollectedErrorShowsAtOnce()
{
    // Each sink's error is one warning with an OK button, asked at once.
    FhProgressDialog dialog(nullptr);
    dialog.progress()->setError(QStringLiteral("Disk full"));
    // Without setCollectErrors(true) an error is shown but not kept, so nothing is left for a
    // summary.
    QVERIFY(dialog.panel()->errors().isEmpty());
    QVERIFY(!dialog.showErrors());

    FhProgressStatusBar sink;
    sink.setError(QStringLiteral("Status bar error"));

    FhAsyncProgressDialog async;
    async.addError(QStringLiteral("Upload refused"));

    QStringList texts;
    for (const FhAsker::Request &r : FhAsker::recorded()) {
        QCOMPARE(r.icon, FhAsker::Warning);
        QCOMPARE(r.buttons, FhAsker::Buttons(FhAsker::Ok));
        QVERIFY(r.details.isEmpty());
        texts << r.text;
    }
    // Comparing the whole list checks both that each sink asked exactly once and that the requests
    // came in call order.
    QCOMPARE(texts, (QStringList{"Disk full", "Status bar error", "Upload refused"}));
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_ProgressUi::asyncDialogRows()
{
    FhAsyncProgressDialog dialog;
    dialog.show();
    QCOMPARE(dialog.width(), 400);
    dialog.setMaximum(10);
    dialog.setLabel(QStringLiteral("Publishing"));
    dialog.setValue(0);
    QList<FhAsyncProgressSPtr> handles;
    // Ten handles compete for eight rows, so handles 8 and 9 have to wait. Only handle 0 has a
    // title, and handle 7 is at 300 of 500.
    for (int i = 0; i < 10; ++i) {
        FhAsyncProgressSPtr handle(new FhAsyncProgress);
        handle->setTitle(i == 0 ? QStringLiteral("Node 1") : QString());
        handle->setLabel(QStringLiteral("upload %1").arg(i));
        handle->setProgress(i == 7 ? 300 : i, 500);
        handles.append(handle);
        dialog.add(handle);
    }
    QTRY_COMPARE(dialog.rows().size(), 8);
    for (FhAsyncProgressDialogSub *row : dialog.rows())
        QVERIFY(row->bar()->isVisible());
    QCOMPARE(dialog.rows()[0]->labelWidget()->text(), QStringLiteral("Node 1: upload 0"));
    QCOMPARE(dialog.rows()[7]->bar()->maximum(), 500);
    // Beyond the bar's first range of 100: the row still shows it.
    QCOMPARE(dialog.rows()[7]->bar()->value(), 300);

    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY(std::all_of(handles.begin(), handles.end(), [](const FhAsyncProgressSPtr &h) { return h->isCanceled(); }));

    const int before = dialog.overallBar()->value();
    // Handles 0 to 5 finish, which leaves 6, 7, 8 and 9. They move up into rows 0 to 3, so rows 4
    // to 7 go hidden and row 0 now shows "upload 6".
    for (int i = 0; i < 6; ++i)
        handles[i]->finish(true);
    QTRY_VERIFY(dialog.rows()[4]->bar()->isHidden());
    // Each finished handle moves the overall bar by one, on top of the value the caller had set.
    QCOMPARE(dialog.overallBar()->value(), before + 6);
    QCOMPARE(dialog.value(), 0); // the stored value stays the caller's
    for (int i = 0; i < 4; ++i)
        QVERIFY(dialog.rows()[i]->bar()->isVisible());
    for (int i = 4; i < 8; ++i)
        QVERIFY(dialog.rows()[i]->bar()->isHidden());
    QCOMPARE(dialog.rows()[0]->labelWidget()->text(), QStringLiteral("upload 6"));
}

// Cancel reaches every watched handle, shown or not, before the next tick,
// so that their clients abort at once; the dialog says it was canceled once.
void tst_ProgressUi::asyncDialogCancelIsPassedOnAtOnce()
{
    FhAsyncProgressDialog dialog;
    dialog.show();
    QList<FhAsyncProgressSPtr> handles;
    // Counts canceled() signals over all handles: 10 means one for each, and a repeated signal
    // would push it higher.
    int aborted = 0;
    for (int i = 0; i < 10; ++i) {
        FhAsyncProgressSPtr handle(new FhAsyncProgress);
        QObject::connect(handle.data(), &FhAsyncProgress::canceled, &dialog, [&aborted] { ++aborted; });
        handles.append(handle);
        dialog.add(handle);
    }
    QSignalSpy canceled(&dialog, &FhAsyncProgressDialog::canceled);
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY(dialog.isCanceled());
    // A plain check without polling: a flag passed on only by the next tick would fail here.
    QVERIFY(std::all_of(handles.begin(), handles.end(), [](const FhAsyncProgressSPtr &h) { return h->isCanceled(); }));
    QCOMPARE(aborted, 10);
    QCOMPARE(canceled.size(), 1);
    // The ticks that copy the flag again do not signal again.
    QTest::qWait(120);
    QCOMPARE(aborted, 10);
}


// Every sink shown in widgets, as the remap's and tiler's workers write it:
// from another thread it stores and touches no widget (the widgets still show
// the earlier text while the window's thread has not run), and the window's
// thread shows it afterwards; an error reaches the summary at once.
struct WorkerSink
{
    // Owns the widgets behind the raw pointers below. As the first member it is destroyed last,
    // after the sink that writes to them.
    std::shared_ptr<QWidget> window;
    FhProgressSPtr sink;
    QLabel *label = nullptr;
    QProgressBar *bar = nullptr;
    // What the window's timer does for this sink.
    std::function<void()> tick;
    // Left empty for sinks that do not collect errors; the test then writes no error at all.
    std::function<QStringList()> errors;
};
// QFETCH and addColumn() need the type known to Qt's meta-type system. The macro has to stand
// outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(std::function<WorkerSink()>)

void tst_ProgressUi::workerWritesShowOnTheWidgetsThread_data()
{
    // The rows carry factories instead of finished sinks, so each set of widgets is built only
    // when its row runs.
    QTest::addColumn<std::function<WorkerSink()>>("make");
    QTest::newRow("panel-row") << std::function<WorkerSink()>([] {
        auto *panel = new FhProgressWidget(nullptr, false);
        // Makes the worker's error go into the list instead of asking for a box.
        panel->setCollectErrors(true);
        WorkerSink w{std::shared_ptr<QWidget>(panel), panel->progress(), labels(panel)[0], bars(panel)[0], [] {},
                     [panel] { return panel->errors(); }};
        return w;
    });
    QTest::newRow("status-bar") << std::function<WorkerSink()>([] {
        auto sink = QSharedPointer<FhProgressStatusBar>::create();
        auto window = std::make_shared<QWidget>();
        auto *layout = new QHBoxLayout(window.get());
        layout->addWidget(sink->labelWidget());
        layout->addWidget(sink->barWidget());
        sink->begin(false);
        // This sink is refreshed only through updateUI(), so its tick calls that; the two others
        // refresh themselves and have an empty tick.
        WorkerSink w{window, sink, sink->labelWidget(), sink->barWidget(), [sink] { sink->updateUI(); }, {}};
        return w;
    });
    QTest::newRow("publishing-dialog-row") << std::function<WorkerSink()>([] {
        auto window = std::make_shared<QWidget>();
        auto *rows = new QVBoxLayout(window.get());
        auto *row = new FhAsyncProgressDialogSub(rows, nullptr);
        row->setParent(window.get());
        row->setShown(true);
        // The window is the row's parent and deletes it, so the shared pointer gets a deleter that
        // does nothing; otherwise the row would be deleted twice.
        WorkerSink w{window, FhProgressSPtr(row, [](FhProgress *) {}), row->labelWidget(), row->bar(), [] {}, {}};
        return w;
    });
}

void tst_ProgressUi::workerWritesShowOnTheWidgetsThread()
{
    QFETCH(std::function<WorkerSink()>, make);
    const WorkerSink w = make();
    w.window->resize(600, 200);
    w.window->show();
    w.label->setMinimumWidth(500);
    w.sink->setMaximum(100);
    w.sink->setLabel(QStringLiteral("Remapping..."));
    w.sink->setValue(10);
    // The comma expression runs the tick before each comparison while polling; the extra
    // parentheses keep the macro from reading it as two arguments.
    QTRY_VERIFY((w.tick(), w.label->text() == QStringLiteral("Remapping...")));
    // Past the panel row's refresh interval, so a write may show at once.
    QTest::qWait(150);

    std::thread worker([&w] {
        w.sink->setMaximum(200);
        w.sink->setLabel(QStringLiteral("Saving level 2, face 3"));
        w.sink->setValue(150);
        if (w.errors)
            w.sink->setError(QStringLiteral("A tile could not be written"));
    });
    worker.join();
    // join() blocks this thread without running its event loop, so updates queued by the worker
    // cannot have been shown yet.
    QCOMPARE(w.label->text(), QStringLiteral("Remapping..."));
    QCOMPARE(w.bar->value(), 10);
    if (w.errors)
        QCOMPARE(w.errors(), QStringList{QStringLiteral("A tile could not be written")});

    QTRY_VERIFY((w.tick(), w.label->text() == QStringLiteral("Saving level 2, face 3")));
    QTRY_COMPARE(w.bar->maximum(), 200);
    QTRY_COMPARE(w.bar->value(), 150);
    // The data tag goes into the name so that the rows do not overwrite each other's picture; an
    // empty result fails the test.
    QVERIFY(!FhTest::saveScreenshot(w.window.get(), QStringLiteral("progress-worker-%1").arg(QTest::currentDataTag()))
                 .isEmpty());
}

QTEST_MAIN(tst_ProgressUi)
#include "tst_progressui.moc"
