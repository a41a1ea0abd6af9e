/*
 * Checks the parsing of request heads, Range values, form bodies and Host values, and the text of
 * built answers, by direct calls without a socket or a server. Each _data slot fills a table, and
 * Qt Test runs the slot of the same name once for every row. Heads go into FhHttpRequestHead line
 * by line and are compared field by field; the other parsers are called with the raw value. Each
 * test makes the objects it needs itself, so rows share no state and can run alone or in any
 * order.
 */
#include "fhhttprequest.h"
#include "fhhttprequesthead.h"
#include "fhhttpserverhandler.h"

#include <QHostAddress>
#include <QTest>

class TestFhHttpRequest : public QObject
{
    Q_OBJECT
private slots:
    void head_data();
    void head();
    void parseRange_data();
    void parseRange();
    void strictHead_data();
    void strictHead();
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
    // The values of a row must follow the order and the types of these columns. Qt Test stores a
    // bare string literal as a QString, so the byte columns need QByteArray spelled out.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("otherMethod");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QByteArray>("range"); // "kind first last"

    // An open range has no last byte: "bytes=100-" gives first 100 and leaves last at 0, and only
    // the kind tells this from a real end at 0.
    QTest::newRow("get-query-and-open-range")
        << QByteArray("GET /abc/x.jpg?size=2 HTTP/1.1\r\nHost: localhost\r\nRange: bytes=100-\r\n\r\n") << "GET" << QByteArray()
        << "/abc/x.jpg" << Params{{"size", "2"}} << QByteArray("from 100 0");
    // For a suffix, first holds the number of bytes wanted from the end, not a position.
    QTest::newRow("suffix-range")
        << QByteArray("GET /a HTTP/1.1\r\nHost: localhost\r\nRange: bytes=-500\r\n\r\n") << "GET" << QByteArray() << "/a" << Params{}
        << QByteArray("suffix 500 0");
    QTest::newRow("range-without-blank")
        << QByteArray("GET /a HTTP/1.1\r\nHost: localhost\r\nRange:bytes=0-99\r\n\r\n") << "GET" << QByteArray() << "/a" << Params{}
        << QByteArray("fromto 0 99");
    QTest::newRow("range-name-any-case")
        << QByteArray("GET /a HTTP/1.1\r\nHost: localhost\r\nrange: bytes=5-6\r\n\r\n") << "GET" << QByteArray() << "/a" << Params{}
        << QByteArray("fromto 5 6");
    QTest::newRow("repeated-name-keeps-last")
        << QByteArray("GET /p?x=1&x=2 HTTP/1.1\r\nHost: localhost\r\n\r\n") << "GET" << QByteArray() << "/p" << Params{{"x", "2"}}
        << QByteArray("none 0 0");
    QTest::newRow("head-method")
        << QByteArray("HEAD /q HTTP/1.1\r\nHost: localhost\r\n\r\n") << "HEAD" << QByteArray() << "/q" << Params{} << QByteArray("none 0 0");
    // Escapes are decoded after the query is split, so %26 ends up inside the value of n instead
    // of starting another pair. The path is decoded but not normalised: "%2e%2e" arrives as "..",
    // and users of path see it.
    QTest::newRow("escapes-decoded")
        << QByteArray("GET /a%20b/%2e%2e/c?n=%26 HTTP/1.1\r\nHost: localhost\r\n\r\n") << "GET" << QByteArray() << "/a b/../c"
        << Params{{"n", "&"}} << QByteArray("none 0 0");
    // A well-formed method other than GET, HEAD or POST goes to otherMethod, while method and path
    // stay empty. The head still ends here, though it is HTTP/1.1 without a Host line, which
    // strictHead_data expects to be refused for GET.
    QTest::newRow("options-is-another-method")
        << QByteArray("OPTIONS /a HTTP/1.1\r\n\r\n") << "" << QByteArray("OPTIONS") << "" << Params{}
        << QByteArray("none 0 0");
    // A first line that is no request line leaves both method fields empty, and the head still
    // ends. The blank after \x01 also ends that escape, which would otherwise take in following
    // hex digits.
    QTest::newRow("garbage-line-is-no-method")
        << QByteArray("\x16\x03\x01 x\r\n\r\n") << "" << QByteArray() << "" << Params{} << QByteArray("none 0 0");
    QTest::newRow("several-ranges-ignored")
        << QByteArray("GET /a HTTP/1.1\r\nHost: localhost\r\nRange: bytes=0-99,50-149\r\n\r\n") << "GET" << QByteArray() << "/a"
        << Params{} << QByteArray("none 0 0");
    // Both numbers are above 4294967295, so the range fields must hold 64-bit values.
    QTest::newRow("range-beyond-32-bits")
        << QByteArray("GET /a HTTP/1.1\r\nHost: localhost\r\nRange: bytes=5000000000-6000000000\r\n\r\n") << "GET" << QByteArray() << "/a"
        << Params{} << QByteArray("fromto 5000000000 6000000000");
}

