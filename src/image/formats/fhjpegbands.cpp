#include "fhjpegbands.h"

#include "fhtilecache.h"

#include "fhparallel.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <sys/mman.h>
#include <unistd.h>

#include <jpeglib.h>
#include <jerror.h>
// The inverse DCT hook: a band's stream starts with DC predictors of 0, so
// each block's DC gets the true predictor back before the library's own
// transform runs.
#include <jpegint.h>

namespace {

constexpr int FastBits = 10;
constexpr int LookBits = 12;
constexpr int MaxComponents = 4;
// Every so many MCUs a walk notes where it is.
constexpr uint32_t CheckpointEvery = 64;
// Zero bytes after the file: a walk reads up to 16 bytes past the data.
constexpr int Slack = 32;
// Fresh starts a piece's walk may make before it counts as failed.
constexpr int MaxResets = 4096;

// Up to 64 bits of the data from bit `pos` on, first bit highest; at least
// 57 of them are real.
inline uint64_t bitsAt(const uint8_t *data, uint64_t pos)
{
    uint64_t w;
    std::memcpy(&w, data + (pos >> 3), 8);
    return __builtin_bswap64(w) << (pos & 7);
}

struct HuffTable
{
    uint16_t fast[1 << FastBits] = {}; // (length << 8) | symbol; 0: longer code
    int32_t maxCode[17] = {};
    int32_t minCode[17] = {};
    int32_t valPtr[17] = {};
    uint8_t values[256] = {};
    // Whole steps of the walk, by the next LookBits bits: a code with its
    // extra bits. AC: bits taken | positions advanced << 5 | AcEnd | AcSlow
    // (a longer code or step, or a zero run: decode() it); DC: bits taken
    // (0: slow) and the difference.
    uint16_t acStep[1 << LookBits] = {};
    uint8_t dcTaken[1 << LookBits] = {};
    int16_t dcDiff[1 << LookBits] = {};
    static constexpr uint16_t AcEnd = 1 << 10;
    static constexpr uint16_t AcSlow = 1 << 11;

    bool build(const JHUFF_TBL *t)
    {
        if (!t)
            return false;
        int count = 0;
        for (int l = 1; l <= 16; ++l)
            count += t->bits[l];
        if (count > 256)
            return false;
        std::memcpy(values, t->huffval, size_t(count));
        int32_t code = 0;
        int p = 0;
        for (int l = 1; l <= 16; ++l) {
            valPtr[l] = p;
            minCode[l] = code;
            for (int i = 0; i < t->bits[l]; ++i, ++p, ++code) {
                if (code >= (1 << l))
                    return false;
                if (l <= FastBits) {
                    const int shift = FastBits - l;
                    for (int f = code << shift; f < (code + 1) << shift; ++f)
                        fast[f] = uint16_t((l << 8) | values[p]);
                }
            }
            maxCode[l] = t->bits[l] ? code - 1 : -1;
            code <<= 1;
        }
        buildSteps(t);
        return true;
    }

    void buildSteps(const JHUFF_TBL *t)
    {
        std::fill(std::begin(acStep), std::end(acStep), AcSlow);
        std::fill(std::begin(dcTaken), std::end(dcTaken), uint8_t(0));
        int32_t code = 0;
        int p = 0;
        for (int l = 1; l <= LookBits; ++l, code <<= 1) {
            for (int i = 0; i < t->bits[l]; ++i, ++p, ++code) {
                const int symbol = values[p];
                const int r = symbol >> 4;
                const int size = symbol & 15;
                const int shift = LookBits - l;
                for (int f = code << shift; f < (code + 1) << shift; ++f) {
                    // (A run of 16 zeros is left to decode(), which lets it
                    // run past the block's end as the library does.)
                    if (size == 0 && r != 15)
                        acStep[f] = uint16_t(l | AcEnd);
                    else if (l + size <= LookBits)
                        acStep[f] = uint16_t((l + size) | (r + 1) << 5);
                    if (symbol <= 15 && l + symbol <= LookBits) {
                        const int s = symbol;
                        const int v = s ? (f >> (LookBits - l - s)) & ((1 << s) - 1) : 0;
                        dcTaken[f] = uint8_t(l + s);
                        dcDiff[f] = int16_t(s == 0 ? 0 : (v < (1 << (s - 1)) ? v - (1 << s) + 1 : v));
                    }
                }
            }
        }
    }

