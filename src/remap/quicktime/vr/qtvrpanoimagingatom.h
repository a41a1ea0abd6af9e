#pragma once
// QTVRPanoImagingAtom: the imaging settings of a panorama.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTVRPanoImagingAtom : public QTAtomQT
{
public:
    explicit QTVRPanoImagingAtom(quint32 type);

    QString describe() const override;

    quint32 imagingMode() const { return uint32At(24); }
};
