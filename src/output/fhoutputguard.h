#pragma once
// FhOutputGuard: keeps what an output run replaces until the run is known to
// count, so that a run that fails or is cancelled leaves the previous output
// (or no output) as it was. The first guard of a run starts the journal of
// the output's folders and decides; guards made while it lives (the driver's
// own inside a console run) only add their folders, and the outer one
// decides once everything the run reads is known to have been read.

#include "hlvpanoramaproject.h"

#include <QString>
#include <memory>

class FhWriteJournal;
class HlvConfigPanoramaOutputItem;

class FhOutputGuard
{
public:
    FhOutputGuard(HlvPanoramaProject *project, HlvConfigPanoramaOutputItem *item);
    // Without finish(), an owning guard puts the previous files back.
    ~FhOutputGuard();
    FhOutputGuard(const FhOutputGuard &) = delete;
    FhOutputGuard &operator=(const FhOutputGuard &) = delete;

    // The folders of another output of the same run.
    void addOutput(HlvPanoramaProject *project, HlvConfigPanoramaOutputItem *item);

    // True when this guard decides for the run.
    bool decides() const { return bool(m_journal); }
    // True when the run has replaced or removed a file that was there
    // before it (false into a fresh folder, or for a guard that does not
    // decide).
    bool replacesEarlierFiles() const;
    // Why the run may not count although its writers may not have said
    // so: a previous file could not be kept (a full disk), an output
    // folder is held by another run, or the tile cache's swap file could
    // not be written or read while the guard lived (tiles it could not keep
    // there held memory beyond the budget, tiles it could not read back were
    // lost). Empty while none happened.
    QString failure() const;
    // Keeps the run's files when it counts, else puts the previous ones
    // back. A run with a failure() never counts. Returns the sentence that
    // says so for a run that did not count, led by the failure (empty when
    // it counted or when an outer guard decides).
    QString finish(bool counts);

private:
    std::unique_ptr<FhWriteJournal> m_journal;
    QString m_folder;
    // The swap file's failures before the guard was made.
    quint64 m_swapFailuresBefore = 0;
};
