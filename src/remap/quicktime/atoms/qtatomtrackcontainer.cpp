/*
 * Adds to the generic container one owned image description, freed with the track.
 */
#include "qtatomtrackcontainer.h"

#include "qtimagedescriptionatom.h"

QTAtomTrackContainer::QTAtomTrackContainer(quint32 type)
    : QTAtomContainer(type, 16)
{
}

QTAtomTrackContainer::~QTAtomTrackContainer()
{
    delete m_imageDescription;
}

void QTAtomTrackContainer::setImageDescription(QTImageDescriptionAtom *description)
{
    // Without this check, setting the same object again would delete it and keep a dangling
    // pointer.
    if (description == m_imageDescription)
        return;
    delete m_imageDescription;
    m_imageDescription = description;
}
