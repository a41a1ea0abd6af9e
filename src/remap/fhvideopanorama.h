#pragma once
// Video source of a video panorama as the remap engine sees it: the frame
// last delivered by the player. The viewer's playing source derives from it.

#include "fhimage.h"

#include <QObject>
#include <QSharedPointer>

class FhVideoPanorama : public QObject
{
    Q_OBJECT
public:
    explicit FhVideoPanorama(QObject *parent = nullptr);
    ~FhVideoPanorama() override;

    FhImageSPtr currentFrame() const { return m_currentFrame; }
    void setCurrentFrame(FhImageSPtr frame) { m_currentFrame = frame; }

private:
    FhImageSPtr m_currentFrame;
};

using FhVideoPanoramaSPtr = QSharedPointer<FhVideoPanorama>;
