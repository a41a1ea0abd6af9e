/*
 * Exercises progress objects, from the plain holder of value, maximum, step and label up to the
 * asynchronous handle, the join of several handles and a timer that drives one. The plain tests
 * read back what the setters stored, and a recording subclass shows which virtual setters were
 * reached. The asynchronous tests finish, cancel or drop handles held by shared pointers and count
 * the signals, so a spy is attached after the setup and before the action it watches. Debug lines
 * are part of the results: a logging filter is installed once for the run, and a message handler
 * for single scopes.
 */
#include "fhplatform.h"
#include "fhprogress.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Records which setters assign() calls, in order.
class RecordingProgress : public FhProgress
{
public:
    // Direct setter calls from a test land here too, so a test that wants only those of assign()
    // starts with a fresh object or clears the list.
    QStringList calls;
    // Each override notes its name and then forwards to the base; without the forwarding nothing
    // would be stored and the comparisons after assign() would fail.
    void setMaximum(int v) override { calls << QStringLiteral("maximum"); FhProgress::setMaximum(v); }
    void setValue(int v) override { calls << QStringLiteral("value"); FhProgress::setValue(v); }
    void setLabel(const QString &v) override { calls << QStringLiteral("label"); FhProgress::setLabel(v); }
    void setSteps(int v) override { calls << QStringLiteral("steps"); FhProgress::setSteps(v); }
    void setStep(int v) override { calls << QStringLiteral("step"); FhProgress::setStep(v); }
};

FhAsyncProgressSPtr newHandle()
{
    // Each call gives a separate handle with a single owner, so a reset() of that pointer destroys
    // it on the spot. The tests of destruction rely on this.
    return FhAsyncProgressSPtr(new FhAsyncProgress);
}

// Collects the debug lines written while it lives.
class DebugCapture
{
public:
    DebugCapture()
    {
        // The list is static because a Qt message handler is a plain function without an object.
        // All captures share it, so a new one starts by emptying it.
        s_lines.clear();
        m_previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    static QStringList lines() { return s_lines; }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        // Messages of other types are neither kept nor passed to the previous handler while a
        // capture lives.
        if (type == QtDebugMsg)
            s_lines << text;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
} // namespace

class tst_FhProgress : public QObject
{
    Q_OBJECT
    static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
    static void enableDefaultDebug(QLoggingCategory *category)
    {
        // A new filter replaces the old one, so the old one is called from here, and first, or its
        // rules could switch debug output off again. The pointer is still null while
        // installFilter() runs this function over the categories already registered, because the
        // assignment happens only after it returns.
        if (s_previousFilter)
            s_previousFilter(category);
        if (qstrcmp(category->categoryName(), "default") == 0)
            category->setEnabled(QtDebugMsg, true);
    }
private slots:
    // The test runner switches debug output off; the handle's warning and
    // the error log are written at debug level and are part of what is checked.
    void initTestCase() { s_previousFilter = QLoggingCategory::installFilter(&enableDefaultDebug); }

    void defaults()
    {
        FhProgress p;
        // The assign() test builds on these defaults: its "same" cases use 100, 0 and the empty
        // label.
        QCOMPARE(p.maximum(), 100);
        QCOMPARE(p.value(), 0);
        QCOMPARE(p.steps(), 1);
        QCOMPARE(p.step(), 0);
        QVERIFY(!p.isCanceled());
        QVERIFY(!p.isRunning());
        QVERIFY(p.processEvents());
        QVERIFY(p.label().isEmpty() && p.title().isEmpty() && p.error().isEmpty());
        QVERIFY(p.subProgress().isNull());
    }

    void setSteps_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("stored");
        // The step count is a divisor in fraction(), so anything below one is stored as one.
        QTest::newRow("zero-becomes-one") << 0 << 1;
        QTest::newRow("negative-becomes-one") << -3 << 1;
        QTest::newRow("one-kept") << 1 << 1;
        QTest::newRow("several-kept") << 4 << 4;
    }
    void setSteps()
    {
        QFETCH(int, given);
        QFETCH(int, stored);
        FhProgress p;
        p.setSteps(given);
        QCOMPARE(p.steps(), stored);
    }

