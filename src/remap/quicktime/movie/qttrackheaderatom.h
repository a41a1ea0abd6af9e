#pragma once
// QTTrackHeaderAtom: a track header: the track ID, duration and the frame size (16.16).
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTTrackHeaderAtom : public QTAtomData
{
public:
    explicit QTTrackHeaderAtom(quint32 type);

    QString describe() const override;

    quint32 trackId() const { return uint32At(20); }
    quint32 duration() const { return uint32At(28); }
    float width() const { return fixed32At(84); }
    float height() const { return fixed32At(88); }
};
