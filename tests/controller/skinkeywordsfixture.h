#pragma once
// The skin keyword tables that custom property views read, registered for
// tests the way the skin library registers its own.

#include "fhenumtables.h"

#include <QStringList>

namespace SkinKeywordsFixture {

inline QStringList table(SkinKeywordTable t)
{
    if (t == SkinKeywordTable::SkinVariablePropertyType)
        return {QStringLiteral("userdata"), QStringLiteral("hotspot"), QStringLiteral("animation"),
                QStringLiteral("none")};
    if (t == SkinKeywordTable::SkinVariableType)
        return {QStringLiteral("text"), QStringLiteral("number"), QStringLiteral("boolean"), QStringLiteral("hotspot")};
    return {};
}

inline void registerSkinKeywords()
{
    SkinKeywordProvider provider;
    provider.keyword = [](SkinKeywordTable t, int value) { return table(t).value(value); };
    provider.value = [](SkinKeywordTable t, const QString &keyword, int fallback) {
        const qsizetype index = table(t).indexOf(keyword);
        return index < 0 ? fallback : int(index);
    };
    setSkinKeywordProvider(provider);
}

} // namespace SkinKeywordsFixture
