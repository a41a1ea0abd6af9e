#include "hlvconfigviewlist.h"

#include <QDomDocument>

namespace HlvConfigViewList {

QList<QDomElement> childElements(const QDomNode &parent, const char *tag)
{
    const QString name = QString::fromLatin1(tag);
    QList<QDomElement> result;
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.nodeName() == name)
            result.append(n.toElement());
    }
    return result;
}

QDomElement newElement(const FhConfigNode *owner, const char *tag)
{
    QDomDocument doc = owner->node().ownerDocument();
    if (doc.isNull())
        return QDomElement();
    return doc.createElement(QString::fromLatin1(tag));
}

void appendElement(FhConfigNode *owner, const QDomNode &element)
{
    QDomNode parent = owner->node();
    if (parent.isNull() || element.isNull())
        return;
    parent.appendChild(element);
}

void detachElement(FhConfigNode *owner, const QDomNode &element)
{
    QDomNode parent = owner->node();
    if (parent.isNull() || element.isNull() || element.parentNode() != parent)
        return;
    parent.removeChild(element);
}

} // namespace HlvConfigViewList