    // The next symbol, -1 for a code the table does not hold.
    inline int decode(uint64_t &w, int &used) const
    {
        const unsigned e = fast[w >> (64 - FastBits)];
        if (e) {
            const int len = int(e >> 8);
            w <<= len;
            used += len;
            return int(e & 0xFF);
        }
        for (int l = FastBits + 1; l <= 16; ++l) {
            const int32_t code = int32_t(w >> (64 - l));
            if (code <= maxCode[l]) {
                w <<= l;
                used += l;
                return values[valPtr[l] + code - minCode[l]];
            }
        }
        return -1;
    }
};

struct BlockSpec
{
    const HuffTable *dc;
    const HuffTable *ac;
    int component;
};

struct Checkpoint
{
    uint64_t pos = 0;
    uint32_t count = 0;
    int32_t dc[MaxComponents] = {};
};

// One piece's walk from its guessed start.
struct PieceWalk
{
    std::vector<Checkpoint> points;
    Checkpoint end;
    bool failed = false;
    bool reset = false;
    int resets = 0;
    uint64_t lastReset = 0;
};

// Runs work(0..n-1) on up to `threads` threads. What a piece throws stops
// the pieces not begun and goes on from the calling thread once all ended;
// on a thread of the pool it would end the program.
void sideBySide(int n, int threads, const std::function<void(int)> &work)
{
    std::atomic<int> next{0};
    std::mutex errorMutex;
    std::exception_ptr error;
    auto run = [&] {
        try {
            for (int i = next++; i < n; i = next++)
                work(i);
        } catch (...) {
            next = n;
            std::lock_guard<std::mutex> lock(errorMutex);
            if (!error)
                error = std::current_exception();
        }
    };
    const int runners = std::max(1, std::min(threads, n));
    if (runners == 1) {
        run();
    } else {
        // On the pool's threads, which outlive the call: the header's and
        // the index's phases would otherwise each make and end a thread per
        // core. The calling thread runs too, so a busy pool slows the phase
        // and never stops it.
        FhParallel::forEach(runners, [&](qsizetype) { run(); });
    }
    if (error)
        std::rethrow_exception(error);
}

struct ErrorState
{
    jpeg_error_mgr pub;
    jmp_buf recovery;
    char message[JMSG_LENGTH_MAX];
    bool warned;
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto *state = reinterpret_cast<ErrorState *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, state->message);
    longjmp(state->recovery, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    auto *state = reinterpret_cast<ErrorState *>(cinfo->err);
    if (level >= 0 || state->warned)
        return;
    state->warned = true;
    (*cinfo->err->format_message)(cinfo, state->message);
}

void initError(ErrorState &state)
{
    jpeg_std_error(&state.pub);
    state.pub.error_exit = errorExit;
    state.pub.emit_message = emitMessage;
    state.message[0] = 0;
    state.warned = false;
}

// The true DC predictors at a band's first MCU, and the library's transforms.
struct BandDc
{
    int32_t dc[MAX_COMPONENTS] = {};
    inverse_DCT_method_ptr idct[MAX_COMPONENTS] = {};
};

void correctedIdct(j_decompress_ptr cinfo, jpeg_component_info *comp, JCOEFPTR coef, JSAMPARRAY out, JDIMENSION col)
{
    auto *band = static_cast<BandDc *>(cinfo->client_data);
    coef[0] = JCOEF(coef[0] + band->dc[comp->component_index]);
    band->idct[comp->component_index](cinfo, comp, coef, out, col);
}

} // namespace

