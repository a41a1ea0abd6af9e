/*
 * Reads the node afresh on every call and keeps nothing. Both functions take the patches from
 * FhNodeLoadSnapshot::capture(), so the file list and the patch lines describe the same set. A
 * node without a view or an input gives an empty file list, before its patches are looked at.
 */
#include "fhnodesources.h"

#include "fhenumtables.h"
#include "fhnodeloadsnapshot.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"

namespace FhNodeSources {

QStringList files(const FhPanoramaNode &node)
{
    QStringList list;
    HlvConfigPanoramaInput *input = node.config() ? node.config()->input() : nullptr;
    if (!input)
        return list;
    if (input->inputType() == InputTypeCubeFaces) {
        for (int face = 0; face < 6; ++face)
            list.append(node.expandFilename(input->cubeFaceFileName(face), true));
    } else {
        const QString file = node.inputFilename(true);
        list.append(file);
        for (const QString &face : node.cubeFaceFilenames(file, true))
            list.append(node.expandFilename(face, true));
    }
    for (const FhPatchSpec &patch : FhNodeLoadSnapshot::capture(node).patches)
        if (patch.kind == PatchItemImage && !patch.expandedFilename.isEmpty())
            list.append(patch.expandedFilename);
    // The first occurrence stays, so the picture keeps its place ahead of the patches: a, b, a
    // becomes a, b.
    list.removeDuplicates();
    return list;
}

QStringList patchLines(const FhPanoramaNode &node)
{
    QStringList lines;
    // Ten significant digits are written. The view key goes in last, so a percent sign in it is
    // not taken for a place marker.
    for (const FhPatchSpec &p : FhNodeLoadSnapshot::capture(node).patches)
        lines.append(QStringLiteral("patch %1 %2 %3 %4 %5 %6 after %7 quality %8 blur %9 levelling %10 %11 view %12")
                         .arg(p.kind)
                         .arg(p.pan, 0, 'g', 10)
                         .arg(p.tilt, 0, 'g', 10)
                         .arg(p.roll, 0, 'g', 10)
                         .arg(p.fov, 0, 'g', 10)
                         .arg(p.aspectRatio, 0, 'g', 10)
                         .arg(p.applyAfterLevelling ? 1 : 0)
                         .arg(p.quality)
                         .arg(p.blurIntensity)
                         .arg(p.levelPitch, 0, 'g', 10)
                         .arg(p.levelRoll, 0, 'g', 10)
                         .arg(p.viewKey));
    return lines;
}

} // namespace FhNodeSources
