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
const char projectSuffix[] = "hlvr";
} // namespace

FhPanoProjectController::FhPanoProjectController(QObject *parent)
    : QObject(parent)
{
    m_undoStack = new QUndoStack(this);
    m_project = HlvPanoramaProjectSPtr(new HlvPanoramaProject);
    connect(m_project.data(), &HlvPanoramaProject::showErrorMessage, this,
            &FhPanoProjectController::slotEmitShowErrorMessage);
    m_nodeListEdits = std::make_unique<FhNodeListEdits>(*this);
    m_elementEdits = std::make_unique<FhElementEdits>(*this);
    m_propertyEdits = std::make_unique<FhPropertyEdits>(*this);
    m_mapEdits = std::make_unique<FhMapEdits>(*this);
    m_animationEdits = std::make_unique<FhAnimationEdits>(*this);
    m_projectMerge = std::make_unique<FhProjectMerge>(*this);
    m_customPropertyEdits = std::make_unique<FhCustomPropertyEdits>(*this);
    m_elementClipboard = std::make_unique<FhElementClipboard>(*this);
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

void FhPanoProjectController::push(QUndoCommand *command, const QString &text)
{
    if (!m_undoStack) {
        delete command;
        return;
    }
    command->setText(text);
    m_undoStack->push(command);
}

bool FhPanoProjectController::isSaved() const
{
    return m_undoStack && m_undoStack->isClean() && !m_unsavedChanges;
}

bool FhPanoProjectController::isProjectUntouched() const
{
    if (m_undoStack && m_undoStack->count() != 0)
        return false;
    FhPanoramaNodeList nodes = m_project->allNodes();
    // A single panorama is its own master node.
    if (!m_project->isTour() && m_project->masterNode() && !nodes.contains(m_project->masterNode()))
        nodes.append(m_project->masterNode());
    for (const FhPanoramaNodeSPtr &node : nodes) {
        if (!node->isImageNull())
            return false;
    }
    return m_project->fileName().isEmpty();
}

// ---- undo stack frame ---------------------------------------------------------------

void FhPanoProjectController::slotBeginUndoMacro(QString text)
{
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
    push(new QUndoCommand, text);
}

void FhPanoProjectController::slotIgnoreConnectionUpdates(bool ignore)
{
    push(new ConnectionUpdatesCommand(m_project, ignore));
}

void FhPanoProjectController::slotEmitShowErrorMessage(QString msg, bool critical)
{
    emit signalShowErrorMessage(msg, critical);
}

void FhPanoProjectController::clearUndoStack()
{
    if (m_undoStack)
        m_undoStack->clear();
}

void FhPanoProjectController::slotProjectChanged()
{
    clearUndoStack();
}

void FhPanoProjectController::cleanUndoStack()
{
    if (m_undoStack)
        m_undoStack->setClean();
}

// ---- project files ------------------------------------------------------------------

void FhPanoProjectController::addRecentFile(const QString &fileName)
{
    FhControllerStore *store = FhControllerStore::installed();
    QStringList list = store ? store->recentFiles() : QStringList();
    if (fileName.startsWith(QLatin1String(":/")))
        return;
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
    emit signalRecentFilesChanged();
}

QString FhPanoProjectController::askSaveFileName(const QString &caption)
{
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
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + QLatin1String(projectSuffix);
    return fileName;
}

int FhPanoProjectController::writeAndMark(const QString &newFileName)
{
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
    if (fileName.isEmpty())
        return false;
    bool written = false;
    if (m_project->fileName().isEmpty()) {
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
    if (!m_project->fileName().isEmpty() && !m_project->hasUnsavedChanges())
        return writeAndMark() == 0;
    return saveAs();
}

// ---- linking --------------------------------------------------------------------------

FhPanoLinker *FhPanoProjectController::linker()
{
    if (!m_linker)
        m_linker = std::make_unique<FhPanoLinker>(m_project, m_undoStack.data());
    return m_linker.get();
}

void FhPanoProjectController::ensureAutomaticLinking()
{
    linker()->ensureAutomaticLinking();
}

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

void FhPanoProjectController::removeOneNode(FhPanoramaNodeSPtr node)
{
    m_nodeListEdits->removeOneNode(node);
}

void FhPanoProjectController::selectNode(FhPanoramaNodeSPtr node)
{
    m_nodeListEdits->selectNode(node);
}

void FhPanoProjectController::slotRemoveNode(FhPanoramaNodeSPtr node)
{
    m_nodeListEdits->slotRemoveNode(node);
}

void FhPanoProjectController::slotRemoveSelectedNodes()
{
    m_nodeListEdits->slotRemoveSelectedNodes();
}

void FhPanoProjectController::slotRearrangeNodes(FhPanoramaNodeSPtr targetNode, bool after)
{
    m_nodeListEdits->slotRearrangeNodes(targetNode, after);
}

void FhPanoProjectController::slotSortNodes(FhPanoramaNodeList nodes, UserdataProperty sortCriterion)
{
    m_nodeListEdits->slotSortNodes(nodes, sortCriterion);
}

void FhPanoProjectController::slotSetStartPano(FhPanoramaNodeSPtr node)
{
    m_nodeListEdits->slotSetStartPano(node);
}

void FhPanoProjectController::slotEditMasterNode()
{
    m_nodeListEdits->slotEditMasterNode();
}

void FhPanoProjectController::slotConvertToTour(bool convertToMaster)
{
    m_nodeListEdits->slotConvertToTour(convertToMaster);
}

void FhPanoProjectController::slotPanoSelectedId(QString id)
{
    m_nodeListEdits->slotPanoSelectedId(id);
}

void FhPanoProjectController::slotSetFhcloudId(QString newFhcloudId, QString newAccountId)
{
    m_nodeListEdits->slotSetFhcloudId(newFhcloudId, newAccountId);
}

void FhPanoProjectController::slotAssignTagColor(QString tag, QString color)
{
    m_nodeListEdits->slotAssignTagColor(tag, color);
}

void FhPanoProjectController::slotAssignTagSymbol(QString tag, QString symbol, QString color)
{
    m_nodeListEdits->slotAssignTagSymbol(tag, symbol, color);
}

void FhPanoProjectController::slotExportAutoTag(QString tag, QString exportTitle)
{
    m_nodeListEdits->slotExportAutoTag(tag, exportTitle);
}

void FhPanoProjectController::slotMuteTag(QString tag, bool mute)
{
    m_nodeListEdits->slotMuteTag(tag, mute);
}

void FhPanoProjectController::slotRemoveTagFromProject(QString tag)
{
    m_nodeListEdits->slotRemoveTagFromProject(tag);
}

void FhPanoProjectController::slotRenameTag(QString oldName, QString newName)
{
    m_nodeListEdits->slotRenameTag(oldName, newName);
}

// FhElementEdits

void FhPanoProjectController::slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoEl)
{
    m_elementEdits->slotCreatePanoramaElement(node, text, panoEl);
}

void FhPanoProjectController::slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoEl, bool openProperties)
{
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
    m_elementEdits->slotModifyPanoramaElement(node, text, panoElOld, panoElNew, panoElProp);
}

