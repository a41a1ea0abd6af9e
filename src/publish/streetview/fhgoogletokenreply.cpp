/*
 * Turns a token response body into a plain struct without failing: with malformed JSON the strings
 * stay empty, the lifetime stays 0 and isObject is false.
 */
#include "fhgoogletokenreply.h"

#include "fhgoogleoauthreply.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

FhGoogleTokenReply FhGoogleTokenReply::parse(const QByteArray &body)
{
    FhGoogleTokenReply reply;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    reply.isObject = doc.isObject();
    const QJsonObject json = doc.object();
    reply.accessToken = json.value(QStringLiteral("access_token")).toString();
    reply.refreshToken = json.value(QStringLiteral("refresh_token")).toString();
    // Going through QVariant accepts a number and a numeric string alike: 3599 and "3599" both
    // give 3599.
    reply.expiresIn = json.value(QStringLiteral("expires_in")).toVariant().toLongLong();
    reply.error = json.value(QStringLiteral("error")).toString();
    return reply;
}
