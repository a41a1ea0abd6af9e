#pragma once
// Street View data of the project: the building levels that nodes are tagged
// with. The project view owns its level views; removed ones go to the caller.

#include "hlvconfigviewproperty.h"

#include <QList>
#include "hlvconfigpanoramastreetviewlevel.h"

class HlvConfigPanoramaStreetviewProject : public FhConfigNode
{
    Q_OBJECT
public:
    explicit HlvConfigPanoramaStreetviewProject(QDomNode node);
    ~HlvConfigPanoramaStreetviewProject() override;

    QList<HlvConfigPanoramaStreetviewLevel *> &levels() { return m_levels; }
    const QList<HlvConfigPanoramaStreetviewLevel *> &levels() const { return m_levels; }
    HlvConfigPanoramaStreetviewLevel *addLevel(const QString &tag, const QString &title, double levelIndex);
    // Detaches the element and drops the view from the list; the caller keeps it.
    void removeLevel(HlvConfigPanoramaStreetviewLevel *level);
    HlvConfigPanoramaStreetviewLevel *levelWithTag(const QString &tag) const;

private:
    QList<HlvConfigPanoramaStreetviewLevel *> m_levels;
};
