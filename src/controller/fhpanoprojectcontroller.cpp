// The project controller: construction, the undo stack, project files and
// linking. Each kind of edit is a class of its own (node list, elements,
// properties, maps, animation, merging, custom properties, the clipboard,
// video frames, Street View, nodes from files); the public slots forward to it.

#include "fhpanoprojectcontroller.h"

#include "fhanimationedits.h"
#include "fhcustompropertyedits.h"
#include "fhelementclipboard.h"
#include "fhelementedits.h"
#include "fhmapedits.h"
#include "fhnodeimport.h"
#include "fhnodelistedits.h"
#include "fhprojectmerge.h"
#include "fhpropertyedits.h"
#include "fhstreetviewedits.h"
#include "fhvideoframes.h"

#include "addclonemapundocommand.h"
#include "addnodeundocommand.h"
#include "changeanimlengthundocommand.h"
#include "connectionupdatescommand.h"
#include "fhasker.h"
#include "fhcontrollermedia.h"
#include "fhcontrolleroptions.h"
#include "fhcontrollerstore.h"
#include "fhframeextractionwait.h"
#include "fhhotspotcopy.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhprojectfiledialog.h"
#include "fhserviceoptions.h"
#include "fhundotexts.h"
#include "fhuserdata.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "modifyuserdataundocommand.h"
#include "streetviewaddexternallinkundocommand.h"
#include "streetviewaddlevelundocommand.h"
#include "streetviewaddplaceidundocommand.h"
#include "streetviewaddreplaceplaceidundocommand.h"
#include "streetviewchangeplaceidundocommand.h"
#include "streetviewmodifyexternallinkundocommand.h"
#include "streetviewmodifylevelundocommand.h"
#include "streetviewrearrangeplaceidundocommand.h"
#include "streetviewremoveexternallinkundocommand.h"
#include "streetviewremovelevelundocommand.h"
#include "streetviewremoveplaceidundocommand.h"
#include "streetviewsetgoogleaccountundocommand.h"
#include "streetviewsetphotoidundocommand.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace {
// Kept without the dot; both places that build a file name from it add one.
const char projectSuffix[] = "hlvr";
} // namespace

FhPanoProjectController::FhPanoProjectController(QObject *parent)
    : QObject(parent)
{
    // The stack and the project come before the edit classes, which reach both through the
    // controller. As a child object the stack is deleted by QObject's destructor, after the
    // controller's own members are gone.
    m_undoStack = new QUndoStack(this);
    m_project = HlvPanoramaProjectSPtr(new HlvPanoramaProject);
    // Errors raised by the project are passed on as the controller's own signal, so a listener
    // needs to know only the controller.
    connect(m_project.data(), &HlvPanoramaProject::showErrorMessage, this,
            &FhPanoProjectController::slotEmitShowErrorMessage);
    // The edit classes receive the controller while it is still being built. Their constructors
    // must therefore do little more than keep the reference, as FhNodeListEdits does: the objects
    // created further down do not exist yet.
    m_nodeListEdits = std::make_unique<FhNodeListEdits>(*this);
    m_elementEdits = std::make_unique<FhElementEdits>(*this);
    m_propertyEdits = std::make_unique<FhPropertyEdits>(*this);
    m_mapEdits = std::make_unique<FhMapEdits>(*this);
    m_animationEdits = std::make_unique<FhAnimationEdits>(*this);
    m_projectMerge = std::make_unique<FhProjectMerge>(*this);
    m_customPropertyEdits = std::make_unique<FhCustomPropertyEdits>(*this);
    m_elementClipboard = std::make_unique<FhElementClipboard>(*this);
    // This one takes no controller, so it can reach neither the project nor the undo stack through
    // it.
    m_videoFrames = std::make_unique<FhVideoFrames>();
    m_streetViewEdits = std::make_unique<FhStreetViewEdits>(*this);
    m_nodeImport = std::make_unique<FhNodeImport>(*this);
}

FhPanoProjectController::~FhPanoProjectController()
{
    // The linker and its linking object hold the project weakly and use the
    // stack; they go before the stack does.
    m_linker.reset();
    m_project.reset();
}

// Takes ownership of the command. The stack runs a command's redo as it is pushed, so this call is
// what carries out the edit; without a stack the command is deleted unrun and the project stays as
// it is.
void FhPanoProjectController::push(QUndoCommand *command, const QString &text)
{
    if (!m_undoStack) {
        delete command;
        return;
    }
    // Set before the push, because the stack announces its new undo text during it. This replaces
    // a text the command gave itself, even when the new one is empty.
    command->setText(text);
    m_undoStack->push(command);
}

