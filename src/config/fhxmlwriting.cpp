#include "fhxmlwriting.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QTextStream>
#include <algorithm>
#include <climits>

namespace {

constexpr char16_t replacement = 0xFFFD;

bool isText(const QDomNode &node)
{
    return !node.isNull() && (node.isText() || node.isCDATASection());
}

// Empty text reads back as nothing: it is not written, and the nodes beside it
// are laid out as if it were not there.
bool isWritten(const QDomNode &node)
{
    return !isText(node) || !node.nodeValue().isEmpty();
}

QDomNode previousWritten(QDomNode node)
{
    do
        node = node.previousSibling();
    while (!node.isNull() && !isWritten(node));
    return node;
}

QDomNode nextWritten(QDomNode node)
{
    do
        node = node.nextSibling();
    while (!node.isNull() && !isWritten(node));
    return node;
}

QDomNode firstWritten(const QDomNode &parent)
{
    const QDomNode first = parent.firstChild();
    return first.isNull() || isWritten(first) ? first : nextWritten(first);
}

QDomNode lastWritten(const QDomNode &parent)
{
    const QDomNode last = parent.lastChild();
    return last.isNull() || isWritten(last) ? last : previousWritten(last);
}

// An indent of depth levels: a view of one run of spaces made once, as
// every element of a large document starts with one.
QStringView spaces(int depth, int indent)
{
    static const QString run(256, QLatin1Char(' '));
    const qsizetype count = indent < 1 ? 0 : qsizetype(depth) * indent;
    if (count <= run.size())
        return QStringView(run).first(count);
    thread_local QString deeper;
    deeper = QString(count, QLatin1Char(' '));
    return deeper;
}

// The length of the character XML 1.0 holds at text[i] (2 for a surrogate
// pair), 0 when it holds none there.
int heldLength(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD ? 1 : 0;
    if (c < 0xD800)
        return 1;
    if (c < 0xDC00)
        return i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()) ? 2 : 0;
    if (c < 0xE000)
        return 0;
    return c == 0xFFFE || c == 0xFFFF ? 0 : 1;
}

// Text the DOM's reader drops as white space: Unicode's (no-break spaces,
// line separators and the rest), not XML's four alone.
bool isSpaceOnly(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); })
        && !FhXmlWriting::holdsUnwritable(text);
}

enum class Kind { Attribute, Text };

bool needsEscape(QStringView value, Kind kind)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == '<' || u == '&' || u == '>' || (u >= 0xD800 && u < 0xE000) || u >= 0xFFFE
            || (u == '"' && kind == Kind::Attribute))
            return true;
    }
    return false;
}

// A value as the DOM escapes it: markup characters, and in an attribute quotes
// and the white space a reader would otherwise fold into plain spaces; in text
// a carriage return, which a reader turns into a line feed. Characters XML
// cannot hold become U+FFFD.
QString escaped(const QString &value, Kind kind, FhXmlWriting::Report *report)
{
    // Most values hold none of these: they go out as they are, uncopied.
    if (!needsEscape(value, kind))
        return value;
    QString out;
    out.reserve(value.size() + 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const int held = heldLength(value, i);
        if (held == 0) {
            out += QChar(replacement);
            if (report)
                ++report->replaced;
        } else if (held == 2) {
            out += c;
            out += value.at(++i);
        } else if (c == QLatin1Char('<')) {
            out += QLatin1String("&lt;");
        } else if (c == QLatin1Char('"') && kind == Kind::Attribute) {
            out += QLatin1String("&quot;");
        } else if (c == QLatin1Char('&')) {
            out += QLatin1String("&amp;");
        } else if (c == QLatin1Char('>') && i >= 2 && value.at(i - 1) == QLatin1Char(']')
                   && value.at(i - 2) == QLatin1Char(']')) {
            out += QLatin1String("&gt;");
        } else if (c == QChar(0xD) || (kind == Kind::Attribute && (c == QChar(0xA) || c == QChar(0x9)))) {
            out += QLatin1String("&#x") + QString::number(c.unicode(), 16) + QLatin1Char(';');
        } else {
            out += c;
        }
    }
    return out;
}

