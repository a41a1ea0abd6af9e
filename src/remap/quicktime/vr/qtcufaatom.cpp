/*
 * Describes the cube faces by the number of whole 32-byte entries.
 */
#include "qtcufaatom.h"

QTCufaAtom::QTCufaAtom(quint32 type)
    : QTAtomQT(type, 8)
{
}

QString QTCufaAtom::describe() const
{
    return QStringLiteral("count %1").arg(QString::number(entryCount()));
}
