/*
 * Builds text for file names, markup, scripts, style sheets and display, mostly in one pass over
 * the input. filePatternLiteral and expandFilePattern work as a pair: the first hides '%' behind a
 * mark, the second expands the placeholders and turns the marks back last, so literal text must be
 * converted before it joins a pattern. The HTML and XML escapers share codePointAt and
 * decimalEntity, which keep their output within ASCII. shortenPath leaves out folders first and
 * relies on truncateText for the final limit.
 */
#include "fhtext.h"

#include <QDir>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QChar ellipsis(0x2026);

bool isSignedInteger(const QVariant &v)
{
    // Types not listed here or in isUnsignedInteger, such as double or bool, are presented through
    // QVariant::toString.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

bool isUnsignedInteger(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// One-based, upper-case form of a text value: each run of digits counts up as
// a number (so "9" gives "10", never ":"), every other character is upper-cased.
QString oneBasedText(const QString &text)
{
    // Goes from right to left, so an inserted digit does not shift characters still to be read:
    // "b19c9" becomes "B20C10".
    QString out = text;
    qsizetype i = out.size();
    while (i > 0) {
        --i;
        const QChar c = out.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            out[i] = c.toUpper();
            continue;
        }
        // i is the last digit of a run: add one with carry.
        qsizetype j = i;
        bool carry = true;
        while (j >= 0 && out.at(j) >= QLatin1Char('0') && out.at(j) <= QLatin1Char('9')) {
            if (carry) {
                if (out.at(j) == QLatin1Char('9')) {
                    out[j] = QLatin1Char('0');
                } else {
                    out[j] = QChar(out.at(j).unicode() + 1);
                    carry = false;
                }
            }
            // The walk goes on after the carry is used up, so the whole run counts as one number;
            // otherwise the 1 of "19" would be raised again by itself.
            --j;
        }
        // A carry is left only by a run of nines: "99" has become "00" and now gets its leading 1.
        if (carry)
            out.insert(j + 1, QLatin1Char('1'));
        i = j + 1;
    }
    return out;
}

QString placeholderText(const QVariant &value, bool upper)
{
    if (isSignedInteger(value))
        return QString::number(value.toLongLong() + (upper ? 1 : 0));
    // The separate branch keeps unsigned values beyond the signed 64-bit range intact.
    if (isUnsignedInteger(value))
        return QString::number(value.toULongLong() + (upper ? 1 : 0));
    const QString text = value.toString();
    return upper ? oneBasedText(text) : text;
}

QString decimalEntity(char32_t codePoint)
{
    return QStringLiteral("&#%1;").arg(uint(codePoint));
}

// The code point that starts at text[i], and how many UTF-16 units it takes:
// a pair of surrogates is one character outside the basic plane; a lone
// surrogate is no character at all and reads as the replacement character,
// as a browser or XML reader would otherwise refuse or replace it.
char32_t codePointAt(const QString &text, qsizetype i, int *units)
{
    const char16_t u = text.at(i).unicode();
    *units = 1;
    // The pair D83D DE00 gives 0x1F600 and two units; the bounds check lets a high surrogate at
    // the very end fall through as a lone one.
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
        *units = 2;
        return QChar::surrogateToUcs4(u, text.at(i + 1).unicode());
    }
    if (QChar::isSurrogate(u))
        return 0xFFFD;
    return u;
}

} // namespace

void expandFilePattern(const QMap<QChar, QVariant> &values, QString &pattern)
{
    qsizetype pos = 0;
    // With n = 7, "%00n" has two zeros and gives "007", while "%00N" gives "008".
    while ((pos = pattern.indexOf(QLatin1Char('%'), pos)) >= 0) {
        const qsizetype length = pattern.size();
        qsizetype i = pos + 1;
        int zeros = 0;
        while (i < length && pattern.at(i) == QLatin1Char('0')) {
            ++i;
            ++zeros;
        }
        QString text;
        qsizetype end = i;
        // A pattern that ends before the letter still gets its zeros: a closing "%0" becomes "00".
        // Whatever follows the zeros counts as the letter, even a second '%'.
        if (i < length) {
            const QChar letter = pattern.at(i);
            end = i + 1;
            if (letter.unicode() < 256) {
                const auto it = values.constFind(letter.toLower());
                if (it != values.constEnd())
                    text = placeholderText(it.value(), letter.isUpper());
            }
        }
        if (text.size() < zeros + 1)
            text.prepend(QString(zeros + 1 - text.size(), QLatin1Char('0')));
        pattern.replace(pos, end - pos, text);
        // Continues behind the inserted text, so a '%' inside a value is not expanded in turn.
        pos += text.size();
    }
    // Must follow the loop, which would take a restored '%' for the start of a placeholder.
    pattern.replace(QChar(filePatternPercent), QLatin1Char('%'));
}

