#pragma once
// FhGoogleTokenReply: the parsed answer of a token request (see
// fhgoogleoauthreply.h).

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct FhGoogleTokenReply
{
    bool isObject = false; // the body is a JSON object; nothing is taken otherwise
    QString accessToken;
    QString refreshToken;
    qint64 expiresIn = 0; // seconds
    QString error;        // such as "invalid_grant" in a refused refresh

    static FhGoogleTokenReply parse(const QByteArray &body);
    // When the access token expires, for a reply received at now; invalid
    // when out of range.
    QDateTime expiry(const QDateTime &now) const { return now.addSecs(expiresIn); }
};
