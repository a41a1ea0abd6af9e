/*
 * Turns a folder into an HTML page that is read like a device. ofFolder reads the folder twice:
 * the first pass works out what the listing will cost and charges it to a budget shared by the
 * process, the second fills one mapping sized from that count. finish then sorts the entries and
 * runs producePiece to the end once to learn the length, and rewinds it. From then on readData
 * drives the same producePiece, so both runs must yield the same bytes. The destructor gives the
 * charge back, which wakes listings waiting in charge. fromNames takes the same path without the
 * folder and the charge.
 */
#include "fhfolderlisting.h"

#include "fhhtmlescape.h"
#include "fhnativepath.h"
#include "fhwaitcondition.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <sys/mman.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What every listing in progress holds, against the budget.
struct Budget {
    // Guards the four members below; every function that reads or changes them locks it first.
    QMutex lock;
    QWaitCondition freed;
    qint64 budget = FhFolderListing::defaultBudgetBytes;
    qint64 held = 0;
    qint64 most = 0;
};

Budget &listingBudget()
{
    // Made on first use, which the language keeps to one thread, so no listing depends on the
    // order of static initialisation.
    static Budget b;
    return b;
}

// A listing's own buffers beside its names: the piece it writes and the
// reading of the folder.
constexpr qint64 fixedCost = 256 * 1024;
// A mark to stop at, not a hard limit: the entry or heading that crosses it is still written
// whole.
constexpr qsizetype pieceBytes = 64 * 1024;

// Takes bytes from the shared budget, waiting up to waitMs for others to give theirs back. With a
// budget of 64 MiB and 50 held, a listing of 20 waits until no more than 44 are held. Only Listed
// means that something was taken and must be given back.
FhFolderListing::Outcome charge(qint64 bytes, int waitMs)
{
    Budget &b = listingBudget();
    QMutexLocker lock(&b.lock);
    // More than the whole budget could not fit even with nothing else held, so it is refused
    // without waiting.
    if (bytes > b.budget)
        return FhFolderListing::Outcome::TooLarge;
    const QDeadlineTimer deadline(waitMs);
    while (b.held + bytes > b.budget) {
        // Asked anew each round, so wake-ups that free too little do not lengthen the wait. A
        // waitMs of 0 gives Busy at once when the part does not fit.
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return FhFolderListing::Outcome::Busy;
        FhWaitCondition::wait(b.freed, &b.lock, ulong(left));
    }
    // Still under the lock that the test above was made with, so two listings cannot both take the
    // same free part.
    b.held += bytes;
    b.most = qMax(b.most, b.held);
    return FhFolderListing::Outcome::Listed;
}

void giveBack(qint64 bytes)
{
    if (bytes <= 0)
        return;
    Budget &b = listingBudget();
    const QMutexLocker lock(&b.lock);
    b.held -= bytes;
    // Waiters want parts of different sizes: waking a single one might pick a listing that still
    // does not fit while another would.
    b.freed.wakeAll();
}

// Whether a name ends in one of the suffixes, in any case, after at least
// one letter.
bool hasSuffix(const char *name, qsizetype length, std::initializer_list<const char *> suffixes)
{
    for (const char *suffix : suffixes) {
        const auto n = qsizetype(std::strlen(suffix));
        // Strictly longer than the suffix: "a.htm" (5 bytes against 4) is a page, a bare ".htm" is
        // not.
        if (length > n && qstrnicmp(name + length - n, suffix, n) == 0)
            return true;
    }
    return false;
}

bool isPage(const char *name, qsizetype length)
{
    return hasSuffix(name, length, {".htm", ".html"});
}

bool isImage(const char *name, qsizetype length)
{
    return hasSuffix(name, length, {".jpg", ".jpeg", ".png", ".svg"});
}

