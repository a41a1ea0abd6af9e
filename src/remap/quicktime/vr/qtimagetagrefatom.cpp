/*
 * Adds only its own type; reading and describing come from QTTrackRefAtom.
 */
#include "qtimagetagrefatom.h"

QTImageTagRefAtom::QTImageTagRefAtom(quint32 type)
    : QTTrackRefAtom(type)
{
}
