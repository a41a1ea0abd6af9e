/*
 * Serves a temporary folder tree and a zip package through two in-process servers, one plain and
 * one over TLS, and checks what comes back over sockets. initTestCase builds the tree, the
 * prefixes and both servers once; the later slots share them and write paths with a leading /P or
 * /K, which target() turns into the prefixes of this run. Table-driven checks pair a _data slot
 * that names the rows with a slot that sends the requests and compares status, headers and body.
 * Files that must stay unserved hold the word SECRET, so one substring search finds their bytes
 * anywhere in an answer. cleanupTestCase waits until both servers have no open connection before
 * it deletes them.
 */
#include "fhhttpserver.h"
#include "fhlivereload.h"
#include "fhnativepath.h"
#include "fhservedorigin.h"
#include "fhserverpages.h"
#include "fhstaticserving.h"
#include "servertestsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSettings>
#include <QSslSocket>
#include <QUrl>
#include <QTemporaryDir>
#include <QTest>

#include <quazip.h>
#include <quazipfile.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FhServerTest;

// Folders and packages served over a real socket on 127.0.0.1. The fixture:
// root/tour (served), root/tour2 and root/outside with secrets that must
// never come back, symbolic links from the tour to the outside, and a package.
class TestFhStaticServing : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test slot and runs no test at all if a check in it fails,
    // so the others may rely on its files and servers. Each _data slot runs before the slot whose
    // name it extends.
    void initTestCase();
    void cleanupTestCase();
    void prefixForPath();
    void traversal_data();
    void traversal();
    void traversalWithCurl();
    void ranges_data();
    void ranges();
    void ifRange_data();
    void ifRange();
    void answers_data();
    void answers();
    void headSendsHeadersOnly();
    void listedNamesAreServedByTheirLinks_data();
    void listedNamesAreServedByTheirLinks();
    void injection_data();
    void injection();
    void foreignHostRefused();
    void origins_data();
    void origins();
    void fileIsNoFolder_data();
    void fileIsNoFolder();
    void packageRanges();
    void networkAccessManager();
    void swappedDuringRequests_data();
    void swappedDuringRequests();

private:
    // Takes a path relative to m_root. A failed check in here leaves only this helper, not the
    // slot that called it.
    void write(const QString &relative, const QByteArray &bytes);
    QByteArray target(const char *pattern) const;

    // Holds everything the tests put on disk, the settings and the TLS pair included, and removes
    // it when the test object goes.
    QTemporaryDir m_root;
    // Both servers are children of this object, yet cleanupTestCase deletes them by hand, so
    // neither pointer may be used after it.
    FhHttpServer *m_server = nullptr;
    FhHttpServer *m_tlsServer = nullptr;
    // The tour's path with all symbolic links resolved; the prefix is computed from exactly this
    // text, and answers() searches pages for it.
    QString m_tour;
    // Both prefixes are computed from paths in the temporary folder, so no test can write them out
    // as constants.
    QString m_prefix;
    QString m_packagePrefix;
    // The 1000 bytes of both tour/data.bin and the package entry images/t.jpg. The size is written
    // out in the range rows, so it must not change alone.
    QByteArray m_data;
};

// Opening for writing truncates, so a second call with the same name replaces the file.
// swappedDuringRequests relies on that when each of its rows writes the outside files again.
void TestFhStaticServing::write(const QString &relative, const QByteArray &bytes)
{
    const QString path = m_root.filePath(relative);
    // QFile creates no folders, so the parents come first: "tour/sub/pic.jpg" needs tour/sub to
    // exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed when the function returns, so the bytes are on their way to the system
    // before any request can ask for them.
    file.write(bytes);
}

// "P" stands for the tour's prefix and "K" for the package's.
QByteArray TestFhStaticServing::target(const char *pattern) const
{
    // Only the first two characters are replaced and the rest is kept byte for byte: "/P~x/../a"
    // becomes a slash, the prefix and "~x/../a". Percent signs and dots must reach the server as
    // the row wrote them.
    QByteArray t(pattern);
    if (t.startsWith("/P"))
        t = '/' + m_prefix.toLatin1() + t.mid(2);
    else if (t.startsWith("/K"))
        t = '/' + m_packagePrefix.toLatin1() + t.mid(2);
    // Anything that starts otherwise comes back unchanged, such as "/favicon.ico", an empty text,
    // or a whole request that begins with "GET".
    return t;
}

// The order matters: names, settings path and data folder are set before a server exists, the
// files exist before their paths are resolved, and the prefixes are registered before the servers
// listen.
void TestFhStaticServing::initTestCase()
{
    // These two names are also folders in the path handed to makeTlsPair below, so the strings
    // have to change together.
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_fhstaticserving"));
    QVERIFY(m_root.isValid());
    // Keeps the run away from the settings of the user who starts it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_root.filePath("settings"));
    // The TLS pair is looked up in the data folders: point them here.
    qputenv("XDG_DATA_HOME", m_root.filePath("data").toLocal8Bit());
    // The pair has to be in place before the TLS server is set up, whose certificate is checked
    // further down.
    QVERIFY(makeTlsPair(m_root.filePath("data/HalvoraTests/tst_fhstaticserving/sslserver"),
                        QFile::ReadOwner | QFile::WriteOwner));
    // The pattern repeats every 251 bytes, which divides none of the offsets in use, so a slice
    // cut at the wrong place differs from the right one: byte 100 is 100, byte 500 is 249 and byte
    // 990 is 237.
    for (int i = 0; i < 1000; ++i)
        m_data.append(char(i % 251));
    write("tour/data.bin", m_data);
    // Has two head ends on purpose, the second inside the body, so that injection() can tell the
    // first from a later one. The placeholder must come back as it stands.
    write("tour/index.html", "<html><head><title>t</title></head><body>${FH_PREFIX} </head></body></html>");
    // Without a head end there is no place for the script, so this page has to arrive unchanged.
    write("tour/plain.html", "<html><body>no head end</body></html>");
    // The same content as other.json below; only the folder differs, which is what the two cache
    // rows in answers_data() compare.
    write("tour/images/tiles.json", "{}");
    write("tour/other.json", "{}");
    write("tour/sub/a b.html", "<html></html>");
    write("tour/sub/pic.jpg", "\xff\xd8\xff\xe0");
    // A tour folder named with letters of any kind and URL delimiters.
    write(QStringLiteral("tour/Büro 日本 🏠 #1 50% & 'x'/index.html"), "<html><body>Küche</body></html>");
    // The letter after the last escape is no hex digit, so the escape ends there and the text that
    // follows stays text.
    write(QStringLiteral("tour/Büro 日本 🏠 #1 50% & 'x'/tiles/c_0/tile_0.jpg"), "\xff\xd8\xff\xe0tile-bytes");
    // A hidden file in a visible folder, next to a hidden folder and a hidden file at the top: the
    // rule has to hold at every depth.
    write("tour/sub/.hidden.html", "SECRET-HIDDEN");
    write("tour/.git/config", "SECRET-GIT");
    write("tour/.env", "SECRET-ENV");
    // The sibling's name starts with the served folder's name, so a check that merely compared the
    // beginning of the path text would let it through.
    write("tour2/secret.txt", "SECRET-SIBLING");
    write("outside/secret.txt", "SECRET-OUTSIDE");
    // The links are made with absolute targets. The first two lead out of the tour to a folder and
    // to a file that exist.
    QVERIFY(QFile::link(m_root.filePath("outside"), m_root.filePath("tour/link")));
    QVERIFY(QFile::link(m_root.filePath("outside/secret.txt"), m_root.filePath("tour/linkfile")));
    // gone.txt is never written, so this link names something that is both missing and outside;
    // the row for it expects the refusal, not "missing".
    QVERIFY(QFile::link(m_root.filePath("outside/gone.txt"), m_root.filePath("tour/dangling")));
    // The link's own name is not hidden and its target lies inside the tour, so only a look at the
    // resolved path finds the hidden folder.
    QVERIFY(QFile::link(m_root.filePath("tour/.git"), m_root.filePath("tour/gitlink")));

    const QString package = m_root.filePath("pkg.fhpkg");
    {
        // The block ends the life of the archive object, which closes it and writes the zip
        // directory. Without that the package would not be complete when the server reads it.
        QuaZip zip(package);
        QVERIFY(zip.open(QuaZip::mdCreate));
        // images/t.jpg repeats m_data so that ranges() can hold folder and package against the
        // same slices. There is no index.html, so a page at the package's root has to be made by
        // the server.
        const QList<QPair<QString, QByteArray>> entries = {
            {"halvora_player.js", "function halvoraPlayer(){}"}, {"skin.js", "function halvoraSkin(){}"},
            {"pano.xml", "<tour/>"}, {"images/t.jpg", m_data}, {".env", "SECRET-PACKAGED"}};
        for (const auto &entry : entries) {
            // An archive takes one open entry at a time; declared inside the loop, each entry is
            // closed before the next one opens.
            QuaZipFile file(&zip);
            QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)));
            file.write(entry.second);
        }
    }

    // Works only now that the folder exists, since the canonical path of a missing one is empty.
    // It also resolves links in the temporary path itself.
    m_tour = QFileInfo(m_root.filePath("tour")).canonicalFilePath();
    m_prefix = FhStaticServing::prefixForPath(m_tour);
    m_packagePrefix = FhStaticServing::prefixForPath(package);
    m_server = new FhHttpServer(this);
    m_server->setBasePath(m_prefix, m_tour);
    m_server->setBasePath(m_packagePrefix, package);
    // The package is registered twice under its prefix, as a base path and as a package; the tour
    // gets the first call only.
    m_server->setPackagePath(m_packagePrefix, package);
    // Port 0 lets the system pick a free port, so runs side by side do not collide. Tests ask
    // serverPort() for the number.
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_tlsServer = new FhHttpServer(this);
    m_tlsServer->setUseSsl(true);
    // This server knows the tour but not the package, which is why fileIsNoFolder() skips the /K
    // rows on it.
    m_tlsServer->setBasePath(m_prefix, m_tour);
    QVERIFY(!m_tlsServer->certificate().isNull());
    QVERIFY(m_tlsServer->listen(QHostAddress::LocalHost, 0));
}

