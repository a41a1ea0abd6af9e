/*
 * Describes the header by graphics mode and colour; the 48-bit colour prints as one decimal
 * number.
 */
#include "qtvideomediainformationheaderatom.h"

QTVideoMediaInformationHeaderAtom::QTVideoMediaInformationHeaderAtom(quint32 type)
    : QTAtomData(type, 20)
{
}

QString QTVideoMediaInformationHeaderAtom::describe() const
{
    return QStringLiteral("vmhd graphic-mode: %1 color %2").arg(QString::number(graphicsMode()), QString::number(opcolor()));
}
