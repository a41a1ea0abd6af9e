#include "fhvideopanoramaqt6.h"

#include "fhasker.h"
#include "fhtiledimage.h"
#include "glpanoviewer.h"

#include <QAudioOutput>
#include <QDebug>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMutex>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>
#include <QVideoSink>

#include <utility>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace {

// One upload at a time in the whole process; a frame that arrives while
// another is being uploaded is dropped rather than queued behind it.
QMutex &uploadMutex()
{
    static QMutex mutex;
    return mutex;
}

int &errorBoxCount()
{
    static int count = 0;
    return count;
}

} // namespace

FhVideoPanoramaQt6::FhVideoPanoramaQt6(QObject *parent) : FhVideoPanorama(parent) {}

FhVideoPanoramaQt6::~FhVideoPanoramaQt6() = default;

QMediaPlayer *FhVideoPanoramaQt6::player()
{
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_sink = new QVideoSink(this);
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
        m_player->setVideoSink(m_sink);
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, &FhVideoPanoramaQt6::playerStateChanged);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &FhVideoPanoramaQt6::resumeAfterReload);
        connect(m_player, &QMediaPlayer::seekableChanged, this, &FhVideoPanoramaQt6::resumeAfterReload);
        connect(m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error error, const QString &) { slotPlayerError(error); });
        // The sink may report from the decoder's thread; the automatic
        // connection queues the frame to this object's (the GUI) thread.
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &FhVideoPanoramaQt6::videoFrameChanged);
    }
    return m_player;
}

bool FhVideoPanoramaQt6::open()
{
    QMediaPlayer *p = player();
    m_reloadsLeft = kStreamReloads;
    m_resumeAt = -1;
    p->setSource(source());
    p->setPlaybackRate(1.0);
    m_paused = true;
    return true;
}

bool FhVideoPanoramaQt6::loadSource()
{
    m_reloadsLeft = kStreamReloads;
    m_resumeAt = -1;
    player()->setSource(source());
    return true;
}

void FhVideoPanoramaQt6::close()
{
    m_resumeAt = -1;
    if (m_player && !m_player->source().isEmpty())
        m_player->setSource(QUrl());
}

void FhVideoPanoramaQt6::seek(qint64 ms)
{
    if (m_player && m_player->isSeekable())
        m_player->setPosition(ms);
    qDebug() << "video seek" << ms << (m_player ? m_player->position() : 0);
}

qint64 FhVideoPanoramaQt6::position() const
{
    return m_player ? m_player->position() : 0;
}

void FhVideoPanoramaQt6::play()
{
    m_paused = false;
    player()->play();
}

void FhVideoPanoramaQt6::pause()
{
    m_paused = true;
    player()->pause();
}

bool FhVideoPanoramaQt6::isMediaReady() const
{
    if (!m_player)
        return false;
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
           status == QMediaPlayer::EndOfMedia;
}

qint64 FhVideoPanoramaQt6::duration() const
{
    return m_player ? m_player->duration() : 0;
}

FhImageSPtr FhVideoPanoramaQt6::currentFrameImage() const
{
    auto image = QSharedPointer<FhTiledImage>::create();
    image->fromQImage(m_lastImage, 1);
    return image;
}

float FhVideoPanoramaQt6::volume() const
{
    return m_audio ? m_audio->volume() : 0.0f;
}

void FhVideoPanoramaQt6::setVolume(float level)
{
    player();
    if (!m_audio)
        return;
    m_audio->setMuted(level == 0.0f);
    m_audio->setVolume(qBound(0.0f, level, 1.0f));
}

int FhVideoPanoramaQt6::errorBoxesShown()
{
    return errorBoxCount();
}

void FhVideoPanoramaQt6::slotPlayerError(QMediaPlayer::Error error)
{
    const QString message = m_player ? m_player->errorString() : QString();
    qDebug() << "QMediaPlayer"
             << "::" << QMetaEnum::fromType<QMediaPlayer::Error>().valueToKey(error) << message;
    // A pipeline torn down mid-stream (the video closed with its node) may still report a
    // stream error; no video is open any more, so there is nothing to tell the user.
    if (m_player && m_player->source().isEmpty())
        return;
    // Qt's GStreamer video sink gives up on a GUI thread that answers it late (a
    // second when the stream starts, 300 ms for a frame) and the stream then stops
    // with a resource error, the file being fine. A busy moment of the editor must
    // not cost the video: it is opened again where it was, a few times per source.
    const QUrl playing = m_player ? m_player->source() : QUrl();
    const bool fileGone = playing.isLocalFile() && !QFileInfo::exists(playing.toLocalFile());
    if (error == QMediaPlayer::ResourceError && m_player && !fileGone && (m_reloadPending || m_reloadsLeft > 0)) {
        // One failure may report several errors; they share one reload.
        if (!m_reloadPending) {
            --m_reloadsLeft;
            m_reloadPending = true;
            QTimer::singleShot(0, this, [this, playing] { reloadAfterStreamError(playing); });
        }
        return;
    }
    if (errorBoxCount() >= 3)
        return;
    const QString text =
        (error == QMediaPlayer::ResourceError || error == QMediaPlayer::FormatError)
            ? tr("The format of a media resource isn't supported. Codec missing?") + QStringLiteral("\n") +
                  QStringLiteral("%1").arg(message)
            : tr("Message: %1").arg(message);
    FhAsker::information(QStringLiteral("QMediaPlayer Error"), text);
    ++errorBoxCount();
}

