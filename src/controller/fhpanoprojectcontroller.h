#pragma once
// FhPanoProjectController: the one writer of a tour project. It owns the
// project and its undo stack; every edit of the user interface goes through
// one of its slots, which builds one undo command (or one macro of them)
// with a translated text and pushes it. Views learn of the changes only from
// the project's signals. Each kind of edit is a class of its own
// (FhNodeListEdits, FhElementEdits, FhPropertyEdits, FhMapEdits,
// FhAnimationEdits, FhProjectMerge, FhCustomPropertyEdits, FhElementClipboard,
// FhStreetViewEdits, FhNodeImport, FhVideoFrames) that pushes through push();
// the slots here forward to it.
// Linking work is delegated to an FhPanoLinker that shares the undo stack.
// Boxes go through FhAsker, file dialogs through FhProjectFileDialog, the
// frame extraction dialog through FhFrameExtractionWait, whose handlers pick
// the window; the controller knows no widget. GUI thread only.

#include "fhenumtables.h"
#include "fhkeyframe.h"
#include "fhpanolinker.h"
#include "fhpanoramaelement.h"
#include "fhprogress.h"
#include "fhpropertycodes.h"
#include "hlvpanoramaproject.h"

#include <QDomNode>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QUndoStack>
#include <QString>
#include <functional>
#include <memory>

class FhMap;
class FhNodeListEdits;
class FhElementEdits;
class FhPropertyEdits;
class FhMapEdits;
class FhAnimationEdits;
class FhProjectMerge;
class FhCustomPropertyEdits;
class FhElementClipboard;
class FhVideoFrames;
class FhStreetViewEdits;
class FhNodeImport;
class FhPanoInput;
class FhPanoramaElement;
class FhPanoramaElementHotspot;
class FhPanoramaElementPinnedMedia;
class FhProjectSettings;
class FhUserdata;
class FhViewingParameters;
class HlvConfigPanoramaOutputItem;
struct FhFloorplanGeoReference;
class FhPanoramaElementPointHotspot;
class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaAnimationClip;
class HlvConfigPanoramaFloorplanItem;
class HlvConfigPanoramaStreetviewLevel;
class QAction;
class QUndoCommand;

class FhPanoProjectController : public QObject
{
    Q_OBJECT
public:
    explicit FhPanoProjectController(QObject *parent = nullptr);
    ~FhPanoProjectController() override;

    HlvPanoramaProjectSPtr project() const { return m_project; }
    QUndoStack *undoStack() const { return m_undoStack.data(); }
    QString ffmpegPath() const;
    QProcess *ffmpegProcess() const;

    // Changes the undo stack does not record (set by the window after an open).
    bool hasUnsavedChanges() const { return m_unsavedChanges; }
    void setUnsavedChanges(bool unsaved) { m_unsavedChanges = unsaved; }

    bool isSaved() const;
    bool isProjectUntouched() const;

    // Project files.
    static constexpr int MaxRecentFiles = 20;
    void addRecentFile(const QString &fileName);
    QString askSaveFileName(const QString &caption);
    bool saveAs();
    bool save();

    // Node list.
    void removeOneNode(FhPanoramaNodeSPtr node);
    void selectNode(FhPanoramaNodeSPtr node);

    // Copy to tour nodes: the scope question, the target question and the report.
    bool confirmCopyToTour(const FhPanoramaNodeList &selection, bool *selectedOnly);
    bool askCopyTarget(bool *cancelled);
    void showCopiedMessage(bool selectedOnly, const QString &what, bool plural);
    void showCopyReport(const QString &text);

    // Linking.
    void ensureAutomaticLinking();
    FhPanoLinker *linker();

    // ---- nodes from files, video frames, merging, tracks ----
    // Adds or fills one node per file in one undo step; the node of the last
    // file handled, null when none was.
    FhPanoramaNodeSPtr addNodesFromFiles(QStringList files, FhProgressSPtr progress, bool fromViewer);
    void addNodesFromPaths(QString folder, FhProgressSPtr progress);
    QStringList collectDroppedImageFiles(QString folder);
    void prepareVideoPanorama(QString &fileName, QString &videoFileName, bool &isVideo3x2);
    // FhNodeImport::givePostersToVideoNodes.
    int givePostersToVideoNodes();
    // True for a 3:2 cube-strip video (frame size read from the container).
    static bool isVideo3x2(const QString &videoFileName);

    // Writes one frame of the video beside it as a TIFF (or the placeholder
    // when FFmpeg is missing, fails or is cancelled); empty when not even the
    // placeholder could be written.
    QString extractVideoFrame(QString videoFileName, double timeMs);
    // "<base>-NN.tif" beside the video, the first that does not exist.
    static QString videoFrameFileName(const QString &videoFileName);
    // "mm:ss.zzz" of a position in milliseconds.
    static QString ffmpegPositionText(double timeMs);
    static QStringList ffmpegFrameArguments(const QString &videoFileName, double timeMs, const QString &frameFile);
    static bool writePlaceholderFrame(const QString &frameFile);

