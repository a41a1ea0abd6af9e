/*
 * Reads a movie's frame size through an installed reader function, and builds the file dialog
 * filters and the FFmpeg messages shown to the user. frameSize() picks by suffix and gives an
 * invalid size until setQuickTimeFrameSizeReader() has supplied a reader. ffmpegRunRefusal() wraps
 * the reason startFailure() finds in a sentence and keeps the answer in a table that threads share
 * under a mutex.
 */
#include "fhvideofile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace {
// Set to null before any static initialiser runs, so a reader installed from one in another source
// file is not overwritten.
FhVideoFile::FrameSizeReader quickTimeReader = nullptr;

// Why the system cannot start the file; empty when it can. The file is
// judged by its first bytes, never run: a program's own header or a
// script's "#!" line.
QString startFailure(const QString &executable)
{
    const QFileInfo info(executable);
    if (!info.exists())
        return FhVideoFile::tr("it does not exist");
    // Tested before the permission: a folder usually has its execute bit set and would pass the
    // next check.
    if (!info.isFile())
        return FhVideoFile::tr("it is not a file");
    if (!info.isExecutable())
        return FhVideoFile::tr("it is not allowed to run");
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString(); // a program may be run without being read
    const QByteArray head = file.read(4);
    // "ELF" is a literal of its own because E is a hex digit: written together, the escape would
    // take it in.
    static const QList<QByteArray> programs{
        QByteArrayLiteral("\x7f" "ELF"),            // Linux and the other Unixes
        QByteArrayLiteral("\xcf\xfa\xed\xfe"),    // macOS, 64 bits
        QByteArrayLiteral("\xce\xfa\xed\xfe"),    // macOS, 32 bits
        QByteArrayLiteral("\xca\xfe\xba\xbe"),    // macOS, several architectures
        QByteArrayLiteral("MZ"),                    // Windows
        QByteArrayLiteral("#!"),                    // a script
    };
    // The signatures differ in length, so each is compared as a prefix of the bytes read; an empty
    // file matches none and is refused.
    for (const QByteArray &magic : programs)
        if (head.startsWith(magic))
            return QString();
    return FhVideoFile::tr("it is no program the system can start");
}
} // namespace

FhVideoFile::FhVideoFile(const QString &fileName)
    : m_fileName(fileName)
{
}

QSize FhVideoFile::frameSize() const
{
    // Lower case makes "CLIP.MOV" count as "mov".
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
    // The separator carries the next pattern's "*.", so only the first needs it in front: "*.m4v
    // *.mp4 *.mov" and so on.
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

QString FhVideoFile::ffmpegRunRefusal(const QString &executable)
{
    if (executable.isEmpty())
        return QString();
    static QMutex mutex;
    static QHash<QString, QString> known; // by path, size, time and permissions
    const QFileInfo info(executable);
    // A replaced file or a changed permission gives a new key, so the file is judged afresh
    // instead of getting its old answer.
    const QString key = info.absoluteFilePath() + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n')
                      + info.lastModified().toString(Qt::ISODateWithMs) + QLatin1Char('\n')
                      + QString::number(int(info.permissions()));
    {
        QMutexLocker locker(&mutex);
        // Looked up by iterator because an empty string is a valid answer: the file can be run.
        if (const auto it = known.constFind(key); it != known.constEnd())
            return *it;
    }
    // The file is read without the mutex, so a slow disk holds up no other thread; two threads may
    // both judge the same file, and the later insert replaces the earlier.
    const QString why = startFailure(executable);
    const QString refusal = why.isEmpty() ? QString()
                                          : tr("The FFmpeg executable '%1' set in Halvora's settings cannot be run: %2")
                                                .arg(QDir::toNativeSeparators(executable), why);
    QMutexLocker locker(&mutex);
    known.insert(key, refusal);
    return refusal;
}

QString FhVideoFile::ffmpegMissingForFramesText()
{
    return tr("FFmpeg must be installed and its executable specified in Halvora's settings in order to extract "
              "frames from a video.");
}
