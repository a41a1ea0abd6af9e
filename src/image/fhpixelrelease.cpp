#include "fhpixelrelease.h"

FhPixelRelease::~FhPixelRelease()
{
    wait();
}

void FhPixelRelease::release(std::vector<FhTiledImageSPtr> images)
{
    wait();
    std::vector<FhTiledImage *> pixels;
    for (const FhTiledImageSPtr &image : images)
        if (image)
            pixels.push_back(image.data());
    if (pixels.empty())
        return;
    m_images = std::move(images);
    m_thread = std::thread([pixels = std::move(pixels)] {
        for (FhTiledImage *image : pixels)
            image->clear();
    });
}

void FhPixelRelease::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    m_images.clear();
}
