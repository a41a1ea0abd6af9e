/*
 * Describes the location by its node type, a four-character code.
 */
#include "qtvrnodelocationatom.h"

QTVrNodeLocationAtom::QTVrNodeLocationAtom(quint32 type)
    : QTAtomQT(type, 44)
{
}

QString QTVrNodeLocationAtom::describe() const
{
    return QStringLiteral("nloc: NodeType: %1").arg(nodeType());
}
