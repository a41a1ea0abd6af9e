#include "fhconfignode.h"

#include "fhxmlwriting.h"

#include <QDataStream>
#include <QDomDocument>
#include <QHash>
#include <array>
#include <cmath>
#include <QDomText>
#include <QIODevice>
#include <QTextStream>

namespace {

// Direct children only, document order, exact tag match; text, comments and
// other elements are skipped.
QDomElement firstElementNamed(const QDomNode &parent, const QString &tag)
{
    QDomNode n;
    // Every property read and write looks its element up here. namedItem()
    // walks the children inside the DOM, without a handle per sibling as the
    // loop below makes (several times faster). It matches on the local name
    // of any node, so its hit only starts the exact walk; a tag without a
    // prefix that it does not find is in no direct child.
    if (!tag.contains(QLatin1Char(':'))) {
        n = parent.namedItem(tag);
        if (n.isNull())
            return QDomElement();
    } else {
        n = parent.firstChild();
    }
    for (; !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.nodeName() == tag)
            return n.toElement();
    }
    return QDomElement();
}

QDomElement lastElementNamed(const QDomNode &parent, const QString &tag)
{
    for (QDomNode n = parent.lastChild(); !n.isNull(); n = n.previousSibling()) {
        if (n.isElement() && n.nodeName() == tag)
            return n.toElement();
    }
    return QDomElement();
}

// The keys are a few hundred literals. Converted afresh, each read and write
// of a property allocated its tag, and each element it created kept a copy
// of its own. A slot picked by the key's address remembers its last tag; a
// hit needs the same text, so a slot reused by another key only costs one
// look-up by the key's bytes. (A hash on every read cost more than the
// conversion.)
QString tagOf(const QByteArray &key)
{
    struct Slot
    {
        const char *data = nullptr;
        QString tag;
    };
    thread_local std::array<Slot, 256> recent;
    const auto address = quintptr(key.constData());
    Slot &slot = recent[((address >> 3) ^ (address >> 11)) % recent.size()];
    if (slot.data == key.constData() && slot.tag.size() == key.size() && slot.tag == QLatin1String(key.constData(), key.size()))
        return slot.tag;
    slot.data = key.constData();
    // Slots are shared by keys: a tag met before keeps its one text, so
    // that the elements made for it in every node share it. Keys are
    // literals, a few hundred; a table grown past that is started anew.
    thread_local QHash<QByteArray, QString> interned;
    auto found = interned.constFind(key);
    if (found == interned.constEnd()) {
        if (interned.size() >= 4096)
            interned.clear();
        found = interned.insert(QByteArray(key.constData(), key.size()), QString::fromUtf8(key));
    }
    slot.tag = *found;
    return slot.tag;
}

const QString &valueTag()
{
    static const QString tag = QStringLiteral("value");
    return tag;
}

const QString &idAttribute()
{
    static const QString attr = QStringLiteral("id");
    return attr;
}

const QString &noneColor()
{
    static const QString none = QStringLiteral("none");
    return none;
}

} // namespace

// The first element child of each name, and the last child when that was
// taken: a different last child means children were appended (walked back
// to the one known) or that one was removed (walked anew).
struct FhConfigNode::ChildIndex
{
    QHash<QString, QDomElement> first;
    QDomNode last;

    void build(const QDomNode &parent)
    {
        first.clear();
        // From the last: each name ends at its first.
        for (QDomElement e = parent.lastChildElement(); !e.isNull(); e = e.previousSiblingElement())
            first.insert(e.tagName(), e);
        last = parent.lastChild();
    }

    void follow(const QDomNode &parent)
    {
        const QDomNode now = parent.lastChild();
        if (now == last)
            return;
        QDomNode n = now;
        while (!n.isNull() && n != last)
            n = n.previousSibling();
        if (n != last) {
            build(parent);
            return;
        }
        // Only appended: each new name's first is among them, in order.
        for (n = n.isNull() ? parent.firstChild() : n.nextSibling(); !n.isNull(); n = n.nextSibling()) {
            if (n.isElement() && !first.contains(n.nodeName()))
                first.insert(n.nodeName(), n.toElement());
        }
        last = now;
    }
};

