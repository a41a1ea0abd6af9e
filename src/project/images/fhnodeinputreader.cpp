#include "fhnodeinputreader.h"

#include "fhenumtables.h"
#include "fhimagemetadata.h"
#include "fhimagereaderwriter.h"
#include "fhinputfile.h"
#include "fhnodeimagerenderer.h"
#include "fhnodeimagetexts.h"
#include "fhnodeloadsnapshot.h"
#include "fhpanoramanode.h"
#include "fhtiledimage.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"
#include "hlvstreamedfloor.h"
#include "quicktimevrpanoramafile.h"

#include <cstdlib>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <algorithm>

namespace {

using namespace FhNodeImageTexts;

constexpr int CubeFaceFilesLayout = 19;

void reportError(const FhProgressSPtr &progress, const QString &text)
{
    if (progress)
        progress->setError(text);
}

QDateTime modificationTime(const QString &name)
{
    return QFileInfo(name).fileTime(QFileDevice::FileModificationTime);
}

// Why a picture of this size can be no node, or nothing: judged from its
// header alone, before its pixels are held anywhere. A picture that the
// read would take as an equirectangular or cylindrical panorama must give
// cube faces of at least one pixel; one taller than twelve times its width
// (the tallest strip of cube faces) fits no projection but a flat one.
QString unsoundShape(int inputType, unsigned w, unsigned h, double hfov, bool cropInfo)
{
    if (w == 0 || h == 0 || inputType == InputTypeFlat)
        return QString();
    const bool strip = w == 6 * h || w == 12 * h || h == 6 * w || h == 12 * w;
    if (h > 12 * qint64(w) && !strip)
        return FhNodeImageTexts::tr(FhNodeImageTexts::shapeFitsNoProjection).arg(w).arg(h);
    int type = 0;
    if (inputType == InputTypeEquirectangular || (inputType == InputTypeAuto && (h * 2 == w || cropInfo || w == h)))
        type = HlvPanorama::TypeEquirectangular;
    else if (inputType == InputTypeCylindrical
             || (inputType == InputTypeAuto && !strip && 4 * h != 3 * w && 3 * h != 4 * w))
        type = HlvPanorama::TypeCylindrical;
    if (type == 0)
        return QString();
    const double turn = type == HlvPanorama::TypeCylindrical ? hfov : 360.0;
    if (FhNodeImageRenderer::optimalCubeFaceSize(type, int(w), 0, turn, false, int(h)) < 1)
        return FhNodeImageTexts::tr(FhNodeImageTexts::shapeGivesNoFace).arg(w).arg(h);
    return QString();
}

FhTiledImageSPtr newLazyImage()
{
    FhTiledImageSPtr image(new FhTiledImage());
    image->writerOptions().insert(QByteArrayLiteral("lazyload"), true);
    return image;
}

// Opens a face header-only, or in full when the reader cannot defer the
// pixels; false when neither works.
bool openFace(const FhTiledImageSPtr &face, const QString &name, const FhProgressSPtr &progress, bool &full)
{
    full = false;
    if (face->loadMetadata(name))
        return true;
    full = true;
    return face->load(name, progress);
}

// The kind of picture a file's first bytes say, or of video; empty when
// they say none that the program knows.
QString sniffedKind(const QByteArray &head)
{
    const auto starts = [&](const char *magic, int n) { return head.startsWith(QByteArray(magic, n)); };
    if (starts("\xff\xd8\xff", 3))
        return QStringLiteral("JPEG");
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return QStringLiteral("PNG");
    if (starts("II*\0", 4) || starts("MM\0*", 4) || starts("II+\0", 4) || starts("MM\0+", 4))
        return QStringLiteral("TIFF");
    if (starts("8BPS", 4))
        return QStringLiteral("Photoshop");
    if (starts("v/1\x01", 4))
        return QStringLiteral("OpenEXR");
    // A QuickTime movie may open with any of its top-level atoms.
    static const QList<QByteArray> movieAtoms = {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"};
    if (movieAtoms.contains(head.mid(4, 4)) || (starts("RIFF", 4) && head.mid(8, 4) == "AVI ")
        || starts("\x1a\x45\xdf\xa3", 4))
        return QStringLiteral("video");
    return QString();
}

// The kind a file name's suffix promises; empty for one without a promise.
QString namedKind(const QString &suffix)
{
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("jpg"), QStringLiteral("JPEG")},      {QStringLiteral("jpeg"), QStringLiteral("JPEG")},
        {QStringLiteral("png"), QStringLiteral("PNG")},       {QStringLiteral("tif"), QStringLiteral("TIFF")},
        {QStringLiteral("tiff"), QStringLiteral("TIFF")},     {QStringLiteral("psd"), QStringLiteral("Photoshop")},
        {QStringLiteral("psb"), QStringLiteral("Photoshop")}, {QStringLiteral("exr"), QStringLiteral("OpenEXR")},
        {QStringLiteral("mp4"), QStringLiteral("video")},     {QStringLiteral("m4v"), QStringLiteral("video")},
        {QStringLiteral("webm"), QStringLiteral("video")},    {QStringLiteral("mkv"), QStringLiteral("video")},
        {QStringLiteral("avi"), QStringLiteral("video")},     {QStringLiteral("mov"), QStringLiteral("QuickTime")},
    };
    return kinds.value(suffix.toLower());
}

