#pragma once
// Video players: a video file of the output, a video at an address, or a
// YouTube or Vimeo video in an embedding frame. The element's page node gets
// a loader (`fhInitMedia`) that builds the media node for a source, registers
// HTML videos with the player and tells the seek bars bound to the video to
// reconnect; the first source loads at start or when the element first shows.

#include "jsskinelementresizable.h"

class SkinElementVideo;

class JsSkinElementVideo : public JsSkinElementResizable
{
public:
    JsSkinElementVideo(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview);
    ~JsSkinElementVideo() override;
    QStringList creationCode() const override;
    JsCssMap positionCss() const override;
    QStringList isActiveCode() const override;
    void eventHandlerCode() override;
    void activeChangeCode() override;

    // Where the services' players live; the paths and queries are fixed.
    static QString youTubeEmbedBase();
    static QString vimeoPlayerBase();

    bool isPreview = false;
    // The source the element loads first, as the body of a script string:
    // filled by the creation code, read by the start-up code.
    mutable QString mediaText;

private:
    const SkinElementVideo *video() const;
    // A YouTube or Vimeo video whose actions need the service's events.
    bool needsServiceInterface() const;
    QStringList seekbarCode() const;
    QStringList frameCode() const;
    QStringList htmlVideoCode() const;
    QStringList youTubeInterfaceCode() const;
};
