/*
 * Declares the loading view, which owns one view each for text, bar and image; the include below
 * supplies their classes.
 */
#pragma once
// HlvConfigPanoramaOutputFlashLoading: the loading display of the Flash
// output (see hlvconfigpanoramaoutputflash.h).

#include "hlvconfigpanoramaoutputflash.h"

// The children are separate views, so their positions and colours are stored under their own
// elements, while anchor belongs to this node itself.
class HlvConfigPanoramaOutputFlashLoading : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_INT(anchor, setAnchor, "anchor", 0)
public:
    explicit HlvConfigPanoramaOutputFlashLoading(QDomNode node);
    ~HlvConfigPanoramaOutputFlashLoading() override;

    HlvConfigPanoramaOutputFlashLoadText *text() const { return m_text; }
    HlvConfigPanoramaOutputFlashLoadBar *bar() const { return m_bar; }
    HlvConfigPanoramaOutputFlashLoadImage *image() const { return m_image; }

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaOutputFlashLoadText *m_text = nullptr;
    HlvConfigPanoramaOutputFlashLoadBar *m_bar = nullptr;
    HlvConfigPanoramaOutputFlashLoadImage *m_image = nullptr;
};