namespace {
// Turns a range into one text, such as "fromto 0 99", so that a single column checks all three
// fields and a failure prints them together.
QByteArray describe(const FhByteRange &range)
{
    // Indexed by the integer value of kind: the words must stand in the order of the enumerators,
    // with suffix at 3. A new or moved kind needs its word here too, or the index picks the wrong
    // one or runs past the end.
    static const char *const kinds[] = {"none", "fromto", "from", "suffix"};
    return QByteArray(kinds[int(range.kind)]) + ' ' + QByteArray::number(range.first) + ' '
         + QByteArray::number(range.last);
}
} // namespace

void TestFhHttpRequest::head()
{
    QFETCH(QByteArray, lines);
    FhHttpRequestHead head;
    for (const QByteArray &line : lines.split('\n')) {
        // Splitting removes the newline, so it is put back for addLine. The empty piece after the
        // last newline is skipped, while the closing empty line survives as "\r" and ends the
        // head. A bare LF line would be lost here; strictHead cuts its lines in a way that keeps
        // it.
        if (!line.isEmpty())
            head.addLine(line + '\n');
    }
    QVERIFY(head.ended);
    QTEST(head.method, "method");
    QTEST(head.otherMethod, "otherMethod");
    QTEST(head.path, "path");
    QTEST(head.params, "params");
    QTEST(describe(head.range), "range");
}

void TestFhHttpRequest::parseRange_data()
{
    // RFC 9110, 14.1: what a Range value means; "none" is a value the
    // server ignores, answering with the whole file.
    QTest::addColumn<QByteArray>("value");
    // Written as describe() prints it. A value that is ignored must also leave both numbers at 0,
    // not just set the kind.
    QTest::addColumn<QByteArray>("range");
    QTest::newRow("first-last") << QByteArray("bytes=0-9") << QByteArray("fromto 0 9");
    QTest::newRow("zero-zero-is-one-byte") << QByteArray("bytes=0-0") << QByteArray("fromto 0 0");
    QTest::newRow("open-end") << QByteArray("bytes=10-") << QByteArray("from 10 0");
    QTest::newRow("suffix") << QByteArray("bytes=-500") << QByteArray("suffix 500 0");
    // The parser sees only the value and not the file size, so a suffix of zero bytes is still a
    // suffix here and not "none".
    QTest::newRow("suffix-zero-parses") << QByteArray("bytes=-0") << QByteArray("suffix 0 0");
    QTest::newRow("blanks-around") << QByteArray(" bytes = 1 - 2 ") << QByteArray("fromto 1 2");
    QTest::newRow("unit-any-case") << QByteArray("Bytes=1-2") << QByteArray("fromto 1 2");
    QTest::newRow("inverted") << QByteArray("bytes=500-100") << QByteArray("none 0 0");
    QTest::newRow("two-ranges") << QByteArray("bytes=0-9,20-29") << QByteArray("none 0 0");
    QTest::newRow("letters") << QByteArray("bytes=abc-def") << QByteArray("none 0 0");
    // Text after the dash that is no number must not be dropped, or this would pass for the open
    // range "5-".
    QTest::newRow("letters-after-start") << QByteArray("bytes=5-x") << QByteArray("none 0 0");
    QTest::newRow("no-dash") << QByteArray("bytes=5") << QByteArray("none 0 0");
    QTest::newRow("dash-only") << QByteArray("bytes=-") << QByteArray("none 0 0");
    // Qt's number conversion would accept "+5" as 5, so plain digits have to be demanded
    // separately.
    QTest::newRow("sign") << QByteArray("bytes=+5-9") << QByteArray("none 0 0");
    QTest::newRow("other-unit") << QByteArray("items=0-9") << QByteArray("none 0 0");
    QTest::newRow("no-unit") << QByteArray("0-9") << QByteArray("none 0 0");
    // The number is above 9223372036854775807, the largest signed 64-bit value; it must be
    // ignored, not wrapped or cut to the maximum.
    QTest::newRow("overflowing-number") << QByteArray("bytes=99999999999999999999-") << QByteArray("none 0 0");
}

void TestFhHttpRequest::parseRange()
{
    QFETCH(QByteArray, value);
    QTEST(describe(FhHttpRequest::parseRange(value)), "range");
}

