/*
 * Describes a track by id, dimensions and duration; width and height are formatted by qtNumber,
 * the rest by QString::number.
 */
#include "qttrackheaderatom.h"

#include "qtnumber.h"

QTTrackHeaderAtom::QTTrackHeaderAtom(quint32 type)
    : QTAtomData(type, 92)
{
}

QString QTTrackHeaderAtom::describe() const
{
    return QStringLiteral("Track Id: %1 (%2,%3) duration %4").arg(QString::number(trackId()), qtNumber(width()), qtNumber(height()), QString::number(duration()));
}
