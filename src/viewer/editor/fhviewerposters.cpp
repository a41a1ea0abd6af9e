// The poster frames of the editor view's pinned videos: the frame at one
// second taken by FFmpeg into this process's temporary folder, the poster
// image and its size given to the active media, and the offer to keep the
// frame as the media's preview file.

#include "fhviewerposters.h"

#include "fhpanoramaviewer.h"

#include "fhasker.h"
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
#include "fhprojectfiledialog.h"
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
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTimer>
#include <QtMath>
#include <cmath>

// Finds a still picture for a file according to the current tool: an image is read directly, while
// a video needs a frame that FFmpeg writes to a cache file. loadPosterImage uses a cached frame at
// once or starts the process without waiting. posterFrameTaken picks up the result after that run,
// so the two methods share no request data, only the cache file's name, the view's poster and the
// single m_ffmpeg process. posterSize and usePosterSizeForActiveMedia then read the size back from
// the view's poster.
QStringList FhViewerPosters::posterFrameArguments(const QString &videoFile, QSize frameSize, const QString &cacheFile)
{
    // An absolute path makes the argument independent of the directory FFmpeg is started in.
    QStringList args{QStringLiteral("-i"), QDir::toNativeSeparators(QFileInfo(videoFile).absoluteFilePath())};
    // A 1920 by 1080 frame adds "-s 1920x1080"; with no usable size the option is left out and
    // FFmpeg keeps the video's own dimensions.
    if (frameSize.isValid() && !frameSize.isEmpty())
        args << QStringLiteral("-s") << QStringLiteral("%1x%2").arg(frameSize.width()).arg(frameSize.height());
    // FFmpeg applies options to the next file named, so these must stand between the input and the
    // cache file. "-ss" after the input makes it decode and discard the first second, and
    // "-vframes 1" ends the output after one picture.
    args << QStringLiteral("-r") << QStringLiteral("1") << QStringLiteral("-vframes") << QStringLiteral("1")
         << QStringLiteral("-ss") << QStringLiteral("00:00:01.00") << QStringLiteral("-f") << QStringLiteral("image2")
         << QDir::toNativeSeparators(QFileInfo(cacheFile).absoluteFilePath());
    return args;
}

void FhViewerPosters::loadPosterImage(const QString &file)
{
    // Cleared before any check, so each early return, failed load or pending FFmpeg run leaves an
    // empty poster and not the previous element's picture.
    m_view.setPosterImage(QImage());
    if (!m_view.project().toStrongRef() || !m_view.currentNode() || file.isEmpty())
        return;
    const QString expanded = m_view.currentNode()->expandFilename(file, true);
    const FhViewerTool::Poster poster = m_view.currentViewerTool()->poster();
    if (poster == FhViewerTool::Poster::Image) {
        FhImage image;
        if (image.load(expanded))
            m_view.setPosterImage(image.toQImage());
    } else if (poster == FhViewerTool::Poster::VideoFrame) {
        // The cache lives in the process's private temporary folder (0700),
        // so no other user can plant a frame there or read it.
        const QFileInfo temp = posterFrameCacheFile(expanded);
        // A frame from an earlier run is shown without starting FFmpeg, and the active media's
        // size is left as it is on this path.
        if (temp.exists()) {
            m_view.setPosterImage(QImage(temp.absoluteFilePath()));
            return;
        }
        const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
        auto *media = p ? dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement()) : nullptr;
        // The size is read from the video itself, so the media gets its proportions before FFmpeg
        // has finished; the same value goes into the "-s" argument below.
        const QSize frame = FhVideoFile(expanded).frameSize();
        if (media && frame.isValid() && !frame.isEmpty()) {
            media->setSize(frame);
            emit m_view.signalUpdateProperties();
        }
        const QString ffmpeg = FhSettings::value(FhSettingKeys::ffmpeg::executable);
        // One process serves all requests: while it is still running, a new request is dropped,
        // not queued, and the poster stays empty.
        if (!ffmpeg.isEmpty() && QFileInfo(ffmpeg).isFile() && m_ffmpeg.state() == QProcess::NotRunning) {
            const QStringList args = posterFrameArguments(expanded, frame, temp.absoluteFilePath());
            qDebug() << "ffmpeg" << args;
            m_ffmpeg.start(ffmpeg, args);
        }
    }
}

