/*
 * Turns the tiles of a QuickTime VR movie into the images of an HlvPanorama. Opening runs the base
 * class's parse and then findVrTracks, which collects the samples and parses the VR samples into
 * atom trees of their own, held beside the movie's tree. readPanorama finds the image track and
 * the panorama type and hands over to assembleCube or assembleCylinder; both settle grid and image
 * size before they allocate, then fetch tiles with decodeTile and place them with pasteClipped.
 * readNode runs the whole path on a reader of its own.
 */
#include "quicktimevrpanoramafile.h"

#include "fhimage.h"
#include "fhimagereaderwriter.h"
#include "fhtiledimage.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "qtatomcontainer.h"
#include "qtatomqtcontainer.h"
#include "qtatomtrackcontainer.h"
#include "qtcufaatom.h"
#include "qtcuvwatom.h"
#include "qtfourcc.h"
#include "qtimagedescriptionatom.h"
#include "qtlog.h"
#include "qtpanoatom.h"
#include "qtsampledescriptionatom.h"
#include "qttexts.h"
#include "qttrackheaderatom.h"
#include "qttrackrefatom.h"
#include "qtuserdataatom.h"

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The container header of the QuickTime atom-container format in samples.
constexpr int SampleContainerHeader = 12;
// The ThumbnailType entry of QuickTime input.
constexpr int QuickTimeLayout = 20;
// QImage cannot be wider or higher than this.
constexpr qint64 MaxSide = 32767;

// A panorama of `images` images of width x height, assembled from the
// tiles of a movie of movieBytes bytes: within QImage's limits, and no more
// pixels than the movie's bytes can hold by the image readers' size rule,
// counted by the whole tiles each image takes once tiled: a face of 4 x 26060
// pixels spans 51 tiles, which cost the memory and the pyramid's time of
// 13 million pixels.
bool sizeUsable(qint64 width, qint64 height, int images, qint64 movieBytes)
{
    const auto tiled = [](qint64 side) {
        return (side + FhImage::TileEdge - 1) / FhImage::TileEdge * FhImage::TileEdge;
    };
    // The sides are bounded first, which keeps the product small. maxPixels holds for one image
    // (8192 x 8192 just passes), while the byte rule takes the images as one stack, images times
    // as high.
    return width >= 1 && height >= 1 && width <= MaxSide && height <= MaxSide
           && width * height <= QtLimits::maxPixels
           && FhImageReaderWriter::plausibleImageSize(tiled(width), tiled(height) * images, movieBytes);
}

// Copies source into target with its top-left corner at (x, y); what falls
// outside the target is left out. Both are 32-bit RGB.
void pasteClipped(QImage &target, const QImage &source, qint64 x, qint64 y)
{
    // The part of source that lies in target: 40 pixels at x 80 in a target 100 wide give columns
    // 80 to 99.
    const qint64 left = qMax<qint64>(0, x);
    const qint64 top = qMax<qint64>(0, y);
    const qint64 right = qMin<qint64>(target.width(), x + source.width());
    const qint64 bottom = qMin<qint64>(target.height(), y + source.height());
    if (left >= right || top >= bottom)
        return;
    const size_t bytes = size_t(right - left) * 4;
    for (qint64 row = top; row < bottom; ++row) {
        const uchar *from = source.constScanLine(int(row - y)) + (left - x) * 4;
        std::memcpy(target.scanLine(int(row)) + left * 4, from, bytes);
    }
}

// The cube face of a 'cufa' orientation, by exact comparison; -1 for none.
int cubeFaceOfOrientation(float q0, float q1, float q2, float q3)
{
    // The four numbers are a rotation quaternion, q0 the scalar part. Only ratios and zeros are
    // tested, so its length and sign do not matter: (1, 0, -1, 0) and (-0.5, 0, 0.5, 0) both give
    // face 1.
    if (q3 != 0.0f)
        return -1;
    if (q0 != 0.0f && q1 == 0.0f && q2 == 0.0f)
        return 0;
    // Equal amounts of q0 and q2 are a quarter turn about the second axis, one sign for face 1 and
    // the other for face 3; q0 at 0 is the half turn to face 2. Faces 4 and 5 turn about the first
    // axis.
    if (q0 != 0.0f && q1 == 0.0f && q2 == -q0)
        return 1;
    if (q0 == 0.0f && q1 == 0.0f && q2 != 0.0f)
        return 2;
    if (q0 != 0.0f && q1 == 0.0f && q2 == q0)
        return 3;
    if (q0 != 0.0f && q1 == q0 && q2 == 0.0f)
        return 4;
    if (q0 != 0.0f && q1 == -q0 && q2 == 0.0f)
        return 5;
    return -1;
}

