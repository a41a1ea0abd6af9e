#include "fhexportrun.h"

#include "fhenumtables.h"
#include "fhanimationexport.h"
#include "fhanimationrenderrun.h"
#include "fhnodeimagetexts.h"
#include "fhpanoramaexport.h"
#include "fhpanoramaexporttexts.h"
#include "fhvideofile.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputthumb.h"

#include <QDir>
#include <QFileInfo>

using namespace FhPanoramaExportTexts;

namespace {

// Every node picture the outputs are built from must be there: a node
// without its picture would go out blank.
void checkInputFiles(const FhExportRun &run, QStringList &refusals)
{
    const HlvPanoramaProjectSPtr project = run.project();
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        if (!node->config() || (project->isTour() && node->isMaster()))
            continue;
        for (const QString &file : node->inputFilenames(true)) {
            if (!QFileInfo::exists(file))
                refusals.append(FhNodeImageTexts::tr(FhNodeImageTexts::fileMissing).arg(file));
        }
    }
}

// A node of a video has its poster as its still picture: without one the
// video is shown as no panorama at all, and its tiles and video are not
// written.
void checkVideoStills(const FhExportRun &run, QStringList &refusals)
{
    const HlvPanoramaProjectSPtr project = run.project();
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        const HlvConfigPanoramaInput *input = node->config() ? node->config()->input() : nullptr;
        if (!input || (project->isTour() && node->isMaster()) || input->videoFile().isEmpty()
            || !input->filename().isEmpty() || input->inputType() == InputTypeCubeFaces)
            continue;
        refusals.append(tr(videoWithoutStill).arg(node->nodeTitle(40), input->videoFile()));
    }
}

// A second output writing where another does would overwrite the other's
// page or configuration without a word.
void checkSameFiles(const FhExportRun &run, QStringList &refusals)
{
    const QList<HlvConfigPanoramaOutputItem *> all = run.projectOutputs();
    QList<QPair<HlvConfigPanoramaOutputItem *, HlvConfigPanoramaOutputItem *>> told;
    for (HlvConfigPanoramaOutputItem *item : run.outputs()) {
        const QStringList mine = run.writtenFiles(item);
        for (HlvConfigPanoramaOutputItem *other : all) {
            if (other == item || told.contains(qMakePair(other, item)))
                continue;
            const QStringList theirs = run.writtenFiles(other);
            for (const QString &file : mine) {
                if (!theirs.contains(file))
                    continue;
                // Named in list order, whichever is exported.
                const bool first = all.indexOf(item) < all.indexOf(other);
                refusals.append(tr(sameFile).arg(run.outputName(first ? item : other),
                                                 run.outputName(first ? other : item),
                                                 QDir::toNativeSeparators(file)));
                told.append(qMakePair(item, other));
                break;
            }
        }
    }
}

// An animation output renders its sequence: one with nothing in it would
// write no video while its run counted as done.
void checkAnimationSequences(const FhExportRun &run, QStringList &refusals)
{
    for (HlvConfigPanoramaOutputItem *item : run.outputs()) {
        const QString refusal = animationSequenceRefusal(run.project(), item);
        if (!refusal.isEmpty())
            refusals.append(refusal);
    }
}

// A video is encoded by FFmpeg after every frame is rendered: without it the
// render would run to its end for nothing.
void checkVideoEncoder(const FhExportRun &run, QStringList &refusals)
{
    for (HlvConfigPanoramaOutputItem *item : run.outputs()) {
        auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(item);
        if (!animation || !animation->generateMovie())
            continue;
        const FhAnimationExport encoder(run.project(), FhAnimationRenderRun::animationOf(run.project(), item),
                                        animation);
        if (encoder.ffmpegPath.isEmpty() || !QFileInfo::exists(encoder.ffmpegPath)) {
            refusals.append(FhVideoFile::ffmpegMissingForVideoText());
            return;
        }
        // A file that is there but cannot be run fails only at the encoding.
        if (const QString refusal = FhVideoFile::ffmpegRunRefusal(encoder.ffmpegPath); !refusal.isEmpty()) {
            refusals.append(refusal);
            return;
        }
    }
}

} // namespace

