#pragma once
// QTTrackLoadAtom: the preload settings of a track.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTTrackLoadAtom : public QTAtomData
{
public:
    explicit QTTrackLoadAtom(quint32 type);

    QString describe() const override;

    quint32 defaultHints() const { return uint32At(20); }
};
