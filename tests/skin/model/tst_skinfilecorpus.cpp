#include "fuzz/fuzzskinfile.h"

#include <QDir>
#include <QtTest>

// Replays the skin reader's fuzz corpus (seed skins and inputs that once
// crashed or hung it): every input must come back, whatever the reader makes
// of it.
class tst_SkinFileCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FuzzSkinFile::setUp(); }

    void replays_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(HALVORA_TEST_DATA "/skin/fuzz"));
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
        FuzzSkinFile::run(file.readAll());
    }
};

QTEST_MAIN(tst_SkinFileCorpus)
#include "tst_skinfilecorpus.moc"