void FhVideoPanoramaQt6::reloadAfterStreamError(const QUrl &url)
{
    m_reloadPending = false;
    if (!m_player || m_player->source() != url)
        return; // closed or replaced meanwhile
    m_resumeAt = m_player->position();
    // The same source again would be ignored by the player.
    m_reloading = true;
    m_player->setSource(QUrl());
    m_player->setSource(url);
    m_reloading = false;
}

void FhVideoPanoramaQt6::resumeAfterReload()
{
    // The old stream's stop reports it loaded once more: that is not the new one.
    // A file turns seekable a little after it has loaded: the place waits for that.
    if (m_reloading || m_resumeAt < 0 || !m_player || !isMediaReady() || (m_resumeAt > 0 && !m_player->isSeekable()))
        return;
    const qint64 at = std::exchange(m_resumeAt, -1);
    if (at > 0)
        m_player->setPosition(at);
    // Paused or playing as the user left it, even when changed meanwhile.
    if (!m_paused)
        m_player->play();
}

void FhVideoPanoramaQt6::playerStateChanged(QMediaPlayer::PlaybackState state)
{
    if (state == QMediaPlayer::StoppedState && !m_reloading)
        emit playbackFinished();
}

void FhVideoPanoramaQt6::videoFrameChanged(const QVideoFrame &frame)
{
    QMutex &mutex = uploadMutex();
    if (!mutex.tryLock())
        return;
    const qint64 pos = position();
    QVideoFrame f(frame);
    if (pos != m_lastPosition && f.isValid() && f.map(QVideoFrame::ReadOnly)) {
        m_lastPosition = pos;
        upload(f, pos);
    } else {
        qDebug() << "present, but same time?" << pos << m_lastPosition;
    }
    mutex.unlock();
}

void FhVideoPanoramaQt6::upload(QVideoFrame frame, qint64 pos)
{
    GlPanoViewer *target = renderTarget();
    const bool canUpload = target && target->context() && target->gl;
    const bool es = canUpload && target->context()->isOpenGLES();

    QImage image;
    const uchar *bits = nullptr;
    int width = frame.width();
    int height = frame.height();
    int rowPixels = frame.bytesPerLine(0) / 4;
    GLenum format = GL_BGRA;
    const QVideoFrameFormat::PixelFormat pixelFormat = frame.pixelFormat();
    const bool bgra = pixelFormat == QVideoFrameFormat::Format_BGRA8888 ||
                      pixelFormat == QVideoFrameFormat::Format_BGRA8888_Premultiplied ||
                      pixelFormat == QVideoFrameFormat::Format_BGRX8888;
    const bool rgba =
        pixelFormat == QVideoFrameFormat::Format_RGBA8888 || pixelFormat == QVideoFrameFormat::Format_RGBX8888;
    // OpenGL ES 2 has neither BGRA sources nor row lengths: there only
    // tightly packed RGBA frames go up directly, the rest as an RGBA image.
    const bool tight = frame.bytesPerLine(0) == width * 4;
    if ((bgra && !es) || (rgba && (!es || tight))) {
        bits = frame.bits(0);
        format = rgba ? GL_RGBA : GL_BGRA;
    } else {
        image = frame.toImage();
        frame.unmap();
        m_lastImage = image;
        if (es)
            image = image.convertToFormat(QImage::Format_RGBA8888);
        else if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
                 image.format() != QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(QImage::Format_RGB32);
        format = es ? GL_RGBA : GL_BGRA;
        bits = image.constBits();
        width = image.width();
        height = image.height();
        rowPixels = int(image.bytesPerLine() / 4);
    }

    if (canUpload && bits && width > 0 && height > 0) {
        target->makeCurrent();
        QOpenGLFunctions *gl = target->gl;
        if (target->videoTexture == 0) {
            GLuint texture = 0;
            gl->glGenTextures(1, &texture);
            target->videoTexture = texture;
        }
        // Rows arrive top row first; the painters mirror them back.
        target->videoFrameFlipped = true;
        gl->glBindTexture(GL_TEXTURE_2D, target->videoTexture);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (!es)
            gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, format, GL_UNSIGNED_BYTE, bits);
        if (!es)
            gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        target->doneCurrent();
    }
    if (frame.isMapped())
        frame.unmap();
    if (target) {
        target->emitVideoPanoTimeChanged(double(pos) / 1000.0);
        target->refreshAllTextures();
        target->markDirty();
    }
}
