#pragma once
// FhNodeImageBackend: joins the project model to the real panorama images
// and the load queue through the project's image backend seam. One process-
// wide instance, installed once at start-up (and by tests) before any
// project exists.

#include "fhpanoramaimagebackend.h"

class FhNodeImageBackend : public FhPanoramaImageBackend
{
public:
    // Registers the one instance; later calls do nothing.
    static void install();

    QSharedPointer<HlvPanorama> createPanorama() override;
    bool isNull(const FhPanoramaNode &node) const override;
    bool isFullyLoaded(const FhPanoramaNode &node) const override;
    int panoramaType(const FhPanoramaNode &node) const override;
    int stereoFormat(const FhPanoramaNode &node) const override;
    bool sourceImageMetadata(const FhPanoramaNode &node, FhNodeImageMetadata &metadata) const override;
    bool reloadMainImage(FhPanoramaNode &node, FhProgressSPtr progress) override;
    qint64 loadedTileCount() const override;

    FhLoadThreadWork *createLoadQueue(HlvPanoramaProject *project) override;
    void stopLoadQueue(FhLoadThreadWork *queue) override;
    void dequeueNode(FhLoadThreadWork *queue, const QSharedPointer<FhPanoramaNode> &node) override;
    void prioritizeNode(FhLoadThreadWork *queue, const QSharedPointer<FhPanoramaNode> &node) override;
    void cancelCurrentLoads(FhLoadThreadWork *queue) override;
    QImage projectPreviewImage(HlvPanoramaProject &project, int width, int height, FhProgressSPtr progress) override;
};