bool FhPanoProjectController::isSaved() const
{
    // Both signs must agree: a clean stack does not count as saved while m_unsavedChanges is set.
    // A successful writeAndMark settles the two together. Without a stack the answer is false.
    return m_undoStack && m_undoStack->isClean() && !m_unsavedChanges;
}

bool FhPanoProjectController::isProjectUntouched() const
{
    // The count includes commands that were undone, so a project whose edits were all taken back
    // still counts as touched.
    if (m_undoStack && m_undoStack->count() != 0)
        return false;
    // The list is a copy, so the master node can be appended below without changing the project.
    FhPanoramaNodeList nodes = m_project->allNodes();
    // A single panorama is its own master node.
    if (!m_project->isTour() && m_project->masterNode() && !nodes.contains(m_project->masterNode()))
        nodes.append(m_project->masterNode());
    for (const FhPanoramaNodeSPtr &node : nodes) {
        if (!node->isImageNull())
            return false;
    }
    // A project that has a file name is not untouched, even if none of its nodes has an image.
    return m_project->fileName().isEmpty();
}

// ---- undo stack frame ---------------------------------------------------------------

void FhPanoProjectController::slotBeginUndoMacro(QString text)
{
    // Each begin needs its end on every path, because the stack allows no undo or redo while a
    // macro is open. Macros may be nested; the outermost one becomes the single step the user
    // sees.
    if (m_undoStack)
        m_undoStack->beginMacro(text);
}

void FhPanoProjectController::slotEndUndoMacro()
{
    if (m_undoStack)
        m_undoStack->endMacro();
}

void FhPanoProjectController::slotAddUndoDummy(QString text)
{
    // A plain QUndoCommand does nothing on undo or redo, but it stands on the stack as a step with
    // this text and, like other commands, makes the stack unclean.
    push(new QUndoCommand, text);
}

void FhPanoProjectController::slotIgnoreConnectionUpdates(bool ignore)
{
    // The switch travels over the undo stack, so undo and redo replay it at the same place among
    // the edits around it.
    push(new ConnectionUpdatesCommand(m_project, ignore));
}

void FhPanoProjectController::slotEmitShowErrorMessage(QString msg, bool critical)
{
    emit signalShowErrorMessage(msg, critical);
}

void FhPanoProjectController::clearUndoStack()
{
    // Clearing deletes all commands and leaves the stack clean, so afterwards isSaved depends on
    // m_unsavedChanges alone. Nothing done before this can be undone.
    if (m_undoStack)
        m_undoStack->clear();
}

void FhPanoProjectController::slotProjectChanged()
{
    clearUndoStack();
}

void FhPanoProjectController::cleanUndoStack()
{
    // Unlike clearUndoStack this keeps the history: the user can still undo past the save, and
    // returning to this point makes the stack clean again.
    if (m_undoStack)
        m_undoStack->setClean();
}

// ---- project files ------------------------------------------------------------------

void FhPanoProjectController::addRecentFile(const QString &fileName)
{
    FhControllerStore *store = FhControllerStore::installed();
    QStringList list = store ? store->recentFiles() : QStringList();
    // Names starting with this prefix are Qt resources built into the program, not files the user
    // could open again. They leave before the list is written and before the signal is sent.
    if (fileName.startsWith(QLatin1String(":/")))
        return;
    // Three cases follow. A name further down moves to the front, so with a, b, c in the list, c
    // gives c, a, b. A name already at index 0 stays there. An unknown one is put in front unless
    // it is empty, and only then can the list grow past its limit and need trimming.
    const qsizetype index = list.indexOf(fileName);
    if (index > 0) {
        list.move(index, 0);
    } else if (index < 0) {
        if (!fileName.isEmpty())
            list.prepend(fileName);
        while (list.size() > MaxRecentFiles)
            list.removeLast();
    }
    if (store)
        store->setRecentFiles(list);
    // Sent even when no store is installed or the order did not change, so listeners must not take
    // it as proof of a new entry.
    emit signalRecentFilesChanged();
}

