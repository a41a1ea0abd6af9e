/*
 * Builds one row's check boxes, without a parent, from the bits in boxes.
 */
#include "metadataimportrow.h"

#include <QCheckBox>

MetadataImportRow::MetadataImportRow(const QString &rowTitle, const QString &rowKey, int boxes)
    : title(rowTitle)
    , key(rowKey)
{
    if (boxes & Exif)
        exif = new QCheckBox;
    if (boxes & Xmp)
        xmp = new QCheckBox;
}
