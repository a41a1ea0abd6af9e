/*
 * Prints the constraint's range; the constructor ignores its argument and passes 'tcon' on
 * instead.
 */
#include "qtconstraintatom.h"

#include "qtfourcc.h"
#include "qtnumber.h"

QTConstraintAtom::QTConstraintAtom(quint32)
    : QTAtomQT(fourCC("tcon"), 28)
{
}

QString QTConstraintAtom::describe() const
{
    return QStringLiteral("Constrain: (%1 - %2)").arg(qtNumber(minimum()), qtNumber(maximum()));
}
