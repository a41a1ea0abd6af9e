#pragma once
// FhLinkMarker: what a link drawn between two node markers of the tour map
// canvas needs of one marker (node id, floor plan id, position in floor plan
// image pixels, automatic placement), as a plain value.

#include <QString>

struct FhLinkMarker
{
    QString nodeId;
    QString floorplanId;
    double x = 0.0; // floor plan image pixels
    double y = 0.0;
    bool autoPlace = false;
};
