#pragma once
// QTMediaHeaderAtom: a media header: times, time scale and duration of a track's media.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTMediaHeaderAtom : public QTAtomData
{
public:
    explicit QTMediaHeaderAtom(quint32 type);

    QString describe() const override;

    quint32 creationTime() const { return uint32At(12); }
    quint32 modificationTime() const { return uint32At(16); }
    quint32 timeScale() const { return uint32At(20); }
    quint32 duration() const { return uint32At(24); }
};
