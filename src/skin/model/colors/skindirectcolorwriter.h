#pragma once
// The colour writer of output generation and console mode: it changes the skin
// at once, as the editor's undo steps do when they run, and keeps no history.

#include "skincolorwriter.h"
#include "skinelement.h"
#include "skinpropertyids.h"

#include <QString>

class SkinModel2;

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
