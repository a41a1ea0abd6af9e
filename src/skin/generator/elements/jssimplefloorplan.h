#pragma once
// The simple floor plan a map element draws without a map library: one level
// picture of the plan scaled into the element, the pins laid over it in
// percent of the plan, and an SVG radar cone. Script text only, read from the
// map element it is made for; that element (JsSkinElementMap::lateInitCode)
// decides when a plan is drawn this way.

#include "skinelement.h"

#include <QStringList>

class JsSkinElementMap;

class JsSimpleFloorplan
{
public:
    explicit JsSimpleFloorplan(const JsSkinElementMap &map) : m_map(map) {}

    // Appends the whole plan: its picture, the pins (the default pin or
    // clones of the marker template), the radar and the map functions.
    void appendCode(QStringList &lines, const SkinElementSPtr &markerTemplate) const;

private:
    const JsSkinElementMap &m_map;
};
