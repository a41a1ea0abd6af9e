#pragma once
// A node's hotspot list ("hotspots"). Its hotspot views are its QObject
// children, named "hs" with their list index; it deletes them.

#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaHotspotItem;

class HlvConfigPanoramaHotspots : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", false)
public:
    explicit HlvConfigPanoramaHotspots(QDomNode node);
    ~HlvConfigPanoramaHotspots() override;

    QList<HlvConfigPanoramaHotspotItem *> &hotspotItems() { return m_hotspots; }
    const QList<HlvConfigPanoramaHotspotItem *> &hotspotItems() const { return m_hotspots; }
    // A new hotspot at the end, with its position, next, customprops and polygon.
    HlvConfigPanoramaHotspotItem *addHotspot();
    // Detaches every hotspot; the views stay children of this view.
    void removeAllHotspots();
    // Detaches every hotspot and deletes its view, for a caller that writes
    // the list anew and keeps no view of the old one.
    void deleteAllHotspots();
    // Parents every hotspot to this view and names it after its index (hs0, hs1, ...).
    void renumberHotspots();
    // The first hotspot with this id; null when none.
    HlvConfigPanoramaHotspotItem *hotspotWithId(const QString &id) const;

private:
    QList<HlvConfigPanoramaHotspotItem *> m_hotspots;
};
