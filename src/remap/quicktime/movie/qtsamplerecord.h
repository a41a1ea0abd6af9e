#pragma once
// QTSampleRecord: one sample's bytes held by the media-data atom, named by
// its track and its index within the track.

#include <QByteArray>

struct QTSampleRecord
{
    QByteArray data;
    int trackId = 0;
    int sampleIndex = 0;
    // Where the sample starts in the 'mdat' payload; set when saving.
    int offset = 0;
};
