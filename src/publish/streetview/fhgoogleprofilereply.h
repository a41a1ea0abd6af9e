#pragma once
// FhGoogleProfileReply: the parsed answer of the profile request (see
// fhgoogleoauthreply.h).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include "fhgoogletokenreply.h"

struct FhGoogleProfileReply
{
    bool isObject = false; // the body is a JSON object; nothing is taken otherwise
    QString id;
    QString name;
    QString email;
    QString picture; // address of the profile photo

    static FhGoogleProfileReply parse(const QByteArray &body);
};
