#pragma once
// The base of the box family: elements with a border and a background. Never
// created alone; rectangles, texts, external content, PDFs, seek bars and maps
// have a border radius, scroll areas do not.

#include "skinelementresizable.h"

class HlvConfigSkinElement;
class SkinZipArchive;

class SkinElementAbstractRectangle : public SkinElementResizable
{
public:
    explicit SkinElementAbstractRectangle(SkinSPtr skin);
    SkinElementAbstractRectangle(const SkinElementAbstractRectangle &other) = default;
    ~SkinElementAbstractRectangle() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;
    int borderWidthAll() const override;
    int borderLeft() const override;
    int borderRight() const override;
    int borderTop() const override;
    int borderBottom() const override;
    int borderLeftRight() const override;
    int borderTopBottom() const override;
    // The margin lies on the left and top only.
    QRect selectionRect(bool flag) const override;
    // Any border colour with an alpha below 1.
    bool hasTranslucentBorder() const;

    int borderWidth = 1;
    bool splitBorderWidth = false;
    QList<int> borderWidthSplitValues{-1, -1, -1, -1}; // top, right, bottom, left
    QColor borderColor{0, 0, 0};
    bool splitBorderColor = false;
    QList<QColor> borderColorSplitValues{QColor(), QColor(), QColor(), QColor()};
    QColor backgroundColor{255, 255, 255};
    bool backgroundEnabled = true;
};