// A face file of another shape would be tiled in its own shape under the
// cube's square levels: refused, naming the face and its size.
// The faces as the texts name them, in face order.
constexpr const char *faceNames[6] = {"front", "right", "back", "left", "top", "bottom"};

bool isSquareFace(const FhTiledImage &face, int index, const QString &name, const FhProgressSPtr &progress)
{
    if (face.width() == face.height())
        return true;
    reportError(progress, tr(faceNotSquare)
                              .arg(QLatin1String(faceNames[index]), name)
                              .arg(face.width())
                              .arg(face.height()));
    return false;
}

// A movie's description sizes its faces; faces that are not square would be
// tiled in their own shape under the cube's square levels.
bool hasSquareMovieFaces(const HlvPanorama &panorama, const QString &name, const FhProgressSPtr &progress)
{
    if (panorama.panoramaType() != HlvPanorama::TypeCubeFaces)
        return true;
    for (const FhTiledImageSPtr &face : panorama.faces) {
        if (face && face->width() != face->height()) {
            reportError(progress, tr(movieFacesNotSquare).arg(name).arg(face->width()).arg(face->height()));
            return false;
        }
    }
    return true;
}

// Auto input, square image, six face files found beside it.
int loadFoundFaces(FhPanoramaNode &node, HlvPanorama &panorama, const QStringList &names,
                   const FhProgressSPtr &progress)
{
    for (int i = 0; i < 6; ++i) {
        const QString name = node.expandFilename(names.at(i), true);
        qDebug() << "Loading cubeface " << i << ": " << name;
        FhTiledImageSPtr face = newLazyImage();
        panorama.faces[size_t(i)] = face;
        panorama.faceData[size_t(i)].clear();
        const QDateTime time = modificationTime(name);
        if (!node.inputFileTime().isValid() || node.inputFileTime() < time)
            node.setInputFileTime(time);
        bool full = false;
        if (!openFace(face, name, progress, full)) {
            reportError(progress, FhNodeInputReader::unreadableText(name, face.data()));
            return FhNodeLoadResult::Failed;
        }
        if (!isSquareFace(*face, i, name, progress))
            return FhNodeLoadResult::Failed;
    }
    panorama.setPanoramaType(HlvPanorama::TypeCubeFaces);
    panorama.setStereoFormat(CubeFaceFilesLayout);
    return FhNodeLoadResult::Loaded;
}