    void addProject(FhProgressSPtr progress, QString fileName);

    FhPanoramaElementPointHotspot *findLinkHotspot(FhPanoramaNodeSPtr from, FhPanoramaNodeSPtr to);
    FhPanoramaElementHotspot *linkDownloadedStreetViewPhotos(FhPanoramaNodeSPtr from, FhPanoramaNodeSPtr to);
    // Pan of a link: north offset plus bearing, wrapped into (-180, 180].
    static double wrappedLinkPan(double degrees);

    void checkRemoveCustomProperty(QString nodeId, QString clipTitle, QString variableName);

    static int getTimeFromSRTTimecode(QString timecode);
    QMap<QAction *, int> &fillAdditionalTrackMenu(QMap<QAction *, int> &result, HlvConfigPanoramaAnimationClip *clip);
    static QList<QAction *> sortActionsByText(QMap<QAction *, int> actions);

signals:
    void signalOpenProperties();
    void signalRecentFilesChanged();
    void signalShowErrorMessage(QString msg, bool critical);

public slots:
    // Undo stack frame.
    void slotBeginUndoMacro(QString text);
    void slotEndUndoMacro();
    void slotAddUndoDummy(QString text);
    void slotIgnoreConnectionUpdates(bool ignore);
    void slotEmitShowErrorMessage(QString msg, bool critical);
    void clearUndoStack();
    void slotProjectChanged();
    void cleanUndoStack();

    // Node list.
    void slotRemoveNode(FhPanoramaNodeSPtr node);
    void slotRemoveSelectedNodes();
    void slotRearrangeNodes(FhPanoramaNodeSPtr targetNode, bool after);
    void slotSortNodes(FhPanoramaNodeList nodes, UserdataProperty sortCriterion);
    void slotSetStartPano(FhPanoramaNodeSPtr node);
    void slotEditMasterNode();
    void slotConvertToTour(bool convertToMaster);
    void slotPanoSelectedId(QString id);
    void slotSetFhcloudId(QString newFhcloudId, QString newAccountId);

    // Tags.
    void slotAssignTagColor(QString tag, QString color);
    void slotAssignTagSymbol(QString tag, QString symbol, QString color);
    void slotExportAutoTag(QString tag, QString exportTitle);
    void slotMuteTag(QString tag, bool mute);
    void slotRemoveTagFromProject(QString tag);
    void slotRenameTag(QString oldName, QString newName);

