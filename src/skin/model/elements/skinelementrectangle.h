#pragma once
// The rectangle element kind: a box with a border radius, the base of texts,
// external content, PDFs, seek bars and maps.

#include "skinelementabstractrectangle.h"
#include "skinelementresizable.h"

// Keeps the kind of its base.

class SkinElementRectangle : public SkinElementAbstractRectangle
{
public:
    explicit SkinElementRectangle(SkinSPtr skin);
    SkinElementRectangle(const SkinElementRectangle &other) = default;
    ~SkinElementRectangle() override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    int borderRadius = 0;
    bool splitBorderRadius = false;
    QList<int> borderRadiusSplitValues{-1, -1, -1, -1}; // one per corner
};
