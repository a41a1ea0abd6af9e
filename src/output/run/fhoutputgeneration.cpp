/*
 * Prepares, checks and runs the builds of one output and keeps what the last build found. The
 * project is held weakly between calls, so each method that needs it takes a strong reference for
 * its own duration and gives up when the project is gone. A build first clears the old outcome,
 * then makes an exporter for this call alone and copies its result and messages into the members
 * behind errors(), notices() and wasCancelled(). generate() and preview() start through
 * beginWrite(), which signals aboutToWrite; renderAnimation() guards the output itself instead.
 * The checks and time line queries leave the stored outcome as it is.
 */
#include "fhoutputgeneration.h"

#include "fhanimationexport.h"
#include "fhanimationrenderrun.h"
#include "fhexportrun.h"
#include "fhoutputguard.h"
#include "fhpanoramaexport.h"
#include "fhpanoramaexporttexts.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "hlvpanoramaprojectfile.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

FhOutputGeneration::FhOutputGeneration(QObject *parent) : QObject(parent) {}

// Makes two independent checks: one reads the skin file for map elements, the other counts the
// project's flat nodes. An output of another kind, or a project that is gone, gives the default
// values, which warn of nothing.
FhOutputGeneration::WebBuildWarnings FhOutputGeneration::webBuildWarnings(HlvConfigPanoramaOutputItem *item) const
{
    WebBuildWarnings warnings;
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
    if (!project || !html)
        return warnings;
    QString skinFile = QDir::fromNativeSeparators(html->skinFile());
    resolveSkinFilename(project.data(), skinFile, false);
    if (!skinFile.isEmpty() && QFileInfo::exists(skinFile)) {
        auto model = QSharedPointer<SkinModel2>::create(project);
        // The model is handed its own shared pointer, so it has to be created through
        // QSharedPointer; a model on the stack could not be passed here.
        model->resetSkin(model);
        model->loadSkin(skinFile, false);
        bool googleMap = false;
        bool keyApplied = false;
        // Walks the element tree breadth first: an element is taken from the front and its
        // children join at the end. The root is queued for its children only and is not examined
        // as a map.
        QList<SkinElementSPtr> queue{model->root};
        while (!queue.isEmpty()) {
            const SkinElementSPtr element = queue.takeFirst();
            if (!element)
                continue;
            if (element != model->root) {
                if (auto *map = dynamic_cast<SkinElementMap *>(element.data())) {
                    const int google = SkinVocabulary::value(SkinEnum::MapApi, "googleapi", 0);
                    if (map->mapApi == google && !map->isFloorplan)
                        googleMap = true;
                    // A key on one map element counts for the whole skin, whatever that element's
                    // API and even on a floor plan map. A Google map without a key beside a floor
                    // plan map with one therefore gives no warning.
                    if (!map->apiKey.isEmpty())
                        keyApplied = true;
                }
            }
            queue.append(element->children);
        }
        HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
        // The project's own key is looked up only when no element brought one. The master node,
        // its configuration and its floor plans may each be null.
        if (!keyApplied && master && master->floorplans() && !master->floorplans()->googleApiKey().isEmpty())
            keyApplied = true;
        warnings.mapsWithoutKey = googleMap && !keyApplied;
    }
    // Does not depend on the skin, so flat nodes are counted even when no skin file was found.
    // Nodes without a configuration or input are skipped.
    if (!html->levelTileEnabled()) {
        for (int i = 0; i < project->nodeCount(); ++i) {
            const FhPanoramaNodeSPtr node = project->nodeAt(i);
            HlvConfigPanoramaInput *input = node && node->config() ? node->config()->input() : nullptr;
            if (input && input->inputType() == InputTypeFlat)
                ++warnings.flatNodesWithoutLevels;
        }
    }
    return warnings;
}

// After this alone isComplete() is true, as it asks for result 0 and no errors. A build must
// therefore set m_result on each way out, the early ones included.
void FhOutputGeneration::clear()
{
    m_result = 0;
    m_cancelled = false;
    m_errors.clear();
    m_notices.clear();
}

// Leaves m_result and the message lists alone, so a check does not wipe what the last build found.
// Without a project or an output it returns false and emits nothing, as there is no output to name
// in the signal.
bool FhOutputGeneration::check(HlvConfigPanoramaOutputItem *item)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !item)
        return false;
    const QStringList refusals = FhExportRun(project, {item}).refusals();
    if (refusals.isEmpty())
        return true;
    emit refused(item, refusals);
    return false;
}

// Clears the last outcome and lets the listener put the project's elements
// back for `output`; the project, or null when it or the output went meanwhile.
HlvPanoramaProjectSPtr FhOutputGeneration::beginWrite(const QPointer<HlvConfigPanoramaOutputItem> &output)
{
    // Comes before the tests, so a build that cannot start does not show the messages of the one
    // before.
    clear();
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !output)
        return {};
    // Slots connected directly run inside this emit and may delete the output, so the pointer is
    // tested again afterwards. The strong reference held here keeps the project alive meanwhile.
    emit aboutToWrite(output);
    return output ? project : HlvPanoramaProjectSPtr();
}