// Line ends as a reader reads them where no character reference can stand.
QString foldedLineEnds(QString text)
{
    if (text.contains(QChar(0xD)))
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QChar(0xD), QChar(0xA));
    return text;
}

// Text of white space alone, or a CDATA section: the reader keeps a CDATA
// section of white space, drops text of it. A section cannot hold "]]>" (split
// across two) nor a carriage return (read as a line feed).
void writeCData(QTextStream &s, const QString &value, FhXmlWriting::Report *report)
{
    QString text = FhXmlWriting::holdable(value, report ? &report->replaced : nullptr);
    text.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    s << "<![CDATA[" << text << "]]>";
}

void writeText(QTextStream &s, const QDomNode &node, FhXmlWriting::Report *report)
{
    const QString value = node.nodeValue();
    if (isSpaceOnly(value)) {
        // A carriage return among white space alone can only be read as a
        // line feed, which is what the reader makes of one in a file too.
        writeCData(s, foldedLineEnds(value), report);
    } else if (node.isCDATASection() && !value.contains(QChar(0xD))) {
        writeCData(s, value, report);
    } else {
        s << escaped(value, Kind::Text, report);
    }
}

// A comment cannot hold "--" nor end in "-".
void writeComment(QTextStream &s, const QDomNode &node, int depth, int indent, FhXmlWriting::Report *report)
{
    QString value = foldedLineEnds(FhXmlWriting::holdable(node.nodeValue(), report ? &report->replaced : nullptr));
    while (value.contains(QLatin1String("--")))
        value.replace(QLatin1String("--"), QLatin1String("- -"));
    if (!isText(previousWritten(node)))
        s << spaces(depth, indent);
    s << "<!--" << value;
    if (value.endsWith(QLatin1Char('-')))
        s << ' ';
    s << "-->";
    if (!isText(nextWritten(node)))
        s << '\n';
}

void writeNode(QTextStream &s, const QDomNode &node, int depth, int indent, FhXmlWriting::Report *report);

void writeChildren(QTextStream &s, const QDomNode &node, int depth, int indent, FhXmlWriting::Report *report)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (isWritten(child))
            writeNode(s, child, depth, indent, report);
}

void writeElement(QTextStream &s, const QDomElement &e, int depth, int indent, FhXmlWriting::Report *report)
{
    if (!isText(previousWritten(e)))
        s << spaces(depth, indent);
    const QString name = e.nodeName();
    s << '<' << name;
    QList<QDomAttr> attributes = FhXmlWriting::attributesOf(e);
    std::sort(attributes.begin(), attributes.end(),
              [](const QDomAttr &a, const QDomAttr &b) { return a.nodeName() < b.nodeName(); });
    for (const QDomAttr &a : std::as_const(attributes))
        s << ' ' << a.nodeName() << "=\"" << escaped(a.value(), Kind::Attribute, report) << '"';
    if (const QDomNode first = firstWritten(e); !first.isNull()) {
        s << '>';
        if (!isText(first) && indent != -1)
            s << '\n';
        writeChildren(s, e, depth + 1, indent, report);
        if (!isText(lastWritten(e)))
            s << spaces(depth, indent);
        s << "</" << name << '>';
    } else {
        s << "/>";
    }
    if (!isText(nextWritten(e)) && indent != -1)
        s << '\n';
}

void writeNode(QTextStream &s, const QDomNode &node, int depth, int indent, FhXmlWriting::Report *report)
{
    if (node.isElement()) {
        writeElement(s, node.toElement(), depth, indent, report);
    } else if (node.isDocument()) {
        const QDomDocumentType type = node.toDocument().doctype();
        if (!type.isNull())
            type.save(s, indent);
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            if (!child.isDocumentType() && isWritten(child))
                writeNode(s, child, depth, indent, report);
    } else if (node.isDocumentFragment()) {
        writeChildren(s, node, depth, indent, report);
    } else if (node.isDocumentType()) {
        // Written by its document.
    } else if (node.isComment()) {
        // The DOM would indent a lone comment one level too deep.
        writeComment(s, node, depth, indent, report);
    } else if (isText(node)) {
        writeText(s, node, report);
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        QString data =
            foldedLineEnds(FhXmlWriting::holdable(instruction.data(), report ? &report->replaced : nullptr));
        data.replace(QLatin1String("?>"), QLatin1String("? >"));
        s << "<?" << instruction.target() << ' ' << data << "?>\n";
    } else {
        // Entity references hold no text of their own.
        node.save(s, indent);
    }
}

