// A process whose threads the system refuses from its start: a thread
// started through the one road says so (false, an empty thread, the
// refusal noted: a console run stops on it), and the parallel loops, the
// work handed on later and a future's work are done by the caller, never
// waited for on a thread that did not come.
#include "fhparallel.h"
#include "fhprogressstop.h"
#include "fhthreadstart.h"

#include "../support/nonewthreads.h"

#include <QtTest>

#include <atomic>
#include <vector>

class tst_FhThreadStart : public QObject
{
    Q_OBJECT
private slots:
    void noThreadToBeHad()
    {
        std::vector<int> made;
        QString lack;
        {
            const FhTest::NoNewThreads refused;
            if (!refused.active())
                QSKIP("this platform sets no default thread stack");
            QThread thread;
            QVERIFY(!FhThreadStart::start(thread));
            QVERIFY(!FhThreadStart::make([] {}).joinable());
            std::vector<std::atomic<int>> each(1000);
            FhParallel::forEach(1000, [&](qsizetype i) { each[size_t(i)].fetch_add(1); });
            for (const std::atomic<int> &m : each)
                made.push_back(m.load());
            // Work handed on later is done here and now.
            bool ran = false;
            FhParallel::runLater([&ran] { ran = true; });
            QVERIFY(ran);
            QCOMPARE(FhParallel::run([] { return 7; }).result(), 7);
        }
        QCOMPARE(made, std::vector<int>(1000, 1));
        QVERIFY(FhThreadStart::anyRefused());
        QVERIFY2(fhFirstLack().startsWith(QStringLiteral("a thread could not be started (")), qPrintable(fhFirstLack()));
        // Noted, not a stop: only a console run stops on it.
        QVERIFY(!fhIsStopRequested());
    }

};

QTEST_GUILESS_MAIN(tst_FhThreadStart)
#include "tst_fhthreadstart.moc"
