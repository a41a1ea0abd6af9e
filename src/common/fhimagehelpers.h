#pragma once
// Free functions on 32-bit QImages shared by the outputs, the tiler, the
// remapping engine and the widgets: tone and alpha changes in place, PNG bytes,
// border padding, quarter turns and copies, and two drawn images (the
// placeholder texture of a cube face and the "Auto Place" hotspot icons).
// Pixel functions are reentrant; the drawn images need a GUI application for
// their text.

#include <QByteArray>
#include <QImage>

// Grey g = (80 red + 160 green + 15 blue) >> 8; every pixel becomes opaque grey.
// Images of other formats are converted to ARGB32 first.
void greyscaleImage(QImage &image);
// Opaque warm tint of the grey: red g, green 7g / 10, blue g / 4.
void greyscaleImageDimmed(QImage &image);
// Every alpha byte becomes int(alpha * factor); colours are left alone.
void scaleImageAlpha(QImage &image, float factor);
// Every pixel lightened by QColor::lighter(factor), factor in percent.
void lightenImage(QImage &image, int factor);

// QImage's own PNG writer; empty bytes for an image of width 0.
QByteArray qimageToPngDataQt(const QImage &image);

// A copy enlarged by n pixels on every side, the border repeating the nearest
// edge pixels; n of 0 or below gives the plain copy.
QImage padImage(const QImage &image, int n);
// Turned 90 degrees clockwise into an opaque ARGB32 image of swapped size.
QImage rotateImage90(const QImage &image);
// Copies the source (made opaque) with its top-left corner at (x, y). The
// caller places it entirely inside the target; nothing is clipped.
void drawImageAt(QImage &target, int x, int y, const QImage &source);

// Translated display name of cube face 0 to 5 ("Front" ... "Down").
QString cubeFaceDisplayName(int face);
// 1024 x 1024 texture of a cube face (0 to 5) whose image is not loaded yet:
// one colour per face, grid lines five degrees apart in viewing angle and the
// face's name (the name only when a GUI application exists).
QImage placeholderCubeFace(int face);
// Grey and white variants of the "Auto Place" and "Auto Place Both Ways"
// hotspot icons, 140 x 100 each.
void autoPlaceIcons(QImage &grey, QImage &white);
void autoPlaceBothWaysIcons(QImage &grey, QImage &white);
