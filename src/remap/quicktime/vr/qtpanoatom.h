#pragma once
// QTPanoAtom: the panorama description: view limits, image size, tile frames and panorama type.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTPanoAtom : public QTAtomQT
{
public:
    explicit QTPanoAtom(quint32 type);

    QString describe() const override;

    quint32 imageRefIndex() const { return uint32At(24); }
    quint32 hotspotRefIndex() const { return uint32At(28); }
    float minimumPan() const { return floatAt(32); }
    float maximumPan() const { return floatAt(36); }
    float minimumTilt() const { return floatAt(40); }
    float maximumTilt() const { return floatAt(44); }
    float minimumFov() const { return floatAt(48); }
    float maximumFov() const { return floatAt(52); }
    float defaultPan() const { return floatAt(56); }
    float defaultTilt() const { return floatAt(60); }
    float defaultFov() const { return floatAt(64); }
    quint32 imageSizeX() const { return uint32At(68); }
    quint32 imageSizeY() const { return uint32At(72); }
    quint16 imageFramesX() const { return uint16At(76); }
    quint16 imageFramesY() const { return uint16At(78); }
    quint32 panoType() const { return uint32At(96); }

    // The panorama type as text ("cube", "hcyl", "vcyl").
    QString panoTypeText() const;
};
