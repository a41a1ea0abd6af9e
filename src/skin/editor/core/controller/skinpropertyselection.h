#pragma once
// The rows the user selected in the property panel's action, modifier and
// variable tables, as the controller's cut, copy and paste read them. The
// panel implements it; the controller only asks and keeps nothing.

#include "skinelement.h"

#include <QList>

class SkinVariable;

class SkinPropertySelection
{
public:
    virtual ~SkinPropertySelection() = default;

    // The active element's actions (modifiers) at the selected rows, in the
    // order of the selected rows; empty when none is selected.
    virtual QList<SkinElementActionSPtr> selectedActions() const = 0;
    virtual QList<SkinElementModifierSPtr> selectedModifiers() const = 0;
    virtual QList<SkinVariable *> selectedVariables() const = 0;
};