int loadCubeFacesInput(FhPanoramaNode &node, HlvPanorama &panorama, HlvConfigPanoramaInput *input,
                       const FhProgressSPtr &progress)
{
    panorama.setPanoramaType(HlvPanorama::TypeCubeFaces);
    panorama.setStereoFormat(CubeFaceFilesLayout);
    bool anyName = false;
    for (int v = 0; v < 6; ++v)
        anyName = anyName || !input->cubeFaceFileName(v).isEmpty();
    if (!anyName)
        return FhNodeLoadResult::Failed;

    for (int v = 0; v < 6; ++v) {
        const QString raw = input->cubeFaceFileName(v);
        // A face without a name is a face missing, as a missing file is: the
        // tour would point at tiles that are never written.
        if (raw.isEmpty()) {
            reportError(progress, tr(faceWithoutFile).arg(QLatin1String(faceNames[v])));
            return FhNodeLoadResult::Failed;
        }
        if (raw == QLatin1String(".")) {
            // A face left out stays empty and counts as read, so the other
            // faces still load and the wait for them ends.
            panorama.faces[size_t(v)]->setLoadState(FhImage::LoadComplete);
            continue;
        }
        const QString name = node.expandFilename(raw, true);
        qDebug() << "Loading cubeface " << v << ": " << name;
        FhTiledImageSPtr face = newLazyImage();
        panorama.faces[size_t(v)] = face;
        bool full = false;
        if (!openFace(face, name, progress, full)) {
            reportError(progress, FhNodeInputReader::unreadableText(name, face.data()));
            return FhNodeLoadResult::Failed;
        }
        if (!isSquareFace(*face, v, name, progress))
            return FhNodeLoadResult::Failed;
        if (full) {
            panorama.faceData[size_t(v)].clear();
            const QDateTime time = modificationTime(name);
            if (!node.inputFileTime().isValid() || node.inputFileTime() < time)
                node.setInputFileTime(time);
        }
        if (face->isEmpty()) {
            reportError(progress, tr(outOfMemory));
            return FhNodeLoadResult::OutOfMemory;
        }
    }
    return FhNodeLoadResult::Loaded;
}

// A strip of the six faces of one eye whose file is decoded band by band
// (FhNodeImageLoader::takesStreamedRoad) stays header-only: its faces may be
// cut from the bands as they come, never holding the whole picture. Patches
// are painted on the loaded faces, so a patched strip is read whole.
bool keepsStripHeaderOnly(const FhPanoramaNode &node, const FhImage &image, int layout)
{
    if (layout != ThumbnailHorizontalStrip && layout != ThumbnailVerticalStrip)
        return false;
    if (image.loadState() != FhImage::LoadHeader
        || !readsInBands(QFileInfo(image.sourcePath()).suffix().toLower()))
        return false;
    if (!HlvCubeLayouts::monoStripCuts(layout, unsigned(image.width()), unsigned(image.height())))
        return false;
    return FhNodeLoadSnapshot::capture(node).patches.isEmpty();
}

// The faces of a header-only strip: laid out at the strip's face edge, no
// pixels, header-only, so the panorama reads as a cube of faces still to be
// loaded (the load thread cuts them). Their previews are the cells of the
// file's own preview where it has one, as a header-only picture shows its.
void setHeaderOnlyStrip(HlvPanorama &panorama, int layout, const FhTiledImageSPtr &image)
{
    const auto cuts = HlvCubeLayouts::monoStripCuts(layout, unsigned(image->width()), unsigned(image->height()));
    panorama.setPrimaryImage(image);
    panorama.setStereoFormat(layout);
    const QImage preview = image->previewImage();
    const double scaleX = double(preview.width()) / image->width();
    const double scaleY = double(preview.height()) / image->height();
    for (const HlvCubeLayouts::FaceCut &cut : *cuts) {
        const FhTiledImageSPtr &face = panorama.faces[size_t(cut.slot)];
        face->create(cut.edge, cut.edge, image->bytesPerChannel());
        face->copyMetadataFrom(image);
        face->copyProfileFrom(image);
        if (!preview.isNull()) {
            const QRect cell(int(cut.x * scaleX), int(cut.y * scaleY), std::max(1, int(cut.edge * scaleX)),
                             std::max(1, int(cut.edge * scaleY)));
            // Only the preview itself: the faces hold no tiles to stand in for.
            face->FhImage::setPreviewImage(preview.copy(cell).mirrored(cut.mirrored, cut.flipRows));
        }
        face->setLoadState(FhImage::LoadHeader);
    }
    // No faces were made from pixels yet: whoever asks when they were waits
    // for them instead of taking the empty ones.
    panorama.imageTime = QDateTime();
    panorama.setPanoramaType(HlvPanorama::TypeCubeFaces);
}

