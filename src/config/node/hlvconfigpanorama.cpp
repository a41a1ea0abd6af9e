/*
 * Builds and owns the typed views over one panorama element. The constructor makes the fixed child
 * views first, then fills the lists of animations, clips and custom properties from the element's
 * children. New list entries are created, given their values and then entered into their list,
 * while lookups search the lists in order. Fixed views and list views have separate lifetimes:
 * clearChildren() and buildChildren() handle only the former, and the destructor deletes both.
 */
#include "hlvconfigpanorama.h"
#include "hlvconfigkeys.h"

#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramafhcloudproject.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramahotspots.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvconfigviewlist.h"

using namespace HlvConfigViewList;

namespace {
const char *const AnimationTag = "animation";
using HlvConfigKeys::ClipTag;
const char *const CustomPropertyTag = "customproperty";
using HlvConfigKeys::TitleKey;
} // namespace

HlvConfigPanorama::HlvConfigPanorama(QDomNode node)
    : FhConfigNode(node)
{
    // The qualified name states what happens anyway: a virtual call made during construction does
    // not reach the override of a derived class.
    HlvConfigPanorama::buildChildren();
    // One pass in document order over the three repeated kinds.
    for (QDomNode n = this->node().firstChild(); !n.isNull(); n = n.nextSibling()) {
        // Text and comments between the elements get no view.
        if (!n.isElement())
            continue;
        // Elements with other names fall through all three tests, among them the fixed children
        // that buildChildren() has already handled.
        const QString tag = n.nodeName();
        if (tag == QLatin1String(AnimationTag))
            m_animations.append(new HlvConfigPanoramaAnimation(n));
        else if (tag == QLatin1String(ClipTag))
            m_clips.append(new HlvConfigPanoramaAnimationClip(n));
        else if (tag == QLatin1String(CustomPropertyTag))
            m_customProperties.append(new HlvConfigPanoramaCustomProperty(n));
    }
}

HlvConfigPanorama::~HlvConfigPanorama()
{
    HlvConfigPanorama::clearChildren();
    // The lists hold only views that were not removed, so a view kept for undo survives this
    // object.
    qDeleteAll(m_animations);
    qDeleteAll(m_clips);
    qDeleteAll(m_customProperties);
}

HlvConfigPanoramaHotspotItem *HlvConfigPanorama::hotspot(int i) const
{
    // With three items, indexes 0 to 2 are valid while -1 and 3 give null. The pointer test covers
    // the time after clearChildren(), when there is no hotspots view.
    if (!m_hotspots || i < 0 || i >= m_hotspots->hotspotItems().size())
        return nullptr;
    return m_hotspots->hotspotItems().at(i);
}

int HlvConfigPanorama::hotspotCount() const
{
    // Gives 0 without a hotspots view, so a loop over hotspot(i) up to this count needs no check
    // of its own.
    return m_hotspots ? int(m_hotspots->hotspotItems().size()) : 0;
}

HlvConfigPanoramaAnimation *HlvConfigPanorama::addAnimation(const QString &title)
{
    auto *animation = create<HlvConfigPanoramaAnimation>(this, AnimationTag);
    // The title is set before enter() receives the view, so the view never joins the list
    // untitled.
    animation->setTitle(title);
    return enter(this, m_animations, animation);
}

HlvConfigPanoramaAnimationClip *HlvConfigPanorama::addClip(const QString &title, AnimationType type)
{
    auto *clip = create<HlvConfigPanoramaAnimationClip>(this, ClipTag);
    clip->setTitle(title);
    clip->setString(QByteArrayLiteral("animationtype"), enumKeyword(FhEnumTable::AnimationType, type));
    return enter(this, m_clips, clip);
}

HlvConfigPanoramaCustomProperty *HlvConfigPanorama::addCustomProperty(const QString &variableName, int valueType,
                                                                      const QString &description, int propertyType,
                                                                      const QString &defaultValue)
{
    auto *property = create<HlvConfigPanoramaCustomProperty>(this, CustomPropertyTag);
    property->setVariableName(variableName);
    // Both type arguments are plain int, so swapping them still compiles; each has to come from
    // the enumeration whose table is used for it.
    property->setString(QByteArrayLiteral("type"), skinKeyword(SkinKeywordTable::SkinVariableType, valueType));
    property->setDescription(description);
    property->setString(QByteArrayLiteral("propertytype"),
                        skinKeyword(SkinKeywordTable::SkinVariablePropertyType, propertyType));
    property->setDefaultValue(defaultValue);
    return enter(this, m_customProperties, property);
}

