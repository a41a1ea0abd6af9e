#pragma once
// HlvPanoramaProject: the open project. Owns the project document (through
// FhProject), the ordered node list with its id table, the master node and the
// shared editing state (current, start and highlighted node, active element,
// output, animation and clip, the editor view's pan/tilt/fov). Its signals are
// the project change bus: panels, docks and the viewer learn of every change
// only through them. GUI thread only.
//
// Ownership: the node list and the master hold the nodes strongly; current,
// start and highlighted node are weak. Node views handed to the project
// without a QObject parent become children of the project.

#include "fhpanoramanode.h"
#include "fhproject.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "hlvprojectdiskrecord.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>
#include <memory>

#include <functional>

struct FhXmlReadError;
class FhPanoramaElement;
class FhPanoramaElementClip;
class FhPanoramaProjectFilter;
class FhLoadThreadWork;
class HlvConfigPanorama;
class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaAnimationSequenceElement;
class HlvConfigPanoramaCustomProperty;
class HlvConfigPanoramaFloorplanItem;
class HlvConfigPanoramaOutputHtmlCss;
class HlvConfigPanoramaOutputItem;
class HlvConfigPanoramaProjectSettings;
class HlvProjectReader;
class HlvProjectWriter;
class QWidget;

class HlvPanoramaProject;
using HlvPanoramaProjectSPtr = QSharedPointer<HlvPanoramaProject>;

// What a stored file name names, for whoever maps every stored name.
enum class HlvStoredFile { Panorama, Patch, Media, Skin, VrSkin, OutputAsset };
// Given what a name names and the name as stored, the name to store.
using HlvStoredFileMap = std::function<QString(HlvStoredFile kind, const QString &stored)>;

// The project's text kept outside its document (an undo step's), with the
// project file its names are relative to: only the project reads it, and
// brings its names back rebased onto the file it has then.
class HlvProjectSnapshot
{
public:
    bool isEmpty() const { return m_text.isEmpty(); }

private:
    friend class HlvProjectWriter;
    QString m_text;
    QString m_fileName;
};

class HlvPanoramaProject : public FhProject
{
    Q_OBJECT
public:
    HlvPanoramaProject();
    ~HlvPanoramaProject() override;

    // ---- base operations overridden here --------------------------------
    // The base folder follows from the project file (or the input folder of
    // an unsaved project), so setting it does nothing.
    void setBasePath(const QString &path) override;
    // Node and project placeholders, then the base expansion.
    QString expandVariables(const QString &text) override;
    QString expandPlaceholders(const QString &text) override;
    QString variableValue(const QString &name) override;

    // ---- node list and lookup --------------------------------------------
    // Creates the node for an existing panorama view, appends it to the list
    // and the id table and emits nodeAdded. The document is not touched.
    FhPanoramaNodeSPtr addNode(HlvConfigPanorama *view);
    // A node of this project for a view, connected to the project's emit
    // slots but in no list (the reader makes the master node with it).
    FhPanoramaNodeSPtr newNodeForView(HlvConfigPanorama *view);
    bool removeNodeAt(int index, bool force = false);
    bool removeNode(FhPanoramaNodeSPtr node, bool force = false);
    bool moveNode(int index, FhPanoramaNodeSPtr node, bool after);
    // Both nodes must be in the list of a tour; false otherwise.
    bool swapNodes(FhPanoramaNodeSPtr nodeA, FhPanoramaNodeSPtr nodeB);
    bool replaceNode(FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr newNode);
    void reserveNodes(int count);
    FhPanoramaNodeList nodeList() const { return m_nodes; }
    FhPanoramaNodeList allNodes() const;
    QSet<FhPanoramaNodeSPtr> nodeSet() const;
    int nodeCount() const { return int(m_nodes.size()); }
    // The index must be valid.
    FhPanoramaNodeSPtr nodeAt(int index) const { return m_nodes.at(index); }
    int indexOfNode(const FhPanoramaNodeSPtr &node) const;
    int indexOfNode(const FhPanoramaNode *node) const;
    int nodeIndexById(const QString &id) const;
    // "master" or an empty id gives the master node; "{id}" is unwrapped first.
    FhPanoramaNodeSPtr nodeById(const QString &id) const;
    FhPanoramaNodeSPtr masterNode() const { return m_masterNode; }
    void setMasterNode(FhPanoramaNodeSPtr node) { m_masterNode = node; }
    bool isTour() const { return !m_tourElement.isNull(); }
    QDomElement tourElement() const { return m_tourElement; }
    void setTourElement(const QDomElement &element) { m_tourElement = element; }
    QDomElement masterPanoramaElement() const { return m_masterElement; }
    void setMasterPanoramaElement(const QDomElement &element) { m_masterElement = element; }
    // The next free id of the form "node%1".
    QString newNodeId();
    // Makes the next newNodeId() scan the ids again.
    void resetNextNodeNumber() { m_nextNodeNumber = -1; }
    FhPanoramaNodeSPtr nodeByStreetviewPhotoId(const QString &photoId) const;

