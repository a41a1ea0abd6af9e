#include "fhservedorigin.h"

#include "fhserverpages.h"

#include <QCryptographicHash>
#include <QHostAddress>

namespace {

const QLatin1String localhostSuffix(".localhost");
// A DNS label holds at most 63 letters: two hex digits a byte.
constexpr qsizetype maxPrefixBytes = 31;

bool isHtml(const QString &mimeName)
{
    return mimeName == QLatin1String("text/html") || mimeName == QLatin1String("application/xhtml+xml");
}

bool runsNoDocument(const QString &mimeName)
{
    // A script is run by the page that loads it, never as a page of its
    // own; a PDF viewer refuses to show a sandboxed document at all.
    static const QLatin1String scripts[] = {QLatin1String("application/javascript"), QLatin1String("text/javascript"),
                                            QLatin1String("application/x-javascript"),
                                            QLatin1String("application/ecmascript"), QLatin1String("text/ecmascript")};
    for (const QLatin1String &name : scripts)
        if (mimeName == name)
            return true;
    return mimeName == QLatin1String("application/pdf");
}

} // namespace

QByteArray FhServedOrigin::labelOf(const QString &prefix)
{
    const QByteArray bytes = prefix.toUtf8();
    if (bytes.isEmpty() || bytes.size() > maxPrefixBytes)
        return QByteArray();
    return bytes.toHex();
}

QByteArray FhServedOrigin::hostOf(const QString &prefix)
{
    const QByteArray label = labelOf(prefix);
    return label.isEmpty() ? QByteArray() : label + QByteArray(localhostSuffix.data(), localhostSuffix.size());
}

FhServedOrigin::Site FhServedOrigin::siteOf(const QString &host)
{
    if (host.isEmpty() || host == QLatin1String("localhost"))
        return {SiteKind::Shared, QString()};
    if (host.endsWith(localhostSuffix)) {
        const QString label = host.chopped(localhostSuffix.size());
        const QByteArray bytes = QByteArray::fromHex(label.toLatin1());
        const QString prefix = QString::fromUtf8(bytes);
        // Only the one spelling labelOf gives: no other name shares a folder's origin.
        if (labelOf(prefix) == label.toLatin1())
            return {SiteKind::Folder, prefix};
        return {SiteKind::Folder, QString()};
    }
    QHostAddress address(host);
    bool mapped = false;
    const QHostAddress v4(address.toIPv4Address(&mapped));
    if (!address.isNull() && (address.isLoopback() || (mapped && v4.isLoopback())))
        return {SiteKind::Shared, QString()};
    return {SiteKind::Network, QString()};
}

QByteArray FhServedOrigin::folderAddress(const QString &prefix, bool tls, int port, const QByteArray &target)
{
    QByteArray address = (tls ? "https://" : "http://") + hostOf(prefix);
    if (port >= 0 && port != (tls ? 443 : 80))
        address += ':' + QByteArray::number(port);
    // The target as it came, with any byte a header line may not hold escaped.
    for (const char c : target) {
        const auto u = uchar(c);
        if (u <= 0x20 || u >= 0x7f)
            address += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            address += c;
    }
    return address;
}

FhServedOrigin::Policy FhServedOrigin::policyFor(const QString &mimeName, SiteKind kind)
{
    // On the shared host nothing of a folder may run as that host.
    if (kind == SiteKind::Shared)
        return Policy::Sandboxed;
    if (isHtml(mimeName))
        return Policy::Page;
    return runsNoDocument(mimeName) ? Policy::Plain : Policy::Sandboxed;
}

QByteArray FhServedOrigin::headerLines(Policy policy)
{
    QByteArray lines = "X-Content-Type-Options: nosniff\r\n";
    switch (policy) {
    case Policy::Page:
        // A tour runs its player, its skin and the author's own scripts and
        // styles, inline or from anywhere, and shows pictures, videos,
        // maps and pages of other sites; it embeds no plug-ins and keeps
        // its links relative to its own folder.
        lines += "Content-Security-Policy: default-src * data: blob: 'unsafe-inline' 'unsafe-eval'; "
                 "object-src 'none'; base-uri 'self'\r\n";
        break;
    case Policy::Sandboxed:
        // Shown as what it is (a picture, a video, text), never scripted.
        lines += "Content-Security-Policy: sandbox; default-src 'none'; img-src 'self' data: blob:; "
                 "media-src 'self' blob:; style-src 'unsafe-inline'; font-src 'self'\r\n";
        break;
    case Policy::ServerPage: {
        static const QByteArray qrHash =
            QCryptographicHash::hash(QByteArray(FhServerPages::qrStartScript), QCryptographicHash::Sha256).toBase64();
        lines += "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; img-src 'self' data:; "
                 "script-src 'self' 'sha256-"
               + qrHash + "'; base-uri 'none'; form-action 'none'\r\n";
        break;
    }
    case Policy::Plain:
        break;
    }
    return lines;
}

bool FhServedOrigin::mayRegister(const Site &site, const QString &prefix)
{
    switch (site.kind) {
    case SiteKind::Folder:
        return !site.prefix.isEmpty() && site.prefix == prefix;
    case SiteKind::Shared:
    case SiteKind::Network:
        return true;
    }
    return false;
}
