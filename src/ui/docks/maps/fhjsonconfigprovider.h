#pragma once

#include <QJsonValue>
#include <QString>

// The application object of the window start-up implements it: the values
// of the configuration document (the built-in one or its downloaded copy).
class FhJsonConfigProvider
{
public:
    virtual ~FhJsonConfigProvider();
    virtual QJsonValue getJsonConfig(const QString &setting) const = 0;
};
