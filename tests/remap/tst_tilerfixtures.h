#pragma once
// Small fixtures shared by the tiler tests: textured images, cube panoramas
// of known colours, the names of written tiles, reading them back, and a
// capture of the debug lines through which the reuse checks give their
// reasons.

#include "fhimage.h"
#include "fhtext.h"
#include "fhtiledimage.h"
#include "hlvleveltilesize.h"
#include "hlvpanorama.h"
#include "imagetiling.h"

#include <QDirIterator>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

namespace TilerFixtures {

// A tile size and level sizes cut as they are: tests drive sizes an output
// never stores (tiles of 8 or 16 pixels, levels that are not the pyramid's).
inline TileSetLayout cut(int tileSize = HlvLevelTileSize::defaultSize, const QList<QSize> &levels = {})
{
    TileSetLayout layout;
    layout.tileSize = tileSize;
    layout.levels = levels;
    return layout;
}

// A tiler of exactly the cut's sizes, which no output's plan gives.
class CutTiling : public ImageTiling
{
public:
    CutTiling(const TilePlan &plan, const TileSetLayout &cut, const TileSettings &settings = TileSettings::current())
        : ImageTiling(plan, cut, settings)
    {
    }
};

// A plan of a display type with a tile pattern, the rest the plan's defaults.
inline TilePlan planOf(int displayType, const QString &fileNamePattern = QString())
{
    TilePlan plan;
    plan.displayType = displayType;
    plan.fileNamePattern = fileNamePattern;
    return plan;
}

// A different, asymmetric colour in every pixel (opaque).
inline QRgb texture(int x, int y, int seed = 0)
{
    return qRgba((x * 7 + y * 3 + seed * 41) % 251, (y * 5 + x + seed * 13) % 241, (x * y + 17 + seed) % 239, 255);
}

inline QImage texturedImage(int width, int height, int seed = 0)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = texture(x, y, seed);
    }
    return image;
}

inline FhImageSPtr plainImage(const QImage &image)
{
    FhImageSPtr result(new FhImage());
    result->fromQImage(image, 1);
    result->setLoadState(FhImage::LoadComplete);
    return result;
}

inline FhTiledImageSPtr tiledImage(const QImage &image)
{
    FhTiledImageSPtr result(new FhTiledImage());
    result->fromQImage(image, 1);
    result->setLoadState(FhImage::LoadComplete);
    return result;
}

// A cube panorama whose faces are textured differently (seed = face), with
// their pyramids built.
inline HlvPanoramaSPtr texturedCube(int size, bool stereo = false, bool pyramids = true)
{
    HlvPanoramaSPtr p(new HlvPanorama());
    p->setPanoramaType(HlvPanorama::TypeCubeFaces);
    p->stereo = stereo;
    for (int i = 0; i < (stereo ? 12 : 6); ++i) {
        p->faces[size_t(i)] = tiledImage(texturedImage(size, size, i));
        if (pyramids)
            p->faces[size_t(i)]->buildPyramid();
    }
    return p;
}

// A cube panorama of one solid colour per face.
inline HlvPanoramaSPtr solidCube(int size, const QList<QRgb> &colours)
{
    HlvPanoramaSPtr p(new HlvPanorama());
    p->setPanoramaType(HlvPanorama::TypeCubeFaces);
    p->stereo = colours.size() == 12;
    for (int i = 0; i < colours.size(); ++i) {
        QImage face(size, size, QImage::Format_ARGB32);
        face.fill(colours[i]);
        p->faces[size_t(i)] = tiledImage(face);
    }
    return p;
}

// Name of the tile at column x, row y of a level (index levelIndex of
// levelCount) of a face under a tile pattern.
inline QString fileFor(const QString &pattern, int face, int levelIndex, int levelCount, int x, int y)
{
    TilePlaceholders values;
    ImageTiling::setFacePlaceholders(values, face);
    values.insert(QLatin1Char('r'), levelIndex);
    values.insert(QLatin1Char('l'), levelCount - 1 - levelIndex);
    values.insert(QLatin1Char('x'), x);
    values.insert(QLatin1Char('y'), y);
    QString name = pattern;
    expandFilePattern(values, name);
    return name;
}

// Name of the preview strip under a tile pattern.
inline QString previewFor(const QString &pattern, int levelCount)
{
    TilePlaceholders values;
    values.insert(QLatin1Char('c'), 6);
    values.insert(QLatin1Char('s'), QStringLiteral("p"));
    values.insert(QLatin1Char('r'), levelCount - 1);
    values.insert(QLatin1Char('l'), 0);
    values.insert(QLatin1Char('x'), 0);
    values.insert(QLatin1Char('y'), 0);
    QString name = pattern;
    expandFilePattern(values, name);
    return name;
}

inline QImage readImage(const QString &fileName)
{
    FhImage image;
    if (!image.load(fileName))
        return QImage();
    return image.toQImage().convertToFormat(QImage::Format_ARGB32);
}

inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Collects the messages of the default category, debug included, while it lives.
class MessageLog
{
public:
    MessageLog()
    {
        instance() = this;
        m_previousFilter = QLoggingCategory::installFilter(&MessageLog::filter);
        m_previousHandler = qInstallMessageHandler(&MessageLog::handler);
    }
    ~MessageLog()
    {
        qInstallMessageHandler(m_previousHandler);
        QLoggingCategory::installFilter(m_previousFilter);
        instance() = nullptr;
    }
    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    bool contains(const QString &text) const
    {
        for (const QString &m : messages())
            if (m.contains(text))
                return true;
        return false;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_messages.clear();
    }

private:
    static MessageLog *&instance()
    {
        static MessageLog *log = nullptr;
        return log;
    }
    static void filter(QLoggingCategory *category)
    {
        if (instance() && instance()->m_previousFilter)
            instance()->m_previousFilter(category);
        if (qstrcmp(category->categoryName(), "default") == 0)
            category->setEnabled(QtDebugMsg, true);
    }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (MessageLog *log = instance()) {
            QMutexLocker lock(&log->m_mutex);
            log->m_messages << message;
        }
    }

    mutable QMutex m_mutex;
    QStringList m_messages;
    QLoggingCategory::CategoryFilter m_previousFilter = nullptr;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace TilerFixtures
