#pragma once
// QTCufaAtom: the cube faces of a cubic panorama: orientation and centre of each tile.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTCufaAtom : public QTAtomQT
{
public:
    explicit QTCufaAtom(quint32 type);

    QString describe() const override;

    // 32-byte entries from 20: (size - 20) / 32.
    int entryCount() const { return size() < 20 ? 0 : (size() - 20) / 32; }
    // Field k of entry p: 0-3 the orientation quaternion, 4/5 the centre,
    // 6 the aspect, 7 the skew.
    float entryFloat(int entry, int field) const { return floatAt(20 + 32 * entry + 4 * field); }
};