struct FhJpegBands::Layout
{
    // The file, whose entropy data is then unstuffed in place (with zero
    // slack after it); the pages before the bands still to decode are
    // given back as they go.
    FhHugeBuffer store;
    const uint8_t *file = nullptr;
    size_t fileSize = 0;
    std::mutex dropMutex;
    size_t dropped = 0;
    int width = 0;
    int height = 0;
    int components = 0;
    J_COLOR_SPACE outSpace = JCS_UNKNOWN;
    int mcuHeight = 8;
    int mcusPerRow = 0;
    int mcuRows = 0;
    bool context = false;
    // The stream's header up to and with its SOS segment, and where its
    // frame height sits.
    std::vector<uint8_t> header;
    size_t heightAt = 0;
    const uint8_t *data = nullptr;
    uint64_t bits = 0;
    HuffTable dcTables[NUM_HUFF_TBLS];
    HuffTable acTables[NUM_HUFF_TBLS];
    std::vector<BlockSpec> blocks;
    // True positions, by MCU count; the last is the end of the data.
    std::vector<Checkpoint> points;

    bool readHeader(int threads);
    bool unstuff(size_t start, int threads);
    bool walkMcu(uint64_t &pos, int32_t *dc) const;
    void walkPiece(uint64_t start, uint64_t stop, bool last, bool first, PieceWalk &walk) const;
    Checkpoint at(uint32_t mcu) const;
    bool decodeStream(const std::vector<uint8_t> &stream, const BandDc &dc, int firstRow, int y0, int y1,
                      const std::function<void(int, const unsigned char *)> &store, QString *error) const;
};

bool FhJpegBands::Layout::walkMcu(uint64_t &pos, int32_t *dc) const
{
    uint64_t w = bitsAt(data, pos);
    int used = 0;
    for (const BlockSpec &b : blocks) {
        if (used > 26) {
            pos += uint64_t(used);
            if (pos > bits)
                return false;
            w = bitsAt(data, pos);
            used = 0;
        }
        int32_t diff = 0;
        const unsigned look = unsigned(w >> (64 - LookBits));
        if (const int taken = b.dc->dcTaken[look]) {
            diff = b.dc->dcDiff[look];
            w <<= taken;
            used += taken;
        } else {
            const int s = b.dc->decode(w, used);
            if (s < 0 || s > 15)
                return false;
            if (s) {
                const int32_t v = int32_t(w >> (64 - s));
                w <<= s;
                used += s;
                diff = v < (1 << (s - 1)) ? v - (1 << s) + 1 : v;
            }
        }
        // (Wrapping: a walk from a guessed start sums noise.)
        dc[b.component] = int32_t(uint32_t(dc[b.component]) + uint32_t(diff));
        for (int k = 1; k < 64;) {
            if (used > 26) {
                pos += uint64_t(used);
                if (pos > bits)
                    return false;
                w = bitsAt(data, pos);
                used = 0;
            }
            const unsigned step = b.ac->acStep[w >> (64 - LookBits)];
            if (!(step & HuffTable::AcSlow)) {
                const int taken = int(step & 31);
                w <<= taken;
                used += taken;
                if (step & HuffTable::AcEnd)
                    break;
                k += int(step >> 5) & 31;
                if (k > 64)
                    return false;
                continue;
            }
            const int rs = b.ac->decode(w, used);
            if (rs < 0)
                return false;
            const int r = rs >> 4;
            const int size = rs & 15;
            if (size) {
                k += r;
                if (k > 63)
                    return false;
                w <<= size;
                used += size;
                ++k;
            } else if (r == 15) {
                k += 16;
            } else {
                break;
            }
        }
    }
    pos += uint64_t(used);
    return true;
}

// Walks MCU after MCU from `start` to the first MCU start at or past
// `stop` (the last piece: to the end of the data). A piece that did not
// start at an MCU meets a code its tables lack now and then; it steps one
// bit on and walks again (the first piece cannot: it starts right).
void FhJpegBands::Layout::walkPiece(uint64_t start, uint64_t stop, bool last, bool first, PieceWalk &walk) const
{
    Checkpoint c;
    c.pos = start;
    for (;;) {
        if (c.count % CheckpointEvery == 0 && (walk.points.empty() || walk.points.back().count != c.count))
            walk.points.push_back(c);
        if (last ? bits - c.pos < 8 : c.pos >= stop)
            break;
        if (c.pos > bits) {
            walk.failed = true;
            break;
        }
        const uint64_t from = c.pos;
        if (!walkMcu(c.pos, c.dc)) {
            if (first) {
                walk.failed = true;
                break;
            }
            // Data that never falls into step is not a JPEG's: stop before
            // walking it bit by bit.
            if (++walk.resets > MaxResets) {
                walk.failed = true;
                break;
            }
            walk.reset = true;
            walk.lastReset = from;
            c.pos = from + 1;
            continue;
        }
        ++c.count;
    }
    walk.end = c;
}

