/*
 * Describes the sample count and the default size; table sizes are left out.
 */
#include "qtsamplesizeatom.h"

QTSampleSizeAtom::QTSampleSizeAtom(quint32 type)
    : QTAtomData(type, 16)
{
}

QString QTSampleSizeAtom::describe() const
{
    return QStringLiteral("count %1, def: %2").arg(QString::number(sampleCount()), QString::number(defaultSize()));
}
