#include "fhqrcode.h"

#include <qrcodegen/qrcodegen.hpp>

#include <exception>
#include <optional>

QImage qrCodeImage(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::optional<qrcodegen::QrCode> encoded;
    try {
        encoded.emplace(qrcodegen::QrCode::encodeText(bytes.constData(), qrcodegen::QrCode::Ecc::MEDIUM));
    } catch (const std::exception &) {
        // Too long for the largest symbol: no image rather than a crash.
        return QImage();
    }
    const qrcodegen::QrCode &code = *encoded;
    const int n = code.getSize();
    QImage image(n + 4, n + 4, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = -2; y <= n + 1; ++y) {
        for (int x = -2; x <= n + 1; ++x) {
            // getModule answers light outside the symbol, which makes the quiet zone.
            image.setPixel(x + 2, y + 2, code.getModule(x, y) ? 0 : 1);
        }
    }
    return image;
}