void TestFhHttpRequest::strictHead_data()
{
    // RFC 9112: what a head may hold, and the host a request names. A
    // refused head is answered with its status instead, whatever came before.
    QTest::addColumn<QByteArray>("lines");
    // 0 stands for an accepted head, any other value is the status to answer with.
    QTest::addColumn<int>("refusal");
    // The host is checked for refused heads too: it shows what had been stored when the refusal
    // came, and is empty when nothing usable was.
    QTest::addColumn<QString>("host");
    QTest::newRow("host-with-blank") << QByteArray("GET / HTTP/1.1\r\nHost: evil.example\r\n\r\n") << 0 << "evil.example";
    QTest::newRow("host-without-blank") << QByteArray("GET / HTTP/1.1\r\nHost:evil.example\r\n\r\n") << 0
                                        << "evil.example";
    QTest::newRow("host-name-any-case") << QByteArray("GET / HTTP/1.1\r\nhOST:\tlocalhost:8080 \r\n\r\n") << 0
                                        << "localhost";
    QTest::newRow("tab-before-colon") << QByteArray("GET / HTTP/1.1\r\nHost\t: evil.example\r\n\r\n") << 400 << "";
    QTest::newRow("blank-before-colon") << QByteArray("GET / HTTP/1.1\r\nHost : evil.example\r\n\r\n") << 400 << "";
    // The second Host line causes the refusal and does not overwrite the first, so the host stays
    // "localhost".
    QTest::newRow("two-host-lines") << QByteArray("GET / HTTP/1.1\r\nHost: localhost\r\nHost: evil.example\r\n\r\n")
                                    << 400 << "localhost";
    QTest::newRow("absolute-target-names-the-host")
        << QByteArray("GET http://evil.example/x HTTP/1.1\r\nHost: localhost\r\n\r\n") << 0 << "evil.example";
    // The scheme is matched in any case, and the host comes out in lower case without its port
    // 8443.
    QTest::newRow("absolute-target-any-case")
        << QByteArray("GET HTTPS://Evil.Example:8443/x HTTP/1.1\r\nHost: localhost\r\n\r\n") << 0 << "evil.example";
    QTest::newRow("absolute-target-without-host") << QByteArray("GET http:///x HTTP/1.1\r\n\r\n") << 400 << "";
    QTest::newRow("request-line-inside-head")
        << QByteArray("GET /a HTTP/1.1\r\nHost: localhost\r\nGET /x HTTP/1.1\r\n\r\n") << 400 << "localhost";
    QTest::newRow("other-request-line-inside-head")
        << QByteArray("GET /a HTTP/1.1\r\nDELETE /b HTTP/1.1\r\n\r\n") << 400 << "";
    QTest::newRow("folded-line") << QByteArray("GET / HTTP/1.1\r\nX-A: 1\r\n  2\r\n\r\n") << 400 << "";
    QTest::newRow("line-without-colon") << QByteArray("GET / HTTP/1.1\r\nHost\r\n\r\n") << 400 << "";
    QTest::newRow("empty-name") << QByteArray("GET / HTTP/1.1\r\n: x\r\n\r\n") << 400 << "";
    QTest::newRow("cr-inside-value") << QByteArray("GET / HTTP/1.1\r\nHost: localhost\revil\r\n\r\n") << 400 << "";
    QTest::newRow("bare-lf-request-line") << QByteArray("GET / HTTP/1.1\n\n") << 400 << "";
    // RFC 9112, 2.2: empty lines before the request line are passed over,
    // a bare LF is not.
    QTest::newRow("empty-line-before-request-line") << QByteArray("\r\nGET / HTTP/1.1\r\nHost: localhost\r\n\r\n") << 0
                                                    << "localhost";
    QTest::newRow("empty-lines-before-request-line")
        << QByteArray("\r\n\r\nGET / HTTP/1.1\r\nHost: localhost\r\n\r\n") << 0 << "localhost";
    QTest::newRow("bare-lf-before-request-line") << QByteArray("\nGET / HTTP/1.1\r\n\r\n") << 400 << "";
    QTest::newRow("bare-lf-field-line") << QByteArray("GET / HTTP/1.1\r\nHost: localhost\n\r\n") << 400 << "";
    // RFC 9112, 3.2: HTTP/1.1 names its host; HTTP/1.0 knew no Host.
    QTest::newRow("http-1.1-without-host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << 400 << "";
    QTest::newRow("http-1.0-without-host") << QByteArray("GET / HTTP/1.0\r\n\r\n") << 0 << "";
    // HTTP/1.0 may leave Host out, as the row above shows, but a Host line that is present must
    // name something.
    QTest::newRow("empty-host") << QByteArray("GET / HTTP/1.0\r\nHost: \r\n\r\n") << 400 << "";
    QTest::newRow("port-naming-a-host") << QByteArray("GET / HTTP/1.1\r\nHost: localhost:evil.example\r\n\r\n") << 400
                                        << "";
    QTest::newRow("content-length-not-a-number")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400 << "";
    QTest::newRow("content-lengths-disagree")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n") << 400 << "";
}

void TestFhHttpRequest::strictHead()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, refusal);
    FhHttpRequestHead head;
    qsizetype at = 0;
    // Feeds one line at a time with its newline, and stops at the refusal or the end, so lines
    // after a refusal are not fed. Every row must end in a newline: without one indexOf gives -1
    // and at falls back to 0.
    while (at < lines.size() && !head.complete()) {
        const qsizetype end = lines.indexOf('\n', at);
        head.addLine(lines.mid(at, end - at + 1));
        at = end + 1;
    }
    QVERIFY(head.complete());
    QCOMPARE(head.refusal, refusal);
    // A refused head must not also count as ended, so exactly one of the two outcomes holds.
    QCOMPARE(head.ended, refusal == 0);
    // head.host may still carry a port, as in "localhost:8080", so it is compared only after
    // hostOfHostHeader has reduced it to the name.
    QTEST(FhHttpRequest::hostOfHostHeader(head.host), "host");
}

