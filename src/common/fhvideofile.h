#pragma once
// FhVideoFile: what the program needs to know of a local video file (its
// frame size) and the video file suffixes of the file dialogs. Movies are
// read by the QuickTime reader of the remap layer, which installs itself here
// so that this layer does not depend on it.

#include <QObject>
#include <QSize>
#include <QStringList>

class FhVideoFile : public QObject
{
    Q_OBJECT
public:
    // Reads the frame size of a movie from at most maxBytes of it.
    using FrameSizeReader = QSize (*)(const QString &fileName, qint64 maxBytes);

    // What the user is told when FFmpeg is needed but not set up: to
    // generate a video, or to extract frames from one.
    static QString ffmpegMissingForVideoText();
    static QString ffmpegMissingForFramesText();
    // Why the FFmpeg executable a setting names cannot be run, in one
    // sentence that names it: not there, a folder, not allowed to run, or
    // no program the system can start (judged by its first bytes; it is not
    // run). Empty when it can be run, and for an empty setting (the texts
    // above say that). The answer is kept while the file is unchanged.
    static QString ffmpegRunRefusal(const QString &executable);

    explicit FhVideoFile(const QString &fileName);

    // The frame size; invalid when it cannot be read.
    QSize frameSize() const;

    static QStringList videoSuffixes();
    static QString videoWildcards();
    static QString videoFilter();
    static QString videoFilterWithAll();

    // Returns true, so that a reader can install itself in a static
    // initialiser.
    static bool setQuickTimeFrameSizeReader(FrameSizeReader reader);

    // Movies are read no further than this to find their frame size.
    static constexpr qint64 FrameSizeReadLimit = 5000000;

private:
    QSize quickTimeFrameSize() const;

    QString m_fileName;
};
