/*
 * Takes a clip out of its node on redo and puts the same view object back on undo, so ownership of
 * that object moves between the node and the command. Redo also drops the runtime clip and clears
 * the active element and the active sequence clip when they refer to it. Undo builds a new runtime
 * clip from the view and leaves both selections as they are.
 */
#include "deleteanimclipundocommand.h"

#include "fhcommandlookup.h"
#include "fhpanoramaelementclip.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "fhclipcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhClipCommandSupport;

DeleteAnimClipUndoCommand::DeleteAnimClipUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                     const QString &clipTitle, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_document(project ? project->document() : QDomDocument()), m_nodeId(nodeId), m_clipTitle(clipTitle)
{
}

DeleteAnimClipUndoCommand::~DeleteAnimClipUndoCommand()
{
    // A view destroyed elsewhere in the meantime reads as null here, and deleting null does
    // nothing.
    if (m_owned)
        delete m_clip.data();
}

void DeleteAnimClipUndoCommand::redo()
{
    const auto [project, node, view] = openClipNode(m_project, m_nodeId);
    if (!view)
        return;
    if (HlvConfigPanoramaAnimationClip *clip = view->clipByTitle(m_clipTitle)) {
        m_clip = clip;
        view->removeClip(clip);
        m_owned = true;
    }
    if (FhPanoramaElementClip *runtime = runtimeClip(node, m_clipTitle)) {
        dropElement(node, runtime);
        if (project->activePanoramaElement() == runtime)
            project->setActivePanoramaElement(nullptr, true);
    }
    const HlvConfigPanoramaAnimationSequenceElement *sequenceClip = project->activeAnimationSequenceClip();
    // A sequence element names its clip by node id and title, so both must match; another node may
    // have a clip with the same title.
    if (sequenceClip && sequenceClip->getString("nodeid") == m_nodeId
        && sequenceClip->getString("cliptitle") == m_clipTitle)
        project->setActiveAnimationSequenceClip(nullptr);
    project->emitAnimationChanged();
}

void DeleteAnimClipUndoCommand::undo()
{
    const auto [project, node, view] = openClipNode(m_project, m_nodeId);
    if (!view)
        return;
    // Without a removal by redo nothing is inserted, so a second undo in a row cannot list the
    // view twice.
    if (m_owned && m_clip) {
        // The clip returns at the end of the list and of the node's element, whatever its place
        // was before.
        view->clips().append(m_clip.data());
        view->node().appendChild(m_clip->node());
        m_owned = false;
        addRuntimeClip(node, m_clip);
    }
    project->emitAnimationChanged();
}