    // ---- current, start and highlighted node, selection -----------------
    FhPanoramaNodeSPtr currentNode() const { return m_currentNode.toStrongRef(); }
    QString currentNodeId() const;
    // -1 none, -2 the master node; returns the current node afterwards.
    FhPanoramaNodeSPtr setCurrentNodeIndex(int index);
    FhPanoramaNodeSPtr setCurrentNode(FhPanoramaNodeSPtr node);
    FhPanoramaNodeSPtr setCurrentNodeById(const QString &id);
    // The start node when set and alive, else the first node, else null.
    FhPanoramaNodeSPtr startNode() const;
    FhPanoramaNodeSPtr setStartNode(FhPanoramaNodeSPtr node);
    // Makes the node at the index (null for an invalid index) the start node
    // and records its id in the tour's "start" element (emptied for none).
    FhPanoramaNodeSPtr writeStartNode(int index);
    FhPanoramaNodeSPtr highlightNode() const { return m_highlightNode.toStrongRef(); }
    void setHighlightNode(FhPanoramaNodeSPtr node);
    void deselectAllNodes();
    FhPanoramaNodeList selectedNodes() const;
    int selectedNodeCount() const;

    // ---- active element, output, clip, animation and map ----------------
    FhPanoramaElement *activePanoramaElement() const;
    void setActivePanoramaElement(FhPanoramaElement *element, bool activatePanel);
    QPointer<HlvConfigPanoramaOutputItem> activeOutput() const { return m_activeOutput; }
    void setActiveOutput(QPointer<HlvConfigPanoramaOutputItem> output, bool activatePanel);
    void activateClip(const QString &nodeId, const QString &title);
    void setActiveMap(const QString &mapId, bool activatePanel);
    FhPanoramaElementClip *currentClip() const { return m_currentClip; }
    void setCurrentClip(const QString &title);
    HlvConfigPanoramaAnimation *activeAnimation() const { return m_activeAnimation; }
    void setActiveAnimation(const QString &title);
    HlvConfigPanoramaAnimationSequenceElement *activeAnimationSequenceClip() const { return m_activeSequenceElement; }
    void setActiveAnimationSequenceClip(HlvConfigPanoramaAnimationSequenceElement *element);

    // ---- editor view state ------------------------------------------------
    double currentPan() const { return m_currentPan; }
    double currentTilt() const { return m_currentTilt; }
    double currentFov() const { return m_currentFov; }
    void setCurrentView(double pan, double tilt, double fov);
    void moveCurrentView(double pan, double tilt, double fov);
    double currentAspectRatio() const { return m_currentAspectRatio; }
    void setCurrentAspectRatio(float aspect);
    int currentProjection() const { return m_currentProjection; }
    void setCurrentProjection(int projection, bool easeIn);
    int fovMode() const { return m_fovMode; }
    void setFovMode(int mode);
    double horizontalFov() const;
    double verticalFov() const;

