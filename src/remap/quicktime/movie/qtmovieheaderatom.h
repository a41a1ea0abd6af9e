#pragma once
// QTMovieHeaderAtom: the movie header: time scale, duration and the next free track ID.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTMovieHeaderAtom : public QTAtomData
{
public:
    explicit QTMovieHeaderAtom(quint32 type);

    QString describe() const override;

    quint8 version() const { return uint8At(8); }
    quint32 flags() const { return uint24At(9); }
    quint32 creationTime() const { return uint32At(12); }
    quint32 modificationTime() const { return uint32At(16); }
    quint32 timeScale() const { return uint32At(20); }
    quint32 duration() const { return uint32At(24); }
    float preferredRate() const { return fixed32At(28); }
    quint16 volume() const { return uint16At(32); }
    quint32 previewTime() const { return uint32At(80); }
    quint32 previewDuration() const { return uint32At(84); }
    quint32 selectionTime() const { return uint32At(92); }
    quint32 nextTrackId() const { return uint32At(104); }
};
