// Single-resolution cube faces of the HTML5 output: the reuse test, the
// faces with their smaller copies and previews, and their registration.
#include "fhhtmlpanorama.h"

#include "fhhtmltexts.h"
#include "fhimagehelpers.h"
#include "fhnodeimageloader.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvcubefaces.h"
#include "hlvpanorama.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QtMath>

int FhHtmlPanorama::cubeFaceQuality(int face, bool raw) const
{
    int quality = 0;
    if (m_html && m_html->faceQuality()) {
        HlvConfigQualtiyFace *q = m_html->faceQuality();
        switch (face) {
        case 0: quality = q->front(); break;
        case 1: quality = q->right(); break;
        case 2: quality = q->back(); break;
        case 3: quality = q->left(); break;
        case 4: quality = q->top(); break;
        case 5: quality = q->bottom(); break;
        default: break;
        }
    }
    if (quality == 0 && !raw)
        quality = m_html ? m_html->quality() : 90;
    return quality;
}

double FhHtmlPanorama::cubeFaceFov() const
{
    return 2.0 * qRadiansToDegrees(std::atan(m_tileScale));
}

QString FhHtmlPanorama::altCubeFaceFileName(FhPanoramaNodeSPtr node, int k, int face)
{
    if (!m_html || k < 0 || k >= m_html->resizeItems().size())
        return QString();
    HlvConfigPanoramaOutputHtmlCssResizeItem *item = m_html->resizeItems().at(k);
    QString pattern = item->cubeFileName();
    pattern.replace(QLatin1String("$x"), QString::number(item->tileSize()));
    return cubeFaceFileName(node, face, pattern, QString());
}

bool FhHtmlPanorama::cubeFacesNeedUpdate(FhPanoramaNodeSPtr node)
{
    const QDateTime lastModified = FhNodeImageLoader::lastModified(*node);
    for (int i = 0; i < faceCount(node); ++i) {
        const QString path = outputFilePath(cubeFaceFileName(node, i));
        const QFileInfo info(path);
        if (!info.exists())
            return true;
        if (info.lastModified() < lastModified)
            return true;
        QSize size;
        if (i == 0) {
            FhImage face;
            face.load(path);
            if (!face.textEntries().isEmpty()
                && face.textEntries().value(QStringLiteral("q")).toInt() != cubeFaceQuality(0, false)) {
                qDebug() << "Quality changed";
                return true;
            }
            size = QSize(face.width(), face.height());
        } else {
            FhImageMeta meta;
            meta.loadMetadata(path);
            size = QSize(meta.width(), meta.height());
        }
        if (size != QSize(m_tileSize, m_tileSize)) {
            qDebug() << "Size doesn't match " << size << " != " << QSize(m_tileSize, m_tileSize);
            return true;
        }
    }
    return false;
}

void FhHtmlPanorama::writeCubeFaces(FhPanoramaNodeSPtr node, FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    if (!panorama || !m_html)
        return;
    const int count = faceCount(node);
    const int mode = previewMode();
    const QList<HlvConfigPanoramaOutputHtmlCssResizeItem *> &resizes = m_html->resizeItems();
    QStringList files;
    for (const FaceFile &file : singleResFiles(node))
        files.append(file.path);
    if (!claimFiles(node, files))
        return;
    if (cubeFacesNeedUpdate(node)) {
        const QDateTime lastModified = FhNodeImageLoader::lastModified(*node);
        const FhTiledImageSPtr last = panorama->faces[size_t(count - 1)];
        bool rendered = false;
        bool usable = true;
        if (!last || last->width() != m_tileSize || panorama->imageTime < lastModified) {
            FhNodeImageLoader::waitForImageLoaded(*node, progress);
            // Cancelled or failed faces are not saved: the next build finds them
            // missing or stale and renders them again.
            usable = HlvCubeFaces::createCubeFaces(*panorama, progress, m_tileSize, float(cubeFaceFov())) == 0;
            rendered = true;
        }
        const bool progressive = m_html->progressiveJpeg();
        for (int j = 0; j < count && usable; ++j) {
            const FhTiledImageSPtr face = panorama->faces[size_t(j)];
            if (!face || face->isEmpty())
                continue;
            int m = face->width();
            QVariantMap qualities = face->writerOptions().value(FhHtmlTexts::levelQualitiesOption).toMap();
            for (int k = 0; k < resizes.size(); ++k) {
                const int t = resizes[k]->tileSize();
                if (t <= 0)
                    continue;
                const QString path = outputFilePath(altCubeFaceFileName(node, k, j));
                const QFileInfo info(path);
                const QString key = QString::number(t);
                const bool stale = rendered || !info.exists() || info.lastModified() < node->inputFileTime()
                    || !qualities.contains(key) || qualities.value(key).toInt() != resizes[k]->quality();
                if (stale) {
                    FhImageSPtr copy(new FhImage(t, t, 1, FhColorF(0, 0, 0, 1)));
                    copy->scaled(face, FhProgressSPtr(), unsigned(t), unsigned(t));
                    copy->writerOptions().insert("progressive", progressive);
                    copy->writerOptions().insert("quality", resizes[k]->quality());
                    QDir().mkpath(info.absolutePath());
                    copy->save(path);
                    qualities.insert(key, resizes[k]->quality());
                }
                m = std::min(m, t);
            }
            face->writerOptions().insert(FhHtmlTexts::levelQualitiesOption, qualities);

            const QString facePath = outputFilePath(cubeFaceFileName(node, j));
            QDir().mkpath(QFileInfo(facePath).absolutePath());
            const int quality = j < 6 ? cubeFaceQuality(j, false) : m_html->quality();
            face->writerOptions().insert("progressive", progressive);
            face->writerOptions().insert("quality", quality);
            face->textEntries().insert(QStringLiteral("q"), QString::number(quality));
            face->save(facePath, progress);

            if (mode != 0 && j < 6) {
                int resolution = m_html->previewResolution();
                if (resolution < 2)
                    resolution = 4;
                const int p = std::max(16, m / resolution);
                FhImageSPtr small(new FhImage(p, p, 1, FhColorF(0, 0, 0, 1)));
                small->scaled(face, FhProgressSPtr(), unsigned(p), unsigned(p));
                QImage q = small->toQImage();
                if (mode == 1)
                    greyscaleImage(q);
                else if (mode == 3)
                    greyscaleImageDimmed(q);
                FhImageSPtr out(new FhImage(q));
                if (mode == 4) {
                    FhImageSPtr blurred(new FhImage(p, p, out->bytesPerChannel(), FhColorF(0, 0, 0, 1)));
                    out->gaussianBlur(blurred, 3.0f);
                    out = blurred;
                }
                out->writerOptions().insert("quality", m_html->previewQuality());
                const QString previewPath =
                    outputFilePath(cubeFaceFileName(node, j, QString(), QLatin1String(FhHtmlTexts::previewSuffix)));
                out->save(previewPath);
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < resizes.size(); ++k)
            if (resizes[k]->tileSize() > 0)
                m_fileRegistry.addFile(outputFilePath(altCubeFaceFileName(node, k, i)));
        m_fileRegistry.addFile(outputFilePath(cubeFaceFileName(node, i)));
        if (mode != 0 && i < 6)
            m_fileRegistry.addFile(
                outputFilePath(cubeFaceFileName(node, i, QString(), QLatin1String(FhHtmlTexts::previewSuffix))));
    }
}