    // ---- links and export names -------------------------------------------
    void updateConnections();
    // Unique export base names, numbered afresh on every call so that the
    // same project always yields the same names.
    void updateNodeBaseNames();
    int incomingLinkCount(const QString &nodeId) const { return incomingLinkCounts.value(nodeId); }

    // ---- master-node lookups ----------------------------------------------
    QString fhcloudId() const;
    QString fhcloudAccountId() const;
    void setFhcloudId(const QString &id, const QString &account);
    HlvConfigPanoramaFloorplanItem *floorplanById(const QString &id) const;
    HlvConfigPanoramaCustomProperty *customPropertyByName(const QString &name) const;
    HlvConfigPanoramaProjectSettings *projectSettings() const;
    // Folder of the start node's input file, else the current node's.
    QString inputFolder(bool expand) const;

    // ---- plain state for the views ----------------------------------------
    bool isImageLoadingSuspended() const { return m_imageLoadingSuspended; }
    void setImageLoadingSuspended(bool suspended) { m_imageLoadingSuspended = suspended; }
    bool loadImagesImmediately() const { return m_loadImagesImmediately; }
    bool cacheUnloadImages() const { return m_cacheUnloadImages; }
    bool hasUnsavedChanges() const { return m_unsavedChanges; }
    void setUnsavedChanges(bool unsaved) { m_unsavedChanges = unsaved; }
    QStringList changedInputNodeIds() const { return m_changedInputNodeIds; }
    // Appends the id unless it is listed already (a node's input changed).
    void addChangedInputNodeId(const QString &id);
    void clearChangedInputNodeIds() { m_changedInputNodeIds.clear(); }
    FhPanoramaProjectFilter *filter() const { return m_filter; }
    FhLoadThreadWork *loadQueue() const { return m_loadQueue; }

    // Node id -> number of hotspots linking to it; rebuilt by updateConnections.
    QHash<QString, int> incomingLinkCounts;
    // While set, updateConnections does nothing (bulk edits set it).
    bool ignoreConnectionUpdates = false;

    // --- project file, tags and filter ---
    // Reads the file and parses it; on success sets the file name (fileNameToSet
    // empty: fileName, "*": none, else fileNameToSet). 0 or a parser code;
    // -1 when the file cannot be opened. A failed open leaves the project as it was.
    int open(const QString &fileName, FhProgressSPtr progress, const QString &fileNameToSet) override;
    // Parses the text into a new document and, only when it is a project,
    // replaces the project's document, nodes and master with it and migrates
    // what earlier revisions wrote. 0, -2 not well-formed, -3 no
    // "halvoraconfig" root, -4 no master panorama.
    int loadProjectXml(const QString &xmlText, FhProgressSPtr progress);
    // The document the reader parsed becomes the project: its nodes and
    // master replace the project's (loadProjectXml's codes but -2); what
    // earlier revisions wrote is brought up to date.
    int adoptProjectDocument(HlvProjectReader &reader, FhProgressSPtr progress);
    // Loads the text as open() loads a file and names the project fileName:
    // everything that follows the project (docks, panels) sees it opened,
    // not only its document replaced. A project put back after other work
    // in the same project (a batch run) comes back this way.
    int reopenProjectXml(const QString &xmlText, const QString &fileName, FhProgressSPtr progress);
    // The sentence of a parse error: "Error: %1\nLine %2, Column %3", or
    // "Error: %1" when the message names its line itself.
    static QString parseErrorText(const FhXmlReadError &error);
    // Empties the load queue and the node list, emitting nodeDeleted per node.
    void clearNodes();
    // The new-project template of the resources.
    static QString newProjectTemplatePath();

