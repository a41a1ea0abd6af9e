/*
 * Builds movies in memory for the reader tests, from single big-endian fields up to a complete
 * panorama movie. The byte helpers make QT atoms, which are nested into containers and become the
 * samples of a track; addTrack() then hangs the track's atom tree into the movie and passes its
 * samples on as records. buildVrMovie() combines these steps from a VrSpec, and vrMovieBytes()
 * saves the result and returns its bytes. A movie needs createMovie() before a track or user data
 * is added, because both look up its 'moov' atom.
 */
#pragma once
// Test movies made with the movie writer: big-endian helpers, QT-atom bytes,
// tracks with their sample tables and whole QuickTime VR panorama movies.
// Test-only; every test executable that includes it gets its own copy.

#include "fhvideofile.h"
#include "qtatomcontainer.h"
#include "qtatomtrackcontainer.h"
#include "qtfourcc.h"
#include "qthdlratom.h"
#include "qtimagetagrefatom.h"
#include "qtmediadataatom.h"
#include "qtsamplechunkatom.h"
#include "qtsampledescriptionatom.h"
#include "qtsamplesizeatom.h"
#include "qtchunkoffsetatom.h"
#include "qttimesampleatom.h"
#include "qttrackheaderatom.h"
#include "qtuserdataatom.h"
#include "quicktimefile.h"

#include <QBuffer>
#include <QImage>
#include <cstring>

namespace QtTestMovies {

// Writes in place, so the array must already reach to at + 4.
inline void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (24 - 8 * i)) & 0xff);
}

inline void put16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xff);
}

// Copies the bit pattern instead of converting the value, so 1.0 is stored as 3f800000.
inline void putFloat(QByteArray &b, int at, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    put32(b, at, bits);
}

inline QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    put32(b, 0, v);
    return b;
}

// A classic atom: size, type, payload.
inline QByteArray atom(const QByteArray &type, const QByteArray &payload = QByteArray())
{
    return be32(quint32(8 + payload.size())) + type.left(4) + payload;
}

// A QT atom; bytes holds the whole atom from offset 0, its header is set.
inline QByteArray qtAtom(const QByteArray &type, QByteArray bytes, quint32 id = 1, quint16 children = 0)
{
    // The header takes the first 20 bytes, so shorter input is padded to hold it. A payload has to
    // start at byte 20, since the fields below overwrite what stands before it.
    if (bytes.size() < 20)
        bytes.resize(20, '\0');
    put32(bytes, 0, quint32(bytes.size()));
    bytes.replace(4, 4, type.left(4));
    put32(bytes, 8, id);
    put16(bytes, 14, children);
    return bytes;
}

// The child count goes into the header and the children follow it directly. A single 104-byte
// 'pdat' gives a container of 124 bytes, and sampleContainer() makes that a sample of 136.
inline QByteArray qtContainer(const QByteArray &type, const QList<QByteArray> &children)
{
    QByteArray bytes(20, '\0');
    for (const QByteArray &child : children)
        bytes += child;
    return qtAtom(type, bytes, 1, quint16(children.size()));
}

// A QT-atom container as a sample stores it: behind a 12-byte header.
inline QByteArray sampleContainer(const QByteArray &container)
{
    return QByteArray(12, '\0') + container;
}

inline QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Describes one track for addTrack(). The defaults give a video track without a sample
// description, samples or references.
struct TrackSpec
{
    quint32 id = 1;
    QByteArray subtype = "vide";
    float width = 0;
    float height = 0;
    quint32 duration = 600;
    QByteArray format;     // first sample description's data format, none when empty
    QByteArray entryData;  // its data from byte 32 on
    QList<QByteArray> samples;
    quint32 imageReference = 0; // an 'imgt' reference in a 'tref' when not 0
};

inline QTAtomData *leaf(QTAtomData *atom, int size)
{
    atom->setSize(size);
    return atom;
}