    // Panorama elements.
    void slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl);
    void slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl,
                                   bool openProperties);
    void slotDeletePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl);
    void slotModifyPanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoElOld,
                                   FhPanoramaElement *panoElNew, PanoramaElementProperty panoElProp);
    void slotRearrangePanoramaElements(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *rearrangeEl,
                                       int newIndex);

    // Node and project properties.
    void slotModifyInput(FhPanoramaNodeSPtr node, FhPanoInput *editedInput, PanoInputProperty editedProperty,
                         QString text);
    void slotModifyInputSet(FhPanoramaNodeSPtr node, FhPanoInput *editedInput,
                            PanoInputPropertySet editedProperties, QString text);
    void slotModifyViewingParameters(FhPanoramaNodeSPtr node, FhViewingParameters *editedViewingParameters,
                                     ViewingParametersProperty vpProp, QString text);
    void slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata);
    void slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata, QString text);
    void slotModifyProjectSettings(FhProjectSettings *modifiedSettings);
    void slotModifyProjectBgSound(FhPanoramaElementPinnedMedia *modifiedBgSound, QString text,
                                  PanoramaElementProperty editedProp);

    // Copy to tour nodes.
    void slotCopyViewingParameterToTourNodes(FhPanoramaNodeSPtr node, FhViewingParameters *copyViewingParameters,
                                             ViewingParametersProperty vpProp, QString text);
    void slotCopyInputParameterToTourNodes(FhPanoramaNodeSPtr node, FhPanoInput *copyInputParameters,
                                           PanoInputProperty inputProp, QString text);
    void slotCopyUserdataToTourNodes(FhPanoramaNodeSPtr node, FhUserdata *copyUserdata,
                                     UserdataProperty userdataProp, QString text);
    void slotCopyBGSoundToTourNodes(FhPanoramaNodeSPtr node);
    void slotCopyBGSoundLevelToTourNodes(FhPanoramaNodeSPtr node);
    void slotCopyHotspotTarget(FhPanoramaElementHotspot *pointHs);
    void slotCustomPropertiesCopyUserdataCustomPropToTour(QString varName, QString value);

    // Outputs.
    void slotCreateOutput(HlvConfigPanoramaOutputItem *outputConfig, QDomNode node, QString text);
    void slotDeleteOutput(HlvConfigPanoramaOutputItem *outputConfig, QString text);
    void slotModifyOutput(HlvConfigPanoramaOutputItem *outputConfig, HlvConfigPanoramaOutputItem *modifiedOutputConfig,
                          int editedProperty, QString text);

    // Linking.
    void slotLinkNodesComplete();
    void slotLinkNodesComplete(FhProgressSPtr progress);
    void slotLinkNodesFromCurrent();
    void slotLinkNodesFromCurrent(FhProgressSPtr progress);
    void slotLinkNodesSequential();
    void slotLinkNodesSequential(FhProgressSPtr progress);
    void slotLinkNodesSpanningTree();
    void slotLinkNodesSpanningTree(FhProgressSPtr progress);
    void slotLinkNodesCompleteFloorplan(QString floorplanId);
    void slotLinkNodesCompleteFloorplan(QString floorplanId, FhProgressSPtr progress);
    void slotLinkNodesFromCurrentFloorplan(QString floorplanId);
    void slotLinkNodesFromCurrentFloorplan(QString floorplanId, FhProgressSPtr progress);
    void slotLinkNodesSequentialFloorplan(QString floorplanId);
    void slotLinkNodesSequentialFloorplan(QString floorplanId, FhProgressSPtr progress);
    void slotLinkNodesSpanningTreeFloorplan(QString floorplanId);
    void slotLinkNodesSpanningTreeFloorplan(QString floorplanId, FhProgressSPtr progress);
    void slotLinkNodesOnFloorplan(const FhLinkMarker *sourceMarker, const FhLinkMarker *targetMarker);
    void slotLinkNodesOnMap(const FhLinkMarker *sourceNode, const FhLinkMarker *targetNode);
    void slotRemoveLinkFromFloorplan(QString sourceNodeId, FhPanoramaElement *hotspot);
    void slotRemoveLinks();

    // ---- nodes from files, clipboard, custom properties, Street View, maps, animation ----
    void slotAddNode();
    void slotAddNode(FhPanoramaNodeSPtr newNode);
    void slotAddNode(FhPanoramaNodeSPtr newNode, QString filename);
    void slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename);
    void slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename, bool isVideo3x2);
    void slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename, bool isVideo3x2,
                     bool replaceInput);

    void slotCopyElements(QList<FhPanoramaElement *> elements, FhPanoramaNodeSPtr copyNode);
    void slotPasteElements(FhPanoramaNodeList nodes);
    void slotPasteElements(FhPanoramaNodeList nodes, bool usePos);
    void slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan);
    void slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan, double tilt);

    void slotCustomPropertiesAddProp(QString varName, int varType, QString description, int propType,
                                     QString defaultValue);
    void slotCustomPropertiesModifyProp(QString varName, QString newDescription, QString newDefaultValue,
                                        bool description);
    void slotCustomPropertiesModifyUserdataCustomProp(QString nodeId, QString varName, QString value);
    void slotCustomPropertiesDeleteProp(QString varName);

    void slotStreetviewAddPlaceId(FhPanoramaNodeSPtr node, QString placeId, QString placeTitle);
    void slotStreetviewAddReplacePlaceId(FhPanoramaNodeSPtr node, QString placeId, QString placeTitle);
    void slotStreetviewRemovePlaceId(FhPanoramaNodeSPtr node, QString placeId);
    void slotStreetviewChangePlaceId(FhPanoramaNodeSPtr node, QString oldPlaceId, QString newPlaceId);
    void slotStreetviewRearrangePlaceId(FhPanoramaNodeSPtr node, int oldIndex, int newIndex);
    void slotStreetviewAddExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId);
    void slotStreetviewModifyExternalLink(FhPanoramaNodeSPtr node, QString oldExternalPhotoId,
                                          QString newExternalPhotoId);
    void slotStreetviewRemoveExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId);
    void slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId);
    void slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId, double panOffset);
    void slotStreetviewSetGoogleAccount(QString newAccountId);
    void slotStreetviewAddLevel(QString tag, QString title, double levelIndex);
    void slotStreetviewModifyLevel(QString oldTag, QString tag, QString title, double levelIndex);
    void slotStreetviewRemoveLevel(HlvConfigPanoramaStreetviewLevel *levelCfg);

    void slotAddFloorplan(QString url, QString id);
    void slotAddMap(QString id, MapProvider mapProvider, MapStyle mapStyle);
    void slotRemoveFloorplan(QString id);
    void slotPutNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y);
    void slotMoveNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y);
    void slotRemoveNodeFromFloorplan(QString nodeId, QString floorplanId);
    void slotSetNodeAutoPlaceOnFloorplan(QString nodeId, QString floorplanId, bool autoPlace);
    void slotModifyFloorplan(HlvConfigPanoramaFloorplanItem *floorplanItem, FhMap *modifiedMap, int modifiedProp,
                             QString text);
    void slotSetNodeLatLngFromFloorplanPos(HlvConfigPanoramaFloorplanItem *floorplanItem, QString nodeId, double x,
                                           double y);
    void slotCopyFloorplanGeoref(HlvConfigPanoramaFloorplanItem *floorplanItem);
    void slotCopyFloorplanGeoref(HlvConfigPanoramaFloorplanItem *floorplanItem, bool noGui);

    void slotAnimationAddAnimation(QString animTitle);
    void slotAnimationModifyAnimation(QString oldAnimTitle, QString newAnimTitle);
    void slotAnimationRemoveAnimation(QString animTitle);
    void slotAnimationAddSequenceElement(QString animTitle, QString nodeId, QString clipTitle,
                                         TransitionType transitionType);
    void slotAnimationRearrangeSequenceElement(QString animTitle, int oldIndex, int newIndex);
    void slotAnimationRemoveSequenceElement(QString animTitle, int index);
    void slotAnimationCreateClip(QString nodeId, QString clipTitle, AnimationType animationType,
                                 QString animationTitle, bool flyIn = false, bool videoPano = false,
                                 int videoPanoDuration = 0);
    void slotAnimationDuplicateClip(QString nodeId, QString clipTitle, QString newClipTitle, QString animationTitle);
    void slotAnimationModifyClip(QString nodeId, QString oldTitle, QString newTitle, AnimationType newAnimType,
                                 bool loop);
    void slotAnimationRemoveClip(QString nodeId, QString clipTitle);
    void slotAnimationChangeClipLength(QString nodeId, QString clipTitle, int length);
    void slotAnimationCreateKeyframe(QString nodeId, QString clipTitle, FhKeyframe *keyframe, bool emitSignal = true);
    void slotAnimationModifyKeyframe(QString modTitle, QString nodeId, QString clipTitle, FhKeyframe *keyframeOld,
                                     FhKeyframe *keyframeNew, bool emitSignal = true);
    void slotAnimationDeleteKeyframe(QString nodeId, QString clipTitle, FhKeyframe *keyframe);
    void slotAnimationAddAdditionalTrack(QString nodeId, QString clipTitle, QString trackTitle, QString variableName,
                                         int variableType);
    void slotAnimationEditAdditionalTrack(QString nodeId, QString clipTitle, QString oldVariableName,
                                          QString newTrackTitle, QString newVariableName);
    void slotAnimationRemoveAdditionalTrack(QString nodeId, QString clipTitle, QString variableName);
    void slotModifyAnimation(HlvConfigPanoramaAnimation *animation, HlvConfigPanoramaAnimation *oldAnimation);
    void slotAnimationCreateKeyframesFromSRTFile(QString nodeId, QString clipTitle, QString variableName,
                                                 QString srtFilename);

