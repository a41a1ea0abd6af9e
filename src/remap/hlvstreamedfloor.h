#pragma once
// HlvStreamedFloor: the least memory the streamed road of a picture holds at
// once, whatever the budget, and the sentence a run says when its budget is
// below it. The road fills it in once it knows the bands its face blocks read
// and what the reader holds beside them. It also decides, before the decode,
// how many bands the road holds at once (those decoded side by side, those
// handed on and not yet let go): the reader and the schedule take their
// counts from here, so what is said and what is held cannot differ.

#include "fhtilecache.h"

#include <QString>
#include <QtGlobal>

struct HlvStreamedFloor
{
    // The process itself (code, libraries, the run's records) beside the
    // picture's memory, in MiB: the user's budget is the program's. The
    // tile cache counts the program at no less while the road runs.
    static constexpr int ProgramMiB = FhTileCache::PlannedProgramMiB;
    // One remap thread's sampling cache (kept on huge pages), in MiB: it
    // takes its memory from the tiles' share while it lives.
    static constexpr int SamplingCacheMiB = 6;
    // The threads a picture drawn from the reduced levels beside the road
    // remaps on (HlvPanorama::RemapWidth): its caches are fresh memory.
    static constexpr int DrawThreads = 2;
    // Bands handed on that are held beside a reader that decodes one band
    // after the other, at most.
    static constexpr int HeldBandsInTurn = 6;
    // ... and beside bands decoded side by side, up to these bytes (three
    // bands of a 16K source, six of an 8K one), never fewer than two bands.
    static constexpr qint64 HeldBytesBesideDecoders = qint64(96) << 20;
    // Bands of fresh buffers made ready before the decode beyond the first,
    // at most.
    static constexpr int StockBandsAtMost = 2;

    // What the road's memory is made of, as the header and the blocks tell.
    struct Picture
    {
        // One decoded band of the source (a row of level-0 tiles), in bytes.
        qint64 bandBytes = 0;
        // Bands of the source.
        int bands = 0;
        // The most bands one face block reads.
        int span = 1;
        // The file's bytes the reader holds while its bands decode, where
        // the road lets it (they split its decode into bands side by side):
        // whatever the budget, as the budget does not make the file.
        qint64 heldFileBytes = 0;
        // What each decoding thread holds beside the tiles.
        qint64 decoderBytes = 0;
        // Threads that sample the source (0 when faces are cut from a strip).
        int remapThreads = 0;
        // The face tile each of them renders into at a time (of the faces'
        // depth: a float face's is four times an 8-bit one's).
        qint64 faceTileBytes = 0;
        // The bands a reader that splits its file decodes side by side when
        // the budget leaves room (FhTiledImage::defaultBandsAhead).
        int bandsAhead = 2;
        // The threads the pieces of those bands decode on where the budget
        // leaves room (never fewer than bandsAhead; 0: bandsAhead).
        int decoders = 0;
        // The level of the picture asked to be kept, reduced from the bands
        // in the same pass, in bytes (0: none asked).
        qint64 levelBytes = 0;
        // Threads the pictures drawn from the reduced levels while the road
        // still runs (the page's preview, the preview strip) sample on.
        int drawThreads = 0;
    };

    // The road for a picture at a budget (MiB): as many bands decoded ahead
    // and held as a large budget gives, fewer when the budget asks for it,
    // down to the road's least (one band decoded beside the bands one block
    // reads, the file read from the device as it goes), whose memory is the
    // floor: the same at every budget. The reader holds its file only where
    // the budget holds that beside the planned road; else it reads it as
    // it goes. Bands held in the tile cache it
    // bounds by sending tiles to the swap file, so below the floor the road
    // keeps as many as it would hold when what the cache cannot bound (the
    // decoders' buffers, the file held, the fresh bands made ready before
    // the cache counts the program) stays within the floor said: cutting
    // them there would only slow the run.
    // The level asked to be kept is kept when it fits the budget beside the
    // program: its tiles are the cache's, cold from the bands that made them
    // until the road ends, so the cache sends them to the swap file before
    // the road's bands where both do not fit, and once the road lets its
    // bands go the level is read from memory. A level that does not fit is
    // read from a second decode after the road. The bands are planned
    // beside a kept level, so it goes to the swap file only where the road's
    // floor leaves no room for it.
    static HlvStreamedFloor plan(const Picture &picture, int budgetMiB);
    // The road that reads a picture whole into its tiles before its faces
    // are rendered from them (a kind read by Qt's readers, a node that
    // cannot take the streamed road): the tile cache bounds the tiles by
    // sending them to the swap file, all but the bands being written and
    // their pyramid's, beside what the reader holds outside the tiles (a
    // picture decoded whole by Qt's reader, a codec's decoding buffers) and
    // the remapping threads' sampling caches. Its floor, at every budget.
    static HlvStreamedFloor wholeRead(qint64 bandBytes, qint64 heldBytes, qint64 decoderBytes, int remapThreads,
                                      qint64 faceTileBytes);
    // That road for a file, as its header tells (or Qt's reader, of a kind
    // without a codec of the program's), before a pixel is read.
    static HlvStreamedFloor wholeReadOf(const QString &fileName);

