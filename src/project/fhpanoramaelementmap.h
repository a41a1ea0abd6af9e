#pragma once
// A floor plan or web map of the tour, loaded from the master node's floor
// plan list. Never saved by the element: its view is edited directly.

#include "fhpanoramaelement.h"

class HlvConfigPanoramaFloorplanItem;

class FhPanoramaElementMap : public FhPanoramaElement
{
    Q_OBJECT
public:
    FhPanoramaElementMap();
    ~FhPanoramaElementMap() override;

    int elementKind() const override;
    void loadFromConfig(HlvConfigPanoramaFloorplanItem *cfg);

    QString id() const override { return m_id; }
    void setId(const QString &id) override { m_id = id; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // 1 floor plan, 2 web map, 0 any other stored type.
    int mapType() const { return m_mapType; }
    void setMapType(int v) { m_mapType = v; }
    QString floorplanFilename() const { return m_floorplanFilename; }
    void setFloorplanFilename(const QString &name) { m_floorplanFilename = name; }

private:
    QString m_id;
    QString m_title;
    int m_mapType = 2;
    QString m_floorplanFilename;
};
