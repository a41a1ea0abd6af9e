/*
 * Answers one request on one connection. serveStatic sorts it by host and path into the server's
 * own pages, a package, a folder of the program's resources or a folder on disk, and the method it
 * picks builds the status, the headers and a list of pieces. These go out through throttledCopy,
 * which keeps the speed limit and the bound on unsent data. serveStatic sets m_site before it
 * calls the others, and the policy lines and some refusals depend on it. The calls block their
 * thread while they wait for the peer.
 */
#include "fhstaticserving.h"
#include "fhhtmlescape.h"

#include "fhbeneathopen.h"
#include "fhfolderlisting.h"
#include "fhhttpserver.h"
#include "fhlivereload.h"
#include "fhnativepath.h"
#include "fhserverpages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMimeType>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one connection may hold unsent: a peer that stops reading costs the
// server this much and no more (TLS included: its encrypted bytes count).
constexpr qint64 maxQueuedBytes = 256 * 1024;
constexpr qint64 pieceSize = 64 * 1024;
// Bytes the socket may hold unsent before the copy waits for the peer; one
// more piece on top stays within maxQueuedBytes.
constexpr qint64 highWater = maxQueuedBytes - pieceSize;

// Ends with its own line break like the other header fragments, so that they can be joined in a
// row and one more line break closes the head. serveFile also compares its type line with this
// value to tell an HTML page.
const QByteArray htmlType("Content-Type: text/html; charset=\"utf-8\"\r\n");

using FhHtmlEscape::esc;

// rest is the path below the prefix. A JSON file counts as cacheable when "images" occurs anywhere
// in that path: "images/tiles.json" does, "config.json" does not.
bool isCacheable(const QString &mimeName, const QString &rest)
{
    return mimeName.startsWith(QLatin1String("image")) || mimeName.startsWith(QLatin1String("video"))
        || (mimeName == QLatin1String("application/json") && rest.contains(QLatin1String("images")));
}

void randomSleep(int fromMs, int toMs)
{
    QThread::msleep(QRandomGenerator::global()->bounded(fromMs, toMs + 1));
}

QByteArray validatorLines(const FhStaticServing::Validators &v)
{
    return "Last-Modified: " + v.lastModified + "\r\nETag: " + v.etag + "\r\n";
}

// Reads and drops count bytes (package entries cannot seek).
bool skipBytes(QIODevice *device, qint64 count)
{
    QByteArray scratch;
    while (count > 0) {
        scratch = device->read(qMin(count, pieceSize));
        if (scratch.isEmpty())
            return false;
        count -= scratch.size();
    }
    return true;
}

} // namespace

// The peer's address is kept as text from the start, because the socket no longer knows it after a
// disconnect and the log lines still name it.
FhStaticServing::FhStaticServing(FhHttpServer *server, QTcpSocket *socket)
    : m_server(server)
    , m_socket(socket)
    , m_peer(socket->peerAddress().toString())
{
}

// The same path gives the same prefix at each call. The 16 bytes of the digest make 24 characters
// of Base64, of which the first 8 are kept. "+" and "/" are replaced because they have a meaning
// in an address; the result holds no "/" or "~", at which serveStatic would cut the prefix.
QString FhStaticServing::prefixForPath(const QString &path)
{
    QString text = QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toBase64());
    text.replace(QLatin1Char('+'), QLatin1Char('-'));
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    text.remove(QLatin1Char('='));
    return text.left(8);
}

// Gives neither a length nor the blank line that closes the head; callers add them. The cacheable
// form lets a browser reuse the answer for 120 seconds before it asks again, the other makes it
// ask each time.
QByteArray FhStaticServing::commonHeaders(bool cacheable)
{
    QByteArray lines = "Server: Fernhollow Software - local test server\r\n";
    if (cacheable)
        lines += "Cache-Control: max-age=120, must-revalidate\r\n";
    else
        lines += "Cache-Control: no-cache, must-revalidate\r\nExpires: Fri, 01 Jan 2010 00:00:00 GMT\r\n";
    lines += "Accept-Ranges: bytes\r\n";
    lines += "Connection: close\r\n";
    return lines;
}

// start and end are both inclusive. For 1000 bytes, the last 200 give 800 to 999, the last 5000
// give 0 to 999, 900 to 2000 is cut to 900 to 999, and a start of 1000 cannot be satisfied. The
// range's last is taken as not below its first.
FhStaticServing::RangeAnswer FhStaticServing::resolveRange(qint64 size, const FhByteRange &range, qint64 &start,
                                                           qint64 &end)
{
    start = 0;
    end = size - 1;
    // An empty file has no byte a range could name: it goes whole.
    if (range.kind == FhByteRange::Kind::None || size <= 0)
        return RangeAnswer::Whole;
    if (range.kind == FhByteRange::Kind::Suffix) {
        if (range.first == 0)
            return RangeAnswer::NotSatisfiable;
        start = qMax<qint64>(0, size - range.first);
        return RangeAnswer::Partial;
    }
    if (range.first >= size)
        return RangeAnswer::NotSatisfiable;
    start = range.first;
    if (range.kind == FhByteRange::Kind::FromTo)
        end = qMin(range.last, size - 1);
    return RangeAnswer::Partial;
}

