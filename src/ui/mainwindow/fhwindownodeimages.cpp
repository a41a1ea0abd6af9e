/*
 * Passes nodes to the image loader without progress display and writes a cylinder's field of view
 * straight into its panorama, ignoring null nodes.
 */
#include "fhwindownodeimages.h"

#include "fhnodeimageloader.h"
#include "fhpanoramanode.h"
#include "hlvpanorama.h"

void FhWindowNodeImages::loadImage(const FhPanoramaNodeSPtr &node)
{
    if (node)
        FhNodeImageLoader::loadImage(*node, true, FhProgressSPtr(), false);
}

void FhWindowNodeImages::setHorizontalFov(const FhPanoramaNodeSPtr &node, double hfov)
{
    if (node && node->panorama())
        node->panorama()->cylinderHfov = hfov;
}

void FhWindowNodeImages::install()
{
    // Static, so that the registered pointer outlives this call.
    static FhWindowNodeImages services;
    if (!FhNodeImageServices::instance())
        FhNodeImageServices::setInstance(&services);
}
