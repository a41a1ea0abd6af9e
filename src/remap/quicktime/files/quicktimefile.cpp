/*
 * Parses a movie's bytes into an atom tree, copies the samples out of it and writes the tree back
 * with new sample tables. openBytes fills m_fileBytes first, since the parse and the sample tables
 * work on it, and then lists the tracks; collectSamples turns tables into records,
 * layoutSampleTables turns records into tables. Chunk offsets change their meaning on this path:
 * they count from the start of the file after an open, from the 'mdat' payload after
 * collectSamples, and from the file again after save. The tree under m_root owns what m_tracks and
 * m_mediaData point to, so releaseTree drops the three together.
 */
#include "quicktimefile.h"
#include "fhinputfile.h"
#include "fhsavefile.h"

#include "fhvideofile.h"
#include "qtatomcontainer.h"
#include "qtatomtrackcontainer.h"
#include "qtchunkoffsetatom.h"
#include "qtfourcc.h"
#include "qthdlratom.h"
#include "qtimagedescriptionatom.h"
#include "qtlog.h"
#include "qtmediadataatom.h"
#include "qtmovieheaderatom.h"
#include "qtsamplechunkatom.h"
#include "qtsampledescriptionatom.h"
#include "qtsamplesizeatom.h"
#include "qttexts.h"
#include "qttimesampleatom.h"
#include "qttrackheaderatom.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

namespace {

// The video-file helpers of the common layer read frame sizes through this.
[[maybe_unused]] const bool frameSizeReaderInstalled = FhVideoFile::setQuickTimeFrameSizeReader(&QuickTimeFile::frameSize);

template<typename T>
T *findIn(QTAtomTrackContainer *track, const char *type)
{
    return track ? dynamic_cast<T *>(track->find(fourCC(type), true)) : nullptr;
}

// Walks the samples of a track by its tables, one chunk after the other as
// the sample-to-chunk entries say; every read is checked against the tables'
// bytes, so a count that promises more than a table holds ends the walk.
class SampleWalk
{
public:
    // Looks the three tables up once; hasTables must be asked before seek or sampleSize, which use
    // the pointers without a test.
    explicit SampleWalk(QTAtomTrackContainer *track)
        : stco(findIn<QTChunkOffsetAtom>(track, "stco"))
        , stsz(findIn<QTSampleSizeAtom>(track, "stsz"))
        , stsc(findIn<QTSampleChunkAtom>(track, "stsc"))
    {
    }

    bool hasTables() const { return stco && stsz && stsc; }

    // Positions the walk at sample index (which must not go backwards);
    // false when the tables do not reach it.
    bool seek(qint64 index)
    {
        if (!started) {
            if (stsc->entryCount() == 0 || stsc->capacity() < 1 || stcoCount() < 1)
                return false;
            samplesPerChunk = stsc->samplesPerChunkAt(0);
            offset = stco->offsetAt(0);
            started = true;
        }
        // Moves on by whole chunks. With entries (first chunk 1, 3 samples) and (first chunk 2, 1
        // sample), seek(3) leaves chunk 0 as 3 >= 0 + 3, takes the second entry for the next chunk
        // and stops with firstSample 3. A chunk of 0 samples is stepped over in the same way.
        while (index >= firstSample + qint64(samplesPerChunk)) {
            firstSample += samplesPerChunk;
            ++chunk;
            // A walk that returned false has already moved its position, so callers drop it
            // instead of seeking again.
            if (chunk >= stcoCount())
                return false;
            // Chunk numbers in the table start at 1 and chunk starts at 0, hence the + 1. An entry
            // holds until the first chunk of the next one is reached, so samplesPerChunk is
            // otherwise kept.
            if (nextEntry < stscCount() && stsc->firstChunkAt(int(nextEntry)) == quint32(chunk + 1)) {
                samplesPerChunk = stsc->samplesPerChunkAt(int(nextEntry));
                ++nextEntry;
            }
            offset = stco->offsetAt(int(chunk));
            current = firstSample;
        }
        // Samples of a chunk lie back to back: the sizes of those ahead of index are added to the
        // chunk's offset. Going on from current keeps a walk over all samples linear, and is why
        // index may not fall.
        while (current < index) {
            const qint64 size = sampleSize(current);
            if (size < 0)
                return false;
            offset += size;
            ++current;
        }
        return true;
    }

