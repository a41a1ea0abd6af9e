/*
 * Fills face slots on demand under one mutex: indexing makes a missing image, and begin() indexes
 * every slot so that a range loop meets no null.
 */
#include "hlvpanoramafaceslots.h"

#include "hlvpanoramanewimage.h"

namespace {
using HlvPanoramaNewImage::newTiledImage;
} // namespace

FhTiledImageSPtr &HlvPanoramaFaceSlots::operator[](size_t slot) const
{
    QMutexLocker locker(&m_mutex);
    FhTiledImageSPtr &image = m_images.at(slot);
    if (!image)
        image = newTiledImage();
    return image;
}

std::array<FhTiledImageSPtr, 12>::const_iterator HlvPanoramaFaceSlots::begin() const
{
    // No lock is taken here, since operator[] takes the non-recursive mutex for each slot.
    for (size_t slot = 0; slot < m_images.size(); ++slot)
        (*this)[slot];
    return m_images.cbegin();
}

bool HlvPanoramaFaceSlots::has(size_t slot) const
{
    QMutexLocker locker(&m_mutex);
    return !m_images.at(slot).isNull();
}

void HlvPanoramaFaceSlots::drop(size_t slot)
{
    // The swap empties the slot under the lock; setInvalid() then runs with the mutex released.
    FhTiledImageSPtr image;
    {
        QMutexLocker locker(&m_mutex);
        image.swap(m_images.at(slot));
    }
    if (image)
        image->setInvalid(true);
}
