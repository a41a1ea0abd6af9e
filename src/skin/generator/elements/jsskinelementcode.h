#pragma once
// Code elements: a plain node for the skin author's own script, which runs
// once after the whole scope is built, with the author's properties on the
// node. Attached files are handed to the generator for the output.

#include "jsskinelementresizable.h"

class JsSkinElementCode : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    JsCssMap positionCss() const override;
    // The property object, the binding of `el` and the script; registers
    // the attached files (a name that would leave the output folder is
    // skipped with a warning).
    QStringList lateInitCode() const override;
};
