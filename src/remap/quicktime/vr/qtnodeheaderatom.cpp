/*
 * Describes a node header by its node ID alone, in decimal.
 */
#include "qtnodeheaderatom.h"

QTNodeHeaderAtom::QTNodeHeaderAtom(quint32 type)
    : QTAtomQT(type, 48)
{
}

QString QTNodeHeaderAtom::describe() const
{
    return QStringLiteral("NHDR: NodeID: %1").arg(QString::number(nodeId()));
}
