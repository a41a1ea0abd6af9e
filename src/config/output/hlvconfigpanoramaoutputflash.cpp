/*
 * Implements the Flash output item with its small child views and the keyword mapping of the
 * scaling mode. Five child views are built in the constructor and deleted in the destructor,
 * through a build and clear pair that can also be called from outside in the order clear, then
 * build.
 */
#include "hlvconfigpanoramaoutputflash.h"

#include "hlvconfigpanoramaoutputhotspottext.h"
#include "hlvconfigviewlist.h"

namespace {
const QByteArray ScalingKey = QByteArrayLiteral("scaling");
// Keywords of the scaling modes, indexed by value; any other text reads 4.
const char *const ScalingKeywords[] = {"no", "stage", "noborder", "exact"};
// Equals the number of keywords and so serves as loop bound, as write limit and as the result for
// unmatched text. It has to grow with the table.
const int ScalingUnknown = 4;
} // namespace

// Fits only classes that derive directly from FhConfigNode and have no child views to build or
// delete.
#define HLV_TRIVIAL_VIEW(Class) \
    Class::Class(QDomNode node) : FhConfigNode(node) {} \
    Class::~Class() = default;

HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputFlashAutorotate)
HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputFlashLoadText)
HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputFlashLoadBar)
HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputFlashLoadImage)
HLV_TRIVIAL_VIEW(HlvConfigPanoramaOutputFlashCursor)
#undef HLV_TRIVIAL_VIEW

// ---- loading ----------------------------------------------------------------------
// ---- Flash output --------------------------------------------------------------------

HlvConfigPanoramaOutputFlash::HlvConfigPanoramaOutputFlash(QDomNode node)
    : HlvConfigPanoramaOutputPlayer(node)
{
    HlvConfigPanoramaOutputFlash::buildChildren();
}

HlvConfigPanoramaOutputFlash::~HlvConfigPanoramaOutputFlash()
{
    HlvConfigPanoramaOutputFlash::clearChildren();
}

void HlvConfigPanoramaOutputFlash::clearChildren()
{
    // Nulling after each delete lets the destructor run this again after an explicit clear.
    delete m_autorotate;
    m_autorotate = nullptr;
    delete m_loading;
    m_loading = nullptr;
    delete m_hotspotText;
    m_hotspotText = nullptr;
    delete m_hotspotStyle;
    m_hotspotStyle = nullptr;
    delete m_cursor;
    m_cursor = nullptr;
}

void HlvConfigPanoramaOutputFlash::buildChildren()
{
    using namespace HlvConfigViewList;
    m_autorotate = fixedChild<HlvConfigPanoramaOutputFlashAutorotate>(this, "autorotate");
    m_loading = fixedChild<HlvConfigPanoramaOutputFlashLoading>(this, "loading");
    m_hotspotText = fixedChild<HlvConfigPanoramaOutputHotspotText>(this, "hotspottext");
    m_hotspotStyle = fixedChild<HlvConfigPanoramaOutputHotspotStyle>(this, "hotspotstyle");
    m_cursor = fixedChild<HlvConfigPanoramaOutputFlashCursor>(this, "cursor");
}

int HlvConfigPanoramaOutputFlash::scaling() const
{
    // The fallback text "stage" makes the loop return 1, whereas a text such as "full" matches no
    // keyword and gives 4.
    const QByteArray text = getBytes(ScalingKey, QByteArrayLiteral("stage"));
    for (int value = 0; value < ScalingUnknown; ++value) {
        if (text == ScalingKeywords[value])
            return value;
    }
    return ScalingUnknown;
}

void HlvConfigPanoramaOutputFlash::setScaling(int value)
{
    // Value 4 can be read but not written, so passing the result of scaling() back in leaves an
    // unrecognised text untouched.
    if (value >= 0 && value < ScalingUnknown)
        setBytes(ScalingKey, QByteArray(ScalingKeywords[value]));
}