// The QTRY macros keep the event loop running while they wait, so closing sockets can still be
// handled. If a count never reaches zero, the slot returns early and the servers go with their
// parent instead.
void TestFhStaticServing::cleanupTestCase()
{
    QTRY_COMPARE(m_server->activeConnections(), 0);
    QTRY_COMPARE(m_tlsServer->activeConnections(), 0);
    // Gone here, where Qt Test's watchdog still sees a wait that does not end.
    delete m_server;
    // A deleted child leaves its parent's list, so the test object does not delete it again; the
    // null makes a late use fail at once.
    m_server = nullptr;
    delete m_tlsServer;
    m_tlsServer = nullptr;
}

// The only place where a prefix is written out. The other tests compute theirs with the same
// function and would pass with any scheme, so this pair alone notices when the prefix of a given
// path changes.
void TestFhStaticServing::prefixForPath()
{
    QCOMPARE(FhStaticServing::prefixForPath(QStringLiteral("/home/user/tour/output")), QStringLiteral("04zHnLxq"));
}

void TestFhStaticServing::traversal_data()
{
    // In the folder rows a path that leads outside by dots, by a leading slash or through a link
    // expects 403, and a name that is missing or hidden inside expects 404. The package rows
    // expect 404 for both.
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("dot-dot-to-sibling") << QByteArray("/P/../tour2/secret.txt") << 403;
    QTest::newRow("encoded-dot-dot") << QByteArray("/P/%2e%2e/outside/secret.txt") << 403;
    // Decoded once, %252e is the name "%2e", which does not exist. A second decoding would turn it
    // into a dot and the row would no longer give 404.
    QTest::newRow("double-encoded-stays-a-name") << QByteArray("/P/%252e%252e/tour2/secret.txt") << 404;
    // A backslash separates nothing here, so the whole rest is one odd file name at the top of the
    // tour, and a missing one.
    QTest::newRow("backslashes-are-names") << QByteArray("/P/..\\..\\outside\\secret.txt") << 404;
    QTest::newRow("encoded-backslash") << QByteArray("/P/..%5c..%5coutside%5csecret.txt") << 404;
    // After the prefix and its slash the rest is "/etc/passwd". Joined to the folder as an
    // absolute path it would replace the folder, so it has to be refused.
    QTest::newRow("absolute-rest") << QByteArray("/P//etc/passwd") << 403;
    QTest::newRow("nul-cuts-nothing") << QByteArray("/P/linkfile%00.jpg") << 403;
    QTest::newRow("symlinked-folder-out") << QByteArray("/P/link/secret.txt") << 403;
    // A missing name behind the link answers as an existing one does, so
    // that nobody learns which files exist outside the folder.
    QTest::newRow("symlinked-folder-out-missing") << QByteArray("/P/link/nothing.txt") << 403;
    QTest::newRow("symlinked-folder-out-missing-deeper") << QByteArray("/P/link/no/such/file") << 403;
    QTest::newRow("dangling-link-out") << QByteArray("/P/dangling") << 403;
    QTest::newRow("missing-inside-is-404") << QByteArray("/P/sub/nothing.txt") << 404;
    QTest::newRow("symlinked-file-out") << QByteArray("/P/linkfile") << 403;
    // What follows the tilde belongs to the first segment, so the dots after it are judged just as
    // they are for the bare prefix.
    QTest::newRow("tilde-prefix-dot-dot") << QByteArray("/P~x/../../outside/secret.txt") << 403;
    QTest::newRow("package-dot-dot") << QByteArray("/K/../outside/secret.txt") << 404;
    // Hidden names are never served, however they are reached.
    QTest::newRow("dot-git-config") << QByteArray("/P/.git/config") << 404;
    QTest::newRow("dot-git-listing") << QByteArray("/P/.git/") << 404;
    QTest::newRow("dot-env") << QByteArray("/P/.env") << 404;
    QTest::newRow("encoded-dot-env") << QByteArray("/P/%2eenv") << 404;
    QTest::newRow("hidden-in-subfolder") << QByteArray("/P/sub/.hidden.html") << 404;
    // The dots stay inside the tour and lead back to its top, so this is no way out; the name they
    // end at is hidden, hence 404.
    QTest::newRow("hidden-after-dot-dot") << QByteArray("/P/sub/../.env") << 404;
    // Answers as a hidden name does, not as a link that leads out, because the target lies inside
    // the tour.
    QTest::newRow("link-into-hidden-folder") << QByteArray("/P/gitlink/config") << 404;
    // Other single names at the root show the index with 200, as answers_data() has it for
    // "/anything"; a hidden one must not.
    QTest::newRow("hidden-root-name") << QByteArray("/.env") << 404;
    QTest::newRow("hidden-package-entry") << QByteArray("/K/.env") << 404;
}

void TestFhStaticServing::traversal()
{
    QFETCH(QByteArray, path);
    const Answer a = get(m_server->serverPort(), target(path));
    QTEST(a.status, "status");
    // Searches the raw answer, so header lines count as well as the body.
    QVERIFY2(!a.raw.contains("SECRET"), a.raw.constData());
    // The usual first entry of a Unix password file, for the row that asks for one.
    QVERIFY(!a.raw.contains("root:"));
}

