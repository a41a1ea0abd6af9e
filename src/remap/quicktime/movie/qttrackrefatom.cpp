/*
 * Lists the 4-byte track IDs that follow the 8 header bytes; a size of 16 gives two.
 */
#include "qttrackrefatom.h"

QTTrackRefAtom::QTTrackRefAtom(quint32 type)
    : QTAtomData(type, 12)
{
}

QString QTTrackRefAtom::describe() const
{
    return QStringLiteral("count (%1) ref0: %2").arg(QString::number(trackCount()), QString::number(trackIdAt(0)));
}

int QTTrackRefAtom::trackCount() const
{
    return size() < 8 ? 0 : (size() - 8) / 4;
}
