/*
 * Adds only its own type; reading and describing come from QTTrackRefAtom.
 */
#include "qtpanorefatom.h"

QTPanoRefAtom::QTPanoRefAtom(quint32 type)
    : QTTrackRefAtom(type)
{
}
