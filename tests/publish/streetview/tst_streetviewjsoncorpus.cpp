#include "../../support/corpustestsupport.h"
#include "fuzz/fuzzstreetviewjson.h"

#include <QtTest>

// Replays the fuzz corpus of the Street View clients' JSON readers (seed
// replies and inputs that once failed them): every body is read as photo,
// pose and place records, and what was read writes back the same, and as
// sign-in token and profile replies.
class tst_StreetViewJsonCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/publish/fuzz-streetview-json")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzStreetViewJson::run(CorpusTest::read(path));
    }
};

QTEST_GUILESS_MAIN(tst_StreetViewJsonCorpus)
#include "tst_streetviewjsoncorpus.moc"