void FhPanoProjectController::slotRearrangePanoramaElements(FhPanoramaNodeSPtr node, QString text,
                                                            FhPanoramaElement *rearrangeEl, int newIndex)
{
    m_elementEdits->slotRearrangePanoramaElements(node, text, rearrangeEl, newIndex);
}

void FhPanoProjectController::slotCreateOutput(HlvConfigPanoramaOutputItem *outputConfig, QDomNode node, QString text)
{
    m_elementEdits->slotCreateOutput(outputConfig, node, text);
}

void FhPanoProjectController::slotDeleteOutput(HlvConfigPanoramaOutputItem *outputConfig, QString text)
{
    m_elementEdits->slotDeleteOutput(outputConfig, text);
}

void FhPanoProjectController::slotModifyOutput(HlvConfigPanoramaOutputItem *outputConfig,
                                               HlvConfigPanoramaOutputItem *modifiedOutputConfig, int editedProperty,
                                               QString text)
{
    m_elementEdits->slotModifyOutput(outputConfig, modifiedOutputConfig, editedProperty, text);
}

// FhPropertyEdits

bool FhPanoProjectController::confirmCopyToTour(const FhPanoramaNodeList &selection, bool *selectedOnly)
{
    return m_propertyEdits->confirmCopyToTour(selection, selectedOnly);
}