QString FhPanoProjectController::askSaveFileName(const QString &caption)
{
    // The dialog starts at the project's own file if it has one, else at a proposed name in the
    // folder of its input files, else in the user's documents folder.
    QString start = m_project->fileName();
    if (start.isEmpty()) {
        const QString folder = m_project->inputFolder(true);
        if (!folder.isEmpty())
            start = QDir(folder).absoluteFilePath(m_project->projectBaseName(false) + QLatin1Char('.') +
                                                  QLatin1String(projectSuffix));
    }
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    FhProjectFileDialog::Request request;
    request.caption = caption;
    request.startPath = start;
    request.filter = tr("Halvora project file (*.hlvr)");
    request.nativeDialog = FhControllerOptions::current().nativeDialogs;
    QString fileName = FhProjectFileDialog::getSaveFileName(request);
    // The suffix is added only to a name typed without one: tour becomes tour.hlvr, while a name
    // with a suffix stays as typed. An empty result means the dialog was cancelled and must stay
    // empty, since saveAs tests for that.
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + QLatin1String(projectSuffix);
    return fileName;
}

int FhPanoProjectController::writeAndMark(const QString &newFileName)
{
    // Zero means success. On any other result the stack is not marked clean and the flag is not
    // cleared, so a failed save does not make isSaved report true.
    const int result = m_project->save(newFileName, FhProgressSPtr());
    if (result != 0)
        return result;
    cleanUndoStack();
    m_unsavedChanges = false;
    return 0;
}

bool FhPanoProjectController::saveAs()
{
    // The project's flag asks for a new name after content was dropped on load.
    m_project->setUnsavedChanges(false);
    const QString fileName = askSaveFileName(tr("Save Halvora project file"));
    // A cancelled dialog ends here, before any file name in the project is changed and before
    // anything is written.
    if (fileName.isEmpty())
        return false;
    bool written = false;
    if (m_project->fileName().isEmpty()) {
        // The name must be set before the outputs' folders are made relative, because the project
        // file's place is what they are measured from.
        m_project->setFileName(fileName);
        // Saved for the first time: the outputs' folders are taken relative to
        // the project file, however the outputs were added.
        m_project->makeOutputFilenamesRelative();
        written = writeAndMark() == 0;
    } else {
        // The save itself takes the new name, so that the names stored relative
        // to the old file are read there and stored relative to the new one; a
        // failed write leaves the project under its old name with its names.
        written = writeAndMark(fileName) == 0;
    }
    // Only a file that was written is offered again.
    if (written)
        addRecentFile(fileName);
    return written;
}

bool FhPanoProjectController::save()
{
    // Writes straight to the known file only if there is one and the project's own flag is clear;
    // otherwise Save acts as Save As. The flag asked here belongs to the project and is not the
    // controller's m_unsavedChanges.
    if (!m_project->fileName().isEmpty() && !m_project->hasUnsavedChanges())
        return writeAndMark() == 0;
    return saveAs();
}

// ---- linking --------------------------------------------------------------------------

FhPanoLinker *FhPanoProjectController::linker()
{
    // Created at the first link request and then reused. It is bound to the project and the stack
    // the controller holds at that moment.
    if (!m_linker)
        m_linker = std::make_unique<FhPanoLinker>(m_project, m_undoStack.data());
    return m_linker.get();
}

void FhPanoProjectController::ensureAutomaticLinking()
{
    linker()->ensureAutomaticLinking();
}

// The forms without a progress pass a null one to their counterparts, so both run through the same
// linker call.
void FhPanoProjectController::slotLinkNodesComplete() { slotLinkNodesComplete(FhProgressSPtr()); }
void FhPanoProjectController::slotLinkNodesFromCurrent() { slotLinkNodesFromCurrent(FhProgressSPtr()); }
void FhPanoProjectController::slotLinkNodesSequential() { slotLinkNodesSequential(FhProgressSPtr()); }
void FhPanoProjectController::slotLinkNodesSpanningTree() { slotLinkNodesSpanningTree(FhProgressSPtr()); }

void FhPanoProjectController::slotLinkNodesComplete(FhProgressSPtr progress)
{
    linker()->slotLinkNodesComplete(progress);
}

void FhPanoProjectController::slotLinkNodesFromCurrent(FhProgressSPtr progress)
{
    linker()->slotLinkNodesFromCurrent(progress);
}

void FhPanoProjectController::slotLinkNodesSequential(FhProgressSPtr progress)
{
    linker()->slotLinkNodesSequential(progress);
}

void FhPanoProjectController::slotLinkNodesSpanningTree(FhProgressSPtr progress)
{
    linker()->slotLinkNodesSpanningTree(progress);
}

// As above, the floorplan forms without a progress hand on a null one; the floorplan id is passed
// through unchecked.
void FhPanoProjectController::slotLinkNodesCompleteFloorplan(QString floorplanId)
{
    slotLinkNodesCompleteFloorplan(floorplanId, FhProgressSPtr());
}