// Turns the range into the status line, the length headers and the part to copy. An empty file
// comes out as Whole with end at -1, so length is 0 and the callers send the head alone. For bytes
// 900 to 999 of 1000 the header says "bytes 900-999/1000" and the length is 100.
QByteArray FhStaticServing::lengthLines(qint64 size, const FhByteRange &range, qint64 &start, qint64 &length,
                                        QByteArray &status, bool &satisfiable)
{
    qint64 end = 0;
    const RangeAnswer answer = resolveRange(size, range, start, end);
    satisfiable = answer != RangeAnswer::NotSatisfiable;
    if (answer == RangeAnswer::NotSatisfiable) {
        status = "HTTP/1.1 416 Range Not Satisfiable\r\n";
        length = 0;
        return "Content-Range: bytes */" + QByteArray::number(size) + "\r\nContent-Length: 0\r\n";
    }
    length = end - start + 1;
    if (answer == RangeAnswer::Whole) {
        status = "HTTP/1.1 200 Ok\r\n";
        return "Content-Length: " + QByteArray::number(size) + "\r\n";
    }
    status = "HTTP/1.1 206 Partial Content\r\n";
    return "Content-Range: bytes " + QByteArray::number(start) + '-' + QByteArray::number(end) + '/'
         + QByteArray::number(size) + "\r\nContent-Length: " + QByteArray::number(length) + "\r\n";
}

void FhStaticServing::log(const QString &line)
{
    m_server->emitLog(line);
}

bool FhStaticServing::socketOk() const
{
    return m_socket && m_socket->isOpen() && m_socket->state() == QAbstractSocket::ConnectedState;
}

qint64 FhStaticServing::queuedBytes() const
{
    // A TLS socket encrypts what it is given at once and keeps the result
    // apart: bytesToWrite() alone would let a peer that stops reading make
    // the queue grow by the whole file.
    qint64 queued = m_socket->bytesToWrite();
    if (const auto *ssl = qobject_cast<const QSslSocket *>(m_socket))
        queued += ssl->encryptedBytesToWrite();
    return queued;
}

// Returns true once no more than limit bytes are unsent; 0 waits for an empty queue. The timeout
// starts anew with each wait, so a slow peer that keeps taking data is not cut off, while one that
// takes nothing for ioTimeoutMs ends the copy.
bool FhStaticServing::waitForRoom(qint64 limit)
{
    m_socket->flush();
    while (queuedBytes() > limit) {
        if (!m_socket->waitForBytesWritten(m_server->ioTimeoutMs()))
            return false;
    }
    return true;
}

// The entity tag joins the time in milliseconds, the size and, if it is not 0, the checksum, in
// hexadecimal: a file of 255 bytes modified 1000 ms after the epoch gets "3e8-ff". It can tell
// apart two writes within one second, which the Last-Modified text cannot.
FhStaticServing::Validators FhStaticServing::validatorsFor(const QDateTime &modified, qint64 size, quint32 checksum)
{
    const QDateTime utc = modified.toUTC();
    Validators v;
    // The C locale's English names, whatever the program's language is.
    v.lastModified = QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " GMT";
    v.etag = '"' + QByteArray::number(utc.toMSecsSinceEpoch(), 16) + '-' + QByteArray::number(size, 16);
    if (checksum != 0)
        v.etag += '-' + QByteArray::number(checksum, 16);
    v.etag += '"';
    return v;
}

// Without If-Range the range stands. On false the callers drop the range and send the content
// whole, so that a client does not join parts of an old and a new file. A weak tag, with W/ in
// front, can never match, as the tags made here begin with a quote.
bool FhStaticServing::rangeStillApplies(const QByteArray &ifRange, const Validators &validators)
{
    if (ifRange.isEmpty())
        return true;
    // An entity tag must match strongly; anything else is a date, which must
    // be the Last-Modified date exactly.
    if (ifRange.startsWith('"') || ifRange.startsWith("W/"))
        return ifRange == validators.etag;
    return ifRange == validators.lastModified;
}

// "." and ".." are let through, as steps of the path that are resolved later. "/p/.git/config"
// names a dot file, "/p/a.b/../c" does not.
bool FhStaticServing::namesDotFile(const QString &path)
{
    for (const QStringView part : QStringView(path).split(QLatin1Char('/'))) {
        if (part.startsWith(QLatin1Char('.')) && part != QLatin1String(".") && part != QLatin1String(".."))
            return true;
    }
    return false;
}

// Needs the path as it was requested: cleaning removes the very ending that shows that a folder
// was meant.
bool FhStaticServing::namesFolder(const QByteArray &path)
{
    return path.endsWith('/') || path.endsWith("/.") || path.endsWith("/..");
}