bool FhPanoProjectController::askCopyTarget(bool *cancelled)
{
    return m_propertyEdits->askCopyTarget(cancelled);
}

void FhPanoProjectController::showCopiedMessage(bool selectedOnly, const QString &what, bool plural)
{
    m_propertyEdits->showCopiedMessage(selectedOnly, what, plural);
}

void FhPanoProjectController::showCopyReport(const QString &text)
{
    m_propertyEdits->showCopyReport(text);
}

void FhPanoProjectController::slotModifyInput(FhPanoramaNodeSPtr node, FhPanoInput *editedInput,
                                              PanoInputProperty editedProperty, QString text)
{
    m_propertyEdits->slotModifyInput(node, editedInput, editedProperty, text);
}

void FhPanoProjectController::slotModifyInputSet(FhPanoramaNodeSPtr node, FhPanoInput *editedInput,
                                                 PanoInputPropertySet editedProperties, QString text)
{
    m_propertyEdits->slotModifyInputSet(node, editedInput, editedProperties, text);
}

void FhPanoProjectController::slotModifyViewingParameters(FhPanoramaNodeSPtr node,
                                                          FhViewingParameters *editedViewingParameters,
                                                          ViewingParametersProperty vpProp, QString text)
{
    m_propertyEdits->slotModifyViewingParameters(node, editedViewingParameters, vpProp, text);
}

void FhPanoProjectController::slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata)
{
    m_propertyEdits->slotModifyUserdata(node, editedUserdata);
}

void FhPanoProjectController::slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata, QString text)
{
    m_propertyEdits->slotModifyUserdata(node, editedUserdata, text);
}

void FhPanoProjectController::slotModifyProjectSettings(FhProjectSettings *modifiedSettings)
{
    m_propertyEdits->slotModifyProjectSettings(modifiedSettings);
}

void FhPanoProjectController::slotModifyProjectBgSound(FhPanoramaElementPinnedMedia *modifiedBgSound, QString text,
                                                       PanoramaElementProperty editedProp)
{
    m_propertyEdits->slotModifyProjectBgSound(modifiedBgSound, text, editedProp);
}

void FhPanoProjectController::slotCopyViewingParameterToTourNodes(FhPanoramaNodeSPtr node,
                                                                  FhViewingParameters *copyViewingParameters,
                                                                  ViewingParametersProperty vpProp, QString text)
{
    m_propertyEdits->slotCopyViewingParameterToTourNodes(node, copyViewingParameters, vpProp, text);
}

void FhPanoProjectController::slotCopyInputParameterToTourNodes(FhPanoramaNodeSPtr node,
                                                                FhPanoInput *copyInputParameters,
                                                                PanoInputProperty inputProp, QString text)
{
    m_propertyEdits->slotCopyInputParameterToTourNodes(node, copyInputParameters, inputProp, text);
}

void FhPanoProjectController::slotCopyUserdataToTourNodes(FhPanoramaNodeSPtr node, FhUserdata *copyUserdata,
                                                          UserdataProperty userdataProp, QString text)
{
    m_propertyEdits->slotCopyUserdataToTourNodes(node, copyUserdata, userdataProp, text);
}

void FhPanoProjectController::slotCopyBGSoundToTourNodes(FhPanoramaNodeSPtr node)
{
    m_propertyEdits->slotCopyBGSoundToTourNodes(node);
}

void FhPanoProjectController::slotCopyBGSoundLevelToTourNodes(FhPanoramaNodeSPtr node)
{
    m_propertyEdits->slotCopyBGSoundLevelToTourNodes(node);
}

