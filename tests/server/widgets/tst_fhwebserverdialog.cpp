/*
 * Tests the web server window through real loopback connections: its start-up, the folders and
 * packages it serves, its log, restart, speed limit and the live reload of open pages over
 * WebSocket. Tests build their own window, read its servers' ports and then act as a browser page
 * (Page), as a client that sends raw bytes (RawClient) or as a user who drops files. Results are
 * read from the window's log, its servers' path maps and what the clients receive. The temporary
 * folder and the isolated settings are shared by the tests; settings are cleared before each one,
 * and a test that needs a setting writes it before it builds the window.
 */
#include "fhasker.h"
#include "fhhttpserver.h"
#include "fhhttpserverhandler.h"
#include "fhservedorigin.h"
#include "fhstaticserving.h"
#include "fhwebserverdialog.h"
#include "fhwebsocket.h"
#include "fhwebsocketserver.h"
#include "../servertestsupport.h"
#include "uitestsupport.h"

#include <QDropEvent>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <atomic>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

using namespace FhServerTest;

namespace {

// A handler whose fixed answer shows which server, old or new, still has it.
class EchoHandler : public FhHttpServerHandler
{
public:
    bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &) override
    {
        // Returning false leaves the request to the server, so "/" still gets the server's own
        // index while this handler is installed.
        if (path != QLatin1String("/echo"))
            return false;
        socket->write(statusHeader(200, QStringLiteral("text/plain")) + "echo");
        socket->flush();
        return true;
    }
};

// A page's WebSocket as the injected script opens it.
struct Page {
    // The socket is also the context of the connections below, so they end with it. Their lambdas
    // hold this Page's address, so a Page has to stay where it was built.
    QWebSocket socket;
    QStringList texts;
    QList<QByteArray> binaries;
    bool closed = false; // the connection ended (a refused handshake closes it)
    explicit Page(const QString &origin = QString())
        : socket(origin)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString &t) { texts.append(t); });
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived, &socket, [this](const QByteArray &b) { binaries.append(b); });
        // Only a change to the unconnected state sets closed, and nothing resets it. A new socket
        // is unconnected too, but has had no change yet, so it does not count as refused.
        QObject::connect(&socket, &QWebSocket::stateChanged, &socket, [this](QAbstractSocket::SocketState state) {
            closed = closed || state == QAbstractSocket::UnconnectedState;
        });
    }
    // Waits at most ms for the handshake to end either way: open, or refused and closed.
    void settle(int ms)
    {
        // Testing the state for unconnected instead would end the wait at once if the connection
        // had not started.
        const auto ended = [this] { return closed || socket.state() == QAbstractSocket::ConnectedState; };
        // A timeout is no failure here: the caller checks the state it needs afterwards.
        static_cast<void>(QTest::qWaitFor(ended, ms));
    }
    bool open(int port)
    {
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        // The wait runs the event loop, which the window in this thread needs to answer the
        // handshake.
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
};

// A final client frame of the opcode, masked unless told otherwise.
QByteArray clientFrame(quint8 opcode, const QByteArray &payload, bool masked = true)
{
    // 0x80 is the final bit: opcode 0x9 gives the first byte 0x89.
    return webSocketClientFrame(quint8(0x80 | opcode), payload, masked);
}

// A WebSocket client on a plain blocking socket, for what a browser never
// sends: the handshake with the page's Origin, then raw frames.
struct RawClient {
    // Owned by this object and closed in the destructor; -1 means that no socket was made. A copy
    // would close the same descriptor twice.
    int fd = -1;
    ~RawClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // receiveBuffer: the kernel's receive buffer, small for a client that stops reading.
    bool open(quint16 port, const QByteArray &origin, int receiveBuffer = 0)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // This has to come before connect: the receive window that TCP agrees on is derived from
        // the buffer size at that time.
        if (receiveBuffer > 0)
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        // Five seconds for both directions: a server that stops reading or answering makes the
        // call fail instead of blocking the test for good.
        timeval timeout{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            return false;
        // The key and version complete the upgrade request; the Origin is the part that callers
        // choose, since the window judges a client by it.
        const QByteArray head = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                              + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: "
                              + origin + "\r\n\r\n";
        if (!send(head))
            return false;
        QByteArray answer;
        // Reads one byte at a time up to the blank line. A larger read could swallow the start of
        // the first frame, which readToEnd() is to return.
        while (!answer.contains("\r\n\r\n")) {
            char c;
            if (::recv(fd, &c, 1, 0) != 1)
                return false;
            answer.append(c);
        }
        // Only status 101 means that the connection now speaks WebSocket; a refusal with another
        // status gives false.
        return answer.startsWith("HTTP/1.1 101 ");
    }
    bool send(const QByteArray &bytes)
    {
        // A send may take only part of the bytes, so the loop goes on from where the last one
        // stopped. False can therefore mean that some bytes were sent.
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error. Without it SIGPIPE
            // would end the whole test program.
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }
    // Everything until the server closes (or the timeout).
    QByteArray readToEnd()
    {
        QByteArray all;
        char chunk[4096];
        for (;;) {
            // A close gives 0, an error or the timeout -1. Both end the reading, so the caller has
            // to judge from the bytes whether the server said goodbye.
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return all;
            all.append(chunk, n);
        }
    }
};

