#pragma once
// The tour's floor plans and web maps (kept on the master node) with the layers
// of multi-layer maps. The floor plans view owns its item views, an item owns
// its layer views; removed views go to the caller, which keeps them for undo.

#include "hlvconfigviewproperty.h"

#include <QList>
#include "hlvconfigpanoramamaplayer.h"
#include "hlvconfigpanoramafloorplanitem.h"

class HlvConfigPanoramaFloorplans : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(googleApiKey, setGoogleApiKey, "googleapikey", "")
public:
    explicit HlvConfigPanoramaFloorplans(QDomNode node);
    ~HlvConfigPanoramaFloorplans() override;

    QList<HlvConfigPanoramaFloorplanItem *> &floorplans() { return m_floorplans; }
    const QList<HlvConfigPanoramaFloorplanItem *> &floorplans() const { return m_floorplans; }
    HlvConfigPanoramaFloorplanItem *addFloorplan();
    // Detaches the element and drops the view from the list; the caller keeps it.
    void removeFloorplan(HlvConfigPanoramaFloorplanItem *item);
    HlvConfigPanoramaFloorplanItem *floorplanWithId(const QString &id) const;
    HlvConfigPanoramaFloorplanItem *floorplanWithFileName(const QString &fileName) const;

private:
    QList<HlvConfigPanoramaFloorplanItem *> m_floorplans;
};
