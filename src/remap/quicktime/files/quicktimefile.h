#pragma once
// QuickTimeFile: one QuickTime movie in memory: the file's bytes, the atom
// tree parsed from them (owned through the root), its tracks (owned by the
// tree) and the media data whose sample records hold every sample's bytes.
// Reads what a reader asks of a movie and writes a movie with one chunk per
// sample. A movie whose atom sizes or table counts do not fit its bytes is
// refused (Malformed) before anything of it is used.

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

class QTAtomContainer;
class QTAtomTrackContainer;
class QTMediaDataAtom;
class QTSampleDescriptionAtom;
class QTTrackHeaderAtom;

class QuickTimeFile
{
public:
    enum Result { Ok = 0, CannotOpen = -1, NoMovie = -2, Malformed = -4, NoFileName = -99 };

    QuickTimeFile();
    QuickTimeFile(const QuickTimeFile &) = delete;
    QuickTimeFile &operator=(const QuickTimeFile &) = delete;

    virtual ~QuickTimeFile();
    // An empty movie without tracks.
    virtual void createMovie();
    // Reads the file (at most maxBytes, all of it when negative) and parses
    // it: Ok, NoFileName, CannotOpen, NoMovie or Malformed.
    virtual int open(const QString &fileName, qint64 maxBytes);
    // Lays out the samples and writes the movie: Ok, NoFileName, CannotOpen.
    virtual int save(const QString &fileName);

    // Parses bytes already in memory as open does; cut tells that they are
    // the first bytes of a longer file.
    int openBytes(const QByteArray &bytes, bool cut = false);
    // Why the last open or collectSamples refused the movie.
    QString errorString() const { return m_error; }

    static QTTrackHeaderAtom *trackHeader(QTAtomTrackContainer *track);
    static quint32 trackId(QTAtomTrackContainer *track);
    // Component type "/" subtype of the media handler; "?" without one.
    static QString trackHandler(QTAtomTrackContainer *track);
    static QTSampleDescriptionAtom *trackSampleDescription(QTAtomTrackContainer *track);
    // -1 without 'stts'.
    static qint64 trackSampleCount(QTAtomTrackContainer *track);
    // Where sample index starts by the track's tables; -1 when a table is
    // missing or does not reach the sample.
    static qint64 trackSampleOffset(QTAtomTrackContainer *track, qint64 index);

    QTAtomTrackContainer *trackById(quint32 id) const;
    // Sample bytes cut from the file by the sample tables.
    QByteArray readSample(quint32 trackId, int index) const;
    // A copy of a collected sample's bytes; empty when there is none.
    QByteArray sampleData(quint32 trackId, int index) const;
    // Copies every sample into the media data's records and makes chunk
    // offsets count from the 'mdat' payload: Ok or Malformed.
    int collectSamples();
    // Gives every sample its own chunk, in record order.
    void layoutSampleTables();
    void shiftChunkOffsets(qint32 delta);
    quint32 fileUint32At(qint64 offset) const;

    const QByteArray &bytes() const { return m_fileBytes; }
    QTAtomContainer *root() const { return m_root; }
    QTMediaDataAtom *mediaData() const { return m_mediaData; }
    // The 'trak' atoms of 'moov'; the tree owns them. Writers building a
    // movie append the tracks they add to the tree here too.
    QList<QTAtomTrackContainer *> &tracks() { return m_tracks; }
    const QList<QTAtomTrackContainer *> &tracks() const { return m_tracks; }

    // The frame size of a movie by its first track header with a width,
    // reading at most maxBytes; invalid when it cannot be read.
    static QSize frameSize(const QString &fileName, qint64 maxBytes);

    // Time scale of a new movie header.
    quint32 timeScale = 60;

protected:
    void setError(const QString &detail);
    // A refusal of a movie that is whole but not one this reader handles.
    void setRefusal(const QString &text) { m_error = text; }

private:
    // The (offset, size) of each sample by the tables; false when they do
    // not agree with each other or the bytes.
    bool sampleRanges(QTAtomTrackContainer *track, QList<QPair<qint64, qint64>> &ranges, QString &why) const;
    void releaseTree();

    QList<QTAtomTrackContainer *> m_tracks;
    QTAtomContainer *m_root = nullptr;
    QTMediaDataAtom *m_mediaData = nullptr;
    QByteArray m_fileBytes;
    bool m_cut = false;
    QString m_error;
};
