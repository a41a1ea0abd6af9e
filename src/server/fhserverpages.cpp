/*
 * Builds in memory the HTML that the server writes itself. A page is put together from fragments
 * in a fixed order: pageStart opens the body, the sections follow, and pageEnd closes the
 * document. indexPage chooses between the root list of prefixes and a folder's listing, which it
 * leaves to FhFolderListing; packageIndexPage reads a page out of a package or writes one that
 * starts a player. Nothing is kept between calls apart from the registration of the Qt resources,
 * which has to come before a built-in file is opened.
 */
#include "fhserverpages.h"
#include "fhhtmlescape.h"

#include "fhfolderlisting.h"

#include "fhbuildinfo.h"
#include "fhnativepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <quazip.h>
#include <quazipfile.h>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Stands outside the namespaces because Q_INIT_RESOURCE declares a function of the global
// namespace; used inside another, it would refer to one that does not exist there and fail to
// link.
static void registerServerResources()
{
    Q_INIT_RESOURCE(halvora_server);
#ifdef HALVORA_QRCODE_RESOURCE
    Q_INIT_RESOURCE(halvora_server_qrcode);
#endif
}

// Qt looks a text up by context and source text together, so the context must stay the one the
// translations were made under. A text without a translation comes back as it was passed.
QString FhServerPages::translated(const char *text)
{
    return QCoreApplication::translate("FhWebClientThread", text);
}

void FhServerPages::initResources()
{
    // A local static is initialised once even when several threads arrive together, and the others
    // wait for it. The comma operator turns the void call into a value to store.
    static const bool done = (registerServerResources(), true);
    Q_UNUSED(done);
}

