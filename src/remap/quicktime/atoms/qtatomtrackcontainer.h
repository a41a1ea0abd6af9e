#pragma once
// QTAtomTrackContainer: a 'trak' atom. Besides its children it owns the
// image description that the movie file attaches to a JPEG video track.

#include "qtatomcontainer.h"

class QTImageDescriptionAtom;

class QTAtomTrackContainer : public QTAtomContainer
{
public:
    explicit QTAtomTrackContainer(quint32 type);
    ~QTAtomTrackContainer() override;

    QTImageDescriptionAtom *imageDescription() const { return m_imageDescription; }
    // Takes ownership; deletes the previous one.
    void setImageDescription(QTImageDescriptionAtom *description);

private:
    QTImageDescriptionAtom *m_imageDescription = nullptr;
};
