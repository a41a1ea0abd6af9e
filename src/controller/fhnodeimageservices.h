#pragma once
// What the undo commands ask of a node's panorama image: start loading it and
// set the horizontal field of view its panorama object uses. The image and
// load-thread classes live in libraries above this one, which register one
// implementation at start-up; without it both requests do nothing (console
// tools and tests that need no pixels). Registered once on the GUI thread.

#include <QSharedPointer>

class FhPanoramaNode;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;

class FhNodeImageServices
{
public:
    virtual ~FhNodeImageServices();

    // Starts loading the node's image (loading allowed, no progress sink);
    // the node announces the result through its own signals.
    virtual void loadImage(const FhPanoramaNodeSPtr &node) = 0;
    // The horizontal field of view of the node's panorama object (degrees).
    virtual void setHorizontalFov(const FhPanoramaNodeSPtr &node, double hfov) = 0;

    // Null until registered; the caller keeps ownership.
    static FhNodeImageServices *instance();
    static void setInstance(FhNodeImageServices *services);
};