// Size of a grid of across x down tiles: from the image description, else
// from the track header when that is sane, else the panorama's own figures.
void gridSize(const QTImageDescriptionAtom *description, const QTTrackHeaderAtom *header, qint64 across,
              qint64 down, qint64 fallbackWidth, qint64 fallbackHeight, qint64 &width, qint64 &height)
{
    // A zero product on either side means that the description gives no usable size, so both sides
    // are taken from the next source and never mixed.
    if (description && description->width() * across != 0 && description->height() * down != 0) {
        width = description->width() * across;
        height = description->height() * down;
        return;
    }
    const float w = header ? std::ceil(float(across) * header->width()) : 0.0f;
    const float h = header ? std::ceil(float(down) * header->height()) : 0.0f;
    // The bound comes before the cast because a float too large for the integer, or a NaN, has no
    // defined conversion; a NaN fails the comparison and takes the fallback.
    if (w != 0.0f && h != 0.0f && std::fabs(w) <= float(MaxSide) && std::fabs(h) <= float(MaxSide)) {
        width = qint64(w);
        height = qint64(h);
    } else {
        width = fallbackWidth;
        height = fallbackHeight;
    }
}

FhTiledImageSPtr tiledFrom(const QImage &image)
{
    FhTiledImageSPtr tiled(new FhTiledImage());
    tiled->fromQImage(image, 1);
    return tiled;
}

} // namespace

QuickTimeVrPanoramaFile::QuickTimeVrPanoramaFile() = default;

QuickTimeVrPanoramaFile::~QuickTimeVrPanoramaFile()
{
    releaseVrTrees();
}

void QuickTimeVrPanoramaFile::releaseVrTrees()
{
    delete m_nodeInfo;
    delete m_panoSample;
    delete m_vrWorld;
    m_nodeInfo = m_panoSample = m_vrWorld = nullptr;
    m_vrTrackId = m_panoTrackId = 0;
}

int QuickTimeVrPanoramaFile::open(const QString &fileName, qint64 maxBytes)
{
    releaseVrTrees();
    const int result = QuickTimeFile::open(fileName, maxBytes);
    if (result != Ok)
        return result;
    return findVrTracks();
}

int QuickTimeVrPanoramaFile::openVrBytes(const QByteArray &bytes)
{
    releaseVrTrees();
    const int result = openBytes(bytes);
    if (result != Ok)
        return result;
    return findVrTracks();
}

int QuickTimeVrPanoramaFile::save(const QString &fileName)
{
    return QuickTimeFile::save(fileName);
}

QTAtomQTContainer *QuickTimeVrPanoramaFile::parseSampleAtoms(const QByteArray &bytes)
{
    auto *container = new QTAtomQTContainer;
    // The caller owns the result and has to look at damage(). A sample of 12 bytes or fewer gives
    // empty data, as mid returns nothing beyond the end.
    container->data = bytes.mid(SampleContainerHeader);
    container->parse(0);
    return container;
}