// Reads the log as plain text, one entry per line. An empty log gives one empty string, not an
// empty list.
QStringList logLines(const FhWebServerDialog &dialog)
{
    return dialog.logView()->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class TestFhWebServerDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void defaults();
    void busyPortFallsBackOnce();
    void addBasePath_data();
    void addBasePath();
    void addPackagePath();
    void drops();
    void onlyLocalEntriesAreServed_data();
    void onlyLocalEntriesAreServed();
    void requestsAreLogged();
    void logIsBounded();
    void restartKeepsHandlersAndRetiresOldServer();
    void speedBoxSetsBothServers();
    void liveReloadMessages();
    void protocolBreaksClose_data();
    void protocolBreaksClose();
    void unreadPongsAreBounded();
    void foreignOriginRefused_data();
    void foreignOriginRefused();
    void pageRegistersForItsOwnFolderOnly_data();
    void pageRegistersForItsOwnFolderOnly();

private:
    // Holds the served folders and, under "data", the TLS pair; it lives as long as the test
    // object, so folders made by one test are still there for the next.
    QTemporaryDir m_dir;
    // Made in initTestCase(), once the organization and application names are set, not when the
    // test object is built.
    std::unique_ptr<FhTest::IsolatedSettings> m_settings;
};

void TestFhWebServerDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The data folder and the names have to be set before the first window: the TLS pair is looked
    // for below them, and a default QSettings takes its place from the names.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_fhwebserverdialog"));
    m_settings = std::make_unique<FhTest::IsolatedSettings>();
    QDir().mkpath(m_dir.filePath("tour/sub"));
    QFile page(m_dir.filePath("tour/index.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head></head><body>tour</body></html>");
    // The copies below read the file from disk, so its bytes must be written out first.
    page.close();
    // The upper-case suffix is on purpose: addPackagePath() accepts it, while a drop treats the
    // file as an ordinary one.
    QFile::copy(m_dir.filePath("tour/index.html"), m_dir.filePath("tour/sub/pkg.FHPKG"));
    QFile::copy(m_dir.filePath("tour/index.html"), m_dir.filePath("tour/out.fhpkg"));
    // A second name for the same folder, to check that prefixes come from the canonical path.
    QVERIFY(QFile::link(m_dir.filePath("tour"), m_dir.filePath("tourlink")));
}

void TestFhWebServerDialog::init()
{
    // Ports, TLS or network settings of an earlier test would otherwise shape the next window, and
    // its recorded questions would be counted again.
    m_settings->clear();
    FhAsker::clearRecorded();
}

void TestFhWebServerDialog::defaults()
{
    // The start-up lines name the addresses and ports the servers got.
    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression(QStringLiteral("^Listening on 127\\.0\\.0\\.1 port [1-9][0-9]*$")));
    // Both expected messages are registered before the window is built, because its constructor
    // prints them. A message that never comes fails the test.
    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression(QStringLiteral("^WebSocket listening on 127\\.0\\.0\\.1 port [1-9][0-9]*$")));
    FhWebServerDialog dialog;
    FhHttpServer *server = dialog.server();
    QVERIFY(server && server->isListening());
    QCOMPARE(server->serverAddress().toString(), QStringLiteral("127.0.0.1"));
    QVERIFY(server->serverPort() != 0);
    // TLS is off unless the setting turns it on, as speedBoxSetsBothServers() does.
    QVERIFY(!dialog.sslServer());
    QCOMPARE(dialog.serverPort(), server->serverPort());
    const QString port = QString::number(server->serverPort());
    // One arg() call fills both places of %1, the link and its visible text.
    QCOMPARE(dialog.statusLabel()->text(),
             QStringLiteral("Address: <a href=\"http://127.0.0.1:%1/\">http://127.0.0.1:%1/</a><br>\n").arg(port));
    QVERIFY(logLines(dialog).contains(QStringLiteral("Listening on 127.0.0.1 port %1").arg(port)));
    QVERIFY(dialog.wsPort() > 0);
    QVERIFY(logLines(dialog).contains(QStringLiteral("WebSocket listening on 127.0.0.1 port %1").arg(dialog.wsPort())));
    QCOMPARE(dialog.webSocketServer()->serverName(), QStringLiteral("Fernhollow Preview Server"));
    QCOMPARE(dialog.localServerUrl("/x/"), QStringLiteral("http://localhost:%1/x/").arg(port));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Integrated Web Server"));
    QCOMPARE(dialog.speedBox()->specialValueText(), QStringLiteral("None"));
    // A start without trouble asks the user nothing.
    QVERIFY(FhAsker::recorded().isEmpty());

    dialog.addBasePath(m_dir.filePath("tour"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Once the window is shown, the start-up lines checked above and the line of the added folder
    // are gone: the log holds its heading alone.
    QCOMPARE(logLines(dialog), QStringList{QStringLiteral("Web server log")});
    FhTest::saveScreenshot(&dialog, QStringLiteral("server_webserverdialog"));
    dialog.close();
    QVERIFY(server->isListening()); // closing only hides the window
}

void TestFhWebServerDialog::busyPortFallsBackOnce()
{
    // Holds a port for the whole test. Port 0 lets the system choose a free one, so the test
    // depends on no fixed number.
    QTcpServer busy;
    QVERIFY(busy.listen(QHostAddress::LocalHost, 0));
    // Written before the window exists, since its constructor already starts to listen.
    QSettings().setValue("webserver/port", busy.serverPort());
    FhWebServerDialog dialog;
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    // The failed port is reported once; the switch to another port then works and brings no second
    // message.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().icon, FhAsker::Critical);
    QCOMPARE(asked.first().title, QStringLiteral("Integrated Web Server"));
    QVERIFY(asked.first().text.startsWith(QStringLiteral("Web Server Error: ")));
    const QStringList lines = logLines(dialog);
    const qsizetype error = lines.indexOf(QRegularExpression("^Error: .+"));
    QVERIFY(error >= 0);
    // mid(7) drops "Error: ", which is seven characters, so that the message and the log line must
    // give the same reason.
    QCOMPARE(asked.first().text, QStringLiteral("Web Server Error: ") + lines.at(error).mid(7));
    QVERIFY(dialog.serverPort() != busy.serverPort() && dialog.serverPort() != 0);
    // The line right after the error says "auto-port", which tells the chosen port from a
    // configured one.
    QCOMPARE(lines.at(error + 1), QStringLiteral("Listening on 127.0.0.1 auto-port %1").arg(dialog.serverPort()));
}

void TestFhWebServerDialog::addBasePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("served");
    // The same name "tour" is refused here and served two rows below: what differs is that it is
    // passed as a relative path.
    QTest::newRow("relative-refused") << "tour" << false;
    QTest::newRow("missing-refused") << "missing" << false;
    QTest::newRow("folder") << "tour" << true;
    QTest::newRow("symlink-gives-canonical-prefix") << "tourlink" << true;
}

