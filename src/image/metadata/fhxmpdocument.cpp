/*
 * Wraps an Exempi metadata handle, m_xmp, which the constructor parses from a packet or creates
 * empty and the destructor frees. The other members work on that handle, passing names and texts
 * as UTF-8 and copying results into Qt types before the toolkit strings are released. Lookups
 * answer false for something absent, whereas a toolkit error is thrown as FhXmpError. The toolkit
 * is initialized once per process, before the first handle is made.
 */
#include "fhxmpdocument.h"

#include <QMutex>
#include <QTimeZone>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>

namespace FhXmpNamespace {
const char dc[] = "http://purl.org/dc/elements/1.1/";
const char xmp[] = "http://ns.adobe.com/xap/1.0/";
const char exif[] = "http://ns.adobe.com/exif/1.0/";
const char photoshop[] = "http://ns.adobe.com/photoshop/1.0/";
const char gpano[] = "http://ns.google.com/photos/1.0/panorama/";
} // namespace FhXmpNamespace

namespace {
const char gpanoPrefix[] = "GPano";

// Owns one toolkit string for the length of a call.
struct XmpString
{
    XmpString() : ptr(xmp_string_new()) {}
    ~XmpString() { xmp_string_free(ptr); }
    // The text is copied with its explicit length, so the result outlives ptr.
    QString text() const { return QString::fromUtf8(xmp_string_cstr(ptr), qsizetype(xmp_string_len(ptr))); }
    QByteArray bytes() const { return QByteArray(xmp_string_cstr(ptr), qsizetype(xmp_string_len(ptr))); }
    XmpStringPtr ptr;
};

// The flags build on each other: an alternative is also ordered, and an ordered array is also an
// array. Unordered leaves just the plain array flag.
uint32_t arrayOptions(FhXmpDocument::ArrayForm form)
{
    switch (form) {
    case FhXmpDocument::Ordered:
        return XMP_PROP_VALUE_IS_ARRAY | XMP_PROP_ARRAY_IS_ORDERED;
    case FhXmpDocument::Alternative:
        return XMP_PROP_VALUE_IS_ARRAY | XMP_PROP_ARRAY_IS_ORDERED | XMP_PROP_ARRAY_IS_ALT;
    case FhXmpDocument::Unordered:
        break;
    }
    return XMP_PROP_VALUE_IS_ARRAY;
}

[[noreturn]] void throwError(int code, const char *what, const QString &words = QString())
{
    QString text = QStringLiteral("XMP error %1 in %2").arg(code).arg(QLatin1String(what));
    if (!words.isEmpty())
        text += QStringLiteral(" (%1)").arg(words);
    throw FhXmpError{code, text};
}

// The toolkit writes the reason of each failed parse to std::cerr besides
// returning an error code: a bad packet would add lines of its own to
// standard error. While a parse runs they go into the error instead (the
// program itself writes nothing to std::cerr; parses take turns here).
class CerrCapture
{
public:
    CerrCapture()
        : m_locker(&mutex())
        , m_previous(std::cerr.rdbuf(m_buffer.rdbuf()))
    {
    }
    // The old buffer goes back before the members are destroyed, so std::cerr never points at a
    // dead m_buffer and the mutex is still held during the swap.
    ~CerrCapture() { std::cerr.rdbuf(m_previous); }
    CerrCapture(const CerrCapture &) = delete;
    CerrCapture &operator=(const CerrCapture &) = delete;
    QString words() const { return QString::fromStdString(m_buffer.str()).simplified().left(300); }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    // The order of these members matters. The lock is taken first, and m_buffer must exist before
    // m_previous is initialized, because that initializer redirects std::cerr into it.
    QMutexLocker<QMutex> m_locker;
    std::ostringstream m_buffer;
    std::streambuf *m_previous;
};
} // namespace

bool FhXmpDocument::initializeToolkit()
{
    static QMutex guard;
    static bool done = false;
    static bool ok = false;
    QMutexLocker locker(&guard);
    if (!done) {
        // Set before the attempt, so a failed start is remembered and later calls return false
        // without trying again.
        done = true;
        ok = xmp_init();
        if (ok) {
            XmpString registered;
            // The toolkit has to know a namespace before properties in it can be addressed. It
            // writes the prefix it really registered into the string, which is not needed here.
            xmp_register_namespace(FhXmpNamespace::gpano, gpanoPrefix, registered.ptr);
        }
    }
    return ok;
}

FhXmpDocument::FhXmpDocument(const QByteArray &packet)
{
    if (!initializeToolkit())
        throwError(-1, "initialize");
    if (packet.isEmpty()) {
        m_xmp = xmp_new_empty();
        check(m_xmp != nullptr, "new");
        return;
    }
    QString words;
    {
        // The inner scope restores std::cerr and releases the mutex before an error is thrown;
        // words keeps the captured text beyond it.
        CerrCapture capture;
        m_xmp = xmp_new(packet.constData(), size_t(packet.size()));
        words = capture.words();
    }
    // Throwing from the constructor means the destructor does not run, and with a null handle
    // there is nothing to free.
    if (!m_xmp)
        throwError(xmp_get_error(), "parse", words);
}

FhXmpDocument::~FhXmpDocument()
{
    if (m_xmp)
        xmp_free(m_xmp);
}

// Exempi answers false both for "not there" and for a failure; only the
// error code tells them apart.
void FhXmpDocument::check(bool ok, const char *what) const
{
    if (ok)
        return;
    // A code of 0 means merely absent, so the function returns quietly and the caller passes on
    // its false.
    const int code = xmp_get_error();
    if (code != 0)
        throwError(code, what);
}