void TestFhStaticServing::traversalWithCurl()
{
    // A real client that sends the path as written.
    for (const char *path : {"/P/../tour2/secret.txt", "/P/link/secret.txt", "/P/%2e%2e/outside/secret.txt"}) {
        // The path goes in with the last arg() call because it may hold "%2e", which a later arg()
        // would take for a place marker and replace.
        const QString url = QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(QString::fromLatin1(target(path)));
        int code = -1;
        // Without --path-as-is curl resolves dot segments itself and the server would never see
        // them. -w prints the status after the body, so it stands at the very end of the output.
        const QByteArray out = runProgram(QStringLiteral("curl"), {"-s", "--path-as-is", "-w", "%{http_code}", url}, 30000, &code);
        QCOMPARE(code, 0);
        QVERIFY(out.endsWith("403"));
        QVERIFY(!out.contains("SECRET"));
    }
}

void TestFhStaticServing::ranges_data()
{
    // RFC 9110, 14: one range gives 206, one past the end 416, anything
    // ignored (several ranges, what does not parse, an inverted range) 200.
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    // start and length cut the expected body out of m_data: 0 and 1000 stand for the whole file, 0
    // and 0 for the empty body of a 416.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("none") << QByteArray() << 200 << QByteArray() << 0 << 1000;
    // Both ends of a range count, so 100 to 999 are 900 bytes.
    QTest::newRow("open-end") << QByteArray("bytes=100-") << 206 << QByteArray("bytes 100-999/1000") << 100 << 900;
    QTest::newRow("first-ten") << QByteArray("bytes=0-9") << 206 << QByteArray("bytes 0-9/1000") << 0 << 10;
    QTest::newRow("zero-zero-is-first-byte") << QByteArray("bytes=0-0") << 206 << QByteArray("bytes 0-0/1000") << 0 << 1;
    QTest::newRow("suffix-is-last-500") << QByteArray("bytes=-500") << 206 << QByteArray("bytes 500-999/1000") << 500 << 500;
    // A suffix longer than the file starts at 0. It remains a partial answer with 206 although all
    // the bytes are sent.
    QTest::newRow("suffix-longer-than-file") << QByteArray("bytes=-5000") << 206 << QByteArray("bytes 0-999/1000") << 0 << 1000;
    // The end is cut to the last byte, 999, which leaves 999 - 990 + 1 = 10 bytes.
    QTest::newRow("end-clamped") << QByteArray("bytes=990-2000") << 206 << QByteArray("bytes 990-999/1000") << 990 << 10;
    QTest::newRow("last-byte") << QByteArray("bytes=999-999") << 206 << QByteArray("bytes 999-999/1000") << 999 << 1;
    // The last valid offset is 999, so 1000 is the first that cannot be met. The answer then
    // carries only the size, after a star.
    QTest::newRow("start-past-end") << QByteArray("bytes=1000-") << 416 << QByteArray("bytes */1000") << 0 << 0;
    QTest::newRow("closed-past-end") << QByteArray("bytes=1000-1010") << 416 << QByteArray("bytes */1000") << 0 << 0;
    // Asks for the last zero bytes. It parses but selects nothing, so it is a 416 and not an
    // ignored header.
    QTest::newRow("empty-suffix") << QByteArray("bytes=-0") << 416 << QByteArray("bytes */1000") << 0 << 0;
    QTest::newRow("inverted-ignored") << QByteArray("bytes=500-100") << 200 << QByteArray() << 0 << 1000;
    QTest::newRow("several-ranges-whole") << QByteArray("bytes=0-9,20-29") << 200 << QByteArray() << 0 << 1000;
    QTest::newRow("overlapping-list-whole") << QByteArray("bytes=0-99,50-149") << 200 << QByteArray() << 0 << 1000;
    QTest::newRow("letters-ignored") << QByteArray("bytes=abc-def") << 200 << QByteArray() << 0 << 1000;
    QTest::newRow("other-unit-ignored") << QByteArray("items=0-9") << 200 << QByteArray() << 0 << 1000;
}

void TestFhStaticServing::ranges()
{
    QFETCH(QByteArray, range);
    QFETCH(int, start);
    QFETCH(int, length);
    // The empty row sends no Range line at all, rather than one with an empty value.
    const QByteArray extra = range.isEmpty() ? QByteArray() : "Range: " + range + "\r\n";
    const Answer a = get(m_server->serverPort(), target("/P/data.bin"), extra);
    QTEST(a.status, "status");
    QTEST(a.header("Content-Range"), "contentRange");
    // The length must be that of the bytes sent and not of the file: 900 for "bytes=100-".
    QCOMPARE(a.header("Content-Length").toLongLong(), qint64(a.body.size()));
    QCOMPARE(a.body, m_data.mid(start, length));
    // A package entry follows the same rules.
    const Answer entry = get(m_server->serverPort(), target("/K/images/t.jpg"), extra);
    QTEST(entry.status, "status");
    QTEST(entry.header("Content-Range"), "contentRange");
    QCOMPARE(entry.body, m_data.mid(start, length));
}

void TestFhStaticServing::ifRange_data()
{
    // RFC 9110, 13.1.5: a range sent with If-Range applies only while the
    // validator still matches; otherwise the whole file comes back.
    QTest::addColumn<QByteArray>("path");
    // The validators are known only once the file is on disk, so the rows hold words that
    // ifRange() replaces.
    QTest::addColumn<QByteArray>("ifRange"); // "etag" and "date" stand for the file's own
    QTest::addColumn<int>("status");
    for (const char *path : {"/P/data.bin", "/K/images/t.jpg"}) {
        // Both sources go through the same six cases; the prefix in the row name keeps the names
        // apart.
        const QByteArray p(path);
        const QByteArray where = p.startsWith("/K") ? "package-" : "folder-";
        QTest::newRow(where + "no-if-range") << p << QByteArray() << 206;
        QTest::newRow(where + "same-etag") << p << QByteArray("etag") << 206;
        QTest::newRow(where + "same-date") << p << QByteArray("date") << 206;
        // Well formed but not the file's tag, so the range is dropped and the answer is complete,
        // not an error.
        QTest::newRow(where + "other-etag") << p << QByteArray("\"0-0\"") << 200;
        // If-Range calls for a strong comparison, so even the right tag does not match once it is
        // marked weak.
        QTest::newRow(where + "weak-etag-never-matches") << p << QByteArray("weak") << 200;
        QTest::newRow(where + "other-date") << p << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT") << 200;
    }
}

void TestFhStaticServing::ifRange()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, ifRange);
    const quint16 port = m_server->serverPort();
    // A plain request comes first to learn the tag and the date that the second request sends
    // back.
    const Answer plain = get(port, target(path));
    QCOMPARE(plain.status, 200);
    const QByteArray etag = plain.header("ETag");
    const QByteArray date = plain.header("Last-Modified");
    // More than two characters, so that a pair of quotes with nothing between them does not pass
    // as a tag.
    QVERIFY2(etag.startsWith('"') && etag.endsWith('"') && etag.size() > 2, etag.constData());
    // The date is the file's (the package's) last change, to the second.
    const QFileInfo source(path.startsWith("/K") ? m_root.filePath("pkg.fhpkg") : m_tour + "/data.bin");
    // Qt's RFC 2822 parser wants a numeric zone: "08:49:37 GMT" loses its last four characters and
    // becomes "08:49:37 +0000".
    const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(date.chopped(4) + " +0000"), Qt::RFC2822Date);
    QVERIFY2(date.endsWith(" GMT") && parsed.isValid(), date.constData());
    // The header has no fractions of a second, while the file's time may have them, so whole
    // seconds are compared.
    QCOMPARE(parsed.toSecsSinceEpoch(), source.lastModified().toSecsSinceEpoch());
    if (ifRange == "etag")
        ifRange = etag;
    else if (ifRange == "date")
        ifRange = date;
    else if (ifRange == "weak")
        ifRange = "W/" + etag;
    QByteArray extra = "Range: bytes=10-19\r\n";
    if (!ifRange.isEmpty())
        extra += "If-Range: " + ifRange + "\r\n";
    const Answer a = get(port, target(path), extra);
    QTEST(a.status, "status");
    // Bytes 10 to 19 if the range applied, all 1000 if it did not.
    QCOMPARE(a.body, a.status == 206 ? m_data.mid(10, 10) : m_data);
    // Partial and complete answers must carry the same validators, or a client could not join
    // pieces of one file.
    QCOMPARE(a.header("ETag"), etag);
    QCOMPARE(a.header("Last-Modified"), date);
}