void TestFhWebServerDialog::addBasePath()
{
    QFETCH(QString, path);
    QFETCH(bool, served);
    FhWebServerDialog dialog;
    // The row's name decides whether the path is passed as it stands or made absolute. Renaming
    // that row would turn it into a second "folder" row.
    const QString absolute = QByteArray(QTest::currentDataTag()) == "relative-refused" ? path : m_dir.filePath(path);
    const QString canonical = QFileInfo(m_dir.filePath("tour")).canonicalFilePath();
    // The folder is added twice: the second call must return the same prefix and, as the log check
    // below shows, write no second line.
    const QString first = dialog.addBasePath(absolute);
    const QString second = dialog.addBasePath(absolute);
    if (!served) {
        QVERIFY(first.isEmpty());
        QVERIFY(dialog.server()->basePaths().isEmpty());
        return;
    }
    // For the symlink row too, the prefix is computed from the folder it points to, so both names
    // lead to one address.
    QCOMPARE(first, FhStaticServing::prefixForPath(canonical));
    QCOMPARE(second, first);
    QCOMPARE(dialog.server()->basePaths().value(first), canonical);
    QCOMPARE(logLines(dialog).filter(QStringLiteral("New base path: ")),
             QStringList{QStringLiteral("New base path: %1 -> %2").arg(canonical, first)});
    // The folder is served under its prefix.
    const Answer a = get(dialog.serverPort(), '/' + first.toLatin1() + "~2h7x/index.html");
    // The requested address has "~2h7x" after the prefix and still reaches the folder;
    // requestsAreLogged() asks without such an ending.
    QCOMPARE(a.status, 200);
    QVERIFY(a.body.contains("tour"));
}

void TestFhWebServerDialog::addPackagePath()
{
    FhWebServerDialog dialog;
    const QString package = m_dir.filePath("tour/sub/pkg.FHPKG");
    // Two refusals, both answered with an empty prefix: a file that is no package, and a package
    // named without its folder.
    QCOMPARE(dialog.addPackagePath(m_dir.filePath("tour/index.html")), QString());
    QCOMPARE(dialog.addPackagePath(QStringLiteral("pkg.fhpkg")), QString());
    const QString prefix = dialog.addPackagePath(package);
    QCOMPARE(prefix, FhStaticServing::prefixForPath(package));
    // Adding a package again keeps its prefix but, unlike a folder, is logged as an update.
    QCOMPARE(dialog.addPackagePath(package), prefix);
    QCOMPARE(logLines(dialog).filter(QStringLiteral("package path: ")),
             (QStringList{QStringLiteral("New package path: %1 -> %2").arg(package, prefix),
                          QStringLiteral("Updated package path: %1 -> %2").arg(package, prefix)}));
    QCOMPARE(dialog.server()->packagePaths().value(prefix), package);
    // A package is listed in both maps, so code that goes through the base paths meets files as
    // well as folders.
    QCOMPARE(dialog.server()->basePaths().value(prefix), package);
}

void TestFhWebServerDialog::drops()
{
    FhWebServerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Both hand-made events only borrow this data, so it has to outlive them and is deleted at the
    // end by the test itself.
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(m_dir.filePath("tour/out.fhpkg")), QUrl::fromLocalFile(m_dir.filePath("tour/sub/pkg.FHPKG")),
                   QUrl::fromLocalFile(m_dir.filePath("tour/index.html"))});
    // As in a real drag, the enter event comes first and has to be accepted before the drop is
    // sent.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &drop);
    QVERIFY(drop.isAccepted());
    delete mime;
    const QString tour = QFileInfo(m_dir.filePath("tour")).canonicalFilePath();
    const QMap<QString, QString> packages = dialog.server()->packagePaths();
    // The lower-case suffix is a package; the upper-case one serves its folder.
    QCOMPARE(packages.values(), QStringList{m_dir.filePath("tour/out.fhpkg")});
    const QStringList folders = dialog.server()->basePaths().values();
    QVERIFY(folders.contains(tour + "/sub"));
    QVERIFY(folders.contains(tour));
}

void TestFhWebServerDialog::onlyLocalEntriesAreServed_data()
{
    // The entries of the dropped text/uri-list; %TOUR% is the tour folder's file URL.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("served"); // empty: the drag is refused
    QTest::newRow("web-address") << QStringList{"https://example.org/tour/"} << QStringList{};
    // A file URL may still name nothing: "file:" has an empty path, and must not end up as some
    // default folder.
    QTest::newRow("file-without-path") << QStringList{"file:"} << QStringList{};
    QTest::newRow("no-scheme") << QStringList{"tour/index.html"} << QStringList{};
    QTest::newRow("address-among-folders-left-out")
        << QStringList{"http://example.org/", "%TOUR%/sub", "%TOUR%/index.html"} << QStringList{"tour", "tour/sub"};
}

