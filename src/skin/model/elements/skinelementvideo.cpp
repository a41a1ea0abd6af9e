/*
 * Moves a video element's source, poster and playback settings between its fields and skin XML.
 * Both directions run the resizable layer first and then this kind's own keys. The settings are
 * copied as they are, with no check that the source fits the video type.
 */
#include "skinelementvideo.h"

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementunknown.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

void SkinElementVideo::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Video);
    writeKeyword(node, "videotype", SkinEnum::VideoType, videoType);
    node->setFileOrUrl(fileOrUrl);
    node->setVideoId(videoId);
    node->setPosterFile(posterFile);
    node->setAutoplay(autoplay);
    node->setVideoControls(videoControls);
    node->setLoop(loop);
    node->setMuted(muted);
    node->setUnloadOnHide(unloadOnHide);
}

void SkinElementVideo::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    // The type is a word in the file and a number in memory. Key and table have to match those in
    // save(), or a written type would not read back.
    videoType = readKeyword(node, "videotype", SkinEnum::VideoType, "file", 0);
    fileOrUrl = node->fileOrUrl();
    videoId = node->videoId();
    posterFile = node->posterFile();
    autoplay = node->autoplay();
    videoControls = node->videoControls();
    loop = node->loop();
    muted = node->muted();
    unloadOnHide = node->unloadOnHide();
}

// Starting values come from the member initialisers in the header, so a new element is complete
// without further set-up.
SkinElementVideo::SkinElementVideo(SkinSPtr skin)
    : SkinElementResizable(skin)
{
}

SkinElementVideo::~SkinElementVideo() = default;

int SkinElementVideo::kind() const
{
    return SkinKind::Video;
}