FhNodeInputReader::Decision autoDecision(FhImage &image, bool cropInfo)
{
    const unsigned w = unsigned(image.width());
    const unsigned h = unsigned(image.height());
    if (h * 2 == w || cropInfo)
        return {1, 7};
    FhNodeInputReader::Decision d{2, 0};
    if (w == 6 * h)
        d.layout = 10;
    if (w == 12 * h)
        d.layout = 23;
    if (h == 6 * w)
        d.layout = 11;
    if (h == 12 * w)
        d.layout = 24;
    if (d.layout != 0)
        return d;

    // Crosses leave the corner beside the top face empty (uniform); tees
    // have a face there.
    const int n = int(std::min({w, h, 64u}));
    bool topLeftUniform = true;
    bool bottomRightUniform = true;
    if (n >= 2) {
        const float topLeft = image.pixelF(0, 0).g;
        const float bottomRight = image.pixelF(int(w) - 1, int(h) - 1).g;
        for (int i = 1; i < n; ++i) {
            if (image.pixelF(i, i).g != topLeft)
                topLeftUniform = false;
            if (image.pixelF(int(w) - 1 - i, int(h) - 1 - i).g != bottomRight)
                bottomRightUniform = false;
        }
    }
    if (topLeftUniform || bottomRightUniform) {
        if (4 * h == 3 * w)
            d.layout = topLeftUniform ? 8 : 14;
        else if (3 * h == 4 * w)
            d.layout = topLeftUniform ? 9 : 15;
    }
    if (d.layout != 0)
        return d;
    if (w == h)
        return {1, 22};
    return {3, 16};
}

} // namespace

bool FhNodeInputReader::hasCropInfo(const FhImage &image)
{
    const FhImageMetadataSPtr m = image.metadata();
    if (!m)
        return false;
    const QSize full = m->fullPanoramaSize;
    const QSize cropped = m->croppedAreaSize;
    if (full.isEmpty() || cropped.isEmpty() || full == cropped || cropped.width() < 1)
        return false;
    const qint64 w = image.width();
    const qint64 h = image.height();
    if (w == cropped.width() && h == cropped.height())
        return true;
    // An image resized after stitching keeps the crop's aspect ratio up to
    // the rounding of a side to whole pixels: h = w * ch / cw within one row
    // (or w = h * cw / ch within one column).
    const qint64 cw = cropped.width();
    const qint64 ch = cropped.height();
    const qint64 off = std::abs(w * ch - h * cw);
    return off < cw || off < ch;
}

QString FhNodeInputReader::unreadableText(const QString &fileName, const FhImage *image)
{
    const QString why = unreadableReason(fileName, image);
    if (why.isEmpty())
        return tr(fileUnreadable).arg(fileName);
    return tr(fileUnreadableBecause).arg(fileName, why);
}

