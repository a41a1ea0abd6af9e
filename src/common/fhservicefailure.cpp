/*
 * Turns the answer of a failed request into the sentence a user reads and the details folded out
 * beneath it. One form of of() takes status, code and content type out of a QNetworkReply and
 * hands them to the other, which runs down an ordered chain where the first matching case writes
 * the text. A JSON reason from the service comes before any reading of the connection, and that
 * before any reading of the status. No call leaves state behind for the next one.
 */
#include "fhservicefailure.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {

// FhServiceFailure is no QObject, so this stands in for QObject::tr() and files the sentences
// under that context name for the translators.
QString tr(const char *text)
{
    return QCoreApplication::translate("FhServiceFailure", text);
}

// An array, plain text or broken JSON gives an empty object, so callers can look up members
// without testing first.
QJsonObject objectOf(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

// A short plain-text answer is the service's sentence; an HTML page is not.
QString plainSentence(const QByteArray &contentType, const QByteArray &body)
{
    // Only the beginning is compared, since a charset may follow: "text/plain; charset=utf-8"
    // passes.
    const QString type = QString::fromLatin1(contentType);
    if (!type.startsWith(QLatin1String("text/plain")))
        return QString();
    // Trimmed before the newline test, so "Busy now.\n" still counts as one sentence while "a\nb"
    // does not.
    const QString text = QString::fromUtf8(body).trimmed();
    if (text.isEmpty() || text.size() > 300 || text.contains(QLatin1Char('\n')))
        return QString();
    return text;
}

} // namespace

QString FhServiceFailure::hideTokenFields(const QString &text)
{
    // Group 1 takes the name, the separator and an opening quote; the value runs to the next
    // quote, "&", blank, comma or "}". So "access_token=abc&x=1" becomes "access_token=***&x=1".
    static const QRegularExpression fields(
        QStringLiteral("(\"?\\b(?:access_token|refresh_token|id_token|token|refreshToken|code_verifier|client_secret)"
                       "\"?\\s*[:=]\\s*\"?)[^\"&\\s,}]+"));
    QString out = text;
    out.replace(fields, QStringLiteral("\\1***"));
    return out;
}

QString FhServiceFailure::serviceReason(const QByteArray &body)
{
    // The fuller wording wins: {"error":"invalid_grant","error_description":"Expired"} gives
    // "Expired". A member that is not a string reads as empty and is passed over.
    const QJsonObject object = objectOf(body);
    for (const char *key : {"error_description", "message"}) {
        const QString text = object.value(QLatin1String(key)).toString();
        if (!text.isEmpty())
            return text;
    }
    const QJsonValue error = object.value(QLatin1String("error"));
    if (error.isObject())
        return error.toObject().value(QLatin1String("message")).toString();
    return error.toString();
}

bool FhServiceFailure::isCutJson(const QByteArray &body)
{
    // Any parse error after a leading "{" or "[" counts as cut. An empty body or an HTML page does
    // not, and is left to the caller's other cases.
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty() || (trimmed.front() != '{' && trimmed.front() != '['))
        return false;
    QJsonParseError error;
    QJsonDocument::fromJson(trimmed, &error);
    return error.error != QJsonParseError::NoError;
}

QString FhServiceFailure::incompleteAnswer(const QString &service)
{
    return tr("%1 sent an incomplete answer: the connection broke.").arg(service);
}

QString FhServiceFailure::missingMember(const QString &service, const QString &member)
{
    return tr("%1 sent an answer that is not the one asked for: it has no \u201c%2\u201d.").arg(service, member);
}

bool FhServiceFailure::unreachable(int networkCode)
{
    switch (QNetworkReply::NetworkError(networkCode)) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    default:
        return false;
    }
}

