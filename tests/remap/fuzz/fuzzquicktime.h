#pragma once
// The fuzz entry of the movie reader, shared by the libFuzzer target and the
// corpus replay test: parses the bytes as a movie, asks every track query,
// collects and writes the samples back, and reads them as a QuickTime VR
// panorama with its user data and start view.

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
    reader.readPanorama(panorama, true);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<panorama><userdata/><viewingparameter/></panorama>"));
    HlvConfigPanoramaUserdata userdata(doc.documentElement().firstChildElement(QStringLiteral("userdata")));
    HlvConfigPanoramaViewingparameter viewing(doc.documentElement().firstChildElement(QStringLiteral("viewingparameter")));
    reader.readMetadata(&userdata);
    reader.readStartView(&viewing);
}

} // namespace FuzzQuickTime