FhConfigNode::FhConfigNode(QDomNode node)
    : m_node(node)
{
}

FhConfigNode::~FhConfigNode() = default;

void FhConfigNode::indexChildren()
{
    if (m_index)
        return;
    m_index = std::make_unique<ChildIndex>();
    m_index->build(m_node);
}

void FhConfigNode::startIndex()
{
    if (!m_index)
        m_index = std::make_unique<ChildIndex>();
    m_index->first.clear();
    m_index->last = QDomNode();
}

void FhConfigNode::noteChild(const QDomElement &child, const QString &tag)
{
    auto &first = m_index->first;
    if (!first.contains(tag))
        first.insert(tag, child);
}

void FhConfigNode::finishIndex()
{
    m_index->last = m_node.lastChild();
}

void FhConfigNode::noteAppended(const QDomElement &child, const QString &tag)
{
    // Called right after a look-up that brought the index up to date, so
    // the child follows the last one known: taken in at once, without the
    // walk back that follow() would make to find it.
    if (!m_index)
        return;
    if (!m_index->first.contains(tag))
        m_index->first.insert(tag, child);
    m_index->last = child;
}

QDomElement FhConfigNode::firstChildNamed(const QString &tag) const
{
    if (!m_index)
        return firstElementNamed(m_node, tag);
    m_index->follow(m_node);
    auto found = m_index->first.constFind(tag);
    if (found == m_index->first.constEnd())
        return QDomElement();
    // One taken out meanwhile (a list written anew) is no longer the first.
    if (found->parentNode() != m_node) {
        m_index->build(m_node);
        found = m_index->first.constFind(tag);
        if (found == m_index->first.constEnd())
            return QDomElement();
    }
    return *found;
}

QDomNode FhConfigNode::child(const QByteArray &key)
{
    const QString tag = tagOf(key);
    QDomElement found = firstChildNamed(tag);
    if (!found.isNull())
        return found;
    QDomDocument doc = m_node.ownerDocument();
    if (doc.isNull())
        return QDomNode();
    QDomElement created = doc.createElement(tag);
    m_node.appendChild(created);
    noteAppended(created, tag);
    return created;
}

QDomElement FhConfigNode::existingChild(const QByteArray &key) const
{
    return firstChildNamed(tagOf(key));
}

// ---- reading -------------------------------------------------------------

QString FhConfigNode::getString(const QByteArray &key, const QString &def) const
{
    const QDomElement e = firstChildNamed(tagOf(key));
    if (e.isNull())
        return def;
    return e.text();
}

QByteArray FhConfigNode::getBytes(const QByteArray &key, const QByteArray &def) const
{
    return getString(key, QString::fromUtf8(def)).toLatin1();
}

int FhConfigNode::decodeInt(const QString &text, int def)
{
    if (text.isEmpty())
        return def;
    // Malformed text is 0, never the default: only missing or empty text is.
    return text.trimmed().toInt(nullptr, 10);
}

int FhConfigNode::getInt(const QByteArray &key, int def) const
{
    return decodeInt(getString(key), def);
}

bool FhConfigNode::getBool(const QByteArray &key, bool def) const
{
    return getInt(key, def ? 1 : 0) != 0;
}

double FhConfigNode::decodeDouble(const QString &text, double def)
{
    if (text.isEmpty())
        return def;
    // Overflowing, "nan" and "inf" texts count as malformed: no document of
    // the program holds them, and one NaN angle poisons every computation
    // that reads it.
    const double value = text.toDouble();
    return std::isfinite(value) ? value : 0.0;
}

double FhConfigNode::getDouble(const QByteArray &key, double def) const
{
    return decodeDouble(getString(key), def);
}

QColor FhConfigNode::decodeColor(const QString &text, const QColor &def)
{
    if (text.isEmpty())
        return def;
    if (text == noneColor())
        return QColor();
    QColor c;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        c.setNamedColor(text.left(comma));
        int alpha = text.mid(comma + 1).trimmed().toInt(nullptr, 10);
        c.setAlpha(qBound(0, alpha, 255));
    } else {
        c.setNamedColor(text);
    }
    return c;
}

