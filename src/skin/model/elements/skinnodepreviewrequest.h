#pragma once
// What a node image asks of the project to render its preview.

#include "skinelementresizable.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <functional>

struct SkinNodePreviewRequest {
    QString nodeId;
    int thumbnailType = 0;
    int width = 0;  // whole pixels
    int height = 0;
    bool useDefaultView = true; // the node's own default view replaces the angles
    float pan = 0;
    float tilt = 0;
    float roll = 0;
    float fov = 70;
};
