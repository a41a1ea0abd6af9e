#pragma once
// The common part of point and polygon hotspots: link target, texts, the view
// with which a linked node opens and the hotspot's custom property values.

#include "fhpanoramaelement.h"

#include <QList>
#include <QSharedPointer>

class FhUrlSafeNames;
class HlvConfigPanoramaHotspotItem;
class QLabel;
class QNetworkAccessManager;

// One custom property value of a hotspot, shared between copies until edited.
struct FhCustomPropertyValue
{
    QString variableName;
    QString value;
};
using FhCustomPropertyValueSPtr = QSharedPointer<FhCustomPropertyValue>;
using FhCustomPropertyValueList = QList<FhCustomPropertyValueSPtr>;

class FhPanoramaElementHotspot : public FhPanoramaElement
{
    Q_OBJECT
public:
    FhPanoramaElementHotspot();
    FhPanoramaElementHotspot(const FhPanoramaElementHotspot &other);
    ~FhPanoramaElementHotspot() override;

    void copyValues(const FhPanoramaElementHotspot &other);

    // Appends custom property values and (polygons) vertices to those held, so
    // hotspots are always loaded into a fresh element.
    void loadFromConfig(HlvConfigPanoramaHotspotItem *cfg);
    void saveToConfig(HlvConfigPanoramaHotspotItem *cfg) const;

    // The values of a view's stored "linktype" and "linksubtype" keywords
    // (missing reads "unknown"); 0 when none matches. No view property has them.
    static int storedLinkType(const HlvConfigPanoramaHotspotItem *cfg);
    static int storedLinkSubtype(const HlvConfigPanoramaHotspotItem *cfg);

    QString id() const override { return m_id; }
    void setId(const QString &id) override { m_id = id; }
    QString skinId() const { return m_skinId; }
    void setSkinId(const QString &skinId) { m_skinId = skinId; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QString url() const { return m_url; }
    // Sets the url and, with a project, the URL-safe copy of a linked file.
    void setUrl(const QString &url, HlvPanoramaProject *project);
    QString urlSafeUrl() const { return m_urlSafeUrl; }
    void setUrlSafeUrl(const QString &name) { m_urlSafeUrl = name; }
    QString target() const { return m_target; }
    void setTarget(const QString &target) { m_target = target; }
    int linkType() const { return m_linkType; }
    void setLinkType(int type) { m_linkType = type; }
    int linkSubtype() const { return m_linkSubtype; }
    void setLinkSubtype(int subtype) { m_linkSubtype = subtype; }
    // Whether the url names a file of the project (an image, a document or
    // a video file), stored and copied as the project's files are.
    bool linksToFile() const;
    double nextPan() const { return m_nextPan; }
    void setNextPan(double v) { m_nextPan = v; }
    double nextTilt() const { return m_nextTilt; }
    void setNextTilt(double v) { m_nextTilt = v; }
    double nextFov() const { return m_nextFov; }
    void setNextFov(double v) { m_nextFov = v; }

    FhCustomPropertyValueList &customPropertyValues() { return m_customPropertyValues; }
    const FhCustomPropertyValueList &customPropertyValues() const { return m_customPropertyValues; }
    // Index of the first value with this variable name; -1 when none.
    int customPropertyIndex(const QString &name) const;

    // URL-safe name for the file this hotspot links to.
    QString makeUrlSafeFileName(HlvPanoramaProject *project, const QString &name) const;
    // The same, free among the names already given (completing many at a time).
    QString makeUrlSafeFileName(const FhUrlSafeNames &names, const QString &name) const;

    QLabel *imageLabel() const { return m_imageLabel; }
    void setImageLabel(QLabel *label) { m_imageLabel = label; }
    QNetworkAccessManager *networkManager() const { return m_networkManager; }
    void setNetworkManager(QNetworkAccessManager *manager) { m_networkManager = manager; }

protected:
    // The base of a linked file's URL-safe name when every character is reserved.
    QString urlSafeFallbackBase() const;
    void copyHotspotPart(const FhPanoramaElementHotspot &other);
    // The link and its texts: what the point and polygon kinds take over in
    // copyValues, leaving the URL-safe url and the custom values as they are.
    void copyLinkValues(const FhPanoramaElementHotspot &other);

    QString m_id;
    QString m_skinId;
    QString m_title;
    QString m_description;
    QString m_url;
    QString m_urlSafeUrl;
    QString m_target;
    int m_linkType = 1;
    int m_linkSubtype = 0;
    double m_nextPan = 0.0;
    double m_nextTilt = 0.0;
    double m_nextFov = 0.0;
    FhCustomPropertyValueList m_customPropertyValues;
    QLabel *m_imageLabel = nullptr;                    // not owned
    QNetworkAccessManager *m_networkManager = nullptr; // QObject child
};