void TestFhHttpRequest::formBody_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Params>("fields");
    // The body is split at & before decoding, so %26 stays in b. A piece without an equals sign is
    // stored as a value under the empty name.
    QTest::newRow("plus-escape-and-bare-piece")
        << QByteArray("a=1+2&b=%26&flag") << Params{{"a", "1 2"}, {"b", "&"}, {"", "flag"}};
    QTest::newRow("value-keeps-later-equals") << QByteArray("k=a=b") << Params{{"k", "a=b"}};
    QTest::newRow("repeat-keeps-last") << QByteArray("k=1&k=2") << Params{{"k", "2"}};
    // Two escapes form one character: the bytes must be joined first and then read as UTF-8.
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
    // A socket listening on IPv6 and IPv4 together reports IPv4 peers in this mapped form, so the
    // inner address has to decide.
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
    // The colons inside the brackets belong to the address; only the one after the closing bracket
    // starts the port.
    QTest::newRow("ipv6-bracketed") << "[::1]:443" << "::1";
    QTest::newRow("trailing-dot") << "localhost." << "localhost";
    QTest::newRow("foreign") << "evil.example:80" << "evil.example";
    QTest::newRow("folder-origin") << "3034.LocalHost:8080" << "3034.localhost";
    QTest::newRow("empty-port") << "localhost:" << "localhost";
    // A value that names no host and port names none at all.
    QTest::newRow("port-naming-a-host") << "localhost:evil.example" << "";
    QTest::newRow("port-with-letters") << "localhost:8o" << "";
    QTest::newRow("port-past-65535") << "127.0.0.1:70000" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("port-only") << ":8080" << "";
    QTest::newRow("unclosed-bracket") << "[::1:80" << "";
    // Brackets may hold only an IPv6 address, so a name within them is rejected although the name
    // alone would pass.
    QTest::newRow("bracketed-name") << "[localhost]" << "";
    QTest::newRow("userinfo") << "user@localhost" << "";
    QTest::newRow("slash") << "localhost/x" << "";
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
    // A code without a known reason text keeps its number and gets "Unknown".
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
    // The fields are given out of name order and one value holds quotes, to show both the sorting
    // and the escaping below.
    const QByteArray page = handler.postFormAnswer(QStringLiteral("https://example.org/cb?a=b c"),
                                                   {{"zeta", "z"}, {"alpha", "x' onload='evil()"}});
    // Compared byte for byte: the reason reads "Ok" here but "OK" from statusHeader, and the blank
    // in the address becomes %20.
    QVERIFY(page.startsWith("HTTP/1.1 200 Ok\r\nConnection: close\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"
                            "<html><body><pre>\n<form action='https://example.org/cb?a=b%20c' method='POST' id='redir' name='redir'>"));
    // Fields in name order, quotes escaped so no attribute can be closed.
    const qsizetype alpha = page.indexOf("name='alpha' value='x&#39; onload=&#39;evil()'>");
    const qsizetype zeta = page.indexOf("name='zeta' value='z'>");
    QVERIFY(alpha > 0);
    // indexOf gives -1 for missing text, so together with the check above this proves that both
    // fields are present and alpha comes first.
    QVERIFY(zeta > alpha);
    // The version field closes the form, and the script after it submits by the form name "redir".
    // A change of the program's version has to be repeated here.
    QVERIFY(page.contains("<input type='hidden' name='fh_halvora_version' value='Halvora 7.0.7/20014'></form></pre></body></html>\n"
                          "<script type='text/javascript'>document.redir.submit();</script>\n"));
    // Searches the whole page, so an unescaped copy outside the field would fail too. The escaped
    // value does not match, as it has &#39; where this text has the quote.
    QVERIFY(!page.contains("x' onload"));
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestFhHttpRequest)
#include "tst_fhhttprequest.moc"