bool isAscii(const char *name, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (uchar(name[i]) >= 0x80)
            return false;
    return true;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The same order as comparing the names' lower-case letters: for ASCII a
// letter each byte.
int compareAscii(const char *a, qsizetype an, const char *b, qsizetype bn)
{
    const qsizetype n = qMin(an, bn);
    for (qsizetype i = 0; i < n; ++i) {
        const char x = asciiLower(a[i]);
        const char y = asciiLower(b[i]);
        if (x != y)
            return uchar(x) < uchar(y) ? -1 : 1;
    }
    // When one name begins the other, the shorter comes first: "tour" before "tour2".
    return an == bn ? 0 : (an < bn ? -1 : 1);
}

// Compares a stored lower-case key with an ASCII name that has none, lowering the name's bytes on
// the way. Negative when the key comes first, so a caller with the operands the other way round
// must negate the result.
int compareKeyAscii(const QString &key, const char *b, qsizetype bn)
{
    const qsizetype n = qMin(key.size(), bn);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = key.at(i).unicode();
        const auto y = char16_t(uchar(asciiLower(b[i])));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return key.size() == bn ? 0 : (key.size() < bn ? -1 : 1);
}

void appendPercentEncoded(QByteArray &out, const char *name, qsizetype length)
{
    // As QByteArray::toPercentEncoding: unreserved letters stay, every
    // other byte is escaped.
    static const char hex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < length; ++i) {
        const char c = name[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            out += c;
        } else {
            // Two hex digits for each byte, high half first: the byte 0xC3 becomes "%C3".
            out += '%';
            out += hex[uchar(c) >> 4];
            out += hex[uchar(c) & 15];
        }
    }
}

// Works byte by byte, which is enough only because callers pass names already found to be ASCII.
void appendEscapedAscii(QByteArray &out, const char *name, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        switch (name[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += name[i];
        }
    }
}

} // namespace

void FhFolderListing::setBudget(qint64 bytes)
{
    Budget &b = listingBudget();
    const QMutexLocker lock(&b.lock);
    // Never below the fixed cost, so an empty folder, which costs exactly that, can still be
    // charged. Lowering the budget takes nothing from listings in progress; new ones wait until
    // enough is given back.
    b.budget = qMax<qint64>(fixedCost, bytes);
    b.freed.wakeAll();
}

qint64 FhFolderListing::budget()
{
    Budget &b = listingBudget();
    const QMutexLocker lock(&b.lock);
    return b.budget;
}

qint64 FhFolderListing::heldNow()
{
    Budget &b = listingBudget();
    const QMutexLocker lock(&b.lock);
    return b.held;
}

qint64 FhFolderListing::mostHeld()
{
    Budget &b = listingBudget();
    const QMutexLocker lock(&b.lock);
    return b.most;
}

void FhFolderListing::resetMostHeld()
{
    Budget &b = listingBudget();
    const QMutexLocker lock(&b.lock);
    // Starts from what is held now rather than 0, since listings still in progress count towards
    // the new peak.
    b.most = b.held;
}

FhFolderListing::FhFolderListing(const Layout &layout, qint64 charged)
    : m_layout(layout)
    , m_charged(charged)
{
    // Every entry's link is this and its name: names hold no "/", and the
    // hidden ones (".", "..") are never listed.
    QByteArray base = FhServerPages::cleanedPath(layout.requestPath);
    // Without the separator "/tours" and "a.html" would join to "/toursa.html".
    if (!base.isEmpty() && !base.endsWith('/'))
        base += '/';
    // The slashes are exempt from the encoding, so they go on separating the path's segments.
    m_linkBase = base.toPercentEncoding("/");
}

FhFolderListing::~FhFolderListing()
{
    // The mapping goes before the charge is given back; the other way round, a waiting listing
    // could start while this memory is still in use.
    if (m_store)
        ::munmap(m_store, m_storeBytes);
    giveBack(m_charged);
}

