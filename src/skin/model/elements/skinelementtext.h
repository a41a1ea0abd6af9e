#pragma once
// The text element kind: a rectangle with text, its font and its wrapping.

#include "skinelementrectangle.h"
#include "skinelementresizable.h"

class SkinElementText : public SkinElementRectangle
{
public:
    explicit SkinElementText(SkinSPtr skin);
    SkinElementText(const SkinElementText &other) = default;
    ~SkinElementText() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // Padding totals of the two sides.
    int horizontalPadding() const;
    int verticalPadding() const;

    QString text = QStringLiteral("text");
    int textAlign = 1;
    int textAlignVert = 0;
    QColor textColor;
    bool defaultFont = true;
    int fontSize = 14;
    int fontWeight = 13; // SkinFontWeight "inherit"
    bool wordWrap = false;
    bool autoSize = false;
    bool scrollBar = false;
    bool elide = false;
    int padding = 0;
    bool splitPadding = false;
    QList<int> paddingSplitValues{-1, -1, -1, -1}; // one per side
};
