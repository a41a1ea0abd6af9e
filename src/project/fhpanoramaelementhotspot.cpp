/*
 * Loads, saves and copies what point and polygon hotspots have in common. Loading takes the stored
 * values first and then fills in a link type or subtype that the view lacks, using the url and the
 * skin id; saving writes the completed values back as keywords. Copying comes in two widths:
 * copyLinkValues takes the link and its texts, copyHotspotPart adds the URL-safe url and fresh
 * custom property records.
 */
#include "fhpanoramaelementhotspot.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramaposition.h"

namespace {
const QByteArray LinkTypeKey = QByteArrayLiteral("linktype");
const QByteArray LinkSubtypeKey = QByteArrayLiteral("linksubtype");

// Link subtype of a hotspot shown by one of the skin's video hotspot
// templates; 0 when the skin id is none of them.
int subtypeFromSkinId(const QString &skinId)
{
    // Video types of the skin vocabulary: 0 file, 1 URL, 2 YouTube, 3 Vimeo.
    static const struct { int videoType; int subtype; } map[] = {
        {0, HotspotLinkSubtypeVideoFile},
        {1, HotspotLinkSubtypeVideoUrl},
        {3, HotspotLinkSubtypeVideoVimeo},
        {2, HotspotLinkSubtypeVideoYoutube},
    };
    for (const auto &m : map) {
        const QString templateId = skinKeyword(SkinKeywordTable::VideoHotspotTemplateId, m.videoType);
        // An empty template id must not match, or a hotspot without a skin id would be taken for a
        // video.
        if (!templateId.isEmpty() && templateId == skinId)
            return m.subtype;
    }
    return HotspotLinkSubtypeUnknown;
}
} // namespace

FhPanoramaElementHotspot::FhPanoramaElementHotspot() = default;

// The base is built afresh, as a QObject can't be copied. Node id, hover state, image label and
// network manager therefore start at their defaults and are not taken from other.
FhPanoramaElementHotspot::FhPanoramaElementHotspot(const FhPanoramaElementHotspot &other)
    : FhPanoramaElement()
{
    copyHotspotPart(other);
}

FhPanoramaElementHotspot::~FhPanoramaElementHotspot() = default;

void FhPanoramaElementHotspot::copyLinkValues(const FhPanoramaElementHotspot &other)
{
    m_id = other.m_id;
    m_skinId = other.m_skinId;
    m_title = other.m_title;
    m_description = other.m_description;
    m_url = other.m_url;
    m_target = other.m_target;
    m_linkType = other.m_linkType;
    m_linkSubtype = other.m_linkSubtype;
    m_nextPan = other.m_nextPan;
    m_nextTilt = other.m_nextTilt;
    m_nextFov = other.m_nextFov;
}

void FhPanoramaElementHotspot::copyHotspotPart(const FhPanoramaElementHotspot &other)
{
    copyLinkValues(other);
    m_urlSafeUrl = other.m_urlSafeUrl;
    // New records, so that editing the copy leaves the source alone.
    m_customPropertyValues.clear();
    for (const FhCustomPropertyValueSPtr &v : other.m_customPropertyValues)
        m_customPropertyValues.append(FhCustomPropertyValueSPtr::create(*v));
}

// This version takes the whole hotspot part, URL-safe url and custom values included, unlike
// copyLinkValues.
void FhPanoramaElementHotspot::copyValues(const FhPanoramaElementHotspot &other)
{
    copyHotspotPart(other);
}

int FhPanoramaElementHotspot::storedLinkType(const HlvConfigPanoramaHotspotItem *cfg)
{
    return getEnumProperty(*cfg, LinkTypeKey, FhEnumTable::HotspotLinkType, QStringLiteral("unknown"),
                           HotspotLinkUnknown);
}

int FhPanoramaElementHotspot::storedLinkSubtype(const HlvConfigPanoramaHotspotItem *cfg)
{
    return getEnumProperty(*cfg, LinkSubtypeKey, FhEnumTable::HotspotLinkSubtype, QStringLiteral("unknown"),
                           HotspotLinkSubtypeUnknown);
}

