#pragma once
// FhPanoramaNode: the runtime object of one tour node (also of the master
// node). Its settings live in the project document behind its view
// HlvConfigPanorama; the node adds what the document does not hold: the
// panorama image, a load progress sink, the runtime copies of its elements,
// link counts, change times and cached texts. Created and owned by the
// project; handed around as FhPanoramaNodeSPtr. The node neither owns nor
// deletes its view. Elements built by the node are its QObject children and
// go with it; the list itself never deletes an element it drops.

#include "fhgeoposition.h"
#include "fhprogress.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

class FhPanoramaElement;
class FhPanoramaElementMap;
class FhPanoramaElementPinnedMedia;
class HlvConfigPanorama;
class HlvPanorama;
class HlvPanoramaProject;

class FhPanoramaNode;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;
using FhPanoramaNodeWPtr = QWeakPointer<FhPanoramaNode>;
using FhPanoramaNodeList = QList<FhPanoramaNodeSPtr>;

class FhPanoramaNode : public QObject
{
    Q_OBJECT
public:
    // User data field codes of userdataField() and userdataValue().
    enum UserdataField : int {
        FieldTitle = 0, FieldDescription = 1, FieldAuthor = 2, FieldDateTime = 3, FieldCopyright = 4,
        FieldSource = 5, FieldInformation = 6, FieldComment = 7, FieldLatitude = 8, FieldLongitude = 9,
        FieldAltitude = 10, FieldCustomNodeId = 11, FieldTags = 13,
    };

    // Without view and project (default construction of the meta-type system).
    FhPanoramaNode();
    FhPanoramaNode(HlvConfigPanorama *view, HlvPanoramaProject *project);
    ~FhPanoramaNode() override;

