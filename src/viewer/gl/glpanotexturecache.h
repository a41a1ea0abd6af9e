#pragma once
// The viewer's tile texture cache: one FaceTextureCache per cube face (face 0
// for single images), each a hash of global tile index -> TileTextureEntry.
// The GUI thread creates, changes and drops entries (always under the face's
// mutex); the loader thread only reads them under that mutex. Lock order: a
// face's mutex, then (try-lock only) a tile's mutex.

#include "fhimagetile.h"

#include <QHash>
#include <QMutex>
#include <QSharedPointer>

class FhTiledImage;
using FhImageTileSPtr = QSharedPointer<FhImageTile>;

struct TileTextureEntry
{
    // The entry holds one use of the tile; an uploaded texture one more.
    FhImageTileSPtr tile;
    unsigned int texture = 0;
    quint64 uploadedVersion = 0;
    bool wanted = false;
    bool used = false;
    bool pinned = false;
    bool forceUpload = false;
};

struct FaceTextureCache
{
    static constexpr int MaxEntries = 500;

    // Compared by identity only; not owned.
    FhTiledImage *image = nullptr;
    QMutex mutex;
    // Owned entries.
    QHash<int, TileTextureEntry *> entries;
};
