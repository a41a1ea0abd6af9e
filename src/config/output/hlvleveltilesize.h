#pragma once
// HlvLevelTileSize: the one definition of an output's multiresolution tile
// size ("leveltilesize"): the range the output panel offers, the default a
// project without the key reads, and how the tiler takes a stored value.

class HlvLevelTileSize
{
public:
    static constexpr int minimum = 32;
    static constexpr int maximum = 9999;
    static constexpr int defaultSize = 510;

    // The size the tiler cuts. Stored files may hold any number; below 30 it
    // is taken as unusable and 512 is cut instead, while 30 and 31 (below
    // the panel's range, which never writes them) stay as stored, so that
    // tiles of existing projects do not change.
    static constexpr int tiled(int stored) { return stored < smallestTiled ? fallbackTiled : stored; }

private:
    static constexpr int smallestTiled = 30;
    static constexpr int fallbackTiled = 512;
};
