// The movie file: open results and the byte limit, the sample tables (chunk
// runs, default sizes), writing a movie and reading it back, the refusal of
// tables whose counts do not fit, and the frame size of video files.

#include "qttestmovies.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace QtTestMovies;

namespace {

// Offsets here count from the payload and are 8 less than in the atom: the ID goes to 20, the
// width to 84 and the height to 88. Width and height are raw 16.16 values, so whole pixels have to
// be shifted left by 16.
QByteArray tkhdAtom(quint32 id, quint32 width, quint32 height)
{
    QByteArray b(84, '\0');
    put32(b, 12, id);
    put32(b, 76, width);
    put32(b, 80, height);
    return atom("tkhd", b);
}

// An empty list gives a valid movie with a header and no tracks.
QByteArray movieWithTracks(const QList<QByteArray> &trackHeaders)
{
    QByteArray traks;
    for (const QByteArray &t : trackHeaders)
        traks += atom("trak", t);
    return atom("moov", atom("mvhd", QByteArray(100, '\0')) + traks);
}

// Opening for writing empties an existing file, so rows can use the same name again. The file is
// closed on return, which brings the bytes to disk before a test reads them.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Searches the whole track and gives null if the atom is missing or of another class. The callers
// use the result unchecked, so the track has to contain the table. The atom still belongs to the
// track.
template<typename T>
T *table(QTAtomTrackContainer *track, const char *type)
{
    return dynamic_cast<T *>(track->find(fourCC(type), true));
}

} // namespace

class TestQuickTimeFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void openResults_data();
    void openResults();
    void byteLimit_data();
    void byteLimit();
    void chunkRuns_data();
    void chunkRuns();
    void defaultSampleSize();
    void unknownTrack();
    void emptyMovie();
    void writeAndReadBack();
    void craftedTables_data();
    void craftedTables();
    void frameSize_data();
    void frameSize();
    void videoLists();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // One folder serves all tests and rows and is deleted with the object. Files from earlier rows
    // stay until they are written again.
    QTemporaryDir m_dir;
};

void TestQuickTimeFile::openResults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    // The results tell three failures apart: -99 for no name, -1 for a file that cannot be opened
    // and -2 for one that holds no movie.
    QTest::newRow("empty-name") << QString() << -99;
    QTest::newRow("missing-file") << "missing.mov" << -1;
    QTest::newRow("jpeg-file") << "picture.jpg" << -2;
    QTest::newRow("movie") << "movie.mov" << 0;
}

void TestQuickTimeFile::openResults()
{
    QFETCH(QString, name);
    QFETCH(int, result);
    QVERIFY(solid(16, 16, qRgb(10, 20, 30)).save(path("picture.jpg"), "JPG"));
    QVERIFY(writeFile(path("movie.mov"), movieWithTracks({tkhdAtom(1, 0, 0)})));
    QuickTimeFile movie;
    // An empty name is passed on as it is, since path() would turn it into the name of the folder.
    // The -1 means that the whole file is read.
    QCOMPARE(movie.open(name.isEmpty() ? name : path(name), -1), result);
    QCOMPARE(movie.tracks().size(), result == 0 ? 1 : 0);
}

void TestQuickTimeFile::byteLimit_data()
{
    QTest::addColumn<bool>("movieFirst");
    QTest::addColumn<int>("result");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("moov-after-the-limit") << false << -2 << QSize();
    QTest::newRow("moov-before-a-long-mdat") << true << 0 << QSize(640, 360);
}

