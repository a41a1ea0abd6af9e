/*
 * Describes the raw creation and modification times and the duration, which counts in units of the
 * time scale.
 */
#include "qtmediaheaderatom.h"

QTMediaHeaderAtom::QTMediaHeaderAtom(quint32 type)
    : QTAtomData(type, 32)
{
}

QString QTMediaHeaderAtom::describe() const
{
    return QStringLiteral("ct:%1/%2 dur %3 timescale %4").arg(QString::number(creationTime()), QString::number(modificationTime()), QString::number(duration()), QString::number(timeScale()));
}
