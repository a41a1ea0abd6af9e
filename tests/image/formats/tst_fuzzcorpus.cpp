#include "../../support/corpustestsupport.h"
#include "../fuzz/fuzzimagecodecs.h"
#include "../fuzz/fuzzrawreaders.h"

#include <QDir>
#include <QtTest>

// Replays the fuzz corpora (seed files and inputs that once crashed or hung a
// reader) through the TIFF and PSD/PSB readers, the JPEG, PNG and OpenEXR
// codecs and the raw and ".kro" readers: every input must come back, whatever
// the readers make of it.
class TestFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/image/fuzz")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzImageReaders::run(CorpusTest::read(path));
    }

    // The corpora of the JPEG, PNG and OpenEXR targets, each through its codec.
    void replaysCodecs_data()
    {
        QTest::addColumn<int>("codec");
        QTest::addColumn<QString>("path");
        using FuzzImageCodecs::Codec;
        for (Codec codec : {Codec::Jpeg, Codec::Png, Codec::Exr}) {
            const QDir dir(QStringLiteral(HALVORA_TEST_DATA "/") + QLatin1String(FuzzImageCodecs::corpusFolder(codec)));
            const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
            QVERIFY2(!files.isEmpty(), qPrintable(dir.path()));
            for (const QFileInfo &info : files)
                QTest::newRow(qPrintable(dir.dirName() + QLatin1Char('/') + info.fileName()))
                    << int(codec) << info.absoluteFilePath();
        }
    }
    void replaysCodecs()
    {
        QFETCH(int, codec);
        QFETCH(QString, path);
        FuzzImageCodecs::run(FuzzImageCodecs::Codec(codec), CorpusTest::read(path));
    }

    void replaysRawReaders_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/image/fuzz-raw")); }
    void replaysRawReaders()
    {
        QFETCH(QString, path);
        FuzzRawReaders::run(CorpusTest::read(path));
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