// The true position and predictors at MCU `mcu`, walked on from the
// checkpoint before it.
Checkpoint FhJpegBands::Layout::at(uint32_t mcu) const
{
    auto it = std::upper_bound(points.begin(), points.end(), mcu,
                               [](uint32_t m, const Checkpoint &c) { return m < c.count; });
    Checkpoint c = *(it - 1);
    while (c.count < mcu && walkMcu(c.pos, c.dc))
        ++c.count;
    return c;
}

bool FhJpegBands::Layout::readHeader(int threads)
{
    const uint8_t *bytes = file;
    const size_t size = fileSize;
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    ErrorState err;
    initError(err);
    cinfo.err = &err.pub;
    if (setjmp(err.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, (unsigned long)size);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.progressive_mode || cinfo.arith_code
        || cinfo.data_precision != 8 || cinfo.restart_interval != 0 || cinfo.comps_in_scan != cinfo.num_components
        || cinfo.num_components > MaxComponents || err.warned) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.out_color_space == JCS_RGB && cinfo.num_components == 3) {
        outSpace = JCS_EXT_RGBA;
        components = 4;
    } else if (cinfo.out_color_space == JCS_GRAYSCALE && cinfo.num_components == 1) {
        outSpace = JCS_GRAYSCALE;
        components = 1;
    } else {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    width = int(cinfo.image_width);
    height = int(cinfo.image_height);
    bool ok = width > 0 && height > 0;
    blocks.clear();
    for (int i = 0; i < cinfo.comps_in_scan && ok; ++i) {
        const jpeg_component_info *comp = cinfo.cur_comp_info[i];
        const int dcNo = comp->dc_tbl_no;
        const int acNo = comp->ac_tbl_no;
        ok = dcNo >= 0 && dcNo < NUM_HUFF_TBLS && acNo >= 0 && acNo < NUM_HUFF_TBLS
             && comp->component_index < MaxComponents && dcTables[dcNo].build(cinfo.dc_huff_tbl_ptrs[dcNo])
             && acTables[acNo].build(cinfo.ac_huff_tbl_ptrs[acNo]);
        if (comp->v_samp_factor < cinfo.max_v_samp_factor)
            context = true;
        const int n = cinfo.comps_in_scan == 1 ? 1 : comp->h_samp_factor * comp->v_samp_factor;
        for (int k = 0; k < n && ok; ++k)
            blocks.push_back(BlockSpec{&dcTables[dcNo], &acTables[acNo], comp->component_index});
    }
    if (cinfo.comps_in_scan == 1) {
        const jpeg_component_info *comp = cinfo.cur_comp_info[0];
        mcusPerRow = int(comp->width_in_blocks);
        mcuRows = int(comp->height_in_blocks);
        mcuHeight = DCTSIZE * cinfo.max_v_samp_factor / std::max(1, comp->v_samp_factor);
    } else {
        mcuHeight = DCTSIZE * cinfo.max_v_samp_factor;
        mcusPerRow = (width + DCTSIZE * cinfo.max_h_samp_factor - 1) / (DCTSIZE * cinfo.max_h_samp_factor);
        mcuRows = (height + mcuHeight - 1) / mcuHeight;
    }
    const size_t scanStart = size - cinfo.src->bytes_in_buffer;
    jpeg_destroy_decompress(&cinfo);
    if (!ok || blocks.empty() || blocks.size() > D_MAX_BLOCKS_IN_MCU || mcusPerRow <= 0
        || uint64_t(mcusPerRow) * uint64_t(mcuRows) >= 0xFFFFFFF0u)
        return false;

    // The segments a band's stream needs: all up to the scan but the
    // metadata ones (comments, EXIF, XMP, profiles), which decode nothing.
    header.assign({0xFF, 0xD8});
    size_t p = 2;
    heightAt = 0;
    while (p + 4 <= size && p < scanStart) {
        if (bytes[p] != 0xFF)
            return false;
        while (p + 1 < size && bytes[p + 1] == 0xFF)
            ++p;
        const uint8_t marker = bytes[p + 1];
        const size_t length = size_t(bytes[p + 2]) << 8 | bytes[p + 3];
        if (length < 2 || p + 2 + length > size)
            return false;
        const bool metadata = (marker >= 0xE1 && marker <= 0xEF && marker != 0xEE) || marker == 0xFE;
        if (!metadata) {
            if (marker == 0xC0 || marker == 0xC1) {
                if (length < 8)
                    return false;
                heightAt = header.size() + 5;
            }
            header.insert(header.end(), bytes + p, bytes + p + 2 + length);
        }
        p += 2 + length;
        if (marker == 0xDA)
            break;
    }
    return p == scanStart && heightAt != 0 && unstuff(scanStart, threads);
}

