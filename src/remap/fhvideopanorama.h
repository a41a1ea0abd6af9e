#pragma once
// Video source of a video panorama as the remap engine sees it: the frame
// last delivered by the player. The viewer's playing source derives from it;
// this base plays nothing (isSupported is false), so a viewer without a
// media back end still has a source to ask.

#include "fhimage.h"

#include <QObject>
#include <QSharedPointer>
#include <QUrl>

class GlPanoViewer;

class FhVideoPanorama : public QObject
{
    Q_OBJECT
public:
    explicit FhVideoPanorama(QObject *parent = nullptr);
    ~FhVideoPanorama() override;

    FhImageSPtr currentFrame() const { return m_currentFrame; }
    void setCurrentFrame(FhImageSPtr frame) { m_currentFrame = frame; }

    // The viewer whose video texture the frames go to; not owned.
    virtual void setViewer(GlPanoViewer *viewer) { m_viewer = viewer; }
    GlPanoViewer *viewer() const { return m_viewer; }
    // The media source, empty when none.
    virtual QUrl source() const { return QUrl(); }
    virtual bool isSupported() const { return false; }
    virtual bool isMediaLoaded() const { return false; }
    // Playback position in milliseconds.
    virtual qint64 position() const { return 0; }

private:
    FhImageSPtr m_currentFrame;
    GlPanoViewer *m_viewer = nullptr;
};

using FhVideoPanoramaSPtr = QSharedPointer<FhVideoPanorama>;