const QList<FhExportCheck> &exportRunChecks()
{
    static const QList<FhExportCheck> checks{
        {"animation-sequence", checkAnimationSequences},
        {"video-encoder", checkVideoEncoder},
        {"input-files", checkInputFiles},
        {"video-stills", checkVideoStills},
        {"same-files", checkSameFiles},
    };
    return checks;
}

QString animationSequenceRefusal(const HlvPanoramaProjectSPtr &project, HlvConfigPanoramaOutputItem *item)
{
    auto *output = qobject_cast<HlvConfigPanoramaOutputAnimation *>(item);
    if (!project || !output)
        return QString();
    HlvConfigPanoramaAnimation *animation = FhAnimationRenderRun::animationOf(project, output);
    if (!animation || animation->sequenceElements().isEmpty())
        return tr(emptySequence);
    const FhAnimationExport timeLine(project, animation, output);
    if (timeLine.frameCount <= 0)
        return tr(noAnimation).arg(output->animation());
    return QString();
}

FhExportRun::FhExportRun(HlvPanoramaProjectSPtr project, const QList<HlvConfigPanoramaOutputItem *> &outputs)
    : m_project(std::move(project))
{
    for (HlvConfigPanoramaOutputItem *item : outputs)
        m_outputs.append(item);
}

QList<HlvConfigPanoramaOutputItem *> FhExportRun::outputs() const
{
    QList<HlvConfigPanoramaOutputItem *> list;
    for (const QPointer<HlvConfigPanoramaOutputItem> &item : m_outputs)
        if (item)
            list.append(item.data());
    return list;
}

QList<HlvConfigPanoramaOutputItem *> FhExportRun::projectOutputs() const
{
    const FhPanoramaNodeSPtr master = m_project ? m_project->masterNode() : FhPanoramaNodeSPtr();
    if (!master || !master->config() || !master->config()->output())
        return outputs();
    return master->config()->output()->items();
}

QStringList FhExportRun::refusals() const
{
    QStringList refusals;
    if (!m_project)
        return refusals;
    for (const FhExportCheck &check : exportRunChecks())
        check.check(*this, refusals);
    return refusals;
}

int FhExportRun::exportOutput(HlvConfigPanoramaOutputItem *item, FhProgressSPtr progress,
                              const QString &packagePath, FhExportReporting reporting)
{
    m_errors.clear();
    m_notices.clear();
    FhPanoramaExport driver(m_project, item);
    driver.setReporting(reporting);
    const int result = driver.exportOutput(progress, packagePath);
    m_errors = driver.errors();
    m_notices = driver.notices();
    return result;
}

QStringList FhExportRun::writtenFiles(HlvConfigPanoramaOutputItem *item) const
{
    QStringList files;
    if (!item || !m_project || item->filename().isEmpty())
        return files;
    files.append(QDir::cleanPath(QFileInfo(m_project->expandFilename(item->filename(), true)).absoluteFilePath()));
    // Only an HTML5 output writes its page, when the page is on.
    HlvConfigPanoramaOutputHtml *html = item->html();
    const FhPanoramaNodeSPtr master = m_project->masterNode();
    if (html && html->enabled() && !html->filename().isEmpty() && master
        && qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item))
        files.append(QDir::cleanPath(QFileInfo(master->expandFilename(html->filename(), true)).absoluteFilePath()));
    return files;
}

QString FhExportRun::outputName(HlvConfigPanoramaOutputItem *item) const
{
    const int position = int(projectOutputs().indexOf(item)) + 1;
    const QString stored = QDir::toNativeSeparators(item ? item->filename() : QString());
    const char *kind = qobject_cast<HlvConfigPanoramaOutputThumb *>(item)       ? transformationOutput
                       : qobject_cast<HlvConfigPanoramaOutputAnimation *>(item) ? animationOutput
                                                                                : webOutput;
    return tr(kind).arg(position).arg(stored);
}
