/*
 * Loads only a picture's metadata and hands its size to both item and caller; the checks stand
 * before setImageSize, so a failed read leaves the item untouched.
 */
#include "fhfloorplansize.h"

#include "fhimage.h"
#include "fhproject.h"
#include "hlvconfigpanoramafloorplanitem.h"

QSize FhFloorplanSize::measure(FhProject &project, HlvConfigPanoramaFloorplanItem &item)
{
    FhImage metadata;
    if (!metadata.loadMetadata(project.expandFilename(item.floorplanFileName(), true)) || metadata.width() <= 0
        || metadata.height() <= 0)
        return QSize();
    item.setImageSize(metadata.width(), metadata.height());
    return QSize(metadata.width(), metadata.height());
}