void FhPanoramaElementHotspot::loadFromConfig(HlvConfigPanoramaHotspotItem *cfg)
{
    m_description = cfg->description();
    m_id = cfg->id();
    m_skinId = cfg->skinId();
    m_title = cfg->title();
    m_url = cfg->url();
    m_urlSafeUrl = cfg->safeUrl();
    m_target = cfg->target();

    // Kept apart from m_linkType, which may be derived below; the subtype rule further down asks
    // what the view itself said.
    const int stored = storedLinkType(cfg);
    m_linkType = stored;
    // With no type stored, an empty url gives an info hotspot, "{node3}" a node link and
    // "plan.pdf" a plain url. Image, PDF and video links are never derived here, so they need
    // their stored keyword.
    if (m_linkType == HotspotLinkUnknown) {
        // Files of older revisions carry no link type: the url tells.
        if (m_url.isEmpty())
            m_linkType = HotspotLinkInfo;
        else if (m_url.startsWith(QLatin1Char('{')))
            m_linkType = HotspotLinkNode;
        else
            m_linkType = HotspotLinkUrl;
    }

    m_linkSubtype = storedLinkSubtype(cfg);
    // Three sources in order: the stored keyword, the skin's video template, then the link type. A
    // stored video link with neither a subtype nor a matching skin id ends as a video file, so
    // linksToFile() is true for it; any other link type stays at unknown.
    if (m_linkSubtype == HotspotLinkSubtypeUnknown) {
        m_linkSubtype = subtypeFromSkinId(m_skinId);
        if (m_linkSubtype == HotspotLinkSubtypeUnknown)
            m_linkSubtype = stored == HotspotLinkVideo ? HotspotLinkSubtypeVideoFile : HotspotLinkSubtypeUnknown;
    }

    // Without a stored view for the target, pan, tilt and field of view keep their present values,
    // which are 0 in a fresh element.
    if (HlvConfigPanoramaPosition *next = cfg->next()) {
        m_nextFov = next->fov();
        m_nextTilt = next->tilt();
        m_nextPan = next->pan();
    }

    if (HlvConfigPanoramaCustomPropsValues *props = cfg->customProps()) {
        for (HlvConfigPanoramaCustomPropValue *v : props->values())
            m_customPropertyValues.append(
                FhCustomPropertyValueSPtr::create(FhCustomPropertyValue{v->variableName(), v->propValue()}));
    }
}

void FhPanoramaElementHotspot::saveToConfig(HlvConfigPanoramaHotspotItem *cfg) const
{
    cfg->setId(m_id);
    cfg->setTitle(m_title);
    cfg->setDescription(m_description);
    // Writes the completed type and subtype, not the ones first read: a hotspot that was loaded
    // without a link type carries an explicit one after saving.
    setEnumProperty(*cfg, LinkTypeKey, FhEnumTable::HotspotLinkType, m_linkType);
    setEnumProperty(*cfg, LinkSubtypeKey, FhEnumTable::HotspotLinkSubtype, m_linkSubtype);
    cfg->setUrl(m_url);
    cfg->setSafeUrl(m_urlSafeUrl);
    cfg->setTarget(m_target);
    if (HlvConfigPanoramaPosition *next = cfg->next()) {
        next->setPan(m_nextPan);
        next->setTilt(m_nextTilt);
        next->setFov(m_nextFov);
    }
    cfg->setSkinId(m_skinId);
    if (HlvConfigPanoramaCustomPropsValues *props = cfg->customProps()) {
        // Values are added to those cfg already holds, and an empty list here removes none of
        // them.
        for (const FhCustomPropertyValueSPtr &v : m_customPropertyValues) {
            HlvConfigPanoramaCustomPropValue *value = props->addValue();
            value->setVariableName(v->variableName);
            value->setPropValue(v->value);
        }
    }
}

// The comparison is case-sensitive, and a duplicate name further down the list is not reported.
int FhPanoramaElementHotspot::customPropertyIndex(const QString &name) const
{
    for (int i = 0; i < m_customPropertyValues.size(); ++i) {
        if (m_customPropertyValues.at(i)->variableName == name)
            return i;
    }
    return -1;
}

// For a video the subtype decides too: YouTube, Vimeo, URL and unknown all give false. Set both
// type and subtype before asking.
bool FhPanoramaElementHotspot::linksToFile() const
{
    return m_linkType == HotspotLinkImage || m_linkType == HotspotLinkPdf
           || (m_linkType == HotspotLinkVideo && m_linkSubtype == HotspotLinkSubtypeVideoFile);
}
