/*
 * Holds an atom's size and type as read from the file, plus a parent link that depth() follows to
 * the root; subclasses add the bytes.
 */
#include "qtatom.h"

#include "qtfourcc.h"
#include "quicktimefile.h"

QTAtom::QTAtom(quint32 type)
    : m_type(type)
{
}

QTAtom::~QTAtom() = default;

void QTAtom::setSize(int size)
{
    m_size = size;
}

int QTAtom::readFrom(QuickTimeFile &file, int offset)
{
    const qint64 length = file.bytes().size();
    if (offset >= 0) {
        m_size = int(file.fileUint32At(offset));
        m_type = file.fileUint32At(qint64(offset) + 4);
        // A size of 0 means the atom runs to the end of the file: at offset 16 of 40 bytes it
        // becomes 24.
        if (m_size == 0)
            m_size = int(length - offset);
    } else {
        m_size = int(length - offset);
    }
    return m_size;
}

quint32 QTAtom::type() const
{
    return m_type;
}

int QTAtom::size() const
{
    return m_size;
}

bool QTAtom::hasExtendedSize() const
{
    return m_hasExtendedSize;
}

QString QTAtom::describe() const
{
    return QStringLiteral("%1").arg(fourCCText(type()));
}

int QTAtom::depth() const
{
    int n = 0;
    for (const QTAtom *p = m_parent; p; p = p->m_parent)
        ++n;
    return n;
}
