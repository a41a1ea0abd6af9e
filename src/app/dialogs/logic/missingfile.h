#pragma once
// MissingFile: one file reference of a project that cannot be found, as the
// collector (FhMissingFiles) reports it and the Locate Missing Files dialog
// shows and relocates it. The record does not own the node or the element;
// whoever keeps the list owns the records.

#include "fhpanoramanode.h"

#include <QObject>
#include <QString>

class FhPanoramaElement;

// The kinds of reference, by their stored numbers.
namespace MissingFileKind {
enum : int {
    InputImage = 0,
    InputImageCubeFace = 1,
    VideoPanorama = 2,
    VideoPanoramaAlternative = 3,
    BackgroundSound = 4,
    BackgroundSoundAlternative = 5,
    PatchFile = 6,
    PointHotspotMedia = 7,
    PointHotspotCustomImage = 8,
    PinnedSound = 9,
    PinnedSoundAlternative = 10,
    PinnedImage = 11,
    PinnedImageAlternative = 12,
    PinnedVideo = 13,
    PinnedVideoAlternative = 14,
    PinnedVideoPreview = 15,
    PinnedVideoMask = 16,
    FloorPlan = 17,
    SkinFile = 18,
    VrSkinFile = 19,
    OutputAssetFile = 20,
    OutputAssetFolder = 21,
    ProjectBackgroundSound = 22,
    Count = 23,
};
} // namespace MissingFileKind

class MissingFile : public QObject
{
    Q_OBJECT
public:
    MissingFile(const QString &path, int kind, FhPanoramaNodeSPtr node);
    ~MissingFile() override;

    // The reference exactly as the project stores it.
    QString path;
    int kind;
    // The master node for project-level references.
    FhPanoramaNodeSPtr node;
    // Not owned; null for input, video, skin and asset references.
    FhPanoramaElement *element = nullptr;
    // Cube face for kind 1, alternative slot for kinds 3, 5, 10, 12 and 14.
    int index = -1;
};
