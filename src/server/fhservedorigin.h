#pragma once
// FhServedOrigin: the site a request addresses and what a browser may run of
// the answer. Each served folder is an origin of its own, "<label>.localhost"
// (browsers take every name below "localhost" for this machine), so that a
// page or picture of one folder reads neither another folder nor the
// server's own pages and sign-in callbacks. The loopback names themselves
// ("localhost", "127.0.0.1", "[::1]") are the shared host: the server's pages
// and handlers; a browser that loads a folder's document there is sent to
// the folder's origin, and what is served there anyway runs in a sandbox of
// no origin. This machine's other names (its network addresses, when the
// server is reachable from other devices) cannot have names below them:
// there the folders are served by their paths as one site.

#include <QByteArray>
#include <QString>

namespace FhServedOrigin {

// The label of a prefix's origin: the prefix's UTF-8 as lower-case hex
// (host names lose their case, prefixes keep theirs); empty when it is
// longer than a label may be (more than 31 bytes).
QByteArray labelOf(const QString &prefix);
// "<label>.localhost"; empty when the prefix has no label.
QByteArray hostOf(const QString &prefix);

enum class SiteKind { Shared, Folder, Network };
struct Site {
    SiteKind kind = SiteKind::Shared;
    // Folder: the prefix the label stands for; empty for a name below
    // "localhost" that stands for none (nothing is served there).
    QString prefix;
};
// The site a host names, as FhHttpRequest::hostOfHostHeader gives it (an
// empty host, a request without Host, is the shared host).
Site siteOf(const QString &host);

// Where a browser that reached the server on port (-1: the scheme's own)
// finds the target on the prefix's origin.
QByteArray folderAddress(const QString &prefix, bool tls, int port, const QByteArray &target);

// What may run in a document made of an answer.
enum class Policy {
    Page,       // a folder's page on the folder's origin: what a tour does
    Sandboxed,  // anything else of a folder: no script, no origin
    ServerPage, // the server's own pages: their style and the QR code
    Plain,      // scripts and PDF documents, which never run as pages
};
// The policy of a folder's file of this type, served on the site.
Policy policyFor(const QString &mimeName, SiteKind kind);
// The header lines of an answer under the policy: never sniffed for
// another type, and the policy's Content-Security-Policy.
QByteArray headerLines(Policy policy);

// Whether a page of the origin may register for the prefix's reloads: a
// folder's origin for its own prefix only. The shared host carries no
// folder's document, and the network site is one for all folders.
bool mayRegister(const Site &site, const QString &prefix);

} // namespace FhServedOrigin
