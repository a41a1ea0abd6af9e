/*
 * Gathers the ids of a tree once, then answers exact lookups from a set and pattern lookups by
 * scanning the list, remembering each pattern's answer.
 */
#include "skinidindex.h"

#include <QRegularExpression>

SkinIdIndex::SkinIdIndex(const SkinElementSPtr &root)
{
    if (root)
        root->collectIds(m_ids);
    m_exact = QSet<QString>(m_ids.cbegin(), m_ids.cend());
}

bool SkinIdIndex::exists(const QString &id) const
{
    if (m_exact.contains(id))
        return true;
    if (!id.startsWith(QLatin1Char('#')) && !id.startsWith(QLatin1Char('%')))
        return false;
    const auto cached = m_patterns.constFind(id);
    if (cached != m_patterns.constEnd())
        return cached.value();
    bool found = false;
    // The match is unanchored: "#btn" finds "my_btn_2", and "#" alone finds the first id there is.
    const QRegularExpression expression(id.mid(1));
    if (expression.isValid()) {
        for (const QString &candidate : m_ids) {
            if (expression.match(candidate).hasMatch()) {
                found = true;
                break;
            }
        }
    }
    m_patterns.insert(id, found);
    return found;
}
