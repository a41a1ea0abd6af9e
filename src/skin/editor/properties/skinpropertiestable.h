#pragma once
// The table of the property panel: which section object each class of
// elements has, made once per panel, and which sections and rows (one bit
// each) an element of a class shows; a selection shows what all share.

#include <QList>
#include <QtGlobal>

class SkinProperties;
class SkinPropertiesSection;

namespace SkinPropertiesTable {

// The section objects of the element classes, in the order they are filled.
QList<SkinPropertiesSection *> makeKindSections(SkinProperties *panel);
quint64 sectionMask(int kind);

} // namespace SkinPropertiesTable
