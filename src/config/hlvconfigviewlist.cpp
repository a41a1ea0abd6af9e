#include "hlvconfigviewlist.h"

#include <QDomDocument>
#include <QHash>

namespace HlvConfigViewList {

QString tagText(const char *tag)
{
    // By the literal's address, the text checked as well should another
    // string have come to lie there; the tags are a few hundred literals, a
    // table grown past that is started anew.
    thread_local QHash<const char *, QString> texts;
    const QLatin1String text(tag);
    auto found = texts.find(tag);
    if (found != texts.end()) {
        if (*found != text)
            *found = QString(text);
        return *found;
    }
    if (texts.size() >= 4096)
        texts.clear();
    return *texts.insert(tag, QString(text));
}

QList<QDomElement> childElements(const QDomNode &parent, const char *tag)
{
    const QString name = tagText(tag);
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
    return doc.createElement(tagText(tag));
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