void TestFhWebServerDialog::onlyLocalEntriesAreServed()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, served);
    // Fully encoded, as an entry of a URI list has to be, even if the temporary folder's path
    // holds special characters.
    const QString tourUrl = QUrl::fromLocalFile(m_dir.filePath("tour")).toString(QUrl::FullyEncoded);
    for (QString &entry : entries)
        entry.replace("%TOUR%", tourUrl);
    FhWebServerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Taken before the drop, so that only folders added by it are compared.
    const QStringList before = dialog.server()->basePaths().values();
    const std::unique_ptr<QMimeData> mime = FhTest::uriListMime(entries);
    const FhTest::DropOutcome outcome = FhTest::dragAndDrop(&dialog, *mime);
    // The drag is accepted only if at least one entry can be served; a web address beside local
    // ones does not spoil it.
    QCOMPARE(outcome.entered, !served.isEmpty());
    QCOMPARE(outcome.dropped, !served.isEmpty());
    // Only the local folders of the drop, none made of an address.
    QStringList added;
    // Base paths are canonical, so they are made relative to the canonical temporary folder. With
    // a symlink in its path, the plain one would give names full of "..".
    for (const QString &folder : dialog.server()->basePaths().values())
        if (!before.contains(folder))
            added << QDir(QFileInfo(m_dir.path()).canonicalFilePath()).relativeFilePath(folder);
    // The map is ordered by prefix, not by folder; sorting gives the order in which the rows list
    // them.
    added.sort();
    QCOMPARE(added, served);
}

void TestFhWebServerDialog::requestsAreLogged()
{
    FhWebServerDialog dialog;
    const QString prefix = dialog.addBasePath(m_dir.filePath("tour"));
    const QString tour = QFileInfo(m_dir.filePath("tour")).canonicalFilePath();
    QCOMPARE(get(dialog.serverPort(), '/' + prefix.toLatin1() + "/index.html").status, 200);
    // The markup in this missing path must appear in the log letter for letter, not be taken as
    // formatting.
    QCOMPARE(get(dialog.serverPort(), '/' + prefix.toLatin1() + "/<b>nope").status, 404);
    // The answer may reach the client before its line is in the log, so the check is repeated for
    // a while.
    QTRY_VERIFY(logLines(dialog).contains(QStringLiteral("127.0.0.1 - GET /%1/index.html --> %2/index.html").arg(prefix, tour)));
    QTRY_VERIFY(logLines(dialog).contains(QStringLiteral("127.0.0.1 - GET /%1/<b>nope not found").arg(prefix)));
}

void TestFhWebServerDialog::logIsBounded()
{
    // Every request adds a line: the log keeps the last ones, each cut short.
    FhWebServerDialog dialog;
    // More than 60,000 characters with a line break inside: one message that could both fill the
    // log and pass for two entries.
    const QString longPath = QStringLiteral("127.0.0.1 - GET /") + QString(60 * 1024, QLatin1Char('a'))
                           + QStringLiteral("\nforged line");
    dialog.addLogMsg(longPath);
    // A thousand lines more than the log may hold, so the oldest must have been dropped, the long
    // one among them.
    for (int i = 0; i < FhWebServerDialog::maxLogLines + 1000; ++i)
        dialog.addLogMsg(QStringLiteral("127.0.0.1 - GET /x/%1 not found").arg(i));
    const QStringList lines = logLines(dialog);
    QCOMPARE(lines.size(), FhWebServerDialog::maxLogLines);
    // The counter starts at 0, so the last of maxLogLines + 1000 messages has the number
    // maxLogLines + 999.
    QCOMPARE(lines.last(), QStringLiteral("127.0.0.1 - GET /x/%1 not found").arg(FhWebServerDialog::maxLogLines + 999));
    QVERIFY(!lines.contains(longPath));

    // In the first window the long line has been pushed out by now; in a fresh one it is the last
    // line and its cut can be measured.
    FhWebServerDialog other;
    other.addLogMsg(longPath);
    const QString cut = logLines(other).last();
    QCOMPARE(cut.size(), FhWebServerDialog::maxLogLineChars);
    QVERIFY(cut.startsWith(QStringLiteral("127.0.0.1 - GET /aaa")));
    other.addLogMsg(QStringLiteral("127.0.0.1 - GET /a%0A\nforged line"));
    // A real line break becomes a space, so one message stays one line; the characters "%0A" are
    // kept as written and not decoded.
    QCOMPARE(logLines(other).last(), QStringLiteral("127.0.0.1 - GET /a%0A forged line"));
}