// Adds a track to the movie's 'moov' and its samples to the media data.
inline QTAtomTrackContainer *addTrack(QuickTimeFile &movie, const TrackSpec &spec)
{
    auto *track = new QTAtomTrackContainer(fourCC("trak"));
    auto *tkhd = new QTTrackHeaderAtom(fourCC("tkhd"));
    tkhd->setUint32At(20, spec.id);
    tkhd->setUint32At(28, spec.duration);
    // Sizes are stored as 16.16 fixed point: a width of 256 becomes 16777216. The value must stay
    // below 32768 to fit the signed 32 bits.
    tkhd->setUint32At(84, quint32(qint32(spec.width * 65536.0f)));
    tkhd->setUint32At(88, quint32(qint32(spec.height * 65536.0f)));
    track->appendChild(tkhd);
    if (spec.imageReference) {
        auto *tref = new QTAtomContainer(fourCC("tref"));
        auto *imgt = new QTImageTagRefAtom(fourCC("imgt"));
        imgt->setUint32At(8, spec.imageReference);
        tref->appendChild(imgt);
        track->appendChild(tref);
    }
    auto *mdia = new QTAtomContainer(fourCC("mdia"));
    auto *hdlr = new QTHdlrAtom(fourCC("hdlr"));
    hdlr->setUint32At(12, fourCC("mhlr"));
    hdlr->setUint32At(16, fourCC(spec.subtype));
    mdia->appendChild(hdlr);
    auto *minf = new QTAtomContainer(fourCC("minf"));
    auto *stbl = new QTAtomContainer(fourCC("stbl"));
    auto *stsd = new QTSampleDescriptionAtom(fourCC("stsd"));
    if (!spec.format.isEmpty()) {
        // Offsets count from the start of the atom, header included. The one entry begins at byte
        // 16, so its own size is 16 less than the atom's: 70 bytes of data make an atom of 102 and
        // an entry of 86.
        stsd->setSize(32 + int(spec.entryData.size()));
        stsd->setUint32At(12, 1);
        stsd->setUint32At(16, quint32(16 + spec.entryData.size()));
        stsd->setUint32At(20, fourCC(spec.format));
        stsd->setUint32At(28, 1);
        stsd->data.replace(32, spec.entryData.size(), spec.entryData);
    }
    stbl->appendChild(stsd);
    stbl->appendChild(new QTTimeSampleAtom(fourCC("stts")));
    stbl->appendChild(new QTSampleChunkAtom(fourCC("stsc")));
    stbl->appendChild(new QTSampleSizeAtom(fourCC("stsz")));
    stbl->appendChild(new QTChunkOffsetAtom(fourCC("stco")));
    minf->appendChild(stbl);
    mdia->appendChild(minf);
    track->appendChild(mdia);
    auto *moov = static_cast<QTAtomContainer *>(movie.root()->find(fourCC("moov"), false));
    moov->appendChild(track);
    // The track is entered twice, in the atom tree and in the movie's track list, because the list
    // is what callers walk through tracks().
    movie.tracks().append(track);
    for (int i = 0; i < spec.samples.size(); ++i) {
        auto *record = new QTSampleRecord;
        record->data = spec.samples.at(i);
        // The id and the index tie the record to its track, since the samples of different tracks
        // go into the same media data.
        record->trackId = int(spec.id);
        record->sampleIndex = i;
        movie.mediaData()->appendRecord(record);
    }
    return track;
}

inline void addUserData(QuickTimeFile &movie, const QByteArray &kind, const QByteArray &text)
{
    auto *moov = static_cast<QTAtomContainer *>(movie.root()->find(fourCC("moov"), false));
    auto *udta = static_cast<QTAtomContainer *>(moov->find(fourCC("udta"), false));
    if (!udta) {
        udta = new QTAtomContainer(fourCC("udta"));
        moov->appendChild(udta);
    }
    auto *entry = new QTUserDataAtom(fourCC(QByteArray("\xa9") + kind));
    // The text starts at byte 12, behind the atom header and a two-byte length, so a text of 5
    // bytes makes an atom of 17. The length field limits it to 65535 bytes.
    entry->setSize(12 + int(text.size()));
    entry->data[8] = char(text.size() >> 8);
    entry->data[9] = char(text.size() & 0xff);
    entry->data.replace(12, text.size(), text);
    udta->appendChild(entry);
}

// A video sample description entry from its version field on (70 bytes).
inline QByteArray jpegDescription(int width, int height)
{
    QByteArray entry(70, '\0');
    entry.replace(4, 4, "appl");
    // This entry is placed at byte 16 of the sample description, so the width lands at byte 32
    // there and the height at 34.
    put16(entry, 16, quint16(width));
    put16(entry, 18, quint16(height));
    // The compressor name is a Pascal string: its length first, then the characters.
    entry[34] = 4;
    entry.replace(35, 4, "JPEG");
    return entry;
}

// The angles are fixed, in the order cuvw() uses: pan 0 to 360, tilt -90 to 90, field of view 5 to
// 120, then a start view of 10, 0 and 70. A reader that takes its start view from here can thus be
// told from one that uses a 'cuvw' atom with other values.
inline QByteArray pdat(const QByteArray &panoType, quint16 framesX, quint16 framesY, quint32 sizeX = 0, quint32 sizeY = 0)
{
    QByteArray b(104, '\0');
    put32(b, 24, 1);
    putFloat(b, 32, 0.0f);
    putFloat(b, 36, 360.0f);
    putFloat(b, 40, -90.0f);
    putFloat(b, 44, 90.0f);
    putFloat(b, 48, 5.0f);
    putFloat(b, 52, 120.0f);
    putFloat(b, 56, 10.0f);
    putFloat(b, 60, 0.0f);
    putFloat(b, 64, 70.0f);
    put32(b, 68, sizeX);
    put32(b, 72, sizeY);
    put16(b, 76, framesX);
    put16(b, 78, framesY);
    if (!panoType.isEmpty())
        b.replace(96, 4, panoType.left(4));
    return qtAtom("pdat", b);
}