void FhPanoProjectController::slotLinkNodesFromCurrentFloorplan(QString floorplanId)
{
    slotLinkNodesFromCurrentFloorplan(floorplanId, FhProgressSPtr());
}

void FhPanoProjectController::slotLinkNodesSequentialFloorplan(QString floorplanId)
{
    slotLinkNodesSequentialFloorplan(floorplanId, FhProgressSPtr());
}

void FhPanoProjectController::slotLinkNodesSpanningTreeFloorplan(QString floorplanId)
{
    slotLinkNodesSpanningTreeFloorplan(floorplanId, FhProgressSPtr());
}

void FhPanoProjectController::slotLinkNodesCompleteFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    linker()->slotLinkNodesCompleteFloorplan(floorplanId, progress);
}

void FhPanoProjectController::slotLinkNodesFromCurrentFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    linker()->slotLinkNodesFromCurrentFloorplan(floorplanId, progress);
}

void FhPanoProjectController::slotLinkNodesSequentialFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    linker()->slotLinkNodesSequentialFloorplan(floorplanId, progress);
}

void FhPanoProjectController::slotLinkNodesSpanningTreeFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    linker()->slotLinkNodesSpanningTreeFloorplan(floorplanId, progress);
}

void FhPanoProjectController::slotLinkNodesOnFloorplan(const FhLinkMarker *sourceMarker,
                                                       const FhLinkMarker *targetMarker)
{
    // The markers are passed on as plain pointers and not kept here, so they need to stay valid
    // only as far as the linker uses them.
    linker()->slotLinkNodesOnFloorplan(sourceMarker, targetMarker);
}

void FhPanoProjectController::slotLinkNodesOnMap(const FhLinkMarker *sourceNode, const FhLinkMarker *targetNode)
{
    linker()->slotLinkNodesOnMap(sourceNode, targetNode);
}

void FhPanoProjectController::slotRemoveLinkFromFloorplan(QString sourceNodeId, FhPanoramaElement *hotspot)
{
    linker()->slotRemoveLinkFromFloorplan(sourceNodeId, hotspot);
}

void FhPanoProjectController::slotRemoveLinks()
{
    linker()->slotRemoveLinks();
}

// ---- forwards to the edit classes ----------------------------------------------------

// FhNodeListEdits

void FhPanoProjectController::slotPanoSelectedId(QString id)
{
    // From here on the slots add nothing of their own: no macro, no check and no undo text. A
    // change in behaviour belongs in the edit class that is called.
    m_nodeListEdits->slotPanoSelectedId(id);
}

// FhElementEdits

void FhPanoProjectController::slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoEl)
{
    // The element is handed on as a plain pointer; the controller neither keeps nor deletes it.
    m_elementEdits->slotCreatePanoramaElement(node, text, panoEl);
}

void FhPanoProjectController::slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoEl, bool openProperties)
{
    // Each overload calls the one with the same arguments in the edit class, so what happens when
    // openProperties is not given is decided there.
    m_elementEdits->slotCreatePanoramaElement(node, text, panoEl, openProperties);
}

void FhPanoProjectController::slotDeletePanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoEl)
{
    m_elementEdits->slotDeletePanoramaElement(node, text, panoEl);
}

void FhPanoProjectController::slotModifyPanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoElOld, FhPanoramaElement *panoElNew,
                                                        PanoramaElementProperty panoElProp)
{
    // The old and the new element are both passed through, in this order; exchanging them would
    // reverse the edit.
    m_elementEdits->slotModifyPanoramaElement(node, text, panoElOld, panoElNew, panoElProp);
}

// FhPropertyEdits

void FhPanoProjectController::slotModifyInput(FhPanoramaNodeSPtr node, FhPanoInput *editedInput,
                                              PanoInputProperty editedProperty, QString text)
{
    // The edited values and the code of the property that was changed travel together, so a caller
    // has to keep the two in agreement.
    m_propertyEdits->slotModifyInput(node, editedInput, editedProperty, text);
}

void FhPanoProjectController::slotModifyViewingParameters(FhPanoramaNodeSPtr node,
                                                          FhViewingParameters *editedViewingParameters,
                                                          ViewingParametersProperty vpProp, QString text)
{
    m_propertyEdits->slotModifyViewingParameters(node, editedViewingParameters, vpProp, text);
}

// FhMapEdits

void FhPanoProjectController::slotPutNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y)
{
    m_mapEdits->slotPutNodeOnFloorplan(nodeId, floorplanId, x, y);
}

