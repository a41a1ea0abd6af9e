/*
 * Describes the number of duration runs, which can be below the sample count.
 */
#include "qttimesampleatom.h"

QTTimeSampleAtom::QTTimeSampleAtom(quint32 type)
    : QTAtomData(type, 16)
{
}

QString QTTimeSampleAtom::describe() const
{
    return QStringLiteral("count %1").arg(QString::number(entryCount()));
}
