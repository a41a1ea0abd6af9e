/*
 * Describes the reference by type, index and resolution; the index follows the two-byte
 * resolution, at 26.
 */
#include "qttrackrefqtatom.h"

QTTrackRefQTAtom::QTTrackRefQTAtom(quint32 type)
    : QTAtomQT(type, 16)
{
}

QString QTTrackRefQTAtom::describe() const
{
    return QStringLiteral("refs %1 ref %2, res %3").arg(referenceType(), QString::number(trackRefIndex()), QString::number(resolution()));
}