int QuickTimeVrPanoramaFile::findVrTracks()
{
    // A first pass over the handlers alone, so that a movie without a VR track is left before its
    // samples are copied.
    bool found = false;
    for (QTAtomTrackContainer *track : std::as_const(tracks())) {
        const QString handler = trackHandler(track);
        found = found || handler == QLatin1String("mhlr/qtvr") || handler == QLatin1String("mhlr/pano");
    }
    if (!found)
        return NoVrTrack;
    const int collected = collectSamples();
    if (collected != Ok)
        return collected;

    for (QTAtomTrackContainer *track : std::as_const(tracks())) {
        const QString handler = trackHandler(track);
        const quint32 id = trackId(track);
        qCDebug(lcQuickTime).noquote()
            << QStringLiteral("VR-Track %1Ofs:%2TrackID: %3").arg(handler).arg(trackSampleOffset(track, 0)).arg(id);
        QTAtomQTContainer *parsed = nullptr;
        if (handler == QLatin1String("mhlr/qtvr")) {
            m_vrTrackId = id;
            delete m_nodeInfo;
            m_nodeInfo = parsed = parseSampleAtoms(sampleData(id, 0));
            const QTSampleDescriptionAtom *description = trackSampleDescription(track);
            // The world atom is parsed only while the node info is whole, because parsed is
            // pointed at the new tree and the damage check below would then miss the first one.
            if (parsed->damage().isEmpty() && description && description->entryFormat() == QLatin1String("qtvr")) {
                qCDebug(lcQuickTime).noquote() << QStringLiteral("VRWorldAtom");
                delete m_vrWorld;
                m_vrWorld = parsed = parseSampleAtoms(description->entryData());
            }
        } else if (handler == QLatin1String("mhlr/pano")) {
            m_panoTrackId = id;
            delete m_panoSample;
            m_panoSample = parsed = parseSampleAtoms(sampleData(id, 0));
        }
        if (parsed && !parsed->damage().isEmpty()) {
            setError(parsed->damage());
            return Malformed;
        }
    }
    return Ok;
}

QImage QuickTimeVrPanoramaFile::decodeTile(quint32 id, int index, QByteArray *bytesOut) const
{
    const QByteArray bytes = sampleData(id, index);
    if (bytesOut)
        *bytesOut = bytes;
    if (bytes.isEmpty())
        return QImage();
    FhImage image;
    if (!image.loadFromData(bytes) || image.width() <= 0 || image.height() <= 0)
        return QImage();
    // pasteClipped copies four bytes per pixel, which this format ensures.
    return image.toQImage().convertToFormat(QImage::Format_RGB32);
}

int QuickTimeVrPanoramaFile::readPanorama(QSharedPointer<HlvPanorama> panorama, bool hotspots)
{
    if (!m_panoSample || !m_nodeInfo || !panorama) {
        setRefusal(QString::fromLatin1(QtTexts::noPanoramaSample));
        return MissingSample;
    }
    auto *pdat = dynamic_cast<QTPanoAtom *>(m_panoSample->find(fourCC("pdat"), true));
    const auto *reference = dynamic_cast<QTTrackRefAtom *>(
        root() ? root()->find(fourCC(hotspots ? "hott" : "imgt"), true) : nullptr);
    const quint32 imageTrackId = reference ? reference->trackIdAt(0) : 0;
    // 0 stands for no reference and has to stop here, as trackById(0) would match a track without
    // a header.
    if (!pdat || imageTrackId == 0) {
        setRefusal(QString::fromLatin1(QtTexts::noPanoramaImages));
        return NoPanoramaData;
    }
    if (!trackById(imageTrackId)) {
        setError(QString::fromLatin1(QtTexts::imageTrackMissing).arg(imageTrackId));
        return NoPanoramaData;
    }
    qCDebug(lcQuickTime).noquote() << QStringLiteral("PType :") + pdat->panoTypeText();
    const quint32 type = pdat->panoType();
    if (type == fourCC("cube"))
        return assembleCube(*panorama, *pdat, imageTrackId);
    // Type 0 is read as a cylinder and, not being 'hcyl', is turned like 'vcyl'.
    if (type == fourCC("hcyl") || type == fourCC("vcyl") || type == 0)
        return assembleCylinder(*panorama, *pdat, imageTrackId);
    // The code as letters where it is some, else in hex: it goes into one line.
    const QByteArray code = QByteArray::number(type, 16).rightJustified(8, '0');
    QByteArray letters;
    // All four bytes are taken, unlike in fourCCText, which stops at a zero byte; 0x61620000 then
    // fails the test below and is shown in hex.
    for (int shift = 24; shift >= 0; shift -= 8)
        letters += char((type >> shift) & 0xff);
    const bool printable = std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    setRefusal(QString::fromLatin1(QtTexts::panoramaType)
                   .arg(printable ? QLatin1Char('\'') + QString::fromLatin1(letters) + QLatin1Char('\'')
                                  : QStringLiteral("0x") + QString::fromLatin1(code)));
    return UnknownPanoramaType;
}

