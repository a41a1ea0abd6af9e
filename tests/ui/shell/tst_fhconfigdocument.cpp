// The configuration document: reading the built-in one, the "settings" rule,
// and downloaded copies served by a stand-in server on 127.0.0.1.

#include "fhconfigdocument.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Answers every request with one fixed HTTP response, then closes.
class StandInServer : public QTcpServer
{
public:
    explicit StandInServer(QByteArray response)
        : m_response(std::move(response))
    {
        // One newConnection signal can stand for several waiting connections, so the loop drains
        // the queue until nextPendingConnection() returns null. The handlers run from the event
        // loop, which the test drives while it waits for its reply.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write(m_response);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    QByteArray m_response;
};

// The length is counted in bytes from the body itself: {"settings":{}} gives "Content-Length: 15".
QByteArray httpOk(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\nConnection: close\r\n\r\n" + body;
}

// A value that is not an array turns into an empty one, so null and undefined both give an empty
// list.
QStringList mapTitles(const QJsonValue &maps)
{
    QStringList titles;
    for (const QJsonValue &map : maps.toArray())
        titles << map.toObject().value("title").toString();
    return titles;
}

} // namespace

// read() and readOnline() are told apart here: read() keeps the values in force when a text is
// unusable, while readOnline() goes back to the built-in document. Both take an empty "settings"
// object as a real answer that empties the document.
class TstFhConfigDocument : public QObject
{
    Q_OBJECT
private slots:
    void builtinDocument()
    {
        FhConfigDocument config;
        QVERIFY(config.value("default-maps").isNull()); // empty before reading
        QVERIFY(config.readLocal());
        const QJsonArray maps = config.value("default-maps").toArray();
        QCOMPARE(mapTitles(maps), (QStringList{"World Map", "World Map Topo"}));
        const QJsonObject road = maps.at(0).toObject();
        QCOMPARE(road.value("id").toString(), QStringLiteral("default/roadmap"));
        QVERIFY(road.value("url").toString().startsWith("https://"));
        QVERIFY(road.value("url").toString().endsWith("/world/{z}/{x}/{y}.png"));
        QVERIFY(road.value("url_hidpi").toString().endsWith("/world2x/{z}/{x}/{y}.png"));
        const QJsonObject topo = maps.at(1).toObject();
        QCOMPARE(topo.value("id").toString(), QStringLiteral("default/topo"));
        QVERIFY(topo.value("url").toString().endsWith("/topo/{z}/{x}/{y}.png"));
        QCOMPARE(topo.value("url_hidpi").toString(), QString());
        // Once a document is loaded, a key it lacks is undefined; null is what the empty document
        // gave at the start of this test.
        QVERIFY(config.value("unknown").isUndefined());
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("answer"); // value of "a" afterwards; "-" undefined, "null" null
        QTest::newRow("plain") << QByteArray(R"({"settings":{"a":"x"}})") << int(FhConfigDocument::Read) << "x";
        // The three leading bytes are the UTF-8 byte order mark. JSON allows no such text around
        // the object, so the row can succeed only if what lies outside the braces is dropped.
        QTest::newRow("text-around-braces")
            << QByteArray("\xEF\xBB\xBFjunk before {\"settings\":{\"a\":\"y\"}} and after\n")
            << int(FhConfigDocument::Read) << "y";
        QTest::newRow("other-keys-ignored") << QByteArray(R"({"other":1,"settings":{"a":"z"}})")
                                            << int(FhConfigDocument::Read) << "z";
        // An empty object still counts as settings: the old values go, and lookups answer null as
        // in a document that has read nothing.
        QTest::newRow("empty-settings-empties") << QByteArray(R"({"settings":{}})") << int(FhConfigDocument::Read)
                                                << "null";
        QTest::newRow("no-settings-keeps") << QByteArray(R"({"other":{"a":"w"}})")
                                           << int(FhConfigDocument::NoSettings) << "old";
        QTest::newRow("garbage-keeps") << QByteArray("{not json}") << int(FhConfigDocument::Invalid) << "old";
        QTest::newRow("no-braces-keeps") << QByteArray("nothing") << int(FhConfigDocument::Invalid) << "old";
        QTest::newRow("missing-key") << QByteArray(R"({"settings":{"b":1}})") << int(FhConfigDocument::Read) << "-";
    }
    void reading()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, result);
        QFETCH(QString, answer);
        FhConfigDocument config;
        // "old" is put in force first, so a row can show whether the second read() kept, replaced
        // or emptied it.
        QCOMPARE(config.read(R"({"settings":{"a":"old"}})"), FhConfigDocument::Read);
        QCOMPARE(int(config.read(text)), result);
        const QJsonValue value = config.value("a");
        if (answer == QLatin1String("-"))
            QVERIFY(value.isUndefined());
        else if (answer == QLatin1String("null"))
            QVERIFY(value.isNull());
        else
            QCOMPARE(value.toString(), answer);
    }

    void online_data()
    {
        QTest::addColumn<QByteArray>("response"); // empty: connection refused
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("emptied");
        const QStringList builtin{"World Map", "World Map Topo"};
        QTest::newRow("valid-replaces")
            << httpOk(R"({"settings":{"default-maps":[{"title":"Served Map","id":"s","url":"","url_hidpi":""}]}})")
            << QStringList{"Served Map"} << false;
        QTest::newRow("empty-settings-empties") << httpOk(R"({"settings":{}})") << QStringList() << true;
        // read() would keep "Stale" for such a text; a download without settings brings the
        // built-in maps back instead.
        QTest::newRow("no-settings-restores") << httpOk(R"({"version":2})") << builtin << false;
        QTest::newRow("garbage-restores") << httpOk("<html>proxy error</html>") << builtin << false;
        // The body is valid settings of 20 characters plus the newline, 21 in all, so the status
        // 500 is what must lead to the built-in maps, not a parse failure.
        QTest::newRow("server-error-restores")
            << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 21\r\nConnection: close\r\n\r\n"
                          R"({"settings":{"x":1}})" "\n")
            << builtin << false;
        QTest::newRow("refused-restores") << QByteArray() << builtin << false;
    }
    void online()
    {
        QFETCH(QByteArray, response);
        QFETCH(QStringList, titles);
        QFETCH(bool, emptied);
        StandInServer server(response);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The port has to be read while the server listens, since serverPort() returns 0 after
        // close().
        const quint16 port = server.serverPort();
        if (response.isEmpty())
            server.close(); // nothing listens there any more

        FhConfigDocument config;
        // Something else in force before, so a restore is visible.
        config.read(R"({"settings":{"default-maps":[{"title":"Stale"}]}})");
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/config.json").arg(port))));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        config.readOnline(reply);
        reply->deleteLater();
        // mapTitles() cannot tell null from an empty array, so the emptied case is checked on the
        // value itself.
        QCOMPARE(config.value("default-maps").isNull(), emptied);
        QCOMPARE(mapTitles(config.value("default-maps")), titles);
    }
};

QTEST_GUILESS_MAIN(TstFhConfigDocument)
#include "tst_fhconfigdocument.moc"
