/*
 * Turns the body of a profile answer into plain strings; a body that is no JSON object leaves them
 * empty, and isObject tells that case from an object that lacks the members.
 */
#include "fhgoogleprofilereply.h"

#include "fhgoogleoauthreply.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

FhGoogleProfileReply FhGoogleProfileReply::parse(const QByteArray &body)
{
    FhGoogleProfileReply reply;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    reply.isObject = doc.isObject();
    const QJsonObject json = doc.object();
    reply.name = json.value(QStringLiteral("name")).toString();
    reply.id = json.value(QStringLiteral("id")).toString();
    reply.email = json.value(QStringLiteral("email")).toString();
    reply.picture = json.value(QStringLiteral("picture")).toString();
    return reply;
}