    // Size of sample index; -1 when the size table does not hold it.
    qint64 sampleSize(qint64 index) const
    {
        // A default size other than 0 holds for every sample and the table is not looked at, so
        // any index gets it here; the caller has to bound the count.
        if (stsz->defaultSize() != 0)
            return stsz->defaultSize();
        if (index >= qMin<qint64>(stsz->sampleCount(), stsz->capacity()))
            return -1;
        return stsz->sizeAt(int(index));
    }

    qint64 stcoCount() const { return qMin<qint64>(stco->entryCount(), stco->capacity()); }
    qint64 stscCount() const { return qMin<qint64>(stsc->entryCount(), stsc->capacity()); }

    QTChunkOffsetAtom *stco;
    QTSampleSizeAtom *stsz;
    QTSampleChunkAtom *stsc;
    bool started = false;
    qint64 chunk = 0;
    qint64 firstSample = 0;
    quint32 samplesPerChunk = 0;
    qint64 nextEntry = 1;
    qint64 current = 0;
    qint64 offset = 0;
};

// Seconds since 1 January 1904, the epoch of movie headers.
quint32 movieTimeNow()
{
    // The added number is the 24107 days from 1904 to 1970, where Qt's epoch seconds start, times
    // 86400.
    return quint32(QDateTime::currentSecsSinceEpoch() + 2082844800LL);
}

} // namespace

QuickTimeFile::QuickTimeFile() = default;

QuickTimeFile::~QuickTimeFile()
{
    releaseTree();
}

void QuickTimeFile::releaseTree()
{
    delete m_root;
    m_root = nullptr;
    m_mediaData = nullptr;
    m_tracks.clear();
}

void QuickTimeFile::setError(const QString &detail)
{
    m_error = QString::fromLatin1(QtTexts::damagedMovie).arg(detail);
}

void QuickTimeFile::createMovie()
{
    releaseTree();
    m_fileBytes.clear();
    m_root = new QTAtomContainer(0);
    auto *moov = new QTAtomContainer(fourCC("moov"));
    auto *mvhd = new QTMovieHeaderAtom(fourCC("mvhd"));
    const quint32 now = movieTimeNow();
    // Positions count from the start of the atom, its 8-byte header included: 12 and 16 are the
    // creation and modification times, 20 the time scale.
    mvhd->setUint32At(12, now);
    mvhd->setUint32At(16, now);
    mvhd->setUint32At(20, timeScale);
    // The duration here and the next track number at 104 last only until layoutSampleTables writes
    // them from the tracks; without tracks that gives 0 and 1.
    mvhd->setUint32At(24, 3600);
    mvhd->setUint32At(28, 0x10000);
    mvhd->setUint32At(32, 0x01000000);
    // The diagonal of the identity matrix: 1.0 as 16.16 fixed point at 44 and 60, and as 2.30 at
    // 76, where 1073741824 is 1 << 30.
    mvhd->setUint32At(44, 0x10000);
    mvhd->setUint32At(60, 0x10000);
    mvhd->setUint32At(76, 1073741824);
    mvhd->setUint32At(80, 3600);
    mvhd->setUint32At(84, 3600);
    mvhd->setUint32At(92, 3600);
    mvhd->setUint32At(104, 5);
    moov->appendChild(mvhd);
    m_root->appendChild(moov);
    m_mediaData = new QTMediaDataAtom(fourCC("mdat"));
    m_mediaData->setHoldsRecords(true);
    m_root->appendChild(m_mediaData);
}

