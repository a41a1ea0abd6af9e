/*
 * Describes a track's preload settings by their default hints alone, in decimal.
 */
#include "qttrackloadatom.h"

QTTrackLoadAtom::QTTrackLoadAtom(quint32 type)
    : QTAtomData(type, 24)
{
}

QString QTTrackLoadAtom::describe() const
{
    return QStringLiteral("hints %1").arg(QString::number(defaultHints()));
}
