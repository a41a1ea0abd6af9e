/*
 * Takes the text from byte 24, as long as the two-byte length before it says.
 */
#include "qtvrstringatom.h"

QTVrStringAtom::QTVrStringAtom(quint32 type)
    : QTAtomQT(type, 24)
{
}

QString QTVrStringAtom::describe() const
{
    return QStringLiteral("vrsg: String: %1").arg(string());
}

QString QTVrStringAtom::string() const
{
    return qtTextUpToZero(bytesAt(24, stringLength()));
}