    // Null once the view no longer exists.
    HlvConfigPanorama *config() const;
    HlvPanoramaProject *project() const { return m_project; }
    // The view's "id" (cached once non-empty); "?" without view.
    QString nodeId() const;
    bool isMaster() const;
    bool isRemoved() const { return m_removed; }
    void setRemoved(bool removed) { m_removed = removed; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isImageNull() const;
    // The view's "pannorth" (pan angle of north, degrees); 0 without view.
    double panNorth() const;
    // The same for a node that may be null (0 then).
    static double panNorthOf(const FhPanoramaNodeSPtr &node) { return node ? node->panNorth() : 0.0; }
    // The same for a view that may be null.
    static double panNorthOf(const HlvConfigPanorama *view);

    // User title, else the input base name, else "Master Node" or "Node";
    // node placeholders expanded; cut to maxLength when that is above 0.
    QString nodeTitle(int maxLength = 0) const;
    // The input file (front face of a cube-face input), resolved by the project.
    QString inputFilename(bool expandUserPlaceholders) const;
    // The same name as the project stores it, unresolved.
    QString storedInputFilename() const;
    // Every input file the node names, resolved: the six faces (those named)
    // of a cube-face input, else the one input file; none without a name.
    QStringList inputFilenames(bool expandUserPlaceholders) const;
    QString inputFolder(bool expandUserPlaceholders) const;
    // Input file name without suffix, cube-face suffix, dots and trailing "_".
    QString inputFileBaseName(bool withPath) const;
    // The name written by the project, else inputFileBaseName(false).
    QString exportBaseName() const;
    void setExportBaseName(const QString &name) { m_exportBaseName = name; }
    // The face files of every cube-face naming scheme the name fits, six per
    // scheme in face order; schemes with a missing face are left out when
    // requireExisting is set.
    QStringList cubeFaceFilenames(const QString &fileName, bool requireExisting) const;

    FhGeoPosition geoLocation() const;
    bool hasGeoLocation() const;
    bool hasGeoLinks() const;
    bool isLevelled() const;
    QString streetviewPhotoId() const;

    QString userdataField(int code) const;
    // The field, else the master node's; expanded when asked.
    QString userdataValue(int code, bool expand) const;

    // Placeholders.
    void expandUserdata();
    QString expandFilename(const QString &name, bool expandUserPlaceholders) const;
    // Include directives and user text to HTML, then the placeholders.
    QString expandVariables(const QString &text) const;
    // The node's and the project's placeholders alone, for file names: no
    // Markdown and no include directives, so no file is read.
    QString expandPlaceholders(const QString &text) const;
    QString expandIncludeDirectives(const QString &text) const;
    QString expandNodePlaceholders(const QString &text) const;
    QString placeholderValue(const QString &name) const;
    // The words of a field ("title"), and of the field of this node (or of
    // the master node, which it falls back on) that holds `text`, for a
    // refusal to name; else the text's beginning and the node.
    static QString userdataFieldName(int code);
    QString describeText(const QString &text) const;

    // Copies position, view, texts, tags and levelling from the input image's metadata.
    void importImageMetadata();
    bool reloadInputImage(FhProgressSPtr progress);
    void buildElements(const QString &nodeId);
    void markInputChanged();

    // Runtime state read and written by the project, the load thread and the panels.
    FhProgressSPtr progress() const { return m_progress; }
    QSharedPointer<HlvPanorama> panorama() const { return m_panorama; }
    QList<FhPanoramaElement *> &elements() { return m_elements; }
    const QList<FhPanoramaElement *> &elements() const { return m_elements; }
    int idNumber() const { return m_idNumber; }
    void setIdNumber(int number) { m_idNumber = number; }
    int inLinkCount() const { return m_inLinkCount; }
    void setInLinkCount(int count) { m_inLinkCount = count; }
    int outLinkCount() const { return m_outLinkCount; }
    void setOutLinkCount(int count) { m_outLinkCount = count; }
    QDateTime inputFileTime() const { return m_inputFileTime; }
    void setInputFileTime(const QDateTime &time) { m_inputFileTime = time; }
    QDateTime loadStartTime() const { return m_loadStartTime; }
    void setLoadStartTime(const QDateTime &time) { m_loadStartTime = time; }
    QDateTime elementChangeTime() const { return m_elementChangeTime; }
    void setElementChangeTime(const QDateTime &time) { m_elementChangeTime = time; }
    QDateTime patchTime() const { return m_patchTime; }
    void setPatchTime(const QDateTime &time) { m_patchTime = time; }
    QMap<QString, QDateTime> &patchSourceTimes() { return m_patchSourceTimes; }
    // What the last painting of the patches said of those it could not read.
    QStringList patchFailures() const { return m_patchFailures; }
    void setPatchFailures(const QStringList &texts) { m_patchFailures = texts; }
    // Forgets the cached id (the view's id was written).
    void resetCachedId() { m_cachedId.clear(); }

    // --- panorama elements and tags ---
    // An id for a new element of a PanoramaElementKind, unique among the
    // node's hotspots (kinds 2, 3) or pinned elements (4 to 9); empty otherwise.
    QString uniqueElementName(int kind) const;
    // "Clip01", "Clip02", ... : the first title no clip of the node has.
    QString uniqueClipTitle() const;
    bool isClipTitleFree(const QString &title) const;
    bool isAnimationTitleFree(const QString &title) const;
    // The first map element with this id; null when none.
    FhPanoramaElementMap *mapElementById(const QString &id) const;
    // The first medium with id "_background" at pan -1 and tilt -1, any kind.
    FhPanoramaElementPinnedMedia *backgroundSoundElement() const;
    // Patches of the node, plus those of the master for a tour node.
    int patchCount() const;
    // Records that the elements changed now.
    void touchElements();
    // Writes patches, hotspots, media and lens flares back into fresh child
    // elements of the view, in element list order. Clips and maps are not.
    void writeElementsToConfig();

    // User tags as the user data view keeps them; empty without view.
    QStringList tags() const;
    // Adds the name of the folder holding fileName as a user tag.
    void addFolderTag(const QString &fileName);
    // "#hasGps", "#noTitle", ... derived from the node's state, unless muted.
    QStringList autoTags() const;
    // Tags of the floor plans the node is placed on.
    QStringList floorplanTags() const;
    // User, automatic and floor plan tags, each once.
    QStringList allTags() const;
    // --- end of panorama elements and tags ---

public slots:
    virtual QString basePath(bool absolute);
    virtual QString relativeFilename(QString path);
    void emitImageUpdated();
    void emitPreviewUpdated();
    void emitTitleUpdated();
    void emitTagsUpdated();
    void emitLocationUpdated();
    void emitUserdataUpdated();
    void emitCustomNodeIdUpdated();

signals:
    void imageUpdated();
    void previewUpdated(FhPanoramaNode *node);
    void titleUpdated();
    void tagsUpdated();
    void locationUpdated();
    void customNodeIdUpdated();
    void userdataUpdated(QString id);

private:
    HlvPanoramaProject *m_project = nullptr;
    QString m_exportBaseName;
    FhProgressSPtr m_progress;
    mutable QString m_cachedId;
    int m_idNumber = -1;
    bool m_removed = false;
    QMap<QString, QDateTime> m_patchSourceTimes;
    QStringList m_patchFailures;
    QPointer<HlvConfigPanorama> m_config;
    QSharedPointer<HlvPanorama> m_panorama;
    QList<FhPanoramaElement *> m_elements;
    bool m_selected = false;
    int m_inLinkCount = 0;
    int m_outLinkCount = 0;
    QDateTime m_inputFileTime;
    QDateTime m_loadStartTime;
    QDateTime m_elementChangeTime;
    QDateTime m_patchTime;
};

// Compass direction from one node to another from their user data latitude
// and longitude: 0 north, east negative, west positive, in [-180, 180].
double nodeBearing(FhPanoramaNodeSPtr source, FhPanoramaNodeSPtr target);
// Angle above the horizon of the target as seen from the source, degrees;
// 0 unless both altitudes are known.
double nodeElevationAngle(FhPanoramaNodeSPtr source, FhPanoramaNodeSPtr target);