void TestFhStaticServing::answers_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("cacheControl");
    // Each text has to occur somewhere in the body; an empty list leaves only status and headers
    // to check. An empty cacheControl expects no value for that header.
    QTest::addColumn<QByteArrayList>("bodyHas");

    const QByteArray html = "text/html; charset=\"utf-8\"";
    const QByteArray noCache = "no-cache, must-revalidate";
    QTest::newRow("root-index") << QByteArray("/") << 200 << html << noCache
                                << QByteArrayList{"List of prefixes for different base paths", "Halvora Version 7.0.7 64bit"};
    QTest::newRow("any-root-name-is-index") << QByteArray("/anything") << 200 << html << noCache
                                            << QByteArrayList{"List of prefixes"};
    // With no slash after the prefix the path is just another single name at the root, so it gets
    // the index and not the folder.
    QTest::newRow("prefix-without-slash-is-index") << QByteArray("/P") << 200 << html << noCache
                                                   << QByteArrayList{"List of prefixes"};
    // The token after the tilde has to be repeated in each link of the listing, or the next click
    // would lose it. answers() puts the real prefix into these texts.
    QTest::newRow("listing-links-keep-tilde") << QByteArray("/P~w4v3/sub") << 200 << html << noCache
                                              << QByteArrayList{"<a href=\"/P~w4v3/sub/a%20b.html\">a b.html</a> - "
                                                                "<a href=\"/P~w4v3/sub/a%20b.html\" target=\"_blank\">new tab</a>",
                                                                "<li><a href=\"/P~w4v3/sub/pic.jpg\">pic.jpg</a></li>"};
    // JSON may be cached only below images; the next row asks for the same content elsewhere and
    // expects no caching.
    QTest::newRow("json-under-images-cacheable") << QByteArray("/P/images/tiles.json") << 200 << QByteArray("application/json")
                                                 << QByteArray("max-age=120, must-revalidate") << QByteArrayList{"{}"};
    QTest::newRow("json-elsewhere-not") << QByteArray("/P/other.json") << 200 << QByteArray("application/json") << noCache
                                        << QByteArrayList{"{}"};
    QTest::newRow("image-cacheable") << QByteArray("/P/sub/pic.jpg") << 200 << QByteArray("image/jpeg")
                                     << QByteArray("max-age=120, must-revalidate") << QByteArrayList{};
    QTest::newRow("missing-file") << QByteArray("/P/nope.txt") << 404 << html << QByteArray()
                                  << QByteArrayList{"File not found: nope.txt<br>"};
    // The name is decoded for the lookup and escaped for the page, so %3C comes back as &lt; and
    // never as a tag.
    QTest::newRow("missing-file-escaped") << QByteArray("/P/%3Cscript%3Ex.txt") << 404 << html << QByteArray()
                                          << QByteArrayList{"File not found: &lt;script&gt;x.txt<br>"};
    QTest::newRow("listing-shows-path-below-folder")
        << QByteArray("/P/sub/") << 200 << html << noCache
        << QByteArrayList{"<title>/sub</title>", "Current Directory: /sub</div>"};
    // A path below a prefix that nobody registered is refused with 403, unlike a missing file in a
    // known folder.
    QTest::newRow("unknown-prefix-escaped") << QByteArray("/%3Cb%3Ex/y") << 403 << html << QByteArray()
                                            << QByteArrayList{"unknown prefix '&lt;b&gt;x'"};
    QTest::newRow("qr-script") << QByteArray("/qrcode.min.js") << 200 << QByteArray("application/javascript") << noCache
                               << QByteArrayList{"QRCode"};
    QTest::newRow("favicon") << QByteArray("/favicon.ico") << 200 << QByteArray("image/vnd.microsoft.icon") << noCache
                             << QByteArrayList{};
    // The page is generated, since the package has no index of its own. The tabs and line ends are
    // part of the comparison.
    QTest::newRow("package-preview") << QByteArray("/K/") << 200 << html << noCache
                                     << QByteArrayList{"\t\t\t\tpano=new halvoraPlayer(\"container\");\n"
                                                       "\t\t\t\tskin=new halvoraSkin(pano);\n"
                                                       "\t\t\t\tpano.readConfigUrl(\"pano.xml\");\n"};
    QTest::newRow("package-entry") << QByteArray("/K/pano.xml") << 200 << QByteArray("application/xml") << noCache
                                   << QByteArrayList{"<tour/>"};
    // Fetched by their percent-encoded names, as a browser asks for them.
    const QByteArray folder = QUrl::toPercentEncoding(QStringLiteral("Büro 日本 🏠 #1 50% & 'x'"));
    // The encoding turns "#" into %23 and "%" into %25; unencoded, the first would end the path
    // and the second would start an escape.
    QTest::newRow("page-in-a-folder-of-any-letters")
        << QByteArray("/P/" + folder + "/index.html") << 200 << html << noCache
        << QByteArrayList{QStringLiteral("<body>Küche</body>").toUtf8()};
    QTest::newRow("tile-in-a-folder-of-any-letters")
        << QByteArray("/P/" + folder + "/tiles/c_0/tile_0.jpg") << 200 << QByteArray("image/jpeg")
        << QByteArray("max-age=120, must-revalidate") << QByteArrayList{"\xff\xd8\xff\xe0tile-bytes"};
    QTest::newRow("package-entry-missing") << QByteArray("/K/none.js") << 404 << html << QByteArray()
                                           << QByteArrayList{"File not found in package ", "pkg.fhpkg: none.js<br>"};
}

void TestFhStaticServing::answers()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArrayList, bodyHas);
    QByteArray t = target(path);
    // Only this row has the tour's prefix inside its expected texts, and a _data slot does not
    // fill it in.
    if (QByteArray(QTest::currentDataTag()) == "listing-links-keep-tilde")
        for (QByteArray &needle : bodyHas)
            needle.replace("/P~", '/' + m_prefix.toLatin1() + '~');
    const Answer a = get(m_server->serverPort(), t);
    QTEST(a.status, "status");
    QTEST(a.header("Content-Type"), "contentType");
    QTEST(a.header("Cache-Control"), "cacheControl");
    // Pages of other sites may not read what is served.
    QVERIFY(!a.headers.contains("access-control-allow-origin"));
    for (const QByteArray &needle : bodyHas)
        QVERIFY2(a.body.contains(needle), needle.constData());
    // The length is checked where an answer states one; an answer without the header passes.
    if (a.headers.contains("content-length"))
        QCOMPARE(a.header("Content-Length").toLongLong(), qint64(a.body.size()));
    // No answer below a served folder names where it lies on this machine,
    // or echoes a name unescaped.
    if (path.startsWith("/P/")) {
        QVERIFY2(!a.body.contains(m_tour.toUtf8()), a.body.constData());
        QVERIFY(!a.body.contains("<script>"));
    }
}

