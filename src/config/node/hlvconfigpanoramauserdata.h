#pragma once
// The descriptive texts, position and tags of a node (the master node's
// serve as tour-wide defaults; the project settings hold another one). Keeps
// the title and the tag list cached; owns its custom property values view and
// the views of its floor plan coordinates.

#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaCustomPropsValues;
class HlvConfigPanoramaFloorplanCoordinates;

class HlvConfigPanoramaUserdata : public FhConfigNode
{
    Q_OBJECT
    // Cached: text written to "title" by other paths is seen by a new view only.
    HLV_PROPERTY_CUSTOM_STRING(title, setTitle)
    HLV_PROPERTY_STRING(description, setDescription, "description", "")
    HLV_PROPERTY_STRING(author, setAuthor, "author", "")
    HLV_PROPERTY_STRING(dateTime, setDateTime, "datetime", "")
    HLV_PROPERTY_STRING(copyright, setCopyright, "copyright", "")
    HLV_PROPERTY_STRING(source, setSource, "source", "")
    HLV_PROPERTY_STRING(information, setInformation, "information", "")
    HLV_PROPERTY_STRING(comment, setComment, "comment", "")
    HLV_PROPERTY_STRING(latitude, setLatitude, "latitude", "")
    HLV_PROPERTY_STRING(longitude, setLongitude, "longitude", "")
    HLV_PROPERTY_DOUBLE(altitude, setAltitude, "altitude", -10000.0)
    HLV_PROPERTY_STRING(customNodeId, setCustomNodeId, "customnodeid", "")
    // The tag string, tags joined by "|"; writing it re-parses the cached list.
    HLV_PROPERTY_CUSTOM_STRING(tags, setTags)
    HLV_PROPERTY_DATETIME(captureDateTime, setCaptureDateTime, "capturedatetime", QDateTime())
    HLV_PROPERTY_BOOL(useAltitude, setUseAltitude, "usealtitude", false)
    HLV_PROPERTY_STRING(mutedTags, setMutedTags, "mutedtags", "")
    HLV_PROPERTY_MAP(exportAutoTags, setExportAutoTags, "exportautotags")
    HLV_PROPERTY_MAP(tagColors, setTagColors, "tagcolors")
    Q_PROPERTY(QVariantMap tagSymbols READ tagSymbols WRITE setTagSymbols)
public:
    // Separator of the tag strings (user tags, muted tags, floor plan tags).
    static constexpr QChar TagSeparator = QLatin1Char('|');

    explicit HlvConfigPanoramaUserdata(QDomNode node);
    ~HlvConfigPanoramaUserdata() override;

    QVariantMap tagSymbols() const;
    void setTagSymbols(const QVariantMap &value);

    // The distinct non-empty tags in first-seen order.
    QStringList tagList() const { return m_tagList; }
    bool hasTag(const QString &tag) const;
    // Appends a new non-empty tag and stores the tag string; else nothing.
    void addTag(const QString &tag);
    // Empties the texts, the tags and the capture time; the altitude, muted
    // tags, maps, custom property values and coordinates stay.
    void clear();

    HlvConfigPanoramaCustomPropsValues *customProps() const { return m_customProps; }

    QList<HlvConfigPanoramaFloorplanCoordinates *> &floorplanCoordinatesList() { return m_floorplanCoordinates; }
    const QList<HlvConfigPanoramaFloorplanCoordinates *> &floorplanCoordinatesList() const { return m_floorplanCoordinates; }
    HlvConfigPanoramaFloorplanCoordinates *addFloorplanCoordinates();
    // Detaches the element and drops the view from the list; the caller keeps it.
    void removeFloorplanCoordinates(HlvConfigPanoramaFloorplanCoordinates *coordinates);
    // The first coordinates on the floor plan with this id; null when none.
    HlvConfigPanoramaFloorplanCoordinates *floorplanCoordinates(const QString &floorplanId) const;

    // Splits a tag string at "|" into distinct non-empty tags, first-seen order.
    static QStringList parseTagString(const QString &text);

private:
    void writeTagString();

    QString m_title;
    QStringList m_tagList;
    HlvConfigPanoramaCustomPropsValues *m_customProps = nullptr;
    QList<HlvConfigPanoramaFloorplanCoordinates *> m_floorplanCoordinates;
};