int QuickTimeVrPanoramaFile::assembleCube(HlvPanorama &panorama, QTPanoAtom &pdat, quint32 imageTrackId)
{
    QTAtomTrackContainer *track = trackById(imageTrackId);
    const QTTrackHeaderAtom *header = trackHeader(track);
    const QTImageDescriptionAtom *description = track->imageDescription();
    const auto *cufa = dynamic_cast<QTCufaAtom *>(m_panoSample->find(fourCC("cufa"), true));

    // The panorama counts its tiles over the four side faces, so 8 frames across are 2 per face;
    // fewer than 4 give 0 and are refused below.
    qint64 across = pdat.imageFramesX() / 4;
    qint64 down = pdat.imageFramesY();
    const int entries = cufa ? cufa->entryCount() : 6;
    bool placeByCufa = true;
    // More than six orientations while the panorama claims one tile per face: the grid is then
    // taken from their number. 24 entries give k = 2, as 6 * 2 * 2 = 24; 20 give k = 1, do not
    // fit, and the cube stays at one tile per face.
    if (entries > 6 && across * down == 1) {
        const qint64 k = qint64(std::sqrt(double(entries) / 6.0));
        if (6 * k * k == entries) {
            across = down = k;
        } else {
            across = down = 1;
            placeByCufa = false;
        }
    }
    const qint64 total = 6 * across * down;
    if (across < 1 || down < 1 || total > QtLimits::maxTiles) {
        setError(QString::fromLatin1(QtTexts::panoramaGrid).arg(across).arg(down));
        return Malformed;
    }

    // Maps a place, counted by face, row and column, to a sample index. It starts as the identity,
    // which remains for places no orientation entry fills.
    std::vector<int> map(static_cast<size_t>(total));
    for (qint64 i = 0; i < total; ++i)
        map[size_t(i)] = int(i);
    if (placeByCufa && cufa && entries == total) {
        qCDebug(lcQuickTime).noquote() << QStringLiteral("Read cufa");
        for (int p = 0; p < entries; ++p) {
            const int face = cubeFaceOfOrientation(cufa->entryFloat(p, 0), cufa->entryFloat(p, 1), cufa->entryFloat(p, 2),
                                      cufa->entryFloat(p, 3));
            const float x = cufa->entryFloat(p, 4);
            const float y = cufa->entryFloat(p, 5);
            qCDebug(lcQuickTime).noquote() << QStringLiteral("center %1,%2").arg(x).arg(y);
            // Tile centres are counted in half tiles from the face's middle, y upwards. For 2 x 2
            // tiles, x = -1 and 1 give columns 0 and 1, and y = 1 gives row floor(2 - 1.5) = 0.
            // With x = 1 and y = -1 on face 3 the position is 1 + 2 * (1 + 2 * 3) = 15.
            const float halfX = (x - 1.0f + float(across)) * 0.5f;
            const float halfY = (y - 1.0f + float(down)) * 0.5f;
            const double column = std::floor(double(halfX) + 0.5);
            const double row = std::floor(double(down) - (double(halfY) + 0.5));
            const double position = column + double(across) * (row + double(down) * face);
            // The position stays a double until it is known to be finite and inside the map,
            // because the floats come straight from the file.
            if (face < 0 || !std::isfinite(position) || position < 0.0 || position >= double(total)) {
                qCDebug(lcQuickTime).noquote() << QStringLiteral("CUFA error! pos: %1").arg(p);
                continue;
            }
            map[size_t(position)] = p;
        }
    }

    qint64 faceWidth = 0, faceHeight = 0;
    gridSize(description, header, across, down, pdat.imageSizeX() / 4, pdat.imageSizeY(), faceWidth, faceHeight);
    // Neighbouring tiles share one row or column of pixels.
    const qint64 width = faceWidth - across + 1;
    // Three tiles 256 high cover 768 - 3 + 1 = 766 pixels, the last of them placed at 2 * 255 =
    // 510.
    const qint64 height = faceHeight - down + 1;
    // Six faces are charged at once, and nothing of the panorama is touched until they pass.
    if (!sizeUsable(width, height, 6, bytes().size())) {
        setError(QString::fromLatin1(QtTexts::panoramaSize).arg(width).arg(height));
        return Malformed;
    }

    panorama.setPanoramaType(HlvPanorama::TypeCubeFaces);
    panorama.setStereoFormat(QuickTimeLayout);
    for (int f = 0; f < 6; ++f) {
        QImage faceImage(int(width), int(height), QImage::Format_RGB32);
        if (faceImage.isNull()) {
            setError(QString::fromLatin1(QtTexts::panoramaSize).arg(width).arg(height));
            return Malformed;
        }
        // A new QImage holds arbitrary pixels; tiles that are missing or fail to decode stay
        // black.
        faceImage.fill(Qt::black);
        for (qint64 i = 0; i < across; ++i) {
            for (qint64 j = 0; j < down; ++j) {
                const int index = map[size_t(f * across * down + j * across + i)];
                QByteArray bytes;
                const QImage tile = decodeTile(imageTrackId, index, &bytes);
                // Steps are one pixel short of the tile's size, so that a tile overwrites the line
                // it shares with its neighbour.
                if (!tile.isNull())
                    pasteClipped(faceImage, tile, qint64(tile.width() - 1) * i, qint64(tile.height() - 1) * j);
                if (across == 1 && down == 1)
                    panorama.faceData[size_t(f)] = bytes;
            }
        }
        panorama.faces[size_t(f)] = tiledFrom(faceImage);
        qCDebug(lcQuickTime).noquote() << QStringLiteral("QTVR Read image %1").arg(f);
    }
    return Ok;
}

