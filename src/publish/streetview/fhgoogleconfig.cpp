#include "fhgoogleconfig.h"

#include "fhserviceclient.h"

#include "fhcurrentvalue.h"
#include "fhservicefailure.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

QUrl urlValue(const QString &text, const FhSettingKey<QString> &key)
{
    QUrl url(text);
    return url.isValid() ? url : QUrl(key.fallback);
}

// Obfuscates refresh-token handles only; not a secret (45 characters).
const char defaultScrambleKey[] = "hlv-sv-7Qm2Zp9Tx4Lr8Nc3Wb6Yd1Kf5Hj0Ga2Es8Vu3R";

} // namespace

namespace FhGoogleConfig {

using namespace FhSettingKeys::google_oauth;

QUrl accountBase() { return urlValue(FhGoogleOptions::current().accountBase, accountbase); }
QUrl apiBase() { return urlValue(FhGoogleOptions::current().apiBase, apibase); }
QUrl streetViewBase() { return urlValue(FhGoogleOptions::current().streetViewBase, streetviewbase); }
QUrl uploadBase()
{
    const QUrl url(FhGoogleOptions::current().uploadBase);
    return url.isValid() && !url.isEmpty() ? url : streetViewBase();
}
QUrl placesBase() { return urlValue(FhGoogleOptions::current().placesBase, placesbase); }
QString clientId() { return FhGoogleOptions::current().clientId; }
QString clientSecret() { return FhGoogleOptions::current().clientSecret; }
QString scope() { return FhGoogleOptions::current().scope; }

QByteArray scrambleKey()
{
    QByteArray key = FhGoogleOptions::current().scrambleKey.toLatin1();
    const QByteArray fallback(defaultScrambleKey, 45);
    if (key.size() < 45)
        key += fallback.mid(key.size());
    return key.left(45);
}

QString placesDetailsKey() { return FhGoogleOptions::current().placesDetailsKey; }
QString placesSearchKey() { return FhGoogleOptions::current().placesSearchKey; }

QUrl endpoint(const QUrl &base, const QString &path)
{
    QUrl url = base;
    QString basePath = url.path();
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

bool isTrustedUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QList<QUrl> bases{accountBase(), apiBase(), streetViewBase(), uploadBase(), placesBase()};
    for (const QUrl &base : bases) {
        const QString scheme = base.scheme().toLower();
        if (url.scheme().toLower() == scheme && url.host().compare(base.host(), Qt::CaseInsensitive) == 0
            && url.port(scheme == QLatin1String("https") ? 443 : 80) == base.port(scheme == QLatin1String("https") ? 443 : 80))
            return true;
    }
    return false;
}

QString redactedUrl(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString redactedError(const FhServiceReply *reply)
{
    if (!reply)
        return QString();
    QString text = reply->networkWords();
    const QUrl url = reply->url();
    for (const QString &form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
        if (!form.isEmpty())
            text.replace(form, redactedUrl(url));
    // Whatever URL is still in the text keeps no query either.
    static const QRegularExpression query(QStringLiteral("(\\w+://[^\\s?#]*)\\?[^\\s]*"));
    text.replace(query, QStringLiteral("\\1"));
    return text;
}

QString failureText(const FhServiceReply *reply)
{
    // Worded by the client, in the words of the service the request named.
    return reply ? reply->failure().text : QString();
}

QString failureDetails(const FhServiceReply *reply, const QString &more)
{
    // The answer, the network layer's words and the status, then the
    // request when more carries one.
    static const QString requestHeading = QStringLiteral("\n\nRequest:\n");
    const qsizetype request = more.indexOf(requestHeading);
    QStringList parts;
    const QString answer = request < 0 ? more : more.left(request);
    if (!answer.isEmpty())
        parts << answer;
    parts << redactedError(reply);
    const int status = reply ? reply->httpStatus() : 0;
    if (status != 0)
        parts << QStringLiteral("HTTP status %1").arg(status);
    return parts.join(QLatin1String("\n\n")) + (request < 0 ? QString() : more.mid(request));
}

QString blankedForm(const QString &form, const QStringList &names)
{
    QUrlQuery query(form);
    const auto items = query.queryItems(QUrl::FullyEncoded);
    QUrlQuery out;
    for (const auto &item : items)
        out.addQueryItem(item.first, names.contains(item.first) ? QStringLiteral("") : item.second);
    return out.toString(QUrl::FullyEncoded);
}

} // namespace FhGoogleConfig
