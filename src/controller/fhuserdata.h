#pragma once
// FhUserdata: the user data of one tour node as a plain value (texts,
// position, tags, capture time, altitude). Copyable; owns nothing else.

#include <QDateTime>
#include <QString>

class HlvConfigPanoramaUserdata;

class FhUserdata
{
public:
    // Empty texts, an invalid capture time and altitude 0.
    FhUserdata() = default;
    // Empty when the view is null, else read from it.
    explicit FhUserdata(HlvConfigPanoramaUserdata *view);

    void readFromConfig(HlvConfigPanoramaUserdata *view);

    // Altitudes at or below this mean the node has none.
    static constexpr double NoAltitude = -10000.0;

    QString title;
    QString description;
    QString author;
    QString dateTime;
    QString copyright;
    QString source;
    QString information;
    QString comment;
    QString latitude;
    QString longitude;
    QString customNodeId;
    QString tags;
    QDateTime captureDateTime;
    double altitude = 0.0;
};
