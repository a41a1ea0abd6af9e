#pragma once
// FhVideoPanoramaQt6: the video source of the editor view on Qt Multimedia.
// The player decodes the video; every new frame is uploaded into the render
// target's one video texture, which the view's painters draw instead of
// image tiles. The player, its video sink and audio output are children of
// the object and made on first use, so a view that never shows a video never
// starts a media back end. The render target is not owned.

#include "fhvideopanorama.h"

#include <QImage>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>

class GlPanoViewer;
class QAudioOutput;
class QVideoSink;

class FhVideoPanoramaQt6 : public FhVideoPanorama
{
    Q_OBJECT
public:
    explicit FhVideoPanoramaQt6(QObject *parent = nullptr);
    ~FhVideoPanoramaQt6() override;

    QUrl source() const override { return m_source; }
    virtual void setSource(const QUrl &url) { m_source = url; }
    GlPanoViewer *renderTarget() const { return viewer(); }
    virtual void setRenderTarget(GlPanoViewer *target) { setViewer(target); }

    // Gives the player the source, paused at rate 1.
    virtual bool open();
    virtual bool loadSource();
    virtual void close();
    // Ignored (with a debug line) while the media cannot seek.
    virtual void seek(qint64 ms);
    qint64 position() const override;
    virtual void play();
    virtual void pause();
    virtual bool isPaused() const { return m_paused; }
    // Loaded, buffered or at its end.
    virtual bool isMediaReady() const;
    virtual double reservedScale() const { return 1.0; }
    virtual qint64 duration() const;
    // The last frame that had to be converted, as an 8-bit tiled image.
    virtual FhImageSPtr currentFrameImage() const;
    virtual bool reservedFlag() const { return false; }
    // 0 to 1; 0 without audio output.
    virtual float volume() const;
    // Muted exactly at level 0.
    virtual void setVolume(float level);
    virtual bool isAtEnd() const { return false; }
    virtual bool isAvailable() const { return true; }
    virtual bool reservedFlag2() const { return false; }
    virtual void emitPlaybackFinished() { emit playbackFinished(); }

    bool isSupported() const override { return isAvailable(); }
    bool isMediaLoaded() const override { return isMediaReady(); }

    QMediaPlayer *player();
    // The last converted frame (empty until a frame needed converting).
    QImage lastConvertedFrame() const { return m_lastImage; }
    qint64 lastUploadedPosition() const { return m_lastPosition; }
    // Player error boxes shown by this process (at most three).
    static int errorBoxesShown();
    // How often the open source may still be opened again after a stream error.
    int streamReloadsLeft() const { return m_reloadsLeft; }
    static constexpr int kStreamReloads = 3;

signals:
    void playbackFinished();

public slots:
    // A resource error of an open source first opens it again where it was
    // (kStreamReloads times per source); then, as any other error, a box
    // tells the user (at most three boxes per process).
    void slotPlayerError(QMediaPlayer::Error error);
    void playerStateChanged(QMediaPlayer::PlaybackState state);
    void videoFrameChanged(const QVideoFrame &frame);

private:
    void upload(QVideoFrame frame, qint64 pos);
    void reloadAfterStreamError(const QUrl &url);
    void resumeAfterReload();

    QMediaPlayer *m_player = nullptr;
    QVideoSink *m_sink = nullptr;
    QAudioOutput *m_audio = nullptr;
    QUrl m_source;
    bool m_paused = false;
    qint64 m_lastPosition = -1;
    QImage m_lastImage;
    int m_reloadsLeft = 0;
    bool m_reloadPending = false; // a stream error's reload is queued
    bool m_reloading = false;     // the source is being swapped: its stop ends no playback
    qint64 m_resumeAt = -1;       // where a reopened source goes on once loaded
};
