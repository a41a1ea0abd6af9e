#include "fhinputfile.h"

#include "fhnativepath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <array>
#include <atomic>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace FhInputFile {

namespace {

constexpr qint64 MiB = qint64(1) << 20;
constexpr qint64 GiB = qint64(1) << 30;
// What an open project holds at most while it is read, saved or exported, as
// a multiple of its file's size: its DOM and the model made of it (hotspots
// with every field: up to 16.5; custom property values: about 6).
constexpr int ProjectMemoryFactor = 17;

QString tr(const char *text)
{
    return QCoreApplication::translate("FhInputFile", text);
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// A size and the cap it passes, in exact bytes where the rounded figures
// would read the same.
std::pair<QString, QString> sizeTexts(qint64 size, qint64 cap)
{
    QString a = sizeText(size), b = sizeText(cap);
    if (a == b) {
        a = tr("%1 bytes").arg(QLocale::c().toString(size));
        b = tr("%1 bytes").arg(QLocale::c().toString(cap));
    }
    return {a, b};
}

constexpr int kindCount = int(Kind::Movie) + 1;
// A cap a test has set, or 0.
std::array<std::atomic<qint64>, kindCount> setCaps{};

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return "a text file";
    case Kind::Catalogue:
        return "a translation catalogue";
    case Kind::Certificate:
        return "a certificate or key";
    case Kind::Project:
        return "a project file";
    case Kind::Skin:
        return "a skin";
    case Kind::Package:
        return "a packaged file";
    case Kind::Image:
        return "a picture";
    case Kind::Media:
        return "a sound or video";
    case Kind::Movie:
        return "a QuickTime movie";
    }
    return "an input file";
}

QString tooLarge(qint64 size, Kind kind)
{
    const auto [sizeWords, capWords] = sizeTexts(size, sizeCap(kind));
    QString text = tr("it is %1, more than the %2 %3 may be").arg(sizeWords, capWords, tr(kindName(kind)));
    if (kind == Kind::Project)
        text += tr(": an open project takes up to %1 times its size in memory").arg(ProjectMemoryFactor);
    return text;
}

qint64 statedCap(Kind kind)
{
    // Text is read whole and expanded into pages: a few MB is already far
    // beyond any description or page; pictures and media are streamed. The
    // kinds the program writes itself hold the largest file it writes.
    switch (kind) {
    case Kind::Text:
        return 4 * MiB;
    case Kind::Catalogue:
        return 256 * MiB;
    case Kind::Certificate:
        return 1 * MiB;
    case Kind::Project:
        // A project within the cap stays within 2 GiB while it is read,
        // saved or exported.
        static_assert(120 * MiB * ProjectMemoryFactor <= 2 * GiB);
        return 120 * MiB;
    case Kind::Skin:
    case Kind::Package:
        return 2 * GiB - 1; // a zip's read position is a signed 32-bit number
    case Kind::Movie:
        return 2 * GiB - 1; // held whole in memory while its atoms are read
    case Kind::Image:
        return 64 * GiB;
    case Kind::Media:
        return 256 * GiB;
    }
    return 4 * MiB;
}

static_assert(LargestProjectNodes * LargestNodeXml <= 120 * MiB);
static_assert(2 * LargestCatalogueTexts * LargestCatalogueText <= 256 * MiB);
static_assert(LargestPackagedFile <= 2 * GiB - 1);

} // namespace

qint64 sizeCap(Kind kind)
{
    if (const qint64 set = setCaps[size_t(kind)].load(); set > 0)
        return set;
    return statedCap(kind);
}

QString writeRefusal(qint64 bytes, Kind kind)
{
    const qint64 cap = sizeCap(kind);
    if (bytes <= cap)
        return QString();
    const auto [sizeWords, capWords] = sizeTexts(bytes, cap);
    return tr("it would be %1, more than the %2 %3 may be").arg(sizeWords, capWords, tr(kindName(kind)));
}

ScopedSizeCap::ScopedSizeCap(Kind kind, qint64 bytes)
    : m_kind(kind), m_before(setCaps[size_t(kind)].exchange(bytes))
{
}

ScopedSizeCap::~ScopedSizeCap()
{
    setCaps[size_t(m_kind)].store(m_before);
}

QString refusal(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char(':')))
        return QString(); // a resource is no file of the disk
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || info.isFile())
        return QString();
    const char *kind = "it is not a regular file";
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(FhNativePath::bytes(path).constData(), &status) == 0) {
        if (S_ISFIFO(status.st_mode))
            kind = "it is a named pipe, not a regular file";
        else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            kind = "it is a device, not a regular file";
        else if (S_ISSOCK(status.st_mode))
            kind = "it is a socket, not a regular file";
    }
#endif
    return tr(kind);
}

QString refusal(const QString &path, Kind kind)
{
    if (QString special = refusal(path); !special.isEmpty())
        return special;
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    if (info.isDir())
        return tr("it is a folder, not a file");
    if (info.size() > sizeCap(kind))
        return tooLarge(info.size(), kind);
    return QString();
}

bool read(const QString &path, Kind kind, QByteArray *bytes, QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (QString refused = refusal(path, kind); !refused.isEmpty())
        return fail(refused);
    QFile file(path);
    if (!file.exists())
        return fail(tr("it does not exist"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const qint64 cap = sizeCap(kind);
    // In blocks up to one byte past the cap, which tells a file that grew
    // from one that fits; a file whose size says 0 (procfs) is read too.
    QByteArray data;
    const qint64 expected = file.size();
    data.reserve(qMin(expected, cap) + 1);
    constexpr qint64 block = 1 * MiB;
    while (data.size() <= cap) {
        qint64 want = qMin(block, cap + 1 - data.size());
        // Within the room reserved while the file is as large as it said: a
        // buffer grown by a whole block stays with whoever keeps the bytes
        // (the web server's key, in every connection).
        if (expected > 0 && data.size() <= expected)
            want = qMin(want, expected + 1 - data.size());
        const qsizetype start = data.size();
        data.resize(start + want);
        const qint64 got = file.read(data.data() + start, want);
        if (got < 0) {
            return fail(file.errorString());
        }
        data.resize(start + got);
        if (got == 0)
            break;
    }
    if (data.size() > cap)
        return fail(tooLarge(qMax(file.size(), qint64(data.size())), kind));
    if (bytes)
        *bytes = std::move(data);
    return true;
}

QString sentence(const QString &path, const QString &why)
{
    return tr("File '%1' can't be opened: %2").arg(path, why);
}

} // namespace FhInputFile
