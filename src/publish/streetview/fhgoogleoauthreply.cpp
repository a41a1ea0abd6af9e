#include "fhgoogleoauthreply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