int FhOutputGeneration::generate(HlvConfigPanoramaOutputItem *item, FhProgressSPtr progress,
                                 const QString &packagePath)
{
    // A QPointer turns null when the output is deleted, which a raw pointer would not show after
    // the signal in beginWrite().
    const QPointer<HlvConfigPanoramaOutputItem> output = item;
    const HlvPanoramaProjectSPtr project = beginWrite(output);
    if (!project)
        return m_result = FhExportResult::ProjectGone;
    FhExportRun run(project, {output.data()});
    m_result = run.exportOutput(output, progress, packagePath, FhExportReporting::CallerReports);
    m_errors = run.errors();
    m_notices = run.notices();
    // Without a progress object a build cannot count as cancelled.
    m_cancelled = progress && progress->isCanceled();
    return m_result;
}

// With everyClip set, the range's own clip title and node id are ignored and the lists of the
// clips are joined in the order of clipPairs. Two clips over frames 0 to 9 are thus asked for
// separately, each with that same frame range.
QStringList FhOutputGeneration::filesToWrite(HlvConfigPanoramaOutputAnimation *item,
                                             const AnimationRange &range) const
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !item)
        return {};
    FhAnimationExport exporter(project, FhAnimationRenderRun::animationOf(project, item), item);
    if (!range.everyClip)
        return exporter.filesToWrite(range.firstFrame, range.lastFrame, range.clipTitle, range.nodeId);
    QStringList files;
    // A pair holds the node id first and the clip title second, while the exporter takes the title
    // before the id; hence the swapped order.
    for (const QPair<QString, QString> &clip : std::as_const(exporter.clipPairs))
        files += exporter.filesToWrite(range.firstFrame, range.lastFrame, clip.second, clip.first);
    return files;
}

// Making the exporter is enough to learn the frame count and the clips, so nothing is rendered
// here.
FhOutputGeneration::AnimationTimeline FhOutputGeneration::animationTimeline(HlvConfigPanoramaOutputAnimation *item) const
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !item)
        return {};
    const FhAnimationExport exporter(project, FhAnimationRenderRun::animationOf(project, item), item);
    return {exporter.frameCount, exporter.clipPairs};
}

int FhOutputGeneration::renderAnimation(HlvConfigPanoramaOutputAnimation *item, const AnimationRange &range,
                                        FhProgressSPtr progress)
{
    clear();
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !item)
        return m_result = FhExportResult::ProjectGone;
    FhAnimationExport exporter(project, FhAnimationRenderRun::animationOf(project, item), item);
    // This stays the result when every clip is asked for but clipPairs is empty, so a run that
    // rendered nothing does not report Ok.
    m_result = FhExportResult::Cancelled;
    // As every other output run: a render stopped part-way leaves the
    // frames and the video it replaced as they were before it.
    FhOutputGuard guard(project.data(), item);
    if (const QString refusal = guard.failure(); !refusal.isEmpty()) {
        (void)guard.finish(false); // nothing was changed
        m_errors.append(refusal);
        return m_result = FhExportResult::FolderRefused;
    }
    if (range.everyClip) {
        for (const QPair<QString, QString> &clip : std::as_const(exporter.clipPairs)) {
            m_result =
                exporter.renderAnimation(progress, range.firstFrame, range.lastFrame, clip.second, clip.first);
            // Tested after each clip, as Cancel has to stop the whole series and not just the clip
            // being rendered.
            if (progress && progress->isCanceled())
                break;
        }
    } else {
        m_result = exporter.renderAnimation(progress, range.firstFrame, range.lastFrame, range.clipTitle,
                                            range.nodeId);
    }
    // Has to be read before the guard finishes, because finish() is told by it whether the new
    // files stay.
    m_cancelled = progress && progress->isCanceled();
    // A clip that failed does not take the others' frames back; a cancel does.
    if (const QString kept = guard.finish(!m_cancelled); !kept.isEmpty()) {
        m_errors.append(kept);
        // Only a result of Ok is replaced; a render that already failed keeps its own, more
        // telling code.
        if (m_result == FhExportResult::Ok)
            m_result = FhExportResult::SaveFailed;
    }
    return m_result;
}

// Builds through FhPanoramaExport directly rather than through FhExportRun, but starts with
// beginWrite() like generate(), so listeners get aboutToWrite here too. A null skin is passed on
// as it is.
int FhOutputGeneration::preview(HlvConfigPanoramaOutputItem *item, FhProgressSPtr progress,
                                QSharedPointer<Skin> skin)
{
    const QPointer<HlvConfigPanoramaOutputItem> output = item;
    const HlvPanoramaProjectSPtr project = beginWrite(output);
    if (!project)
        return m_result = FhExportResult::ProjectGone;
    FhPanoramaExport exporter(project, output);
    m_result = exporter.exportHtml5(progress, QString(), skin);
    m_errors = exporter.errors();
    m_notices = exporter.notices();
    m_cancelled = progress && progress->isCanceled();
    return m_result;
}
