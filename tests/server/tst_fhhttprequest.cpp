#include "fhhttprequest.h"
#include "fhhttpserverhandler.h"

#include <QHostAddress>
#include <QTest>

class TestFhHttpRequest : public QObject
{
    Q_OBJECT
private slots:
    void head_data();
    void head();
    void headEndsOnlyOnCrLf();
    void formBody_data();
    void formBody();
    void loopbackPeer_data();
    void loopbackPeer();
    void hostOfHostHeader_data();
    void hostOfHostHeader();
    void statusHeader_data();
    void statusHeader();
    void postFormAnswerEscapesFields();
};

using Params = QMap<QString, QString>;

void TestFhHttpRequest::head_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Params>("params");
    QTest::addColumn<qint64>("rangeStart");
    QTest::addColumn<qint64>("rangeEnd");

    QTest::newRow("get-query-and-open-range")
        << QByteArray("GET /abc/x.jpg?size=2 HTTP/1.1\r\nRange: bytes=100-\r\n\r\n") << "GET" << "/abc/x.jpg"
        << Params{{"size", "2"}} << qint64(100) << qint64(0);
    QTest::newRow("suffix-range-reads-as-start-0")
        << QByteArray("GET /a HTTP/1.1\r\nRange: bytes=-500\r\n\r\n") << "GET" << "/a" << Params{} << qint64(0) << qint64(500);
    QTest::newRow("range-without-blank-not-recognised")
        << QByteArray("GET /a HTTP/1.1\r\nRange:bytes=0-99\r\n\r\n") << "GET" << "/a" << Params{} << qint64(-1) << qint64(0);
    QTest::newRow("repeated-name-keeps-last")
        << QByteArray("GET /p?x=1&x=2 HTTP/1.1\r\n\r\n") << "GET" << "/p" << Params{{"x", "2"}} << qint64(-1) << qint64(0);
    QTest::newRow("head-method")
        << QByteArray("HEAD /q HTTP/1.1\r\n\r\n") << "HEAD" << "/q" << Params{} << qint64(-1) << qint64(0);
    QTest::newRow("escapes-decoded")
        << QByteArray("GET /a%20b/%2e%2e/c?n=%26 HTTP/1.1\r\n\r\n") << "GET" << "/a b/../c" << Params{{"n", "&"}}
        << qint64(-1) << qint64(0);
    QTest::newRow("options-not-a-method")
        << QByteArray("OPTIONS /a HTTP/1.1\r\n\r\n") << "" << "" << Params{} << qint64(-1) << qint64(0);
    QTest::newRow("range-with-garbage-end")
        << QByteArray("GET /a HTTP/1.1\r\nRange: bytes=0-99,50-149\r\n\r\n") << "GET" << "/a" << Params{} << qint64(0) << qint64(0);
    QTest::newRow("range-beyond-32-bits")
        << QByteArray("GET /a HTTP/1.1\r\nRange: bytes=5000000000-6000000000\r\n\r\n") << "GET" << "/a" << Params{}
        << qint64(5000000000LL) << qint64(6000000000LL);
}

void TestFhHttpRequest::head()
{
    QFETCH(QByteArray, lines);
    FhHttpRequestHead head;
    for (const QByteArray &line : lines.split('\n')) {
        if (!line.isEmpty())
            head.addLine(line + '\n');
    }
    QVERIFY(head.ended);
    QTEST(head.method, "method");
    QTEST(head.path, "path");
    QTEST(head.params, "params");
    QTEST(head.rangeStart, "rangeStart");
    QTEST(head.rangeEnd, "rangeEnd");
}

void TestFhHttpRequest::headEndsOnlyOnCrLf()
{
    FhHttpRequestHead head;
    head.addLine("GET / HTTP/1.1\n");
    head.addLine("\n");
    QVERIFY(!head.ended);
    head.addLine("Host: localhost:8080\r\n");
    QCOMPARE(head.host, QStringLiteral("localhost:8080"));
    head.addLine("\r\n");
    QVERIFY(head.ended);
}

