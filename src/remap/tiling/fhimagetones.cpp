/*
 * Recolours an image in place, line by line: each pixel is reduced to one weighted grey value,
 * which a small callable passed to the shared template turns into the new colour.
 */
#include "fhimagetones.h"

namespace {

template <typename Tone>
void toneImage(QImage &image, Tone tone)
{
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The weights add up to 255, not 256, so pure white gives 65025 >> 8 = 254.
            const int g = (qRed(line[x]) * 80 + qGreen(line[x]) * 160 + qBlue(line[x]) * 15) >> 8;
            line[x] = tone(g);
        }
    }
}

} // namespace

void greyscaleImage(QImage &image)
{
    toneImage(image, [](int g) { return qRgba(g, g, g, 255); });
}

void sepiaImage(QImage &image)
{
    toneImage(image, [](int g) { return qRgba(g, 7 * g / 10, g / 4, 255); });
}
