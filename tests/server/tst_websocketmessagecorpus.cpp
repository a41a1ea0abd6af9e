#include "../support/corpustestsupport.h"
#include "fuzz/fuzzwebsocketmessage.h"

#include <QtTest>

// Replays the fuzz corpus of the live-reload window's page messages (seed
// messages and inputs that once failed it): each is logged on one short line,
// and a registered folder comes back unchanged in reload and redirect messages.
class tst_WebSocketMessageCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/server/fuzz-websocket")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzWebSocketMessage::run(CorpusTest::read(path));
    }
};

QTEST_GUILESS_MAIN(tst_WebSocketMessageCorpus)
#include "tst_websocketmessagecorpus.moc"
