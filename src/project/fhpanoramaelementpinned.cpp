/*
 * Copies the id, direction and lock state shared by pinned elements, and moves the direction to
 * and from an optional position object.
 */
#include "fhpanoramaelementpinned.h"

#include "hlvconfigpanoramaposition.h"

FhPanoramaElementPinned::FhPanoramaElementPinned() = default;

FhPanoramaElementPinned::FhPanoramaElementPinned(const FhPanoramaElementPinned &other)
    : FhPanoramaElement(), m_id(other.m_id), m_pan(other.m_pan), m_tilt(other.m_tilt), m_locked(other.m_locked)
{
}

FhPanoramaElementPinned::~FhPanoramaElementPinned() = default;

// Leaves the corners alone; a subclass that fills them must copy them itself.
void FhPanoramaElementPinned::copyPinnedPart(const FhPanoramaElementPinned &other)
{
    m_id = other.m_id;
    m_locked = other.m_locked;
    m_pan = other.m_pan;
    m_tilt = other.m_tilt;
}

void FhPanoramaElementPinned::loadDirection(HlvConfigPanoramaPosition *position)
{
    m_pan = position ? position->pan() : 0.0;
    m_tilt = position ? position->tilt() : 0.0;
}

// Without a position the direction is silently not stored.
void FhPanoramaElementPinned::saveDirection(HlvConfigPanoramaPosition *position) const
{
    if (position) {
        position->setPan(m_pan);
        position->setTilt(m_tilt);
    }
}
