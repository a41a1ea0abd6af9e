#pragma once
// QTSampleSizeAtom: the sample sizes: one default size or a table.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTSampleSizeAtom : public QTAtomData
{
public:
    explicit QTSampleSizeAtom(quint32 type);

    QString describe() const override;

    quint32 defaultSize() const { return uint32At(12); }
    quint32 sampleCount() const { return uint32At(16); }

    quint32 sizeAt(int sample) const { return uint32At(20 + 4 * sample); }
    qint64 capacity() const { return size() < 20 ? 0 : (size() - 20) / 4; }
};
