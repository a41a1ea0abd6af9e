#pragma once
// The external content element kind: a box showing a page or picture from an
// address.

#include "skinelementrectangle.h"
#include "skinelementresizable.h"

// External web content in a frame.
class HlvConfigSkinElement;
class SkinZipArchive;

class SkinElementExternal : public SkinElementRectangle
{
public:
    explicit SkinElementExternal(SkinSPtr skin);
    SkinElementExternal(const SkinElementExternal &other) = default;
    ~SkinElementExternal() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    bool unloadOnHide = true;
    QString url;
    int externalScaling = 0; // SkinScalingMode "none"
    bool externalEnlarge = true;
    bool externalClip = false;
    bool externalScrollbars = false;
    int externalAlignment = 0;
    QString altText;
};
