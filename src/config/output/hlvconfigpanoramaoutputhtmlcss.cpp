/*
 * Implements the HTML5 output and its childless settings views. The output builds its views after
 * the player and item bases have built theirs, and releases its own before theirs.
 */
#include "hlvconfigpanoramaoutputhtmlcss.h"

#include "hlvconfigpanoramaoutputhotspottext.h"
#include "hlvconfigviewlist.h"

namespace {
const char *const ResizeTag = "resize";
}

// Suits only views that own nothing; a class that gains children needs a handwritten constructor
// and destructor.
#define HLV_TRIVIAL_VIEW(Class) \
    Class::Class(QDomNode node) : FhConfigNode(node) {} \
    Class::~Class() = default;

HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputHtmlCssAutorotate)
HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputHtmlCssWebVR)
HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputHtmlCssResizeItem)
HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputSoundsTransition)
HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputFlyInTransition)
#undef HLV_TRIVIAL_VIEW

HlvConfigPanoramaOutputHtmlCss::HlvConfigPanoramaOutputHtmlCss(QDomNode node)
    : HlvConfigPanoramaOutputPlayer(node)
{
    // The qualified name makes plain that this class's version runs, as a virtual call in a
    // constructor cannot reach a further derived override.
    HlvConfigPanoramaOutputHtmlCss::buildChildren();
}

HlvConfigPanoramaOutputHtmlCss::~HlvConfigPanoramaOutputHtmlCss()
{
    HlvConfigPanoramaOutputHtmlCss::clearChildren();
}

// Only this class's views are released here; those of the item and player bases stay untouched.
void HlvConfigPanoramaOutputHtmlCss::clearChildren()
{
    delete m_autorotate;
    m_autorotate = nullptr;
    delete m_soundsTransition;
    m_soundsTransition = nullptr;
    delete m_flyInTransition;
    m_flyInTransition = nullptr;
    delete m_hotspotText;
    m_hotspotText = nullptr;
    delete m_hotspotStyle;
    m_hotspotStyle = nullptr;
    delete m_webvr;
    m_webvr = nullptr;
    // qDeleteAll frees the views but leaves the pointers in the list, so without the clear the
    // destructor would delete them again.
    qDeleteAll(m_resizeItems);
    m_resizeItems.clear();
}

// Pointers are overwritten without deletion, so clearChildren must come first on a rebuild.
void HlvConfigPanoramaOutputHtmlCss::buildChildren()
{
    using namespace HlvConfigViewList;
    m_autorotate = fixedChild<HlvConfigPanoramaOutputHtmlCssAutorotate>(this, "autorotate");
    m_soundsTransition = fixedChild<HlvConfigPanoramaOutputSoundsTransition>(this, "soundstransition");
    m_flyInTransition = fixedChild<HlvConfigPanoramaOutputFlyInTransition>(this, "flyintransition");
    m_hotspotText = fixedChild<HlvConfigPanoramaOutputHotspotText>(this, "hotspottext");
    m_hotspotStyle = fixedChild<HlvConfigPanoramaOutputHotspotStyle>(this, "hotspotstyle");
    m_webvr = fixedChild<HlvConfigPanoramaOutputHtmlCssWebVR>(this, "webvr");
    collect(this, ResizeTag, m_resizeItems);
}

HlvConfigPanoramaOutputHtmlCssResizeItem *HlvConfigPanoramaOutputHtmlCss::addResizeItem()
{
    return HlvConfigViewList::add(this, ResizeTag, m_resizeItems);
}

void HlvConfigPanoramaOutputHtmlCss::removeResizeItem(HlvConfigPanoramaOutputHtmlCssResizeItem *item)
{
    HlvConfigViewList::remove(this, m_resizeItems, item);
}
