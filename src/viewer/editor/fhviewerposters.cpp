// The poster frames of the editor view's pinned videos: the frame at one
// second taken by FFmpeg into this process's temporary folder, and the
// poster image and its size given to the active media.

#include "fhviewerposters.h"

#include "fhpanoramaviewer.h"

#include "fhdefaultshortcuts.h"
#include "fhgeometry.h"
#include "fhglobalshortcuts.h"
#include "fhimage.h"
#include "fhoptimizer.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhproject.h"
#include "fhsettings.h"
#include "fhvideopanocontrols.h"
#include "fhvideofile.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QDebug>
#include <QFrame>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTimer>
#include <QtMath>
#include <cmath>

QStringList FhViewerPosters::posterFrameArguments(const QString &videoFile, QSize frameSize, const QString &cacheFile)
{
    QStringList args{QStringLiteral("-i"), QDir::toNativeSeparators(QFileInfo(videoFile).absoluteFilePath())};
    if (frameSize.isValid() && !frameSize.isEmpty())
        args << QStringLiteral("-s") << QStringLiteral("%1x%2").arg(frameSize.width()).arg(frameSize.height());
    args << QStringLiteral("-r") << QStringLiteral("1") << QStringLiteral("-vframes") << QStringLiteral("1")
         << QStringLiteral("-ss") << QStringLiteral("00:00:01.00") << QStringLiteral("-f") << QStringLiteral("image2")
         << QDir::toNativeSeparators(QFileInfo(cacheFile).absoluteFilePath());
    return args;
}

void FhViewerPosters::loadPosterImage(const QString &file)
{
    m_view.setPosterImage(QImage());
    if (!m_view.project.toStrongRef() || !m_view.currentNode || file.isEmpty())
        return;
    const QString expanded = m_view.currentNode->expandFilename(file, true);
    const FhViewerTool::Poster poster = m_view.currentViewerTool()->poster();
    if (poster == FhViewerTool::Poster::Image) {
        FhImage image;
        if (image.load(expanded))
            m_view.setPosterImage(image.toQImage());
    } else if (poster == FhViewerTool::Poster::VideoFrame) {
        // The cache lives in the process's private temporary folder (0700),
        // so no other user can plant a frame there or read it.
        const QFileInfo temp = posterFrameCacheFile(expanded);
        if (temp.exists()) {
            m_view.setPosterImage(QImage(temp.absoluteFilePath()));
            return;
        }
        const HlvPanoramaProjectSPtr p = m_view.project.toStrongRef();
        auto *media = p ? dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement()) : nullptr;
        const QSize frame = FhVideoFile(expanded).frameSize();
        if (media && frame.isValid() && !frame.isEmpty()) {
            media->setSize(frame);
            emit m_view.signalUpdateProperties();
        }
        const QString ffmpeg = FhSettings::value(FhSettingKeys::ffmpeg::executable);
        if (!ffmpeg.isEmpty() && QFileInfo(ffmpeg).isFile() && m_view.ffmpegProcess->state() == QProcess::NotRunning) {
            const QStringList args = posterFrameArguments(expanded, frame, temp.absoluteFilePath());
            qDebug() << "ffmpeg" << args;
            m_view.ffmpegProcess->start(ffmpeg, args);
        }
    }
}

void FhViewerPosters::usePosterSizeForActiveMedia(const QString &)
{
    const HlvPanoramaProjectSPtr p = m_view.project.toStrongRef();
    auto *media = p ? dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement()) : nullptr;
    if (!media)
        return;
    media->setSize(posterSize());
    emit m_view.signalUpdateProperties();
}

QSize FhViewerPosters::posterSize() const
{
    const HlvPanoramaProjectSPtr p = m_view.project.toStrongRef();
    if (!p)
        return QSize();
    if (!m_view.posterImage.isNull())
        return m_view.posterImage.size();
    auto *media = dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement());
    return media ? media->size() : QSize(100, 100);
}
