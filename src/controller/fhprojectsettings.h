#pragma once
// FhProjectSettings: the tour-wide texts and options kept in the master
// node's project settings, as a plain value. Copyable; owns nothing else.

#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

class FhPanoramaNode;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;

class FhProjectSettings
{
public:
    // Reads the master node's "projectsettings" and its "userdata"; leaves
    // the record as it is without a master or its views.
    void readFromConfig(const FhPanoramaNodeSPtr &masterNode);

    QString title;
    QString description;
    QString author;
    QString copyright;
    QString comment;
    bool useNodeAltitude = false;
    QString language;
    QString translationsPath;
    QVariantMap translationsNames;
    QVariantMap translationsEnabled;
    int fovMode = 0;
};
