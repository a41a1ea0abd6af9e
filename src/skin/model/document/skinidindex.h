#pragma once
// The element ids of one skin at one moment, for answering many id
// questions without walking the tree for each. Used by the document's
// warnings.

#include "skinelement.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class SkinIdIndex
{
public:
    // Every non-empty id of the tree below and including `root`.
    explicit SkinIdIndex(const SkinElementSPtr &root);

    // Exact id first; then, for "#..." and "%...", the rest as a regular
    // expression found anywhere inside an id. Invalid expressions match nothing.
    bool exists(const QString &id) const;

private:
    QStringList m_ids;
    QSet<QString> m_exact;
    // Pattern text to its answer: the tree does not change while an index lives.
    mutable QHash<QString, bool> m_patterns;
};