void FhStaticServing::serveStatic(const FhHttpRequestHead &head, bool localPeer)
{
    const QString &path = head.path;
    const bool isGet = head.method == QLatin1String("GET");
    m_site = FhServedOrigin::siteOf(FhHttpRequest::hostOfHostHeader(head.host));
    // Hidden files and folders (".git", ".env") are never part of a tour:
    // they are not served, whatever their place.
    if (namesDotFile(path)) {
        sendFileNotFound(path, path, false);
        return;
    }

    // The search starts at 1 to pass the leading slash: "/abc/img/a.png" gives the prefix "abc"
    // and the rest "img/a.png", while "/abc" has no second slash and goes to serveRoot.
    const qsizetype at = path.indexOf(QLatin1Char('/'), 1);
    if (!path.startsWith(QLatin1Char('/')) || at < 0) {
        serveRoot(path, isGet, localPeer);
        return;
    }
    QString prefix = path.mid(1, at - 1);
    // A "~" in the prefix and what follows it are ignored, so "abc~2" reaches the same folder as
    // "abc".
    const qsizetype tilde = prefix.indexOf(QLatin1Char('~'));
    if (tilde >= 0)
        prefix.truncate(tilde);
    const QString rest = path.mid(at + 1);
    // A folder's origin serves its folder alone.
    if (m_site.kind == FhServedOrigin::SiteKind::Folder && prefix != m_site.prefix) {
        sendFileNotFound(path, path, false);
        return;
    }
    // A NUL would cut the name short where the system reads it.
    if (path.contains(QChar(0))) {
        // The "-" just has to be something: an empty folder would make sendForbidden write that
        // the prefix is unknown.
        sendForbidden(prefix, QStringLiteral("-"), rest, false);
        return;
    }
    // A copy held for this request, so that the tests and the lookup below agree even if the
    // server's own list changes meanwhile.
    const QMap<QString, QString> packages = m_server->packagePaths();
    // Empty if no folder has this prefix; serveFolder turns that into the "unknown prefix" answer.
    const QString folder = m_server->basePaths().value(prefix);
    // A browser loading a folder's page or picture on the shared host goes
    // to the folder's origin; the address it was given stays good.
    if (m_site.kind == FhServedOrigin::SiteKind::Shared && head.fetchMode == "navigate"
        && (packages.contains(prefix) || !folder.isEmpty()) && !FhServedOrigin::labelOf(prefix).isEmpty()) {
        sendToOrigin(prefix, head);
        return;
    }
    if (packages.contains(prefix)) {
        servePackage(prefix, packages.value(prefix), rest, path, isGet, head.range, head.ifRange);
        return;
    }
    if (folder.startsWith(QLatin1Char(':'))) {
        serveResourceFolder(prefix, folder, rest, path, isGet, head.range, head.ifRange);
        return;
    }
    // The prefix ends at the same "/" in both forms: no byte of a longer
    // sequence, nor a replacement letter, is one.
    const QByteArray bytes = head.pathBytes.isEmpty() ? path.toUtf8() : head.pathBytes;
    // The bytes are cut at their own slash, since a position in the decoded text need not be the
    // same in the bytes: a letter beyond ASCII takes two or more bytes in UTF-8.
    const qsizetype byteAt = bytes.indexOf('/', 1);
    serveFolder(prefix, folder, byteAt < 0 ? QByteArray() : bytes.mid(byteAt + 1), path, bytes, isGet, head.range,
                head.ifRange);
}

void FhStaticServing::sendToOrigin(const QString &prefix, const FhHttpRequestHead &head)
{
    const FhHttpRequest::HostValue host = FhHttpRequest::parseHostValue(head.host.toLatin1());
    const bool tls = m_server->useSsl();
    // The port the browser reached, which a forwarded port may make
    // another than the one listened on.
    const int port = host.valid && host.port >= 0 ? host.port : int(m_server->serverPort());
    // An absolute target's path and query: the origin is the folder's now.
    QByteArray target = head.target;
    // An absolute target with the path "/abc/a.html" and the query "v=1" becomes
    // "/abc/a.html?v=1"; one that begins with a slash already has that form.
    if (!target.startsWith('/')) {
        const QUrl url(QString::fromLatin1(head.target));
        target = url.path(QUrl::FullyEncoded).toLatin1();
        if (url.hasQuery())
            target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    const QByteArray location = FhServedOrigin::folderAddress(prefix, tls, port, target);
    log(m_peer + QLatin1String(" - GET ") + head.path + QLatin1String(" --> ") + QString::fromLatin1(location));
    // 307 makes the browser repeat the same method at the new address, and the no-cache headers
    // make it ask here again the next time.
    QByteArray answer = "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + location + "\r\n" + commonHeaders(false)
                      + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage) + htmlType;
    const QByteArray body = "<html><body><pre>\n307 Temporary Redirect\n<a href='" + esc(QString::fromLatin1(location))
                          + "'>" + esc(QString::fromLatin1(location)) + "</a>\n</pre></body></html>\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    if (head.method != QLatin1String("HEAD"))
        answer += body;
    throttledCopy(answer, false);
}

QByteArray FhStaticServing::folderPolicy(const QString &mimeName) const
{
    return FhServedOrigin::headerLines(FhServedOrigin::policyFor(mimeName, m_site.kind));
}

