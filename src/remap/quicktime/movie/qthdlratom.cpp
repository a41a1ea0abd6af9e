/*
 * Describes a handler by its types, flags and name.
 */
#include "qthdlratom.h"

QTHdlrAtom::QTHdlrAtom(quint32 type)
    : QTAtomData(type, 33)
{
}

QString QTHdlrAtom::describe() const
{
    return QStringLiteral("HDLR: %1/%2 (%3,%4) %5").arg(componentType(), componentSubtype(), QString::number(componentFlags()), QString::number(flagsMask()), name());
}

// The text starts at byte 32, right after the flags mask at 28.
QString QTHdlrAtom::name() const
{
    return qtTextUpToZero(textAt(32));
}
