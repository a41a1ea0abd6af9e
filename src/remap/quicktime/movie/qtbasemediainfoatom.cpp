/*
 * Formats the graphics mode and the 48-bit opcolor as one line of text.
 */
#include "qtbasemediainfoatom.h"

QTBaseMediaInfoAtom::QTBaseMediaInfoAtom(quint32 type)
    : QTAtomData(type, 24)
{
}

QString QTBaseMediaInfoAtom::describe() const
{
    return QStringLiteral("gmin graphic-mode: %1 color %2").arg(QString::number(graphicsMode()), QString::number(opcolor()));
}
