#pragma once
// Where a colour scheme writes its new colours. The skin editor's controller
// makes every write an undo step of its document; SkinDirectColorWriter
// changes the skin at once.

#include "skinelement.h"
#include "skinpropertyids.h"

#include <QString>

class SkinColorWriter
{
public:
    virtual ~SkinColorWriter() = default;

    // Everything written between the two is one step named `text`.
    virtual void beginColorEdits(const QString &text) = 0;
    virtual void endColorEdits() = 0;
    // The property of `element` takes the value `carrier` holds.
    virtual void writeElementProperty(const SkinElementSPtr &element, const SkinElementSPtr &carrier,
                                      SkinPropertyIds::PropertiesElements property) = 0;
    // `block` replaces the element's block of the same logic property and goes last.
    virtual void writeLogicBlock(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block) = 0;
};
