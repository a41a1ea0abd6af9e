#pragma once
// QTTimeSampleAtom: the time-to-sample table: runs of samples of one duration.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTTimeSampleAtom : public QTAtomData
{
public:
    explicit QTTimeSampleAtom(quint32 type);

    QString describe() const override;

    quint32 entryCount() const { return uint32At(12); }

    quint32 sampleCountAt(int entry) const { return uint32At(16 + 8 * entry); }
    quint32 sampleDurationAt(int entry) const { return uint32At(20 + 8 * entry); }
    // Entries the bytes hold.
    qint64 capacity() const { return size() < 16 ? 0 : (size() - 16) / 8; }
};
