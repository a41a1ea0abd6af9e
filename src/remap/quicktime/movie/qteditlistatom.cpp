/*
 * Describes the edit list by its stored count; no edit is decoded.
 */
#include "qteditlistatom.h"

QTEditListAtom::QTEditListAtom(quint32 type)
    : QTAtomData(type, 16)
{
}

QString QTEditListAtom::describe() const
{
    return QStringLiteral("count %1").arg(QString::number(entryCount()));
}
