#pragma once
// FhStreetViewUploadCore: the parts of the Street View upload that need no
// window: the size a node is rendered at, the node's data as a photo record,
// its connections, the sorting of the checklist, the temporary upload file
// and the metadata batches. The dock drives them; the functions own nothing.

#include "fhpanoramanode.h"
#include "fhprogress.h"
#include "fhstreetviewphoto.h"

#include <QString>
#include <QStringList>

class FhGoogleStreetViewApi;
class HlvPanorama;
class HlvPanoramaProject;

// What the checklist dialog shows, counted over all nodes in project order.
struct FhStreetViewChecklist
{
    QStringList uploadList; // node ids to upload: missing ones and new ones with a position
    int noGps = 0;          // no photo id and no position: never uploaded
    int noPlace = 0;        // empty "placeids"
    int missing = 0;        // photo id the account no longer has
    int found = 0;          // photo id the account has
    int notAutoPlaced = 0;  // node link hotspots with "autoplace" off
    int pointHotspots = 0;  // point hotspots of any link kind
    int newNodes() const { return int(uploadList.size()) - missing; }
};

namespace FhStreetViewUploadCore {

inline constexpr int MinimumMaxWidth = 5300;
inline constexpr int DefaultMaxWidth = 12000;
inline constexpr int BatchSize = 5;
inline constexpr int UploadPermits = 3;
inline constexpr int MetadataWaitMs = 30000;
inline constexpr int CubePanoramaType = 2;
inline constexpr int NodeLinkKind = 2;

QString metadataUpdateMask();
QString uploadFilePrefix();

// Width of the equirectangular upload: cube faces count as faceWidth x pi
// (or x 4), the setting never below 5300, never wider than the source.
int uploadWidth(int panoramaType, int sourceWidth, bool usePiConvert, int maxWidthSetting);

// Position, heading, capture time, places and level of the node.
void fillPhotoFromNode(FhStreetViewPhoto *photo, const FhPanoramaNodeSPtr &node);

// Photo ids of the tour nodes this node links to (in element order, repeats
// kept), then its non-empty external links.
QStringList photoConnections(const FhPanoramaNodeSPtr &node);

// Latitude and longitude both present and numbers.
bool hasUsablePosition(const FhPanoramaNodeSPtr &node);

FhStreetViewChecklist checklist(const HlvPanoramaProject &project, const FhGoogleStreetViewApi &api);

// The node id reduced to file-safe characters, so that an id like "../x"
// cannot steer the temporary file out of its folder.
QString uploadFileName(const QString &folder, const QString &nodeId);

// Removes the file or symlink at path so the writer creates a fresh file of
// its own (never writing through a link) and limits it to the user: 0600.
bool prepareUploadFile(const QString &path);
bool restrictUploadFile(const QString &path);

// Renders the node's panorama as a width x width/2 equirectangular JPEG
// turned by the default view's pan, with the node's metadata as XMP, into
// fileName (a fresh file, mode 0600). Returns false on any failure. With
// preview given, it receives the rendered image's preview (from its pyramid).
bool renderForUpload(FhPanoramaNode &node, HlvPanorama &panorama, int width, bool convertSrgb,
                     const QString &fileName, FhProgressSPtr progress, QImage *preview = nullptr);

// Up to BatchSize ids taken from the front of ids.
QStringList takeBatch(QStringList &ids);

} // namespace FhStreetViewUploadCore