void TestFhHttpRequest::formBody_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Params>("fields");
    QTest::newRow("plus-escape-and-bare-piece")
        << QByteArray("a=1+2&b=%26&flag") << Params{{"a", "1 2"}, {"b", "&"}, {"", "flag"}};
    QTest::newRow("value-keeps-later-equals") << QByteArray("k=a=b") << Params{{"k", "a=b"}};
    QTest::newRow("repeat-keeps-last") << QByteArray("k=1&k=2") << Params{{"k", "2"}};
    QTest::newRow("utf8") << QByteArray("n=%C3%A4") << Params{{"n", QString::fromUtf8("\xc3\xa4")}};
}

void TestFhHttpRequest::formBody()
{
    QFETCH(QByteArray, body);
    QTEST(FhHttpRequest::parseFormBody(body), "fields");
}

void TestFhHttpRequest::loopbackPeer_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("ipv4-loopback") << "127.0.0.1" << true;
    QTest::newRow("ipv4-loopback-net") << "127.3.2.1" << true;
    QTest::newRow("ipv6-loopback") << "::1" << true;
    QTest::newRow("mapped-loopback") << "::ffff:127.0.0.1" << true;
    QTest::newRow("lan") << "192.168.1.5" << false;
    QTest::newRow("mapped-lan") << "::ffff:10.0.0.2" << false;
}

void TestFhHttpRequest::loopbackPeer()
{
    QFETCH(QString, address);
    QTEST(FhHttpRequest::isLoopbackPeer(QHostAddress(address)), "loopback");
}

void TestFhHttpRequest::hostOfHostHeader_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("host");
    QTest::newRow("name-and-port") << "LocalHost:8080" << "localhost";
    QTest::newRow("ipv4") << "127.0.0.1" << "127.0.0.1";
    QTest::newRow("ipv6-bracketed") << "[::1]:443" << "::1";
    QTest::newRow("trailing-dot") << "localhost." << "localhost";
    QTest::newRow("foreign") << "evil.example:80" << "evil.example";
}

void TestFhHttpRequest::hostOfHostHeader()
{
    QFETCH(QString, value);
    QTEST(FhHttpRequest::hostOfHostHeader(value), "host");
}

void TestFhHttpRequest::statusHeader_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray tail = "Connection: close\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n\r\n";
    QTest::newRow("200") << 200 << ("HTTP/1.1 200 OK\r\n" + tail);
    QTest::newRow("403") << 403 << ("HTTP/1.1 403 Not Allowed\r\n" + tail);
    QTest::newRow("other") << 303 << ("HTTP/1.1 303 Unknown\r\n" + tail);
}

void TestFhHttpRequest::statusHeader()
{
    QFETCH(int, code);
    FhHttpServerHandler handler;
    QTEST(handler.statusHeader(code, QStringLiteral("text/plain")), "expected");
}

void TestFhHttpRequest::postFormAnswerEscapesFields()
{
    FhHttpServerHandler handler;
    const QByteArray page = handler.postFormAnswer(QStringLiteral("https://example.org/cb?a=b c"),
                                                   {{"zeta", "z"}, {"alpha", "x' onload='evil()"}});
    QVERIFY(page.startsWith("HTTP/1.1 200 Ok\r\nConnection: close\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"
                            "<html><body><pre>\n<form action='https://example.org/cb?a=b%20c' method='POST' id='redir' name='redir'>"));
    // Fields in name order, quotes escaped so no attribute can be closed.
    const qsizetype alpha = page.indexOf("name='alpha' value='x&#39; onload=&#39;evil()'>");
    const qsizetype zeta = page.indexOf("name='zeta' value='z'>");
    QVERIFY(alpha > 0);
    QVERIFY(zeta > alpha);
    QVERIFY(page.contains("<input type='hidden' name='fh_halvora_version' value='Halvora 7.0.7/20014'></form></pre></body></html>\n"
                          "<script type='text/javascript'>document.redir.submit();</script>\n"));
    QVERIFY(!page.contains("x' onload"));
}

QTEST_GUILESS_MAIN(TestFhHttpRequest)
#include "tst_fhhttprequest.moc"
