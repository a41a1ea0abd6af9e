#pragma once
// Small generated input images and one-node projects for the node image
// tests. Images are written as PNG into a temporary folder owned by the test.

#include "../modelfixture.h"
#include "../../support/imagedifference.h"
#include "fhenumtables.h"
#include "fhnodeimagebackend.h"
#include "fhtiledimage.h"

#include <QColor>
#include <QImage>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace NodeImageFixture {

// Smooth, so resampling twice stays within rounding; no seam to sample across.
inline QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, 128, 255));
    return image;
}

// The largest difference of one colour channel between two images of one size.
inline int maxDifference(const QImage &a, const QImage &b)
{
    return maxChannelDifference(a, b);
}

// A loaded tiled image holding the picture.
inline FhTiledImageSPtr tiledFrom(const QImage &image)
{
    FhTiledImageSPtr tiled(new FhTiledImage());
    tiled->fromQImage(image, 1);
    tiled->setLoadState(FhImage::LoadComplete);
    return tiled;
}


// Every pixel differs from its diagonal neighbours in green, so no corner
// counts as uniform.
inline QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 5) & 255, (x * 7 + y * 13 + 1) & 255, (y * 3) & 255, 255));
    return image;
}

// A pattern whose top-left (cross) or bottom-right (tee) cell is one colour.
inline QImage crossLike(int width, int height, bool topLeftUniform)
{
    QImage image = pattern(width, height);
    const int cell = std::min(width, height) / 3;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            if (topLeftUniform)
                image.setPixel(x, y, qRgba(0, 0, 0, 255));
            else
                image.setPixel(width - 1 - x, height - 1 - y, qRgba(0, 0, 0, 255));
        }
    return image;
}

inline QString write(const QString &folder, const QString &name, const QImage &image)
{
    const QString path = folder + QLatin1Char('/') + name;
    return image.save(path) ? path : QString();
}

// One node with this input; the backend is installed before the project.
inline HlvPanoramaProjectSPtr singleNode(const QString &filename, const QString &type,
                                         const QString &extraXml = QString())
{
    FhNodeImageBackend::install();
    return ModelFixture::makeSingle(QStringLiteral("node1"),
                                    ModelFixture::nodeXml(QString(), filename, type) + extraXml);
}

// Test settings, the vocabulary and the image backend; once per test case.
inline void initEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraNodeImageTests"));
    QCoreApplication::setApplicationName(QStringLiteral("nodeimages"));
    initEnumTables();
    FhNodeImageBackend::install();
}

inline void showDebugMessages()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
}

} // namespace NodeImageFixture
