#pragma once
// Base of the runtime copies of what is placed on a tour node (patches,
// hotspots, pinned media, lens flares, maps, clips). A node holds its elements
// in its element list; panels and undo commands own the copies they make.

#include <QObject>
#include <functional>
#include <QSharedPointer>
#include <QString>

class QFrame;
class HlvPanoramaProject;
using HlvPanoramaProjectSPtr = QSharedPointer<HlvPanoramaProject>;

// The kind code of a runtime element. There is no 7.
enum PanoramaElementKind : int {
    PanoramaElementNone = 0,
    PanoramaElementPatch = 1,
    PanoramaElementPointHotspot = 2,
    PanoramaElementPolyHotspot = 3,
    PanoramaElementSound = 4,
    PanoramaElementImage = 5,
    PanoramaElementVideo = 6,
    PanoramaElementWebElement = 8,
    PanoramaElementLensflare = 9,
    PanoramaElementMap = 10,
    PanoramaElementClip = 11,
};

class FhPanoramaElement : public QObject
{
    Q_OBJECT
public:
    FhPanoramaElement();
    // Abstract: only the element kinds are made.
    ~FhPanoramaElement() override = 0;

    virtual int elementKind() const;
    // A new tool-tip frame describing the element, owned by the caller. The
    // model has no widgets: the frame comes from the builder the window
    // libraries install (none without one).
    virtual QFrame *infoWidget(HlvPanoramaProjectSPtr project);
    using InfoFrameBuilder = std::function<QFrame *(FhPanoramaElement *, HlvPanoramaProjectSPtr)>;
    static void setInfoFrameBuilder(InfoFrameBuilder builder);

    QString nodeId() const { return m_nodeId; }
    void setNodeId(const QString &nodeId) { m_nodeId = nodeId; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered) { m_hovered = hovered; }

    // The id of a hotspot or pinned element; other kinds have none.
    virtual QString id() const;
    virtual void setId(const QString &id);

    // A name "base.suffix" (or "base-N.suffix") that no medium or point hotspot
    // of the project already uses for a file other than sourcePath.
    static QString uniqueUrlSafeFileName(HlvPanoramaProject *project, const QString &base,
                                         const QString &suffix, const QString &sourcePath);

protected:
    QString m_nodeId;
    bool m_hovered = false;
};