void TestFhWebServerDialog::restartKeepsHandlersAndRetiresOldServer()
{
    FhWebServerDialog dialog;
    EchoHandler handler;
    dialog.server()->addHandler(&handler);
    dialog.addBasePath(m_dir.filePath("tour"));
    // Becomes null when the old server is deleted, which makes the time of its end visible below.
    QPointer<FhHttpServer> old = dialog.server();
    // A connection that is still open when the restart comes.
    QTcpSocket pending;
    // Connects without sending a request, so the old server has something unfinished when it is
    // replaced.
    pending.connectToHost(QHostAddress::LocalHost, old->serverPort());
    QVERIFY(pending.waitForConnected(5000));
    // A connected client is not yet an accepted one: the restart must wait until the server counts
    // the connection, or nothing would hold the old server.
    QTRY_COMPARE(old->activeConnections(), 1);

    dialog.restartWebserver();
    QVERIFY(dialog.server() != old);
    // The window already uses a new server, while the old one lives on for its open connection.
    QVERIFY(!old.isNull());
    QVERIFY(logLines(dialog).contains(QStringLiteral("Restarting Server")));
    // The handler was added to the old server alone, so this answer shows that the restart handed
    // it on.
    const Answer echo = get(dialog.serverPort(), "/echo");
    QVERIFY(echo.raw.endsWith("echo"));
    const Answer index = get(dialog.serverPort(), "/");
    // Served folders are not handed on: the index lists none, though one was added before the
    // restart.
    QVERIFY(index.body.contains("No prefixes found.\n"));

    // The request goes over the connection made before the restart; the old server still answers
    // it, with the same handler.
    pending.write("GET /echo HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QTRY_VERIFY(pending.bytesAvailable() > 0 || pending.state() == QAbstractSocket::UnconnectedState);
    QVERIFY(pending.readAll().endsWith("echo"));
    // With its last connection finished the old server is deleted, but only when the event loop
    // gets to it.
    QTRY_VERIFY(old.isNull());
    // The handler was declared after the window and so is destroyed before it; the server must not
    // keep a pointer to it.
    dialog.server()->removeHandler(&handler);
}

void TestFhWebServerDialog::speedBoxSetsBothServers()
{
    // The folder of the TLS pair: the data folder from initTestCase(), then the organization's and
    // the application's name.
    const QString folder = m_dir.filePath("data/") + QCoreApplication::organizationName() + '/'
                         + QCoreApplication::applicationName() + "/sslserver";
    // The pair must be in place before the window starts, and only its owner may read and write
    // it.
    QVERIFY(makeTlsPair(folder, QFile::ReadOwner | QFile::WriteOwner));
    QSettings().setValue("webserver/enablessl", true);

    FhWebServerDialog dialog;
    QVERIFY(dialog.sslServer() && dialog.sslServer()->isListening());
    QVERIFY(logLines(dialog).contains(QStringLiteral("Ssl Listening on 127.0.0.1 port %1").arg(dialog.sslServer()->serverPort())));
    QVERIFY(dialog.statusLabel()->text().contains(
        QStringLiteral("Address (ssl): <a href=\"https://127.0.0.1:%1/\">").arg(dialog.sslServer()->serverPort())));
    QVERIFY(dialog.secureWebSocketServer() && dialog.secureWebSocketServer()->isListening());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.speedBox()->setFocus();
    // Two steps up bring the limit to 20. It must reach the plain server, the TLS server and the
    // stored setting alike.
    QTest::keyClick(dialog.speedBox(), Qt::Key_Up);
    QTest::keyClick(dialog.speedBox(), Qt::Key_Up);
    QCOMPARE(dialog.server()->speedLimit(), 20);
    QCOMPARE(dialog.sslServer()->speedLimit(), 20);
    QCOMPARE(QSettings().value("webserver/speedlimit").toInt(), 20);

    // A page served over TLS is told the TLS WebSocket port.
    const QString prefix = dialog.addBasePath(m_dir.filePath("tour"));
    const quint16 port = dialog.sslServer()->serverPort();
    // curl reports success as 0, so -1 cannot pass for it if the program never ran.
    int curlCode = -1;
    // The k option makes curl accept the test's own certificate, which no authority has signed.
    const QByteArray page = runProgram("curl", {"-sk", QStringLiteral("https://localhost:%1/%2/index.html").arg(port).arg(prefix)},
                                       30000, &curlCode);
    QCOMPARE(curlCode, 0);
    // The script added to the page contains the port to connect to. The plain WebSocket's port
    // would be wrong here, since a browser does not let an https page open a ws connection.
    QVERIFY2(page.contains("\":\" + \"" + QByteArray::number(dialog.secureWebSocketServer()->serverPort()) + "\""), page.constData());

    // That page registers over the TLS WebSocket and is told to reload.
    Page secure(QStringLiteral("https://localhost:%1").arg(port));
    // The test's certificate is its own: the page's browser has accepted it.
    QObject::connect(&secure.socket, &QWebSocket::sslErrors, &secure.socket, [&secure] { secure.socket.ignoreSslErrors(); });
    secure.socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1").arg(dialog.secureWebSocketServer()->serverPort())));
    QTRY_COMPARE_WITH_TIMEOUT(secure.socket.state(), QAbstractSocket::ConnectedState, 10000);
    secure.socket.sendTextMessage(R"({"action":"register","folder":"tls"})");
    QTRY_VERIFY(dialog.wsIsPrefixOpen(QStringLiteral("tls")));
    // The return value is the number of pages that got the message, which the tests use to count
    // registrations.
    QCOMPARE(dialog.wsSendAction(QStringLiteral("tls"), QStringLiteral("reload")), 1);
    QTRY_COMPARE(secure.texts, QStringList{R"({"action":"reload","prefix":"tls"})"});
    // Takes the pair away again, as the data folder is shared with the tests that follow.
    QDir(folder).removeRecursively();
}

void TestFhWebServerDialog::liveReloadMessages()
{
    FhWebServerDialog dialog;
    const QString origin = QStringLiteral("http://localhost:%1").arg(dialog.serverPort());
    Page tab1(origin), tab2(origin), other(QStringLiteral("http://127.0.0.1:%1").arg(dialog.serverPort()));
    QVERIFY(tab1.open(dialog.wsPort()));
    QVERIFY(tab2.open(dialog.wsPort()));
    QVERIFY(other.open(dialog.wsPort()));
    tab1.socket.sendTextMessage(R"({"action":"register","folder":"04zHnLxq"})");
    tab2.socket.sendTextMessage(R"({"action":"register","folder":"04zHnLxq"})");
    // Without a folder the page registers under the empty prefix, which a null QString finds as
    // well.
    other.socket.sendTextMessage(R"({"action":"register"})");
    QTRY_VERIFY(dialog.wsIsPrefixOpen("04zHnLxq") && dialog.wsIsPrefixOpen(QString()));
    // Prefixes are told apart by case: the same letters in capitals are another folder.
    QVERIFY(!dialog.wsIsPrefixOpen("04ZHNLXQ"));

    QCOMPARE(dialog.wsSendAction("04zHnLxq", "reload"), 2);
    QTRY_COMPARE(tab1.texts, QStringList{R"({"action":"reload","prefix":"04zHnLxq"})"});
    QTRY_COMPARE(tab2.texts, QStringList{R"({"action":"reload","prefix":"04zHnLxq"})"});
    QCOMPARE(dialog.wsSendAction("04zHnLxq", "goto", "/04zHnLxq~2h7x/index.html"), 2);
    // value(1) gives an empty string until the second message has come, where at(1) would stop the
    // program on a list that is still too short.
    QTRY_COMPARE(tab1.texts.value(1), QStringLiteral(R"({"action":"goto","prefix":"04zHnLxq","url":"/04zHnLxq~2h7x/index.html"})"));
    // Registered under the empty prefix, this page gets no message meant for a folder: empty does
    // not stand for all folders.
    QVERIFY(other.texts.isEmpty());

    // A status reply, junk and binary messages are ignored: nothing comes back.
    tab1.socket.sendTextMessage(R"({"status":"ok"})");
    tab1.socket.sendTextMessage("not json");
    other.socket.sendBinaryMessage(QByteArray("\x01\x02\x03", 3));
    // That nothing comes cannot be waited for, so the test gives an unwanted reply a fixed time to
    // show up.
    QTest::qWait(300);
    QVERIFY(other.binaries.isEmpty());
    QVERIFY(tab1.binaries.isEmpty());
    QCOMPARE(other.socket.state(), QAbstractSocket::ConnectedState);
    // Still two: the junk text has not cost the first tab its connection or its registration.
    QCOMPARE(dialog.wsSendAction("04zHnLxq", "reload"), 2);

    // A message far larger than any page sends ends its connection before
    // it is gathered; the others stay.
    Page big(origin);
    QVERIFY(big.open(dialog.wsPort()));
    big.socket.sendBinaryMessage(QByteArray(8 * 1024 * 1024, 'x'));
    // The long limit leaves time to push up to 8 MiB through the connection before the refusal is
    // seen.
    QTRY_COMPARE_WITH_TIMEOUT(big.socket.state(), QAbstractSocket::UnconnectedState, 20000);
    QVERIFY(big.binaries.isEmpty());
    QCOMPARE(big.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    QCOMPARE(dialog.wsSendAction("04zHnLxq", "reload"), 2);

    // A closed tab is forgotten.
    tab1.socket.close();
    // Each new try sends another reload to the pages that are left; that does no harm, as their
    // texts are not looked at again.
    QTRY_COMPARE(dialog.wsSendAction("04zHnLxq", "reload"), 1);
    tab2.socket.close();
    QTRY_VERIFY(!dialog.wsIsPrefixOpen("04zHnLxq"));

    // Open pages keep their registration across a restart.
    dialog.restartWebserver();
    // Lets the events that the restart has queued run, so the check sees the state after it and
    // not just before a disconnect.
    QTest::qWait(50);
    QVERIFY(dialog.wsIsPrefixOpen(QString()));
    // The page with the empty prefix never reconnected, and the message still finds it.
    QCOMPARE(dialog.wsSendJsonMessage(QString(), QJsonDocument(QJsonObject{{"action", "x"}})), 1);
}

void TestFhWebServerDialog::protocolBreaksClose_data()
{
    // RFC 6455: what a client frame must be, and the close code that ends a
    // connection whose client breaks it; nothing the frame says is acted on.
    QTest::addColumn<QByteArray>("frames");
    QTest::addColumn<int>("closeCode");
    // A valid registration: if a broken frame were acted on, its folder "unmasked" would show up
    // as open in protocolBreaksClose().
    const QByteArray registration(R"({"action":"register","folder":"unmasked"})");
    QTest::newRow("unmasked-text") << clientFrame(0x1, registration, false) << 1002;
    QTest::newRow("unmasked-ping") << clientFrame(0x9, "x", false) << 1002;
    QByteArray reserved = clientFrame(0x1, registration);
    // Sets the first reserved bit in a finished frame: 0x81 becomes 0xc1.
    reserved[0] = char(reserved.at(0) | 0x40);
    QTest::newRow("reserved-bit") << reserved << 1002;
    QTest::newRow("reserved-opcode") << clientFrame(0x3, registration) << 1002;
    QTest::newRow("long-ping") << clientFrame(0x9, QByteArray(200, 'p')) << 1002;
    QByteArray fragmentedPing = clientFrame(0x9, "p");
    // 0x09 is a ping without the final bit, and control frames must not be split.
    fragmentedPing[0] = char(0x09);
    QTest::newRow("fragmented-ping") << fragmentedPing << 1002;
    // Opcode 0 continues a message, but none has been started.
    QTest::newRow("continuation-first") << clientFrame(0x0, registration) << 1002;
    QTest::newRow("invalid-utf8") << clientFrame(0x1, QByteArray("\xc3\x28", 2)) << 1007;
    // A close frame's code and reason (RFC 6455, 7.4 and 8.1).
    QTest::newRow("close-without-code") << clientFrame(0x8, QByteArray()) << 1000;
    // The literal is split because a hex escape takes in all hex digits that follow: "\xe9bye"
    // would read the b as part of the number.
    QTest::newRow("close-going-away") << clientFrame(0x8, QByteArray("\x03\xe9" "bye", 5)) << 1000;
    QTest::newRow("close-one-byte") << clientFrame(0x8, QByteArray(1, '\x03')) << 1002;
    QTest::newRow("close-code-0") << clientFrame(0x8, QByteArray(2, '\0')) << 1002;
    QTest::newRow("close-code-1005") << clientFrame(0x8, QByteArray("\x03\xed", 2)) << 1002;
    // 0x1388 is 5000, just above the range that applications may use.
    QTest::newRow("close-code-5000") << clientFrame(0x8, QByteArray("\x13\x88", 2)) << 1002;
    QTest::newRow("close-invalid-utf8-reason") << clientFrame(0x8, QByteArray("\x03\xe8\xc3\x28", 4)) << 1007;
}

void TestFhWebServerDialog::protocolBreaksClose()
{
    QFETCH(QByteArray, frames);
    // What the window is handed by the connection, while it lives: once it
    // has ended, its registration is gone whatever the frames did. Connected
    // after the window's own slot, which has adopted the socket by then.
    QSet<FhWebSocket *> connections;
    // Declared before the window, like the set above, so both still exist while the window and its
    // sockets are torn down.
    QStringList delivered;
    FhWebServerDialog dialog;
    // Origin and port are read here and copied into the client's thread, so that thread never
    // touches the window.
    const QByteArray origin = "http://localhost:" + QByteArray::number(dialog.serverPort());
    const quint16 port = quint16(dialog.wsPort());
    connect(dialog.webSocketServer(), &FhWebSocketServer::newConnection, this, [&] {
        // The signal names no socket, so the sockets are looked up among the window's children;
        // the set keeps an earlier one from being connected twice, which would record its messages
        // twice.
        for (FhWebSocket *socket : dialog.findChildren<FhWebSocket *>()) {
            if (connections.contains(socket))
                continue;
            connections.insert(socket);
            connect(socket, &FhWebSocket::textMessageReceived, this,
                    [&](const QString &message) { delivered << message; });
            // Binary data is recorded as hex, so that one list can hold both kinds and a failure
            // stays readable.
            connect(socket, &FhWebSocket::binaryMessageReceived, this,
                    [&](const QByteArray &message) { delivered << QString::fromLatin1(message.toHex()); });
        }
    });
    // The client blocks in its calls, while the window needs this thread's event loop to answer,
    // so the two cannot share a thread.
    const QByteArray answer = offThread([=] {
        RawClient client;
        if (!client.open(port, origin))
            return QByteArray("no handshake");
        client.send(frames);
        return client.readToEnd();
    });
    // A close frame with the code, then the end of the connection.
    QVERIFY2(answer.size() >= 4 && quint8(answer.at(0)) == 0x88, answer.toHex().constData());
    // A server's frame is not masked, so the code stands openly in the third and fourth byte, high
    // byte first: 03 ea is 1002.
    QTEST(int(quint8(answer.at(2)) << 8 | quint8(answer.at(3))), "closeCode");
    // The frames were read before the close was sent; what they caused and
    // queued has run once the events waiting now are done.
    QCoreApplication::processEvents();
    QVERIFY(!dialog.wsIsPrefixOpen(QStringLiteral("unmasked")));
    // A frame that breaks the protocol is not acted on, even with the close
    // that follows it: none of it reached the window.
    QCOMPARE(connections.size(), 1);
    QCOMPARE(delivered, QStringList());
}

void TestFhWebServerDialog::unreadPongsAreBounded()
{
    // A local client with the page's Origin sends pings and never reads the
    // pongs: the window holds a few hundred KB for it at most, then closes
    // the connection, instead of queueing pongs without end.
    FhWebServerDialog dialog;
    const QByteArray origin = "http://localhost:" + QByteArray::number(dialog.serverPort());
    const quint16 port = quint16(dialog.wsPort());
    // Memory is judged by its growth from here, since the program's size at this point depends on
    // the tests run before.
    const qint64 before = residentKib();
    // Both values are shared with the sampling thread, hence atomic.
    std::atomic<qint64> peak{0};
    std::atomic<bool> done{false};
    std::thread sampler([&] {
        while (!done) {
            // Loading and storing in two steps is enough, as only this thread writes the peak.
            // Between two samples, 20 ms apart, a short rise can go unseen.
            peak = qMax(peak.load(), residentKib() - before);
            QThread::msleep(20);
        }
    });
    const qint64 sent = offThread([=] {
        RawClient client;
        // With a receive buffer of only 4 KiB, unread pongs soon stop fitting into the kernel and
        // pile up on the server's side.
        if (!client.open(port, origin, 4096))
            return qint64(-1);
        // 4,000,000 pings of 6 bytes at most, in batches; the server's close
        // makes a write fail.
        const QByteArray batch = clientFrame(0x9, QByteArray()).repeated(10000);
        qint64 pings = 0;
        // A batch is 10,000 frames of two header and four mask bytes, 60,000 bytes. One that fails
        // halfway is not counted, so the number is a lower bound.
        while (pings < 4000000 && client.send(batch))
            pings += 10000;
        return pings;
    });
    // The flag must be set before the join, which would otherwise wait forever. No check may
    // return earlier either: destroying a running std::thread ends the program.
    done = true;
    sampler.join();
    // -1 means that the handshake failed and nothing was tested.
    QVERIFY(sent >= 0);
    qInfo("pings sent before the server closed: %lld, peak growth %lld KiB", sent, peak.load());
    // Fewer than all pings means that a write failed, which is how the client notices the end of
    // the connection.
    QVERIFY2(sent < 4000000, QByteArray::number(sent).constData());
    // The peak is in KiB, so the bound is 32 MiB, well above what the window should hold, to leave
    // room for other use of memory.
    QVERIFY2(peak < 32 * 1024, QByteArray::number(peak.load()).constData());
}

void TestFhWebServerDialog::foreignOriginRefused_data()
{
    QTest::addColumn<bool>("localOnly");
    QTest::newRow("local-only") << true;
    QTest::newRow("reachable-from-network") << false;
}

void TestFhWebServerDialog::foreignOriginRefused()
{
    QFETCH(bool, localOnly);
    // Both rows expect the same refusals: opening the server to the network must not let in pages
    // of other origins.
    QSettings().setValue("webserver/localonly", localOnly);
    FhWebServerDialog dialog;
    // A client that names no origin is no page of this server either.
    Page anonymous;
    anonymous.socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(dialog.wsPort())));
    anonymous.settle(500);
    QVERIFY(anonymous.socket.state() != QAbstractSocket::ConnectedState);
    Page foreign(QStringLiteral("http://attacker.example"));
    foreign.socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(dialog.wsPort())));
    foreign.settle(500);
    QVERIFY(foreign.socket.state() != QAbstractSocket::ConnectedState);
    // The right host with the next port is still another origin, so the port has to be compared
    // too.
    Page otherPort(QStringLiteral("http://127.0.0.1:%1").arg(dialog.serverPort() + 1));
    otherPort.socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(dialog.wsPort())));
    otherPort.settle(500);
    QVERIFY(otherPort.socket.state() != QAbstractSocket::ConnectedState);
    // Last comes a page that must get in: it shows that the refusals above were not just a server
    // that answers nobody.
    Page own(QStringLiteral("http://localhost:%1").arg(dialog.serverPort()));
    QVERIFY(own.open(dialog.wsPort()));
}

