#pragma once
// HlvStreamedFloor: the least memory the streamed road of a picture holds at
// once, whatever the budget, and the sentence a run says when its budget is
// below it. The road fills it in once it knows the bands its face blocks read
// and what the reader holds beside them.

#include <QString>
#include <QtGlobal>

struct HlvStreamedFloor
{
    // The process itself (code, libraries, the run's records) beside the
    // picture's memory, in MiB: the user's budget is the program's.
    static constexpr int ProgramMiB = 85;
    // One remap thread's sampling cache (kept on huge pages), in MiB.
    static constexpr int SamplingCacheMiB = 6;

    // One decoded band of the source (a row of level-0 tiles), in bytes.
    qint64 bandBytes = 0;
    // Bands held at once: those one face block reads, and the one being
    // decoded beside them.
    int bandsAtOnce = 0;
    // The file's bytes the reader holds while its bands decode.
    qint64 heldFileBytes = 0;
    // Threads that sample the source (0 when faces are cut from a strip).
    int remapThreads = 0;

    // In MiB, rounded up.
    int floorMiB() const;
    // The sentence said when the budget (MiB) is below the floor, naming the
    // picture's file; empty at or above it.
    QString sentence(const QString &picture, int budgetMiB) const;
};