void FhPanoProjectController::slotCopyHotspotTarget(FhPanoramaElementHotspot *pointHs)
{
    m_propertyEdits->slotCopyHotspotTarget(pointHs);
}

void FhPanoProjectController::slotCustomPropertiesCopyUserdataCustomPropToTour(QString varName, QString value)
{
    m_propertyEdits->slotCustomPropertiesCopyUserdataCustomPropToTour(varName, value);
}

// FhMapEdits

void FhPanoProjectController::slotAddFloorplan(QString url, QString id)
{
    m_mapEdits->slotAddFloorplan(url, id);
}

void FhPanoProjectController::slotAddMap(QString id, MapProvider mapProvider, MapStyle mapStyle)
{
    m_mapEdits->slotAddMap(id, mapProvider, mapStyle);
}

void FhPanoProjectController::slotRemoveFloorplan(QString id)
{
    m_mapEdits->slotRemoveFloorplan(id);
}

void FhPanoProjectController::slotPutNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y)
{
    m_mapEdits->slotPutNodeOnFloorplan(nodeId, floorplanId, x, y);
}

void FhPanoProjectController::slotMoveNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y)
{
    m_mapEdits->slotMoveNodeOnFloorplan(nodeId, floorplanId, x, y);
}

void FhPanoProjectController::slotRemoveNodeFromFloorplan(QString nodeId, QString floorplanId)
{
    m_mapEdits->slotRemoveNodeFromFloorplan(nodeId, floorplanId);
}

void FhPanoProjectController::slotSetNodeAutoPlaceOnFloorplan(QString nodeId, QString floorplanId, bool autoPlace)
{
    m_mapEdits->slotSetNodeAutoPlaceOnFloorplan(nodeId, floorplanId, autoPlace);
}

void FhPanoProjectController::slotModifyFloorplan(HlvConfigPanoramaFloorplanItem *floorplanItem, FhMap *modifiedMap,
                                                  int modifiedProp, QString text)
{
    m_mapEdits->slotModifyFloorplan(floorplanItem, modifiedMap, modifiedProp, text);
}

void FhPanoProjectController::slotSetNodeLatLngFromFloorplanPos(HlvConfigPanoramaFloorplanItem *floorplanItem,
                                                                QString nodeId, double x, double y)
{
    m_mapEdits->slotSetNodeLatLngFromFloorplanPos(floorplanItem, nodeId, x, y);
}

void FhPanoProjectController::slotCopyFloorplanGeoref(HlvConfigPanoramaFloorplanItem *floorplanItem)
{
    m_mapEdits->slotCopyFloorplanGeoref(floorplanItem);
}

void FhPanoProjectController::slotCopyFloorplanGeoref(HlvConfigPanoramaFloorplanItem *floorplanItem, bool noGui)
{
    m_mapEdits->slotCopyFloorplanGeoref(floorplanItem, noGui);
}

// FhAnimationEdits

