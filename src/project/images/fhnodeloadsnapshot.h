#pragma once
// FhNodeLoadSnapshot: what the load thread needs of a node's views and
// elements, taken on the GUI thread when the node is queued, so the thread
// reads no view or element while the GUI edits them. A plain value held by
// the load queue beside the node's entry.

#include "fhpatchspec.h"

#include <QList>

class FhPanoramaNode;

struct FhNodeLoadSnapshot
{
    bool valid = false;
    int inputType = 1;
    bool swapEyes = false; // input "stereolr" is 0
    // The node's patches in element order, then the master's in a tour.
    QList<FhPatchSpec> patches;

    static FhNodeLoadSnapshot capture(const FhPanoramaNode &node);
};
