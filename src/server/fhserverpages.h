#pragma once
// The pages the server makes itself: the root index of served prefixes, the
// listing of a served folder and the preview page of a package without an
// "index.html". Every text taken from a path, a name or a request is escaped
// before it goes into the page.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace FhServerPages {
// &, <, >, " and ' as character references.
QString escapeHtml(const QString &text);

// requestPath empty: the root index over basePaths, each folder by its
// name alone (its local path stays on this machine); otherwise the listing
// of folderPath as seen under requestPath, titled shownPath (the folder's
// place below the served folder: the page never names local paths). showQr
// adds the QR code of the page's own address (the server is reachable from
// other devices).
QByteArray indexPage(const QString &requestPath, const QString &folderPath,
                     const QMap<QString, QString> &basePaths, bool showQr, const QString &shownPath = QString());

// One entry of a folder's listing, named by the bytes the system knows it
// by: a name need not be UTF-8, and its link is made from those bytes.
struct ListedName {
    QByteArray name;
    bool folder = false;
};

// The parts of the server's pages (FhFolderListing writes a listing of
// them piece by piece): the start up to the lists (title, style, heading,
// QR code), the listing's "Current Directory" line, a list's start (0: the
// folders, 1: the pages, 2: the pictures) and end, the page's end.
QByteArray pageStart(const QString &shownPath, bool showQr);
QByteArray currentFolderLine(const QString &shownPath);
QByteArray listingSectionStart(int section);
inline constexpr char listingSectionEnd[] = "</ul>\n</div>\n";
inline constexpr char pageEnd[] = "</body>\n</html>\n";
// The script that draws the QR code, inline in a page that shows it (the
// pages' policy names it by its digest).
inline constexpr char qrStartScript[] =
    "window.addEventListener('load', () => {"
    "  var qrc = new QRCode(document.getElementById('qrcode'),{ text: window.location.href, width: 120, "
    "height: 120, correctLevel : QRCode.CorrectLevel.L });"
    "});";
// A text of the server's pages in the program's language.
QString translated(const char *text);

// "." and ".." taken away and slashes made single, as QDir::cleanPath does,
// on bytes: the bytes of a name that is no UTF-8 stay as they are.
QByteArray cleanedPath(const QByteArray &path);

// The package's own "index.html", or a page that starts the player it holds.
// An "index.html" that inflates beyond maxPackagePageBytes is not read on:
// the page then says so (packagePageTooLarge), whatever the entry claims.
QByteArray packageIndexPage(const QString &packageFile);
// A page is HTML, never more than this; a package's other entries are
// streamed and bounded by nothing but their size.
inline constexpr qint64 maxPackagePageBytes = 16 * 1024 * 1024;
inline constexpr char packagePageTooLarge[] =
    "<html><body><pre>The package's index.html is larger than 16 MB: it is not shown.<br>\n"
    "<a href='/'>index</a></pre></body></html>\n";

// Names of the built-in files the pages use.
inline constexpr char styleSheetResource[] = ":/resources/webserver.css";
inline constexpr char qrScriptResource[] = ":/resources/3rdparty/qrcode/qrcode.min.js";
inline constexpr char faviconResource[] = ":/resources/favicon.ico";
inline constexpr char injectScriptResource[] = ":/resources/websocket_inject.js";

// Registers the resources of the server library (idempotent).
void initResources();
} // namespace FhServerPages
