#pragma once
// Video of a VR skin: a mesh whose material becomes a video texture of an
// HTML video element that is never put into the page. Local files are
// referred to in "media_vr/", where the HTML5 writer copies them; YouTube
// and Vimeo videos have no object in VR.

#include "vrskinelementresizable.h"

class SkinElementVideo;

class VrSkinElementVideo : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
    ~VrSkinElementVideo() override;

    QStringList objectCode() const override;
    QStringList creationCode() const override;
    QStringList isActiveCode() const override;
    void eventHandlerCode() override;
    void activeChangeCode() override {}
    bool hasObject() const override;

    SkinElementVideo *video() const;
    bool isStreamingService() const;
    // "media_vr/" and the file name of a local path; a URL as it is.
    QString mediaPath(const QString &path) const;

    // The source as the script loads it; set by the creation code.
    mutable QString mediaSource;
};