void TestFhStaticServing::listedNamesAreServedByTheirLinks_data()
{
    // A name is the bytes the system knows the file by; not all are UTF-8.
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("space") << QByteArray("a b.html");
    QTest::newRow("question-mark") << QByteArray("what?.html");
    QTest::newRow("hash") << QByteArray("no#1.html");
    // The link has to write the percent sign as %25. Copied as it is, "%41" would decode to "A"
    // and ask for 100A.html.
    QTest::newRow("percent") << QByteArray("100%41.html");
    // Left unencoded, this link decodes to a.html, which the test puts beside it with other
    // content.
    QTest::newRow("percent-of-other-file") << QByteArray("%61.html");
    QTest::newRow("control-character") << QByteArray("tab\tand\x01.html");
    QTest::newRow("ampersand-and-quote") << QByteArray("a&b\"c'.html");
    QTest::newRow("plus") << QByteArray("1+1.html");
    QTest::newRow("not-ascii") << QStringLiteral("h\u00e4user-\u65e5.html").toUtf8();
    QTest::newRow("picture") << QByteArray("view #2?.jpg");
    QTest::newRow("lone-ff") << QByteArray("\xff.html");
    QTest::newRow("truncated-multibyte") << QByteArray("caf\xc3.html");
    QTest::newRow("truncated-three-byte-picture") << QByteArray("pic\xe6\x97.jpg");
    // The literal is split because "b" is a hex digit and would be read as part of the escape
    // before it. The two bytes must remain part of the name and not act as a slash.
    QTest::newRow("overlong-slash") << QByteArray("a\xc0\xaf" "b.html");
    QTest::newRow("encoded-surrogate") << QByteArray("s\xed\xa0\x80.html");
    QTest::newRow("not-utf8-with-percent") << QByteArray("50%\xfe%41.html");
    QTest::newRow("not-utf8-with-question-mark") << QByteArray("what\xff?.html");
    QTest::newRow("not-utf8-with-hash") << QByteArray("no\xfe#1.jpg");
    // Three parts, so the test walks through two listed folders before it reaches the file, each
    // with bytes that are no UTF-8.
    QTest::newRow("in-folders-not-utf8") << QByteArray("d\xff?#/e%\xc3/in\xfe.html");
}

void TestFhStaticServing::listedNamesAreServedByTheirLinks()
{
    // A name with "/" is a file in folders of those names, each listed.
    QFETCH(QByteArray, name);
    // Each name in a folder of its own, beside a file its unencoded link
    // could reach instead ("a.html" for "%61.html"), and beside the name
    // its bytes become when read as UTF-8 (a replacement letter for each
    // byte that starts no sequence), which must not answer for it.
    const QByteArray folder = FhNativePath::bytes(m_root.filePath(QStringLiteral("tour/names/%1")
                                                                      .arg(QTest::currentDataTag())));
    QVERIFY(QDir().mkpath(FhNativePath::fromBytes(folder)));
    // Uses the system calls because Qt's file classes take names as text, and these names cannot
    // all be written as text. A failed check here leaves only the lambda.
    const auto make = [&folder](const QByteArray &file, const QByteArray &content) {
        const int fd = ::open((folder + '/' + file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY2(fd >= 0, file.constData());
        QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
        ::close(fd);
    };
    // "\xff.html" becomes a replacement letter and ".html", another name on disk. A name that is
    // valid UTF-8 comes back equal and then needs no second file.
    const QByteArray lookalike = QString::fromUtf8(name).toUtf8();
    // Qt cannot name what it would remove: the temporary folder goes whole
    // only when these are gone.
    const auto removeNames = qScopeGuard([&] {
        // The guard also runs when a check returns early. If both names are equal, the second
        // round finds nothing left and its failing calls are ignored.
        for (const QByteArray &path : {name, lookalike}) {
            ::unlink((folder + '/' + path).constData());
            // From the innermost folder outwards, because rmdir takes only empty ones: for "d/e/f"
            // first "d/e", then "d".
            for (qsizetype end = path.lastIndexOf('/'); end > 0; end = path.lastIndexOf('/', end - 1))
                ::rmdir((folder + '/' + path.left(end)).constData());
        }
    });
    for (const QByteArray &path : {name, lookalike}) {
        // From the outermost folder inwards, because mkdir makes one level at a time. A folder
        // that is already there just makes the call fail, which does no harm.
        for (qsizetype end = path.indexOf('/'); end > 0; end = path.indexOf('/', end + 1))
            ::mkdir((folder + '/' + path.left(end)).constData(), 0755);
    }
    // The content is the name itself, so comparing the body later proves which of the neighbouring
    // files answered.
    make(name, name);
    make("a.html", "OTHER");
    if (lookalike != name)
        make(lookalike, "LOOKALIKE");
    const quint16 port = m_server->serverPort();
    // From the listing down, by the links each listing shows.
    QByteArray href = '/' + m_prefix.toLatin1() + "/names/" + QTest::currentDataTag() + '/';
    // Each round asks for the listing at href and replaces href with the link found there, so
    // after the last part it points at the file.
    for (const QByteArray &part : name.split('/')) {
        const Answer listing = get(port, href);
        QCOMPARE(listing.status, 200);
        // Shown by its letters, a byte that starts none as \xNN.
        const QByteArray shown = FhServerPages::escapeHtml(FhNativePath::escaped(part)).toUtf8();
        // The link of the entry that shows the name.
        const qsizetype at = listing.body.indexOf("\">" + shown + "</a>");
        // The search text starts with the quote that closes the link, so a match is the label of
        // an entry and the link ends exactly where it was found.
        QVERIFY2(at > 0, listing.body.constData());
        // Steps back to the nearest link start; 6 is the length of the text searched for, so start
        // is the link's first character.
        const qsizetype start = listing.body.lastIndexOf("href=\"", at) + 6;
        href = listing.body.mid(start, at - start);
        // A link must be plain ASCII that no client cuts short at "?" or "#". Bytes beyond ASCII
        // fail whether char is signed, where they are negative, or not.
        for (const char c : href)
            QVERIFY2(c > ' ' && c < 127 && c != '?' && c != '#' && c != '"', href.constData());
    }
    const Answer file = get(port, href);
    QCOMPARE(file.status, 200);
    QCOMPARE(file.body, name);
    // HEAD finds it alike, and a name beside it that does not exist is missing.
    QCOMPARE(get(port, href, QByteArray(), "HEAD").status, 200);
    // Puts a byte that is no UTF-8 before the last part and keeps the folder, so the name is close
    // to an existing one but missing.
    const qsizetype last = href.lastIndexOf('/') + 1;
    QCOMPARE(get(port, href.left(last) + "%FEno-" + href.mid(last)).status, 404);
}

void TestFhStaticServing::headSendsHeadersOnly()
{
    const quint16 port = m_server->serverPort();
    for (const char *path : {"/P/data.bin", "/K/images/t.jpg"}) {
        const Answer got = get(port, target(path));
        const Answer head = get(port, target(path), QByteArray(), "HEAD");
        QCOMPARE(head.status, 200);
        // All header lines have to match, so HEAD announces the 1000 bytes a GET would send and
        // then sends none.
        QCOMPARE(head.headerLines, got.headerLines);
        QCOMPARE(head.header("Content-Length"), QByteArray("1000"));
        QVERIFY(head.body.isEmpty());
    }
    // Error answers go out whole.
    const Answer missing = get(port, target("/P/nope.txt"), QByteArray(), "HEAD");
    // The missing file is the exception here: its page comes with a body even for HEAD.
    QCOMPARE(missing.status, 404);
    QVERIFY(missing.body.contains("File not found: nope.txt"));
}

void TestFhStaticServing::injection_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<bool>("injected");
    QTest::newRow("before-first-head-end") << QByteArray("/P/index.html") << QByteArray() << true;
    // Pages answer 200 and complete even when a range is asked for; offsets in the file would not
    // fit the page with the script in it.
    QTest::newRow("range-ignored-for-pages") << QByteArray("/P~r/index.html") << QByteArray("Range: bytes=10-20\r\n") << true;
    QTest::newRow("no-head-end-unchanged") << QByteArray("/P/plain.html") << QByteArray() << false;
}

void TestFhStaticServing::injection()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, range);
    QFETCH(bool, injected);
    const Answer a = get(m_server->serverPort(), target(path), range);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.header("Content-Length").toLongLong(), qint64(a.body.size()));
    // Takes only the last part of the path, so rows have to name files that lie directly in the
    // tour.
    QFile original(m_tour + QLatin1Char('/') + QFileInfo(QString::fromLatin1(path)).fileName());
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    if (!injected) {
        QCOMPARE(a.body, bytes);
        return;
    }
    // Built with the bare prefix for each row, so a request with a token after the tilde gets the
    // same script as one without.
    const QByteArray script = FhLiveReload::scriptFor(m_prefix, m_server->liveReloadPort());
    QVERIFY(script.startsWith("<script>\n"));
    QVERIFY(script.contains("\"folder\": \"" + m_prefix.toLatin1() + "\""));
    // No line of the script that is sent may begin with a comment.
    QVERIFY(!script.contains("\n//"));
    QByteArray expected = bytes;
    // indexOf finds the first head end; the one in the page's body must stay as it is. The rest of
    // the file has to surround the script unchanged.
    expected.insert(expected.indexOf("</head>"), script);
    QCOMPARE(a.body, expected);
    // The page's own placeholder text is left alone.
    QVERIFY(a.body.contains("<body>${FH_PREFIX} </head>"));
}

