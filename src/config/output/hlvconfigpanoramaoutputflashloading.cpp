/*
 * Builds and releases the text, bar and image views of the loading display. The constructor builds
 * them and the destructor clears them; a rebuild has to clear first, because buildChildren
 * overwrites the pointers without deleting the old views.
 */
#include "hlvconfigpanoramaoutputflashloading.h"

#include "hlvconfigpanoramaoutputflash.h"
#include "hlvconfigpanoramaoutputhotspottext.h"
#include "hlvconfigviewlist.h"

HlvConfigPanoramaOutputFlashLoading::HlvConfigPanoramaOutputFlashLoading(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigPanoramaOutputFlashLoading::buildChildren();
}

HlvConfigPanoramaOutputFlashLoading::~HlvConfigPanoramaOutputFlashLoading()
{
    HlvConfigPanoramaOutputFlashLoading::clearChildren();
}

void HlvConfigPanoramaOutputFlashLoading::clearChildren()
{
    // Nulling each pointer allows a later clear, such as the destructor's, without a double
    // deletion.
    delete m_text;
    m_text = nullptr;
    delete m_bar;
    m_bar = nullptr;
    delete m_image;
    m_image = nullptr;
}

void HlvConfigPanoramaOutputFlashLoading::buildChildren()
{
    using namespace HlvConfigViewList;
    m_text = fixedChild<HlvConfigPanoramaOutputFlashLoadText>(this, "text");
    m_bar = fixedChild<HlvConfigPanoramaOutputFlashLoadBar>(this, "bar");
    m_image = fixedChild<HlvConfigPanoramaOutputFlashLoadImage>(this, "image");
}