QString FhServiceFailure::statusMeaning(int httpStatus, const QString &service)
{
    switch (httpStatus) {
    case 429:
        return tr("%1 is busy; try again later.").arg(service);
    case 500:
        return tr("%1 met a fault of its own; try again later.").arg(service);
    case 502:
    case 504:
        return tr("%1 could not be reached behind its gateway; try again later.").arg(service);
    case 503:
        return tr("%1 is not available at the moment; try again later.").arg(service);
    default:
        // Takes in what the cases above leave of the 5xx range, such as 501 or 507, and names the
        // number.
        if (httpStatus > 500 && httpStatus <= 599)
            return tr("%1 met a fault of its own (error %2); try again later.").arg(service).arg(httpStatus);
        return QString();
    }
}

FhServiceFailure FhServiceFailure::of(const QNetworkReply *reply, const QByteArray &body, const QString &service,
                                      const QString &networkWords, const Redact &redact)
{
    // Without a reply the status is 0 and the code unknown, which with an empty body ends in the
    // "dropped the connection" sentence.
    return of(reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0,
              reply ? int(reply->error()) : int(QNetworkReply::UnknownNetworkError),
              reply ? reply->header(QNetworkRequest::ContentTypeHeader).toString().toLatin1() : QByteArray(), body,
              service, networkWords, redact);
}

FhServiceFailure FhServiceFailure::of(int httpStatus, int networkCode, const QByteArray &contentType,
                                      const QByteArray &body, const QString &service, const QString &networkWords,
                                      const Redact &redact)
{
    // Without a redactor texts pass unchanged. The service's words go through it; networkWords do
    // not, as the caller hands them over already redacted.
    const auto safe = [&redact](const QString &text) { return redact ? redact(text) : text; };
    FhServiceFailure failure;
    failure.httpStatus = httpStatus;
    const auto code = QNetworkReply::NetworkError(networkCode);

    const bool timedOut = code == QNetworkReply::OperationCanceledError || code == QNetworkReply::TimeoutError;
    // A success whose connection broke before its end is no success, nor
    // an error of the service: whatever came of it is not to be read.
    const bool brokenSuccess = httpStatus >= 200 && httpStatus <= 299 && code != QNetworkReply::NoError && !timedOut;
    const QString reason = brokenSuccess ? QString() : serviceReason(body);
    if (brokenSuccess) {
        failure.text = incompleteAnswer(service);
    } else if (!reason.isEmpty()) {
        failure.text = safe(reason);
    } else if (timedOut) {
        // Qt names a transfer time-out "Operation canceled"; the user's own
        // cancels are not reported at all.
        failure.text = tr("%1 did not answer in time.").arg(service);
    } else if (isCutJson(body)) {
        // Has to stand before the status cases, or half a JSON answer with status 500 would be
        // told as the service's fault.
        failure.text = incompleteAnswer(service);
    } else if (unreachable(code)) {
        failure.text = tr("%1 could not be reached.").arg(service);
    } else if (failure.httpStatus == 0 || (body.isEmpty() && code == QNetworkReply::RemoteHostClosedError)) {
        // Status 0 means that no answer line arrived at all.
        failure.text = tr("%1 dropped the connection before it answered.").arg(service);
    } else if (const QString plain = plainSentence(contentType, body); !plain.isEmpty()) {
        failure.text = safe(plain);
    } else if (const QString meaning = statusMeaning(failure.httpStatus, service); !meaning.isEmpty()) {
        failure.text = meaning;
    } else {
        // The last resort: a 404 with an HTML page gives "answered with error 404".
        failure.text = tr("%1 answered with error %2.").arg(service).arg(failure.httpStatus);
    }

    // The answer first, as the service wrote it, then the network layer's words.
    QStringList details;
    if (!body.isEmpty())
        details << safe(QString::fromUtf8(body));
    if (!networkWords.isEmpty())
        details << networkWords;
    if (failure.httpStatus != 0)
        details << tr("HTTP status %1").arg(failure.httpStatus);
    failure.details = details.join(QLatin1String("\n\n"));
    return failure;
}