void HlvConfigPanorama::removeAnimation(HlvConfigPanoramaAnimation *animation)
{
    remove(this, m_animations, animation);
}

void HlvConfigPanorama::removeClip(HlvConfigPanoramaAnimationClip *clip)
{
    remove(this, m_clips, clip);
}

void HlvConfigPanorama::removeCustomProperty(HlvConfigPanoramaCustomProperty *property)
{
    remove(this, m_customProperties, property);
}

void HlvConfigPanorama::removeAllAnimations()
{
    // The views are not returned, so copy animations() first if they are to be kept or deleted
    // later.
    detachAll(this, m_animations);
}

HlvConfigPanoramaAnimation *HlvConfigPanorama::animationByTitle(const QString &title)
{
    // A miss writes to the configuration: asking for an unknown title adds an animation, so this
    // is no way to test whether one exists. The clip and custom property lookups return null
    // instead.
    if (HlvConfigPanoramaAnimation *found = findByText(m_animations, "title", QStringLiteral("Animation01"), title))
        return found;
    return addAnimation(title);
}

HlvConfigPanoramaAnimationClip *HlvConfigPanorama::clipByTitle(const QString &title) const
{
    return findByText(m_clips, "title", QStringLiteral("Clip01"), title);
}

HlvConfigPanoramaCustomProperty *HlvConfigPanorama::customPropertyByName(const QString &name) const
{
    return findByText(m_customProperties, "variablename", QString(), name);
}

bool HlvConfigPanorama::hasElementTrack(const QString &id) const
{
    // Stops at the first clip that reports such a track; a node without clips gives false.
    for (const HlvConfigPanoramaAnimationClip *clip : m_clips) {
        if (clip->hasElementTrack(id))
            return true;
    }
    return false;
}

// Each pointer is set to null after its delete, so the accessors give null instead of a freed view
// and a second call does nothing. Pointers that callers fetched earlier are invalid from here on.
// The animation, clip and custom property lists stay as they are.
void HlvConfigPanorama::clearChildren()
{
    delete m_projectSettings;
    m_projectSettings = nullptr;
    // Deletes the view the pointer holds now. After setInput() that is the new view, and the one
    // it replaced is left to the caller; the same goes for the viewing parameter and user data
    // setters.
    delete m_input;
    m_input = nullptr;
    delete m_viewingparameter;
    m_viewingparameter = nullptr;
    delete m_userdata;
    m_userdata = nullptr;
    delete m_floorplans;
    m_floorplans = nullptr;
    delete m_hotspots;
    m_hotspots = nullptr;
    delete m_output;
    m_output = nullptr;
    delete m_streetview;
    m_streetview = nullptr;
    delete m_streetviewProject;
    m_streetviewProject = nullptr;
    delete m_fhcloudProject;
    m_fhcloudProject = nullptr;
    delete m_sounds;
    m_sounds = nullptr;
}

// Overwrites the pointers without deleting what they held, so clearChildren() has to run first
// whenever the views already exist. The constructor can call it directly because the members start
// as null. The three lists are not rebuilt here.
void HlvConfigPanorama::buildChildren()
{
    m_projectSettings = fixedChild<HlvConfigPanoramaProjectSettings>(this, "projectsettings");
    m_input = fixedChild<HlvConfigPanoramaInput>(this, "input");
    m_viewingparameter = fixedChild<HlvConfigPanoramaViewingparameter>(this, "viewingparameter");
    m_userdata = fixedChild<HlvConfigPanoramaUserdata>(this, "userdata");
    m_floorplans = fixedChild<HlvConfigPanoramaFloorplans>(this, "floorplans");
    m_hotspots = fixedChild<HlvConfigPanoramaHotspots>(this, "hotspots");
    m_output = fixedChild<HlvConfigPanoramaOutput>(this, "output");
    m_streetview = fixedChild<HlvConfigPanoramaStreetview>(this, "streetview");
    m_streetviewProject = fixedChild<HlvConfigPanoramaStreetviewProject>(this, "streetviewproject");
    m_fhcloudProject = fixedChild<HlvConfigPanoramaFhcloudProject>(this, "fhcloudproject");
    m_sounds = fixedChild<HlvConfigPanoramaSound>(this, "sounds");
}
