/*
 * Describes the table by its stored entry count, not by capacity().
 */
#include "qtchunkoffsetatom.h"

QTChunkOffsetAtom::QTChunkOffsetAtom(quint32 type)
    : QTAtomData(type, 16)
{
}

QString QTChunkOffsetAtom::describe() const
{
    return QStringLiteral("count %1").arg(QString::number(entryCount()));
}
