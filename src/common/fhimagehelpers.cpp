#include "fhimagehelpers.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool is32Bit(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

void make32Bit(QImage &image)
{
    if (!is32Bit(image))
        image = image.convertToFormat(QImage::Format_ARGB32);
}

template <typename Tone>
void toneImage(QImage &image, Tone tone)
{
    make32Bit(image);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = (qRed(line[x]) * 80 + qGreen(line[x]) * 160 + qBlue(line[x]) * 15) >> 8;
            line[x] = tone(g);
        }
    }
}

QImage opaque32(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

void drawAutoPlaceIcons(QImage &grey, QImage &white, const QString &text)
{
    const auto draw = [&text](QImage &image, const QColor &colour) {
        image = QImage(140, 100, QImage::Format_ARGB32);
        image.fill(QColor(255, 255, 255, 0));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(colour, 3, Qt::DashLine);
        painter.setPen(pen);
        const QRect rect(5, 5, image.width() - 10, image.height() - 10);
        painter.drawRoundedRect(rect, 20, 20);
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        QFont font(QStringLiteral("Helvetica"));
        font.setWeight(QFont::Bold);
        font.setPixelSize(17);
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip, text);
    };
    draw(grey, QColor(Qt::gray));
    draw(white, QColor(Qt::white));
}

} // namespace

void greyscaleImage(QImage &image)
{
    toneImage(image, [](int g) { return qRgba(g, g, g, 255); });
}

void greyscaleImageDimmed(QImage &image)
{
    toneImage(image, [](int g) { return qRgba(g, 7 * g / 10, g / 4, 255); });
}

void scaleImageAlpha(QImage &image, float factor)
{
    make32Bit(image);
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            uchar &alpha = line[4 * x + 3];
            alpha = uchar(int(alpha * factor));
        }
    }
}

void lightenImage(QImage &image, int factor)
{
    make32Bit(image);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = QColor::fromRgba(line[x]).lighter(factor).rgba();
    }
}

QByteArray qimageToPngDataQt(const QImage &image)
{
    QByteArray bytes;
    if (image.width() == 0)
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage padImage(const QImage &image, int n)
{
    if (n <= 0 || image.isNull())
        return image.copy();
    const int w = image.width();
    const int h = image.height();
    QImage result(w + 2 * n, h + 2 * n, image.format());
    // Padding copies 32-bit pixels; other formats would need a pixel size of their own.
    if (!is32Bit(result))
        result = QImage(w + 2 * n, h + 2 * n, QImage::Format_ARGB32);
    drawImageAt(result, n, n, image);
    const auto px = [&result](int x, int y) -> QRgb & {
        return reinterpret_cast<QRgb *>(result.scanLine(y))[x];
    };
    for (int y = n; y < n + h; ++y) {
        const QRgb first = px(n, y);
        const QRgb last = px(n + w - 1, y);
        for (int i = 0; i < n; ++i) {
            px(i, y) = first;
            px(n + w + i, y) = last;
        }
    }
    // Rows above and below copy the padded first and last rows, which fills the
    // corner blocks with the corner pixels as well.
    const int bytes = result.width() * 4;
    for (int i = 0; i < n; ++i) {
        std::memcpy(result.scanLine(i), result.scanLine(n), size_t(bytes));
        std::memcpy(result.scanLine(n + h + i), result.scanLine(n + h - 1), size_t(bytes));
    }
    return result;
}

QImage rotateImage90(const QImage &image)
{
    const QImage source = opaque32(image);
    const int w = source.width();
    const int h = source.height();
    QImage result(h, w, QImage::Format_ARGB32);
    for (int x = 0; x < w; ++x) {
        QRgb *out = reinterpret_cast<QRgb *>(result.scanLine(x));
        for (int i = 0; i < h; ++i)
            out[i] = reinterpret_cast<const QRgb *>(source.constScanLine(h - 1 - i))[x];
    }
    return result;
}

void drawImageAt(QImage &target, int x, int y, const QImage &source)
{
    const QImage opaque = opaque32(source);
    const size_t bytes = size_t(opaque.width()) * 4;
    for (int row = 0; row < opaque.height(); ++row)
        std::memcpy(target.scanLine(y + row) + size_t(x) * 4, opaque.constScanLine(row), bytes);
}

QString cubeFaceDisplayName(int face)
{
    static const char *const names[6] = {
        QT_TRANSLATE_NOOP("Cubeface", "Front"), QT_TRANSLATE_NOOP("Cubeface", "Right"),
        QT_TRANSLATE_NOOP("Cubeface", "Back"),  QT_TRANSLATE_NOOP("Cubeface", "Left"),
        QT_TRANSLATE_NOOP("Cubeface", "Up"),    QT_TRANSLATE_NOOP("Cubeface", "Down")};
    if (face < 0 || face > 5)
        return QString();
    return QCoreApplication::translate("Cubeface", names[face]);
}

QImage placeholderCubeFace(int face)
{
    static const QColor base[6] = {QColor("#712F2F"), QColor("#245C24"), QColor("#484478"),
                                   QColor(Qt::darkCyan), QColor(Qt::darkYellow), QColor("#4C4C4C")};
    const int index = std::clamp(face, 0, 5);
    const QColor colour = base[index];
    QImage image(1024, 1024, QImage::Format_RGB32);
    image.fill(QColor::fromHslF(colour.hslHueF(), colour.hslSaturationF() * 0.5f, colour.lightnessF() * 0.3f));
    QPainter painter(&image);
    for (int i = 0; i <= 18; ++i) {
        const int p = int(std::floor((std::tan((i * 2.0 / 18.0 - 1.0) * M_PI / 4.0) + 1.0) * 511.5 + 0.5));
        const float lightness = (i % 2) ? colour.lightnessF() : colour.lightnessF() * 0.6f;
        painter.setPen(QPen(QColor::fromHslF(colour.hslHueF(), colour.hslSaturationF(), lightness), 1));
        painter.drawLine(0, p, 1023, p);
        painter.drawLine(p, 0, p, 1023);
    }
    // Text needs a GUI application; console runs show the grid alone.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QStringLiteral("Helvetica"));
        font.setPointSize(70);
        font.setWeight(QFont::Thin);
        painter.setFont(font);
        painter.setPen(QColor(160, 160, 160));
        painter.drawText(image.rect(), Qt::AlignCenter, cubeFaceDisplayName(index));
    }
    return image;
}

void autoPlaceIcons(QImage &grey, QImage &white)
{
    drawAutoPlaceIcons(grey, white, QCoreApplication::translate("PanoHelpers", "Auto Place"));
}

void autoPlaceBothWaysIcons(QImage &grey, QImage &white)
{
    drawAutoPlaceIcons(grey, white, QCoreApplication::translate("PanoHelpers", "Auto Place Both Ways"));
}
