#pragma once
// FhStreetViewDownloadCore: the parts of bringing Street View photos into the
// tour that need no window: the file a downloaded image goes to, the
// extension its first bytes call for, the finishing of one downloaded file
// and the metadata pass with the levels it names. Edits go through the
// controller; the caller frames them in its undo macro.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class FhGoogleStreetViewApi;
class FhPanoProjectController;
class HlvPanoramaProject;

namespace FhStreetViewDownloadCore {

inline constexpr int MaxNumberedNames = 9999;

QString downloadMacroText();

// "Streetview_<id>.jpg" in the project folder, else the first free
// "Streetview_<id>_<n>.jpg" with n up to 9999; empty when all are taken.
QString downloadFileName(HlvPanoramaProject &project, const QString &nodeId);

// ".tif" or ".png" when the first bytes are a TIFF or PNG signature, else
// empty (the file stays a ".jpg").
QString sniffedSuffix(const QByteArray &head);

// Finishes one downloaded file and returns the path the node should use:
// empty after a failed download (the partial file is deleted), else the
// path, renamed to the sniffed extension unless a file of that name exists.
QString finishDownloadedFile(const QString &path, bool success);

// For each selected photo known to the store and held by a node: its places,
// north, position, level tag, title and links. Returns the levels named, by
// name, with the number last seen.
QMap<QString, double> applyPhotoMetadata(FhPanoProjectController &controller, const FhGoogleStreetViewApi &api,
                                         const QStringList &selectedIds);

// Adds each level whose title no project level has, in name order.
void addMissingLevels(FhPanoProjectController &controller, const QMap<QString, double> &levels);

} // namespace FhStreetViewDownloadCore
