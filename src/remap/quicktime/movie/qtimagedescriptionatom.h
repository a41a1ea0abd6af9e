#pragma once
// QTImageDescriptionAtom: the video sample description of a JPEG track, made
// by the movie file from the description entry (from its version field on);
// owned by its track.

#include "qtatomdata.h"

class QTImageDescriptionAtom : public QTAtomData
{
public:
    QTImageDescriptionAtom();

    QString describe() const override;
    QByteArray toByteArray() override;

    QString vendor() const;
    quint16 width() const { return uint16At(16); }
    quint16 height() const { return uint16At(18); }
    QString compressorName() const;
};
