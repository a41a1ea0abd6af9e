#pragma once
// Letting go of the pixels of tiled images nobody reads any more on a thread
// of their own: unmapping the hundreds of tiles of a node's faces takes
// milliseconds that the caller spends on its next step instead. The images
// themselves are held here until their pixels are gone and then let go on
// the caller's thread, where they were made.

#include "fhtiledimage.h"

#include <thread>
#include <vector>

class FhPixelRelease
{
public:
    FhPixelRelease() = default;
    FhPixelRelease(const FhPixelRelease &) = delete;
    FhPixelRelease &operator=(const FhPixelRelease &) = delete;
    ~FhPixelRelease();

    // The images' pixels go on the release thread (after those of the
    // previous call); nothing else may use the images from now on.
    void release(std::vector<FhTiledImageSPtr> images);
    // Returns once every released image is gone.
    void wait();

private:
    std::vector<FhTiledImageSPtr> m_images;
    std::thread m_thread;
};
