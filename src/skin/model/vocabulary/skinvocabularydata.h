#pragma once
// The literal tables behind SkinVocabulary, shared by its three source files.
// Entries of a table are sorted by value; a value may appear twice only in the
// action types, where the spelling that is written comes second.

#include "skinvocabulary.h"

#include <QtGlobal>

namespace SkinVocabularyData {

struct Entry {
    int value;
    const char *keyword;    // nullptr: no keyword
    const char *name;       // nullptr: no display name; otherwise its source text
    bool untranslated = false;
};

struct Table {
    const char *context;    // translation context of the display names
    const Entry *entries;
    qsizetype count;
    bool untranslated = false;
};

template<qsizetype N>
constexpr Table table(const char *context, const Entry (&entries)[N], bool untranslated = false)
{
    return Table{context, entries, N, untranslated};
}

extern const Table actionType, actionSource, modifierType, modifierSource, variableType,
    variablePropertyType, variableOperation, easingFunction;
extern const Table logicProperty, logicTrigger, logicComparison, logicOperator,
    operatingSystem, browser, browserTheme;

} // namespace SkinVocabularyData
