#pragma once
// QTCuvwAtom: the view limits and default view of a cubic panorama.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTCuvwAtom : public QTAtomQT
{
public:
    explicit QTCuvwAtom(quint32 type);

    QString describe() const override;

    float minimumPan() const { return floatAt(20); }
    float maximumPan() const { return floatAt(24); }
    float minimumTilt() const { return floatAt(28); }
    float maximumTilt() const { return floatAt(32); }
    float minimumFov() const { return floatAt(36); }
    float maximumFov() const { return floatAt(40); }
    float defaultPan() const { return floatAt(44); }
    float defaultTilt() const { return floatAt(48); }
    float defaultFov() const { return floatAt(52); }
};
