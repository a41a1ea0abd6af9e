/*
 * Describes the imaging settings by their mode alone, in decimal.
 */
#include "qtvrpanoimagingatom.h"

QTVRPanoImagingAtom::QTVRPanoImagingAtom(quint32 type)
    : QTAtomQT(type, 76)
{
}

QString QTVRPanoImagingAtom::describe() const
{
    return QStringLiteral("impn: mode: %1").arg(QString::number(imagingMode()));
}
