#pragma once
// An icon of the skin component library, with its mouse-over and active
// variants and the preview of its states.

#include <QImage>
#include <QRect>
#include <QString>

struct SkinIcon {
    enum Kind { Png = 0, Jpeg = 1, Gif = 2, Svg = 3 };
    QImage preview; // the states side by side; built on first selection
    QString filePath;
    QString overFilePath;
    QString activeFilePath;
    QString category;
    int kind = Png;
    bool builtIn = false;

    // Builds the preview once: 500 x 500 per state present.
    void buildPreview();
    // Where a picture of aspect ratio r goes in a square cell of side
    // `side` starting at x = offset.
    static QRect previewCellRect(float r, int side, int offset);
    // The kind of an image file by its lower-case suffix.
    static int kindOfSuffix(const QString &suffix);
};
