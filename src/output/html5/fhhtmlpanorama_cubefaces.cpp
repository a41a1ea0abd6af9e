// Single-resolution cube faces of the HTML5 output: the reuse test, the
// faces with their smaller copies and previews, and their registration.
#include "fhhtmlpanorama.h"

#include "fhhtmltexts.h"
#include "fhimagefilters.h"
#include "fhimagehelpers.h"
#include "fhnodeimageloader.h"
#include "fhnodesources.h"
#include "fhoutputrecord.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvcubefaces.h"
#include "hlvpanorama.h"
#include "tilesettings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QtMath>

namespace {

// Whether a face's own colours are not those of the tiles (sRGB when the
// tiles are converted to it).
bool needsTileColours(const FhImageSPtr &face)
{
    // A face without a profile, or with one whose description starts with sRGB, needs no
    // conversion, and neither does a missing face.
    return face && TileSettings::current().convertToSrgb && !face->iccProfile().isEmpty()
           && !face->iccProfileDescription().startsWith(QLatin1String("sRGB"));
}

// A picture made from a face, in the tiles' colours: the one colour road of
// every output picture.
void toTileColours(const FhImageSPtr &picture, const FhImageSPtr &face)
{
    if (!needsTileColours(face))
        return;
    // The picture takes the face's profile first, so that the conversion starts from the right
    // colours.
    picture->copyProfileFrom(face);
    picture->convertToSrgb();
}

} // namespace

// Faces 0 to 5 are front, right, back, left, top and bottom. A quality of 0 counts as not set:
// with raw it is returned as it is, otherwise the output's general quality takes its place, or 90
// without settings. Face numbers outside 0 to 5 go the same way.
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

// The scale is the tangent of half the angle: 1 gives 90 degrees, 1.1 gives about 95.45, which
// makes neighbouring faces overlap.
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
    // The size is filled in here, before the general naming gets the pattern: for a copy of 512
    // pixels, $x becomes 512. An index outside the list has already returned an empty name.
    pattern.replace(QLatin1String("$x"), QString::number(item->tileSize()));
    return cubeFaceFileName(node, face, pattern, QString());
}

// Puts into text what decides how a face, its copies and its preview look. cubeFaceNeedsUpdate
// compares it and writeCubeFaces stores it, so a new setting that changes the pixels needs a line
// here, or files made with the old value would be reused.
QByteArray FhHtmlPanorama::cubeFaceRecord(FhPanoramaNodeSPtr node, int face)
{
    const QString path = outputFilePath(cubeFaceFileName(node, face));
    QStringList lines{QStringLiteral("cube face %1 of %2 size %3 fov %4 progressive %5 quality %6")
                          .arg(face)
                          .arg(faceCount(node))
                          .arg(m_tileSize)
                          .arg(cubeFaceFov(), 0, 'g', 10)
                          .arg(m_html && m_html->progressiveJpeg() ? 1 : 0)
                          .arg(face < 6 ? cubeFaceQuality(face, false) : (m_html ? m_html->quality() : 0)),
                      QStringLiteral("colour srgb %1").arg(TileSettings::current().convertToSrgb ? 1 : 0)};
    if (m_html) {
        // Previews are made for the first six faces only, so a changed preview setting leaves the
        // records of the others as they were.
        if (face < 6)
            lines.append(QStringLiteral("preview %1 %2 %3")
                             .arg(previewMode())
                             .arg(m_html->previewResolution())
                             .arg(m_html->previewQuality()));
        for (const HlvConfigPanoramaOutputHtmlCssResizeItem *item : m_html->resizeItems())
            lines.append(QStringLiteral("resized %1 %2 %3").arg(item->tileSize()).arg(item->quality()).arg(item->cubeFileName()));
    }
    lines += FhNodeSources::patchLines(*node);
    return FhOutputRecord::record(FhNodeSources::files(*node), lines, QFileInfo(path).absoluteDir());
}

bool FhHtmlPanorama::cubeFaceNeedsUpdate(FhPanoramaNodeSPtr node, int face)
{
    // Reused only through the record kept beside the face, which covers its
    // smaller copies and its preview: file times decide nothing.
    if (!FhOutputRecord::isCurrent(outputFilePath(cubeFaceFileName(node, face)), cubeFaceRecord(node, face)))
        return true;
    // The record can still hold after a copy or a preview was deleted, so these files must also
    // exist.
    QStringList files;
    const QList<HlvConfigPanoramaOutputHtmlCssResizeItem *> &resizes = m_html->resizeItems();
    for (int k = 0; k < resizes.size(); ++k)
        if (resizes[k]->tileSize() > 0)
            files.append(outputFilePath(altCubeFaceFileName(node, k, face)));
    if (previewMode() != 0 && face < 6)
        files.append(outputFilePath(cubeFaceFileName(node, face, QString(), QLatin1String(FhHtmlTexts::previewSuffix))));
    for (const QString &file : std::as_const(files))
        if (!QFileInfo::exists(file)) {
            qDebug() << "Cube face missing: " << file;
            return true;
        }
    return false;
}

