/*
 * Describes the table by its stored entry count; the runs are not listed.
 */
#include "qtsamplechunkatom.h"

QTSampleChunkAtom::QTSampleChunkAtom(quint32 type)
    : QTAtomData(type, 16)
{
}

QString QTSampleChunkAtom::describe() const
{
    return QStringLiteral("count %1").arg(QString::number(entryCount()));
}