void TestFhWebServerDialog::pageRegistersForItsOwnFolderOnly_data()
{
    // The page's origin ("A" and "B" the origins of two served folders,
    // "Z" one of no folder) and port (0: the server's), the folder it
    // registers for, and whether its reloads then reach it.
    QTest::addColumn<QString>("origin");
    QTest::addColumn<int>("portOffset");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("registered");
    QTest::newRow("own-folder") << "A" << 0 << "A" << true;
    QTest::newRow("other-folder") << "A" << 0 << "B" << false;
    // The counterpart of the row before: B can be registered for, just not by a page of A.
    QTest::newRow("other-folder-its-own") << "B" << 0 << "B" << true;
    QTest::newRow("origin-of-no-folder") << "Z" << 0 << "A" << false;
    QTest::newRow("name-that-is-no-label") << "evil" << 0 << "A" << false;
    // The host is right and only the port is one too high.
    QTest::newRow("own-folder-other-port") << "A" << 1 << "A" << false;
    // The shared host carries no folder's page: the server's own.
    QTest::newRow("shared-host") << "localhost" << 0 << "A" << true;
    // Listening on the loopback alone, the server serves no page under the
    // machine's other names.
    QTest::newRow("machine-name-on-a-local-only-server") << "machine" << 0 << "A" << false;
}