QColor FhConfigNode::getColor(const QByteArray &key, const QColor &def) const
{
    return decodeColor(getString(key), def);
}

QDate FhConfigNode::getDate(const QByteArray &key, const QDate &def) const
{
    const QString text = getString(key);
    if (text.isEmpty())
        return def;
    return QDate::fromString(text, Qt::ISODate);
}

QDateTime FhConfigNode::getDateTime(const QByteArray &key, const QDateTime &def) const
{
    const QString text = getString(key);
    if (text.isEmpty())
        return def;
    return QDateTime::fromString(text, Qt::ISODate);
}

QVariant FhConfigNode::getVariant(const QByteArray &key, const QVariant &def) const
{
    const QString text = getString(key);
    if (text.isEmpty())
        return def;
    return QVariant(text);
}

QStringList FhConfigNode::getStringList(const QByteArray &key, const QStringList &def) const
{
    const QString tag = tagOf(key);
    QStringList result;
    bool any = false;
    // The list starts at its first entry; none is found at once.
    const QDomElement start = m_index ? firstChildNamed(tag) : QDomElement();
    if (m_index && start.isNull())
        return def;
    for (QDomNode n = m_index ? QDomNode(start) : m_node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.nodeName() == tag) {
            result.append(n.toElement().text());
            any = true;
        }
    }
    return any ? result : def;
}

namespace {

// Both map encodings share the walk; only the value decoding differs.
template<typename Decode>
QVariantMap readMap(const QDomNode &parent, const QString &tag, Decode decode)
{
    QVariantMap map;
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement() || n.nodeName() != tag)
            continue;
        for (QDomNode v = n.firstChild(); !v.isNull(); v = v.nextSibling()) {
            if (!v.isElement() || v.nodeName() != valueTag())
                continue;
            const QDomElement ve = v.toElement();
            const QString id = ve.attribute(idAttribute());
            if (id.isEmpty())
                continue;
            map.insert(id, decode(ve.text()));
        }
    }
    return map;
}

} // namespace

QVariant FhConfigNode::decodeBase64Variant(const QString &text)
{
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream in(bytes);
    in.setVersion(Base64MapStreamVersion);
    QVariant value;
    in >> value;
    return value;
}

QVariantMap FhConfigNode::getMap(const QByteArray &key) const
{
    const QString tag = tagOf(key);
    if (m_index && firstChildNamed(tag).isNull())
        return QVariantMap();
    return readMap(m_node, tag, [](const QString &t) { return QVariant(t); });
}

QVariantMap FhConfigNode::getBase64Map(const QByteArray &key) const
{
    const QString tag = tagOf(key);
    if (m_index && firstChildNamed(tag).isNull())
        return QVariantMap();
    return readMap(m_node, tag, &FhConfigNode::decodeBase64Variant);
}

// ---- writing -------------------------------------------------------------

void FhConfigNode::setString(const QByteArray &key, const QString &value)
{
    const QString tag = tagOf(key);
    QDomElement e = firstChildNamed(tag);
    if (!e.isNull()) {
        if (e.hasChildNodes()) {
            // Replaces the usual single text node; an element child is left alone.
            e.firstChild().setNodeValue(value);
        } else {
            QDomDocument doc = m_node.ownerDocument();
            if (!doc.isNull())
                e.appendChild(doc.createTextNode(value));
        }
        return;
    }
    // An empty value never creates an element, so a missing property keeps
    // reading as its default.
    if (value.isEmpty())
        return;
    QDomDocument doc = m_node.ownerDocument();
    if (doc.isNull())
        return;
    QDomElement created = doc.createElement(tag);
    created.appendChild(doc.createTextNode(value));
    m_node.appendChild(created);
    noteAppended(created, tag);
}

void FhConfigNode::setBytes(const QByteArray &key, const QByteArray &value)
{
    setString(key, QString::fromUtf8(value));
}

void FhConfigNode::setInt(const QByteArray &key, int value)
{
    setString(key, QString::number(value, 10));
}

void FhConfigNode::setBool(const QByteArray &key, bool value)
{
    setInt(key, value ? 1 : 0);
}