bool FhXmpDocument::hasProperty(const char *ns, const QString &name) const
{
    // The temporary UTF-8 array lives until the end of the full expression, so the pointer stays
    // valid for the whole call.
    const bool found = xmp_has_property(m_xmp, ns, name.toUtf8().constData());
    check(found, "has property");
    return found;
}

bool FhXmpDocument::property(const char *ns, const QString &name, QString *text) const
{
    XmpString value;
    const bool found = xmp_get_property(m_xmp, ns, name.toUtf8().constData(), value.ptr, nullptr);
    check(found, "get property");
    // An absent property leaves *text unchanged, so a caller may preset a default; a null text
    // just asks whether the property is there.
    if (found && text)
        *text = value.text();
    return found;
}

void FhXmpDocument::setProperty(const char *ns, const QString &name, const QString &text)
{
    const bool ok = xmp_set_property(m_xmp, ns, name.toUtf8().constData(), text.toUtf8().constData(), 0);
    // Unlike a lookup, a write has no "not there" outcome, so every false is thrown.
    if (!ok)
        throwError(xmp_get_error(), "set property");
}

void FhXmpDocument::setPropertyDate(const char *ns, const QString &name, const QDateTime &dateTime)
{
    XmpDateTime d{};
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    d.year = date.year();
    d.month = date.month();
    d.day = date.day();
    d.hour = time.hour();
    d.minute = time.minute();
    d.second = time.second();
    d.nanoSecond = time.msec() * 1000000;
    // The date and time fields hold the wall clock of dateTime, and the offset goes beside them as
    // a sign and absolute parts. An offset of -12600 seconds becomes west, 3 hours and 30 minutes;
    // 19800 becomes east, 5 and 30.
    const int offset = dateTime.offsetFromUtc();
    d.tzSign = offset > 0 ? XMP_TZ_EAST : (offset < 0 ? XMP_TZ_WEST : XMP_TZ_UTC);
    d.tzHour = std::abs(offset) / 3600;
    d.tzMinute = (std::abs(offset) % 3600) / 60;
    if (!xmp_set_property_date(m_xmp, ns, name.toUtf8().constData(), &d, 0))
        throwError(xmp_get_error(), "set date");
}

void FhXmpDocument::deleteProperty(const char *ns, const QString &name)
{
    check(xmp_delete_property(m_xmp, ns, name.toUtf8().constData()), "delete property");
}

int FhXmpDocument::countArrayItems(const char *ns, const QString &name) const
{
    int n = 0;
    // Array positions in XMP paths start at 1 and have no gaps, so the first missing one ends the
    // count. With three items, [1] to [3] are found, [4] is not, and n is 3. An absent array gives
    // 0.
    while (hasProperty(ns, QStringLiteral("%1[%2]").arg(name).arg(n + 1)))
        ++n;
    return n;
}

// The index starts at 1, matching the paths countArrayItems probes, so its result is also the last
// valid index.
bool FhXmpDocument::arrayItem(const char *ns, const QString &name, int index, QString *text) const
{
    XmpString value;
    const bool found = xmp_get_array_item(m_xmp, ns, name.toUtf8().constData(), index, value.ptr, nullptr);
    check(found, "get array item");
    if (found && text)
        *text = value.text();
    return found;
}

void FhXmpDocument::setArrayItem(const char *ns, const QString &name, int index, const QString &text)
{
    // The array must already exist; appendArrayItem is the call that can create one.
    if (!xmp_set_array_item(m_xmp, ns, name.toUtf8().constData(), index, text.toUtf8().constData(), 0))
        throwError(xmp_get_error(), "set array item");
}

void FhXmpDocument::appendArrayItem(const char *ns, const QString &name, ArrayForm form, const QString &text)
{
    // The form describes the array and matters when this call creates it; the final 0 makes the
    // item a plain value.
    if (!xmp_append_array_item(m_xmp, ns, name.toUtf8().constData(), arrayOptions(form),
                               text.toUtf8().constData(), 0))
        throwError(xmp_get_error(), "append array item");
}

void FhXmpDocument::setLocalizedText(const char *ns, const QString &name, const QString &text)
{
    // Writes the default-language item of a language alternative; the empty generic language means
    // that just "x-default" is asked for.
    if (!xmp_set_localized_text(m_xmp, ns, name.toUtf8().constData(), "", "x-default",
                                text.toUtf8().constData(), 0))
        throwError(xmp_get_error(), "set localized text");
}

QStringList FhXmpDocument::propertyNames(const char *ns) const
{
    QStringList names;
    XmpIteratorPtr it = xmp_iterator_new(m_xmp, ns, nullptr, XmpIterOptions(XMP_ITER_JUSTCHILDREN));
    if (!it) {
        // Throws if the toolkit reports an error; otherwise the namespace counts as having no
        // properties.
        check(false, "iterate");
        return names;
    }
    XmpString schema, path;
    uint32_t options = 0;
    // The same two strings are refilled on each step, so every path is copied out before the next
    // one. Empty paths name no property and are skipped.
    while (xmp_iterator_next(it, schema.ptr, path.ptr, nullptr, &options)) {
        const QString p = path.text();
        if (!p.isEmpty())
            names.append(p);
    }
    xmp_iterator_free(it);
    return names;
}

QByteArray FhXmpDocument::serialize(quint32 options, quint32 padding) const
{
    XmpString out;
    if (!xmp_serialize(m_xmp, out.ptr, options, padding))
        throwError(xmp_get_error(), "serialize");
    // Raw bytes are returned because the options can select an encoding other than UTF-8, which a
    // conversion to QString would garble.
    return out.bytes();
}
