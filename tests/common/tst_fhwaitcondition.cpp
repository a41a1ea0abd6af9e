// FhWaitCondition::wait hands the mutex back while it waits and holds it
// again when it returns, woken or timed out. Under ThreadSanitizer the waker
// takes the mutex while the waiter waits: without the announcements that is
// reported as a double lock, and the report fails the run.

#include "fhwaitcondition.h"

#include <QMutexLocker>
#include <QtTest>

#include <thread>

class TestFhWaitCondition : public QObject
{
    Q_OBJECT
private slots:
    void wakerTakesTheMutexWhileTheWaiterWaits_data();
    void wakerTakesTheMutexWhileTheWaiterWaits();
    void timeoutReturnsWithTheMutexHeld();
};

void TestFhWaitCondition::wakerTakesTheMutexWhileTheWaiterWaits_data()
{
    QTest::addColumn<int>("rounds");
    QTest::newRow("one-wake") << 1;
    // The same mutex handed over again and again, as the tiler's level
    // writer does once per finished tile.
    QTest::newRow("many-wakes") << 200;
}

void TestFhWaitCondition::wakerTakesTheMutexWhileTheWaiterWaits()
{
    QFETCH(int, rounds);
    QMutex mutex;
    QWaitCondition changed;
    int posted = 0; // guarded by mutex
    bool timedOut = false;
    bool heldAfterWait = true;
    // A thread of our own, not a QThread: TSan then sees the waker's stack
    // without a Qt frame, which the suppressions for Qt's hand-overs match.
    std::thread waker;
    {
        QMutexLocker lock(&mutex);
        waker = std::thread([&] {
            for (int i = 0; i < rounds; ++i) {
                QMutexLocker wakerLock(&mutex);
                ++posted;
                changed.wakeAll();
            }
        });
        while (posted < rounds && !timedOut) {
            timedOut = !FhWaitCondition::wait(changed, &mutex, 30000) && posted < rounds;
            // Held again: the waker cannot get it meanwhile.
            heldAfterWait = heldAfterWait && !mutex.tryLock();
        }
    }
    waker.join();
    QVERIFY(!timedOut);
    QVERIFY(heldAfterWait);
    QCOMPARE(posted, rounds);
}

void TestFhWaitCondition::timeoutReturnsWithTheMutexHeld()
{
    QMutex mutex;
    QWaitCondition never;
    QMutexLocker lock(&mutex);
    QVERIFY(!FhWaitCondition::wait(never, &mutex, 20));
    QVERIFY(!mutex.tryLock());
}

QTEST_GUILESS_MAIN(TestFhWaitCondition)
#include "tst_fhwaitcondition.moc"
