/*
 * Carries an element of an unrecognised kind through loading and saving by keeping a copy of its
 * XML node. Loading copies the attributes and the nodes other than child elements into a private
 * document and notes where the first child stood. Saving replays that copy into the target node
 * and lets the live children write themselves at the noted place. The position is an index into
 * the kept nodes, so both loops have to count the same nodes.
 */
#include "skinelementunknown.h"

#include "fhxmlwriting.h"
#include "hlvconfigskinelement.h"

#include <QDomElement>

namespace {

const QString elementTag = QStringLiteral("element");

void copyAttributes(const QDomElement &from, QDomElement &to)
{
    for (const QDomAttr &a : FhXmlWriting::attributesOf(from))
        to.setAttribute(a.name(), a.value());
}

} // namespace

SkinElementUnknown::SkinElementUnknown(SkinSPtr skin, const QString &keyword)
    : SkinElement(std::move(skin)), kindKeyword(keyword)
{
}

SkinElementUnknown::~SkinElementUnknown() = default;

void SkinElementUnknown::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // The common keys place it on the canvas, so its children show where
    // they belong; the children are read by the base.
    SkinElement::load(node, archive);
    // A new document drops what an earlier load stored, and leaves alone a copied element that
    // still shares the old one.
    m_stored = QDomDocument();
    const QDomElement source = node->node().toElement();
    QDomElement copy = m_stored.createElement(source.tagName());
    copyAttributes(source, copy);
    m_childrenAt = -1;
    int kept = 0;
    for (QDomNode child = source.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == elementTag) {
            // Set for the first child alone. For the nodes a, b, element, c it becomes 2, and a,
            // b, c are kept.
            if (m_childrenAt < 0)
                m_childrenAt = kept;
            continue;
        }
        // A DOM node belongs to its document, so it is imported, with its whole subtree, before it
        // is appended.
        copy.appendChild(m_stored.importNode(child, true));
        ++kept;
    }
    m_stored.appendChild(copy);
}

void SkinElementUnknown::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    QDomElement target = node->node().toElement();
    QDomDocument document = target.ownerDocument();
    // Attributes and keys come from this copy; the base class's save() is not called.
    const QDomElement stored = m_stored.documentElement();
    copyAttributes(stored, target);
    // The children go back where the file had them among the element's keys.
    ++counter;
    int index = 0;
    for (QDomNode child = stored.firstChild(); !child.isNull(); child = child.nextSibling(), ++index) {
        // Children that were spread among the keys come out together at the position of the first
        // one.
        if (index == m_childrenAt)
            saveChildren(node, archive, counter);
        target.appendChild(document.importNode(child, true));
    }
    // Covers a file that had no children, where some may have been added since, and one whose
    // first child came after the last kept node; the loop reaches neither position.
    if (m_childrenAt < 0 || m_childrenAt >= index)
        saveChildren(node, archive, counter);
}

void SkinElementUnknown::saveChildren(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    for (const SkinElementSPtr &child : std::as_const(children))
        child->save(node->addElement(), archive, counter);
}
