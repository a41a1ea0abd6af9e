#include "fhvideofile.h"

#include <QFileInfo>

namespace {
FhVideoFile::FrameSizeReader quickTimeReader = nullptr;
}

FhVideoFile::FhVideoFile(const QString &fileName)
    : m_fileName(fileName)
{
}

QSize FhVideoFile::frameSize() const
{
    const QString suffix = QFileInfo(m_fileName).suffix().toLower();
    if (suffix == QLatin1String("mov") || suffix == QLatin1String("mp4") || suffix == QLatin1String("m4v"))
        return quickTimeFrameSize();
    return QSize();
}

QSize FhVideoFile::quickTimeFrameSize() const
{
    if (!quickTimeReader)
        return QSize();
    return quickTimeReader(m_fileName, FrameSizeReadLimit);
}

bool FhVideoFile::setQuickTimeFrameSizeReader(FrameSizeReader reader)
{
    quickTimeReader = reader;
    return true;
}

QStringList FhVideoFile::videoSuffixes()
{
    return {QStringLiteral("m4v"), QStringLiteral("mp4"),  QStringLiteral("mov"), QStringLiteral("webm"),
            QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("avi")};
}

QString FhVideoFile::videoWildcards()
{
    return QStringLiteral("*.") + videoSuffixes().join(QStringLiteral(" *."));
}

QString FhVideoFile::videoFilter()
{
    return tr("Videos (%1)").arg(videoWildcards());
}

QString FhVideoFile::videoFilterWithAll()
{
    return videoFilter() + QStringLiteral(";; All Files(*.*)");
}

QString FhVideoFile::ffmpegMissingForVideoText()
{
    return tr("FFmpeg must be installed and its executable specified in Halvora's settings in order to generate a "
              "video.");
}

QString FhVideoFile::ffmpegMissingForFramesText()
{
    return tr("FFmpeg must be installed and its executable specified in Halvora's settings in order to extract "
              "frames from a video.");
}
