// Replays the fuzz corpus of the movie reader (seed movies and inputs that
// once crashed or hung it): every input must come back, whatever the reader
// makes of it.

#include "fuzz/fuzzquicktime.h"

#include "fhenumtables.h"

#include <QDir>
#include <QtTest>

class TestQuickTimeCorpus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnumTables(); }
    void replays_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(HALVORA_TEST_DATA "/remap/quicktime-corpus"));
        const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QFileInfo &info : files)
            QTest::newRow(qPrintable(info.fileName())) << info.absoluteFilePath();
    }
    void replays()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        FuzzQuickTime::run(file.readAll());
    }
};

QTEST_MAIN(TestQuickTimeCorpus)
#include "tst_quicktimecorpus.moc"
