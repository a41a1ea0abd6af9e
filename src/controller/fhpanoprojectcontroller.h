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

    // The kinds of edit, each a class of its own that pushes on this
    // controller's undo stack: a caller holds the one whose edit it makes.
    FhNodeListEdits &nodeListEdits() { return *m_nodeListEdits; }
    FhElementEdits &elementEdits() { return *m_elementEdits; }
    FhPropertyEdits &propertyEdits() { return *m_propertyEdits; }
    FhMapEdits &mapEdits() { return *m_mapEdits; }
    FhAnimationEdits &animationEdits() { return *m_animationEdits; }
    FhProjectMerge &projectMerge() { return *m_projectMerge; }
    FhCustomPropertyEdits &customPropertyEdits() { return *m_customPropertyEdits; }
    FhElementClipboard &elementClipboard() { return *m_elementClipboard; }
    FhVideoFrames &videoFrames() { return *m_videoFrames; }
    FhStreetViewEdits &streetViewEdits() { return *m_streetViewEdits; }
    FhNodeImport &nodeImport() { return *m_nodeImport; }

    // Linking.
    void ensureAutomaticLinking();
    FhPanoLinker *linker();

    // ---- video frames, links, tracks ----
    // True for a 3:2 cube-strip video (frame size read from the container).
    static bool isVideo3x2(const QString &videoFileName);
    // "<base>-NN.tif" beside the video, the first that does not exist.
    static QString videoFrameFileName(const QString &videoFileName);
    // "mm:ss.zzz" of a position in milliseconds.
    static QString ffmpegPositionText(double timeMs);
    static QStringList ffmpegFrameArguments(const QString &videoFileName, double timeMs, const QString &frameFile);
    static bool writePlaceholderFrame(const QString &frameFile);

    // Pan of a link: north offset plus bearing, wrapped into (-180, 180].
    static double wrappedLinkPan(double degrees);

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

    // The slots below are connected to signals; they forward to the edit
    // classes above, which every direct caller holds instead.
    // Node list.
    void slotPanoSelectedId(QString id);

    // Panorama elements.
    void slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl);
    void slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl,
                                   bool openProperties);
    void slotDeletePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl);
    void slotModifyPanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoElOld,
                                   FhPanoramaElement *panoElNew, PanoramaElementProperty panoElProp);

    // Node and project properties.
    void slotModifyInput(FhPanoramaNodeSPtr node, FhPanoInput *editedInput, PanoInputProperty editedProperty,
                         QString text);
    void slotModifyViewingParameters(FhPanoramaNodeSPtr node, FhViewingParameters *editedViewingParameters,
                                     ViewingParametersProperty vpProp, QString text);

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

    // Clipboard, floor plans, animation.
    void slotCopyElements(QList<FhPanoramaElement *> elements, FhPanoramaNodeSPtr copyNode);
    void slotPasteElements(FhPanoramaNodeList nodes);
    void slotPasteElements(FhPanoramaNodeList nodes, bool usePos);
    void slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan);
    void slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan, double tilt);

    void slotPutNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y);
    void slotRemoveNodeFromFloorplan(QString nodeId, QString floorplanId);
    void slotSetNodeAutoPlaceOnFloorplan(QString nodeId, QString floorplanId, bool autoPlace);

    void slotAnimationCreateClip(QString nodeId, QString clipTitle, AnimationType animationType, QString animationTitle,
                                 bool flyIn = false, bool videoPano = false, int videoPanoDuration = 0);
    void slotAnimationEditAdditionalTrack(QString nodeId, QString clipTitle, QString oldVariableName,
                                          QString newTrackTitle, QString newVariableName);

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
    // The kinds of edit, each a class of its own.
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
