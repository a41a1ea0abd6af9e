#pragma once
// An element of a kind this version does not know (a skin from a newer
// version, or one edited by hand). Its node is kept as it was read, without
// its child elements, and written back unchanged; the children are read into
// the tree like any other, so they stay editable and generated. In the tree
// and in generated code it stands as a plain element.

#include "skinelement.h"

#include <QDomDocument>

class SkinElementUnknown : public SkinElement
{
public:
    SkinElementUnknown(SkinSPtr skin, const QString &kindKeyword);
    SkinElementUnknown(const SkinElementUnknown &other) = default;
    ~SkinElementUnknown() override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // The "type" text as the file has it.
    QString kindKeyword;

private:
    void saveChildren(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter);

    QDomDocument m_stored; // the element's own node, child elements left out
    int m_childrenAt = -1; // how many of its other nodes came before the first child; -1 none
};
