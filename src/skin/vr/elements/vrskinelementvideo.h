#pragma once
// Video of a VR skin: a mesh whose material becomes a video texture of an
// HTML video element that is never put into the page. Local files are
// referred to in "media_vr/", where the HTML5 writer copies them. YouTube
// and Vimeo videos cannot be drawn into a texture: in VR they show their
// poster, and a click opens the video on the service's page.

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
    // The poster as the script loads it; empty without one.
    QString posterPath() const;
    // The video's page on YouTube or Vimeo.
    QString serviceAddress() const;

    // The source as the script loads it; set by the creation code.
    mutable QString mediaSource;
};
