#pragma once
// The edit and fill of a value given once or per side or corner: one
// split-values widget for three properties (single value, split flag, list).

#include "skinelement.h"
#include "splitvalueswidget.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <functional>
#include <type_traits>

namespace SkinPropertiesSplit {

template <typename V>
V valueOf(const QVariant &v)
{
    return v.value<V>();
}

// Sends what the widget holds and the active element does not: the single
// value, the mode and the whole list of four, each its own modification.
template <typename K, typename V>
void edit(SplitValuesWidget *w, const SkinElementSPtr &active, const SkinSPtr &skin, V K::*single, bool K::*flag,
          QList<V> K::*list, int singleId, int flagId, int listId,
          const std::function<void(const SkinElementSPtr &, int)> &send)
{
    auto *a = dynamic_cast<K *>(active.data());
    if (!a)
        return;
    const V value = valueOf<V>(w->singleValue());
    if (!(value == a->*single)) {
        auto *c = new K(skin);
        c->*single = value;
        send(SkinElementSPtr(c), singleId);
    }
    if (a->*flag != w->isSplit()) {
        auto *c = new K(skin);
        c->*flag = w->isSplit();
        send(SkinElementSPtr(c), flagId);
    }
    QList<V> values;
    bool differs = false;
    for (int i = 0; i < 4; ++i) {
        values << valueOf<V>(w->splitValue(i));
        if (i >= (a->*list).size() || !(values[i] == (a->*list)[i]))
            differs = true;
    }
    if (differs) {
        auto *c = new K(skin);
        c->*list = values;
        send(SkinElementSPtr(c), listId);
    }
}

// Shows the first element's values; a single value or a position the
// selected elements of class K disagree on is left empty.
template <typename K, typename V>
void fill(SplitValuesWidget *w, const QList<SkinElementSPtr> &elements, V K::*single, bool K::*flag,
          QList<V> K::*list)
{
    const auto *first = dynamic_cast<const K *>(elements.value(0).data());
    const V value = first ? first->*single : V();
    const bool split = first ? first->*flag : false;
    QList<V> values = first ? first->*list : QList<V>();
    while (values.size() < 4)
        values << V();
    bool singleSame = true;
    QSet<int> mixed;
    for (const SkinElementSPtr &e : elements) {
        const auto *k = dynamic_cast<const K *>(e.data());
        if (!k || k == first)
            continue;
        if (!(k->*single == value))
            singleSame = false;
        for (int i = 0; i < 4; ++i) {
            if (!(i < (k->*list).size() && (k->*list)[i] == values[i]))
                mixed.insert(i);
        }
    }
    if (singleSame)
        w->setSingleValue(QVariant::fromValue(value));
    else
        w->clearSingleValue();
    w->setValueMode(split);
    if constexpr (std::is_same_v<V, QColor>)
        w->setSplitColors(values);
    else
        w->setSplitValues(values);
    for (int i : std::as_const(mixed))
        w->clearSplitValue(i);
}

} // namespace SkinPropertiesSplit