QString FhNodeInputReader::unreadableReason(const QString &fileName, const FhImage *image)
{
    const QFileInfo info(fileName);
    QString why;
    bool unknownKind = false;
    QString kind; // what the file's bytes say it is
    if (info.isDir()) {
        why = tr(isFolder);
    } else if (const QString refused = FhInputFile::refusal(fileName, FhInputFile::Kind::Image); !refused.isEmpty()) {
        why = refused;
    } else if (info.exists()) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            why = tr(notReadable).arg(file.errorString());
        } else if (file.size() == 0) {
            why = tr(isEmpty);
        } else {
            const QString sniffed = sniffedKind(file.read(16));
            const QString named = namedKind(info.suffix());
            kind = sniffed;
            if (sniffed == QLatin1String("video") || named == QLatin1String("video"))
                why = tr(isVideo);
            else if (!sniffed.isEmpty() && !named.isEmpty() && sniffed != named)
                why = tr(otherKind).arg(sniffed, named);
            else if (sniffed.isEmpty() && !named.isEmpty())
                why = tr(noKind).arg(named);
            else if (sniffed.isEmpty() && named.isEmpty())
                unknownKind = true;
        }
    }
    if (why.isEmpty() && image)
        why = image->readFailure();
    // Neither its bytes nor its name say a picture (a project file, a text).
    if (why.isEmpty() && unknownKind)
        why = tr(notAPicture);
    // A picture of a kind the program reads whose read failed without a word
    // of its reader (a read band by band that stopped) still says what failed.
    if (why.isEmpty() && !kind.isEmpty())
        why = FhImageReaderWriter::undecodableText(kind);
    return why;
}

QString FhNodeInputReader::quickTimeUnreadableText(const QString &fileName, const QString &detail)
{
    // What the first bytes say comes first (a folder, empty, a picture under
    // a movie's name); of a movie, the movie reader knows more than they do.
    const QString basic = unreadableText(fileName, nullptr);
    if (!detail.isEmpty() && basic == tr(fileUnreadableBecause).arg(fileName, tr(isVideo)))
        return tr(fileUnreadableBecause).arg(fileName, detail);
    return basic;
}

QString FhNodeInputReader::projectionNotice(int inputType, const QString &fileName, int width, int height,
                                           bool hasCropInfo)
{
    if (inputType != InputTypeAuto || hasCropInfo || width <= 0 || height <= 0)
        return QString();
    const qint64 w = width, h = height;
    const qint64 off = w - 2 * h;
    if (off != 0 && qAbs(off) * 100 <= w) {
        // The nearer sphere: the width kept, or the height.
        const bool keepWidth = width % 2 == 0;
        const int sphereWidth = keepWidth ? width : 2 * height;
        const int sphereHeight = keepWidth ? width / 2 : height;
        return tr(nearlyTwoToOne).arg(fileName).arg(width).arg(height).arg(sphereWidth).arg(sphereHeight);
    }
    // A strip of six (or twelve) faces in a row or a column: its faces are
    // as wide as its short side.
    const qint64 longSide = std::max(w, h), shortSide = std::min(w, h);
    for (const int faces : {6, 12}) {
        const qint64 miss = longSide - faces * shortSide;
        if (miss == 0 || qAbs(miss) * 100 > longSide)
            continue;
        const int stripWidth = w >= h ? faces * height : width;
        const int stripHeight = w >= h ? height : faces * width;
        return tr(nearlyStrip).arg(fileName).arg(width).arg(height).arg(stripWidth).arg(stripHeight).arg(faces);
    }
    return QString();
}

QString FhNodeInputReader::layoutRefusal(int inputType, int width, int height)
{
    const qint64 w = width, h = height;
    if (w <= 0 || h <= 0)
        return QString();
    QSize fits;
    const char *name = nullptr;
    if (inputType == InputTypeStrip || inputType == InputTypeStripVr) {
        // Six faces as wide as the short side.
        name = stripLayout;
        fits = w >= h ? QSize(6 * height, height) : QSize(width, 6 * width);
    } else if (inputType == InputTypeCross || inputType == InputTypeTee) {
        // Four faces across the long side, three across the short one.
        name = inputType == InputTypeCross ? crossLayout : teeLayout;
        const int face = int(std::max<qint64>(1, w >= h ? std::min(w / 4, h / 3) : std::min(w / 3, h / 4)));
        fits = w >= h ? QSize(4 * face, 3 * face) : QSize(3 * face, 4 * face);
    }
    if (!name)
        return QString();
    return tr(layoutNotCut).arg(width).arg(height).arg(tr(name)).arg(fits.width()).arg(fits.height());
}

