/*
 * Builds a hit for a variable or for an element; the other reference stays null.
 */
#include "searchresult.h"

#include "skinvariable.h"

SearchResult::SearchResult(SkinVariable *variable, const QString &label, int kind)
    : label(label)
    , variable(variable)
    , kind(kind)
{
}

SearchResult::SearchResult(SkinElementSPtr element, const QString &label, int kind)
    : label(label)
    , element(std::move(element))
    , kind(kind)
{
}