void TestQuickTimeFile::byteLimit()
{
    QFETCH(bool, movieFirst);
    QFETCH(int, result);
    QFETCH(QSize, frame);
    const QByteArray moov = movieWithTracks({tkhdAtom(1, 640u << 16, 360u << 16)});
    // The payload is 100 bytes longer than the limit of 5000000, so a 'moov' behind it lies wholly
    // outside the part that is read. With 'moov' in front, only 'mdat' is cut, and that is
    // accepted.
    const QByteArray mdat = atom("mdat", QByteArray(5000100, 'x'));
    const QString name = path(movieFirst ? "first.mov" : "last.mov");
    QVERIFY(writeFile(name, movieFirst ? moov + mdat : mdat + moov));
    QuickTimeFile movie;
    QCOMPARE(movie.open(name, FhVideoFile::FrameSizeReadLimit), result);
    // The bytes read are kept even when no movie was found in them, so this holds for both rows.
    QCOMPARE(movie.bytes().size(), 5000000);
    QCOMPARE(FhVideoFile(name).frameSize(), frame);
    // The whole file reads either way.
    QuickTimeFile whole;
    QCOMPARE(whole.open(name, -1), 0);
}

void TestQuickTimeFile::chunkRuns_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<qint64>("offset");
    // Chunks at 1000, 2000, 3000, 4000; sample i is 10 + i bytes long.
    QTest::newRow("sample-0-chunk-0") << 0 << qint64(1000);
    // The offset of a sample is that of its chunk plus the sizes of the samples before it in the
    // same chunk, here 0 to 2.
    QTest::newRow("sample-3-chunk-0") << 3 << qint64(1000 + 10 + 11 + 12);
    QTest::newRow("sample-4-chunk-1") << 4 << qint64(2000);
    QTest::newRow("sample-7-chunk-1") << 7 << qint64(2000 + 14 + 15 + 16);
    QTest::newRow("sample-8-chunk-2") << 8 << qint64(3000);
    QTest::newRow("sample-9-after-sample-8") << 9 << qint64(3000 + 18);
    QTest::newRow("sample-10-chunk-3") << 10 << qint64(4000);
    QTest::newRow("sample-11-chunk-3") << 11 << qint64(4000 + 20);
    // The two runs place 4 + 4 + 2 + 2 = 12 samples, so sample 12, counted from 0, is in no chunk.
    QTest::newRow("sample-12-no-chunk") << 12 << qint64(-1);
}

void TestQuickTimeFile::chunkRuns()
{
    QFETCH(int, sample);
    QFETCH(qint64, offset);
    QuickTimeFile movie;
    movie.createMovie();
    QTAtomTrackContainer *track = addTrack(movie, TrackSpec());
    auto *stsc = table<QTSampleChunkAtom>(track, "stsc");
    // Each table gets its size before its values, because a write past the end of an atom is
    // dropped without notice. The 24 bytes are two runs of 12.
    stsc->setSize(16 + 24);
    stsc->setUint32At(12, 2);
    // Chunk numbers in the runs start at 1. The first run gives chunks 1 and 2 four samples each;
    // the second starts at chunk 3 with two per chunk and holds until the last chunk.
    stsc->setUint32At(16, 1);
    stsc->setUint32At(20, 4);
    stsc->setUint32At(28, 3);
    stsc->setUint32At(32, 2);
    auto *stco = table<QTChunkOffsetAtom>(track, "stco");
    stco->setSize(16 + 16);
    stco->setUint32At(12, 4);
    for (int c = 0; c < 4; ++c)
        stco->setUint32At(16 + 4 * c, quint32(1000 * (c + 1)));
    auto *stsz = table<QTSampleSizeAtom>(track, "stsz");
    // Twelve sizes of 4 bytes follow the 20 bytes of fixed fields. They run from 10 to 21.
    stsz->setSize(20 + 4 * 12);
    stsz->setUint32At(16, 12);
    for (int i = 0; i < 12; ++i)
        stsz->setUint32At(20 + 4 * i, quint32(10 + i));
    QCOMPARE(QuickTimeFile::trackSampleOffset(track, sample), offset);
}