namespace {

QString tr(const char *text)
{
    return FhServerPages::translated(text);
}

using FhHtmlEscape::esc;

// Registers the resources first, so callers need not think of it. A file that cannot be opened
// gives empty bytes, and pageStart then writes an empty style element instead of failing.
QByteArray resourceBytes(const char *name)
{
    FhServerPages::initResources();
    QFile file(QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// Reads the source once and writes to a second string, so the ampersand that starts a reference is
// not itself escaped again. Both kinds of quote are covered, so the result fits an attribute in
// either.
QString FhServerPages::escapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QByteArray FhServerPages::pageStart(const QString &shownPath, bool showQr)
{
    QByteArray page;
    page += "<!DOCTYPE HTML>\n<html>\n<head>\n";
    page += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
    page += "<title>" + esc(shownPath) + "</title>\n";
    page += "<style type=\"text/css\">\n" + resourceBytes(FhServerPages::styleSheetResource) + "</style>\n";
    if (showQr)
        page += "<script src='/qrcode.min.js'></script>";
    page += "</head>\n<body>\n<div class=\"head\">\n<div class=\"headblock\">\n";
    page += "<div class=\"title\">Fernhollow Software - " + esc(tr("Integrated Web Server")) + "</div>\n";
    page += "<div class=\"version\">" + esc(QLatin1String(FhBuildInfo::applicationName)) + " "
            + esc(tr("Version %1").arg(QLatin1String(FhBuildInfo::version))) + " " + esc(tr("64bit")) + "</div>\n";
    page += "</div>\n";
    if (showQr) {
        page += "<div id=\"qrcode\"></div>";
        page += "<script>" + QByteArray(qrStartScript) + "</script>";
    }
    page += "</div>\n";
    return page;
}

QByteArray FhServerPages::currentFolderLine(const QString &shownPath)
{
    return "<div class=\"current\">" + esc(tr("Current Directory:")) + " " + esc(shownPath) + "</div>\n";
}

namespace {

// A titled list's start: its heading, then the list of that class.
QByteArray sectionStart(const QString &title, const char *listClass)
{
    return "<div class=\"toplist\">" + esc(title) + "</div>\n<div class=\"" + QByteArray(listClass) + "\">\n<ul>\n";
}

} // namespace

QByteArray FhServerPages::listingSectionStart(int section)
{
    switch (section) {
    case 0: return sectionStart(tr("Directories:"), "directories");
    case 1: return sectionStart(tr("HTML Files:"), "files");
    default: return sectionStart(tr("Images:"), "images");
    }
}

// Collects the parts in a list and lets ".." take the last one away. Where there is none to take,
// an absolute path drops the ".." and a relative one keeps it: "/a/../../b" gives "/b",
// "a/../../b" gives "../b". A trailing slash is lost, and a relative path that cancels out, such
// as "a/..", gives empty bytes.
QByteArray FhServerPages::cleanedPath(const QByteArray &path)
{
    QList<QByteArray> kept;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == ".." && !kept.isEmpty() && kept.constLast() != "..")
            kept.removeLast();
        else if (part != ".." || !path.startsWith('/'))
            kept.append(part);
    }
    const QByteArray joined = kept.join('/');
    return path.startsWith('/') ? '/' + joined : joined;
}

QByteArray FhServerPages::indexPage(const QString &requestPath, const QString &folderPath,
                                    const QMap<QString, QString> &basePaths, bool showQr, const QString &shownPath)
{
    if (!requestPath.isEmpty()) {
        const FhFolderListing::Layout layout{requestPath.toUtf8(), shownPath, showQr};
        std::unique_ptr<FhFolderListing> listing;
        if (folderPath.startsWith(QLatin1Char(':'))) {
            // A folder of the program's resources: its names are Qt's own.
            QDir dir(folderPath);
            dir.setFilter(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
            QList<ListedName> entries;
            const QFileInfoList found = dir.entryInfoList();
            for (const QFileInfo &info : found)
                entries.append({info.fileName().toUtf8(), info.isDir()});
            listing = FhFolderListing::fromNames(entries, layout);
        } else {
            const int folder = ::open(FhNativePath::bytes(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0) {
                // The descriptor is closed right after this and before readAll below, so the
                // listing must not need it once ofFolder has returned.
                listing = FhFolderListing::ofFolder(folder, layout, 0);
                ::close(folder);
            } else {
                // A folder that cannot be opened is shown as an empty listing, not as an error.
                listing = FhFolderListing::fromNames({}, layout);
            }
            if (!listing)
                return FhFolderListing::tooLargePage(layout);
        }
        return listing->readAll();
    }
    QByteArray page = pageStart(shownPath, showQr);
    if (basePaths.isEmpty()) {
        page += "No prefixes found.\n";
    } else {
        QByteArray items;
        for (auto it = basePaths.cbegin(); it != basePaths.cend(); ++it) {
            const QByteArray prefix = esc(it.key());
            // The folder's own name tells the user which it is; where it
            // lies on this machine is for no page to say.
            const QString name = QFileInfo(QDir::cleanPath(it.value())).fileName();
            // The name went through cleanPath because fileName is empty for a path with a trailing
            // slash: "/srv/tours/" becomes "/srv/tours" and then "tours". The key is written
            // twice, percent-encoded for the address and escaped for the text.
            items += "<li><a href=\"/" + QUrl::toPercentEncoding(it.key().toUtf8()) + "/\">" + esc(name) + "</a> - ("
                   + prefix + ")</li>\n";
        }
        page += sectionStart(tr("List of prefixes for different base paths"), "directories") + items
              + listingSectionEnd;
    }
    page += pageEnd;
    return page;
}

// Returns the package's own page, a page that starts a player, or a short message in place of
// either. A package that cannot be opened is not told apart: has() then answers false for each
// name, and the page made says that no player was detected.
QByteArray FhServerPages::packageIndexPage(const QString &packageFile)
{
    QuaZip zip(packageFile);
    const bool opened = zip.open(QuaZip::mdUnzip);
    if (opened && zip.setCurrentFile(QStringLiteral("index.html"))) {
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly))
            return QByteArrayLiteral("index.html not found");
        // Read in pieces up to the limit: readAll would trust the size the
        // entry claims and inflate a bomb whole.
        QByteArray page;
        constexpr qint64 piece = 64 * 1024;
        // The test lets one piece in beyond the limit, so that a page of exactly 16777216 bytes
        // passes and a longer one shows itself. The buffer holds at most the limit plus 65536
        // bytes.
        while (page.size() <= maxPackagePageBytes) {
            const qsizetype had = page.size();
            page.resize(had + piece);
            const qint64 got = entry.read(page.data() + had, piece);
            page.resize(had + qMax<qint64>(got, 0));
            if (got <= 0)
                break;
        }
        if (page.size() > maxPackagePageBytes)
            return QByteArray(packagePageTooLarge);
        return page;
    }
    const auto has = [&](const char *name) { return opened && zip.setCurrentFile(QString::fromLatin1(name)); };
    const bool tourPlayer = has("halvora_player.js");
    const bool objectPlayer = has("rotavia_player.js");
    const bool skin = has("skin.js");

    QByteArray page;
    page += "<!DOCTYPE html>\n\t<html>\n\t\t<head>\n";
    page += "\t\t\t<meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\">\n";
    page += "\t\t\t<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" /> ";
    page += "\t\t\t<title>FHPKG Preview</title>\n";
    page += "\t\t\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, minimum-scale=1.0, maximum-scale=1.0\" />\n";
    page += "\t\t\t<meta name=\"apple-mobile-web-app-capable\" content=\"yes\" />\n";
    page += "\t\t\t<meta name=\"apple-mobile-web-app-status-bar-style\" content=\"black\" />\n";
    page += "\t\t\t<style type=\"text/css\" title=\"Default\">\n";
    page += "\t\t\t\tbody, div, h1, h2, h3, span, p {\n\t\t\t\t\tfont-family: Verdana,Arial,Helvetica,sans-serif;\n"
            "\t\t\t\t\tcolor: #000000;\n\t\t\t\t}\n";
    page += "\t\t\t\thtml {\n\t\t\t\t\theight:100%;\n\t\t\t\t}\n";
    page += "\t\t\t\tbody {\n\t\t\t\t\theight:100%;\n\t\t\t\t\tmargin: 0px;\n\t\t\t\t\toverflow:hidden;\n"
            "\t\t\t\t\tfont-size: 10pt;\n\t\t\t\t\tbackground-color: #ffffff;\n\t\t\t\t}\n";
    page += "\t\t\t\t::-webkit-scrollbar { background-color: rgba(0,0,0,0.5); width: 0.75em; }\n";
    page += "\t\t\t\t::-webkit-scrollbar-thumb { background-color:  rgba(255,255,255,0.5); }\n";
    page += "\t\t\t</style>\n";
    page += "\t\t</head>\n\t\t<body>\n";
    // The player's script is written before the skin's, and both before the inline script below,
    // which uses what they define.
    for (const char *name : {"halvora_player.js", "rotavia_player.js", "skin.js"}) {
        if (has(name)) {
            page += "\t\t\t<script type=\"text/javascript\" src=\"" + QByteArray(name) + "\">\n";
            page += "\t\t\t</script>\n";
        }
    }
    page += "\t\t\t<div id=\"container\" style=\"width:100%;height:100%;\">\n";
    page += "\t\t\tThis content requires HTML5/CSS3.\n";
    page += "\t\t\t</div>\n";
    page += "\t\t\t<script type=\"text/javascript\">\n";
    // A package that holds both players starts the one from halvora_player.js.
    if (tourPlayer) {
        page += "\t\t\t\tpano=new halvoraPlayer(\"container\");\n";
        if (skin)
            page += "\t\t\t\tskin=new halvoraSkin(pano);\n";
        page += "\t\t\t\tpano.readConfigUrl(\"pano.xml\");\n";
    } else if (objectPlayer) {
        page += "\t\t\t\tobj=new rotaviaPlayer(\"container\");\n";
        if (skin)
            page += "\t\t\t\tskin=new rotaviaSkin(obj);\n";
        page += "\t\t\t\tobj.readConfigUrl(\"object.xml\");\n";
    } else {
        page += "\t\t\t\talert(\"No player detected!\");\n";
    }
    page += "\t\t\t</script>\n";
    page += "\t\t\t<noscript>\n\t\t\t\t<p><b>Please enable Javascript!</b></p>\n\t\t\t</noscript>\n";
    page += "\t\t</body>\n\t</html>\n";
    return page;
}
