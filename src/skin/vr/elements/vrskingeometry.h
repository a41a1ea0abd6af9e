#pragma once
// Shape helpers of the VR emitters: rounded rectangles as three.js shapes,
// all in scene units, centred on the object's origin with y upwards. The
// script variables `width` and `height` hold the size when the lines run.

#include "skinelement.h"

#include <QStringList>

// The path of a rounded rectangle into the shape or path variable `shape`,
// clockwise from the top edge; radii top-left, top-right, bottom-right,
// bottom-left. A corner of radius 0 or less is sharp.
QStringList roundedRectPathCode(const QString &shape, double tl, double tr, double br, double bl);
// `roundedRectShape` and its geometry, named after the element `id`, with
// texture coordinates spread over the shape's bounding box.
QStringList roundedRectShapeCode(const QString &id, double tl, double tr, double br, double bl);
// True when any of the element's four border widths is above 0.
bool hasBorder(const SkinElement &element);
// The rectangle's corner radii, single or separate, have one above 0.
bool hasRoundedCorners(const SkinElement &element);