// Lays out one mapping: the entry array first, where the page-aligned start suits its alignment,
// then the name bytes, which need none. With a count of 0 nothing is mapped and the rooms stay 0,
// so add refuses every name. On failure m_store stays null and the destructor has nothing to
// unmap.
bool FhFolderListing::reserve(qint64 count, qint64 nameBytes)
{
    if (count <= 0)
        return true;
    const qint64 entryBytes = count * qint64(sizeof(Entry));
    m_storeBytes = size_t(entryBytes + nameBytes);
    void *store = ::mmap(nullptr, m_storeBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (store == MAP_FAILED) {
        m_storeBytes = 0;
        return false;
    }
    m_store = static_cast<char *>(store);
    m_entries = reinterpret_cast<Entry *>(m_store);
    m_entryRoom = size_t(count);
    m_names = m_store + entryBytes;
    m_namesRoom = nameBytes;
    return true;
}

std::unique_ptr<FhFolderListing> FhFolderListing::ofFolder(int folderDescriptor, const Layout &layout, int waitMs,
                                                       Outcome *outcome)
{
    const auto tell = [outcome](Outcome what) {
        if (outcome)
            *outcome = what;
    };
    tell(Outcome::Listed);
    // A descriptor of its own: closedir closes what fdopendir was given.
    const int own = ::fcntl(folderDescriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return fromNames({}, layout);
    // The duplicate shares its read position with the caller's descriptor, so each pass rewinds
    // first, and the caller's position is moved as well.
    DIR *dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return fromNames({}, layout);
    }
    // What the names will cost is counted first, without keeping any: the
    // listing takes that part of the budget before it holds a byte.
    // Links and entries of unknown type may be anything: they are counted.
    const auto mayShow = [](const dirent *entry, qsizetype length) {
        // Leaves out "." and ".." along with the hidden names.
        if (entry->d_name[0] == '.')
            return false;
        if (entry->d_type == DT_REG)
            return isPage(entry->d_name, length) || isImage(entry->d_name, length);
        return entry->d_type == DT_DIR || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
    };
    qint64 count = 0;
    qint64 nameBytes = 0;
    qint64 keyBytes = 0;
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const auto length = qsizetype(std::strlen(entry->d_name));
        if (!mayShow(entry, length))
            continue;
        ++count;
        nameBytes += length;
        // A name that is not all ASCII keeps its lower-case letters for the
        // order: two bytes a letter at most and a string's own.
        if (!isAscii(entry->d_name, length))
            keyBytes += 2 * length + 64;
    }
    // For 100 ASCII names of 20 bytes, with entries of 12 bytes: 262144 + 2000 + 0 + 1200 = 265344
    // bytes.
    const qint64 cost = fixedCost + nameBytes + keyBytes + count * qint64(sizeof(Entry));
    const Outcome charged = charge(cost, waitMs);
    if (charged != Outcome::Listed) {
        ::closedir(dir);
        tell(charged);
        return nullptr;
    }
    // From here the listing owns the charge: a later return of null destroys it, and its
    // destructor gives the part back. Plain new, because the constructor is private and
    // std::make_unique cannot reach it.
    std::unique_ptr<FhFolderListing> listing(new FhFolderListing(layout, cost));
    if (!listing->reserve(count, nameBytes)) {
        ::closedir(dir);
        tell(Outcome::Busy);
        return nullptr;
    }
    // A folder that grew since the count shows what its part holds.
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const auto length = qsizetype(std::strlen(entry->d_name));
        if (!mayShow(entry, length))
            continue;
        // Stops the reading altogether; add would refuse the name too, but the rest of the folder
        // would still be gone through.
        if (listing->m_entryCount >= listing->m_entryRoom || listing->m_namesUsed + length > listing->m_namesRoom)
            break;
        bool folder = entry->d_type == DT_DIR;
        // A link or an entry of unknown type is settled by fstatat, which follows links here.
        // Broken links, sockets, pipes and devices are dropped, so fewer entries may be kept than
        // were counted.
        if (entry->d_type != DT_DIR && entry->d_type != DT_REG) {
            struct stat info {};
            if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0)
                continue;
            if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
                continue;
            folder = S_ISDIR(info.st_mode);
        }
        // The folder test comes first, so a folder called "x.html" is listed as a folder. A link
        // to a file is judged by its own name, not its target's.
        if (folder)
            listing->add(entry->d_name, length, Kind::Folder);
        else if (isPage(entry->d_name, length))
            listing->add(entry->d_name, length, Kind::Page);
        else if (isImage(entry->d_name, length))
            listing->add(entry->d_name, length, Kind::Image);
    }
    ::closedir(dir);
    listing->finish();
    return listing;
}

