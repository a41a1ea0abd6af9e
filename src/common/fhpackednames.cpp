/*
 * A name is turned into UTF-8 and appended to one buffer, and its number is its index in the array
 * of start and size entries. A hash table with linear probing leads from the bytes back to that
 * number.
 */
#include "fhpackednames.h"

#include <QHashFunctions>

#include <algorithm>

qint32 FhPackedNames::find(QByteArrayView utf8, size_t hash) const
{
    // Without slots the mask would wrap round to the largest size_t and the first probe would read
    // outside the table.
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_slots[i];
        // A free slot ends the search: names are never removed singly, and at least half the slots
        // stay free, so one is always met.
        if (slot == 0)
            return -1;
        if (bytes(m_names[slot - 1]) == utf8)
            return qint32(slot - 1);
    }
}

qint32 FhPackedNames::find(const QString &name) const
{
    const QByteArray utf8 = name.toUtf8();
    return find(utf8, qHash(QByteArrayView(utf8)));
}

qint32 FhPackedNames::add(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const size_t hash = qHash(QByteArrayView(utf8));
    if (const qint32 found = find(utf8, hash); found >= 0)
        return found;
    // With 64 slots the 32nd name still fits (32 * 2 = 64); the 33rd needs 66 and doubles the
    // table to 128.
    if ((m_names.size() + 1) * 2 > m_slots.size()) {
        std::vector<quint32> table(std::max<size_t>(64, m_slots.size() * 2), 0);
        const size_t mask = table.size() - 1;
        for (size_t n = 0; n < m_names.size(); ++n) {
            size_t i = qHash(bytes(m_names[n])) & mask;
            while (table[i] != 0)
                i = (i + 1) & mask;
            table[i] = quint32(n + 1);
        }
        m_slots.swap(table);
    }
    // The start is the buffer's length before the append, so the entry is made first.
    m_names.push_back({quint32(m_bytes.size()), quint32(utf8.size())});
    m_bytes.append(utf8);
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i] != 0)
        i = (i + 1) & mask;
    m_slots[i] = quint32(m_names.size());
    return qint32(m_names.size() - 1);
}

QString FhPackedNames::name(qint32 number) const
{
    if (number < 0 || size_t(number) >= m_names.size())
        return QString();
    return QString::fromUtf8(bytes(m_names[size_t(number)]));
}

void FhPackedNames::clear()
{
    // Numbers given out earlier are void from here on; the next name added gets 0 again.
    m_bytes = QByteArray();
    m_names = {};
    m_slots = {};
}

qsizetype FhPackedNames::heldBytes() const
{
    return m_bytes.size() + qsizetype(m_names.size() * sizeof(Name) + m_slots.size() * sizeof(quint32));
}