    // Write-back, root attributes, beforeSave, then the document text.
    QString projectToString();
    // Copies of the project's XML held outside its document keep the names
    // of the project file they were taken under; brought back, their names
    // go the one road Save As takes, from that file to the project's file
    // now. restoreSnapshot loads the text (as loadProjectXml, same codes).
    HlvProjectSnapshot snapshot();
    int restoreSnapshot(const HlvProjectSnapshot &snapshot, FhProgressSPtr progress);
    // A node made from such a copy: its names from takenUnder onto the project's file.
    void rebaseNodeNames(const FhPanoramaNodeSPtr &node, const QString &takenUnder);
    // An output's view held outside the document (removed, or replaced by
    // an edit): its names from takenUnder onto the project's file, as Save
    // As takes the outputs in the document.
    void rebaseOutputNames(HlvConfigPanoramaOutputItem *item, const QString &takenUnder);
    // An element held outside its node names its files absolutely; put back,
    // relative to the project's file as the rest of the node.
    void makeElementFilenamesAbsoluteOrRelative(const FhPanoramaNodeSPtr &node, FhPanoramaElement *element,
                                                bool absolute);
    // Every file name the nodes and the master store (inputs, cube faces,
    // videos, patches, hotspot files and images, media, masks, floor plans,
    // node and project sounds with their alternatives, skins, output assets),
    // each once, through map: what it returns is stored. The runtime elements
    // are written back first.
    void mapStoredFilenames(const HlvStoredFileMap &map);
    // One stored name so: absolute, or relative to the project's file (one
    // with a placeholder or a URL in its folder stays as it is).
    QString storedFilename(const QString &name, bool absolute);
    // The same written to a file (replaced only once fully written); 0 or -1.
    int writeProjectFile(const QString &fileName);
    // Whether the file at fileName holds something else than this project
    // last read there or wrote there (false for a file it never read).
    bool fileChangedOnDisk(const QString &fileName) const;
    // The digest of what this project's own file held when it was last read
    // or written there; empty when not known.
    QByteArray readDigest() const;
    // Recovered work of fileName, whose file held readDigest when the work
    // was last read or written (empty: not known, so any file there by now
    // counts as changed): a save over it asks unless it holds that still.
    void takeRecoveredBase(const QString &fileName, const QByteArray &readDigest);
    // The digest fileChangedOnDisk() compares, of a file's bytes.
    static QByteArray fileContentDigest(const QByteArray &bytes);
    static QByteArray fileContentDigest(const QString &fileName);
    // "The project file '%1' was changed on disk since ..." as asked.
    static QString changedOnDiskText(const QString &fileName);
    // What the last write had to change for the file to read back: the
    // sentence for the characters a file cannot hold, empty for none.
    QString lastWriteChanges() const;
    // The project written to another file (a template, the default project)
    // through a copy of its own, its names rebased onto that file; change,
    // when given, edits the copy first. This project keeps its document, file
    // and unsaved state; the copy's messages come out of this project. 0 or
    // the code of the failed step.
    int writeCopy(const QString &fileName, const std::function<void(HlvPanoramaProject &)> &change = {});
    // Relocates file names to the new file (empty: the current one) and writes
    // it. On failure the file name and the file names stay as they were.
    int save(const QString &newFileName, FhProgressSPtr progress) override;
    void writeElementsToConfig();
    // A single-panorama project becomes a tour; false when nothing was done.
    bool convertToTour(bool convertToMaster);
    FhPanoramaNodeSPtr createNode(bool emitNodelistChanged = true);
    FhPanoramaNodeSPtr insertNode(QDomNode panoramaElement, int index);
    FhPanoramaNodeSPtr insertNodeAt(HlvConfigPanorama *view, int index);

    QString basePath(bool absolute) override;
    QString projectBaseName(bool withPath) override;
    bool isEmpty() override;
    // The start node in its start view (the base's blank picture without nodes).
    QImage previewImage(int width, int height, FhProgressSPtr progress = FhProgressSPtr()) override;
    void setFileName(const QString &name) override;

