#pragma once
// Where a colour scheme writes its new colours. The skin editor's controller
// makes every write an undo step of its document; SkinDirectColorWriter
// (output generation, console mode) changes the skin at once, as those
// steps do when they run, and keeps no history.

#include "skinelement.h"
#include "skinpropertyids.h"

#include <QString>

class SkinModel2;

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

// Ownership: the document must outlive the writer.
class SkinDirectColorWriter : public SkinColorWriter
{
public:
    explicit SkinDirectColorWriter(SkinModel2 &document);

    void beginColorEdits(const QString &) override {}
    void endColorEdits() override {}
    void writeElementProperty(const SkinElementSPtr &element, const SkinElementSPtr &carrier,
                              SkinPropertyIds::PropertiesElements property) override;
    void writeLogicBlock(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block) override;

private:
    SkinModel2 &m_document;
};
