#include "fhxmlwriting.h"

#include <QBuffer>
#include <QDomDocument>
#include <QTextStream>
#include <algorithm>

namespace {

bool isText(const QDomNode &node)
{
    return !node.isNull() && (node.isText() || node.isCDATASection());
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

bool needsEscape(const QString &value)
{
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '<': case '"': case '&': case '>': case 0x9: case 0xA: case 0xD:
            return true;
        default:
            break;
        }
    }
    return false;
}

// An attribute value as the DOM escapes it: markup characters, quotes, and the
// white space a reader would otherwise fold into plain spaces.
QString attributeText(const QString &value)
{
    // Most values hold none of these: they go out as they are, uncopied.
    if (!needsEscape(value))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('>') && i >= 2 && value.at(i - 1) == QLatin1Char(']')
                 && value.at(i - 2) == QLatin1Char(']'))
            out += QLatin1String("&gt;");
        else if (c == QChar(0xA) || c == QChar(0xD) || c == QChar(0x9))
            out += QLatin1String("&#x") + QString::number(c.unicode(), 16) + QLatin1Char(';');
        else
            out += c;
    }
    return out;
}

void writeNode(QTextStream &s, const QDomNode &node, int depth, int indent);

void writeChildren(QTextStream &s, const QDomNode &node, int depth, int indent)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(s, child, depth, indent);
}

void writeElement(QTextStream &s, const QDomElement &e, int depth, int indent)
{
    if (!isText(e.previousSibling()))
        s << spaces(depth, indent);
    const QString name = e.nodeName();
    s << '<' << name;
    const QDomNamedNodeMap map = e.attributes();
    QList<QDomAttr> attributes;
    attributes.reserve(map.count());
    for (int i = 0; i < map.count(); ++i)
        attributes.append(map.item(i).toAttr());
    std::sort(attributes.begin(), attributes.end(),
              [](const QDomAttr &a, const QDomAttr &b) { return a.nodeName() < b.nodeName(); });
    for (const QDomAttr &a : std::as_const(attributes))
        s << ' ' << a.nodeName() << "=\"" << attributeText(a.value()) << '"';
    if (e.hasChildNodes()) {
        s << '>';
        if (!isText(e.firstChild()) && indent != -1)
            s << '\n';
        writeChildren(s, e, depth + 1, indent);
        if (!isText(e.lastChild()))
            s << spaces(depth, indent);
        s << "</" << name << '>';
    } else {
        s << "/>";
    }
    if (!isText(e.nextSibling()) && indent != -1)
        s << '\n';
}

void writeNode(QTextStream &s, const QDomNode &node, int depth, int indent)
{
    if (node.isElement()) {
        writeElement(s, node.toElement(), depth, indent);
    } else if (node.isDocument()) {
        const QDomDocumentType type = node.toDocument().doctype();
        if (!type.isNull())
            type.save(s, indent);
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            if (!child.isDocumentType())
                writeNode(s, child, depth, indent);
    } else if (node.isDocumentFragment()) {
        writeChildren(s, node, depth, indent);
    } else if (node.isDocumentType()) {
        // Written by its document.
    } else if (node.isComment()) {
        // The DOM would indent a lone comment one level too deep.
        const QString value = node.nodeValue();
        if (!isText(node.previousSibling()))
            s << spaces(depth, indent);
        s << "<!--" << value;
        if (value.endsWith(QLatin1Char('-')))
            s << ' ';
        s << "-->";
        if (!isText(node.nextSibling()))
            s << '\n';
    } else {
        // Text and instructions hold no attributes and no indent: the DOM
        // writes them with its own escaping.
        node.save(s, indent);
    }
}

} // namespace

namespace FhXmlWriting {

QString toString(const QDomNode &node, int indent, int depth)
{
    QString text;
    QTextStream stream(&text, QIODevice::WriteOnly);
    writeNode(stream, node, depth, indent);
    stream.flush();
    return text;
}

QByteArray toUtf8(const QDomNode &node, int indent)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(&buffer, node, indent);
    return bytes;
}

bool write(QIODevice *device, const QDomNode &node, int indent)
{
    // Encoded as it is written, in the stream's blocks: no text of the
    // whole document beside it.
    QTextStream stream(device);
    stream.setEncoding(QStringConverter::Utf8);
    stream.setAutoDetectUnicode(false);
    writeNode(stream, node, 0, indent);
    stream.flush();
    return stream.status() == QTextStream::Ok;
}

} // namespace FhXmlWriting
