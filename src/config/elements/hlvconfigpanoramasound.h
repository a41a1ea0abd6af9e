#pragma once
// A node's sounds and media ("sounds"): the background file settings and the
// lists of sound items (sounds, pinned videos, images, web elements) and of
// lens flares. Owns the views of both lists.

#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaLensflareItem;
class HlvConfigPanoramaSoundItem;

class HlvConfigPanoramaSound : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(backgroundFile, setBackgroundFile, "backgroundfile", "")
    HLV_PROPERTY_DOUBLE(backgroundLevel, setBackgroundLevel, "backgroundlevel", 1.0)
    HLV_PROPERTY_BOOL(backgroundExternal, setBackgroundExternal, "backgroundexternal", false)
public:
    explicit HlvConfigPanoramaSound(QDomNode node);
    ~HlvConfigPanoramaSound() override;

    QList<HlvConfigPanoramaSoundItem *> &soundItems() { return m_soundItems; }
    const QList<HlvConfigPanoramaSoundItem *> &soundItems() const { return m_soundItems; }
    QList<HlvConfigPanoramaLensflareItem *> &lensflares() { return m_lensflares; }
    const QList<HlvConfigPanoramaLensflareItem *> &lensflares() const { return m_lensflares; }
    HlvConfigPanoramaSoundItem *addSound();
    HlvConfigPanoramaLensflareItem *addLensflare();
    // Detaches every lens flare; the views leave the list but are not deleted.
    void removeAllLensflares();

private:
    QList<HlvConfigPanoramaSoundItem *> m_soundItems;
    QList<HlvConfigPanoramaLensflareItem *> m_lensflares;
};
