/*
 * Describes a video sample description and hands back its bytes as they are.
 */
#include "qtimagedescriptionatom.h"

#include "qtfourcc.h"

QTImageDescriptionAtom::QTImageDescriptionAtom()
    : QTAtomData(0, 70)
{
}

QString QTImageDescriptionAtom::describe() const
{
    return QStringLiteral("Format: %1, %2, size(%3,%4)").arg(vendor(), compressorName()).arg(width()).arg(height());
}

QByteArray QTImageDescriptionAtom::toByteArray()
{
    return data;
}

// Offsets count from the version field, 16 bytes into the entry, so 4 here is entry byte 20.
QString QTImageDescriptionAtom::vendor() const
{
    return fourCCText(uint32At(4));
}

QString QTImageDescriptionAtom::compressorName() const
{
    return qtTextUpToZero(textAt(34));
}
