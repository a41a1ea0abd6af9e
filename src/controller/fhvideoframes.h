#pragma once
// FhVideoFrames: poster frames of video panoramas through the FFmpeg executable, and the
// placeholder image written when no frame can be had.
// Callers hold it through the controller's videoFrames(). GUI thread only.

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

class FhFrameExtractionWait;

class FhVideoFrames : public QObject
{
    Q_OBJECT
public:
    explicit FhVideoFrames(QObject *parent = nullptr);

    QString ffmpegPath() const { return m_ffmpegPath; }
    QProcess *ffmpegProcess() const { return m_ffmpegProcess; }

    // Writes one frame of the video beside it as a TIFF (or the placeholder
    // when FFmpeg is missing, fails or is cancelled); empty when not even the
    // placeholder could be written.
    QString extractVideoFrame(QString videoFileName, double timeMs);
    static QString videoFrameFileName(const QString &videoFileName);
    // The first frame file made beside the video, where it is not older than
    // the video (a poster made by an earlier run); empty when there is none.
    static QString madePoster(const QString &videoFileName);
    static QString ffmpegPositionText(double timeMs);
    static QStringList ffmpegFrameArguments(const QString &videoFileName, double timeMs, const QString &frameFile);
    static bool writePlaceholderFrame(const QString &frameFile);

private:
    // The extraction wait of a running frame extraction, if any, ends here.
    void ffmpegFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void ffmpegError(QProcess::ProcessError error);

    QProcess *m_ffmpegProcess = nullptr;
    QString m_ffmpegPath;
    // Set only while a frame extraction waits for FFmpeg.
    QPointer<FhFrameExtractionWait> m_extractionWait;
};
