/*
 * Reads the configuration from a downloaded body or from the built-in resource and answers lookups
 * in its settings. Both sources pass through read, which replaces the settings only on success; a
 * download that fails in any way leads to readLocal.
 */
#include "fhconfigdocument.h"

#include "fhresources.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>

FhConfigDocument::ReadResult FhConfigDocument::read(const QByteArray &text)
{
    const qsizetype first = text.indexOf('{');
    const qsizetype last = text.lastIndexOf('}');
    if (first < 0 || last < first)
        return Invalid;
    // Both braces belong to the cut: with them at 2 and 16, 15 bytes from position 2 are parsed.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.mid(first, last - first + 1), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Invalid;
    const QJsonObject top = document.object();
    const auto it = top.constFind(QLatin1String("settings"));
    if (it == top.constEnd())
        return NoSettings;
    m_settings = it->toObject();
    return Read;
}

bool FhConfigDocument::readLocal()
{
    // Has to come before the open, which reads from the resource path.
    initHalvoraResources();
    QFile file(QString::fromLatin1(builtinPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return read(file.readAll()) == Read;
}

void FhConfigDocument::readOnline(QNetworkReply *reply)
{
    if (!reply) {
        readLocal();
        return;
    }
    const bool ok = reply->error() == QNetworkReply::NoError;
    readOnline(ok, ok ? reply->readAll() : QByteArray());
}

void FhConfigDocument::readOnline(bool networkOk, const QByteArray &body)
{
    if (networkOk) {
        FhConfigDocument candidate;
        if (candidate.read(body) == Read) {
            m_settings = candidate.m_settings;
            return;
        }
    }
    // Reached by a failed reply as well as by a body without usable settings. If this read fails
    // too, the earlier settings stay.
    readLocal();
}

QJsonValue FhConfigDocument::value(const QString &setting) const
{
    if (m_settings.isEmpty())
        return QJsonValue(QJsonValue::Null);
    return m_settings.value(setting);
}
