#pragma once
// FhOutputGeneration: the Output dock's Generate, Package and Publish without
// the dock: the export run's checks, one output's build through FhExportRun,
// the frames or clips of an animation output the person chose, and the live
// preview build of a web output. It says what it does through its signals;
// the dock asks its questions before a build and shows what it found after.
// Lives as long as the dock; shares the project only while it builds.

#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

class HlvConfigPanoramaOutputAnimation;
class HlvConfigPanoramaOutputItem;
class Skin;

class FhOutputGeneration : public QObject
{
    Q_OBJECT
public:
    // The frames of an animation output to render: a range of its time line,
    // for one clip of one node, or for every clip in turn.
    struct AnimationRange
    {
        int firstFrame = 0;
        int lastFrame = -1; // -1: to the end
        QString clipTitle;  // with nodeId: that clip alone
        QString nodeId;
        bool everyClip = false;
    };

    // What an animation output's export finds on its time line.
    struct AnimationTimeline
    {
        int frameCount = 0;
        QList<QPair<QString, QString>> clipPairs; // node id, clip title
    };

    // What a web build of an output will not do as the author expects.
    struct WebBuildWarnings
    {
        // Map elements of its skin use the Google Maps API, and neither an
        // element nor the project's floor plans hold a key.
        bool mapsWithoutKey = false;
        // Flat nodes, which have no single-resolution web form, in an output
        // without levels.
        int flatNodesWithoutLevels = 0;
    };

    explicit FhOutputGeneration(QObject *parent = nullptr);

    void setProject(const HlvPanoramaProjectSPtr &project) { m_project = project; }

    // Read before a web build; nothing for another kind of output.
    WebBuildWarnings webBuildWarnings(HlvConfigPanoramaOutputItem *item) const;
    // True when the export run's checks let the output be generated; else
    // emits refused with every refusal, in the checks' order.
    bool check(HlvConfigPanoramaOutputItem *item);
    // Builds the output (with packagePath, its package there instead of its
    // page), the caller reporting: errors(), notices() and wasCancelled()
    // hold what the build found. Emits aboutToWrite before the first file.
    int generate(HlvConfigPanoramaOutputItem *item, FhProgressSPtr progress, const QString &packagePath);
    // The files rendering those frames would write, frames first, a video
    // last.
    QStringList filesToWrite(HlvConfigPanoramaOutputAnimation *item, const AnimationRange &range) const;
    // The time line of an animation output: its frame count and its
    // distinct (node id, clip title) pairs; none without its animation.
    AnimationTimeline animationTimeline(HlvConfigPanoramaOutputAnimation *item) const;
    // Renders the chosen frames of an animation output; a failing clip does
    // not keep the next one from rendering, Cancel does. The render's own
    // windows (FFmpeg's) stand over the window open then.
    int renderAnimation(HlvConfigPanoramaOutputAnimation *item, const AnimationRange &range, FhProgressSPtr progress);
    // The live preview build of a web output, from skin (an open editor's
    // unsaved skin) when one is given; the build reports through the asker.
    int preview(HlvConfigPanoramaOutputItem *item, FhProgressSPtr progress, QSharedPointer<Skin> skin);

    // What the last build found: the writers' failures, what was kept of an
    // earlier output, and the notices that leave the output standing.
    QStringList errors() const { return m_errors; }
    QStringList notices() const { return m_notices; }
    bool wasCancelled() const { return m_cancelled; }
    // A build with a file the writers could not write or copy is incomplete
    // although it ran to its end: such a build is neither revealed as a
    // package nor handed on to publishing. A notice does not count.
    bool isComplete() const { return m_result == 0 && m_errors.isEmpty(); }

signals:
    void refused(HlvConfigPanoramaOutputItem *item, const QStringList &refusals);
    void aboutToWrite(HlvConfigPanoramaOutputItem *item);

private:
    HlvPanoramaProjectSPtr beginWrite(const QPointer<HlvConfigPanoramaOutputItem> &output);
    void clear();

    QWeakPointer<HlvPanoramaProject> m_project;
    int m_result = 0;
    bool m_cancelled = false;
    QStringList m_errors;
    QStringList m_notices;
};