    // The tour's background sound as a medium owned by the project; null when
    // the project settings hold none. A pointer it gave stays valid for the
    // project's life, whatever later calls return.
    FhPanoramaElementPinnedMedia *backgroundSoundElement();
    // "FloorPlan01"/"Map01", ...: an id no floor plan of the master has.
    QString uniqueMapId(bool floorPlan) const;

    // User tags of all nodes, each once, in node order.
    QStringList allTags() const;
    // Tags of the master's floor plan images, each once.
    QStringList floorplanTags() const;
    QStringList mutedTags() const;
    void setTagMuted(const QString &tag, bool mute);
    // The automatic tags that are not muted, in table order.
    QStringList unmutedAutoTags() const;
    QVariantMap exportAutoTags() const;
    // --- end of project file, tags and filter ---

signals:
    void nodelistChanged();
    void beforeCurrentNodeChanged();
    void afterCurrentNodeChanged();
    void highlightNodeChanged();
    void nodeAdded(FhPanoramaNodeSPtr node);
    void nodeDeleted(FhPanoramaNodeSPtr node);
    void nodeInserted(FhPanoramaNodeSPtr node, int index);
    void nodeSelectionChanged();
    void nodeInputReplaced(FhPanoramaNodeSPtr node);
    void nodeMoved(FhPanoramaNodeSPtr node, int index, bool after);
    void nodesSwapped(FhPanoramaNodeSPtr nodeA, FhPanoramaNodeSPtr nodeB);
    void nodeReplaced(FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr newNode);
    void nodeMetaDataReady(FhPanoramaNodeSPtr node);
    void startNodeChanged(FhPanoramaNodeSPtr node);
    void userdataUpdated(FhPanoramaNodeSPtr node);
    void viewingParametersChanged();
    void tourPixelsChanged();
    void connectionsChanged();
    void levelingChanged();
    void useAltitudeChanged();
    void projectSettingsChanged();
    void fovModeChanged();
    void currentViewChanged(double pan, double tilt, double fov);
    void currentViewMoved(double pan, double tilt, double fov);
    void currentAspectRatioChanged(float aspect);
    void currentProjectionChanged(Projection projection, bool easeIn);
    void activePanoramaElementChanged(FhPanoramaElement *activeElement, bool activatePanel);
    void activePanoramaElementEdited();
    void activeOutputChanged(QPointer<HlvConfigPanoramaOutputItem> activeOutput, bool activatePanel);
    void activeOutputEdited();
    void outputCreated(QPointer<HlvConfigPanoramaOutputItem> newOutput);
    void panoramaProjectFilenameChanged();
    void panoramaProjectInitialized();
    void panoramaProjectSaved();
    void basePathChanged();
    void panoramaElementAdded();
    void panoramaElementRemoved();
    void floorplanUndoRedo();
    void nodePreviewUpdated(FhPanoramaNode *node);
    void tagColorsChanged();
    void mutedTagsChanged();
    void outputSkinsChanged();
    void activeMapEdited();
    void streetviewDataChanged();
    void animationChanged();
    void activeAnimationChanged();
    void animationUpdateClips();
    void activeAnimationSequenceClipChanged();
    void tagsUpdated();
    void inputTypeChanged(HlvConfigPanoramaInput::InputType inputType);
    void repaintThumbnails();
    void showErrorMessage(QString msg, bool critical);
    void pointHotspotNewAnimPos(QString hotspotId, double pan, double tilt);
    void beforeSave();
    void afterLoad();
    void newSkinEditorWindow(bool newWindow);
    void translationsFolderCreated(QString path);
    void supportPackage(QWidget *parent, HlvPanoramaProjectSPtr project);
    void fhcloudIdChanged(QString id, QString account);

public slots:
    // Reports nodeById(nodeId): "master" and "" the master, unknown ids null.
    void emitUserdataUpdated(QString nodeId);
    void emitViewingParametersChanged();
    void emitBasePathChanged();
    void emitPanoramaElementAdded();
    void emitPanoramaElementRemoved();
    void emitNodeMetaDataReady(FhPanoramaNodeSPtr node);
    void emitNodeSelectionChanged();
    void emitTourPixelsChanged();
    void emitNodeInputReplaced(FhPanoramaNodeSPtr node);
    void emitPanoramaProjectInitialized();
    void emitFloorplanUndoRedo();
    void emitNodePreviewUpdated(FhPanoramaNode *node);
    void emitTagColorsChanged();
    void emitMutedTagsChanged();
    void emitOutputSkinsChanged();
    void emitActiveOutputEdited();
    void emitOutputCreated(QPointer<HlvConfigPanoramaOutputItem> newOutput);
    void emitActiveMapEdited();
    void emitStreetviewDataChanged();
    void emitAnimationChanged();
    void emitAnimationUpdateClips();
    void emitTagsUpdated();
    void emitRepaintThumbnails();
    void emitLevelingChanged();
    void emitUseAltitudeChanged();
    void emitProjectSettingsChanged();
    void emitInputTypeChanged(HlvConfigPanoramaInput::InputType inputType);
    void emitPointHotspotNewAnimPos(QString hotspotId, double pan, double tilt);
    // --- project file slots ---
    // The outputs' configuration and page names made relative to the project
    // file (one far outside its folder stays absolute).
    void makeOutputFilenamesRelative();
    void makeFilenamesAbsoluteOrRelative(FhPanoramaNodeSPtr node, bool absolute);
    // --- end of project file slots ---
    void emitNewSkinEditorWindow(bool v);
    void emitTranslationsFolderCreated(QString path);
    void emitSupportPackage(QWidget *parent, HlvPanoramaProjectSPtr project);

private:
    // The file this project last read or wrote, with what it held then:
    // handed only to the project's reader and writer.
    HlvProjectDiskRecord m_disk;

