/*
 * Copies a lens flare and moves it to and from its configuration item, leaving the direction to
 * the pinned base and handling the rest here. A new field has to be added to the copy constructor,
 * copyValues, loadFromConfig and saveToConfig alike.
 */
#include "fhpanoramaelementpinnedlensflare.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramaposition.h"

FhPanoramaElementPinnedLensflare::FhPanoramaElementPinnedLensflare() = default;

FhPanoramaElementPinnedLensflare::FhPanoramaElementPinnedLensflare(const FhPanoramaElementPinnedLensflare &other)
    : FhPanoramaElementPinned(other), m_alpha(other.m_alpha), m_blinding(other.m_blinding),
      m_color(other.m_color), m_lensflareType(other.m_lensflareType)
{
}

FhPanoramaElementPinnedLensflare::~FhPanoramaElementPinnedLensflare() = default;

int FhPanoramaElementPinnedLensflare::elementKind() const
{
    return PanoramaElementLensflare;
}

// Takes over the id as well, so a caller that needs distinct ids has to set a new one afterwards.
void FhPanoramaElementPinnedLensflare::copyValues(const FhPanoramaElementPinnedLensflare &other)
{
    copyPinnedPart(other);
    m_alpha = other.m_alpha;
    m_blinding = other.m_blinding;
    m_color = other.m_color;
    m_lensflareType = other.m_lensflareType;
}

void FhPanoramaElementPinnedLensflare::loadFromConfig(HlvConfigPanoramaLensflareItem *cfg)
{
    m_id = cfg->id();
    m_locked = cfg->locked();
    // The helper copes with a missing position, whereas cfg itself must not be null.
    loadDirection(cfg->position());
    m_blinding = cfg->blinding();
    m_alpha = cfg->alpha();
    m_lensflareType = cfg->lensflareType();
    m_color = cfg->color();
}

void FhPanoramaElementPinnedLensflare::saveToConfig(HlvConfigPanoramaLensflareItem *cfg) const
{
    cfg->setId(m_id);
    cfg->setLocked(m_locked);
    saveDirection(cfg->position());
    cfg->setBlinding(m_blinding);
    cfg->setAlpha(m_alpha);
    cfg->setLensflareType(m_lensflareType);
    cfg->setColor(m_color);
}