void TestQuickTimeFile::defaultSampleSize()
{
    QuickTimeFile movie;
    movie.createMovie();
    QTAtomTrackContainer *track = addTrack(movie, TrackSpec());
    auto *stsc = table<QTSampleChunkAtom>(track, "stsc");
    stsc->setSize(28);
    stsc->setUint32At(12, 1);
    stsc->setUint32At(16, 1);
    stsc->setUint32At(20, 3);
    auto *stco = table<QTChunkOffsetAtom>(track, "stco");
    stco->setSize(20);
    stco->setUint32At(12, 1);
    stco->setUint32At(16, 100);
    auto *stsz = table<QTSampleSizeAtom>(track, "stsz");
    stsz->setSize(32);
    // A default size other than 0 applies to every sample. Sample 2 then lies at 100 + 2 * 7 =
    // 114, while using the 999 below would put it past 1000.
    stsz->setUint32At(12, 7);
    stsz->setUint32At(16, 3);
    stsz->setUint32At(20, 999); // the table does not count
    QCOMPARE(QuickTimeFile::trackSampleOffset(track, 2), qint64(114));
}

void TestQuickTimeFile::unknownTrack()
{
    QuickTimeFile movie;
    movie.createMovie();
    addTrack(movie, TrackSpec());
    // An ID that no track has gives empty data both from the file and from the collected samples,
    // not an error.
    QVERIFY(movie.readSample(7, 0).isEmpty());
    QVERIFY(movie.sampleData(7, 0).isEmpty());
    QVERIFY(!movie.trackById(7));
}

void TestQuickTimeFile::emptyMovie()
{
    QuickTimeFile movie;
    movie.createMovie();
    QCOMPARE(movie.save(path("empty.mov")), 0);
    const QByteArray bytes = movie.bytes();
    // 'moov' takes 8 + 108 = 116 bytes and the empty 'mdat' another 8. It is written even without
    // samples.
    QCOMPARE(bytes.size(), 124);
    QTAtomData check;
    check.data = bytes;
    QCOMPARE(check.uint32At(0), 116u);
    QCOMPARE(check.uint32At(4), fourCC("moov"));
    // 'mvhd' starts at 8, right after the header of 'moov'. The sums below are that start plus the
    // offset of the field in 'mvhd'.
    QCOMPARE(check.uint32At(8 + 4), fourCC("mvhd"));
    QCOMPARE(check.uint32At(8 + 24), 0u);  // duration: no tracks
    QCOMPARE(check.uint32At(8 + 104), 1u); // next track ID
    QCOMPARE(check.uint32At(8 + 20), 60u);
    // The playback rate is 16.16 fixed point, so 0x10000 is 1.0.
    QCOMPARE(check.uint32At(8 + 28), 0x10000u);
    QCOMPARE(check.uint32At(116), 8u);
    QCOMPARE(check.uint32At(120), fourCC("mdat"));
    QCOMPARE(movie.save(QString()), -99);
    // Saving does not create folders that are missing.
    QCOMPARE(movie.save(path("no-such-folder/empty.mov")), -1);
}

