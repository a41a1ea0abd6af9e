#pragma once
// The bodies of Google's sign-in replies as FhGoogleOAuth reads them: the
// token reply of a grant or a refresh (or its error) and the profile reply.
// Kept apart from the network callbacks so that they can be read alone.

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

struct FhGoogleProfileReply
{
    bool isObject = false; // the body is a JSON object; nothing is taken otherwise
    QString id;
    QString name;
    QString email;
    QString picture; // address of the profile photo

    static FhGoogleProfileReply parse(const QByteArray &body);
};