struct CufaEntry
{
    float q0, q1, q2, q3, x, y;
};

inline QByteArray cufa(const QList<CufaEntry> &entries)
{
    // Each face takes eight floats, or 32 bytes, behind the header, so six faces make 212 bytes.
    QByteArray b(20 + 32 * int(entries.size()), '\0');
    for (int p = 0; p < entries.size(); ++p) {
        const CufaEntry &e = entries.at(p);
        const float values[8] = {e.q0, e.q1, e.q2, e.q3, e.x, e.y, 1.0f, 0.0f};
        for (int k = 0; k < 8; ++k)
            putFloat(b, 20 + 32 * p + 4 * k, values[k]);
    }
    return qtAtom("cufa", b);
}

// The face orientations of the six cube faces, in face order.
inline CufaEntry faceEntry(int face, float x = 0.0f, float y = 0.0f)
{
    // The first four values form a quaternion with its scalar part first. h is the cosine and sine
    // of 45 degrees, which is half the angle, so those faces are turned by 90 degrees and face 2
    // by 180.
    const float h = 0.70710677f;
    switch (face) {
    case 0: return {1, 0, 0, 0, x, y};
    case 1: return {h, 0, -h, 0, x, y};
    case 2: return {0, 0, 1, 0, x, y};
    case 3: return {h, 0, h, 0, x, y};
    case 4: return {h, h, 0, 0, x, y};
    default: return {h, -h, 0, 0, x, y};
    }
}

inline QByteArray cuvw(float minPan, float maxPan, float minTilt, float maxTilt, float minFov, float maxFov,
                       float pan, float tilt, float fov)
{
    // The 20-byte header and nine floats.
    QByteArray b(56, '\0');
    const float values[9] = {minPan, maxPan, minTilt, maxTilt, minFov, maxFov, pan, tilt, fov};
    for (int k = 0; k < 9; ++k)
        putFloat(b, 20 + 4 * k, values[k]);
    return qtAtom("cuvw", b);
}

struct VrSpec
{
    QByteArray panoType = "cube";
    quint16 framesX = 4;
    quint16 framesY = 1;
    quint32 sizeX = 0;
    quint32 sizeY = 0;
    QList<QByteArray> tiles;
    QSize description;       // the JPEG description's tile size, none when empty
    QSizeF trackSize{0, 0};  // the image track header's size
    QByteArray cufaAtom;     // none when empty
    QByteArray cuvwAtom;     // none when empty
    bool vrTrack = true;
    // Must equal the image track's id, 3, for the panorama to find its tiles; 0 leaves the
    // reference out.
    quint32 imageReference = 3;
};

// Track 1 is the QuickTime VR track, 2 the panorama track, 3 the image track.
inline void buildVrMovie(QuickTimeFile &movie, const VrSpec &spec)
{
    movie.createMovie();
    if (spec.vrTrack) {
        TrackSpec vr;
        vr.id = 1;
        vr.subtype = "qtvr";
        vr.format = "qtvr";
        vr.entryData = sampleContainer(qtContainer("sean", {qtAtom("vrsc", QByteArray(44, '\0'))}));
        vr.samples = {sampleContainer(qtContainer("sean", {qtAtom("ndhd", QByteArray(48, '\0'))}))};
        addTrack(movie, vr);
    }
    QList<QByteArray> panoAtoms = {pdat(spec.panoType, spec.framesX, spec.framesY, spec.sizeX, spec.sizeY)};
    if (!spec.cufaAtom.isEmpty())
        panoAtoms.append(spec.cufaAtom);
    if (!spec.cuvwAtom.isEmpty())
        panoAtoms.append(spec.cuvwAtom);
    TrackSpec pano;
    pano.id = 2;
    pano.subtype = "pano";
    pano.imageReference = spec.imageReference;
    pano.samples = {sampleContainer(qtContainer("sean", panoAtoms))};
    addTrack(movie, pano);
    TrackSpec image;
    image.id = 3;
    image.subtype = "vide";
    image.width = float(spec.trackSize.width());
    image.height = float(spec.trackSize.height());
    // A default QSize has negative sides and is not valid, which leaves the description out. A
    // size of 0 x 0 counts as valid and is written.
    if (spec.description.isValid()) {
        image.format = "jpeg";
        image.entryData = jpegDescription(spec.description.width(), spec.description.height());
    }
    image.samples = spec.tiles;
    addTrack(movie, image);
}

inline QByteArray vrMovieBytes(const VrSpec &spec)
{
    QuickTimeFile movie;
    buildVrMovie(movie, spec);
    // The tracks and samples exist as objects until the movie is saved, so bytes() is read after
    // that.
    movie.save(QString());
    return movie.bytes();
}

} // namespace QtTestMovies