void TestQuickTimeFile::writeAndReadBack()
{
    const QList<QByteArray> first = {"first sample", "2nd", "the third sample of track 5"};
    const QList<QByteArray> second = {"only one"};
    QuickTimeFile movie;
    movie.createMovie();
    TrackSpec a;
    a.id = 5;
    a.samples = first;
    // Three samples share the duration of 900 evenly, which gives the 300 per sample checked
    // below.
    a.duration = 900;
    addTrack(movie, a);
    TrackSpec b;
    // The second track has the lower ID. Tracks stay in the order they were added, so index 0
    // below is the track with ID 5.
    b.id = 2;
    b.subtype = "pano";
    b.samples = second;
    addTrack(movie, b);
    QCOMPARE(movie.save(path("two.mov")), 0);
    const QByteArray saved = movie.bytes();

    // Read without collecting: the chunk offsets point into the new file.
    QuickTimeFile plain;
    QCOMPARE(plain.open(path("two.mov"), -1), 0);
    QCOMPARE(plain.tracks().size(), 2);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(plain.readSample(5, i), first.at(i));
    QCOMPARE(plain.readSample(2, 0), second.at(0));
    QCOMPARE(QuickTimeFile::trackSampleCount(plain.tracks().at(0)), qint64(3));
    QCOMPARE(QuickTimeFile::trackHandler(plain.tracks().at(1)), QString("mhlr/pano"));
    auto *stsz = table<QTSampleSizeAtom>(plain.tracks().at(1), "stsz");
    // The only sample is 8 bytes long. Its size is stored as the default, so the table ends after
    // the 20 bytes of fixed fields and has no entries.
    QCOMPARE(stsz->defaultSize(), quint32(second.at(0).size()));
    QCOMPARE(stsz->size(), 20);
    auto *stts = table<QTTimeSampleAtom>(plain.tracks().at(0), "stts");
    QCOMPARE(stts->sampleDurationAt(0), 300u);
    // Each sample was written as a chunk of its own.
    QCOMPARE(table<QTChunkOffsetAtom>(plain.tracks().at(0), "stco")->entryCount(), 3u);
    // An untouched movie writes back byte for byte.
    plain.save(QString());
    QCOMPARE(plain.bytes(), saved);

    // Collected and saved again: the same file.
    QuickTimeFile collected;
    QCOMPARE(collected.open(path("two.mov"), -1), 0);
    // From here on the samples come from the collected data through sampleData(). Asking for an
    // index past the last one gives empty data.
    QCOMPARE(collected.collectSamples(), 0);
    QCOMPARE(collected.sampleData(5, 2), first.at(2));
    QCOMPARE(collected.sampleData(2, 0), second.at(0));
    QVERIFY(collected.sampleData(2, 1).isEmpty());
    QCOMPARE(collected.save(path("again.mov")), 0);
    // Saving collected samples lays the file out anew, so equal bytes show that track order, chunk
    // offsets and sizes all come out the same.
    QCOMPARE(collected.bytes(), saved);
}

void TestQuickTimeFile::craftedTables_data()
{
    QTest::addColumn<QByteArray>("tableType");
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("value");
    QTest::newRow("stco-count-past-table") << QByteArray("stco") << 12 << 1000u;
    QTest::newRow("stsz-count-past-table") << QByteArray("stsz") << 16 << 1000u;
    QTest::newRow("stts-count-past-table") << QByteArray("stts") << 12 << 1000u;
    QTest::newRow("stsc-count-past-table") << QByteArray("stsc") << 12 << 1000u;
    // Offset 16 is the sample count of the first run of durations. It now promises 50 samples
    // where the size table covers 3.
    QTest::newRow("more-samples-than-sizes") << QByteArray("stts") << 16 << 50u;
    QTest::newRow("chunk-past-file") << QByteArray("stco") << 16 << 0x7ffffff0u;
    QTest::newRow("sample-size-past-file") << QByteArray("stsz") << 20 << 0x10000000u;
    // "stsz+" is no atom type but a mark for the branch of its own in the test. The offset and the
    // value of this row are not used.
    QTest::newRow("samples-overlap-past-file-size") << QByteArray("stsz+") << 0 << 0u;
    QTest::newRow("no-samples-per-chunk") << QByteArray("stsc") << 20 << 0u;
}

