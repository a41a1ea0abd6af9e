#pragma once
// What rendering a node image's preview gave: the picture, or why there is none.

#include "skinelementresizable.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <functional>

struct SkinNodePreview {
    enum Status {
        NoProject,   // the owner is no project: the preview stays null
        NoNodeImage, // no such node, or the node has no image: the built-in picture
        Rendered,
    };
    Status status = NoProject;
    QImage image;
};