// Callers pass an empty page unless the method is GET, to spare the work of making it. Its length
// would then be wrong for the real page, so the header is left out.
void FhStaticServing::sendGenerated(const QByteArray &page, bool isGet, FhServedOrigin::Policy policy)
{
    QByteArray answer = "HTTP/1.1 200 Ok\r\n" + commonHeaders(false) + FhServedOrigin::headerLines(policy) + htmlType;
    if (isGet)
        answer += "Content-Length: " + QByteArray::number(page.size()) + "\r\n\r\n" + page;
    else
        answer += "\r\n";
    throttledCopy(answer, false);
}

// The order counts: the built-in icon and script are answered before the test for a local peer, so
// that other devices get them too, while the index is kept from those devices.
void FhStaticServing::serveRoot(const QString &path, bool isGet, bool localPeer)
{
    if (m_site.kind == FhServedOrigin::SiteKind::Folder && path == QLatin1String("/")) {
        // A folder's origin starts at the folder; it shows no other.
        if (m_site.prefix.isEmpty() || !m_server->basePaths().contains(m_site.prefix)) {
            sendFileNotFound(path, path, false);
            return;
        }
        const QByteArray location = '/' + QUrl::toPercentEncoding(m_site.prefix) + '/';
        throttledCopy("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + location + "\r\n" + commonHeaders(false)
                          + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage)
                          + "Content-Length: 0\r\n\r\n",
                      false);
        return;
    }
    const char *resource = nullptr;
    if (path == QLatin1String("/favicon.ico"))
        resource = FhServerPages::faviconResource;
    else if (path == QLatin1String("/qrcode.min.js"))
        resource = FhServerPages::qrScriptResource;
    if (resource) {
        FhServerPages::initResources();
        QFile file(QString::fromLatin1(resource));
        // If the resource is not there, as the QR code's script may not be in each build, the
        // request goes on to the tests below.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray body = file.readAll();
            const QString type =
                m_server->mimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension).name();
            QByteArray answer = "HTTP/1.1 200 Ok\r\n" + commonHeaders(false)
                              + FhServedOrigin::headerLines(FhServedOrigin::Policy::Plain) + "Content-Type: " + type.toUtf8()
                              + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
            if (isGet)
                answer += body;
            throttledCopy(answer, false);
            return;
        }
    }
    if (!localPeer) {
        // The index names folders of this machine: only its own user sees it.
        sendForbidden(QString(), QStringLiteral("-"), path, false);
        return;
    }
    if (m_site.kind == FhServedOrigin::SiteKind::Folder) {
        sendFileNotFound(path, path, false);
        return;
    }
    // The empty requestPath selects the root index. On the shared host a path such as "/abc" ends
    // here just as "/" does.
    sendGenerated(isGet ? FhServerPages::indexPage(QString(), QString(), m_server->basePaths(),
                                                   m_server->showQr())
                        : QByteArray(),
                  isGet);
}

// The page names the prefix if folder is empty, which means that no folder was found for it. The
// answer has no length: the end of the connection marks the end of the body.
void FhStaticServing::sendForbidden(const QString &prefix, const QString &folder, const QString &rest, bool unthrottled)
{
    log(m_peer + QLatin1String(" - GET ") + rest + QLatin1String(" not found"));
    QByteArray answer = "HTTP/1.0 403 Forbidden\r\nConnection: close\r\n"
                      + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage) + htmlType + "\r\n";
    answer += "<html><body><pre>\n403 Forbidden\n";
    if (folder.isEmpty() && !prefix.isEmpty())
        answer += "unknown prefix '" + esc(prefix) + "'\n</ br>\n";
    answer += "<a href='/'>go to index</a>\n</pre></body></html>\n";
    throttledCopy(answer, unthrottled);
}

void FhStaticServing::sendUnreadable(const QString &path, const QString &shown)
{
    log(m_peer + QLatin1String(" - GET ") + path + QLatin1String(" not readable"));
    QByteArray answer = "HTTP/1.0 403 Forbidden\r\nConnection: close\r\n"
                      + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage) + htmlType + "\r\n";
    answer += "<html><body><pre>\n403 Forbidden\nThe file is not readable: " + esc(shown)
            + "\n<a href='/'>go to index</a>\n</pre></body></html>\n";
    throttledCopy(answer, false);
}

// body goes out as it is, so callers have to escape the names they put into it.
void FhStaticServing::sendNotFound(const QByteArray &body, bool unthrottled)
{
    throttledCopy("HTTP/1.0 404 Not Found\r\nConnection: close\r\n"
                      + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage) + htmlType + "\r\n" + body,
                  unthrottled);
}

void FhStaticServing::sendFileNotFound(const QString &path, const QString &shown, bool unthrottled)
{
    log(m_peer + QLatin1String(" - GET ") + path + QLatin1String(" not found"));
    sendNotFound("<html><body><pre>File not found: " + esc(shown) + "<br>\n<a href='/'>index</a></pre></body></html>\n",
                 unthrottled);
}

