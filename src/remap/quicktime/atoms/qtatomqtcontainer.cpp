/*
 * Builds a tree of QT atoms from bytes and writes it back. The child count in the header, not the
 * end of the bytes, drives the walk in parse(); a child gets a copy of its slice and parses
 * itself, and its damage is handed up. The count lives only in the header bytes, so after
 * appendChild() it is out of date until toByteArray() writes it anew.
 */
#include "qtatomqtcontainer.h"

#include "qtatomfactory.h"
#include "qtfourcc.h"
#include "qtlog.h"
#include "qttexts.h"
#include "quicktimefile.h"

QTAtomQTContainer::QTAtomQTContainer(quint32 type)
    : QTAtomQT(type, 20)
{
}

QTAtomQTContainer::~QTAtomQTContainer()
{
    qDeleteAll(children);
}

int QTAtomQTContainer::readFrom(QuickTimeFile &file, int offset)
{
    const QByteArray &bytes = file.bytes();
    const qint64 declared = file.fileUint32At(offset);
    const qint64 available = offset < 0 ? 0 : qMax<qint64>(0, bytes.size() - offset);
    m_truncated = declared > available;
    // Unlike in the classic readFrom(), a size of 0 does not mean up to the end: it leaves data
    // empty, and parse() then reads zeros and finds no children.
    data = offset < 0 ? QByteArray() : bytes.mid(offset, int(qMin(declared, available)));
    parse(0);
    return m_size;
}

void QTAtomQTContainer::parse(int offset)
{
    QTAtomQT::parse(offset);
    if (depth() > QtLimits::maxDepth) {
        setDamage(QString::fromLatin1(QtTexts::atomsTooDeep).arg(QtLimits::maxDepth));
        return;
    }
    const int count = uint16At(offset + 14);
    // Children stay inside the container's own size and its bytes.
    qint64 end = data.size();
    // A size under 20, or one that turned negative as an int, sets no limit; the bytes held then
    // do.
    if (m_size >= 20)
        end = qMin<qint64>(end, qint64(offset) + quint32(m_size));
    qint64 position = qint64(offset) + 20;
    for (int i = 0; i < count; ++i) {
        // With end at 60 and two children announced, a first one of 30 bytes fills 20 to 50; the
        // second would need its header up to 70, so the count is refused.
        if (position + 20 > end) {
            setDamage(QString::fromLatin1(QtTexts::childCountPastParent).arg(fourCCText(m_type)).arg(count));
            return;
        }
        const int at = int(position);
        const quint32 size = uint32At(at);
        const quint32 type = uint32At(at + 4);
        qCDebug(lcQuickTime).noquote() << QStringLiteral("QTSize: %1 typ %2").arg(size).arg(fourCCText(type));
        if (size < 20) {
            setDamage(QString::fromLatin1(QtTexts::atomTooSmall).arg(fourCCText(type)).arg(at).arg(size));
            return;
        }
        // Even in a truncated container a cut child is refused here.
        if (position + size > end) {
            setDamage(QString::fromLatin1(QtTexts::atomPastParent).arg(fourCCText(type)).arg(at).arg(size));
            return;
        }
        QTAtomQT *child = QTAtomFactory::createQT(type);
        child->setParent(this);
        child->data = data.mid(at, int(size));
        child->parse(0);
        if (!child->damage().isEmpty()) {
            setDamage(child->damage());
            delete child;
            return;
        }
        qCDebug(lcQuickTime).noquote() << QStringLiteral("Data: ") + child->describe();
        children.append(child);
        position += size;
    }
}

QByteArray QTAtomQTContainer::toByteArray()
{
    // The id must be read before data is replaced below; 0 becomes 1.
    quint32 id = uint32At(8);
    if (id == 0)
        id = 1;
    QByteArray buffer(20, '\0');
    for (QTAtomQT *child : std::as_const(children))
        buffer.append(child->toByteArray());
    data = buffer;
    m_size = int(qMax<qsizetype>(8, data.size()));
    setUint32At(0, quint32(m_size));
    setUint32At(4, m_type);
    setUint32At(8, id);
    const quint16 count = quint16(children.size());
    // Big-endian: 258 children give the bytes 01 02.
    data[14] = char(count >> 8);
    data[15] = char(count & 0xff);
    return data;
}

QTAtomQT *QTAtomQTContainer::find(quint32 type, bool recursive)
{
    for (QTAtomQT *child : std::as_const(children)) {
        if (child->type() == type)
            return child;
        if (recursive) {
            // Only containers have children to search; other atoms fail the cast and are passed
            // over.
            if (auto *container = dynamic_cast<QTAtomQTContainer *>(child)) {
                if (QTAtomQT *found = container->find(type, true))
                    return found;
            }
        }
    }
    return nullptr;
}

void QTAtomQTContainer::appendChild(QTAtomQT *child)
{
    child->setParent(this);
    children.append(child);
}
