// The program's parallel loops: every call made once, whatever throws
// thrown again where the loop was called, loops inside loops, and the poll
// of a polled loop on the calling thread.
#include "fhparallel.h"

#include <QtTest>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

class tst_FhParallel : public QObject
{
    Q_OBJECT

    // Runs the loop and returns how often each call was made.
    static std::vector<int> calls(qsizetype count, int threads)
    {
        std::vector<std::atomic<int>> made(static_cast<size_t>(count));
        FhParallel::forEach(
            count, [&](qsizetype i) { made[size_t(i)].fetch_add(1); }, threads);
        std::vector<int> result;
        for (const std::atomic<int> &m : made)
            result.push_back(m.load());
        return result;
    }

private slots:
    void everyCallOnce_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<int>("threads");
        QTest::newRow("none") << qsizetype(0) << 0;
        QTest::newRow("one") << qsizetype(1) << 0;
        QTest::newRow("fewer-than-threads") << qsizetype(3) << 0;
        QTest::newRow("many") << qsizetype(100000) << 0;
        QTest::newRow("two-threads") << qsizetype(5000) << 2;
        QTest::newRow("the-caller-alone") << qsizetype(50) << 1;
    }

    void everyCallOnce()
    {
        QFETCH(qsizetype, count);
        QFETCH(int, threads);
        QCOMPARE(calls(count, threads), std::vector<int>(size_t(count), 1));
    }

    // A call that throws: the loop ends (the calls not begun are not made),
    // and what it threw comes out where the loop was called.
    void whatACallThrowsComesOut()
    {
        std::atomic<int> made{0};
        bool caught = false;
        try {
            FhParallel::forEach(100000, [&](qsizetype i) {
                made.fetch_add(1);
                if (i == 10)
                    throw std::runtime_error("the tenth");
            });
        } catch (const std::runtime_error &e) {
            caught = QByteArray(e.what()) == "the tenth";
        }
        QVERIFY(caught);
        QVERIFY(made.load() < 100000);
        // The pool serves the next loop as before.
        QCOMPARE(calls(1000, 0), std::vector<int>(1000, 1));
    }

    // Loops inside the calls of a loop, as the tiles of each face's levels.
    void loopsInsideLoops()
    {
        std::vector<std::atomic<int>> made(64 * 64);
        FhParallel::forEach(64, [&](qsizetype i) {
            FhParallel::forEach(64, [&](qsizetype j) { made[size_t(i * 64 + j)].fetch_add(1); });
        });
        for (const std::atomic<int> &m : made)
            QCOMPARE(m.load(), 1);
    }

    // The polled loop calls its poll on the calling thread, between its own
    // calls and while it waits for the others.
    void pollRunsOnTheCallingThread()
    {
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> polls{0};
        std::atomic<bool> elsewhere{false};
        std::atomic<int> made{0};
        FhParallel::forEachPolled(
            200,
            [&](qsizetype) {
                made.fetch_add(1);
                QThread::usleep(200);
            },
            [&] {
                polls.fetch_add(1);
                if (std::this_thread::get_id() != caller)
                    elsewhere = true;
            });
        QCOMPARE(made.load(), 200);
        QVERIFY(polls.load() > 0);
        QVERIFY(!elsewhere.load());
    }
};

QTEST_GUILESS_MAIN(tst_FhParallel)
#include "tst_fhparallel.moc"
