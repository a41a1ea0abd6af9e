#include "skinelementseekbar.h"

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

SkinElementSeekbar::SkinElementSeekbar(SkinSPtr skin)
    : SkinElementRectangle(skin)
{
    borderRadius = 3;
    handCursor = true;
}

SkinElementSeekbar::~SkinElementSeekbar() = default;

int SkinElementSeekbar::kind() const
{
    return SkinKind::Seekbar;
}

// Skin XML of the box kinds: the border and background layer, the border
// radius layer, texts, scroll areas, external content, PDFs, seek bars and
// maps, with the conversions of older files.

void SkinElementSeekbar::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementRectangle::save(node, archive, counter);
    writeElementKind(node, SkinKind::Seekbar);
    node->setDownloadProgressColor(downloadProgressColor);
    node->setPlaybackProgressColor(playbackProgressColor);
    node->setPlayheadEnabled(playheadEnabled);
    node->setPlayheadColor(playheadColor);
    node->setPlayheadSize(playheadSize);
    node->setMediaElement(mediaElement);
}

void SkinElementSeekbar::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementRectangle::load(node, archive);
    downloadProgressColor = node->downloadProgressColor();
    playbackProgressColor = node->playbackProgressColor();
    playheadEnabled = node->playheadEnabled();
    playheadColor = node->playheadColor();
    playheadSize = node->playheadSize();
    mediaElement = node->mediaElement();
}
