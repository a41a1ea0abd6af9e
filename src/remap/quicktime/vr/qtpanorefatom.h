#pragma once
// QTPanoRefAtom: the reference of a QuickTime VR track to its panorama track.
// Fields are read from the atom's bytes on each call.

#include "qttrackrefatom.h"

class QTPanoRefAtom : public QTTrackRefAtom
{
public:
    explicit QTPanoRefAtom(quint32 type);
};
