// Poster frames of video panoramas through the FFmpeg executable, and the
// placeholder image written when no frame can be had.

#include "fhvideoframes.h"

#include "fhpanoprojectcontroller.h"
#include "fhsavefile.h"

#include "fhasker.h"
#include "fhcontrollermedia.h"
#include "fhcontrolleroptions.h"
#include "fhframeextractionwait.h"
#include "fhnativepath.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhprojectfiledialog.h"
#include "fhserviceoptions.h"
#include "fhvideofile.h"
#include "hlvconfigpanoramauserdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <algorithm>
#include <cmath>

FhVideoFrames::FhVideoFrames(QObject *parent)
    : QObject(parent)
{
    m_ffmpegPath = FhServiceOptions::current().ffmpegExecutable;
    m_ffmpegProcess = new QProcess(this);
    m_ffmpegProcess->setProcessChannelMode(QProcess::MergedChannels);
}

namespace {
constexpr int PlaceholderWidth = 4000;
constexpr int PlaceholderHeight = 2000;
constexpr int PlaceholderTextPixels = 60;
constexpr int PlaceholderBoxHeight = 160;
// How long a cancelled FFmpeg gets to end before the placeholder is written.
constexpr int KillWaitMs = 5000;

// A name FFmpeg reads as a local file only: the "file:" protocol with an
// absolute path, so no other protocol and no option can be smuggled in.
QString localFileArgument(const QString &fileName)
{
    return QStringLiteral("file:") + QFileInfo(fileName).absoluteFilePath();
}
} // namespace

namespace {
// The n-th frame file beside a video.
QString frameFileName(const QFileInfo &video, int n)
{
    return QFileInfo(QDir(video.path()).filePath(video.baseName() + QStringLiteral("-%1.tif").arg(n, 2, 10, QLatin1Char('0'))))
        .absoluteFilePath();
}
} // namespace

QString FhVideoFrames::videoFrameFileName(const QString &videoFileName)
{
    const QFileInfo video(videoFileName);
    for (int n = 1;; ++n) {
        const QString name = frameFileName(video, n);
        if (!QFileInfo::exists(name))
            return name;
    }
}

QString FhVideoFrames::madePoster(const QString &videoFileName)
{
    const QFileInfo video(videoFileName);
    const QFileInfo first(frameFileName(video, 1));
    return first.isFile() && first.size() > 0 && first.lastModified() >= video.lastModified()
               ? first.absoluteFilePath()
               : QString();
}

QString FhVideoFrames::ffmpegPositionText(double timeMs)
{
    const int s = int(timeMs / 1000);
    const int m = int(s / 60);
    const int ms = int(timeMs - s * 1000.0);
    return QStringLiteral("%1:%2.%3")
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s - m * 60, 2, 10, QLatin1Char('0'))
        .arg(ms, 3, 10, QLatin1Char('0'));
}

QStringList FhVideoFrames::ffmpegFrameArguments(const QString &videoFileName, double timeMs, const QString &frameFile)
{
    QStringList args{QStringLiteral("-i"), localFileArgument(videoFileName), QStringLiteral("-f"),
                     QStringLiteral("image2"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24")};
    if (timeMs > 0)
        args << QStringLiteral("-ss") << ffmpegPositionText(timeMs);
    // One frame into one file: without these FFmpeg treats the name as a
    // numbered pattern and fails on the second frame.
    args << QStringLiteral("-frames:v") << QStringLiteral("1") << QStringLiteral("-update") << QStringLiteral("1");
    args << QFileInfo(frameFile).absoluteFilePath();
    return args;
}

bool FhVideoFrames::writePlaceholderFrame(const QString &frameFile)
{
    QImage image(PlaceholderWidth, PlaceholderHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Text needs the fonts of a GUI application; a console run writes the white image.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QString text = FhPanoProjectController::tr("Please provide a poster frame!");
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setPixelSize(PlaceholderTextPixels);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int w = image.width();
        const int h = image.height();
        const int boxWidth = w / 4 - 100;
        const int top = h / 2 - 80;
        const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
        // Box centres at every quarter of the width; the copies at both edges
        // are cut in half so the text reads across the seam.
        painter.translate(w / 8, 0);
        for (int i = 0; i < 4; ++i)
            painter.drawText(QRect(i * (w / 4) + 50, top, boxWidth, PlaceholderBoxHeight), flags, text);
        painter.translate(-w / 4, 0);
        painter.drawText(QRect(50, top, boxWidth, PlaceholderBoxHeight), flags, text);
    }
    return fhSaveImage(image, frameFile);
}

QString FhVideoFrames::extractVideoFrame(QString videoFileName, double timeMs)
{
    const QString frameFile = videoFrameFileName(videoFileName);
    const QFileInfo video(videoFileName);
    bool accepted = false;

    if (m_ffmpegPath.isEmpty() || !QFile::exists(m_ffmpegPath)) {
        FhAsker::ask({FhAsker::Warning, FhPanoProjectController::tr("Warning"),
                      FhVideoFile::ffmpegMissingForFramesText(),
                      FhAsker::Ok, FhAsker::Ok, {}});
    } else if (const QString refusal = FhVideoFile::ffmpegRunRefusal(m_ffmpegPath); !refusal.isEmpty()) {
        FhAsker::ask({FhAsker::Warning, FhPanoProjectController::tr("Warning"), refusal, FhAsker::Ok, FhAsker::Ok, {}});
    } else if (!video.isFile()) {
        // Only a local file goes to FFmpeg; anything else gets the placeholder.
    } else if (m_ffmpegProcess && m_ffmpegProcess->state() == QProcess::NotRunning) {
        connect(m_ffmpegProcess, &QProcess::finished, this, &FhVideoFrames::ffmpegFinished,
                Qt::UniqueConnection);
        connect(m_ffmpegProcess, &QProcess::errorOccurred, this, &FhVideoFrames::ffmpegError,
                Qt::UniqueConnection);

        FhFrameExtractionWait::Request request;
        request.windowTitle = FhPanoProjectController::tr("Extract frame from video");
        request.label = FhPanoProjectController::tr("Extracting frame...");
        request.cancelText = FhPanoProjectController::tr("Cancel");
        auto *wait = new FhFrameExtractionWait(request, this);
        m_extractionWait = wait;

        m_ffmpegProcess->start(m_ffmpegPath, ffmpegFrameArguments(videoFileName, timeMs, frameFile),
                               QIODevice::ReadWrite);
        // FFmpeg reads keys from its input; an ended input keeps it from waiting there.
        m_ffmpegProcess->closeWriteChannel();
        accepted = wait->exec();
        m_extractionWait = nullptr;
        delete wait;

        if (m_ffmpegProcess->state() != QProcess::NotRunning) {
            // Cancelled: FFmpeg must not write the frame file after the placeholder.
            m_ffmpegProcess->kill();
            m_ffmpegProcess->waitForFinished(KillWaitMs);
        }
        // A normal end with exit code 0 still counts only with a readable file.
        if (accepted) {
            const QFileInfo written(frameFile);
            accepted = written.isFile() && written.size() > 0;
        }
    }

    if (accepted)
        return frameFile;
    return writePlaceholderFrame(frameFile) ? frameFile : QString();
}

void FhVideoFrames::ffmpegFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (!m_extractionWait)
        return;
    if (exitStatus == QProcess::NormalExit && exitCode == 0)
        m_extractionWait->accept();
    else
        m_extractionWait->reject();
}

void FhVideoFrames::ffmpegError(QProcess::ProcessError error)
{
    Q_UNUSED(error)
    if (m_extractionWait)
        m_extractionWait->reject();
}