QString filePatternLiteral(const QString &text)
{
    QString literal = text;
    literal.replace(QLatin1Char('%'), QChar(filePatternPercent));
    return literal;
}

QString escapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        if (u >= 128) {
            int units = 1;
            out += decimalEntity(codePointAt(text, i, &units));
            // The loop itself adds one more, so a surrogate pair is passed over whole.
            i += units - 1;
            continue;
        }
        switch (u) {
        case '\t':
        case '\n':
        case '\r': out += QLatin1Char(' '); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default:
            // Control characters other than tab and line breaks are dropped.
            if (u >= 32)
                out += ch;
            break;
        }
    }
    return out;
}

QString escapeXml(const QString &text, bool onlyNonAscii)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        if (u >= 128) {
            int units = 1;
            out += decimalEntity(codePointAt(text, i, &units));
            i += units - 1;
            continue;
        }
        // '<', '&' and quotes pass through here, so text that already is markup keeps its
        // structure.
        if (onlyNonAscii) {
            out += ch;
            continue;
        }
        switch (u) {
        case '"': out += QLatin1String("&quot;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += ch; break;
        }
    }
    return out;
}

QByteArray escapeJavaScriptBytes(const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '"': out += "\\\""; continue;
        case '\'': out += "\\'"; continue;
        // An escaped slash keeps "</script>" in the text from ending an inline script.
        case '/': out += "\\/"; continue;
        case '\\': out += "\\\\"; continue;
        default: break;
        }
        if (u >= 256) {
            out += "\\u";
            out += hex[(u >> 12) & 0xf];
            out += hex[(u >> 8) & 0xf];
            out += hex[(u >> 4) & 0xf];
            out += hex[u & 0xf];
        } else if (u < 32 || u >= 128) {
            out += "\\x";
            out += hex[(u >> 4) & 0xf];
            out += hex[u & 0xf];
        } else {
            out += char(u);
        }
    }
    return out;
}

QString escapeJavaScript(const QString &text)
{
    return QString::fromLatin1(escapeJavaScriptBytes(text));
}

QString formatSize(qint64 bytes)
{
    return formatSize(bytes, QLocale::system());
}

QString formatSize(qint64 bytes, const QLocale &locale)
{
    static const struct {
        qint64 factor;
        const char *unit;
    } units[] = {{1000000000000LL, "TB"}, {1000000000LL, "GB"}, {1000000LL, "MB"}, {1000LL, "kB"}};

    QString number;
    QString unit = QStringLiteral("B");
    for (const auto &u : units) {
        // The factors fall from entry to entry, so the first match is the largest unit that fits;
        // sizes below 1000 match none and stay whole bytes.
        if (bytes >= u.factor) {
            number = locale.toString(double(bytes) / double(u.factor), 'f', 3);
            unit = QLatin1String(u.unit);
            break;
        }
    }
    if (number.isEmpty())
        number = locale.toString(bytes);
    // Cuts and does not round: 12345 bytes give "12.345", then "12.34 kB" with a decimal point.
    number.truncate(5);
    const QString point = locale.decimalPoint();
    // The cut can fall right behind the decimal point: without digit grouping, 999999999 bytes
    // give "1000.000", then "1000." and at last "1000 MB".
    if (number.endsWith(point))
        number.chop(point.size());
    return number + QLatin1Char(' ') + unit;
}

QString percentEncodePath(const QString &path)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(path, QByteArrayLiteral("/")));
}

QString stripTags(const QString &text)
{
    // One character must follow '<', so a lone "<>" stays, yet "1 < 2 > 0" loses its "< 2 >".
    static const QRegularExpression tag(QStringLiteral("<(.)[^>]*>"));
    QString out = text;
    out.remove(tag);
    return out;
}

QString removeUrlReservedChars(const QString &text)
{
    static const QRegularExpression reserved(QStringLiteral("[\\!\\*'\\(\\);:@&=+%\\$,/\\?#\\[\\]]+"));
    // Characters Latin-1 cannot hold become "?", which the pattern removes.
    QString out = QString::fromLatin1(text.toLatin1());
    out.remove(reserved);
    return out;
}

bool isJson(const QString &text)
{
    QJsonParseError error;
    // A parse error yields a null document, so empty text is not JSON.
    return !QJsonDocument::fromJson(text.toUtf8(), &error).isNull();
}

