#pragma once

#include "fhtiledimage.h"

// Read view of one pyramid level of a tiled image. Every tile operation is
// answered from the parent's tile table with the level's first tile added.
// The parent must outlive the view (the shared-pointer constructor keeps it
// alive).
class FhTiledLevelImage : public FhTiledImage
{
    Q_OBJECT
public:
    FhTiledLevelImage(FhTiledImage *parent, int level);
    FhTiledLevelImage(FhImageSPtr parent, int level);
    ~FhTiledLevelImage() override;

    // A view cannot be re-created.
    bool create(int width, int height, int bytesPerChannel, const FhColorF &fill = FhColorF()) override;
    FhImageTile *tile(int index) const override;
    FhImageTileSPtr sharedTile(int index) const override;
    bool readTile(FhImageTile *tile, bool lock, bool keepMutex) override;
    bool allocateTileMemory(FhImageTile *tile) override;
    void writeTile(FhImageTile *tile) override;
    bool buildPyramid(FhProgressSPtr progress = FhProgressSPtr()) override;
    bool hasPyramid() const override { return false; }
    bool isOutOfMemory() const override;
    QImage toQImage() override;

    FhTiledImage *parentImage() const { return m_parent; }
    int levelIndex() const { return m_level; }

private:
    void initFromParent();

    FhTiledImage *m_parent;
    FhImageSPtr m_keepAlive;
    int m_level;
};
