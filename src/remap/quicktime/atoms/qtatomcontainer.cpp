/*
 * Turns the bytes of a classic atom into a tree of child atoms and writes the tree back as bytes.
 * parse() walks the child headers, checks the sizes, gives a child its own slice of data and lets
 * it parse itself, so nesting is handled by recursion. A compressed movie header is unpacked in
 * the middle of that walk and takes the place of data. The first damage ends the walk and is
 * handed up from child to parent. After a change to children, data is out of date until
 * toByteArray() rebuilds it.
 */
#include "qtatomcontainer.h"

#include "qtatomfactory.h"
#include "qtfourcc.h"
#include "qtlog.h"
#include "qttexts.h"

QTAtomContainer::QTAtomContainer(quint32 type, int freshSize)
    : QTAtomData(type, freshSize)
{
}

QTAtomContainer::~QTAtomContainer()
{
    qDeleteAll(children);
}

void QTAtomContainer::parse(int offset)
{
    qint64 position;
    // A negative offset marks the root: it has no header of its own, so its children start at byte
    // 0 instead of behind 8 or 16 header bytes.
    if (offset < 0) {
        m_type = 0;
        m_size = int(data.size());
        position = 0;
    } else {
        QTAtomData::parse(offset);
        position = qint64(offset) + (m_hasExtendedSize ? 16 : 8);
    }
    // The depth is counted over the parents, so setParent() must come before parse() or this bound
    // on the recursion is lost.
    if (depth() > QtLimits::maxDepth) {
        setDamage(QString::fromLatin1(QtTexts::atomsTooDeep).arg(QtLimits::maxDepth));
        return;
    }
    bool expanded = false;
    while (position < data.size() - 8) {
        const qint64 available = data.size() - position;
        const int at = int(position);
        const quint32 field = uint32At(at);
        const quint32 type = uint32At(at + 4);
        qint64 childSize = field;
        if (field == 0) {
            childSize = available;
        } else if (field == 1) {
            const quint64 wide = uint64At(at + 8);
            // The wide size includes its own 16-byte header; above INT_MAX it would not fit the
            // int offsets used here.
            if (available < 16 || wide < 16 || wide > quint64(INT_MAX)) {
                m_damageInOwnWalk = true;
                m_damagedType = type;
                setDamage(QString::fromLatin1(QtTexts::atomTooLarge).arg(fourCCText(type)).arg(at));
                return;
            }
            childSize = qint64(wide);
        } else if (field < 8) {
            m_damageInOwnWalk = true;
            m_damagedType = type;
            setDamage(QString::fromLatin1(QtTexts::atomTooSmall).arg(fourCCText(type)).arg(at).arg(field));
            return;
        }
        const bool cut = childSize > available;
        // A cut child is accepted only where this container was itself cut: with 100 bytes
        // declared and 60 left, 60 are kept, and position then passes the end and stops the loop.
        if (cut && !m_truncated) {
            m_damageInOwnWalk = true;
            m_damagedType = type;
            setDamage(QString::fromLatin1(QtTexts::atomPastParent).arg(fourCCText(type)).arg(at).arg(childSize));
            return;
        }
        const QByteArray bytes = data.mid(at, int(qMin(childSize, available)));

        if (type == fourCC("cmov")) {
            const Expansion result = expandCompressedHeader(bytes, cut, expanded);
            if (result == Expansion::Failed)
                return;
            if (result == Expansion::Expanded) {
                // This container's bytes are the expanded header now.
                offset = 0;
                // Restart just behind the new 8-byte header; the loop condition now measures the
                // expanded bytes.
                position = 8;
            } else {
                position += childSize;
            }
            continue;
        }

        qCDebug(lcQuickTime).noquote() << QStringLiteral("Tag: next %1").arg(fourCCText(type));
        if (type == fourCC("free") || type == fourCC("skip") || type == fourCC("wide")) {
            position += childSize;
            continue;
        }
        QTAtomData *child = QTAtomFactory::createClassic(type);
        child->setParent(this);
        child->data = bytes;
        child->setTruncated(cut);
        child->parse(0);
        if (!child->damage().isEmpty()) {
            setDamage(child->damage());
            m_damageInOwnWalk = false;
            delete child;
            return;
        }
        child->setPosition(int(position - offset));
        qCDebug(lcQuickTime).noquote() << QStringLiteral("Data: ") + child->describe();
        children.append(child);
        position += childSize;
    }
}

