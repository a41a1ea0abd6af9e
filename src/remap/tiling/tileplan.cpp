/*
 * Starts a tile plan from an output's stored settings; sizes, level widths, background and file
 * name pattern keep their defaults.
 */
#include "tileplan.h"

#include "hlvconfigpanoramaoutputplayer.h"

TilePlan TilePlan::ofOutput(const HlvConfigPanoramaOutputPlayer &output)
{
    TilePlan plan;
    plan.m_tileSize = HlvLevelTileSize::tiled(output.levelTileSize());
    plan.quality = output.quality();
    // The stored overlap only switches a rim of one pixel on or off.
    plan.overlap = output.levelTileOverlap() ? 1 : 0;
    plan.embeddedLevelCount = output.levelNumEmbeded();
    plan.preloadedLevelCount = output.levelNumLoaded();
    plan.predecodedLevelCount = output.levelNumDecoded();
    plan.previewType = output.preview();
    plan.previewResolution = output.previewResolution();
    plan.previewQuality = output.previewQuality();
    return plan;
}