FhNodeInputReader::Decision FhNodeInputReader::decide(int inputType, FhImage &image, bool cropInfo)
{
    const unsigned w = unsigned(image.width());
    const unsigned h = unsigned(image.height());
    switch (inputType) {
    case InputTypeAuto:
        return autoDecision(image, cropInfo);
    case InputTypeEquirectangular:
        return {1, (w == h || w == 4 * h) ? 22 : 7};
    case InputTypeCylindrical:
        return {3, 16};
    case InputTypeFlat:
        return {4, 17};
    case InputTypeCross:
        return {2, 4 * h == 3 * w ? 8 : (3 * h == 4 * w ? 9 : 0)};
    case InputTypeTee:
        return {2, 4 * h == 3 * w ? 14 : (3 * h == 4 * w ? 15 : 0)};
    case InputTypeStrip: {
        int layout = 0;
        if (w >= 12 * h || w == 3 * h)
            layout = 23;
        else if (w >= 6 * h)
            layout = 10;
        else if (h >= 12 * w || h == 3 * w)
            layout = 24;
        else if (h >= 6 * w)
            layout = 11;
        return {2, layout};
    }
    case InputTypeStripVr:
        return {2, w >= 12 * h ? 25 : (w >= 6 * h ? 21 : 0)};
    default:
        return {0, 0};
    }
}

