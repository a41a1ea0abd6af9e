#pragma once
// Static serving of one GET or HEAD request that no handler took: built-in
// files, the generated pages, files of served folders and entries of served
// packages, with byte ranges, caching headers and the server's speed limit.
// Bodies are streamed in pieces; nothing is read whole into memory. Runs on
// the connection thread.

#include "fhhttprequesthead.h"
#include "fhservedorigin.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class FhHttpServer;
class QDateTime;
class QFile;
class QIODevice;
class QMimeType;
class QTcpSocket;

class FhStaticServing
{
public:
    FhStaticServing(FhHttpServer *server, QTcpSocket *socket);

    // Answers the head (a GET or a HEAD) on the site its host names
    // (FhServedOrigin): a folder's origin serves that folder alone, and a
    // browser that loads a folder's document on the shared host is sent to
    // the folder's origin. localPeer: the peer is this machine (the root
    // index names the served folders and is kept from others). A range
    // whose If-Range validator no longer matches is ignored and the whole
    // file goes; the files of served folders are found by the path's bytes.
    void serveStatic(const FhHttpRequestHead &head, bool localPeer = true);

    // First 8 characters of the url-safe base64 MD5 of the path's UTF-8.
    static QString prefixForPath(const QString &path);
    // No CORS header: pages of other sites must not read what is served.
    static QByteArray commonHeaders(bool cacheable);
    void sendMovedPermanently(const QString &url);

    // One piece of an answer: bytes, or length bytes read from a device at
    // its current position.
    struct Piece {
        QByteArray bytes;
        QIODevice *device = nullptr;
        qint64 length = 0;
    };
    // Copies the pieces to the socket under the speed limit; false when the
    // socket went away or stopped taking data.
    bool throttledCopy(const QList<Piece> &pieces, bool unthrottled);
    bool throttledCopy(const QByteArray &answer, bool unthrottled);

    // The range rule of RFC 9110: start and end of the slice, or which
    // answer instead.
    enum class RangeAnswer { Whole, Partial, NotSatisfiable };
    static RangeAnswer resolveRange(qint64 size, const FhByteRange &range, qint64 &start, qint64 &end);

    // What identifies a served file's content (RFC 9110, 8.8): the
    // Last-Modified date and a strong entity tag.
    struct Validators {
        QByteArray lastModified; // IMF-fixdate
        QByteArray etag;         // quoted
    };
    static Validators validatorsFor(const QDateTime &modified, qint64 size, quint32 checksum = 0);
    // RFC 9110, 13.1.5: whether a Range sent with this If-Range value still
    // applies (an empty value always does; a weak tag never does).
    static bool rangeStillApplies(const QByteArray &ifRange, const Validators &validators);
    // Whether a decoded request path names something hidden: a component
    // that begins with a dot (other than "." and "..").
    static bool namesDotFile(const QString &path);
    // Whether a path names a folder by its form: it ends in "/", "/." or
    // "/.." (RFC 3986's dot segments leave a final "/"), so a file there
    // is not what it asks for.
    static bool namesFolder(const QByteArray &path);

private:
    void servePackage(const QString &prefix, const QString &package, const QString &rest, const QString &path,
                      bool isGet, FhByteRange range, const QByteArray &ifRange);
    // A folder of the program's resources (the manual), by Qt's names.
    void serveResourceFolder(const QString &prefix, const QString &folder, const QString &rest, const QString &path,
                             bool isGet, FhByteRange range, const QByteArray &ifRange);
    // A folder on disk, by the bytes of the names (restBytes, pathBytes):
    // names that are no UTF-8 are listed and served like any other.
    void serveFolder(const QString &prefix, const QString &folder, const QByteArray &restBytes,
                     const QString &path, const QByteArray &pathBytes, bool isGet, FhByteRange range,
                     const QByteArray &ifRange);
    // The answer of a file opened for reading; name is what the log shows.
    void serveFile(QFile &source, const QString &name, const QMimeType &mime, const QDateTime &modified,
                   const QString &prefix, const QString &rest, const QString &path, bool isGet, FhByteRange range,
                   const QByteArray &ifRange, bool unthrottled);
    void serveRoot(const QString &path, bool isGet, bool localPeer);
    // A folder's listing, made as the socket takes it.
    void serveListing(int folderDescriptor, const QByteArray &pathBytes, const QString &shownPath, bool isGet);
    // 307 to the target on the prefix's own origin.
    void sendToOrigin(const QString &prefix, const FhHttpRequestHead &head);
    // The policy lines of an answer of this type from a served folder.
    QByteArray folderPolicy(const QString &mimeName) const;
    void sendForbidden(const QString &prefix, const QString &folder, const QString &rest, bool unthrottled);
    // The 403 of a file or folder that exists but may not be read.
    void sendUnreadable(const QString &path, const QString &shown);
    void sendNotFound(const QByteArray &body, bool unthrottled);
    // The 404 of a missing file: the log line names the path, the page shown.
    void sendFileNotFound(const QString &path, const QString &shown, bool unthrottled);
    // A page the server made: its policy is the server's own unless said.
    void sendGenerated(const QByteArray &page, bool isGet,
                       FhServedOrigin::Policy policy = FhServedOrigin::Policy::ServerPage);
    QByteArray lengthLines(qint64 size, const FhByteRange &range, qint64 &start, qint64 &length,
                           QByteArray &status, bool &satisfiable);
    // Waits until no more than highWater bytes are queued for the peer.
    bool waitForRoom(qint64 highWater);
    qint64 queuedBytes() const;
    // Sends length bytes of the file from its position until done or stop()
    // is true; sent tells how far it got, the file's position follows.
    bool sendFile(QFile *file, qint64 length, const std::function<bool()> &stop, qint64 &sent);
    bool socketOk() const;
    void log(const QString &line);

    FhHttpServer *m_server;
    QTcpSocket *m_socket;
    QString m_peer;
    FhServedOrigin::Site m_site;
};
