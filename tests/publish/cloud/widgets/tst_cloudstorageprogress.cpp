// The storage bar of a cloud account: range and value in decimal megabytes,
// the chunk colour by how full the account is, the label and visibility.

#include "cloudstorageprogress.h"
#include "fhtext.h"
#include "uitestsupport.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QtTest>

// Each data row gives the bar a usage and a limit in bytes and reads the result back from the
// inner progress bar, its style sheet and the value label.
class tst_CloudStorageProgress : public QObject
{
    Q_OBJECT

private slots:
    // The colour changes strictly above a limit: 801 of 1000 is amber but exactly 800 still blue,
    // 950 is red but exactly 900 still amber. In the two hidden rows the other columns are not
    // checked.
    void setStorage_data()
    {
        QTest::addColumn<qint64>("usage");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("visible");
        const qint64 mb = 1000000;
        QTest::newRow("950-of-1000-red") << 950 * mb << 1000 * mb << 1000 << 950 << "#b8382c" << true;
        QTest::newRow("exactly-90-percent-amber") << 900 * mb << 1000 * mb << 1000 << 900 << "#efb31c" << true;
        QTest::newRow("exactly-80-percent-blue") << 800 * mb << 1000 * mb << 1000 << 800 << "#5892e4" << true;
        QTest::newRow("just-above-80-amber") << 801 * mb << 1000 * mb << 1000 << 801 << "#efb31c" << true;
        QTest::newRow("above-limit-full-red") << 1500 * mb << 1000 * mb << 1000 << 1000 << "#b8382c" << true;
        // Both numbers are cut, not rounded: 1999999 bytes give 1 and 5999999 give 5.
        QTest::newRow("bytes-truncate-to-mb") << 1999999LL << 5999999LL << 5 << 1 << "#5892e4" << true;
        QTest::newRow("limit-0-hidden") << 10 * mb << 0LL << 0 << 0 << "#b8382c" << false;
        QTest::newRow("negative-limit-hidden") << 10 * mb << -1LL << 0 << 0 << "#b8382c" << false;
    }

    void setStorage()
    {
        QFETCH(qint64, usage);
        QFETCH(qint64, limit);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, colour);
        QFETCH(bool, visible);
        QWidget window;
        auto *bar = new CloudStorageProgress(true, &window);
        window.show();
        // The window is shown already, so the bar must keep itself hidden until it has been given
        // a storage.
        QVERIFY(!bar->isVisible());
        bar->setStorage(usage, limit);
        QCOMPARE(bar->isVisible(), visible);
        if (!visible)
            return;
        QCOMPARE(bar->bar()->minimum(), 0);
        QCOMPARE(bar->bar()->maximum(), maximum);
        QCOMPARE(bar->bar()->value(), value);
        QVERIFY2(bar->bar()->styleSheet().contains("QProgressBar::chunk {background: " + colour + ";"),
                 qPrintable(bar->bar()->styleSheet()));
        QVERIFY(bar->bar()->styleSheet().startsWith("QProgressBar { border: none; border-radius: 5px; text-align: center; }"));
        // Usage first, the true usage even above the limit.
        QCOMPARE(bar->valueLabel()->text(), formatSize(usage) + " / " + formatSize(limit));
        QVERIFY(FhTest::labelTexts(bar).contains("Storage:"));
        FhTest::saveScreenshot(bar, QStringLiteral("cloudstorageprogress-") + QTest::currentDataTag());
    }

    void labelLeftToTheOwner()
    {
        QWidget window;
        auto *bar = new CloudStorageProgress(false, &window);
        // The storage is set before the window is shown; the bar must then appear together with
        // its window.
        bar->setStorage(1, 10000000);
        window.show();
        QVERIFY(bar->isVisible());
        // An index of -1 means that the label is not in the layout. It still exists with its text,
        // so the owner can place it elsewhere.
        QCOMPARE(bar->layout()->indexOf(bar->storageLabel()), -1);
        QCOMPARE(bar->storageLabel()->text(), QStringLiteral("Storage:"));
    }
};

QTEST_MAIN(tst_CloudStorageProgress)
#include "tst_cloudstorageprogress.moc"
