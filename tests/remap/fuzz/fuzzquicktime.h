#pragma once
// The fuzz entry of the movie reader, shared by the libFuzzer target and the
// corpus replay test: parses the bytes as a movie, asks every track query,
// collects and writes the samples back, and reads them as a QuickTime VR
// panorama with its user data and start view. The images a panorama is
// assembled into are charged by the whole tiles they take, within the
// pixels the movie's bytes may claim by the readers' size rule.

#include "../../support/fuzzcost.h"

#include "fhimage.h"
#include "fhimagereaderwriter.h"
#include "fhtiledimage.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "qtatomqtcontainer.h"
#include "qtatomtrackcontainer.h"
#include "qttrackheaderatom.h"
#include "quicktimevrpanoramafile.h"

#include <QDomDocument>

namespace FuzzQuickTime {

inline void queryTracks(QuickTimeFile &movie)
{
    for (QTAtomTrackContainer *track : movie.tracks()) {
        const quint32 id = QuickTimeFile::trackId(track);
        QuickTimeFile::trackHandler(track);
        const qint64 count = QuickTimeFile::trackSampleCount(track);
        for (qint64 i = 0; i < qMin<qint64>(count, 4); ++i) {
            QuickTimeFile::trackSampleOffset(track, i);
            movie.readSample(id, int(i));
        }
        if (QTAtomData *header = QuickTimeFile::trackHeader(track))
            header->describe();
    }
}

// A thin image of few pixels spans as many tiles, and costs as much memory
// and pyramid time, as a large one.
inline void checkTiles(const HlvPanorama &panorama, qint64 movieBytes)
{
    const auto tiled = [](qint64 side) {
        return (side + FhImage::TileEdge - 1) / FhImage::TileEdge * FhImage::TileEdge;
    };
    qint64 pixels = 0;
    const auto add = [&](const FhTiledImageSPtr &image) {
        if (image)
            pixels += tiled(image->width()) * tiled(image->height());
    };
    for (const FhTiledImageSPtr &face : panorama.faces)
        add(face);
    add(panorama.primaryImage());
    FuzzCost::checkPixels("QuickTime VR", pixels, 1, movieBytes,
                          {FhImageReaderWriter::maxPixelsPerByte, FhImageReaderWriter::pixelSlack});
}

inline void run(const QByteArray &bytes)
{
    for (bool cut : {false, true}) {
        QuickTimeFile movie;
        if (movie.openBytes(bytes, cut) != QuickTimeFile::Ok)
            continue;
        queryTracks(movie);
        if (movie.collectSamples() == QuickTimeFile::Ok)
            movie.save(QString());
    }

    QTAtomQTContainer atoms;
    atoms.data = bytes;
    atoms.parse(0);
    atoms.toByteArray();

    QuickTimeVrPanoramaFile reader;
    if (reader.openVrBytes(bytes) != QuickTimeFile::Ok)
        return;
    HlvPanoramaSPtr panorama(new HlvPanorama);
    reader.readPanorama(panorama, false);
    checkTiles(*panorama, bytes.size());
    reader.readPanorama(panorama, true);
    checkTiles(*panorama, bytes.size());
    QDomDocument doc;
    doc.setContent(QStringLiteral("<panorama><userdata/><viewingparameter/></panorama>"));
    HlvConfigPanoramaUserdata userdata(doc.documentElement().firstChildElement(QStringLiteral("userdata")));
    HlvConfigPanoramaViewingparameter viewing(doc.documentElement().firstChildElement(QStringLiteral("viewingparameter")));
    reader.readMetadata(&userdata);
    reader.readStartView(&viewing);
}

} // namespace FuzzQuickTime
