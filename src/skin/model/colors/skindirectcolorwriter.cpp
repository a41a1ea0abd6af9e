/*
 * Applies each colour write to the skin immediately, then asks the document to refresh, with
 * warnings included for logic blocks and for properties that affect them.
 */
#include "skindirectcolorwriter.h"

#include "skinelementlogicblock.h"
#include "skinmodel2.h"
#include "skinpropertyedit.h"

SkinDirectColorWriter::SkinDirectColorWriter(SkinModel2 &document)
    : m_document(document)
{
}

void SkinDirectColorWriter::writeElementProperty(const SkinElementSPtr &element, const SkinElementSPtr &carrier,
                                                 SkinPropertyIds::PropertiesElements property)
{
    if (!element || !carrier)
        return;
    SkinPropertyEdit::apply(property, *carrier, *element, m_document);
    if (SkinPropertyEdit::affectsWarnings(property, *element))
        m_document.refreshWithWarnings();
    else
        m_document.refresh();
}

void SkinDirectColorWriter::writeLogicBlock(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block)
{
    if (!element || !block)
        return;
    // The old block has to go before the append: afterwards the lookup could return the new one,
    // and two blocks would remain for one logic property.
    if (const SkinElementLogicBlockSPtr previous = element->logicBlock(block->logicProperty))
        element->logicBlocks.removeOne(previous);
    element->logicBlocks.append(block);
    m_document.refreshWithWarnings();
}
