/*
 * Takes everything after the first 20 bytes as text, as no length is stored.
 */
#include "qtvrurlatom.h"

QTVrUrlAtom::QTVrUrlAtom(quint32 type)
    : QTAtomQT(type, 20)
{
}

QString QTVrUrlAtom::describe() const
{
    return QStringLiteral("url: String: %1").arg(string());
}

QString QTVrUrlAtom::string() const
{
    return qtTextUpToZero(bytesAt(20, size() - 20));
}
