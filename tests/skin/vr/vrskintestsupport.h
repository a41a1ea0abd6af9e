#pragma once
// Shared set-up of the VR skin tests: a skin built in memory and the VR
// generator run over it the way the output writer runs it.

#include "../model/skintestsupport.h"

#include "skin.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"
#include "vrskin.h"
#include "vrskinbase.h"

#include <QStringList>

#include <memory>

namespace VrTest {

inline std::unique_ptr<VrSkin> prepared(const SkinSPtr &skin)
{
    auto generator = std::make_unique<VrSkin>(skin, QStringLiteral("images_vr"), false);
    generator->generateFiles();
    return generator;
}

inline QStringList script(const SkinSPtr &skin)
{
    return prepared(skin)->generate();
}

// A sized element of the kind at (x, y) with the given size and anchor.
template<class Kind = SkinElementResizable>
QSharedPointer<Kind> sized(const SkinElementSPtr &parent, int kind, const QString &id, double x, double y, float w, float h, int anchor = 0)
{
    auto e = SkinTest::add<Kind>(parent, kind, id);
    e->x = x;
    e->y = y;
    e->width = w;
    e->height = h;
    e->anchor = anchor;
    return e;
}

// The value of the first line that starts with `head`, after the head and
// without the trailing ";"; empty when no line does. `from` skips lines.
inline QString valueAfter(const QStringList &lines, const QString &head, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        if (t.startsWith(head)) {
            QString v = t.mid(head.size());
            if (v.endsWith(QLatin1Char(';')))
                v.chop(1);
            return v;
        }
    }
    return {};
}

// The lines from the first that starts (trimmed) with `start` for `count` lines.
inline QStringList linesFrom(const QStringList &lines, const QString &start, int count)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().startsWith(start))
            return lines.mid(i, count);
    }
    return {};
}

} // namespace VrTest