int FhPanoProjectController::getTimeFromSRTTimecode(QString timecode)
{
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

void FhPanoProjectController::slotAnimationAddAnimation(QString animTitle)
{
    m_animationEdits->slotAnimationAddAnimation(animTitle);
}

void FhPanoProjectController::slotAnimationModifyAnimation(QString oldAnimTitle, QString newAnimTitle)
{
    m_animationEdits->slotAnimationModifyAnimation(oldAnimTitle, newAnimTitle);
}

void FhPanoProjectController::slotAnimationRemoveAnimation(QString animTitle)
{
    m_animationEdits->slotAnimationRemoveAnimation(animTitle);
}

void FhPanoProjectController::slotAnimationAddSequenceElement(QString animTitle, QString nodeId, QString clipTitle,
                                                              TransitionType transitionType)
{
    m_animationEdits->slotAnimationAddSequenceElement(animTitle, nodeId, clipTitle, transitionType);
}

void FhPanoProjectController::slotAnimationRearrangeSequenceElement(QString animTitle, int oldIndex, int newIndex)
{
    m_animationEdits->slotAnimationRearrangeSequenceElement(animTitle, oldIndex, newIndex);
}

void FhPanoProjectController::slotAnimationRemoveSequenceElement(QString animTitle, int index)
{
    m_animationEdits->slotAnimationRemoveSequenceElement(animTitle, index);
}

void FhPanoProjectController::slotAnimationCreateClip(QString nodeId, QString clipTitle, AnimationType animationType,
                                                      QString animationTitle, bool flyIn, bool videoPano,
                                                      int videoPanoDuration)
{
    m_animationEdits->slotAnimationCreateClip(nodeId, clipTitle, animationType, animationTitle, flyIn, videoPano,
                                              videoPanoDuration);
}

void FhPanoProjectController::slotAnimationDuplicateClip(QString nodeId, QString clipTitle, QString newClipTitle,
                                                         QString animationTitle)
{
    m_animationEdits->slotAnimationDuplicateClip(nodeId, clipTitle, newClipTitle, animationTitle);
}

void FhPanoProjectController::slotAnimationModifyClip(QString nodeId, QString oldTitle, QString newTitle,
                                                      AnimationType newAnimType, bool loop)
{
    m_animationEdits->slotAnimationModifyClip(nodeId, oldTitle, newTitle, newAnimType, loop);
}

void FhPanoProjectController::slotAnimationRemoveClip(QString nodeId, QString clipTitle)
{
    m_animationEdits->slotAnimationRemoveClip(nodeId, clipTitle);
}

void FhPanoProjectController::slotAnimationChangeClipLength(QString nodeId, QString clipTitle, int length)
{
    m_animationEdits->slotAnimationChangeClipLength(nodeId, clipTitle, length);
}

void FhPanoProjectController::slotAnimationCreateKeyframe(QString nodeId, QString clipTitle, FhKeyframe *keyframe,
                                                          bool emitSignal)
{
    m_animationEdits->slotAnimationCreateKeyframe(nodeId, clipTitle, keyframe, emitSignal);
}

void FhPanoProjectController::slotAnimationModifyKeyframe(QString modTitle, QString nodeId, QString clipTitle,
                                                          FhKeyframe *keyframeOld, FhKeyframe *keyframeNew,
                                                          bool emitSignal)
{
    m_animationEdits->slotAnimationModifyKeyframe(modTitle, nodeId, clipTitle, keyframeOld, keyframeNew, emitSignal);
}

void FhPanoProjectController::slotAnimationDeleteKeyframe(QString nodeId, QString clipTitle, FhKeyframe *keyframe)
{
    m_animationEdits->slotAnimationDeleteKeyframe(nodeId, clipTitle, keyframe);
}

void FhPanoProjectController::slotAnimationAddAdditionalTrack(QString nodeId, QString clipTitle, QString trackTitle,
                                                              QString variableName, int variableType)
{
    m_animationEdits->slotAnimationAddAdditionalTrack(nodeId, clipTitle, trackTitle, variableName, variableType);
}

void FhPanoProjectController::slotAnimationEditAdditionalTrack(QString nodeId, QString clipTitle,
                                                               QString oldVariableName, QString newTrackTitle,
                                                               QString newVariableName)
{
    m_animationEdits->slotAnimationEditAdditionalTrack(nodeId, clipTitle, oldVariableName, newTrackTitle,
                                                       newVariableName);
}

void FhPanoProjectController::slotAnimationRemoveAdditionalTrack(QString nodeId, QString clipTitle,
                                                                 QString variableName)
{
    m_animationEdits->slotAnimationRemoveAdditionalTrack(nodeId, clipTitle, variableName);
}

void FhPanoProjectController::slotModifyAnimation(HlvConfigPanoramaAnimation *animation,
                                                  HlvConfigPanoramaAnimation *oldAnimation)
{
    m_animationEdits->slotModifyAnimation(animation, oldAnimation);
}

void FhPanoProjectController::slotAnimationCreateKeyframesFromSRTFile(QString nodeId, QString clipTitle,
                                                                      QString variableName, QString srtFilename)
{
    m_animationEdits->slotAnimationCreateKeyframesFromSRTFile(nodeId, clipTitle, variableName, srtFilename);
}

// FhProjectMerge

void FhPanoProjectController::addProject(FhProgressSPtr progress, QString fileName)
{
    m_projectMerge->addProject(progress, fileName);
}

// FhCustomPropertyEdits

void FhPanoProjectController::checkRemoveCustomProperty(QString nodeId, QString clipTitle, QString variableName)
{
    m_customPropertyEdits->checkRemoveCustomProperty(nodeId, clipTitle, variableName);
}

void FhPanoProjectController::slotCustomPropertiesAddProp(QString varName, int varType, QString description,
                                                          int propType, QString defaultValue)
{
    m_customPropertyEdits->slotCustomPropertiesAddProp(varName, varType, description, propType, defaultValue);
}

void FhPanoProjectController::slotCustomPropertiesModifyProp(QString varName, QString newDescription,
                                                             QString newDefaultValue, bool description)
{
    m_customPropertyEdits->slotCustomPropertiesModifyProp(varName, newDescription, newDefaultValue, description);
}

void FhPanoProjectController::slotCustomPropertiesModifyUserdataCustomProp(QString nodeId, QString varName,
                                                                           QString value)
{
    m_customPropertyEdits->slotCustomPropertiesModifyUserdataCustomProp(nodeId, varName, value);
}

void FhPanoProjectController::slotCustomPropertiesDeleteProp(QString varName)
{
    m_customPropertyEdits->slotCustomPropertiesDeleteProp(varName);
}

// FhElementClipboard

void FhPanoProjectController::slotCopyElements(QList<FhPanoramaElement *> elements, FhPanoramaNodeSPtr copyNode)
{
    m_elementClipboard->slotCopyElements(elements, copyNode);
}

void FhPanoProjectController::slotPasteElements(FhPanoramaNodeList nodes)
{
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

QString FhPanoProjectController::ffmpegPath() const
{
    return m_videoFrames->ffmpegPath();
}

QProcess *FhPanoProjectController::ffmpegProcess() const
{
    return m_videoFrames->ffmpegProcess();
}

QString FhPanoProjectController::extractVideoFrame(QString videoFileName, double timeMs)
{
    return m_videoFrames->extractVideoFrame(videoFileName, timeMs);
}

QString FhPanoProjectController::videoFrameFileName(const QString &videoFileName)
{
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
    return FhVideoFrames::writePlaceholderFrame(frameFile);
}

// FhStreetViewEdits

FhPanoramaElementPointHotspot *FhPanoProjectController::findLinkHotspot(FhPanoramaNodeSPtr from, FhPanoramaNodeSPtr to)
{
    return m_streetViewEdits->findLinkHotspot(from, to);
}

FhPanoramaElementHotspot *FhPanoProjectController::linkDownloadedStreetViewPhotos(FhPanoramaNodeSPtr from,
                                                                                  FhPanoramaNodeSPtr to)
{
    return m_streetViewEdits->linkDownloadedStreetViewPhotos(from, to);
}

double FhPanoProjectController::wrappedLinkPan(double degrees)
{
    return FhStreetViewEdits::wrappedLinkPan(degrees);
}

void FhPanoProjectController::slotStreetviewAddPlaceId(FhPanoramaNodeSPtr node, QString placeId, QString placeTitle)
{
    m_streetViewEdits->slotStreetviewAddPlaceId(node, placeId, placeTitle);
}

void FhPanoProjectController::slotStreetviewAddReplacePlaceId(FhPanoramaNodeSPtr node, QString placeId,
                                                              QString placeTitle)
{
    m_streetViewEdits->slotStreetviewAddReplacePlaceId(node, placeId, placeTitle);
}

void FhPanoProjectController::slotStreetviewRemovePlaceId(FhPanoramaNodeSPtr node, QString placeId)
{
    m_streetViewEdits->slotStreetviewRemovePlaceId(node, placeId);
}

void FhPanoProjectController::slotStreetviewChangePlaceId(FhPanoramaNodeSPtr node, QString oldPlaceId,
                                                          QString newPlaceId)
{
    m_streetViewEdits->slotStreetviewChangePlaceId(node, oldPlaceId, newPlaceId);
}

void FhPanoProjectController::slotStreetviewRearrangePlaceId(FhPanoramaNodeSPtr node, int oldIndex, int newIndex)
{
    m_streetViewEdits->slotStreetviewRearrangePlaceId(node, oldIndex, newIndex);
}

void FhPanoProjectController::slotStreetviewAddExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId)
{
    m_streetViewEdits->slotStreetviewAddExternalLink(node, externalPhotoId);
}

void FhPanoProjectController::slotStreetviewModifyExternalLink(FhPanoramaNodeSPtr node, QString oldExternalPhotoId,
                                                               QString newExternalPhotoId)
{
    m_streetViewEdits->slotStreetviewModifyExternalLink(node, oldExternalPhotoId, newExternalPhotoId);
}

void FhPanoProjectController::slotStreetviewRemoveExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId)
{
    m_streetViewEdits->slotStreetviewRemoveExternalLink(node, externalPhotoId);
}

