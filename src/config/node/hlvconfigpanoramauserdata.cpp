/*
 * Reads and writes the descriptive data of a node, keeping parsed copies of the title and the
 * tags. Both copies are filled in the constructor, and each setter here updates the copy together
 * with the stored text. Tag changes run through the list: text is split into distinct tags, and
 * the list is joined again for storing. The custom property view and the floor plan coordinates
 * are created with this view and deleted with it.
 */
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigkeys.h"

#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigviewlist.h"

using namespace HlvConfigViewList;

namespace {
using HlvConfigKeys::TitleKey;
const QByteArray TagsKey = QByteArrayLiteral("tags");
const char *const CoordinatesTag = "floorplancoordinates";
} // namespace

HlvConfigPanoramaUserdata::HlvConfigPanoramaUserdata(QDomNode node)
    : FhConfigNode(node)
{
    m_title = getString(TitleKey);
    m_tagList = parseTagString(getString(TagsKey));
    m_customProps = fixedChild<HlvConfigPanoramaCustomPropsValues>(this, "customprops");
    collect(this, CoordinatesTag, m_floorplanCoordinates);
}

HlvConfigPanoramaUserdata::~HlvConfigPanoramaUserdata()
{
    delete m_customProps;
    qDeleteAll(m_floorplanCoordinates);
}

QString HlvConfigPanoramaUserdata::title() const
{
    return m_title;
}

void HlvConfigPanoramaUserdata::setTitle(const QString &value)
{
    // The copy must change along with the stored text, since title() never goes back to the
    // element.
    m_title = value;
    setString(TitleKey, value);
}

QString HlvConfigPanoramaUserdata::tags() const
{
    // Returns the stored text, not the joined list: a loaded "a||a" comes back unchanged here,
    // while the cached list holds just "a".
    return getString(TagsKey);
}

void HlvConfigPanoramaUserdata::setTags(const QString &value)
{
    // Going through the list normalises the text before it is stored: "a|b||a" becomes "a|b".
    m_tagList = parseTagString(value);
    writeTagString();
}

QVariantMap HlvConfigPanoramaUserdata::tagSymbols() const
{
    return getBase64Map(QByteArrayLiteral("tagsymbols"));
}

void HlvConfigPanoramaUserdata::setTagSymbols(const QVariantMap &value)
{
    setBase64Map(QByteArrayLiteral("tagsymbols"), value);
}

bool HlvConfigPanoramaUserdata::hasTag(const QString &tag) const
{
    return m_tagList.contains(tag);
}

void HlvConfigPanoramaUserdata::addTag(const QString &tag)
{
    // Without the duplicate check the list would lose the distinctness that parseTagString()
    // establishes.
    if (tag.isEmpty() || m_tagList.contains(tag))
        return;
    m_tagList.append(tag);
    writeTagString();
}

void HlvConfigPanoramaUserdata::clear()
{
    static const char *const textKeys[] = {"author", "copyright", "comment", "datetime"};
    for (const char *key : textKeys)
        setString(QByteArray(key), QString());
    // The title and the tags go through their setters, because writing the keys directly would
    // leave the cached copies with the old content.
    setTitle(QString());
    static const char *const moreTextKeys[] = {"source", "description", "information", "latitude", "longitude"};
    for (const char *key : moreTextKeys)
        setString(QByteArray(key), QString());
    setTags(QString());
    setCaptureDateTime(QDateTime());
    setCustomNodeId(QString());
}

HlvConfigPanoramaFloorplanCoordinates *HlvConfigPanoramaUserdata::addFloorplanCoordinates()
{
    return add(this, CoordinatesTag, m_floorplanCoordinates);
}

void HlvConfigPanoramaUserdata::removeFloorplanCoordinates(HlvConfigPanoramaFloorplanCoordinates *coordinates)
{
    remove(this, m_floorplanCoordinates, coordinates);
}

HlvConfigPanoramaFloorplanCoordinates *HlvConfigPanoramaUserdata::floorplanCoordinates(const QString &floorplanId) const
{
    return findByText(m_floorplanCoordinates, "floorplanid", QString(), floorplanId);
}

QStringList HlvConfigPanoramaUserdata::parseTagString(const QString &text)
{
    QStringList result;
    const QStringList parts = text.split(TagSeparator, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // A linear search keeps the first-seen order, which a set would lose.
        if (!result.contains(part))
            result.append(part);
    }
    return result;
}

void HlvConfigPanoramaUserdata::writeTagString()
{
    // An empty list joins to an empty string, so clearing the tags also overwrites the stored
    // text.
    setString(TagsKey, m_tagList.join(TagSeparator));
}
