#include "hlvstreamedfloor.h"

#include <QCoreApplication>

int HlvStreamedFloor::floorMiB() const
{
    const qint64 bytes = qint64(bandsAtOnce) * bandBytes + heldFileBytes;
    const qint64 picture = (bytes + (qint64(1) << 20) - 1) >> 20;
    return int(picture) + remapThreads * SamplingCacheMiB + ProgramMiB;
}

QString HlvStreamedFloor::sentence(const QString &picture, int budgetMiB) const
{
    const int floor = floorMiB();
    if (budgetMiB >= floor)
        return QString();
    return QCoreApplication::translate("HlvCubeFaces", "The picture '%1' needs a memory budget of at least %2 MiB; "
                                                       "the budget is %3 MiB, so the run will use about %2 MiB")
        .arg(picture)
        .arg(floor)
        .arg(budgetMiB);
}