    // Where the node image load queue joins in: dropping a removed node from
    // the waiting queue and moving the current node to its front.
    void dequeueNodeImage(const FhPanoramaNodeSPtr &node);
    void prioritizeNodeImage(const FhPanoramaNodeSPtr &node);
    // The "panorama" element of a node in the document (tour or root element).
    QDomElement nodeElement(const FhPanoramaNodeSPtr &node) const;
    // Index rule shared by removal of the current and of the start node.
    static int neighbourIndex(int index, int count);
    // A node filed under the empty id gets a new one, in its view and the table.
    void giveNewNodeId(const FhPanoramaNodeSPtr &node);

    FhPanoramaNodeWPtr m_currentNode;
    FhPanoramaNodeSPtr m_masterNode;
    FhPanoramaNodeWPtr m_startNode;
    FhPanoramaNodeWPtr m_highlightNode;
    int m_fovMode = 2;
    double m_currentFov = 100.0;
    QDomElement m_masterElement;
    QDomElement m_tourElement;
    FhPanoramaNodeList m_nodes;
    QHash<QString, FhPanoramaNodeSPtr> m_nodeTable;
    QPointer<FhPanoramaElement> m_activeElement;
    FhPanoramaElementClip *m_currentClip = nullptr;
    QPointer<HlvConfigPanoramaOutputItem> m_activeOutput;
    FhLoadThreadWork *m_loadQueue = nullptr;
    bool m_imageLoadingSuspended = false;
    bool m_loadImagesImmediately = true;
    bool m_cacheUnloadImages = false;
    HlvConfigPanoramaAnimation *m_activeAnimation = nullptr;
    HlvConfigPanoramaAnimationSequenceElement *m_activeSequenceElement = nullptr;
    std::unique_ptr<FhPanoramaElementPinnedMedia> m_backgroundSoundElement;
    FhPanoramaProjectFilter *m_filter = nullptr;
    double m_currentPan = 0.0;
    double m_currentTilt = 0.0;
    double m_currentAspectRatio = 0.0;
    int m_currentProjection = 0;
    QStringList m_changedInputNodeIds;
    bool m_unsavedChanges = false;
    int m_nextNodeNumber = -1;
};
