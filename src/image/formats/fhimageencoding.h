#pragma once
// Images encoded into JPEG or PNG bytes in memory by the image core's own
// writers (so metadata and colour profiles travel as in files). Empty bytes
// when there is nothing to encode or the writer fails.

#include "fhimage.h"

#include <QByteArray>
#include <QImage>

QByteArray imageToJpegData(FhImageSPtr image, int quality);
// An image of width 0 gives empty bytes.
QByteArray qimageToJpegData(const QImage &image, int quality);
QByteArray imageToPngData(FhImageSPtr image);
QByteArray qimageToPngData(const QImage &image);
