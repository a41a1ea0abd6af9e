#pragma once
// MetadataImportRow: one row of the settings dialog's Image Metadata tab.

#include <QString>

class QCheckBox;

// One row of the Image Metadata tab; a row may lack its Exif or XMP box.
struct MetadataImportRow
{
    enum Boxes { Exif = 1, Xmp = 2 };
    MetadataImportRow(const QString &title, const QString &key, int boxes);
    QString title;
    QString key;
    QCheckBox *exif = nullptr;
    QCheckBox *xmp = nullptr;
};
