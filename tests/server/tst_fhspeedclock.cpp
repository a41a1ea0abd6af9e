#include "fhspeedclock.h"

#include <QTest>

// Each row is a sequence of takes (time in ms, bytes available) and the bytes
// each take allows under one limit.
class TestFhSpeedClock : public QObject
{
    Q_OBJECT
private slots:
    void take_data();
    void take();
};

using Longs = QList<qint64>;

void TestFhSpeedClock::take_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<Longs>("timesMs");
    QTest::addColumn<Longs>("available");
    QTest::addColumn<Longs>("allowed");

    QTest::newRow("no-limit-takes-all") << qint64(0) << Longs{0, 0} << Longs{5000, 7000} << Longs{5000, 7000};
    QTest::newRow("first-take-starts-the-clock") << qint64(100000) << Longs{1000, 1000} << Longs{5000, 5000} << Longs{0, 0};
    QTest::newRow("allowance-is-elapsed-times-limit")
        << qint64(100000) << Longs{0, 50, 100} << Longs{100000, 100000, 100000} << Longs{0, 5000, 5000};
    QTest::newRow("small-piece-uses-its-time")
        // 1000 bytes at 100 kB/s use 10 ms: 2 ms later only 200 bytes are due.
        << qint64(100000) << Longs{0, 10, 12, 40} << Longs{1000, 1000, 1000, 100000} << Longs{0, 1000, 200, 2800};
    QTest::newRow("idle-forfeits-beyond-a-second")
        << qint64(100000) << Longs{0, 10000, 10000} << Longs{1000000, 1000000, 1000000} << Longs{0, 100000, 0};
    QTest::newRow("idle-small-pieces-cannot-burst")
        // After 10 s idle only one second's worth goes out, however it is cut.
        << qint64(1000) << Longs{0, 10000, 10000, 10000} << Longs{600, 600, 600, 600} << Longs{0, 600, 400, 0};
    QTest::newRow("high-limit-small-pieces")
        // 64 KiB at 100 MB/s is 655 us: three pieces need about 2 ms.
        << qint64(100000000) << Longs{0, 1, 1, 2} << Longs{65536, 65536, 65536, 65536} << Longs{0, 65536, 34500, 65536};
    QTest::newRow("large-product-stays-exact")
        << qint64(2000000000) << Longs{0, 1000} << Longs{4000000000LL, 4000000000LL} << Longs{0, 2000000000};
}

void TestFhSpeedClock::take()
{
    QFETCH(qint64, limit);
    QFETCH(Longs, timesMs);
    QFETCH(Longs, available);
    QFETCH(Longs, allowed);
    FhSpeedClock clock;
    Longs got;
    for (int i = 0; i < timesMs.size(); ++i)
        got.append(clock.take(timesMs.at(i) * 1000, available.at(i), limit));
    QCOMPARE(got, allowed);
}

QTEST_APPLESS_MAIN(TestFhSpeedClock)
#include "tst_fhspeedclock.moc"