    // One decoded band of the source (a row of level-0 tiles), in bytes.
    qint64 bandBytes = 0;
    // Bands held at once at the floor: those one face block reads, and the
    // one being decoded beside them.
    int bandsAtOnce = 0;
    // The file's bytes the reader holds at the floor (plan leaves none).
    qint64 heldFileBytes = 0;
    // The file's bytes the planned road's reader holds while its bands
    // decode (FhTiledImage::setFileBytesAllowed): 0, or all of the file.
    qint64 plannedFileBytes = 0;
    // What the one decoding thread of the floor holds beside the tiles.
    qint64 decoderBytes = 0;
    // Threads that sample the source (0 when faces are cut from a strip),
    // and the face tile each renders into.
    int remapThreads = 0;
    qint64 faceTileBytes = 0;

    // The road planned for the budget (plan): bands decoded side by side by
    // a reader that splits its file, the bands handed on held beside them
    // before its decode waits for the blocks, and those held beside a reader
    // that decodes one band after the other.
    int bandsAhead = 1;
    int bandsHeld = 1;
    int bandsHeldInTurn = 1;
    // The threads a reader whose bands come in pieces (strips, tiles)
    // decodes those bands on, each holding decoderBytes: at least bandsAhead.
    int decoders = 1;
    // The source's bands, and the most one block reads.
    int bands = 1;
    int span = 1;
    // Whether the level asked to be kept is kept in the road's pass, and
    // its bytes.
    bool keepsLevel = false;
    qint64 levelBytes = 0;
    // Whether pictures may be drawn from the reduced levels while the road
    // still runs: their sampling caches then sit beside the road's, so only
    // where the budget holds the planned road, a kept level and those too.
    // Else they are drawn once the road's threads have ended.
    bool drawsBeside = false;

    // The bands the planned road holds at once with its bands decoded side
    // by side (at the floor: bandsAtOnce).
    int bandsHeldAtOnce() const;
    // Whether the decode waits for the blocks to keep to the plan, beside
    // bands decoded side by side or beside a reader that decodes one band
    // after the other: not where the bands that road holds at once are all
    // the picture's, as its memory is then the picture's whatever the blocks do.
    bool decodeWaitsForBlocks(bool besideDecoders) const;
    // Bands of fresh buffers the road makes ready beyond the first before
    // the decode: no more than it holds at once.
    int stockBands() const;

    // In MiB, rounded up.
    int floorMiB() const;
    // What the planned road holds with its bands decoded side by side (and
    // its decoders' memory), in MiB.
    int plannedMiB() const;
    // What of it the tile cache cannot bound, in MiB: the decoders' memory,
    // the file held, and the fresh bands made ready before the decode.
    int outsideCacheMiB() const;
    // The sentence said when the budget (MiB) is below the floor, naming the
    // picture's file; empty at or above it.
    QString sentence(const QString &picture, int budgetMiB) const;
    // Says the sentence through the asker, once for the file and budget in
    // the process (again only for a higher floor, of another road the run
    // takes), where the budget in force is the user's; false when nothing
    // was said.
    bool sayForTheBudget(const QString &fileName) const;

private:
    int miB(int bands, int decoders, qint64 fileBytes) const;
};