int FhNodeInputReader::loadInputImage(FhPanoramaNode &node, bool readMetadata, FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    HlvConfigPanorama *view = node.config();
    if (!panorama || !view)
        return FhNodeLoadResult::Loaded;
    HlvConfigPanoramaInput *input = view->input();

    panorama->reset();
    node.setInputFileTime(QDateTime());
    panorama->primaryFirst = !input->stereoLR();
    const int inputType = input->inputType();
    if (inputType == InputTypeCubeFaces)
        return loadCubeFacesInput(node, *panorama, input, progress);

    if (input->filename().isEmpty())
        return FhNodeLoadResult::Loaded;
    const QString name = node.inputFilename(true);
    const QFileInfo info(name);
    node.setInputFileTime(info.fileTime(QFileDevice::FileModificationTime));
    if (!info.exists()) {
        reportError(progress, tr(fileMissing).arg(name));
        qDebug() << "File does not exist! " << name;
        return FhNodeLoadResult::Failed;
    }

    if (inputType == InputTypeQuickTime || (inputType == InputTypeAuto && info.suffix() == QLatin1String("mov"))) {
        QString detail;
        const int read = QuickTimeVrPanoramaFile::readNode(name, panorama, readMetadata, view->userdata(),
                                                           view->viewingparameter(), &detail);
        if (read == QuickTimeVrPanoramaFile::NodeCannotOpen) {
            reportError(progress, quickTimeUnreadableText(name, detail));
            return FhNodeLoadResult::Failed;
        }
        if (read != QuickTimeVrPanoramaFile::NodeRead) {
            reportError(progress, tr(quickTimeFailed).arg(name, detail.isEmpty() ? tr(noPanorama) : detail));
            return FhNodeLoadResult::QuickTimeFailed;
        }
        if (!hasSquareMovieFaces(*panorama, name, progress)) {
            panorama->reset();
            return FhNodeLoadResult::QuickTimeFailed;
        }
        return FhNodeLoadResult::Loaded;
    }

    FhTiledImageSPtr image = newLazyImage();
    bool headerOnly = image->loadMetadata(name);
    if (headerOnly) {
        const QString shape = unsoundShape(inputType, unsigned(image->width()), unsigned(image->height()),
                                           input->hFov(), hasCropInfo(*image));
        if (!shape.isEmpty()) {
            reportError(progress, tr(fileUnreadableBecause).arg(name, shape));
            return FhNodeLoadResult::Failed;
        }
    }
    if (!headerOnly) {
        node.setLoadStartTime(QDateTime::currentDateTime());
        // A kind read whole at once (by Qt's readers): its floor is said before.
        HlvStreamedFloor::wholeReadOf(name).sayForTheBudget(name);
        if (!image->load(name, progress)) {
            reportError(progress, unreadableText(name, image.data()));
            return FhNodeLoadResult::Failed;
        }
        emit node.previewUpdated(&node);
        emit node.imageUpdated();
    }
    if (image->isEmpty()) {
        reportError(progress, tr(outOfMemory));
        return FhNodeLoadResult::OutOfMemory;
    }

    if (inputType == InputTypeAuto && image->width() == image->height()) {
        const QStringList faces = node.cubeFaceFilenames(name, true);
        if (faces.size() >= 6)
            return loadFoundFaces(node, *panorama, faces, progress);
    }

    // The corner test needs pixels; an image opened header-only is read here
    // only when the shape leaves a cross or tee possible.
    if (inputType == InputTypeAuto && headerOnly && image->loadState() != FhImage::LoadComplete) {
        const unsigned w = unsigned(image->width()), h = unsigned(image->height());
        if ((4 * h == 3 * w || 3 * h == 4 * w) && !hasCropInfo(*image)) {
            if (!image->load(name, progress)) {
                reportError(progress, unreadableText(name, image.data()));
                return FhNodeLoadResult::Failed;
            }
            headerOnly = false;
        }
    }

    const Decision d = decide(inputType, *image, hasCropInfo(*image));
    if (d.panoramaType == 1 || d.panoramaType == 3 || d.panoramaType == 4) {
        panorama->setPrimaryImage(image);
        panorama->setPanoramaType(d.panoramaType);
        panorama->setStereoFormat(d.layout);
        panorama->cylinderHfov = d.panoramaType == 3 ? input->hFov() : 360.0;
        return FhNodeLoadResult::Loaded;
    }
    if (d.panoramaType == 2) {
        if (d.layout == 0) {
            // The input type asks for square faces the picture's shape does not hold.
            if (const QString why = layoutRefusal(inputType, image->width(), image->height()); !why.isEmpty())
                reportError(progress, tr(fileUnreadableBecause).arg(name, why));
            return FhNodeLoadResult::Failed;
        }
        if (keepsStripHeaderOnly(node, *image, d.layout)) {
            setHeaderOnlyStrip(*panorama, d.layout, image);
            return FhNodeLoadResult::Loaded;
        }
        if (image->loadState() != FhImage::LoadComplete) {
            if (!image->load(name, progress)) {
                reportError(progress, unreadableText(name, image.data()));
                return FhNodeLoadResult::Failed;
            }
        }
        panorama->setPrimaryImage(image);
        // Before the cut: the cut itself settles stereo from the strip's shape.
        panorama->setStereoFormat(d.layout);
        const int face = thumbnailCubeFaceSizeForWidth(d.layout, image->width());
        panorama->faces[0]->copyMetadataFrom(image);
        panorama->faces[0]->create(face, face, image->bytesPerChannel());
        HlvCubeLayouts::setInputImage(*panorama, d.layout, image);
        panorama->setPanoramaType(HlvPanorama::TypeCubeFaces);
        panorama->buildPyramids(FhProgressSPtr());
        emit node.imageUpdated();
        return FhNodeLoadResult::Loaded;
    }
    return FhNodeLoadResult::Unsupported;
}