int QuickTimeFile::open(const QString &fileName, qint64 maxBytes)
{
    m_fileBytes.clear();
    if (fileName.isEmpty())
        return NoFileName;
    // A pipe would hold the open for good and a device never ends: a movie
    // is read as a file of its kind, and only its head when that is asked.
    if (maxBytes < 0) {
        QByteArray bytes;
        QString why;
        if (!FhInputFile::read(fileName, FhInputFile::Kind::Movie, &bytes, &why)) {
            setRefusal(why);
            return CannotOpen;
        }
        return openBytes(bytes, false);
    }
    if (const QString refused = FhInputFile::refusal(fileName); !refused.isEmpty()) {
        setRefusal(refused);
        return CannotOpen;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return CannotOpen;
    // The length is taken beside the head so that openBytes learns whether bytes were left out:
    // 400 read of 1000 means cut, 1000 of 1000 does not.
    const qint64 length = file.size();
    const QByteArray bytes = file.read(maxBytes);
    file.close();
    return openBytes(bytes, length > maxBytes);
}

int QuickTimeFile::openBytes(const QByteArray &bytes, bool cut)
{
    releaseTree();
    m_error.clear();
    m_fileBytes = bytes;
    m_cut = cut;
    m_root = new QTAtomContainer(0);
    m_root->setTruncated(cut);
    // The root has no header of its own in the file, so it is placed 8 bytes ahead of byte 0; save
    // cuts these 8 bytes off again.
    m_root->readFrom(*this, -8);
    QTAtomContainer *moov = nullptr;
    for (QTAtomData *child : std::as_const(m_root->children)) {
        if (child->type() == fourCC("moov")) {
            moov = dynamic_cast<QTAtomContainer *>(child);
            break;
        }
    }
    if (!m_root->damage().isEmpty()) {
        // Bytes that are no atoms at all before any movie header are just
        // not a movie (an image, say); anything else is a damaged movie.
        const bool notAMovie = m_root->damageInOwnWalk() && !moov && m_root->damagedType() != fourCC("moov");
        setError(m_root->damage());
        releaseTree();
        return notAMovie ? NoMovie : Malformed;
    }
    if (!moov)
        return NoMovie;
    for (QTAtomData *child : std::as_const(moov->children)) {
        if (auto *track = dynamic_cast<QTAtomTrackContainer *>(child))
            m_tracks.append(track);
    }
    return Ok;
}

QTTrackHeaderAtom *QuickTimeFile::trackHeader(QTAtomTrackContainer *track)
{
    return findIn<QTTrackHeaderAtom>(track, "tkhd");
}

quint32 QuickTimeFile::trackId(QTAtomTrackContainer *track)
{
    const QTTrackHeaderAtom *header = trackHeader(track);
    return header ? header->trackId() : 0;
}

QString QuickTimeFile::trackHandler(QTAtomTrackContainer *track)
{
    const QTHdlrAtom *handler = findIn<QTHdlrAtom>(track, "hdlr");
    if (!handler)
        return QStringLiteral("?");
    return handler->componentType() + QLatin1Char('/') + handler->componentSubtype();
}

QTSampleDescriptionAtom *QuickTimeFile::trackSampleDescription(QTAtomTrackContainer *track)
{
    return findIn<QTSampleDescriptionAtom>(track, "stsd");
}

qint64 QuickTimeFile::trackSampleCount(QTAtomTrackContainer *track)
{
    const QTTimeSampleAtom *stts = findIn<QTTimeSampleAtom>(track, "stts");
    if (!stts)
        return -1;
    const quint32 entries = stts->entryCount();
    // A count with its top bit set is negative as a signed number and is taken as no samples, like
    // 0.
    if (entries == 0 || (entries & 0x80000000u))
        return 0;
    qint64 total = 0;
    const qint64 readable = qMin<qint64>(entries, stts->capacity());
    for (qint64 i = 0; i < readable; ++i)
        total += stts->sampleCountAt(int(i));
    return total;
}

qint64 QuickTimeFile::trackSampleOffset(QTAtomTrackContainer *track, qint64 index)
{
    SampleWalk walk(track);
    if (!walk.hasTables() || index < 0 || !walk.seek(index))
        return -1;
    return walk.offset;
}

QTAtomTrackContainer *QuickTimeFile::trackById(quint32 id) const
{
    for (QTAtomTrackContainer *track : m_tracks) {
        if (trackId(track) == id)
            return track;
    }
    return nullptr;
}

QByteArray QuickTimeFile::readSample(quint32 id, int index) const
{
    QTAtomTrackContainer *track = trackById(id);
    if (!track) {
        qCDebug(lcQuickTime).noquote() << QString::fromLatin1(QtTexts::trackNotFound).arg(id);
        return QByteArray();
    }
    // The offsets must still count from the start of the file, as they do after an open. Once
    // collectSamples has shifted them, sampleData is the way to a sample's bytes.
    SampleWalk walk(track);
    if (!walk.hasTables() || index < 0 || !walk.seek(index))
        return QByteArray();
    const qint64 size = walk.sampleSize(index);
    if (size <= 0 || walk.offset < 0 || walk.offset >= m_fileBytes.size())
        return QByteArray();
    return m_fileBytes.mid(walk.offset, qMin(size, m_fileBytes.size() - walk.offset));
}

QByteArray QuickTimeFile::sampleData(quint32 id, int index) const
{
    if (!m_mediaData)
        return QByteArray();
    for (const QTSampleRecord *record : m_mediaData->records()) {
        if (quint32(record->trackId) == id && record->sampleIndex == index)
            return record->data;
    }
    return QByteArray();
}

bool QuickTimeFile::sampleRanges(QTAtomTrackContainer *track, QList<QPair<qint64, qint64>> &ranges,
                                 QString &why) const
{
    ranges.clear();
    const quint32 id = trackId(track);
    const auto tableCount = [&why, id](const QTAtomData *table, quint32 count) {
        why = QString::fromLatin1(QtTexts::tableCount).arg(fourCCText(table->type())).arg(id).arg(count);
        return false;
    };
    const QTTimeSampleAtom *stts = findIn<QTTimeSampleAtom>(track, "stts");
    if (!stts)
        return true;
    if (!(stts->entryCount() & 0x80000000u) && stts->entryCount() > stts->capacity())
        return tableCount(stts, stts->entryCount());
    const qint64 total = trackSampleCount(track);
    if (total <= 0)
        return true;
    const qint64 fileSize = m_fileBytes.size();
    SampleWalk walk(track);
    if (!walk.hasTables()) {
        // Samples without tables read as empty; there cannot be more of them
        // than the file has bytes.
        if (total > fileSize) {
            why = QString::fromLatin1(QtTexts::sampleTables).arg(id);
            return false;
        }
        // The offset -1 marks a sample without bytes; collectSamples makes an empty record of it,
        // so the later samples keep their indexes.
        ranges.fill({-1, 0}, total);
        return true;
    }
    if (walk.stsz->defaultSize() == 0 && walk.stsz->sampleCount() > walk.stsz->capacity())
        return tableCount(walk.stsz, walk.stsz->sampleCount());
    if (walk.stsc->entryCount() > walk.stsc->capacity())
        return tableCount(walk.stsc, walk.stsc->entryCount());
    if (walk.stco->entryCount() > walk.stco->capacity())
        return tableCount(walk.stco, walk.stco->entryCount());
    const bool tableSizes = walk.stsz->defaultSize() == 0;
    // Bounds total before the reserve and the loop, since a single 'stts' entry can announce
    // billions. With a default size of 300 in a file of 1000 bytes, at most 1000 / 300 + 1 = 4
    // samples pass.
    if ((tableSizes && total > walk.stsz->sampleCount())
        || (!tableSizes && total > fileSize / qint64(walk.stsz->defaultSize()) + 1)) {
        why = QString::fromLatin1(QtTexts::sampleTables).arg(id);
        return false;
    }
    ranges.reserve(total);
    for (qint64 i = 0; i < total; ++i) {
        if (!walk.seek(i)) {
            why = QString::fromLatin1(QtTexts::sampleTables).arg(id);
            return false;
        }
        const qint64 size = walk.sampleSize(i);
        // A cut movie has its later samples beyond the bytes at hand, so they are let through;
        // collectSamples takes what part is there.
        if (!m_cut && walk.offset + size > fileSize) {
            why = QString::fromLatin1(QtTexts::samplePastFile).arg(i).arg(id);
            return false;
        }
        ranges.append({walk.offset, size});
    }
    return true;
}

// Runs once after an open: a second run would append the records again and shift offsets that are
// already shifted.
int QuickTimeFile::collectSamples()
{
    if (!m_root)
        return NoMovie;
    m_mediaData = dynamic_cast<QTMediaDataAtom *>(m_root->find(fourCC("mdat"), true));
    if (!m_mediaData) {
        m_mediaData = new QTMediaDataAtom(fourCC("mdat"));
        m_root->appendChild(m_mediaData);
    }

    // Every table is checked before a byte is copied.
    QList<QList<QPair<qint64, qint64>>> all;
    qint64 totalBytes = 0;
    for (QTAtomTrackContainer *track : std::as_const(m_tracks)) {
        QList<QPair<qint64, qint64>> ranges;
        QString why;
        if (!sampleRanges(track, ranges, why)) {
            setError(why);
            return Malformed;
        }
        // Samples that share bytes count each time, over all tracks, so the copies made below
        // never add up to more than the file's own size.
        for (const auto &range : std::as_const(ranges))
            totalBytes += range.second;
        if (totalBytes > m_fileBytes.size()) {
            setError(QString::fromLatin1(QtTexts::samplesTooLarge));
            return Malformed;
        }
        all.append(ranges);
    }

    m_mediaData->setHoldsRecords(true);
    // Records are appended track by track and by rising index, the order in which
    // layoutSampleTables later places their bytes.
    for (int t = 0; t < m_tracks.size(); ++t) {
        const int id = int(trackId(m_tracks.at(t)));
        const QList<QPair<qint64, qint64>> &ranges = all.at(t);
        for (int i = 0; i < ranges.size(); ++i) {
            auto *record = new QTSampleRecord;
            record->trackId = id;
            record->sampleIndex = i;
            const qint64 offset = ranges.at(i).first;
            if (offset >= 0 && offset < m_fileBytes.size() && ranges.at(i).second > 0)
                record->data = m_fileBytes.mid(offset, qMin(ranges.at(i).second, m_fileBytes.size() - offset));
            m_mediaData->appendRecord(record);
        }
    }

    for (QTAtomTrackContainer *track : std::as_const(m_tracks)) {
        const QString handler = trackHandler(track);
        qCDebug(lcQuickTime).noquote() << QStringLiteral("Track %1Ofs:%2TrackID: %3")
                                              .arg(handler)
                                              .arg(trackSampleOffset(track, 0))
                                              .arg(trackId(track));
        const QTSampleDescriptionAtom *description = trackSampleDescription(track);
        // Only JPEG video tracks get an image description here; for others the panorama reader
        // takes tile sizes from the track header or the panorama atom.
        if (handler == QLatin1String("mhlr/vide") && description && description->entryFormat() == QLatin1String("jpeg")) {
            auto *image = new QTImageDescriptionAtom;
            image->data = description->entryData();
            track->setImageDescription(image);
            qCDebug(lcQuickTime).noquote() << QStringLiteral("IMG: ") + image->describe();
        }
    }
    // Comes last, as the ranges and the logged offsets above count from the start of the file.
    shiftChunkOffsets(-m_mediaData->payloadOffset());
    return Ok;
}

void QuickTimeFile::shiftChunkOffsets(qint32 delta)
{
    for (QTAtomTrackContainer *track : std::as_const(m_tracks)) {
        QTChunkOffsetAtom *stco = findIn<QTChunkOffsetAtom>(track, "stco");
        if (!stco || qint32(stco->entryCount()) <= 0)
            continue;
        const qint64 count = qMin<qint64>(stco->entryCount(), stco->capacity());
        // The unsigned sum wraps, which makes a negative delta work: 100 + quint32(-40) is 60. The
        // entries start at 16, after the 8-byte header, the version and flags, and the count.
        for (qint64 i = 0; i < count; ++i)
            stco->setUint32At(16 + 4 * int(i), stco->offsetAt(int(i)) + quint32(delta));
    }
}

void QuickTimeFile::layoutSampleTables()
{
    // Without media data, as after an open that collectSamples did not follow, the tables stay as
    // they were read.
    if (!m_mediaData)
        return;
    QHash<QPair<int, int>, const QTSampleRecord *> byKey;
    QHash<int, int> perTrack;
    int offset = 0;
    for (QTSampleRecord *record : m_mediaData->records()) {
        // Offsets count from the start of the payload: records of 10, 0 and 5 bytes get 0, 10 and
        // 10. save adds the payload's own place.
        record->offset = offset;
        offset += int(record->data.size());
        byKey.insert({record->trackId, record->sampleIndex}, record);
        ++perTrack[record->trackId];
    }
    quint32 largestId = 0;
    quint32 largestDuration = 0;
    for (QTAtomTrackContainer *track : std::as_const(m_tracks)) {
        const QTTrackHeaderAtom *header = trackHeader(track);
        const quint32 id = header ? header->trackId() : 0;
        const quint32 duration = header ? header->duration() : 0;
        // Taken ahead of the checks below, so that a track without its tables still counts towards
        // the movie's duration and next track number.
        largestId = qMax(largestId, id);
        largestDuration = qMax(largestDuration, duration);
        const int k = perTrack.value(int(id));
        QTChunkOffsetAtom *stco = findIn<QTChunkOffsetAtom>(track, "stco");
        QTSampleSizeAtom *stsz = findIn<QTSampleSizeAtom>(track, "stsz");
        QTSampleChunkAtom *stsc = findIn<QTSampleChunkAtom>(track, "stsc");
        QTTimeSampleAtom *stts = findIn<QTTimeSampleAtom>(track, "stts");
        if (!stco || !stsz || !stsc || !stts)
            continue;
        const auto record = [&byKey, id](int i) { return byKey.value({int(id), i}); };
        // Each table is resized before it is filled. One entry covers all samples: a duration of
        // 100 over 3 samples gives each 33, rounded down.
        stts->setSize(24);
        stts->setUint32At(12, 1);
        stts->setUint32At(16, quint32(k));
        if (k > 0)
            stts->setUint32At(20, duration / quint32(k));
        stco->setSize(16 + 4 * k);
        stco->setUint32At(12, quint32(k));
        stsz->setSize(20 + 4 * k);
        stsz->setUint32At(12, 0);
        stsz->setUint32At(16, quint32(k));
        for (int i = 0; i < k; ++i) {
            if (const QTSampleRecord *r = record(i)) {
                stco->setUint32At(16 + 4 * i, quint32(r->offset));
                stsz->setUint32At(20 + 4 * i, quint32(r->data.size()));
            }
        }
        if (k == 1) {
            if (const QTSampleRecord *r = record(0))
                stsz->setUint32At(12, quint32(r->data.size()));
            stsz->setSize(20);
        }
        // One entry speaks for all chunks: from chunk 1 on, 1 sample each, with sample description
        // 1.
        stsc->setSize(28);
        stsc->setUint32At(12, 1);
        stsc->setUint32At(16, 1);
        stsc->setUint32At(20, 1);
        stsc->setUint32At(24, 1);
    }
    if (auto *mvhd = dynamic_cast<QTMovieHeaderAtom *>(m_root ? m_root->find(fourCC("mvhd"), true) : nullptr)) {
        mvhd->setUint32At(24, largestDuration);
        mvhd->setUint32At(104, largestId + 1);
    }
}

int QuickTimeFile::save(const QString &fileName)
{
    if (!m_root)
        createMovie();
    for (QTAtomData *child : std::as_const(m_root->children)) {
        // Takes out the first top-level 'free' atom. Leaving the loop at once matters, since
        // removeChild changes the list being walked.
        if (child->type() == fourCC("free")) {
            m_root->removeChild(child);
            delete child;
            break;
        }
    }
    layoutSampleTables();
    // The tree is written once to settle where the payload lies, the offsets are moved there, and
    // it is written again. The shift changes values and not sizes, so both passes have the same
    // layout.
    m_fileBytes = m_root->toByteArray();
    if (m_mediaData && m_mediaData->holdsRecords())
        shiftChunkOffsets(m_mediaData->payloadOffset());
    m_fileBytes = m_root->toByteArray().mid(8);
    // The bytes are complete at this point, so a caller without a file name still gets the movie
    // from bytes().
    if (fileName.isEmpty())
        return NoFileName;
    return fhWriteWholeFile(fileName, m_fileBytes) ? Ok : CannotOpen;
}

quint32 QuickTimeFile::fileUint32At(qint64 offset) const
{
    // Gives 0 unless all four bytes lie in the file; a stored 0 looks the same to the caller.
    if (offset < 0 || offset + 4 > m_fileBytes.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(m_fileBytes.constData()) + offset;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

QSize QuickTimeFile::frameSize(const QString &fileName, qint64 maxBytes)
{
    QuickTimeFile movie;
    if (movie.open(fileName, maxBytes) != Ok)
        return QSize();
    for (QTAtomTrackContainer *track : std::as_const(movie.m_tracks)) {
        const QTTrackHeaderAtom *header = trackHeader(track);
        if (!header)
            continue;
        qCDebug(lcQuickTime).noquote()
            << QStringLiteral("Track header: %1 %2 %3").arg(header->trackId()).arg(header->width()).arg(header->height());
        if (header->width() > 0)
            return QSize(int(header->width()), int(header->height()));
    }
    return QSize();
}