void FhStaticServing::sendMovedPermanently(const QString &url)
{
    // The slashes are in the list of characters to keep, so the path keeps its parts. A "?"
    // becomes %3F and thus stays part of the name, and a line break becomes %0A, which cannot end
    // the header line.
    const QByteArray location = QUrl::toPercentEncoding(url, "/~:@!$&'()*+,;=-._");
    QByteArray answer = "HTTP/1.1 301 Moved Permanently\r\nLocation: " + location + "\r\nConnection: close\r\n"
                      + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage) + htmlType + "\r\n";
    answer += "<html><body><pre>\n301 Moved Permanently\n<a href='" + esc(QString::fromLatin1(location)) + "'>"
            + esc(url) + "</a>\n</pre></body></html>\n";
    throttledCopy(answer, false);
}

// rest is looked up as the name of an entry and is not joined to a path on disk, so it needs no
// cleaning. An empty rest asks for the package's page, which packageIndexPage reads or makes.
void FhStaticServing::servePackage(const QString &prefix, const QString &package, const QString &rest,
                                   const QString &path, bool isGet, FhByteRange range, const QByteArray &ifRange)
{
    if (rest.isEmpty()) {
        sendGenerated(isGet ? FhServerPages::packageIndexPage(package) : QByteArray(), isGet,
                      FhServedOrigin::policyFor(QStringLiteral("text/html"), m_site.kind));
        return;
    }
    QuaZip zip(package);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(rest)) {
        log(m_peer + QLatin1String(" - GET ") + path + QLatin1String(" not found"));
        sendNotFound("<html><body><pre>File not found in package " + esc(zip.getZipName()) + ": " + esc(rest)
                         + "<br>\n<a href='/'>index</a></pre></body></html>\n",
                     false);
        return;
    }
    QuaZipFileInfo64 info;
    zip.getCurrentFileInfo(&info);
    const qint64 size = qint64(info.uncompressedSize);
    log(m_peer + QLatin1String(" - GET (zip) ") + prefix + QLatin1String(" --> ") + rest);
    const QString mime = m_server->mimeDatabase().mimeTypeForFile(rest, QMimeDatabase::MatchExtension).name();
    // The package's own date and the entry's checksum: an entry changes
    // only when the package is written again.
    const Validators validators = validatorsFor(QFileInfo(package).lastModified(), size, quint32(info.crc));
    if (!rangeStillApplies(ifRange, validators))
        range = FhByteRange();
    qint64 start = 0, length = 0;
    QByteArray status;
    bool satisfiable = true;
    const QByteArray lengths = lengthLines(size, range, start, length, status, satisfiable);
    const QByteArray head = status + commonHeaders(satisfiable && isCacheable(mime, rest))
                          + validatorLines(validators) + folderPolicy(mime) + "Content-Type: " + mime.toUtf8() + "\r\n"
                          + lengths + "\r\n";
    if (!isGet || !satisfiable || length == 0) {
        throttledCopy(head, false);
        return;
    }
    // Opens the entry that setCurrentFile chose, so the zip must stay open and on that entry until
    // the copy is done. The bytes before start are inflated and dropped, so a range near the end
    // of a large entry costs almost as much work as the whole.
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly) || !skipBytes(&entry, start))
        return; // unreadable entry: the connection closes without an answer
    throttledCopy({Piece{head}, Piece{QByteArray(), &entry, length}}, false);
}

void FhStaticServing::serveResourceFolder(const QString &prefix, const QString &folder, const QString &rest,
                                          const QString &path, bool isGet, FhByteRange range,
                                          const QByteArray &ifRange)
{
    // The ":/doc" folder is sent without the speed limit, and it alone gets the redirect to a
    // trailing slash and its index.html in place of a listing.
    const bool unthrottled = folder == QLatin1String(":/doc");
    const QString folderAbs = QDir::cleanPath(QDir(folder).absolutePath());
    QString file = QDir::isAbsolutePath(rest) ? rest : folderAbs + QLatin1Char('/') + rest;
    file = QDir::cleanPath(file);

    if (unthrottled && QFileInfo(file).isDir()) {
        // A browser resolves links from the last slash of the address: without the redirect,
        // "a.css" in a page at "/doc/guide" would be asked for as "/doc/a.css".
        if (!path.endsWith(QLatin1Char('/'))) {
            sendMovedPermanently(path + QLatin1Char('/'));
            return;
        }
        const QString index = file + (file.endsWith(QLatin1Char('/')) ? "" : "/") + QLatin1String("index.html");
        if (QFileInfo::exists(index))
            file = index;
    }
    // cleanPath has resolved the ".." steps, so the comparison sees the final place. The slash
    // belongs to it because ":/doc" would otherwise admit ":/docs/a.html".
    if (file != folderAbs && !file.startsWith(folderAbs + QLatin1Char('/'))) {
        sendForbidden(prefix, folder, rest, unthrottled);
        return;
    }
    const QFileInfo info(file);
    if (info.isDir()) {
        // For the served folder itself the relative path is ".", so shown is "/." and the cleaned
        // title "/".
        const QString shown = QLatin1Char('/') + QDir(folderAbs).relativeFilePath(file);
        sendGenerated(isGet ? FhServerPages::indexPage(path, file, {}, m_server->showQr(), QDir::cleanPath(shown))
                            : QByteArray(),
                      isGet,
                      m_site.kind == FhServedOrigin::SiteKind::Shared ? FhServedOrigin::Policy::Sandboxed
                                                                      : FhServedOrigin::Policy::ServerPage);
        return;
    }
    QFile source(file);
    // cleanPath has dropped a final slash from file, so the requested path has to tell that
    // "a.html/" meant a folder.
    if (!info.isFile() || namesFolder(path.toUtf8()) || !source.open(QIODevice::ReadOnly)) {
        sendFileNotFound(path, rest, unthrottled);
        return;
    }
    serveFile(source, file, m_server->mimeDatabase().mimeTypeForFile(file), info.lastModified(), prefix, rest, path,
              isGet, range, ifRange, unthrottled);
}