namespace {

// A piece of stuffed entropy data: the bytes it holds unstuffed, and whether
// a marker (the end of the data) falls in it, where.
struct StuffedPiece
{
    size_t begin = 0;
    size_t end = 0;
    size_t out = 0;
    bool marker = false;
};

// Unstuffs [piece.begin, piece.end) into `to` (or only counts, when null),
// stopping at a marker.
void unstuffPiece(const uint8_t *d, StuffedPiece &piece, uint8_t *to)
{
    size_t in = piece.begin;
    size_t out = 0;
    while (in < piece.end) {
        const void *hit = std::memchr(d + in, 0xFF, piece.end - in);
        const size_t ff = hit ? size_t(static_cast<const uint8_t *>(hit) - d) : piece.end;
        if (to)
            std::memmove(to + out, d + in, ff - in);
        out += ff - in;
        if (ff >= piece.end)
            break;
        if (d[ff + 1] != 0x00) {
            piece.marker = true;
            break;
        }
        if (to)
            to[out] = 0xFF;
        ++out;
        in = ff + 2;
    }
    piece.out = out;
}

} // namespace

// The entropy data without its stuffed zero bytes, up to the marker that
// ends it: counted, then copied, piece by piece side by side.
bool FhJpegBands::Layout::unstuff(size_t start, int threads)
{
    const uint8_t *d = file;
    // The file's last two bytes are its end marker: a piece's last byte
    // always has one after it.
    const size_t size = fileSize >= 2 ? fileSize - 1 : 0;
    if (start >= size)
        return false;
    const int n = int(std::clamp<size_t>((size - start) >> 20, 1, size_t(std::max(1, threads))));
    std::vector<StuffedPiece> pieces(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        size_t b = start + (size - start) * size_t(i) / size_t(n);
        // Never between a 0xFF and the byte it goes with.
        while (i > 0 && b < size && d[b - 1] == 0xFF)
            ++b;
        pieces[size_t(i)].begin = b;
        if (i > 0)
            pieces[size_t(i) - 1].end = b;
    }
    pieces.back().end = size;
    sideBySide(n, n, [&](int i) { unstuffPiece(d, pieces[size_t(i)], nullptr); });
    std::vector<size_t> offsets(pieces.size() + 1, 0);
    int used = n;
    for (int i = 0; i < n; ++i) {
        offsets[size_t(i) + 1] = offsets[size_t(i)] + pieces[size_t(i)].out;
        if (pieces[size_t(i)].marker) {
            used = i + 1;
            break;
        }
    }
    const size_t total = offsets[size_t(used)];
    // In place: each piece closes up within itself side by side, then the
    // pieces move down onto one another, in order (each lands at or below
    // where it stood, past the end of the one before).
    uint8_t *w = store.data;
    sideBySide(used, n, [&](int i) { unstuffPiece(w, pieces[size_t(i)], w + pieces[size_t(i)].begin); });
    for (int i = 0; i < used; ++i)
        std::memmove(w + start + offsets[size_t(i)], w + pieces[size_t(i)].begin, pieces[size_t(i)].out);
    std::memset(w + start + total, 0, Slack);
    data = w + start;
    bits = uint64_t(total) * 8;
    return bits > 0;
}

