/*
 * Adds only its own type; reading and describing come from QTTrackRefAtom.
 */
#include "qthotspotrefatom.h"

QTHotspotRefAtom::QTHotspotRefAtom(quint32 type)
    : QTTrackRefAtom(type)
{
}
