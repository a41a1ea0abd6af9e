#include "../../support/corpustestsupport.h"
#include "../fuzz/fuzzplayerconfig.h"

#include <QtTest>

// Replays the player configuration round trip's fuzz corpus (seed projects
// and inputs that once failed it): the HTML5 writer's configuration of every
// project reads back in the player's parser as Qt reads it.
class tst_PlayerConfigCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef HALVORA_NODE_PROGRAM
        QSKIP("built without Node.js");
#else
        QVERIFY(FuzzPlayerConfig::setUp(QStringLiteral(HALVORA_NODE_PROGRAM),
                                        QStringLiteral(HALVORA_PLAYER_CONFIG_READER),
                                        QStringLiteral(HALVORA_PLAYER_SOURCE)));
#endif
    }

    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/output/fuzz-playerconfig")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzPlayerConfig::run(CorpusTest::read(path));
    }
};

QTEST_GUILESS_MAIN(tst_PlayerConfigCorpus)
#include "tst_playerconfigcorpus.moc"