std::unique_ptr<FhFolderListing> FhFolderListing::fromNames(const QList<FhServerPages::ListedName> &names,
                                                            const Layout &layout)
{
    // Charged 0, so the destructor gives nothing back.
    std::unique_ptr<FhFolderListing> listing(new FhFolderListing(layout, 0));
    // Counts hidden and unsuitable names too; the room is an upper bound.
    qint64 nameBytes = 0;
    for (const FhServerPages::ListedName &name : names)
        nameBytes += name.name.size();
    if (!listing->reserve(names.size(), nameBytes))
        return listing;
    for (const FhServerPages::ListedName &name : names) {
        if (name.name.startsWith('.'))
            continue;
        const char *bytes = name.name.constData();
        const qsizetype length = name.name.size();
        if (name.folder)
            listing->add(bytes, length, Kind::Folder);
        else if (isPage(bytes, length))
            listing->add(bytes, length, Kind::Page);
        else if (isImage(bytes, length))
            listing->add(bytes, length, Kind::Image);
    }
    listing->finish();
    return listing;
}

QByteArray FhFolderListing::tooLargePage(const Layout &layout)
{
    return FhServerPages::pageStart(layout.shownPath, layout.showQr)
         + FhServerPages::currentFolderLine(layout.shownPath)
         + FhHtmlEscape::esc(FhServerPages::translated(
             "The folder holds too many entries to be listed; its files are served by their names."))
         + "\n" + FhServerPages::pageEnd;
}

void FhFolderListing::add(const char *name, qsizetype length, Kind kind)
{
    // The length is kept in 16 bits, hence 0xffff; the other tests keep the writes below inside
    // the mapping.
    if (length <= 0 || length > 0xffff || m_entryCount >= m_entryRoom || m_namesUsed + length > m_namesRoom)
        return;
    Entry entry;
    entry.offset = quint32(m_namesUsed);
    entry.length = quint16(length);
    entry.kind = kind;
    entry.ascii = isAscii(name, length);
    if (!entry.ascii) {
        // The index the new key is about to get, so it must be read before the push.
        entry.key = quint32(m_keys.size());
        m_keys.push_back(FhNativePath::fromBytes(QByteArray(name, length)).toLower());
    }
    std::memcpy(m_names + m_namesUsed, name, size_t(length));
    m_namesUsed += length;
    m_entries[m_entryCount++] = entry;
}

// Order for the sort: kind first, because producePiece walks the entries once and expects each
// section's to lie together, in the order of the Kind values.
bool FhFolderListing::less(const Entry &a, const Entry &b) const
{
    if (a.kind != b.kind)
        return a.kind < b.kind;
    // By name in any case, as the folder shows them elsewhere; names that
    // read alike are kept apart by their bytes.
    const char *an = m_names + a.offset;
    const char *bn = m_names + b.offset;
    int order = 0;
    if (a.ascii && b.ascii)
        order = compareAscii(an, a.length, bn, b.length);
    else if (!a.ascii && !b.ascii)
        order = m_keys[a.key].compare(m_keys[b.key]);
    else if (!a.ascii)
        order = compareKeyAscii(m_keys[a.key], bn, b.length);
    else
        order = -compareKeyAscii(m_keys[b.key], an, a.length);
    if (order != 0)
        return order < 0;
    // "Tour.html" and "tour.html" tie above; here 'T' (0x54) comes before 't' (0x74). The order
    // then does not depend on how the folder was read.
    const int bytes = std::memcmp(an, bn, size_t(qMin(a.length, b.length)));
    return bytes != 0 ? bytes < 0 : a.length < b.length;
}