void FhStaticServing::serveFolder(const QString &prefix, const QString &folder, const QByteArray &restBytes,
                                  const QString &path, const QByteArray &pathBytes, bool isGet, FhByteRange range,
                                  const QByteArray &ifRange)
{
    // What the answers and the log show of the name: its letters, and a
    // byte that starts none as \xNN.
    const QString rest = FhNativePath::escaped(restBytes);
    if (folder.isEmpty()) {
        sendForbidden(prefix, folder, rest, false);
        return;
    }
    // Every name below is the folder's (through the one conversion) and
    // then the request's bytes as they came, so that a name that is no
    // UTF-8 is found under its own bytes.
    const QString folderAbs = QDir::cleanPath(QDir(folder).absolutePath());
    const QByteArray base = FhNativePath::bytes(folderAbs);
    // With the folder "/srv/tours", "a/../b.html" becomes "/srv/tours/b.html" and "../x" becomes
    // "/srv/x", which the test below refuses. A rest that begins with a slash is taken as a path
    // of its own and passes if it lies in the folder.
    const QByteArray file = FhServerPages::cleanedPath(restBytes.startsWith('/') ? restBytes : base + '/' + restBytes);
    // "/srv/tours2/a" begins with "/srv/tours" too; the added slash keeps it out.
    if (file != base && !file.startsWith(base + '/')) {
        sendForbidden(prefix, folder, rest, false);
        return;
    }
    const QByteArray below = file.mid(base.size()); // empty, or from a "/"

    // Opened once, from the folder down; whether it lies inside, what it
    // is and how long it is all come from what was opened. Links inside
    // the folder may point anywhere in it; one that leads out is refused
    // alike for names behind it that exist and those that do not.
    const FhBeneathOpen::Result opened = FhBeneathOpen::open(base, below);
    // Once opened, the descriptor has to be closed by this method on each way out, until source
    // takes it over.
    const int descriptor = opened.descriptor;
    switch (opened.outcome) {
    case FhBeneathOpen::Outcome::Outside:
        sendForbidden(prefix, folder, rest, false);
        return;
    case FhBeneathOpen::Outcome::Unreadable:
        sendUnreadable(path, rest);
        return;
    case FhBeneathOpen::Outcome::Missing:
    case FhBeneathOpen::Outcome::Hidden:
        // A hidden name gets the same page as a missing one, so the answer does not tell which it
        // was.
        sendFileNotFound(path, rest, false);
        return;
    case FhBeneathOpen::Outcome::Opened:
        break;
    }
    // A named pipe or a device is no file of a tour: it is answered as
    // missing, never opened for reading.
    if (descriptor < 0) {
        sendFileNotFound(path, rest, false);
        return;
    }
    if (S_ISDIR(opened.status.st_mode)) {
        // The listing names the folder by its place below the served one,
        // never by its local path.
        serveListing(descriptor, pathBytes, below.isEmpty() ? QStringLiteral("/") : FhNativePath::escaped(below), isGet);
        ::close(descriptor);
        return;
    }
    // "index.html/" asks for a folder of that name, which a file is not.
    if (namesFolder(pathBytes)) {
        ::close(descriptor);
        sendFileNotFound(path, rest, false);
        return;
    }
    QFile source;
    // After a success source owns the descriptor and closes it when it is destroyed, which is
    // after serveFile has sent the content.
    if (!source.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        sendFileNotFound(path, rest, false);
        return;
    }
    const QString name = FhNativePath::escaped(file);
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(qint64(opened.status.st_mtim.tv_sec) * 1000
                                                              + opened.status.st_mtim.tv_nsec / 1000000);
    // The type comes from the name and the file already open, so no second lookup by name can meet
    // another file.
    serveFile(source, name, m_server->mimeDatabase().mimeTypeForFileNameAndData(FhNativePath::fromBytes(file), &source),
              modified, prefix, rest, path, isGet, range, ifRange, false);
}

