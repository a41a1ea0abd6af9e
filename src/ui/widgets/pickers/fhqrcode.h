#pragma once
// QR code of a text, one pixel per module with a quiet zone two modules wide:
// a monochrome image whose colour index 0 is black and 1 white. Null when
// the text is too long for any symbol.

#include <QImage>
#include <QString>

QImage qrCodeImage(const QString &text);
