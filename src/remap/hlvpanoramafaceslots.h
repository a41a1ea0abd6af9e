#pragma once

#include "fhtiledimage.h"

#include <QMutex>
#include <array>

// The twelve face slots of a panorama (the second eye in 6 to 11). A slot's
// image is made when the slot is first used: most panoramas never have
// faces, and twelve empty images per node were most of what a large
// project's nodes held. Indexing always gives an image, as a plain array of
// images made up front did; has() and drop() look without making.
class HlvPanoramaFaceSlots
{
public:
    FhTiledImageSPtr &operator[](size_t slot) const;
    bool has(size_t slot) const;
    void drop(size_t slot);
    // Ranging over the slots uses them all.
    std::array<FhTiledImageSPtr, 12>::const_iterator begin() const;
    std::array<FhTiledImageSPtr, 12>::const_iterator end() const { return m_images.cend(); }

private:
    // Slots are first used from the remap threads too.
    mutable QMutex m_mutex;
    mutable std::array<FhTiledImageSPtr, 12> m_images;
};