// Replaces this container's bytes by the movie header held by the 'cmvd'
// atom of the 'cmov' bytes; a 'cmov' without 'cmvd' is passed over.
QTAtomContainer::Expansion QTAtomContainer::expandCompressedHeader(const QByteArray &bytes, bool cut, bool &expanded)
{
    // Parsing the 'cmov' as a temporary child keeps the depth bound in force. The atom that cmvd
    // points to belongs to it and goes away on return.
    QTAtomContainer header(fourCC("cmov"));
    header.setParent(this);
    header.data = bytes;
    header.setTruncated(cut);
    header.parse(0);
    if (!header.damage().isEmpty()) {
        setDamage(header.damage());
        return Expansion::Failed;
    }
    QTAtomData *cmvd = header.find(fourCC("cmvd"), true);
    if (!cmvd)
        return Expansion::PassedOver;
    // One expansion per walk, since expanded bytes holding another 'cmov' could otherwise restart
    // it again and again.
    if (expanded) {
        setDamage(QString::fromLatin1(QtTexts::headerTwice));
        return Expansion::Failed;
    }
    // Behind the atom header come a big-endian length and the zlib stream, which is the layout
    // qUncompress() expects.
    const QByteArray packed = cmvd->data.mid(8);
    const quint32 stored = cmvd->uint32At(8);
    QByteArray plain;
    // qUncompress allocates the stored length up front: bound it first.
    if (packed.size() > 4 && stored >= 8 && stored <= quint32(QtLimits::maxExpandedHeader))
        plain = qUncompress(packed);
    QTAtomData check;
    check.data = plain.left(8);
    // A refused or failed unpacking leaves plain empty; that fails here even for a stored length
    // of 0, because the type then reads as 0.
    if (plain.size() != qsizetype(stored) || check.uint32At(0) != quint32(plain.size())
        || check.uint32At(4) != fourCC("moov")) {
        setDamage(QString::fromLatin1(QtTexts::headerNotExpanded));
        return Expansion::Failed;
    }
    qCDebug(lcQuickTime).noquote() << QStringLiteral("Header decompressed: %1=%2").arg(stored).arg(plain.size());
    data = plain;
    m_truncated = false;
    // The qualified call rereads only the header; the virtual parse() would start a second walk.
    QTAtomData::parse(0);
    expanded = true;
    return Expansion::Expanded;
}

QByteArray QTAtomContainer::toByteArray()
{
    QByteArray buffer(8, '\0');
    for (QTAtomData *child : std::as_const(children)) {
        child->setPosition(int(buffer.size()));
        buffer.append(child->toByteArray());
    }
    data = buffer;
    m_size = int(qMax<qsizetype>(8, data.size()));
    // The rebuilt header has the 8-byte form, even if a 16-byte one was read.
    m_hasExtendedSize = false;
    setUint32At(0, quint32(m_size));
    setUint32At(4, m_type);
    return data;
}

QTAtomData *QTAtomContainer::find(quint32 type, bool recursive)
{
    if (m_type == type)
        return this;
    for (QTAtomData *child : std::as_const(children)) {
        if (child->type() == type)
            return child;
        if (recursive) {
            if (auto *container = dynamic_cast<QTAtomContainer *>(child)) {
                if (QTAtomData *found = container->find(type, true))
                    return found;
            }
        }
    }
    return nullptr;
}

void QTAtomContainer::appendChild(QTAtomData *child)
{
    child->setParent(this);
    children.append(child);
}

void QTAtomContainer::removeChild(QTAtomData *child)
{
    // An atom that is not a child here keeps its parent.
    if (children.removeOne(child))
        child->setParent(nullptr);
}
