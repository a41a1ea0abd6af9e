/*
 * Sets a node's input from an image or video file, with three ways back that undo chooses between.
 * Redo first decides whether a project snapshot is needed, then creates or looks up the node,
 * backs it up when replacing, writes the input keys and announces the result. Undo restores the
 * snapshot if one was taken, otherwise swaps the backup in or removes the node. The flags
 * m_snapshotTaken and m_removed carry what happened from one call to the next, so the two methods
 * rely on being called alternately, redo first.
 */
#include "addnodeundocommand.h"

#include "fhcommandsupport.h"
#include "fhenumtables.h"
#include "fhundolog.h"
#include "fhurlsafevideofilename.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramaviewingparameter.h"

namespace {
// Stands for a node that does not exist yet: redo creates one when it sees this value and
// overwrites it with the real id, and undo does no lookup for it.
const QString NoNode = QStringLiteral("+");
}

AddNodeUndoCommand::AddNodeUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                       const QString &filename, const QString &videoFilename, bool isVideo3x2,
                                       bool replaceInput, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : NoNode), m_filename(filename),
      m_videoFilename(videoFilename), m_isVideo3x2(isVideo3x2), m_replaceInput(replaceInput)
{
    // Held absolute, and stored relative to the project's file at each redo:
    // a Save As between an undo and a redo leaves them right.
    if (project && !project->fileName().isEmpty()) {
        // Empty names and names containing "://" pass through unchanged, since neither can be
        // resolved against a folder.
        auto absolute = [&project](const QString &name) {
            return name.isEmpty() || name.contains(QLatin1String("://")) ? name
                                                                          : project->absoluteFilename(name, true);
        };
        m_filename = absolute(filename);
        m_videoFilename = absolute(videoFilename);
    }
    // Worked out once here and reused by each redo. It stays empty when there is no video or the
    // video is a URL.
    if (!m_videoFilename.isEmpty() && !m_videoFilename.contains(QLatin1String("://")))
        m_urlSafeVideoFilename = updateUrlSafeVideoFileName(project.data(), videoFilename);
    FH_UNDO_LOG << " | NodeId: " << (node ? m_nodeId : QStringLiteral("null")) << " | Filename: " << m_filename
                << " | Replace Input: " << m_replaceInput;
}

AddNodeUndoCommand::~AddNodeUndoCommand() = default;

void AddNodeUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;

    // Has to run before a node is created, while the count is still 1 and the document still holds
    // the single panorama.
    if (project->nodeCount() == 1 && !project->nodeAt(0)->isImageNull()) {
        // A second node turns the single panorama into a tour; undo restores it.
        m_snapshotTaken = true;
        // A later redo keeps the first snapshot instead of taking another.
        if (m_snapshot.isEmpty())
            m_snapshot = project->snapshot();
    }
    // Remembered because the edits below can change the base path; the signal at the end is
    // emitted only if it really differs.
    const QString oldBasePath = project->basePath(true);

    FhPanoramaNodeSPtr node;
    // Besides the null-node case, this covers a redo after undo has removed the node: the old id
    // no longer leads anywhere, so a new node is created and its id replaces the stored one. A
    // replacing command takes the other branch, because its undo leaves a node in place.
    if (m_nodeId == NoNode || (m_removed && !m_replaceInput)) {
        node = project->createNode(true);
        m_nodeId = node->nodeId();
    } else {
        node = project->nodeById(m_nodeId);
    }

    if (node && node->config()) {
        if (m_replaceInput) {
            // The live elements are written to the config first, because the backup is copied from
            // the config's element and would otherwise miss their current state. Both steps must
            // precede the input writes below.
            node->writeElementsToConfig();
            m_backup = FhCommandSupport::detachNode(*project, node->config()->element());
        }
        auto relative = [&project](const QString &name) {
            return name.isEmpty() || name.contains(QLatin1String("://")) || project->fileName().isEmpty()
                       ? name
                       : project->relativeFilename(name);
        };
        if (HlvConfigPanoramaInput *input = node->config()->input()) {
            // A video forces the equirectangular type; a plain image leaves the type to be
            // detected. An empty video name also clears any video a replaced input had.
            input->setInputType(m_videoFilename.isEmpty() ? InputTypeAuto : InputTypeEquirectangular);
            input->setFilename(relative(m_filename));
            input->setVideoFile(relative(m_videoFilename));
            input->setUrlSafeVideoFile(m_urlSafeVideoFilename);
            input->setVideoType(m_isVideo3x2 ? ProjectionVideo3x2 : ProjectionEqui);
        }
        if (m_replaceInput)
            emit project->nodeInputReplaced(node);
        if (node->isImageNull() && !m_filename.isEmpty())
            FhCommandSupport::loadImage(node);

        HlvConfigPanoramaProjectSettings *settings = project->projectSettings();
        // In vertical field-of-view mode the start value is set to 70, for a replaced input as
        // well as for a new node.
        if (settings && settings->fovMode() == FovModeVertical) {
            if (HlvConfigPanoramaViewingparameter *vp = node->config()->viewingparameter(); vp && vp->fov())
                vp->fov()->setStart(70.0);
        }

        node->expandUserdata();
        node->importImageMetadata();
        // The stored name may be relative to the project; the folder is that
        // of the resolved file.
        if (!m_filename.isEmpty())
            node->addFolderTag(node->inputFilename(true));

        node->emitUserdataUpdated();
        emit project->nodeMetaDataReady(node);
        emit project->tourPixelsChanged();
        // Cleared only when a node was really filled, so a failed redo leaves the state from the
        // last undo.
        m_removed = false;
    }

    if (project->basePath(true) != oldBasePath)
        emit project->basePathChanged();
    FH_UNDO_LOG << " | NodeId: " << (node ? m_nodeId : QStringLiteral("null")) << " | Filename: " << m_filename
                << " | Replace Input: " << m_replaceInput;
}

void AddNodeUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const QString oldBasePath = project->basePath(true);
    QString loggedId;

    // The snapshot replaces the whole document, so the node is not removed separately; the first
    // node is loaded and announced anew instead.
    if (m_snapshotTaken) {
        project->restoreSnapshot(m_snapshot, FhProgressSPtr());
        if (project->nodeCount() > 0) {
            const FhPanoramaNodeSPtr first = project->nodeAt(0);
            FhCommandSupport::loadImage(first);
            emit project->nodeMetaDataReady(first);
            emit project->nodeInputReplaced(first);
            first->emitUserdataUpdated();
            loggedId = first->nodeId();
        }
    } else if (FhPanoramaNodeSPtr node = m_nodeId == NoNode ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId)) {
        // Read before the node is replaced or removed, since afterwards its position can no longer
        // be looked up reliably.
        const int index = project->nodeIndexById(m_nodeId);
        FhPanoramaNodeSPtr backup;
        if (m_replaceInput && !m_backup.isNull()) {
            backup = FhCommandSupport::nodeForDetached(*project, m_backup);
            // If the swap fails, the backup is dropped, so that the signals below are not sent for
            // a node that is not in the project.
            if (project->replaceNode(node, backup))
                loggedId = backup->nodeId();
            else
                backup.reset();
        } else if (!m_replaceInput) {
            project->removeNode(node, true);
        }
        // Selects the node before the affected one. Removing index 3 of four nodes leaves three,
        // and 3 - 1 = 2 is the last of them; index 0 or an unknown node (-1) selects 0.
        if (index <= 0)
            project->setCurrentNodeIndex(0);
        else if (index - 1 < project->nodeCount())
            project->setCurrentNode(project->nodeAt(index - 1));
        if (backup) {
            emit project->nodeMetaDataReady(backup);
            emit project->nodeInputReplaced(backup);
            backup->emitUserdataUpdated();
        }
    }
    // Tells the next redo that a created node is gone and has to be made again.
    m_removed = true;

    if (project->basePath(true) != oldBasePath)
        emit project->basePathChanged();
    emit project->tourPixelsChanged();
    FH_UNDO_LOG << " | NodeId: " << FhUndoLog::idOrNull(loggedId) << " | Filename: " << m_filename
                << " | Replace Input: " << m_replaceInput;
}