    void fraction_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("expected");
        // Steps count from zero: two are done and the third is half done, so (2 + 50 / 100) / 4 =
        // 0.625.
        QTest::newRow("half-of-third-step-of-four") << 100 << 50 << 2 << 4 << 0.625;
        // A maximum below one is replaced by one in the division, giving 5 / 1 = 5.0. The result
        // is not limited to 1.
        QTest::newRow("zero-maximum-divides-by-one") << 0 << 5 << 0 << 1 << 5.0;
        QTest::newRow("negative-maximum-divides-by-one") << -7 << 5 << 0 << 1 << 5.0;
        QTest::newRow("nothing-done") << 100 << 0 << 0 << 1 << 0.0;
        // The last of four steps has index 3, so the whole is reached at (3 + 10 / 10) / 4 = 1.0.
        QTest::newRow("last-step-complete") << 10 << 10 << 3 << 4 << 1.0;
        QTest::newRow("no-integer-division") << 3 << 1 << 0 << 1 << 1.0 / 3.0;
    }
    void fraction()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, step);
        QFETCH(int, steps);
        QFETCH(double, expected);
        FhProgress p;
        p.setMaximum(maximum);
        p.setValue(value);
        // The step is set while the count is still the default of one. A setStep() that limited
        // its argument to the current count would break the rows with step 2 and 3.
        p.setStep(step);
        p.setSteps(steps);
        QCOMPARE(p.fraction(), expected);
    }

    void settersStoreAndIncrementGoesThroughValue()
    {
        RecordingProgress p;
        p.setValue(41);
        p.increment();
        QCOMPARE(p.value(), 42);
        // The second entry comes from increment(): it goes through the virtual setter, so a
        // subclass that overrides setValue() sees increments as well.
        QCOMPARE(p.calls, QStringList({"value", "value"}));
        p.start();
        QVERIFY(p.isRunning());
        p.stop();
        QVERIFY(!p.isRunning());
        p.setCanceled(true);
        QVERIFY(p.isCanceled());
        p.setProcessEvents(false);
        QVERIFY(!p.processEvents());
        p.setTitle(QStringLiteral("Output"));
        QCOMPARE(p.title(), QStringLiteral("Output"));
        {
            DebugCapture capture;
            p.setError(QStringLiteral("first"));
            p.setError(QStringLiteral("second"));
            // Each setError() writes its text as a debug line, while the object itself keeps just
            // the latest one.
            QCOMPARE(DebugCapture::lines(), QStringList({"first", "second"}));
        }
        QCOMPARE(p.error(), QStringLiteral("second"));
    }

    void assignCallsOnlyChangedSettersInOrder_data()
    {
        QTest::addColumn<bool>("sameMaximum");
        QTest::addColumn<bool>("sameValue");
        QTest::addColumn<bool>("sameLabel");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("all-differ") << false << false << false
                                    << QStringList({"maximum", "value", "label", "steps", "step"});
        QTest::newRow("equal-fields-skipped") << true << false << true << QStringList({"value", "steps", "step"});
        QTest::newRow("only-label-differs") << true << true << false << QStringList({"label", "steps", "step"});
    }
    void assignCallsOnlyChangedSettersInOrder()
    {
        QFETCH(bool, sameMaximum);
        QFETCH(bool, sameValue);
        QFETCH(bool, sameLabel);
        QFETCH(QStringList, calls);
        auto other = FhProgressSPtr::create();
        // The target is a fresh object, so "same" means equal to its defaults. Steps 3 and step 2
        // differ from the defaults 1 and 0 in each row, which is why those two calls end every
        // expected list.
        other->setMaximum(sameMaximum ? 100 : 500);
        other->setValue(sameValue ? 0 : 17);
        other->setLabel(sameLabel ? QString() : QStringLiteral("Tiling"));
        other->setSteps(3);
        other->setStep(2);
        // The title is set on the source to show that assign() leaves it out.
        other->setTitle(QStringLiteral("not copied"));
        RecordingProgress p;
        p.assign(other);
        QCOMPARE(p.calls, calls);
        QCOMPARE(p.maximum(), other->maximum());
        QCOMPARE(p.value(), other->value());
        QCOMPARE(p.label(), other->label());
        QCOMPARE(p.steps(), 3);
        QCOMPARE(p.step(), 2);
        QVERIFY(p.title().isEmpty());

        // The list still holds the calls of the first assign(); it is emptied so that a null
        // source can be seen to call no setter at all.
        p.calls.clear();
        p.assign(FhProgressSPtr());
        QVERIFY(p.calls.isEmpty());
    }

    void keepAwakeThrottle_data()
    {
        QTest::addColumn<QList<qint64>>("times");
        // The first call is due even at time 0. A last request time that merely started at zero
        // would not do, since 0 - 0 is not more than ten seconds.
        QTest::addColumn<QList<bool>>("requests");
        QTest::newRow("first-call-requests") << QList<qint64>{0} << QList<bool>{true};
        QTest::newRow("five-seconds-apart-make-one")
            << QList<qint64>{1000, 6000} << QList<bool>{true, false};
        QTest::newRow("eleven-seconds-after-last-makes-another")
            << QList<qint64>{1000, 6000, 12000} << QList<bool>{true, false, true};
        // The limit is strict: 10000 ms after the request at 0 is refused, 10001 ms is granted.
        QTest::newRow("exactly-ten-seconds-is-not-more")
            << QList<qint64>{0, 10000, 10001} << QList<bool>{true, false, true};
        // The request at 10001 becomes the new reference, so 15000 is only 4999 ms later and is
        // refused, while 20002 is 10001 ms later and is granted. Measured from 0, the call at
        // 15000 would have passed.
        QTest::newRow("clock-restarts-at-each-request")
            << QList<qint64>{0, 10001, 15000, 20002} << QList<bool>{true, true, false, true};
    }
    void keepAwakeThrottle()
    {
        QFETCH(QList<qint64>, times);
        QFETCH(QList<bool>, requests);
        // Times are passed in, so no row has to wait. One throttle serves the whole row because it
        // remembers the last request.
        FhKeepAwakeThrottle throttle;
        QList<bool> made;
        for (qint64 t : times)
            made << throttle.due(t);
        QCOMPARE(made, requests);
    }

    void tightLoopOfSetValueMakesAtMostOneRequest()
    {
        keepAwake(); // the process-wide clock may have expired long ago
        const int before = FhPlatform::systemAwakeRequests();
        FhProgress p;
        for (int i = 0; i < 100000; ++i)
            p.setValue(i);
        // The counter belongs to the process, so only the difference counts. One request is
        // allowed because the ten-second window may run out during the loop.
        QVERIFY(FhPlatform::systemAwakeRequests() - before <= 1);
    }

    // ------------------------------------------------------------ async

    void finishIsOnce_data()
    {
        QTest::addColumn<QList<bool>>("calls");
        QTest::addColumn<bool>("reported");
        QTest::newRow("true-then-false-reports-true") << QList<bool>{true, false} << true;
        QTest::newRow("false-then-true-reports-false") << QList<bool>{false, true} << false;
        QTest::newRow("single-true") << QList<bool>{true} << true;
    }
    void finishIsOnce()
    {
        QFETCH(QList<bool>, calls);
        QFETCH(bool, reported);
        FhAsyncProgressSPtr h = newHandle();
        QList<QPair<QString, bool>> seen; // signal, finished flag while emitted
        // The flag is read inside the slots because the order matters: beforeFinished comes while
        // isFinished() is still false, finished once it is true.
        connect(h.data(), &FhAsyncProgress::beforeFinished, this,
                [&](bool s) { seen.append({QStringLiteral("before:%1").arg(s), h->isFinished()}); });
        connect(h.data(), &FhAsyncProgress::finished, this,
                [&](bool s) { seen.append({QStringLiteral("finished:%1").arg(s), h->isFinished()}); });
        for (bool c : calls)
            h->finish(c);
        // One entry for each signal: the second finish() is ignored, and the first result stands
        // whatever the later one says.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].first, QStringLiteral("before:%1").arg(reported));
        QCOMPARE(seen[0].second, false);
        QCOMPARE(seen[1].first, QStringLiteral("finished:%1").arg(reported));
        QCOMPARE(seen[1].second, true);
    }

    void destroyingReportsFailureOnlyWhenUnfinished_data()
    {
        QTest::addColumn<bool>("finishFirst");
        QTest::addColumn<int>("finishedSignalsOnDestroy");
        QTest::newRow("unfinished-emits-finished-false-once") << false << 1;
        QTest::newRow("finished-emits-nothing") << true << 0;
    }
    void destroyingReportsFailureOnlyWhenUnfinished()
    {
        QFETCH(bool, finishFirst);
        QFETCH(int, finishedSignalsOnDestroy);
        FhAsyncProgressSPtr h = newHandle();
        // Finishing happens before the spies are attached, so they see only what the destruction
        // sends.
        if (finishFirst)
            h->finish(true);
        QSignalSpy before(h.data(), &FhAsyncProgress::beforeFinished);
        QSignalSpy finished(h.data(), &FhAsyncProgress::finished);
        {
            DebugCapture capture;
            h.reset();
            // The text is matched exactly, so the message in the handle and the one here have to
            // change together.
            QCOMPARE(DebugCapture::lines().count(QStringLiteral("NO FINISHED SUBMITTED!!!!")),
                     finishedSignalsOnDestroy);
        }
        // The spies keep their records after the handle is gone and can still be read here.
        QCOMPARE(finished.size(), finishedSignalsOnDestroy);
        QCOMPARE(before.size(), finishedSignalsOnDestroy);
        if (finishedSignalsOnDestroy) {
            QCOMPARE(finished.at(0).at(0).toBool(), false);
            QCOMPARE(before.at(0).at(0).toBool(), false);
        }
    }

    void unchangedValueAndLabelEmitNothing()
    {
        FhAsyncProgressSPtr h = newHandle();
        h->setMaximum(10);
        QSignalSpy progress(h.data(), &FhAsyncProgress::progress);
        QSignalSpy label(h.data(), &FhAsyncProgress::labelChanged);
        // Zero and the empty string are what a fresh handle already holds, so even the first call
        // of each setter counts as unchanged.
        h->setValue(0);
        h->setLabel(QString());
        QCOMPARE(progress.size(), 0);
        QCOMPARE(label.size(), 0);
        h->setValue(3);
        h->setValue(3);
        h->setLabel(QStringLiteral("Uploading"));
        h->setLabel(QStringLiteral("Uploading"));
        QCOMPARE(progress.size(), 1);
        // The signal carries the value and the maximum together, so a listener need not ask the
        // handle for either.
        QCOMPARE(progress.at(0), QVariantList({3, 10}));
        QCOMPARE(label.size(), 1);
        QCOMPARE(label.at(0).at(0).toString(), QStringLiteral("Uploading"));
        h->increment();
        QCOMPARE(progress.size(), 2);
        QCOMPARE(progress.at(1), QVariantList({4, 10}));
    }

    // The dialog copies its flag into every watched handle each tick: the
    // signal that lets a client abort its request comes once.
    void canceledSignalsOnce_data()
    {
        QTest::addColumn<QString>("calls"); // c set canceled, u set not canceled, f finish
        QTest::addColumn<int>("emitted");
        QTest::newRow("first-set-signals") << "c" << 1;
        QTest::newRow("repeated-set-signals-once") << "ccc" << 1;
        QTest::newRow("cleared-stays-silent") << "u" << 0;
        // Clearing is silent but arms the signal again: the flag goes from false to true twice,
        // which makes two signals.
        QTest::newRow("set-again-after-clearing") << "cuc" << 2;
        QTest::newRow("finished-handle-stays-silent") << "fc" << 0;
    }

    void canceledSignalsOnce()
    {
        QFETCH(QString, calls);
        QFETCH(int, emitted);
        FhAsyncProgressSPtr h = newHandle();
        QSignalSpy canceled(h.data(), &FhAsyncProgress::canceled);
        for (const QChar call : calls) {
            if (call == QLatin1Char('f'))
                h->finish(false);
            else
                h->setCanceled(call == QLatin1Char('c'));
        }
        QCOMPARE(canceled.size(), emitted);
        // The flag follows the last call even on a finished handle: after "fc" it reads true
        // although no signal was sent.
        QCOMPARE(h->isCanceled(), calls.endsWith(QLatin1Char('c')));
    }

    void setProgress_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<QVariantList>>("emitted");
        // An argument of -1 keeps the stored number, yet the call still emits once with the
        // current pair.
        QTest::newRow("minus-one-keeps-both") << -1 << -1 << QList<QVariantList>{{5, 20}};
        // A changed value emits on its own, and the call then emits once more at its end, so the
        // same pair comes twice.
        QTest::newRow("new-value-emits-twice") << 7 << -1 << QList<QVariantList>{{7, 20}, {7, 20}};
        QTest::newRow("new-maximum-only") << -1 << 50 << QList<QVariantList>{{5, 50}};
        // The value is stored before the maximum, so the first signal still pairs the new 9 with
        // the old 20. A listener sees (9, 20) and then (9, 40).
        QTest::newRow("both-change") << 9 << 40 << QList<QVariantList>{{9, 20}, {9, 40}};
        QTest::newRow("same-value-emits-once") << 5 << -1 << QList<QVariantList>{{5, 20}};
    }
    void setProgress()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(QList<QVariantList>, emitted);
        FhAsyncProgressSPtr h = newHandle();
        h->setMaximum(20);
        h->setValue(5);
        // The setup above emits progress too, so the spy is attached after it.
        QSignalSpy progress(h.data(), &FhAsyncProgress::progress);
        h->setProgress(value, maximum);
        QList<QVariantList> got;
        for (const auto &args : progress)
            got << args;
        QCOMPARE(got, emitted);
    }

    void replyBodiesParseAsJson_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("parses");
        QTest::newRow("object") << QByteArray(R"({"id":"p1"})") << true;
        QTest::newRow("array") << QByteArray("[1,2]") << true;
        // A body that is no JSON gives a null document, and so does an empty one; callers can tell
        // by isNull().
        QTest::newRow("html-error-page") << QByteArray("<html>502</html>") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void replyBodiesParseAsJson()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, parses);
        FhAsyncProgressSPtr h = newHandle();
        h->replyData = body;
        h->result = body;
        QCOMPARE(!h->dataJson().isNull(), parses);
        QCOMPARE(!h->resultJson().isNull(), parses);
        if (parses && h->resultJson().isObject())
            QCOMPARE(h->resultJson().object().value("id").toString(), QStringLiteral("p1"));
        // An unfinished handle would report failure and write its debug line when it is destroyed
        // at the end of the test.
        h->finish(true);
    }

    void disconnectAllDevCutsListeners()
    {
        FhAsyncProgressSPtr h = newHandle();
        int seen = 0;
        connect(h.data(), &FhAsyncProgress::finished, this, [&] { ++seen; });
        // The second call finds no listeners left and must do no harm.
        h->disconnectAllDev();
        h->disconnectAllDev();
        h->finish(true);
        QCOMPARE(seen, 0);
        // Only the listeners are cut; the handle itself still reaches its finished state.
        QVERIFY(h->isFinished());
    }

    // ------------------------------------------------------------- sync

    void sync_data()
    {
        QTest::addColumn<QList<bool>>("results"); // finish order and success
        QTest::addColumn<bool>("expected");
        // Success needs every handle to succeed, in whatever order they end: a later true does not
        // make up for an earlier false, nor the other way round.
        QTest::newRow("a-true-then-b-false") << QList<bool>{true, false} << false;
        QTest::newRow("a-false-then-b-true") << QList<bool>{false, true} << false;
        QTest::newRow("all-true") << QList<bool>{true, true, true} << true;
        QTest::newRow("single") << QList<bool>{true} << true;
    }
    void sync()
    {
        QFETCH(QList<bool>, results);
        QFETCH(bool, expected);
        FhAsyncProgressSync sync;
        // The list keeps the handles alive until they are finished below; one destroyed earlier
        // would count as a failure.
        QList<FhAsyncProgressSPtr> handles;
        for (int i = 0; i < results.size(); ++i) {
            handles << newHandle();
            sync.add(handles.last());
        }
        // If a null handle were counted, the join would wait for an end that cannot come.
        sync.add(FhAsyncProgressSPtr()); // ignored
        QSignalSpy finished(&sync, &FhAsyncProgressSync::finished);
        for (int i = 0; i < results.size(); ++i) {
            // A failure does not end the join early: with false first, the signal still waits for
            // the second handle.
            QCOMPARE(finished.size(), 0); // not before the last one
            handles[i]->finish(results[i]);
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), expected);
    }

    // A handle can finish inside the call that returned it, before it is
    // joined: the join still ends, once, with its result.
    void syncOfHandlesFinishedBeforeTheyJoined_data()
    {
        QTest::addColumn<QList<bool>>("before"); // finished before joining
        QTest::addColumn<QList<bool>>("after");  // joined running, finished later
        QTest::addColumn<bool>("expected");
        QTest::newRow("one-succeeded") << QList<bool>{true} << QList<bool>{} << true;
        QTest::newRow("one-failed") << QList<bool>{false} << QList<bool>{} << false;
        QTest::newRow("two-finished") << QList<bool>{true, true} << QList<bool>{} << true;
        QTest::newRow("failed-beside-a-running-one") << QList<bool>{false} << QList<bool>{true} << false;
        QTest::newRow("succeeded-beside-a-running-one") << QList<bool>{true} << QList<bool>{true} << true;
    }
    void syncOfHandlesFinishedBeforeTheyJoined()
    {
        QFETCH(QList<bool>, before);
        QFETCH(QList<bool>, after);
        QFETCH(bool, expected);
        FhAsyncProgressSync sync;
        QList<FhAsyncProgressSPtr> handles;
        for (bool ok : before) {
            handles << newHandle();
            handles.last()->finish(ok);
            sync.add(handles.last());
        }
        QList<FhAsyncProgressSPtr> running;
        for (int i = 0; i < after.size(); ++i) {
            running << newHandle();
            sync.add(running.last());
        }
        // The spy is attached after the joining, so it can catch the end of a join whose handles
        // were all finished only if that is announced later, from the event loop. The
        // processEvents() call gives it that turn.
        QSignalSpy finished(&sync, &FhAsyncProgressSync::finished);
        QCoreApplication::processEvents();
        // With nothing left running the join has ended by now; a single running handle holds it
        // back, even beside one that failed.
        QCOMPARE(finished.size(), after.isEmpty() ? 1 : 0);
        for (int i = 0; i < after.size(); ++i)
            running[i]->finish(after[i]);
        // Another turn of the event loop would bring out a second signal if the join ended twice.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), expected);
    }

    void syncCountsADestroyedHandleAsFailure()
    {
        FhAsyncProgressSync sync;
        FhAsyncProgressSPtr a = newHandle();
        FhAsyncProgressSPtr b = newHandle();
        sync.add(a);
        sync.add(b);
        QSignalSpy finished(&sync, &FhAsyncProgressSync::finished);
        a->finish(true);
        {
            // Destroying an unfinished handle writes a debug line, which the capture keeps out of
            // the test's output.
            DebugCapture capture;
            // This has to be the last reference: a join that shared ownership would keep the
            // handle alive, and no failure would be reported.
            b.reset();
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
    }

    // ------------------------------------------------------------ timer

    void timerHandle_data()
    {
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<int>("cancelAfterMs"); // -1: never
        QTest::addColumn<bool>("success");
        QTest::newRow("runs-out-and-succeeds") << 200 << -1 << true;
        // A long duration, so a loaded machine cannot let it run out before the cancel.
        QTest::newRow("canceled-finishes-false") << 60000 << 100 << false;
    }
    void timerHandle()
    {
        QFETCH(int, durationMs);
        QFETCH(int, cancelAfterMs);
        QFETCH(bool, success);
        QElapsedTimer clock;
        clock.start();
        FhAsyncProgressSPtr h = FhAsyncProgressTimer::create(durationMs, QStringLiteral("Waiting"));
        QCOMPARE(h->label(), QStringLiteral("Waiting"));
        // The maximum is the duration, so progress values are milliseconds.
        QCOMPARE(h->maximum(), durationMs);
        QSignalSpy progress(h.data(), &FhAsyncProgress::progress);
        QSignalSpy finished(h.data(), &FhAsyncProgress::finished);
        // The handle is the timer's context, so the call is dropped if the handle dies first. The
        // lambda takes a plain pointer because a shared one would keep the handle alive and hide
        // whether it does so by itself.
        if (cancelAfterMs >= 0)
            QTimer::singleShot(cancelAfterMs, h.data(), [p = h.data()] { p->setCanceled(true); });
        // A QPointer does not own the handle and turns null when it is destroyed, so it can show
        // both that the handle outlives the reset and that it goes away later.
        QPointer<FhAsyncProgress> alive(h.data());
        h.reset(); // the handle keeps itself alive while it runs
        QVERIFY(alive);
        // Waiting here runs the event loop that the timers need. The limit of 20 seconds is below
        // the 60 seconds of the canceled row, so a cancel without effect fails here.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(finished.at(0).at(0).toBool(), success);
        if (success) {
            // The clock was started before the timer handle was created, so it cannot show less
            // than the time the handle ran.
            QVERIFY(clock.elapsed() >= durationMs);
            // A loaded machine may tick only once, so the count is not pinned.
            int last = -1;
            for (const auto &args : progress) {
                // Starting from -1 lets the first value be 0; after that each value must be
                // greater than the one before.
                QVERIFY(args.at(0).toInt() > last);
                // The full duration does not appear as a progress value; the end is told by
                // finished alone.
                QVERIFY(args.at(0).toInt() < durationMs);
                QCOMPARE(args.at(1).toInt(), durationMs);
                last = args.at(0).toInt();
            }
        } else {
            QVERIFY(clock.elapsed() >= cancelAfterMs);
            QVERIFY(clock.elapsed() < durationMs);
        }
        // Once finished it lets go of itself.
        QTRY_VERIFY(alive.isNull());
    }
};

QTEST_MAIN(tst_FhProgress)
#include "tst_fhprogress.moc"
