#pragma once
// The JSON configuration document: defaults that may change without a new
// program version (today the default web maps). Only its "settings" object
// is kept. Built in as ":/resources/config.json"; a downloaded copy may
// replace it.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class QNetworkReply;

class FhConfigDocument
{
public:
    static constexpr char builtinPath[] = ":/resources/config.json";

    enum ReadResult { Invalid, NoSettings, Read };
    // Takes the text from its first '{' to its last '}' (a byte order mark or
    // text a proxy added around it is dropped) and keeps its "settings"
    // object; an invalid text or one without "settings" changes nothing.
    ReadResult read(const QByteArray &text);
    // The built-in document; false (nothing changed) when it cannot be read.
    bool readLocal();
    // A finished reply: its document when it is valid and has "settings",
    // else the built-in one again. The caller keeps the reply.
    void readOnline(QNetworkReply *reply);
    // Same rule on a body already read; networkOk false for a failed reply.
    void readOnline(bool networkOk, const QByteArray &body);

    // The value under the key: null while the document is empty, undefined
    // for a missing key.
    QJsonValue value(const QString &setting) const;
    QJsonObject settings() const { return m_settings; }

private:
    QJsonObject m_settings;
};
