/*
 * Sorts the children of a node's sounds element into two lists of views, sound items and lens
 * flares. Construction fills both in one walk; later additions and the detaching of lens flares go
 * through the shared view list helpers with the matching tag and list.
 */
#include "hlvconfigpanoramasound.h"

#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigviewlist.h"

using namespace HlvConfigViewList;

namespace {
const char *const SoundTag = "sound";
const char *const LensflareTag = "lensflare";
} // namespace

HlvConfigPanoramaSound::HlvConfigPanoramaSound(QDomNode node)
    : FhConfigNode(node)
{
    // One pass in document order over both kinds.
    for (QDomNode n = this->node().firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        // Each list keeps document order within its own kind; elements with other names get no
        // view.
        if (n.nodeName() == QLatin1String(SoundTag))
            m_soundItems.append(new HlvConfigPanoramaSoundItem(n));
        else if (n.nodeName() == QLatin1String(LensflareTag))
            m_lensflares.append(new HlvConfigPanoramaLensflareItem(n));
    }
}

HlvConfigPanoramaSound::~HlvConfigPanoramaSound()
{
    qDeleteAll(m_soundItems);
    qDeleteAll(m_lensflares);
}

HlvConfigPanoramaSoundItem *HlvConfigPanoramaSound::addSound()
{
    return add(this, SoundTag, m_soundItems);
}

HlvConfigPanoramaLensflareItem *HlvConfigPanoramaSound::addLensflare()
{
    return add(this, LensflareTag, m_lensflares);
}

void HlvConfigPanoramaSound::removeAllLensflares()
{
    detachAll(this, m_lensflares);
}