void FhPanoProjectController::slotRemoveNodeFromFloorplan(QString nodeId, QString floorplanId)
{
    m_mapEdits->slotRemoveNodeFromFloorplan(nodeId, floorplanId);
}

void FhPanoProjectController::slotSetNodeAutoPlaceOnFloorplan(QString nodeId, QString floorplanId, bool autoPlace)
{
    m_mapEdits->slotSetNodeAutoPlaceOnFloorplan(nodeId, floorplanId, autoPlace);
}

// FhAnimationEdits

int FhPanoProjectController::getTimeFromSRTTimecode(QString timecode)
{
    // This calls a static function, so the conversion depends on the text alone and not on the
    // project or on an open animation.
    return FhAnimationEdits::getTimeFromSRTTimecode(timecode);
}

QMap<QAction *, int> &FhPanoProjectController::fillAdditionalTrackMenu(QMap<QAction *, int> &result,
                                                                       HlvConfigPanoramaAnimationClip *clip)
{
    return m_animationEdits->fillAdditionalTrackMenu(result, clip);
}

QList<QAction *> FhPanoProjectController::sortActionsByText(QMap<QAction *, int> actions)
{
    return FhAnimationEdits::sortActionsByText(actions);
}

void FhPanoProjectController::slotAnimationCreateClip(QString nodeId, QString clipTitle, AnimationType animationType,
                                                      QString animationTitle, bool flyIn, bool videoPano,
                                                      int videoPanoDuration)
{
    m_animationEdits->slotAnimationCreateClip(nodeId, clipTitle, animationType, animationTitle, flyIn, videoPano,
                                              videoPanoDuration);
}

void FhPanoProjectController::slotAnimationEditAdditionalTrack(QString nodeId, QString clipTitle,
                                                               QString oldVariableName, QString newTrackTitle,
                                                               QString newVariableName)
{
    m_animationEdits->slotAnimationEditAdditionalTrack(nodeId, clipTitle, oldVariableName, newTrackTitle,
                                                       newVariableName);
}

// FhProjectMerge

// FhCustomPropertyEdits

// FhElementClipboard

void FhPanoProjectController::slotCopyElements(QList<FhPanoramaElement *> elements, FhPanoramaNodeSPtr copyNode)
{
    m_elementClipboard->slotCopyElements(elements, copyNode);
}

void FhPanoProjectController::slotPasteElements(FhPanoramaNodeList nodes)
{
    // The paste overloads also go to their counterparts one by one. The values used for a missing
    // position, pan or tilt are chosen in the clipboard class, and no defaults are filled in here.
    m_elementClipboard->slotPasteElements(nodes);
}

void FhPanoProjectController::slotPasteElements(FhPanoramaNodeList nodes, bool usePos)
{
    m_elementClipboard->slotPasteElements(nodes, usePos);
}

void FhPanoProjectController::slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan)
{
    m_elementClipboard->slotPasteElements(nodes, usePos, pan);
}

void FhPanoProjectController::slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan, double tilt)
{
    m_elementClipboard->slotPasteElements(nodes, usePos, pan, tilt);
}

// FhVideoFrames

QString FhPanoProjectController::videoFrameFileName(const QString &videoFileName)
{
    // The frame helpers are called on the class and not through m_videoFrames, so no state of that
    // object takes part in the result.
    return FhVideoFrames::videoFrameFileName(videoFileName);
}

QString FhPanoProjectController::ffmpegPositionText(double timeMs)
{
    return FhVideoFrames::ffmpegPositionText(timeMs);
}

QStringList FhPanoProjectController::ffmpegFrameArguments(const QString &videoFileName, double timeMs,
                                                          const QString &frameFile)
{
    return FhVideoFrames::ffmpegFrameArguments(videoFileName, timeMs, frameFile);
}

bool FhPanoProjectController::writePlaceholderFrame(const QString &frameFile)
{
    // The result is returned as it is; no message is shown here, so the caller has to look at it.
    return FhVideoFrames::writePlaceholderFrame(frameFile);
}

// FhStreetViewEdits

double FhPanoProjectController::wrappedLinkPan(double degrees)
{
    return FhStreetViewEdits::wrappedLinkPan(degrees);
}

// FhNodeImport

bool FhPanoProjectController::isVideo3x2(const QString &videoFileName)
{
    // The answer rests on the file name passed in, not on the current node, so it can be asked
    // before a video has been added to the project.
    return FhNodeImport::isVideo3x2(videoFileName);
}
