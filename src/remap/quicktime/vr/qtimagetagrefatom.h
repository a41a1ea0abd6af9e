#pragma once
// QTImageTagRefAtom: the reference of a panorama track to its image track.
// Fields are read from the atom's bytes on each call.

#include "qttrackrefatom.h"

class QTImageTagRefAtom : public QTTrackRefAtom
{
public:
    explicit QTImageTagRefAtom(quint32 type);
};