void FhStaticServing::serveListing(int folderDescriptor, const QByteArray &pathBytes, const QString &shownPath,
                                   bool isGet)
{
    // On the shared host a listing is the folder's as much as its files are.
    const FhServedOrigin::Policy policy = m_site.kind == FhServedOrigin::SiteKind::Shared
                                            ? FhServedOrigin::Policy::Sandboxed
                                            : FhServedOrigin::Policy::ServerPage;
    const FhFolderListing::Layout layout{pathBytes, shownPath, m_server->showQr()};
    // HEAD is answered before a listing is made, so it takes nothing from the listings' budget.
    if (!isGet) {
        sendGenerated(QByteArray(), false, policy);
        return;
    }
    // While other listings hold the budget, this one waits for its part as
    // long as a peer may take to read.
    FhFolderListing::Outcome outcome = FhFolderListing::Outcome::Listed;
    // A null listing can have two causes. outcome tells a folder that is too large, where a retry
    // is of no use, from a budget that other listings hold, where the 503 below asks for a retry.
    const std::unique_ptr<FhFolderListing> listing =
        FhFolderListing::ofFolder(folderDescriptor, layout, m_server->ioTimeoutMs(), &outcome);
    if (outcome == FhFolderListing::Outcome::TooLarge) {
        log(m_peer + QLatin1String(" - GET ") + QString::fromUtf8(pathBytes)
            + QLatin1String(" - the folder is too large to be listed"));
        sendGenerated(FhFolderListing::tooLargePage(layout), true, policy);
        return;
    }
    if (!listing) {
        log(m_peer + QLatin1String(" - GET ") + QString::fromUtf8(pathBytes)
            + QLatin1String(" - listings hold all their memory: try again"));
        // 24 is the length of the text at the end with its line break; change both together.
        throttledCopy("HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\n" + commonHeaders(false)
                          + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage)
                          + "Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Length: 24\r\n\r\n"
                            "503 Service Unavailable\n",
                      false);
        return;
    }
    const QByteArray head = "HTTP/1.1 200 Ok\r\n" + commonHeaders(false) + FhServedOrigin::headerLines(policy) + htmlType
                          + "Content-Length: " + QByteArray::number(listing->size()) + "\r\n\r\n";
    // The listing is read as a device while it is sent, so it has to live until throttledCopy
    // returns.
    throttledCopy({Piece{head}, Piece{QByteArray(), listing.get(), listing->size()}}, false);
}

// A file whose name ends in ".html" may get the live reload script put into it. It then goes out
// without validators, since its length and content are no longer the file's. Other files can be
// asked for in ranges.
void FhStaticServing::serveFile(QFile &source, const QString &name, const QMimeType &mime, const QDateTime &modified,
                                const QString &prefix, const QString &rest, const QString &path, bool isGet,
                                FhByteRange range, const QByteArray &ifRange, bool unthrottled)
{
    const qint64 size = source.size();
    const QByteArray typeLine = (mime.name() == QLatin1String("text/html") || mime.inherits(QStringLiteral("text/html")))
                              ? htmlType
                              : "Content-Type: " + mime.name().toUtf8() + "\r\n";
    const bool cacheable = isCacheable(mime.name(), rest);
    const QByteArray policy = folderPolicy(typeLine == htmlType ? QStringLiteral("text/html") : mime.name());
    log(m_peer + QLatin1String(" - GET ") + path + QLatin1String(" --> ") + name);

    if (name.endsWith(QLatin1String(".html"))) {
        const QByteArray script = FhLiveReload::scriptFor(prefix, m_server->liveReloadPort());
        // Stays -1 without a script, and the page is then sent unchanged by the code below.
        const qint64 headEnd = script.isEmpty() ? -1 : FhLiveReload::findHeadEnd(&source);
        if (headEnd >= 0) {
            const qint64 total = size + script.size();
            const QByteArray head = "HTTP/1.1 200 Ok\r\n" + commonHeaders(cacheable) + policy + typeLine
                                  + "Content-Length: " + QByteArray::number(total) + "\r\n\r\n";
            if (!isGet) {
                throttledCopy(head, unthrottled);
                return;
            }
            // Both file pieces read from the same device, the second from where the first stopped.
            // With a file of 1000 bytes, a head end at 300 and a script of 200, the pieces are
            // 300, 200 and 700 bytes, which make up the 1200 announced.
            throttledCopy({Piece{head}, Piece{QByteArray(), &source, headEnd}, Piece{script},
                           Piece{QByteArray(), &source, size - headEnd}},
                          unthrottled);
            return;
        }
        range = FhByteRange(); // injected or not, pages are sent whole
    }

    const Validators validators = validatorsFor(modified, size);
    if (!rangeStillApplies(ifRange, validators))
        range = FhByteRange();
    qint64 start = 0, length = 0;
    QByteArray status;
    bool satisfiable = true;
    const QByteArray lengths = lengthLines(size, range, start, length, status, satisfiable);
    const QByteArray head = status + commonHeaders(satisfiable && cacheable) + validatorLines(validators) + policy
                          + typeLine + lengths + "\r\n";
    if (!isGet || !satisfiable || length == 0) {
        throttledCopy(head, unthrottled);
        return;
    }
    if (!source.seek(start))
        return;
    throttledCopy({Piece{head}, Piece{QByteArray(), &source, length}}, unthrottled);
}

