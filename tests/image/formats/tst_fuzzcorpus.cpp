#include "../fuzz/fuzzimagereaders.h"

#include <QDir>
#include <QtTest>

// Replays the fuzz corpus (seed files and inputs that once crashed or hung a
// reader) through the TIFF and PSD/PSB readers: every input must come back,
// whatever the readers make of it.
class TestFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replays_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(HALVORA_TEST_DATA "/image/fuzz"));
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
        FuzzImageReaders::run(file.readAll());
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
