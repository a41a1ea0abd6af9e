#include "fhhttprequesthead.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

QList<QByteArray> splitAtBlanks(const QByteArray &line)
{
    // Runs of blanks, CR and LF separate the parts; empty parts are kept.
    QList<QByteArray> parts;
    QByteArray current;
    bool inRun = false;
    for (char c : line) {
        const bool sep = c == ' ' || c == '\r' || c == '\n';
        if (sep) {
            if (!inRun) {
                parts.append(current);
                current.clear();
                inRun = true;
            }
        } else {
            current.append(c);
            inRun = false;
        }
    }
    if (!inRun || parts.isEmpty())
        parts.append(current);
    else
        parts.append(QByteArray());
    return parts;
}

// A method as the request line may name one: a short run of letters.
bool isMethodName(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 20)
        return false;
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'))
            return false;
    }
    return true;
}

// A field name: RFC 9110's token characters only.
bool isToken(const QByteArray &text)
{
    static const QByteArray marks("!#$%&'*+-.^_`|~");
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || marks.contains(c)))
            return false;
    }
    return !text.isEmpty();
}

// Without the blanks and tabs around it (optional whitespace).
QByteArray trimmedBlanks(const QByteArray &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text.at(from) == ' ' || text.at(from) == '\t'))
        ++from;
    while (to > from && (text.at(to - 1) == ' ' || text.at(to - 1) == '\t'))
        --to;
    return text.mid(from, to - from);
}

} // namespace

void FhHttpRequestHead::addLine(const QByteArray &line)
{
    if (complete())
        return;
    // A bare LF is refused at once: waiting for a CR LF that never comes
    // would hold the connection's thread until the head timeout.
    if (!line.endsWith("\r\n")) {
        refusal = 400;
        return;
    }
    if (line == "\r\n") {
        // RFC 9112, 2.2: empty lines before the request line (a client's
        // leftover from a previous body) are passed over; the head's size
        // limit bounds how many.
        if (!seenLine)
            return;
        // HTTP/1.0 knew no Host; every later version needs one.
        if (!m_seenHost && version.startsWith("HTTP/1.") && version != "HTTP/1.0")
            refusal = 400;
        else
            ended = true;
        return;
    }
    if (!seenLine) {
        seenLine = true;
        addRequestLine(line);
        return;
    }
    addFieldLine(line.chopped(2));
}

void FhHttpRequestHead::addRequestLine(const QByteArray &line)
{
    const QList<QByteArray> parts = splitAtBlanks(line);
    const QByteArray &first = parts.first();
    if (first == "GET" || first == "HEAD" || first == "POST") {
        method = QString::fromLatin1(first);
        if (parts.size() > 2)
            version = parts.at(2);
        if (parts.size() > 1) {
            target = parts.at(1);
            const QUrl url(QString::fromLatin1(target), QUrl::TolerantMode);
            path = url.path(QUrl::FullyDecoded);
            // Decoded to letters, an escape of a byte that starts no UTF-8
            // sequence becomes a replacement letter, and no file has that
            // name: files are looked up by the escapes' bytes.
            pathBytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
            const QUrlQuery query(url);
            for (const auto &item : query.queryItems(QUrl::FullyDecoded))
                params.insert(item.first, item.second);
            // RFC 9112, 3.2.2: the host of an absolute-form target is the
            // request's host, whatever a Host line says.
            const QByteArray scheme = target.left(8).toLower();
            if (scheme.startsWith("http://") || scheme.startsWith("https://")) {
                host = url.host(QUrl::FullyEncoded);
                m_hostFromTarget = true;
                if (host.isEmpty() || !url.isValid())
                    refusal = 400;
            }
        }
    } else if (parts.size() > 1 && isMethodName(first)) {
        otherMethod = first;
    }
}

void FhHttpRequestHead::addFieldLine(const QByteArray &text)
{
    // field-line = field-name ":" OWS field-value OWS; the name is a token,
    // so blanks before the colon, folded lines and request lines are refused.
    const qsizetype colon = text.indexOf(':');
    if (colon <= 0 || !isToken(text.left(colon))) {
        refusal = 400;
        return;
    }
    const QByteArray name = text.left(colon);
    const QByteArray value = trimmedBlanks(text.mid(colon + 1));
    if (value.contains('\r') || value.contains('\0')) {
        refusal = 400;
        return;
    }
    if (name.compare("Host", Qt::CaseInsensitive) == 0) {
        // Two Host lines could each be believed by someone: neither is.
        if (m_seenHost) {
            refusal = 400;
            return;
        }
        m_seenHost = true;
        // "localhost:evil.example" names no port: it is no Host value at
        // all, whatever its start says.
        if (!FhHttpRequest::parseHostValue(value).valid) {
            refusal = 400;
            return;
        }
        if (!m_hostFromTarget)
            host = QString::fromLatin1(value);
    } else if (name.compare("Range", Qt::CaseInsensitive) == 0) {
        range = FhHttpRequest::parseRange(value);
    } else if (name.compare("Sec-Fetch-Mode", Qt::CaseInsensitive) == 0) {
        fetchMode = value.toLower();
    } else if (name.compare("If-Range", Qt::CaseInsensitive) == 0) {
        ifRange = value;
    } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
        const qint64 length = FhHttpRequest::parsePosition(value);
        if (length < 0 || (contentLength >= 0 && length != contentLength)) {
            refusal = 400;
            return;
        }
        contentLength = length;
    }
}
