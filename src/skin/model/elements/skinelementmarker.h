#pragma once
// The map marker element kind, derived directly from the element base.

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

// A node marker on maps and floor plans.
class SkinElementMarker : public SkinElement
{
public:
    explicit SkinElementMarker(SkinSPtr skin);
    SkinElementMarker(const SkinElementMarker &other) = default;
    ~SkinElementMarker() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;
    QRect selectionRect(bool flag) const override;
    // The marker's point united with its clone templates drawn there; its
    // own children do not count. `flag` stops the descent into templates.
    QRect boundingRectWithChildren(bool flag) const override;

    QString normalCloneId;
    QString activeCloneId;
    QString nodeId;
};