// Gives the pages of the data before `y`'s MCU row (and its checkpoint)
// back to the system; no band from there up is decoded again.
void FhJpegBands::dropBefore(int y)
{
    Layout &l = *m;
    if (!l.data || l.points.empty())
        return;
    const int row = std::clamp(y / l.mcuHeight - (l.context ? 1 : 0), 0, l.mcuRows);
    const uint32_t mcu = uint32_t(row) * uint32_t(l.mcusPerRow);
    auto it = std::upper_bound(l.points.begin(), l.points.end(), mcu,
                               [](uint32_t v, const Checkpoint &c) { return v < c.count; });
    const size_t byte = size_t(l.data - l.store.data) + size_t((it - 1)->pos >> 3);
    const size_t upTo = byte / FhHugePageBytes * FhHugePageBytes;
    std::lock_guard<std::mutex> lock(l.dropMutex);
    if (upTo > l.dropped) {
        ::madvise(l.store.data + l.dropped, upTo - l.dropped, MADV_DONTNEED);
        l.dropped = upTo;
    }
}

FhJpegBands::FhJpegBands() : m(std::make_unique<Layout>())
{
}

FhJpegBands::~FhJpegBands() = default;

int FhJpegBands::width() const
{
    return m->width;
}

int FhJpegBands::height() const
{
    return m->height;
}

int FhJpegBands::components() const
{
    return m->components;
}

int FhJpegBands::rowAlign() const
{
    return m->mcuHeight;
}

bool FhJpegBands::indexFile(int fd, int64_t start, int64_t size, int threads)
{
    if (fd < 0 || start < 0 || size <= 0 || !m->store.allocate(size_t(size) + Slack))
        return false;
    // Read side by side: the copy out of the system's cache is what costs.
    constexpr int64_t Part = int64_t(8) << 20;
    const int parts = int((size + Part - 1) / Part);
    std::atomic<bool> ok{true};
    uint8_t *to = m->store.data;
    sideBySide(parts, threads, [&](int i) {
        int64_t at = int64_t(i) * Part;
        const int64_t end = std::min(size, at + Part);
        while (at < end && ok) {
            const ssize_t got = ::pread(fd, to + at, size_t(end - at), off_t(start + at));
            if (got <= 0)
                ok = false;
            else
                at += got;
        }
    });
    return ok && indexStored(size_t(size), threads, 0);
}

bool FhJpegBands::index(const unsigned char *file, size_t size, int threads, int pieces)
{
    if (!file || size == 0 || !m->store.allocate(size + Slack))
        return false;
    std::memcpy(m->store.data, file, size);
    return indexStored(size, threads, pieces);
}

