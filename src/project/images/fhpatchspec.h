#pragma once
// FhPatchSpec: the values of one patch element that preparing and painting
// its image needs, copied on the GUI thread so the load thread never reads
// elements or views that the GUI may be editing. A plain value.

#include <QDateTime>
#include <QString>

class FhPanoramaElementPatch;
class FhPanoramaNode;

struct FhPatchSpec
{
    double pan = 0.0;
    double tilt = 0.0;
    double roll = 0.0;
    double fov = 90.0;
    double aspectRatio = 1.0;
    bool applyAfterLevelling = false;
    int quality = 90;
    int blurIntensity = 10;
    int kind = 0; // PatchItemType
    QString expandedFilename; // file patches: expanded with the node's variables
    QDateTime lastModified;
    QString viewKey;
    // The node the patch belongs to, as sentences name it.
    QString nodeTitle;
    // Levelling of the node whose panorama the patch is painted into.
    double levelPitch = 0.0;
    double levelRoll = 0.0;

    // Reads the element and the levelling of the target node (GUI thread).
    static FhPatchSpec fromElement(const FhPanoramaNode &target, const FhPanoramaElementPatch &patch);
};