void FhPanoProjectController::slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId)
{
    m_streetViewEdits->slotStreetviewSetPhotoId(node, newPhotoId);
}

void FhPanoProjectController::slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId, double panOffset)
{
    m_streetViewEdits->slotStreetviewSetPhotoId(node, newPhotoId, panOffset);
}

void FhPanoProjectController::slotStreetviewSetGoogleAccount(QString newAccountId)
{
    m_streetViewEdits->slotStreetviewSetGoogleAccount(newAccountId);
}

void FhPanoProjectController::slotStreetviewAddLevel(QString tag, QString title, double levelIndex)
{
    m_streetViewEdits->slotStreetviewAddLevel(tag, title, levelIndex);
}

void FhPanoProjectController::slotStreetviewModifyLevel(QString oldTag, QString tag, QString title, double levelIndex)
{
    m_streetViewEdits->slotStreetviewModifyLevel(oldTag, tag, title, levelIndex);
}

void FhPanoProjectController::slotStreetviewRemoveLevel(HlvConfigPanoramaStreetviewLevel *levelCfg)
{
    m_streetViewEdits->slotStreetviewRemoveLevel(levelCfg);
}

// FhNodeImport

FhPanoramaNodeSPtr FhPanoProjectController::addNodesFromFiles(QStringList files, FhProgressSPtr progress,
                                                              bool fromViewer)
{
    return m_nodeImport->addNodesFromFiles(files, progress, fromViewer);
}

