/*
 * Reads size and type from the header of a QT atom, in place of the classic parse.
 */
#include "qtatomqt.h"

#include "qtfourcc.h"
#include "qtlog.h"

QTAtomQT::QTAtomQT(quint32 type, int freshSize)
    : QTAtomData(type, freshSize)
{
}

void QTAtomQT::parse(int offset)
{
    m_size = int(uint32At(offset));
    m_type = uint32At(offset + 4);
    // This header has no 64-bit size form; clearing the flag makes the inherited toByteArray()
    // write a plain 32-bit size.
    m_hasExtendedSize = false;
    qCDebug(lcQuickTime).noquote() << logIndent() + QStringLiteral("QT-Tag: atid%1 ofs %2 size %3 typ %4")
                                                        .arg(uint32At(offset + 8))
                                                        .arg(offset)
                                                        .arg(m_size)
                                                        .arg(fourCCText(m_type));
}
