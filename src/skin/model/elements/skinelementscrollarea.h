#pragma once
// The scroll area element kind: a box whose content may be larger than itself;
// no border radius.

#include "skinelementabstractrectangle.h"
#include "skinelementresizable.h"

class SkinElementScrollarea : public SkinElementAbstractRectangle
{
public:
    explicit SkinElementScrollarea(SkinSPtr skin);
    SkinElementScrollarea(const SkinElementScrollarea &other) = default;
    ~SkinElementScrollarea() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // The size of the scrollable content.
    float innerWidthPixels() const;
    float innerHeightPixels() const;

    float innerWidth = 0;  // in innerWidthUnit
    float innerHeight = 0; // in innerHeightUnit
    QString innerWidthCss;
    QString innerHeightCss;
    int innerWidthUnit = 5;  // SkinUnit "auto"
    int innerHeightUnit = 5;
    int alignment = 0;
    int horizontalScrollbar = 2; // SkinScrollbarMode "auto"
    int verticalScrollbar = 2;
    QColor scrollbarForeground{192, 192, 192};
    QColor scrollbarBackground{128, 128, 128};
    QColor scrollbarsCorner{255, 255, 255};
    int scrollbarsWidth = 15;
};
