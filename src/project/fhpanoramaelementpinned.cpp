#include "fhpanoramaelementpinned.h"

FhPanoramaElementPinned::FhPanoramaElementPinned() = default;

FhPanoramaElementPinned::FhPanoramaElementPinned(const FhPanoramaElementPinned &other)
    : FhPanoramaElement(), m_id(other.m_id), m_pan(other.m_pan), m_tilt(other.m_tilt), m_locked(other.m_locked)
{
}

FhPanoramaElementPinned::~FhPanoramaElementPinned() = default;
