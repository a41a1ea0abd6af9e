/*
 * Describes the stored entry count and the first entry's type, flags and size; later entries are
 * not shown.
 */
#include "qtdatareferenceatom.h"

QTDataReferenceAtom::QTDataReferenceAtom(quint32 type)
    : QTAtomData(type, 16)
{
}

QString QTDataReferenceAtom::describe() const
{
    return QStringLiteral("count %1, %2,%3 size (%4)").arg(QString::number(entryCount()), firstEntryType(), QString::number(firstEntryFlags()), QString::number(firstEntrySize()));
}