QString truncateText(const QString &text, int n)
{
    if (text.size() <= n)
        return text;
    // One place is kept for the ellipsis.
    QString head = n > 1 ? text.left(n - 1) : QString();
    const qsizetype blank = head.lastIndexOf(QLatin1Char(' '));
    // With n = 12 a blank counts from index 8: "Holiday at the sea" becomes "Holiday at…", but
    // "Summer pictures 2020" is cut within the word, as its blank is at 6.
    if (blank >= 0 && blank >= (2 * n) / 3)
        head.truncate(blank);
    return head + ellipsis;
}

QString shortenPath(const QString &path, int n)
{
    if (path.size() <= n)
        return path;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QDir::toNativeSeparators(truncateText(p, n));

    const QString fileName = p.mid(slash + 1);
    // Splitting an empty text gives one empty part, so parts.at(0) exists even for "/name".
    const QStringList parts = p.left(slash).split(QLatin1Char('/'));
    QString head = parts.at(0) + QLatin1Char('/');
    qsizetype headParts = 1;
    if (parts.size() >= 2) {
        head += parts.at(1) + QLatin1Char('/');
        headParts = 2;
    }
    QString tail;
    qsizetype i = parts.size() - 1;
    // Adds folders from the file name backwards while they fit. For
    // "/home/media/pictures/summer/beach/img.jpg" and n = 30, "beach" sums to 23 and is kept,
    // "summer" reaches 30 and stops the loop, giving "/home/…/beach/img.jpg".
    for (; i >= headParts; --i) {
        if (head.size() + fileName.size() + tail.size() + parts.at(i).size() + 5 >= n)
            break;
        tail.prepend(parts.at(i) + QLatin1Char('/'));
    }
    if (i >= headParts)
        head += ellipsis + QLatin1Char('/');
    // A long file name or head can still exceed n, so the result is cut once more.
    return QDir::toNativeSeparators(truncateText(head + tail + fileName, n));
}

void elideText(QString &text, int width, QPainter *painter)
{
    if (!painter)
        return;
    text = painter->fontMetrics().elidedText(text, Qt::ElideRight, width);
}

QStringList indentLines(const QStringList &lines, int n)
{
    // A negative n counts as no indent.
    const QString prefix(qMax(n, 0), QLatin1Char('\t'));
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(prefix + line);
    return out;
}

QString cssCalc(const QString &value)
{
    if (!value.startsWith(QLatin1String("calc")))
        return value;

    // A small scanner: + and - are binary operators only after an operand (a
    // number with its unit, or a closing parenthesis); elsewhere they are
    // signs or part of an identifier such as var(--gap) and stay as they are.
    enum Kind { Operand, Other };
    Kind previous = Other;
    QString out;
    out.reserve(value.size() + 8);
    const qsizetype length = value.size();
    qsizetype i = 0;
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    while (i < length) {
        const QChar c = value.at(i);
        // Blanks leave previous alone, so the minus in "1px -2px" is still seen as binary.
        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        const bool sign = c == QLatin1Char('+') || c == QLatin1Char('-');
        // "calc(1px+-2px)" becomes "calc(1px + -2px)": the plus follows an operand, and resets
        // previous so that the minus is read as a sign. Blanks already there are not doubled.
        if (sign && previous == Operand) {
            if (!out.isEmpty() && !out.back().isSpace())
                out += QLatin1Char(' ');
            out += c;
            ++i;
            if (i < length && !value.at(i).isSpace())
                out += QLatin1Char(' ');
            previous = Other;
            continue;
        }
        const bool numberStart = isDigit(c) || c == QLatin1Char('.')
            || (sign && i + 1 < length && (isDigit(value.at(i + 1)) || value.at(i + 1) == QLatin1Char('.')));
        if (numberStart) {
            qsizetype j = i + 1;
            while (j < length && (isDigit(value.at(j)) || value.at(j) == QLatin1Char('.')))
                ++j;
            // The unit belongs to the number, so "50%" is one operand.
            while (j < length && (value.at(j).isLetter() || value.at(j) == QLatin1Char('%')))
                ++j;
            out += QStringView(value).mid(i, j - i);
            i = j;
            previous = Operand;
            continue;
        }
        // Takes hyphens along, so "--gap" or "margin-top" is copied whole and not split at its
        // minus signs.
        if (c.isLetter() || c == QLatin1Char('-') || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            while (j < length
                   && (value.at(j).isLetterOrNumber() || value.at(j) == QLatin1Char('-')
                       || value.at(j) == QLatin1Char('_')))
                ++j;
            out += QStringView(value).mid(i, j - i);
            i = j;
            previous = Operand;
            continue;
        }
        // After '(', '*', '/' or ',' a plus or minus is a sign; after ')' it is an operator.
        previous = c == QLatin1Char(')') ? Operand : Other;
        out += c;
        ++i;
    }
    return out;
}
