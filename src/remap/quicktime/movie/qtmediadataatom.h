#pragma once
// QTMediaDataAtom: the 'mdat' atom. Once the movie file has collected the
// samples it owns their records and writes them as its payload.

#include "qtatomdata.h"
#include "qtsamplerecord.h"

#include <QList>

class QTMediaDataAtom : public QTAtomData
{
public:
    explicit QTMediaDataAtom(quint32 type);
    ~QTMediaDataAtom() override;

    QByteArray toByteArray() override;
    void setPosition(int position) override;

    int payloadOffset() const { return m_payloadOffset; }
    // Takes ownership of the record.
    void appendRecord(QTSampleRecord *record);
    const QList<QTSampleRecord *> &records() const { return m_records; }
    // Set once the records stand for the payload; a media-data atom that
    // was only parsed writes its bytes back unchanged.
    void setHoldsRecords(bool holds) { m_holdsRecords = holds; }
    bool holdsRecords() const { return m_holdsRecords; }

private:
    int m_payloadOffset = 0;
    bool m_holdsRecords = false;
    QList<QTSampleRecord *> m_records;
};