bool FhJpegBands::indexStored(size_t size, int threads, int pieces)
{
    threads = std::max(1, threads);
    m->file = m->store.data;
    m->fileSize = size;
    const bool read = m->readHeader(threads);
    m->file = nullptr;
    m->fileSize = 0;
    if (!read)
        return false;
    // Pieces far smaller than the distance over which walks fall into step
    // would only walk in step with their neighbours' guesses.
    const uint64_t minPiece = 1 << 19;
    const int n = pieces > 0 ? pieces : int(std::min<uint64_t>(uint64_t(4 * threads), m->bits / minPiece + 1));
    std::vector<uint64_t> starts(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        starts[size_t(i)] = m->bits * uint64_t(i) / uint64_t(n);
    std::vector<PieceWalk> walks(static_cast<size_t>(n));
    sideBySide(n, threads, [&](int i) {
        m->walkPiece(starts[size_t(i)], starts[size_t(i) + 1], i == n - 1, i == 0, walks[size_t(i)]);
    });
    if (walks[0].failed || walks.back().failed)
        return false;

    // Where each piece's walk, carried on past its end, meets a checkpoint
    // of the next piece's walk: from there on the two are one.
    struct Meeting
    {
        bool met = false;
        size_t point = 0;
        Checkpoint walked; // MCUs and DC sums walked to get there
    };
    std::vector<Meeting> meetings(static_cast<size_t>(n));
    sideBySide(n - 1, threads, [&](int i) {
        const PieceWalk &next = walks[size_t(i) + 1];
        Meeting &meeting = meetings[size_t(i)];
        Checkpoint &c = meeting.walked;
        c.pos = walks[size_t(i)].end.pos;
        size_t k = 0;
        for (;;) {
            while (k < next.points.size() && next.points[k].pos < c.pos)
                ++k;
            if (k == next.points.size())
                return;
            if (next.points[k].pos == c.pos)
                break;
            if (!m->walkMcu(c.pos, c.dc))
                return;
            ++c.count;
        }
        meeting.met = true;
        meeting.point = k;
    });

    // The true count and DC sums follow piece by piece: each piece's walk
    // stands from the checkpoint where the true walk of the one before met it.
    struct Offset
    {
        int64_t count = 0;
        int64_t dc[MaxComponents] = {};
        size_t from = 0;
    };
    std::vector<Offset> offsets(static_cast<size_t>(n));
    m->points.clear();
    for (int i = 0; i < n; ++i) {
        const PieceWalk &w = walks[size_t(i)];
        const Offset &o = offsets[size_t(i)];
        if (w.failed || (w.reset && (o.from >= w.points.size() || w.lastReset >= w.points[o.from].pos)))
            return false;
        for (size_t k = o.from; k < w.points.size(); ++k) {
            Checkpoint c = w.points[k];
            c.count = uint32_t(int64_t(c.count) + o.count);
            for (int j = 0; j < MaxComponents; ++j)
                c.dc[j] = int32_t(c.dc[j] + o.dc[j]);
            m->points.push_back(c);
        }
        Checkpoint end = w.end;
        end.count = uint32_t(int64_t(end.count) + o.count);
        for (int j = 0; j < MaxComponents; ++j)
            end.dc[j] = int32_t(end.dc[j] + o.dc[j]);
        if (!m->points.empty() && m->points.back().count > end.count)
            return false;
        m->points.push_back(end);
        if (i == n - 1)
            break;
        const Meeting &meeting = meetings[size_t(i)];
        if (!meeting.met)
            return false;
        const Checkpoint &met = walks[size_t(i) + 1].points[meeting.point];
        Offset &no = offsets[size_t(i) + 1];
        no.from = meeting.point;
        no.count = int64_t(end.count) + meeting.walked.count - int64_t(met.count);
        for (int j = 0; j < MaxComponents; ++j)
            no.dc[j] = int64_t(end.dc[j]) + meeting.walked.dc[j] - met.dc[j];
    }
    std::stable_sort(m->points.begin(), m->points.end(),
                     [](const Checkpoint &a, const Checkpoint &b) { return a.count < b.count; });
    return m->points.back().count == uint32_t(m->mcusPerRow) * uint32_t(m->mcuRows);
}

bool FhJpegBands::decodeRows(int y0, int y1, const std::function<void(int, const unsigned char *)> &store,
                             QString *error) const
{
    const Layout &l = *m;
    if (l.points.empty() || y0 < 0 || y0 % l.mcuHeight != 0 || y1 <= y0 || y1 > l.height)
        return false;
    const int ctx = l.context ? 1 : 0;
    const int r0 = std::max(0, y0 / l.mcuHeight - ctx);
    const int r1 = std::min(l.mcuRows, (y1 + l.mcuHeight - 1) / l.mcuHeight + ctx);
    const Checkpoint from = l.at(uint32_t(r0) * uint32_t(l.mcusPerRow));
    const Checkpoint end = r1 == l.mcuRows ? l.points.back() : l.at(uint32_t(r1) * uint32_t(l.mcusPerRow));
    const uint64_t to = end.pos;
    if (from.count != uint32_t(r0) * uint32_t(l.mcusPerRow) || end.count != uint32_t(r1) * uint32_t(l.mcusPerRow)
        || to < from.pos)
        return false;

    // The band's stream: the header with the band's height, its bits moved
    // to a byte edge and stuffed again, padded with ones as an encoder pads.
    const int rows = std::min(l.height, r1 * l.mcuHeight) - r0 * l.mcuHeight;
    // Kept by each thread from band to band: fresh pages cost more than the
    // copy into them.
    thread_local std::vector<uint8_t> stream;
    const uint64_t nbits = to - from.pos;
    const size_t whole = size_t(nbits >> 3);
    // Room for one stuffed byte in 64; more is made when a band needs it.
    stream.resize(l.header.size() + whole + whole / 64 + 64);
    std::memcpy(stream.data(), l.header.data(), l.header.size());
    stream[l.heightAt] = uint8_t(rows >> 8);
    stream[l.heightAt + 1] = uint8_t(rows);
    const uint8_t *src = l.data + (from.pos >> 3);
    const int shift = int(from.pos & 7);
    uint8_t *out = stream.data() + l.header.size();
    auto put = [&out](uint8_t b) {
        *out++ = b;
        if (b == 0xFF)
            *out++ = 0x00;
    };
    size_t i = 0;
    auto room = [&](size_t bytes) {
        const size_t used = size_t(out - stream.data());
        if (stream.size() - used < bytes) {
            stream.resize(stream.size() + stream.size() / 2 + bytes);
            out = stream.data() + used;
        }
    };
    // Eight bytes at a time while none of them is 0xFF.
    for (; i + 8 <= whole; i += 8) {
        room(16);
        uint64_t x;
        std::memcpy(&x, src + i, 8);
        x = __builtin_bswap64(x);
        if (shift)
            x = x << shift | uint64_t(src[i + 8] >> (8 - shift));
        const uint64_t v = ~x;
        if (((v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL) == 0) {
            x = __builtin_bswap64(x);
            std::memcpy(out, &x, 8);
            out += 8;
        } else {
            for (int j = 56; j >= 0; j -= 8)
                put(uint8_t(x >> j));
        }
    }
    room(2 * (whole - i) + 8);
    for (; i < whole; ++i)
        put(shift ? uint8_t((src[i] << shift) | (src[i + 1] >> (8 - shift))) : src[i]);
    if (const int rest = int(nbits & 7)) {
        const uint8_t top = shift ? uint8_t((src[whole] << shift) | (src[whole + 1] >> (8 - shift))) : src[whole];
        put(uint8_t((top & ~(0xFF >> rest)) | (0xFF >> rest)));
    }
    *out++ = 0xFF;
    *out++ = 0xD9;
    stream.resize(size_t(out - stream.data()));
    BandDc dc;
    for (int j = 0; j < MaxComponents; ++j)
        dc.dc[j] = from.dc[j];
    return l.decodeStream(stream, dc, r0 * l.mcuHeight, y0, y1, store, error);
}

bool FhJpegBands::Layout::decodeStream(const std::vector<uint8_t> &stream, const BandDc &dcIn, int firstRow, int y0,
                                       int y1, const std::function<void(int, const unsigned char *)> &store,
                                       QString *error) const
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    ErrorState err;
    initError(err);
    cinfo.err = &err.pub;
    BandDc dc = dcIn;
    constexpr int Batch = 16;
    const size_t rowBytes = size_t(width) * size_t(components);
    if (setjmp(err.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        if (error)
            *error = QString::fromLatin1(err.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, stream.data(), (unsigned long)stream.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = outSpace;
    jpeg_start_decompress(&cinfo);
    if (int(cinfo.output_width) != width || int(cinfo.output_components) != components) {
        jpeg_destroy_decompress(&cinfo);
        if (error)
            *error = QStringLiteral("The band's stream does not match the file");
        return false;
    }
    for (int c = 0; c < cinfo.num_components; ++c) {
        dc.idct[c] = cinfo.idct->inverse_DCT[c];
        cinfo.idct->inverse_DCT[c] = correctedIdct;
    }
    cinfo.client_data = &dc;
    thread_local std::vector<unsigned char> rowStore;
    rowStore.resize(rowBytes * Batch);
    unsigned char *const buffer = rowStore.data();
    JSAMPROW rows[Batch];
    for (int i = 0; i < Batch; ++i)
        rows[i] = buffer + rowBytes * size_t(i);
    while (firstRow + int(cinfo.output_scanline) < y1 && !err.warned) {
        const int y = firstRow + int(cinfo.output_scanline);
        const int got = int(jpeg_read_scanlines(&cinfo, rows, Batch));
        if (got <= 0)
            break;
        for (int i = 0; i < got && !err.warned; ++i)
            if (y + i >= y0 && y + i < y1)
                store(y + i, rows[i]);
    }
    const bool complete = firstRow + int(cinfo.output_scanline) >= y1 && !err.warned;
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (!complete && error)
        *error = err.warned ? QString::fromLatin1(err.message) : QStringLiteral("The band ended early");
    return complete;
}
