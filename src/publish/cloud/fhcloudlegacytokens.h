#pragma once
// FhcloudLegacyTokens: see below; the token store moves them.

#include "fhprogress.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

// Where earlier versions kept the scrambled refresh tokens (of the maker
// account, or with cloud true of the cloud): the application installs the
// reader of its settings; without one there is nothing to move.
struct FhcloudLegacyTokens
{
    std::function<std::optional<QString>(bool cloud)> read;
    std::function<void(bool cloud)> forget;

    static FhcloudLegacyTokens current();
    static void setCurrent(const FhcloudLegacyTokens &tokens);
};