int QuickTimeVrPanoramaFile::assembleCylinder(HlvPanorama &panorama, QTPanoAtom &pdat, quint32 imageTrackId)
{
    QTAtomTrackContainer *track = trackById(imageTrackId);
    const QTTrackHeaderAtom *header = trackHeader(track);
    const QTImageDescriptionAtom *description = track->imageDescription();
    const qint64 framesX = pdat.imageFramesX();
    const qint64 framesY = pdat.imageFramesY();
    const bool turned = pdat.panoType() != fourCC("hcyl");

    qint64 width = 0, height = 0;
    gridSize(description, header, framesX, framesY, pdat.imageSizeX(), pdat.imageSizeY(), width, height);
    if (turned)
        std::swap(width, height);
    // outer runs across the finished image. A stored column of 24 strips, framesX 1 and framesY
    // 24, gives outer 24 and inner 1.
    const qint64 outer = turned ? framesY : framesX;
    const qint64 inner = turned ? framesX : framesY;
    if (outer * inner > QtLimits::maxTiles) {
        setError(QString::fromLatin1(QtTexts::panoramaGrid).arg(framesX).arg(framesY));
        return Malformed;
    }
    if (!sizeUsable(width, height, 1, bytes().size())) {
        setError(QString::fromLatin1(QtTexts::panoramaSize).arg(width).arg(height));
        return Malformed;
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) {
        setError(QString::fromLatin1(QtTexts::panoramaSize).arg(width).arg(height));
        return Malformed;
    }
    image.fill(Qt::black);

    panorama.setPanoramaType(HlvPanorama::TypeCylindrical);
    panorama.setStereoFormat(QuickTimeLayout);
    for (qint64 i = 0; i < outer; ++i) {
        for (qint64 j = 0; j < inner; ++j) {
            QImage strip = decodeTile(imageTrackId, int(i + j * outer));
            if (strip.isNull())
                continue;
            // rotate(90) turns clockwise. The format is set again because transformed may return
            // another one.
            if (turned)
                strip = strip.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_RGB32);
            // A clockwise turn brings the top of the stored column to the right: of 24 strips 104
            // wide, strip 0 goes to 104 * 23 = 2392 and strip 23 to 0. Strips share no pixels
            // here, unlike cube tiles.
            const qint64 x = turned ? strip.width() * (outer - 1 - i) : strip.width() * i;
            pasteClipped(image, strip, x, strip.height() * j);
        }
    }
    panorama.setPrimaryImage(tiledFrom(image));
    qCDebug(lcQuickTime).noquote() << QStringLiteral("QTVR Read Cylinder");
    return Ok;
}