void FhFolderListing::finish()
{
    std::sort(m_entries, m_entries + m_entryCount, [this](const Entry &a, const Entry &b) { return less(a, b); });
    // The length comes from making the page once without keeping it.
    qint64 total = 0;
    while (producePiece())
        total += m_piece.size();
    // Everything producePiece moves on is set back, so that reading starts again at the page's
    // first byte.
    m_size = total;
    m_stage = 0;
    m_next = 0;
    m_sectionOpen = false;
    m_piece.clear();
    m_pieceAt = 0;
    m_produced = 0;
    // Unbuffered, so QIODevice keeps no read-ahead copy of the page beside m_piece.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void FhFolderListing::appendEntry(QByteArray &out, const Entry &entry) const
{
    const char *name = m_names + entry.offset;
    const qsizetype length = entry.length;
    // A name is a path segment of the link: "?", "#", "%" and control
    // characters would end or change it, so the link is percent-encoded
    // from the name's bytes, and the browser asks for exactly that file.
    QByteArray href = m_linkBase;
    appendPercentEncoded(href, name, length);
    QByteArray shown;
    // Shown as its letters; a byte that is no part of one as \xNN.
    if (entry.ascii)
        appendEscapedAscii(shown, name, length);
    else
        shown = FhHtmlEscape::esc(FhNativePath::escaped(QByteArray(name, length)));
    out += "<li><a href=\"" + href + "\">" + shown + "</a>";
    if (entry.kind == Kind::Page)
        out += " - <a href=\"" + href + "\" target=\"_blank\">new tab</a>";
    out += "</li>\n";
}

// Resumes where the last call stopped, which m_stage, m_next and m_sectionOpen remember. Stages 1
// to 3 map to Kind 0 to 2, and a section without entries still gets its start and end. At stage 5
// the piece stays empty, which is the end of the page.
bool FhFolderListing::producePiece()
{
    m_piece.resize(0);
    m_pieceAt = 0;
    while (m_piece.size() < pieceBytes && m_stage < 5) {
        if (m_stage == 0) {
            m_piece += FhServerPages::pageStart(m_layout.shownPath, m_layout.showQr);
            m_piece += FhServerPages::currentFolderLine(m_layout.shownPath);
            m_stage = 1;
            continue;
        }
        if (m_stage == 4) {
            m_piece += FhServerPages::pageEnd;
            m_stage = 5;
            continue;
        }
        // Sections 1 to 3: folders, pages, pictures, each its entries in order.
        const auto kind = Kind(m_stage - 1);
        if (!m_sectionOpen) {
            m_piece += FhServerPages::listingSectionStart(m_stage - 1);
            m_sectionOpen = true;
        }
        while (m_piece.size() < pieceBytes && m_next < m_entryCount && m_entries[m_next].kind == kind)
            appendEntry(m_piece, m_entries[m_next++]);
        // The outer loop ends here with the section still open, so the next call goes on with its
        // entries and writes no second heading.
        if (m_next < m_entryCount && m_entries[m_next].kind == kind)
            continue; // the piece is full
        m_piece += FhServerPages::listingSectionEnd;
        m_sectionOpen = false;
        ++m_stage;
    }
    return !m_piece.isEmpty();
}

qint64 FhFolderListing::readData(char *data, qint64 maxSize)
{
    qint64 copied = 0;
    while (copied < maxSize) {
        // A new piece is made only when the last is used up. With pieces of 65600 bytes, a read of
        // 100000 takes the first whole and 34400 bytes of the second; the next read goes on from
        // there.
        if (m_pieceAt >= m_piece.size() && !producePiece())
            break;
        const qint64 n = qMin<qint64>(maxSize - copied, m_piece.size() - m_pieceAt);
        std::memcpy(data + copied, m_piece.constData() + m_pieceAt, size_t(n));
        m_pieceAt += n;
        copied += n;
    }
    // Counts bytes handed to the reader, which bytesAvailable subtracts from the size.
    m_produced += copied;
    return copied;
}
