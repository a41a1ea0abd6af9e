#pragma once
// The container element kind: a sized group of child elements.

#include "skinelement.h"
#include "skinelementresizable.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

// Groups its children; mouse events pass through it.

class SkinElementContainer : public SkinElementResizable
{
public:
    explicit SkinElementContainer(SkinSPtr skin);
    SkinElementContainer(const SkinElementContainer &other) = default;
    ~SkinElementContainer() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;
};