int QuickTimeVrPanoramaFile::readMetadata(HlvConfigPanoramaUserdata *userdata)
{
    auto *moov = dynamic_cast<QTAtomContainer *>(root() ? root()->find(fourCC("moov"), true) : nullptr);
    if (!moov)
        return 1;
    QTAtomContainer *udta = nullptr;
    // Only direct children are looked at, so user data inside a track is not taken for the
    // movie's.
    for (QTAtomData *child : std::as_const(moov->children)) {
        if (child->type() == fourCC("udta")) {
            udta = dynamic_cast<QTAtomContainer *>(child);
            break;
        }
    }
    if (!udta || !userdata)
        return 0;
    // Cleared only once user data was found, so the caller's values survive a movie that has none.
    userdata->clear();
    for (QTAtomData *child : std::as_const(udta->children)) {
        const auto *atom = dynamic_cast<QTUserDataAtom *>(child);
        if (!atom)
            continue;
        // QuickTime text types begin with the byte 0xA9, which is no UTF-8 on its own; the raw
        // bytes are used and the first is dropped, so A9 6E 61 6D gives "nam".
        const QByteArray kind = fourCCBytes(atom->type()).mid(1);
        const QString text = atom->text();
        if (kind == "aut")
            userdata->setAuthor(text);
        else if (kind == "cpy")
            userdata->setCopyright(text);
        else if (kind == "cmt")
            userdata->setComment(text);
        else if (kind == "day")
            userdata->setDateTime(text);
        else if (kind == "nam")
            userdata->setTitle(text);
        else if (kind == "src")
            userdata->setSource(text);
        else if (kind == "des")
            userdata->setDescription(text);
        else if (kind == "inf")
            userdata->setInformation(text);
    }
    return 0;
}

int QuickTimeVrPanoramaFile::readStartView(HlvConfigPanoramaViewingparameter *viewingParameters)
{
    const auto *cuvw = dynamic_cast<QTCuvwAtom *>(m_panoSample ? m_panoSample->find(fourCC("cuvw"), true) : nullptr);
    if (!cuvw || !viewingParameters)
        return 0;
    HlvConfigMinMaxDefault *pan = viewingParameters->pan();
    HlvConfigMinMaxDefault *tilt = viewingParameters->tilt();
    HlvConfigFovMinMaxDefault *fov = viewingParameters->fov();
    pan->setStart(cuvw->defaultPan());
    pan->setMinimum(cuvw->minimumPan());
    pan->setMaximum(cuvw->maximumPan());
    tilt->setStart(cuvw->defaultTilt());
    tilt->setMinimum(cuvw->minimumTilt());
    tilt->setMaximum(cuvw->maximumTilt());
    fov->setStart(cuvw->defaultFov());
    fov->setMinimum(cuvw->minimumFov());
    fov->setMaximum(cuvw->maximumFov());
    qCDebug(lcQuickTime).noquote()
        << QStringLiteral("Decode %1 %2 %3").arg(pan->start()).arg(pan->minimum()).arg(pan->toString());
    return 0;
}

int QuickTimeVrPanoramaFile::readNode(const QString &fileName, QSharedPointer<HlvPanorama> panorama, bool readInfo,
                                      HlvConfigPanoramaUserdata *userdata,
                                      HlvConfigPanoramaViewingparameter *viewingParameters, QString *detail)
{
    QuickTimeVrPanoramaFile reader;
    // The whole file is read, since tiles may lie anywhere in it. Every failure of open ends as
    // NodeCannotOpen; a movie without a VR track sets no text, so detail is then empty.
    const int opened = reader.open(fileName, -1);
    if (opened != Ok) {
        if (detail)
            *detail = reader.errorString();
        return NodeCannotOpen;
    }
    const int read = reader.readPanorama(panorama, false);
    panorama.reset();
    if (read != Ok) {
        if (detail)
            *detail = reader.errorString();
        return NodeCannotDecode;
    }
    if (readInfo) {
        // The results are not looked at: a movie without user data or a start view is still a node
        // that was read.
        reader.readMetadata(userdata);
        reader.readStartView(viewingParameters);
    }
    return NodeRead;
}