void TestFhStaticServing::foreignHostRefused()
{
    const quint16 port = m_server->serverPort();
    // target() changes nothing here because the text starts with "GET", so the prefix is put in by
    // the replace.
    const Answer foreign = exchange(port, target("GET /P/data.bin HTTP/1.1\r\nHost: attacker.example:80\r\n\r\n").replace("GET /P", "GET /" + m_prefix.toLatin1()));
    QCOMPARE(foreign.status, 403);
    // Looks for the first 20 bytes of the file, so a refusal that still carried the content would
    // be noticed.
    QVERIFY(!foreign.raw.contains(m_data.left(20)));
    // Asks for the same path with a local name as Host and the server's own port, which shows that
    // the refusal above was not about the file.
    const Answer local = exchange(port, "GET /" + m_prefix.toLatin1() + "/data.bin HTTP/1.1\r\nHost: localhost:"
                                            + QByteArray::number(port) + "\r\n\r\n");
    QCOMPARE(local.status, 200);
}

void TestFhStaticServing::origins_data()
{
    // Which site a Host names and what it answers there. Hosts: "P" and "K"
    // the origins of the tour and the package, "Q" one of no served folder,
    // "local" the shared host; targets as in target(). policy: the
    // Content-Security-Policy's kind, "none" for scripts that run no page.
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("extraLines");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QByteArray>("policy");
    QTest::addColumn<QByteArray>("bodyHas");
    // The lines a browser adds when it opens a document, and below them those it adds when a
    // script fetches something. The server tells the two apart by them.
    const QByteArray navigate = "Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n";
    const QByteArray fetch = "Sec-Fetch-Mode: cors\r\nSec-Fetch-Dest: empty\r\n";
    QTest::newRow("own-origin-page") << QByteArray("P") << QByteArray("/P~t1/index.html") << QByteArray() << 200
                                     << QByteArray() << QByteArray("page") << QByteArray("<title>t</title>");
    // Being on the folder's own origin is not enough for the page policy: a picture comes
    // sandboxed even when it is opened as a document.
    QTest::newRow("own-origin-picture") << QByteArray("P") << QByteArray("/P/sub/pic.jpg") << navigate << 200
                                        << QByteArray() << QByteArray("sandbox") << QByteArray("\xff\xd8");
    QTest::newRow("own-origin-json") << QByteArray("P") << QByteArray("/P/other.json") << fetch << 200 << QByteArray()
                                     << QByteArray("sandbox") << QByteArray("{}");
    QTest::newRow("own-origin-listing") << QByteArray("P") << QByteArray("/P/sub/") << navigate << 200 << QByteArray()
                                        << QByteArray("server") << QByteArray("pic.jpg");
    // The redirect stays on the same origin, so its target is a path without a host.
    QTest::newRow("own-origin-starts-at-its-folder") << QByteArray("P") << QByteArray("/") << navigate << 307
                                                     << QByteArray("/P/") << QByteArray("server") << QByteArray();
    QTest::newRow("own-origin-favicon") << QByteArray("P") << QByteArray("/favicon.ico") << QByteArray() << 200
                                        << QByteArray() << QByteArray("none") << QByteArray();
    // Nothing but the origin's own folder exists there: another registered prefix is simply not
    // found.
    QTest::newRow("other-folder-on-an-origin") << QByteArray("P") << QByteArray("/K/pano.xml") << fetch << 404
                                               << QByteArray() << QByteArray("server") << QByteArray();
    QTest::newRow("root-index-not-on-an-origin") << QByteArray("P") << QByteArray("/anything") << fetch << 404
                                                 << QByteArray() << QByteArray("server") << QByteArray();
    QTest::newRow("handlers-not-on-an-origin") << QByteArray("P") << QByteArray("/fhoa") << fetch << 404
                                               << QByteArray() << QByteArray("server") << QByteArray();
    QTest::newRow("package-origin") << QByteArray("K") << QByteArray("/K/pano.xml") << fetch << 200 << QByteArray()
                                    << QByteArray("sandbox") << QByteArray("<tour/>");
    QTest::newRow("package-preview-page") << QByteArray("K") << QByteArray("/K/") << navigate << 200 << QByteArray()
                                          << QByteArray("page") << QByteArray("halvoraPlayer");
    // The host is well formed but made from a prefix that no folder was registered under.
    QTest::newRow("origin-of-no-folder") << QByteArray("Q") << QByteArray("/") << navigate << 404 << QByteArray()
                                         << QByteArray("server") << QByteArray();
    QTest::newRow("origin-of-no-folder-by-path") << QByteArray("Q") << QByteArray("/P/index.html") << navigate << 404
                                                 << QByteArray() << QByteArray("server") << QByteArray();
    // On the shared host a browser's document goes to its folder's origin,
    // token, path and query kept; anything else comes sandboxed.
    QTest::newRow("shared-host-sends-documents-on")
        << QByteArray("local") << QByteArray("/P~t2/sub/a%20b.html?x=1") << navigate << 307
        << QByteArray("http://P:port/P~t2/sub/a%20b.html?x=1") << QByteArray("server") << QByteArray();
    QTest::newRow("shared-host-sends-pictures-on") << QByteArray("local") << QByteArray("/P/sub/pic.jpg") << navigate
                                                   << 307 << QByteArray("http://P:port/P/sub/pic.jpg")
                                                   << QByteArray("server") << QByteArray();
    QTest::newRow("shared-host-sends-packages-on") << QByteArray("local") << QByteArray("/K/") << navigate << 307
                                                   << QByteArray("http://K:port/K/") << QByteArray("server")
                                                   << QByteArray();
    // The same page as for a document, but without the redirect: a fetch gets the bytes at once,
    // under the sandbox policy.
    QTest::newRow("shared-host-page-sandboxed") << QByteArray("local") << QByteArray("/P/index.html") << fetch << 200
                                                << QByteArray() << QByteArray("sandbox") << QByteArray("<title>t</title>");
    QTest::newRow("shared-host-listing-sandboxed") << QByteArray("local") << QByteArray("/P/sub/") << QByteArray() << 200
                                                   << QByteArray() << QByteArray("sandbox") << QByteArray("pic.jpg");
    QTest::newRow("shared-host-index") << QByteArray("local") << QByteArray("/") << navigate << 200 << QByteArray()
                                       << QByteArray("server") << QByteArray("List of prefixes");
    QTest::newRow("shared-host-unknown-prefix") << QByteArray("local") << QByteArray("/nope/x.html") << navigate << 403
                                                << QByteArray() << QByteArray("server") << QByteArray();
}

