#include "fhpixelrelease.h"

#include <system_error>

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
    const auto clear = [](const std::vector<FhTiledImage *> &list) {
        for (FhTiledImage *image : list)
            image->clear();
    };
    m_images = std::move(images);
    try {
        m_thread = std::thread(clear, pixels);
    } catch (const std::system_error &) {
        // No thread to be had (a process at its limit): the caller waits
        // for the pixels instead of failing its build.
        clear(pixels);
        m_images.clear();
    }
}

void FhPixelRelease::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    m_images.clear();
}
