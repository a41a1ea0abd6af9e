#pragma once
// Tone effects on 32-bit ARGB images, changed in place: used for the preview
// images of outputs. Both make every pixel opaque.

#include <QImage>

// Grey g = (red * 80 + green * 160 + blue * 15) >> 8.
void greyscaleImage(QImage &image);
// Red g, green 7g / 10, blue g / 4 with g as for the grey.
void sepiaImage(QImage &image);
