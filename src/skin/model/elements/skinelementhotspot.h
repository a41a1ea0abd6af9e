#pragma once
// The hotspot template element kind: the root of a hotspot's look, derived
// directly from the element base.

#include "skinelement.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

class SkinElement;

using SkinSPtr = QSharedPointer<Skin>;

// The template that the player clones for each point hotspot of a tour.
class SkinElementHotspot : public SkinElement
{
public:
    explicit SkinElementHotspot(SkinSPtr skin);
    SkinElementHotspot(const SkinElementHotspot &other) = default;
    ~SkinElementHotspot() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;
    // A 20 by 20 square centred on the hotspot's point.
    QRect selectionRect(bool flag) const override;

    bool distort = false;
    float distortDistance = 500;
};