void FhViewerPosters::usePosterSizeForActiveMedia(const QString &)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    auto *media = p ? dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement()) : nullptr;
    if (!media)
        return;
    // Without a poster, posterSize returns this media's own size, so the call then changes
    // nothing.
    media->setSize(posterSize());
    emit m_view.signalUpdateProperties();
}

void FhViewerPosters::posterFrameTaken(QProcess::ExitStatus exitStatus)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    // NormalExit only means that FFmpeg did not crash; a run that ended with an error code passes
    // here too, which is why the frame file is tested below.
    if (!p || exitStatus != QProcess::NormalExit || !m_view.currentNode())
        return;
    auto *media = dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement());
    if (!media || media->elementKind() != PanoramaElementVideo)
        return;
    // The run carries no file name with it, so the cache file is derived again from the media
    // active now. The name must be expanded just as in loadPosterImage to lead to the same file.
    const QString file = m_view.currentNode()->expandFilename(media->filename(), true);
    const QFileInfo temp = posterFrameCacheFile(file);
    QImage image;
    // A missing or unreadable frame clears the poster and ends here, before the size is changed or
    // a preview offered.
    if (!temp.exists() || !image.load(temp.absoluteFilePath())) {
        m_view.setPosterImage(QImage());
        m_view.markDirty();
        return;
    }
    m_view.setPosterImage(image);
    media->setSize(image.size());
    emit m_view.signalUpdateProperties();
    m_view.markDirty();
    // Media that already name a preview file are not asked about.
    if (!media->previewFilename().isEmpty())
        return;
    FhAsker::Request question;
    question.icon = FhAsker::Question;
    question.title = FhPanoramaViewer::tr("Preview File");
    question.text = FhPanoramaViewer::tr("Would you like Halvora to create a preview file for you?") +
                    QStringLiteral("\n\n") +
                    FhPanoramaViewer::tr("The preview file will be used in the panorama player as a poster image "
                                         "before the video is started.");
    question.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    question.defaultButton = FhAsker::Yes;
    if (FhAsker::ask(question) != FhAsker::Yes)
        return;
    // The suggestion replaces the extension: "clip.mp4" becomes "clip_preview.jpg", and a name
    // without a dot just gets the suffix.
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    FhProjectFileDialog::Request save;
    save.parent = &m_view;
    save.caption = FhPanoramaViewer::tr("Save Preview File");
    save.startPath = (dot >= 0 ? file.left(dot) : file) + QStringLiteral("_preview.jpg");
    save.filter = FhPanoramaViewer::tr("Image File (*.jpg *.jpeg)");
    save.nativeDialog = FhSettings::value(FhSettingKeys::general::nativedialogs);
    const QString chosen = FhProjectFileDialog::getSaveFileName(save);
    if (chosen.isEmpty())
        return;
    const QString target = m_view.currentNode()->expandFilename(chosen, true);
    // The save dialog already asked before an existing file is replaced.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        FhAsker::warning(FhPanoramaViewer::tr("Save Preview File"),
                         FhPanoramaViewer::tr("The file %1 could not be replaced.").arg(target));
        return;
    }
    // QFile::copy never overwrites, so an existing target has to be removed first.
    if (!QFile::copy(temp.absoluteFilePath(), target)) {
        FhAsker::warning(FhPanoramaViewer::tr("Save Preview File"),
                         FhPanoramaViewer::tr("The preview file %1 could not be written.").arg(target));
        return;
    }
    // The copy must be taken before the file name changes, since the signal hands over both the
    // former and the new state.
    auto *old = new FhPanoramaElementPinnedMedia(*media);
    media->setPreviewFilename(QDir::toNativeSeparators(p->relativeFilename(target)), p.data());
    emit m_view.signalModifyPanoramaElement(m_view.currentNode(), FhPanoramaViewer::tr("Modify Media Element"), old,
                                            media, MediaPreviewImage);
    // The former state belongs to this method and lives only until the emit returns.
    delete old;
}

QSize FhViewerPosters::posterSize() const
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!p)
        return QSize();
    // The view's poster takes precedence over the size stored in the media.
    if (!m_view.posterImage().isNull())
        return m_view.posterImage().size();
    auto *media = dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement());
    return media ? media->size() : QSize(100, 100);
}
