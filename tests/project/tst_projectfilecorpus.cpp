#include "fuzz/fuzzprojectfile.h"

#include <QDir>
#include <QtTest>

// Replays the project reader's fuzz corpus (seed projects and inputs that once
// crashed or hung it): every input must come back, whatever the reader makes
// of it.
class tst_ProjectFileCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FuzzProjectFile::setUp(); }

    void replays_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(HALVORA_TEST_DATA "/project/fuzz"));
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
        FuzzProjectFile::run(file.readAll());
    }
};

QTEST_GUILESS_MAIN(tst_ProjectFileCorpus)
#include "tst_projectfilecorpus.moc"