void FhPanoProjectController::addNodesFromPaths(QString folder, FhProgressSPtr progress)
{
    m_nodeImport->addNodesFromPaths(folder, progress);
}

QStringList FhPanoProjectController::collectDroppedImageFiles(QString folder)
{
    return m_nodeImport->collectDroppedImageFiles(folder);
}

void FhPanoProjectController::prepareVideoPanorama(QString &fileName, QString &videoFileName, bool &isVideo3x2)
{
    m_nodeImport->prepareVideoPanorama(fileName, videoFileName, isVideo3x2);
}

int FhPanoProjectController::givePostersToVideoNodes()
{
    return m_nodeImport->givePostersToVideoNodes();
}

bool FhPanoProjectController::isVideo3x2(const QString &videoFileName)
{
    return FhNodeImport::isVideo3x2(videoFileName);
}

void FhPanoProjectController::slotAddNode()
{
    m_nodeImport->slotAddNode();
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode)
{
    m_nodeImport->slotAddNode(newNode);
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename)
{
    m_nodeImport->slotAddNode(newNode, filename);
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename)
{
    m_nodeImport->slotAddNode(newNode, filename, videoFilename);
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename,
                                          bool isVideo3x2)
{
    m_nodeImport->slotAddNode(newNode, filename, videoFilename, isVideo3x2);
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename,
                                          bool isVideo3x2, bool replaceInput)
{
    m_nodeImport->slotAddNode(newNode, filename, videoFilename, isVideo3x2, replaceInput);
}