void TestFhWebServerDialog::pageRegistersForItsOwnFolderOnly()
{
    QFETCH(QString, origin);
    QFETCH(int, portOffset);
    QFETCH(QString, folder);
    QFETCH(bool, registered);
    FhWebServerDialog dialog;
    // The folders have to exist first, because addBasePath() refuses a missing one and would
    // return an empty prefix.
    QDir().mkpath(m_dir.filePath("a"));
    QDir().mkpath(m_dir.filePath("b"));
    // Maps the letters of the rows to real prefixes. "Z" gets a name that was never added to the
    // server.
    const QMap<QString, QString> prefixes = {{"A", dialog.addBasePath(m_dir.filePath("a"))},
                                             {"B", dialog.addBasePath(m_dir.filePath("b"))},
                                             {"Z", QStringLiteral("unserved")}};
    // A row's origin that matches none of the cases below, such as "localhost", is used as the
    // host name itself.
    QString host = origin;
    if (prefixes.contains(origin))
        host = QString::fromLatin1(FhServedOrigin::hostOf(prefixes.value(origin)));
    else if (origin == QLatin1String("evil"))
        host = QStringLiteral("evil.localhost");
    else if (origin == QLatin1String("machine"))
        host = QHostInfo::localHostName().toLower();
    if (host.isEmpty())
        QSKIP("this machine has no name");
    Page page(QStringLiteral("http://%1:%2").arg(host).arg(dialog.serverPort() + portOffset));
    // The connection always goes to the loopback address; the page's host appears only in its
    // Origin, so no name has to be resolved.
    page.socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(dialog.wsPort())));
    page.settle(3000);
    const QString prefix = prefixes.value(folder);
    // Sent even if the handshake was refused, so that every row takes the same path; on a closed
    // socket it reaches nobody.
    page.socket.sendTextMessage(QStringLiteral(R"({"action":"register","folder":"%1"})").arg(prefix));
    if (registered) {
        QTRY_VERIFY(dialog.wsIsPrefixOpen(prefix));
        QCOMPARE(dialog.wsSendAction(prefix, "reload"), 1);
        QTRY_COMPARE(page.texts.size(), 1);
        return;
    }
    // Until the server has said no: the handshake refused (the page closed)
    // or the registration refused (its line in the log).
    const QString refusal = QStringLiteral("Live reload of %1 refused").arg(prefix);
    // The result is dropped because the checks below decide. If neither sign of a refusal comes in
    // three seconds, they are still made.
    static_cast<void>(QTest::qWaitFor(
        [&] { return page.closed || !logLines(dialog).filter(refusal).isEmpty(); }, 3000));
    QVERIFY(!dialog.wsIsPrefixOpen(prefix));
    // Checked from both ends: the window reaches no page for the prefix, and the page itself has
    // received nothing.
    QCOMPARE(dialog.wsSendAction(prefix, "reload"), 0);
    QVERIFY(page.texts.isEmpty());
}

// The window is a widget, so the tests need the full application object and not the one without a
// GUI.
QTEST_MAIN(TestFhWebServerDialog)
#include "tst_fhwebserverdialog.moc"