void TestFhStaticServing::origins()
{
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, extraLines);
    QFETCH(QByteArray, location);
    QFETCH(QByteArray, policy);
    QFETCH(QByteArray, bodyHas);
    const quint16 port = m_server->serverPort();
    const QByteArray portText = QByteArray::number(port);
    // Turns a row's short name into the Host to send. The origins are derived from the prefixes,
    // so they too differ from run to run.
    const auto hostOf = [&](const QByteArray &name) {
        if (name == "P")
            return FhServedOrigin::hostOf(m_prefix);
        if (name == "K")
            return FhServedOrigin::hostOf(m_packagePrefix);
        if (name == "Q")
            return FhServedOrigin::hostOf(QStringLiteral("unserved"));
        return QByteArray("127.0.0.1");
    };
    // The Host is only a line in the request and exchange() is given nothing but the port, so
    // these names need not resolve.
    const Answer a = exchange(port, "GET " + target(path) + " HTTP/1.1\r\nHost: " + hostOf(host) + ':' + portText + "\r\n"
                                        + extraLines + "\r\n");
    QTEST(a.status, "status");
    QByteArray expected = location;
    if (expected.startsWith("http://")) {
        const QByteArray site = expected.mid(7, 1);
        expected = "http://" + hostOf(site) + ':' + portText + target(expected.mid(expected.indexOf('/', 7)));
    } else {
        // An empty location stays empty, which expects an answer without a redirect.
        expected = target(expected);
    }
    QCOMPARE(a.header("Location"), expected);
    // Never sniffed for another type, whatever the answer.
    QCOMPARE(a.header("X-Content-Type-Options"), QByteArray("nosniff"));
    const QByteArray csp = a.header("Content-Security-Policy");
    // A name that is not in this map would quietly give the enum's zero value, so rows have to use
    // one of these four.
    const QMap<QByteArray, FhServedOrigin::Policy> kinds = {{"page", FhServedOrigin::Policy::Page},
                                                           {"sandbox", FhServedOrigin::Policy::Sandboxed},
                                                           {"server", FhServedOrigin::Policy::ServerPage},
                                                           {"none", FhServedOrigin::Policy::Plain}};
    // Puts the two header lines together again from the answer, in the order headerLines() writes
    // them. Without a policy only the first line is left, as for "none".
    QCOMPARE("X-Content-Type-Options: nosniff\r\n" + (csp.isEmpty() ? QByteArray() : "Content-Security-Policy: " + csp + "\r\n"),
             FhServedOrigin::headerLines(kinds.value(policy)));
    if (policy == "sandbox")
        QVERIFY(csp.startsWith("sandbox;"));
    if (policy == "page")
        QVERIFY(!csp.contains("sandbox"));
    QVERIFY2(a.body.contains(bodyHas), a.body.left(300).constData());
    // What an origin of one folder gets never holds another's bytes.
    if (host == "P")
        QVERIFY(!a.body.contains("<tour/>"));
}

void TestFhStaticServing::fileIsNoFolder_data()
{
    // A path that ends as a folder's ("/", "/." or "/..", which RFC 3986's
    // dot segments leave as "/") names no file; a folder it names is listed.
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bodyHas");
    QTest::newRow("file") << QByteArray("/P/index.html") << 200 << QByteArray("<title>t</title>");
    QTest::newRow("file-slash") << QByteArray("/P/index.html/") << 404 << QByteArray("File not found");
    // The dot segment goes away and the slash stays, so this asks for a folder named index.html,
    // and a file of that name must not answer.
    QTest::newRow("file-slash-dot") << QByteArray("/P/index.html/.") << 404 << QByteArray("File not found");
    QTest::newRow("file-slash-dot-escaped") << QByteArray("/P/index.html/%2e") << 404 << QByteArray("File not found");
    QTest::newRow("file-slashes") << QByteArray("/P/sub/pic.jpg//") << 404 << QByteArray("File not found");
    // The dots take away pic.jpg whether or not it is a folder, which leaves /sub/ and its
    // listing.
    QTest::newRow("file-slash-dot-dot-is-its-folder") << QByteArray("/P/sub/pic.jpg/..") << 200
                                                      << QByteArray("Current Directory: /sub</div>");
    QTest::newRow("folder-slash") << QByteArray("/P/sub/") << 200 << QByteArray("a b.html");
    QTest::newRow("folder-slash-dot") << QByteArray("/P/sub/.") << 200 << QByteArray("a b.html");
    QTest::newRow("package-entry-slash") << QByteArray("/K/pano.xml/") << 404 << QByteArray("File not found");
}

void TestFhStaticServing::fileIsNoFolder()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, bodyHas);
    // Each row runs against both servers and expects the same answer from them.
    for (FhHttpServer *server : {m_server, m_tlsServer}) {
        if (server == m_tlsServer && path.startsWith("/K"))
            continue; // the package is served by the plain server only
        const bool tls = server == m_tlsServer;
        const QByteArray request = "GET " + target(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // The blocking socket calls go through offThread(), so they do not hold up the thread in
        // which the servers were made.
        const Answer a = tls ? parseAnswer(offThread([port = server->serverPort(), request] {
                                   QSslSocket socket;
                                   // The certificate was made for this run, so no authority
                                   // vouches for it and checking it would end the handshake.
                                   socket.setPeerVerifyMode(QSslSocket::VerifyNone);
                                   socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
                                   if (!socket.waitForEncrypted(10000))
                                       return QByteArray();
                                   socket.write(request);
                                   QByteArray raw;
                                   // Ends when the server closes the connection or sends nothing
                                   // for five seconds; the last readAll() takes what arrived in
                                   // between.
                                   while (socket.waitForReadyRead(5000))
                                       raw += socket.readAll();
                                   return raw + socket.readAll();
                               }))
                             : exchange(server->serverPort(), request);
        QTEST(a.status, "status");
        QVERIFY2(a.body.contains(bodyHas), a.body.left(300).constData());
    }
}

void TestFhStaticServing::packageRanges()
{
    const Answer a = get(m_server->serverPort(), target("/K/images/t.jpg"), "Range: bytes=100-\r\n");
    QCOMPARE(a.status, 206);
    QCOMPARE(a.header("Content-Range"), QByteArray("bytes 100-999/1000"));
    // A part of a package entry carries the same cache rule as a picture served whole from the
    // folder.
    QCOMPARE(a.header("Cache-Control"), QByteArray("max-age=120, must-revalidate"));
    QCOMPARE(a.body, m_data.mid(100));
    // The entry has 1000 bytes, so 5000 lies past its end.
    const Answer past = get(m_server->serverPort(), target("/K/images/t.jpg"), "Range: bytes=5000-\r\n");
    QCOMPARE(past.status, 416);
}

void TestFhStaticServing::networkAccessManager()
{
    // Qt's own client: a ranged file, a package entry and a page.
    QNetworkAccessManager manager;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
    QNetworkRequest ranged(QUrl(base + QString::fromLatin1(target("/P~a1/data.bin"))));
    ranged.setRawHeader("Range", "bytes=10-19");
    QNetworkReply *reply = manager.get(ranged);
    // Client and server both get their turn from the event loop that this wait keeps running; a
    // blocking wait would stop them.
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
    QCOMPARE(reply->readAll(), m_data.mid(10, 10));
    // The reply belongs to the manager until then; it is released here because the variable is
    // used again for the next request.
    reply->deleteLater();

    reply = manager.get(QNetworkRequest(QUrl(base + QString::fromLatin1(target("/K/images/t.jpg")))));
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/jpeg"));
    QCOMPARE(reply->readAll(), m_data);
    reply->deleteLater();
}