// Lets the system copy from file to socket, past Qt's own write buffer. That buffer must be empty
// before the call, or the file's bytes would overtake those in it. stop can end the copy early
// with a true result, so the caller has to compare sent with length.
bool FhStaticServing::sendFile(QFile *file, qint64 length, const std::function<bool()> &stop, qint64 &sent)
{
    const int in = file->handle();
    const int out = int(m_socket->socketDescriptor());
    // sendfile moves this variable and not the file's own position, which is why the last line
    // sets the QFile forward by what was sent.
    off_t position = off_t(file->pos());
    while (sent < length && !stop()) {
        // Takes at most 4 MiB in a call, so that stop is asked again in between.
        const ssize_t n = ::sendfile(out, in, &position, size_t(qMin<qint64>(length - sent, 4 << 20)));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // Qt's sockets do not block, so a full send buffer shows as EAGAIN. poll waits for
            // room in it, and a wait that ends without an event ends the copy.
            pollfd ready{out, POLLOUT, 0};
            const int r = ::poll(&ready, 1, m_server->ioTimeoutMs());
            if (r <= 0 || (ready.revents & (POLLERR | POLLHUP)))
                return false; // the peer stopped taking data
            continue;
        }
        return false; // the peer went away, or the file shrank
    }
    return file->seek(file->pos() + sent);
}

bool FhStaticServing::throttledCopy(const QByteArray &answer, bool unthrottled)
{
    return throttledCopy(QList<Piece>{Piece{answer}}, unthrottled);
}

// Works in two stages: sendfile as long as there is neither a limit nor TLS, then a loop that
// reads and writes in portions. index, offset and remaining carry the place reached from the first
// stage to the second. A false result can leave the peer with less than the announced length.
bool FhStaticServing::throttledCopy(const QList<Piece> &pieces, bool unthrottled)
{
    if (!socketOk())
        return false;
    qint64 remaining = 0;
    for (const Piece &piece : pieces)
        remaining += piece.device ? piece.length : piece.bytes.size();

    // Asked anew at each use, because the limit can change while a copy runs.
    const auto limited = [&] { return !unthrottled && m_server->speedLimit() > 0; };
    int index = 0;
    qint64 offset = 0; // within the current piece

    // Without a limit, files go from the page cache to a plain socket by
    // sendfile; a limit set meanwhile hands the rest to the loop below.
    if (!limited() && !qobject_cast<QSslSocket *>(m_socket)) {
        while (index < pieces.size() && !limited()) {
            const Piece &piece = pieces.at(index);
            auto *file = qobject_cast<QFile *>(piece.device);
            // A device without a descriptor, such as a package entry, cannot go through sendfile;
            // the loop below takes over from this piece.
            if (piece.device && (!file || file->handle() < 0))
                break;
            if (!file) {
                m_socket->write(piece.bytes);
                remaining -= piece.bytes.size();
                ++index;
                continue;
            }
            // Bytes of the head may still be in Qt's buffer, and the file must not pass them.
            if (!waitForRoom(0))
                return false;
            qint64 sent = 0;
            if (!sendFile(file, piece.length, limited, sent))
                return false;
            remaining -= sent;
            // A limit was set in the middle of the file. The device already stands behind the
            // bytes sent, and offset lets the loop below count them.
            if (sent < piece.length) {
                offset = sent;
                break;
            }
            ++index;
        }
    }

    if (remaining > 0 && limited())
        randomSleep(30, 60);
    while (remaining > 0) {
        if (!socketOk())
            return false;
        const qint64 want = qMin(remaining, pieceSize);
        const qint64 n = limited() ? m_server->takeAllowance(want) : want;
        qint64 left = n;
        // One portion can span pieces: of 65536 bytes, a head of 300 comes first and 65236 bytes
        // of the file follow.
        while (left > 0 && index < pieces.size()) {
            const Piece &piece = pieces.at(index);
            const qint64 pieceLength = piece.device ? piece.length : piece.bytes.size();
            const qint64 take = qMin(left, pieceLength - offset);
            if (take > 0) {
                if (piece.device) {
                    const QByteArray bytes = piece.device->read(take);
                    if (bytes.size() != take)
                        return false; // the file shrank: better cut than a wrong length
                    m_socket->write(bytes);
                } else {
                    m_socket->write(piece.bytes.constData() + offset, take);
                }
                offset += take;
                left -= take;
            }
            // An empty piece gets here with nothing taken and is passed over, where it would
            // otherwise hold the loop.
            if (offset >= pieceLength) {
                ++index;
                offset = 0;
            }
        }
        remaining -= n;
        if (!waitForRoom(highWater))
            return false;
        if (remaining > 0 && n < want)
            randomSleep(5, 55);
    }
    // Waits until the queue is empty, so that true means that Qt holds nothing of the answer any
    // more.
    return waitForRoom(0);
}
