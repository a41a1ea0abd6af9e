#pragma once
// One fuzz input through the server's request parsing: the bytes are what a
// client sends, cut into lines as a connection thread cuts them (at line
// feeds, within the head limit) and fed to the head parser until its empty
// line (or its refusal); what follows is the body, read as a form. The Host value is reduced
// to its host and the path to its served prefix, as a request is answered.
// Only the parsing entry points are used, so the harness holds whatever
// rules the parser keeps. Shared by the libFuzzer target and the corpus
// replay test.

#include "fhhttprequest.h"
#include "fhhttprequesthead.h"
#include "fhhttpserver.h"
#include "fhstaticserving.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

namespace FuzzHttpRequest {

[[noreturn]] inline void fail(const char *what, const QByteArray &detail)
{
    std::fprintf(stderr, "fuzz_httprequest: %s\n%s\n", what, detail.constData());
    std::abort();
}

inline void run(const QByteArray &bytes)
{
    FhHttpRequestHead head;
    qint64 at = 0;
    qint64 headBytes = 0;
    while (!head.complete() && at < bytes.size() && headBytes < FhHttpServer::maxHeadBytes) {
        const qsizetype feed = bytes.indexOf('\n', at);
        const qint64 room = FhHttpServer::maxHeadBytes - headBytes;
        if (feed < 0 || feed - at + 1 > room)
            break; // a line without its end, or past the limit: closed unanswered
        const QByteArray line = bytes.mid(at, feed - at + 1);
        at = feed + 1;
        headBytes += line.size();
        head.addLine(line);
    }
    if (head.refusal != 0 && head.ended)
        fail("a refused head was taken as ended", bytes.left(200));
    if (!head.method.isEmpty() && head.method != QLatin1String("GET") && head.method != QLatin1String("HEAD")
        && head.method != QLatin1String("POST"))
        fail("a method outside GET, HEAD and POST was taken", head.method.toUtf8());
    // (A malformed value such as "[[::0]" may keep a bracket: it then names
    // no address and no local host, which is all the answer asks.)
    const QString host = FhHttpRequest::hostOfHostHeader(head.host);
    if (host != host.toLower())
        fail("the host of a Host value keeps capitals", head.host.toUtf8());
    // RFC 9112, 3.2: an HTTP/1.1 request is answered only when it names its host.
    if (head.ended && head.refusal == 0 && !head.method.isEmpty() && head.version.startsWith("HTTP/1.")
        && head.version != "HTTP/1.0" && head.host.isEmpty())
        fail("an HTTP/1.1 head without a host was taken", bytes.left(200));
    if (!head.path.isEmpty() && FhStaticServing::prefixForPath(head.path).size() != 8)
        fail("a prefix is not 8 characters", head.path.toUtf8());
    if (head.ended && head.refusal == 0)
        FhHttpRequest::parseFormBody(bytes.mid(at));
}

} // namespace FuzzHttpRequest