bool FhHtmlPanorama::cubeFacesNeedUpdate(FhPanoramaNodeSPtr node)
{
    // One stale face is enough to answer yes; writeCubeFaces then tests each face again and
    // rewrites just the stale ones.
    for (int face = 0; face < faceCount(node); ++face)
        if (cubeFaceNeedsUpdate(node, face))
            return true;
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
    // Claimed before any rendering: when another node owns one of the files, this node renders and
    // writes nothing.
    for (const FaceFile &file : singleResFiles(node))
        files.append(file.path);
    if (!claimFiles(node, files))
        return;
    if (cubeFacesNeedUpdate(node)) {
        const QDateTime lastModified = FhNodeImageLoader::lastModified(*node);
        const FhTiledImageSPtr last = panorama->faces[size_t(count - 1)];
        bool usable = true;
        // The last face stands for the whole set: the faces held are used again if it exists, has
        // the wanted width and the images are no older than the node's last change. Otherwise all
        // are rendered anew, once the picture has been waited for.
        if (!last || last->width() != m_tileSize || panorama->imageTime < lastModified) {
            FhNodeImageLoader::waitForImageLoaded(*node, progress);
            // Cancelled or failed faces are not saved: the next build finds them
            // missing or stale and renders them again.
            usable = HlvCubeFaces::createCubeFaces(*panorama, progress, m_tileSize, float(cubeFaceFov())) == 0;
        }
        const bool progressive = m_html->progressiveJpeg();
        for (int j = 0; j < count && usable; ++j) {
            const FhTiledImageSPtr face = panorama->faces[size_t(j)];
            // A face whose own record holds is left as it is.
            if (!face || face->isEmpty() || !cubeFaceNeedsUpdate(node, j))
                continue;
            // Ends up as the smallest width among the face and its copies, and sets the size of
            // the preview further down.
            int m = face->width();
            QVariantMap qualities = face->writerOptions().value(FhHtmlTexts::levelQualitiesOption).toMap();
            for (int k = 0; k < resizes.size(); ++k) {
                const int t = resizes[k]->tileSize();
                if (t <= 0)
                    continue;
                const QString path = outputFilePath(altCubeFaceFileName(node, k, j));
                const QString key = QString::number(t);
                // The set's record said it is not current: every copy is made again.
                {
                    // Scaled from the full face and not from the copy made before it, so no copy
                    // inherits the softening of another.
                    FhImageSPtr copy(new FhImage(t, t, 1, FhColorF(0, 0, 0, 1)));
                    copy->scaled(face, FhProgressSPtr(), unsigned(t), unsigned(t));
                    toTileColours(copy, face);
                    copy->writerOptions().insert("progressive", progressive);
                    copy->writerOptions().insert("quality", resizes[k]->quality());
                    // Its folder is made by the save, once the journal has it.
                    copy->save(path);
                    qualities.insert(key, resizes[k]->quality());
                }
                m = std::min(m, t);
            }
            face->writerOptions().insert(FhHtmlTexts::levelQualitiesOption, qualities);

            const QString facePath = outputFilePath(cubeFaceFileName(node, j));
            const int quality = j < 6 ? cubeFaceQuality(j, false) : m_html->quality();
            // The faces held stay in the photo's colours (the viewer shows
            // them); the file gets the tiles' colours.
            FhImageSPtr shown = face;
            // Without a conversion, shown is the held face itself and the writer options below
            // land on it; with one, they go to the converted copy.
            if (needsTileColours(face)) {
                shown = FhImageSPtr(new FhImage());
                shown->copyFrom(face);
                toTileColours(shown, face);
            }
            shown->writerOptions().insert("progressive", progressive);
            shown->writerOptions().insert("quality", quality);
            shown->textEntries().insert(QStringLiteral("q"), QString::number(quality));
            const bool saved = shown->save(facePath, progress);

            if (mode != 0 && j < 6) {
                int resolution = m_html->previewResolution();
                if (resolution < 2)
                    resolution = 4;
                // A face of 2000 pixels with copies of 1024 and 512 has m = 512, and a resolution
                // of 4 makes its preview 128 pixels wide. Small results are raised to 16: 40 / 4
                // would give only 10.
                const int p = std::max(16, m / resolution);
                FhImageSPtr small(new FhImage(p, p, 1, FhColorF(0, 0, 0, 1)));
                small->scaled(face, FhProgressSPtr(), unsigned(p), unsigned(p));
                toTileColours(small, face);
                QImage q = small->toQImage();
                // Mode 1 turns the preview grey, 3 grey and dimmed, and 4 blurs it; another mode
                // leaves it as scaled.
                if (mode == 1)
                    greyscaleImage(q);
                else if (mode == 3)
                    greyscaleImageDimmed(q);
                FhImageSPtr out(new FhImage(q));
                if (mode == 4) {
                    FhImageSPtr blurred(new FhImage(p, p, out->bytesPerChannel(), FhColorF(0, 0, 0, 1)));
                    FhImageFilters::gaussianBlur(*out, blurred, 3.0f);
                    out = blurred;
                }
                // Set after the blur, because that may have put another picture in out.
                out->writerOptions().insert("quality", m_html->previewQuality());
                const QString previewPath =
                    outputFilePath(cubeFaceFileName(node, j, QString(), QLatin1String(FhHtmlTexts::previewSuffix)));
                out->save(previewPath);
            }
            // Stored last, since one record speaks for the face, its copies and its preview. A
            // face that failed to save or a cancelled run stores none, and a record that cannot be
            // written is added to the build's errors.
            if (saved && !(progress && progress->isCanceled())
                && !FhOutputRecord::keep(facePath, cubeFaceRecord(node, j)))
                addError(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(FhOutputRecord::recordFileName(facePath)));
        }
    }
    // Reused faces are registered as well, so the registry gets the node's full set whether or not
    // this run wrote it. The size and preview tests have to match singleResFiles, or claimed and
    // registered names would differ.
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
