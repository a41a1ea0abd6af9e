#pragma once
// One fuzz input through the cloud client's readers of the service's JSON:
// the bytes are a reply body, read as a token answer, and (an object, or each
// object of an array) as an account and as a project record. Shared by the
// libFuzzer target and the corpus replay test.

#include "fhcloudaccount.h"
#include "fhcloudauth.h"
#include "fhcloudproject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

namespace FuzzCloudJson {

inline FhcloudAuth &auth()
{
    static FhcloudAuth a(nullptr, FhcloudConfig());
    return a;
}

inline void readRecord(const QJsonObject &object)
{
    FhcloudAccount account;
    account.fromJson(object);
    FhcloudProject project;
    project.fromJson(object);
    project.previewUrl();
    project.statsToolTip();
    project.previewImage();
}

inline void run(const QByteArray &bytes)
{
    auth().parseTokens(bytes);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject())
        readRecord(doc.object());
    for (const QJsonValue &value : doc.array())
        readRecord(value.toObject());
}

} // namespace FuzzCloudJson
