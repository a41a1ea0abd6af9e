/*
 * Prints pan, tilt and field of view as default (minimum,maximum). The arguments don't follow the
 * byte order, where defaults come last.
 */
#include "qtcuvwatom.h"

#include "qtnumber.h"

QTCuvwAtom::QTCuvwAtom(quint32 type)
    : QTAtomQT(type, 56)
{
}

QString QTCuvwAtom::describe() const
{
    return QStringLiteral("Pan:(%1 (%2,%3)) Tilt:(%4 (%5,%6)) FoV:(%7 (%8,%9))").arg(qtNumber(defaultPan()), qtNumber(minimumPan()), qtNumber(maximumPan()), qtNumber(defaultTilt()), qtNumber(minimumTilt()), qtNumber(maximumTilt()), qtNumber(defaultFov()), qtNumber(minimumFov()), qtNumber(maximumFov()));
}
