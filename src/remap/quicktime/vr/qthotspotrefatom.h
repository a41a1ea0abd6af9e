#pragma once
// QTHotspotRefAtom: the reference of a panorama track to its hotspot track.
// Fields are read from the atom's bytes on each call.

#include "qttrackrefatom.h"

class QTHotspotRefAtom : public QTTrackRefAtom
{
public:
    explicit QTHotspotRefAtom(quint32 type);
};