void TestFhStaticServing::swappedDuringRequests_data()
{
    // "race" and "race.swap" change places again and again while clients
    // ask for the name: one of them stays inside the folder, the other
    // leads out of it. "S" in a link stands for the folder of the row, "O"
    // for the outside one; a folder entry holds inside.txt.
    QTest::addColumn<QByteArray>("inside");   // what "race" is first
    QTest::addColumn<QByteArray>("outside");  // what "race.swap" is first
    QTest::addColumn<QByteArray>("asked");    // below "race"
    QTest::addColumn<bool>("tls");
    // The fields are the kind for the row name, what "race" is, what "race.swap" is, and what is
    // asked below the name. The last one is empty when the name itself is the file.
    const QList<std::array<const char *, 4>> kinds = {
        {"file", "file", "link:O/secret.txt", ""},
        {"folder", "folder", "link:O", "/inside.txt"},
        {"link-inside", "link:inside.txt", "link:O/secret.txt", ""},
        {"link-outside", "link:S/inside.txt", "link:../../outside-race/secret.txt", ""},
        {"link-to-link", "link:inner", "link:outer", ""},
        {"folder-link", "link:realdir", "link:O", "/inside.txt"},
    };
    // Six kinds over two transports give twelve rows. The row name also names the folder on disk,
    // so it has to differ for each.
    for (const bool tls : {false, true}) {
        for (const auto &kind : kinds)
            QTest::newRow(QByteArray(kind[0]) + (tls ? "-tls" : "-plain"))
                << QByteArray(kind[1]) << QByteArray(kind[2]) << QByteArray(kind[3]) << tls;
    }
}

namespace {

// One GET over plain TCP or TLS; the raw answer.
QByteArray fetch(quint16 port, bool tls, const QByteArray &target)
{
    // Serves both cases: after connectToHost() an SSL socket stays unencrypted and acts as a plain
    // one.
    QSslSocket socket;
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (tls) {
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        if (!socket.waitForEncrypted(20000))
            return QByteArray();
    } else {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(20000))
            return QByteArray();
    }
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
    // Read until the server closes; a socket that says it holds bytes but
    // gives none ends the read too, so no client spins past the server.
    QByteArray raw;
    // An empty read waits for more; if nothing comes because the server closed or 20 seconds
    // passed, the loop ends. After a read that gave bytes it tries again without waiting.
    for (;;) {
        const QByteArray got = socket.readAll();
        raw += got;
        if (got.isEmpty() && !socket.waitForReadyRead(20000))
            break;
    }
    return raw;
}

} // namespace

void TestFhStaticServing::swappedDuringRequests()
{
    QFETCH(QByteArray, inside);
    QFETCH(QByteArray, outside);
    QFETCH(QByteArray, asked);
    QFETCH(bool, tls);
    const QByteArray tag = QTest::currentDataTag();
    const QByteArray row = FhNativePath::bytes(m_tour) + "/race-" + tag;
    const QByteArray out = FhNativePath::bytes(m_root.filePath("outside-race"));
    // These lie outside the tour and are written again with the same content for each row.
    write("outside-race/secret.txt", "SECRET-RACE-FILE");
    write("outside-race/inside.txt", "SECRET-RACE-FOLDER");
    write("outside-race/inner.txt", "SECRET-RACE-INNER");
    write(QStringLiteral("tour/race-%1/inside.txt").arg(QString::fromLatin1(tag)), "INSIDE");
    write(QStringLiteral("tour/race-%1/realdir/inside.txt").arg(QString::fromLatin1(tag)), "INSIDE");
    // One link stays in the row's folder and the other leads out. The "link-to-link" row points at
    // them, so the server has to follow two steps.
    QVERIFY(::symlink("inside.txt", (row + "/inner").constData()) == 0);
    QVERIFY(::symlink((out + "/secret.txt").constData(), (row + "/outer").constData()) == 0);
    // Makes one entry of the row's folder from its description: "file", "folder", or "link:" and a
    // target.
    const auto make = [&](const QByteArray &what, const QByteArray &name) {
        const QByteArray path = row + '/' + name;
        if (what == "file") {
            write(QStringLiteral("tour/race-%1/%2").arg(QString::fromLatin1(tag), QString::fromLatin1(name)), "INSIDE");
        } else if (what == "folder") {
            write(QStringLiteral("tour/race-%1/%2/inside.txt").arg(QString::fromLatin1(tag), QString::fromLatin1(name)),
                  "INSIDE");
        } else {
            // Skips "link:". A capital "O" or "S/" at the start is replaced by a folder; anything
            // else is used as written, so "inner" and "../../outside-race/secret.txt" are read
            // relative to the link.
            QByteArray target = what.mid(5);
            if (target.startsWith("O"))
                target = out + target.mid(1);
            else if (target.startsWith("S/"))
                target = row + target.mid(1);
            QVERIFY2(::symlink(target.constData(), path.constData()) == 0, path.constData());
        }
    };
    make(inside, "race");
    make(outside, "race.swap");
    // A failed check inside the lambdas returns only from them, so the slot has to look for it
    // before it starts a thread.
    if (QTest::currentTestFailed())
        return;

    // Every exchange is atomic: the name is always one or the other.
    std::atomic<bool> stop{false};
    // Counts only exchanges that succeeded, so that the test can tell later whether anything was
    // swapped at all.
    std::atomic<int> exchanges{0};
    std::thread swapper([&] {
        const QByteArray a = row + "/race", b = row + "/race.swap";
        while (!stop.load()) {
            // The flag swaps two existing names in one step. With two ordinary renames there would
            // be moments when the name is missing, and a 404 would then say nothing.
            if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
                ++exchanges;
        }
    });
    // Runs on every way out, failed checks included. Destroying a thread that was not joined ends
    // the whole program, and the guard, declared later, goes before the thread does.
    const auto stopSwapper = qScopeGuard([&] {
        stop.store(true);
        swapper.join();
    });

    constexpr int clients = 4;
    // Fewer requests over TLS, where each one needs its own handshake: 4 x 25 = 100 answers
    // against 4 x 60 = 240.
    const int perClient = tls ? 25 : 60;
    const quint16 port = tls ? m_tlsServer->serverPort() : m_server->serverPort();
    const QByteArray target = '/' + m_prefix.toLatin1() + "/race-" + tag + "/race" + asked;
    // The lambda copies what it needs, so the client threads share nothing with the slot but the
    // server's port.
    const QList<QByteArray> answers = offThread([=] {
        std::vector<std::future<QList<QByteArray>>> runs;
        for (int c = 0; c < clients; ++c)
            runs.push_back(std::async(std::launch::async, [=] {
                QList<QByteArray> got;
                for (int i = 0; i < perClient; ++i)
                    got.append(fetch(port, tls, target));
                return got;
            }));
        QList<QByteArray> all;
        // get() waits for its client, so all requests are over before the list is returned.
        for (auto &run : runs)
            all += run.get();
        return all;
    });
    // If the file system cannot exchange names, each call fails and the rest of the test would
    // prove nothing.
    QVERIFY(exchanges.load() > 0);
    int insideAnswers = 0;
    for (const QByteArray &raw : answers) {
        // Never an outside byte; the inside file whole, or a refusal.
        QVERIFY2(!raw.contains("SECRET"), raw.constData());
        const Answer a = parseAnswer(raw);
        if (a.status == 200) {
            QCOMPARE(a.body, QByteArray("INSIDE"));
            ++insideAnswers;
        } else {
            // While the target changes under a request, a refusal or a missing file is a fair
            // answer; any other status is not.
            QVERIFY2(a.status == 403 || a.status == 404, raw.constData());
        }
    }
    // Without this, a server that refused each request would pass the loop above.
    QVERIFY(insideAnswers > 0);
}

// Creates an application object without a display. The sockets, the timed waits and the
// application name set in initTestCase all depend on it.
QTEST_GUILESS_MAIN(TestFhStaticServing)
#include "tst_fhstaticserving.moc"
