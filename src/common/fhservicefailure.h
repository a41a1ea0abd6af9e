#pragma once
// The one road of a failed request to a web service (the cloud and its
// sign-in, Street View and its sign-in): what the user's box says and what
// it folds out under details. The text is the service's own sentence when
// its answer carries one; else what happened to the connection, in plain
// words. The network layer's words ("Error transferring ... - server
// replied: ...") only ever go under details, after the answer's body and
// with the HTTP status.

#include <QByteArray>
#include <QString>

#include <functional>

class QNetworkReply;

struct FhServiceFailure {
    QString text;
    QString details;
    int httpStatus = 0;

    // Makes every text safe to show (hides tokens, URL queries).
    using Redact = std::function<QString(const QString &)>;

    // service: the subject of a sentence, "The cloud service", "Street View".
    // networkWords: the network layer's error text, already safe to show.
    static FhServiceFailure of(const QNetworkReply *reply, const QByteArray &body, const QString &service,
                               const QString &networkWords, const Redact &redact = Redact());
    // The same from the parts of an answer: its status (0 without one), the
    // network layer's code (a QNetworkReply::NetworkError), its content type.
    static FhServiceFailure of(int httpStatus, int networkCode, const QByteArray &contentType, const QByteArray &body,
                               const QString &service, const QString &networkWords, const Redact &redact = Redact());
    // What a status means when the service said nothing of its own (429 and
    // 5xx); empty for the others.
    static QString statusMeaning(int httpStatus, const QString &service);

    // The text with the value of every token-like member of JSON or form
    // text ("access_token", "refreshToken", "token", …) replaced by "***",
    // whoever's tokens they are.
    static QString hideTokenFields(const QString &text);

    // The service's own words in a failed answer ("error_description",
    // "message", "error" as text or as an object's "message"), or nothing.
    static QString serviceReason(const QByteArray &body);
    // An answer that begins as JSON but is not whole: its connection broke.
    static bool isCutJson(const QByteArray &body);
    // "<service> sent an incomplete answer: the connection broke."
    static QString incompleteAnswer(const QString &service);
    // "<service> sent an answer that is not the one asked for: it has no
    // “<member>”."
    static QString missingMember(const QString &service, const QString &member);
    // No connection to the service could be made at all (refused, no such
    // host, no network), as opposed to one that failed once made (an
    // unverified identity, a time-out, a refused redirect, a cut answer).
    static bool unreachable(int networkCode);
};
