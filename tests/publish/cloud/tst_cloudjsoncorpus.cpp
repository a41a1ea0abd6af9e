#include "../../support/corpustestsupport.h"
#include "fuzz/fuzzcloudjson.h"

#include <QtTest>

// Replays the fuzz corpus of the cloud client's JSON readers (seed replies
// and inputs that once failed them): every body is read as a token answer
// and as account and project records.
class tst_CloudJsonCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/publish/fuzz-cloud-json")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzCloudJson::run(CorpusTest::read(path));
    }
};

QTEST_GUILESS_MAIN(tst_CloudJsonCorpus)
#include "tst_cloudjsoncorpus.moc"
