#pragma once
// The seek bar element kind: a box showing and setting a media position.

#include "skinelementrectangle.h"
#include "skinelementresizable.h"

// Progress bar of a video or sound.
class HlvConfigSkinElement;
class SkinZipArchive;

class SkinElementSeekbar : public SkinElementRectangle
{
public:
    explicit SkinElementSeekbar(SkinSPtr skin);
    SkinElementSeekbar(const SkinElementSeekbar &other) = default;
    ~SkinElementSeekbar() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    QColor downloadProgressColor{192, 192, 192};
    QColor playbackProgressColor{128, 128, 128};
    bool playheadEnabled = true;
    QColor playheadColor{255, 0, 0};
    int playheadSize = 0;
    QString mediaElement; // id of the video element or sound it follows
};
