/*
 * Turns the sequence of a tour animation into output clips laid end to end on one time line, and
 * derives the frame count from their total length. All of this happens once, during construction.
 */
#include "fhanimationexport.h"

#include "fhserviceoptions.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramaoutputanimation.h"


namespace {
const QString flyInPrefix = QStringLiteral("__FlyIn");
constexpr double defaultNextFov = 70.0;
}

FhAnimationExport::FhAnimationExport(HlvPanoramaProjectSPtr project, HlvConfigPanoramaAnimation *animation,
                                     HlvConfigPanoramaOutputAnimation *outputItem)
    : m_project(project)
    , m_animation(animation)
    , m_outputItem(outputItem)
{
    buildClips();
    const int rate = m_outputItem ? m_outputItem->framerate() : 24;
    // Needs the total set by buildClips. Durations count tenths of a second: 125 at 24 frames per
    // second gives 300 frames.
    frameCount = int(totalDuration / 10.0 * rate);
    ffmpegPath = FhServiceOptions::current().ffmpegExecutable;
}

FhAnimationExport::~FhAnimationExport()
{
    qDeleteAll(clips);
}

void FhAnimationExport::buildClips()
{
    // The strong reference keeps the project alive while its nodes are read.
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_animation)
        return;
    const auto &elements = m_animation->sequenceElements();
    for (int i = 0; i < elements.size(); ++i) {
        HlvConfigPanoramaAnimationSequenceElement *element = elements.at(i);
        const QString nodeId = element->nodeId();
        FhPanoramaNodeSPtr node = project->nodeById(nodeId);
        HlvConfigPanoramaAnimationClip *clipView =
            node && node->config() ? node->config()->clipByTitle(element->clipTitle()) : nullptr;
        if (!clipView || clipView->title().startsWith(flyInPrefix))
            continue;
        // Stays true when the next element that is not a fly-in has the same node, or when none
        // follows.
        bool noTransition = true;
        for (int j = i + 1; j < elements.size(); ++j) {
            if (elements.at(j)->clipTitle().startsWith(flyInPrefix))
                continue;
            noTransition = elements.at(j)->nodeId() == nodeId;
            break;
        }
        clips.append(new FhAnimationOutputClip(nodeId, clipView, m_outputItem, noTransition));
        const QPair<QString, QString> pair(nodeId, clipView->title());
        if (!clipPairs.contains(pair))
            clipPairs.append(pair);
    }
    // A second pass is needed because a clip's timing uses the first field of view of its
    // successor. The last clip, or one followed by an empty track, uses the default.
    int start = 0;
    for (int k = 0; k < clips.size(); ++k) {
        double nextFirstFov = defaultNextFov;
        if (k + 1 < clips.size() && !clips.at(k + 1)->fovTrack.isEmpty())
            nextFirstFov = clips.at(k + 1)->fovTrack.first()->value;
        clips.at(k)->computeTiming(start, nextFirstFov);
        start = clips.at(k)->end;
    }
    totalDuration = start;
}
