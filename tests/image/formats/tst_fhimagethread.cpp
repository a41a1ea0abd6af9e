/*
 * Runs image jobs through startImageJob() and waitForImageJobs() and checks how rows are shared
 * out, how progress adds up, how a cancel ends the work and who deletes the jobs. startJobs()
 * builds heap jobs that record their rows in g_rows under g_rowsMutex and count their destructor
 * calls in g_deleted. The wait returns 0 for a finished run and -1 for a cancelled one, and the
 * tests look at the shared records only after it. The last tests use jobs on the stack, without
 * the pool, to check the filter settings and the real scaling job.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagescaler.h"
#include "fhimagethread.h"
#include "fhparallel.h"

#include <QMutex>
#include <QSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <atomic>

namespace {
std::atomic<int> g_deleted{0};
std::atomic<int> g_running{0};
QMutex g_rowsMutex;
// The mutex is needed while jobs run, since several of them append at once. The tests read the map
// without it after waitForImageJobs() has returned.
QMap<int, QList<int>> g_rows; // job number -> rows it produced

class RecordingJob : public FhImageThread
{
public:
    RecordingJob(int number, int sleepMs) : m_number(number), m_sleepMs(sleepMs) {}
    ~RecordingJob() override { g_deleted.fetch_add(1); }
    void run() override
    {
        g_running.fetch_add(1);
        // Rows are interleaved, not cut into blocks: with 3 jobs and 7 rows, job 1 starts at 1 and
        // steps by 3, giving 1 and 4. A job whose firstRow is past lastRow does nothing.
        for (int y = firstRow; y <= lastRow; y += rowStep) {
            // The stop is asked for before each row, so a cancelled job finishes at most the row
            // it is on.
            if (shouldStop())
                break;
            if (m_sleepMs > 0)
                QThread::msleep(m_sleepMs);
            QMutexLocker locker(&g_rowsMutex);
            g_rows[m_number].append(y);
            doneCount.fetch_add(1);
        }
        sawCancel = shouldStop();
        g_running.fetch_sub(1);
    }
    bool sawCancel = false;

private:
    int m_number;
    int m_sleepMs;
};

QList<FhImageThread *> startJobs(int n, int height, int sleepMs)
{
    QList<FhImageThread *> jobs;
    for (int k = 0; k < n; ++k) {
        auto *job = new RecordingJob(k, sleepMs);
        // The row range must be complete before startImageJob(), because a pool thread may enter
        // run() at once. The returned pointers are for waitForImageJobs(); the tests expect each
        // job to be deleted by the time it returns, so nobody may use or delete them afterwards.
        job->rowStep = n;
        job->lastRow = height - 1;
        job->firstRow = k;
        startImageJob(job);
        jobs.append(job);
    }
    return jobs;
}

using CodecTestSupport::CancelAt;
} // namespace

class TestFhImageThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CodecTestSupport::useTestSettings(QStringLiteral("tst_imagethread"));
    }
    void init()
    {
        // Qt Test calls init() before each data row too, so the exact deletion counts below start
        // from zero every time.
        g_rows.clear();
        g_deleted = 0;
    }

    void rowSplit_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<QList<int>>>("rows");
        QTest::newRow("one-job-does-every-row") << 1 << 5 << QList<QList<int>>{{0, 1, 2, 3, 4}};
        QTest::newRow("height-1-with-8-jobs-one-job-writes-the-row")
            << 8 << 1 << QList<QList<int>>{{0}, {}, {}, {}, {}, {}, {}, {}};
        QTest::newRow("every-row-exactly-once") << 3 << 7 << QList<QList<int>>{{0, 3, 6}, {1, 4}, {2, 5}};
    }

    void rowSplit()
    {
        QFETCH(int, jobs);
        QFETCH(int, height);
        QFETCH(QList<QList<int>>, rows);
        QCOMPARE(waitForImageJobs(startJobs(jobs, height, 0), FhProgressSPtr()), 0);
        // value() gives an empty list for a job that never got a row, which matches the {} entries
        // of the table.
        for (int k = 0; k < jobs; ++k)
            QCOMPARE(g_rows.value(k), rows.at(k));
        QCOMPARE(g_deleted.load(), jobs);
    }

    void progressIsSummed()
    {
        FhProgressSPtr progress(new FhProgress);
        // Four jobs of 10 rows each must add up to 40 in the one progress object.
        QCOMPARE(waitForImageJobs(startJobs(4, 40, 1), progress), 0);
        QCOMPARE(progress->value(), 40);
    }

    void cancellingStopsEveryJob()
    {
        FhProgressSPtr progress(new CancelAt(3));
        // Left alone, each job would sleep 2 ms for each of its 1000 rows, so the cancel arrives
        // long before the end.
        QCOMPARE(waitForImageJobs(startJobs(4, 4000, 2), progress), -1);
        QCOMPARE(g_running.load(), 0);
        QCOMPARE(g_deleted.load(), 4);
        int produced = 0;
        for (const QList<int> &r : std::as_const(g_rows))
            produced += int(r.size());
        QVERIFY(produced < 4000);
    }

    // With every pool thread busy the waiting thread runs the jobs itself;
    // the cancel still stops the one it is running within a few rows.
    void cancellingStopsAJobTheWaiterRuns()
    {
        FhParallel::runLater([] {});
        const int threads = FhParallel::startedThreads();
        // Shared: a blocker may still be leaving acquire() when the test ends.
        auto release = std::make_shared<QSemaphore>();
        auto busy = std::make_shared<QSemaphore>();
        for (int k = 0; k < threads; ++k)
            FhParallel::runLater([release, busy] {
                // Each blocker reports itself before it blocks, so taking `threads` permits proves
                // that all the blockers are running at the same moment.
                busy->release();
                release->acquire();
            });
        QVERIFY(busy->tryAcquire(threads, 10000));
        FhProgressSPtr progress(new CancelAt(3));
        const int result = waitForImageJobs(startJobs(4, 4000, 2), progress);
        // The pool threads are freed before the checks, since a failing QCOMPARE returns from the
        // test and would leave them blocked.
        release->release(threads);
        QCOMPARE(result, -1);
        QCOMPARE(g_deleted.load(), 4);
        int produced = 0;
        for (const QList<int> &r : std::as_const(g_rows))
            produced += int(r.size());
        QVERIFY2(produced < 20, qPrintable(QString::number(produced)));
    }

    void jobsTakeTheFilterSetting_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<float>("support");
        QTest::newRow("default-is-mitchell") << QVariant() << 2.0f;
        QTest::newRow("box") << QVariant(1) << 0.5f;
        QTest::newRow("lanczos3") << QVariant(14) << 3.0f;
        QTest::newRow("unknown-id-falls-back-to-cubic") << QVariant(99) << 2.0f;
    }

    void jobsTakeTheFilterSetting()
    {
        QFETCH(QVariant, id);
        QFETCH(float, support);
        setCurrentResamplingFilter(id.isValid() ? id.toInt() : 12);
        // Built after the filter is set, because the job has its kernel and support from
        // construction on. It lives on the stack, so autoDelete() must be false.
        RecordingJob job(0, 0);
        QCOMPARE(job.support, support);
        QVERIFY(job.kernel);
        QVERIFY(!job.autoDelete());
        setCurrentResamplingFilter(12);
    }

    // The real scaling job on a one-row destination split eight ways.
    void scaleJobsOnOneRow()
    {
        FhImageSPtr source(new FhImage(8, 4, 1, FhColorF(0.5f, 0.25f, 1.0f, 1.0f)));
        FhImage destination(4, 1, 1, FhColorF(0, 0, 0, 0));
        int rowsWritten = 0;
        for (int k = 0; k < 8; ++k) {
            ScaleThread job;
            job.source = source.data();
            job.destination = &destination;
            job.rowStep = 8;
            job.lastRow = 0;
            // The first rows run from 7 down to 0 while lastRow is 0, so seven jobs have an empty
            // range and only the last one writes.
            job.firstRow = 8 - 1 - k;
            job.run();
            rowsWritten += job.doneCount.load();
            QCOMPARE(job.doneCount.load(), job.firstRow == 0 ? 1 : 0);
        }
        QCOMPARE(rowsWritten, 1);
        QCOMPARE(destination.pixelArgb(2, 0) >> 24, 255u);
    }
};

QTEST_GUILESS_MAIN(TestFhImageThread)
#include "tst_fhimagethread.moc"
