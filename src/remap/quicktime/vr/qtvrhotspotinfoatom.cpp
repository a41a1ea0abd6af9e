/*
 * Describes a hotspot by a fixed label, without reading a field.
 */
#include "qtvrhotspotinfoatom.h"

QTVrHotSpotInfoAtom::QTVrHotSpotInfoAtom(quint32 type)
    : QTAtomQT(type, 88)
{
}

QString QTVrHotSpotInfoAtom::describe() const
{
    return QStringLiteral("hsin: NodeType");
}