QString FhConfigNode::encodeDouble(double value)
{
    return QString::number(value, 'g', 6);
}

void FhConfigNode::setDouble(const QByteArray &key, double value)
{
    setString(key, encodeDouble(value));
}

QString FhConfigNode::encodeColor(const QColor &color)
{
    if (!color.isValid())
        return noneColor();
    QString text = color.name();
    if (color.alpha() != 255)
        text += QLatin1Char(',') + QString::number(color.alpha());
    return text;
}

void FhConfigNode::setColor(const QByteArray &key, const QColor &value)
{
    setString(key, encodeColor(value));
}

void FhConfigNode::setDate(const QByteArray &key, const QDate &value)
{
    setString(key, value.isValid() ? value.toString(Qt::ISODate) : QString());
}

void FhConfigNode::setDateTime(const QByteArray &key, const QDateTime &value)
{
    setString(key, value.isValid() ? value.toString(Qt::ISODate) : QString());
}

void FhConfigNode::setVariant(const QByteArray &key, const QVariant &value)
{
    setString(key, value.toString());
}

void FhConfigNode::setStringList(const QByteArray &key, const QStringList &values)
{
    const QString tag = tagOf(key);
    for (QDomElement e = firstChildNamed(tag); !e.isNull();
         e = firstChildNamed(tag)) {
        m_node.removeChild(e);
    }
    QDomDocument doc = m_node.ownerDocument();
    if (doc.isNull())
        return;
    for (const QString &entry : values) {
        QDomElement created = doc.createElement(tag);
        created.appendChild(doc.createTextNode(entry));
        m_node.appendChild(created);
        noteAppended(created, tag);
    }
}

QString FhConfigNode::encodeBase64Variant(const QVariant &value)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(Base64MapStreamVersion);
        out << value;
    }
    return QString::fromLatin1(bytes.toBase64());
}

namespace {

// Whether the element holds the map's values alone, each as encode writes it.
template<typename Encode>
bool holdsMap(const QDomElement &element, const QVariantMap &map, Encode encode)
{
    qsizetype count = 0;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement v = n.toElement();
        if (v.isNull() || v.tagName() != valueTag())
            return false;
        const auto it = map.constFind(v.attribute(idAttribute()));
        if (it == map.cend() || encode(it.value()) != v.text())
            return false;
        ++count;
    }
    return count == map.size();
}

template<typename Encode>
void writeMap(QDomNode &parent, const QString &tag, const QVariantMap &map, Encode encode)
{
    // The map is rewritten whole, so it moves to the end of its parent; one
    // that holds the same values already stays as it is, where it is.
    const QDomElement old = lastElementNamed(parent, tag);
    if (!old.isNull() && holdsMap(old, map, encode))
        return;
    if (!old.isNull())
        parent.removeChild(old);
    QDomDocument doc = parent.ownerDocument();
    if (doc.isNull())
        return;
    QDomElement mapElement = doc.createElement(tag);
    parent.appendChild(mapElement);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        QDomElement v = doc.createElement(valueTag());
        v.setAttribute(idAttribute(), it.key());
        v.appendChild(doc.createTextNode(encode(it.value())));
        mapElement.appendChild(v);
    }
}

} // namespace

void FhConfigNode::setMap(const QByteArray &key, const QVariantMap &map)
{
    writeMap(m_node, tagOf(key), map, [](const QVariant &v) { return v.toString(); });
}

void FhConfigNode::setBase64Map(const QByteArray &key, const QVariantMap &map)
{
    writeMap(m_node, tagOf(key), map, &FhConfigNode::encodeBase64Variant);
}

// ---- misc ----------------------------------------------------------------

QString FhConfigNode::toString() const
{
    return FhXmlWriting::toString(m_node, 2);
}

QString FhConfigNode::value(QByteArray id) const
{
    return getString(id, QString());
}

QString FhConfigNode::value(QString id) const
{
    return getString(id.toLatin1(), QString());
}

void FhConfigNode::reload()
{
    clearChildren();
    buildChildren();
}

void FhConfigNode::clearChildren()
{
}

void FhConfigNode::buildChildren()
{
}
