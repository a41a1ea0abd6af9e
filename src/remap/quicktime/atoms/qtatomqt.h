#pragma once
// QTAtomQT: one atom of the QuickTime atom-container format (20-byte header
// with atom id and child count), as QuickTime VR stores it inside samples.

#include "qtatomdata.h"

class QTAtomQT : public QTAtomData
{
public:
    explicit QTAtomQT(quint32 type = 0, int freshSize = 20);

    void parse(int offset) override;

    quint32 atomId() const { return uint32At(8); }
    quint16 childCount() const { return uint16At(14); }
};
