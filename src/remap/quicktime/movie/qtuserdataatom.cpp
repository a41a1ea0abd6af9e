/*
 * Reads the text after the length and language fields; that stored length sets its extent.
 */
#include "qtuserdataatom.h"

QTUserDataAtom::QTUserDataAtom(quint32 type)
    : QTAtomData(type, 12)
{
}

QString QTUserDataAtom::describe() const
{
    return QStringLiteral("string: %1").arg(text());
}

QString QTUserDataAtom::text() const
{
    return QString::fromUtf8(bytesAt(12, textLength()));
}