// Past this many attributes, a walk of the DOM's own text of the element finds
// them instead of item(i), which costs i steps.
constexpr int directWalk = 32;

// The names as the DOM writes them in its text of a bare copy of the element:
// ` name="value"` each, in its hash's order; values hold no quote.
QList<QDomAttr> attributesByText(QDomElement element, int count)
{
    QString text;
    {
        QTextStream s(&text);
        element.cloneNode(false).save(s, -1);
    }
    QList<QDomAttr> out;
    out.reserve(count);
    qsizetype at = text.indexOf(QLatin1Char(' '));
    while (at >= 0 && at < text.size() && text.at(at) == QLatin1Char(' ')) {
        const qsizetype equals = text.indexOf(QLatin1String("=\""), at);
        if (equals < 0)
            break;
        const QDomAttr attribute = element.attributeNode(text.mid(at + 1, equals - at - 1));
        if (!attribute.isNull())
            out.append(attribute);
        const qsizetype close = text.indexOf(QLatin1Char('"'), equals + 2);
        if (close < 0)
            break;
        at = close + 1;
    }
    return out;
}

} // namespace

namespace FhXmlWriting {

QString holdable(const QString &text, qsizetype *replaced)
{
    if (!holdsUnwritable(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int held = heldLength(text, i);
        if (held == 0) {
            out += QChar(replacement);
            if (replaced)
                ++*replaced;
            continue;
        }
        out += text.at(i);
        if (held == 2)
            out += text.at(++i);
    }
    return out;
}

QString heldText(const QString &text)
{
    const QString held = holdable(text);
    return isSpaceOnly(held) ? foldedLineEnds(held) : held;
}

bool holdsUnwritable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int held = heldLength(text, i);
        if (held == 0)
            return true;
        i += held - 1;
    }
    return false;
}

QString replacedText(qsizetype count, const QString &name)
{
    if (count <= 0)
        return QString();
    return QCoreApplication::translate("FhXmlWriting",
                                       "'%1' is saved, but %n character(s) in it that a saved file cannot hold "
                                       "(control characters, unpaired surrogates, U+FFFE, U+FFFF) were written as "
                                       "\u2018\uFFFD\u2019.",
                                       nullptr, int(qMin<qsizetype>(count, INT_MAX)))
        .arg(name);
}

QList<QDomAttr> attributesOf(const QDomElement &element)
{
    const QDomNamedNodeMap map = element.attributes();
    const int count = map.count();
    if (count > directWalk) {
        QList<QDomAttr> found = attributesByText(element, count);
        // Names the text does not give back (a namespace's declarations, a
        // name the DOM took unchecked) leave the slow walk to be sure.
        if (found.size() == count)
            return found;
    }
    QList<QDomAttr> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(map.item(i).toAttr());
    return out;
}

QString toString(const QDomNode &node, int indent, int depth, Report *report)
{
    QString text;
    QTextStream stream(&text, QIODevice::WriteOnly);
    writeNode(stream, node, depth, indent, report);
    stream.flush();
    return text;
}

QByteArray toUtf8(const QDomNode &node, int indent, Report *report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(&buffer, node, indent, report);
    return bytes;
}

bool write(QIODevice *device, const QDomNode &node, int indent, Report *report)
{
    // Encoded as it is written, in the stream's blocks: no text of the
    // whole document beside it.
    QTextStream stream(device);
    stream.setEncoding(QStringConverter::Utf8);
    stream.setAutoDetectUnicode(false);
    writeNode(stream, node, 0, indent, report);
    stream.flush();
    return stream.status() == QTextStream::Ok;
}

} // namespace FhXmlWriting
