/*
 * Describes the world header by its default node ID alone, in decimal.
 */
#include "qtvrworldheaderatom.h"

QTVrWorldHeaderAtom::QTVrWorldHeaderAtom(quint32 type)
    : QTAtomQT(type, 44)
{
}

QString QTVrWorldHeaderAtom::describe() const
{
    return QStringLiteral("vrsc: DefaultNodeID: %1").arg(QString::number(defaultNodeId()));
}
