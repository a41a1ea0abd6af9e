/*
 * Turns a local help path into a redirect in two steps: target() builds the address from the site,
 * the version's channel and the parts of the path, and response() wraps it in a complete 307
 * reply. handleGet() joins the two for a request. Its return value tells whether a reply was
 * written.
 */
#include "halvorahelpredirect.h"

#include "fhmakerdomain.h"

#include <QTcpSocket>
#include <QUrl>

HalvoraHelpRedirect::HalvoraHelpRedirect(const QString &site, const QString &version, QObject *parent)
    : FhHttpServerHandler(parent), m_site(site), m_version(version)
{
}

QString HalvoraHelpRedirect::defaultSite()
{
    return QStringLiteral("https://") + QString::fromLatin1(FhMakerDomain::domain);
}

QString HalvoraHelpRedirect::channel(const QString &version)
{
    // The beta test comes first: "16.1 beta2" gives "beta", while "16.1.3" gives "16".
    if (version.contains(QLatin1String("beta")))
        return QStringLiteral("beta");
    return version.section(QLatin1Char('.'), 0, 0);
}

QString HalvoraHelpRedirect::target(const QString &site, const QString &version, const QString &path)
{
    if (!path.startsWith(QLatin1String("/doc_redir/")))
        return QString();
    QString result = site + QStringLiteral("/doc/halvora/") + channel(version) + QLatin1Char('/');
    // Part 0 is empty and part 1 is "doc_redir", so "/doc_redir/tour/pan" under version 16.1 adds
    // "tour/pan/" after the channel "16/".
    const QStringList parts = path.split(QLatin1Char('/'));
    // The path arrives decoded: each part is encoded again, so a line break
    // or a quote cannot leave the Location header or the link.
    for (qsizetype i = 2; i < parts.size(); ++i)
        if (!parts.at(i).isEmpty())
            result += QString::fromLatin1(QUrl::toPercentEncoding(parts.at(i))) + QLatin1Char('/');
    return result;
}

QByteArray HalvoraHelpRedirect::response(const QString &target)
{
    const QByteArray location = target.toUtf8();
    // toHtmlEscaped() leaves single quotes alone, but the href below is delimited by them.
    const QByteArray escaped = target.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;")).toUtf8();
    QByteArray out;
    out += "HTTP/1.1 307 Temporary Redirect\r\n";
    out += "Location: " + location + "\r\n";
    out += "Connection: close\r\n";
    out += "Content-Type: text/html; charset=\"utf-8\"\r\n";
    out += "\r\n";
    out += "<html><body><pre>\n";
    out += "307 Temporary Redirect\n";
    out += "<a href='" + escaped + "'>" + escaped + "</a>\n";
    out += "</pre></body></html>\n";
    return out;
}

bool HalvoraHelpRedirect::handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params)
{
    Q_UNUSED(params);
    const QString to = target(m_site, m_version, path);
    // An empty target means the path lacks the prefix, and nothing is written for it.
    if (to.isEmpty() || !socket || !socket->isOpen())
        return false;
    socket->write(response(to));
    socket->flush();
    return true;
}