public:
    // Sets the text and pushes; a command for a stack that is gone is deleted.
    // The edit classes push through here.
    void push(QUndoCommand *command, const QString &text = QString());

private:
    // With a new name the project moves its relative file names to that file's folder.
    int writeAndMark(const QString &newFileName = QString());

    HlvPanoramaProjectSPtr m_project;
    QPointer<QUndoStack> m_undoStack;
    // Created on first use; shares the undo stack and holds the linking object.
    std::unique_ptr<FhPanoLinker> m_linker;
    bool m_unsavedChanges = false;
    // The kinds of edit, each a class of its own; the slots above forward to them.
    std::unique_ptr<FhNodeListEdits> m_nodeListEdits;
    std::unique_ptr<FhElementEdits> m_elementEdits;
    std::unique_ptr<FhPropertyEdits> m_propertyEdits;
    std::unique_ptr<FhMapEdits> m_mapEdits;
    std::unique_ptr<FhAnimationEdits> m_animationEdits;
    std::unique_ptr<FhProjectMerge> m_projectMerge;
    std::unique_ptr<FhCustomPropertyEdits> m_customPropertyEdits;
    std::unique_ptr<FhElementClipboard> m_elementClipboard;
    std::unique_ptr<FhVideoFrames> m_videoFrames;
    std::unique_ptr<FhStreetViewEdits> m_streetViewEdits;
    std::unique_ptr<FhNodeImport> m_nodeImport;
};

using FhPanoProjectControllerSPtr = QSharedPointer<FhPanoProjectController>;
