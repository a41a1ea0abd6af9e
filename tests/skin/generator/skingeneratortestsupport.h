#pragma once
// Shared set-up of the skin generator tests: skins built in memory and one
// generation run the way the output writer runs it.

#include "../model/skintestsupport.h"

#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jsskinelement.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace SkinGenTest {

// A generator over the skin with its scopes and emitters built.
inline std::unique_ptr<JavaScriptSkin> prepared(const SkinSPtr &skin, bool preview = false)
{
    auto generator = std::make_unique<JavaScriptSkin>(skin, QStringLiteral("images"), preview);
    generator->generateFiles();
    return generator;
}

// The whole "skin.js" of the skin, as lines.
inline QStringList script(const SkinSPtr &skin)
{
    auto generator = prepared(skin);
    return generator->generate();
}

// The lines from the first that equals `first` up to and including the next
// that equals `last`; empty when `first` is missing.
inline QStringList block(const QStringList &lines, const QString &first, const QString &last)
{
    const qsizetype from = lines.indexOf(first);
    if (from < 0)
        return {};
    const qsizetype to = lines.indexOf(last, from + 1);
    return lines.mid(from, to < 0 ? -1 : to - from + 1);
}

} // namespace SkinGenTest
