/*
 * Records a node's published photo as a set of three values: photo id, upload time and pan offset.
 * The constructor saves the current three, redo writes the new ones with a special rule for the
 * offset, and undo restores the saved set.
 */
#include "streetviewsetphotoidundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewSetPhotoIdUndoCommand::StreetviewSetPhotoIdUndoCommand(HlvPanoramaProjectSPtr project,
                                                                 FhPanoramaNodeSPtr node, const QString &newPhotoId,
                                                                 const QDateTime &uploadTime, double panOffset)
    : m_project(project),
      m_nodeId(node ? node->nodeId() : QString()),
      m_newPhotoId(newPhotoId),
      m_newPanOffset(panOffset),
      m_oldUploadTime(QDateTime::fromMSecsSinceEpoch(0)),
      m_newUploadTime(uploadTime)
{
    if (HlvConfigPanoramaStreetview *view = streetviewOf(node)) {
        m_oldPhotoId = view->photoId();
        m_oldPanOffset = view->panOffset();
        m_oldUploadTime = view->uploadTimestamp();
    }
}

StreetviewSetPhotoIdUndoCommand::~StreetviewSetPhotoIdUndoCommand() = default;

void StreetviewSetPhotoIdUndoCommand::redo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    s.view->setPhotoId(m_newPhotoId);
    s.view->setUploadTimestamp(m_newUploadTime);
    // NoPanOffset means that the caller gave no offset. Then a new photo id leaves the stored
    // offset as it is, while an empty photo id resets it to 0. The exact comparison of doubles
    // works because the marker is passed on unchanged, not calculated.
    if (m_newPanOffset != NoPanOffset)
        s.view->setPanOffset(m_newPanOffset);
    else if (m_newPhotoId.isEmpty())
        s.view->setPanOffset(0.0);
    s.project->emitStreetviewDataChanged();
}

void StreetviewSetPhotoIdUndoCommand::undo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    s.view->setPhotoId(m_oldPhotoId);
    s.view->setUploadTimestamp(m_oldUploadTime);
    // Written back in every case: clearing a photo with offset 30 makes redo store 0, and undo has
    // to return to 30.
    s.view->setPanOffset(m_oldPanOffset);
    s.project->emitStreetviewDataChanged();
}