void TestQuickTimeFile::craftedTables()
{
    QFETCH(QByteArray, tableType);
    QFETCH(int, offset);
    QFETCH(quint32, value);
    QuickTimeFile writer;
    writer.createMovie();
    TrackSpec spec;
    spec.samples = {QByteArray(3000, 'a'), QByteArray(3000, 'b'), QByteArray(3000, 'c')};
    addTrack(writer, spec);
    // Without a name nothing is written to disk, but the movie is still built and can be taken
    // from bytes().
    writer.save(QString());
    QuickTimeFile movie;
    QCOMPARE(movie.openBytes(writer.bytes()), 0);
    QTAtomTrackContainer *track = movie.tracks().at(0);
    if (tableType == "stsz+") {
        // Every sample claims the whole first chunk and more.
        for (int i = 0; i < 3; ++i)
            table<QTSampleSizeAtom>(track, "stsz")->setUint32At(20 + 4 * i, 8000);
        auto *stco = table<QTChunkOffsetAtom>(track, "stco");
        // With all chunks at the same place, each claim of 8000 bytes would fit into the 9000
        // bytes of samples on its own. Together they ask for 24000, so the total has to be checked
        // too.
        for (int i = 0; i < 3; ++i)
            stco->setUint32At(16 + 4 * i, stco->offsetAt(0));
    } else {
        // The value is changed in the tree after a successful open, so the damage can only come to
        // light in collectSamples(). The offset has to lie inside the table, or the write is
        // dropped.
        static_cast<QTAtomData *>(track->find(fourCC(tableType), true))->setUint32At(offset, value);
    }
    QCOMPARE(movie.collectSamples(), int(QuickTimeFile::Malformed));
    QVERIFY(!movie.errorString().isEmpty());
    // A failed run keeps no records, not even those of samples that were in order.
    QVERIFY(movie.mediaData()->records().isEmpty());
}

void TestQuickTimeFile::frameSize_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QList<QByteArray>>("headers");
    QTest::addColumn<QSize>("size");
    const QByteArray hd = tkhdAtom(1, 1920u << 16, 1080u << 16);
    QTest::newRow("mov") << "mov" << QList<QByteArray>{hd} << QSize(1920, 1080);
    QTest::newRow("mp4-upper-case") << "MP4" << QList<QByteArray>{hd} << QSize(1920, 1080);
    QTest::newRow("m4v") << "m4v" << QList<QByteArray>{hd} << QSize(1920, 1080);
    // The content is the same valid movie as above. The suffix alone decides that it is not read.
    QTest::newRow("avi-not-read") << "avi" << QList<QByteArray>{hd} << QSize();
    QTest::newRow("first-track-with-a-width")
        << "mov" << QList<QByteArray>{tkhdAtom(1, 0, 0), tkhdAtom(2, 640u << 16, 480u << 16)} << QSize(640, 480);
    // The sizes are 640.75 and 360.5. They are cut to whole pixels, not rounded.
    QTest::newRow("fraction-truncated") << "mov" << QList<QByteArray>{tkhdAtom(1, (640u << 16) | 0xc000, (360u << 16) | 0x8000)}
                                        << QSize(640, 360);
    // The width decides whether a track counts: a height of 100 with a width of 0 gives no size.
    QTest::newRow("all-widths-zero") << "mov" << QList<QByteArray>{tkhdAtom(1, 0, 100u << 16)} << QSize();
    QTest::newRow("no-movie") << "mov" << QList<QByteArray>{} << QSize();
}

void TestQuickTimeFile::frameSize()
{
    QFETCH(QString, suffix);
    QFETCH(QList<QByteArray>, headers);
    QFETCH(QSize, size);
    const QString name = path(QStringLiteral("video.") + suffix);
    // An empty list stands for a file without 'moov', so only 'ftyp' is written.
    QVERIFY(writeFile(name, headers.isEmpty() ? atom("ftyp", "qt  ") : movieWithTracks(headers)));
    QCOMPARE(FhVideoFile(name).frameSize(), size);
}

void TestQuickTimeFile::videoLists()
{
    // Compared as whole strings, so order and spacing count as well. The list is wider than what
    // frameSize() reads: "avi" is in it but gives no size.
    QCOMPARE(FhVideoFile::videoWildcards(), QString("*.m4v *.mp4 *.mov *.webm *.mpg *.mpeg *.avi"));
    QCOMPARE(FhVideoFile::videoFilterWithAll(),
             QString("Videos (*.m4v *.mp4 *.mov *.webm *.mpg *.mpeg *.avi);; All Files(*.*)"));
}

QTEST_GUILESS_MAIN(TestQuickTimeFile)
#include "tst_quicktimefile.moc"
