/*
 * Describes version, flags, time scale and duration; a duration of 1800 at time scale 600 is 3
 * seconds.
 */
#include "qtmovieheaderatom.h"

QTMovieHeaderAtom::QTMovieHeaderAtom(quint32 type)
    : QTAtomData(type, 108)
{
}

QString QTMovieHeaderAtom::describe() const
{
    return QStringLiteral("MovieHeader: V %1 flags %2 ts %3 dur %4").arg(QString::number(version()), QString::number(flags()), QString::number(timeScale()), QString::number(duration()));
}
