#pragma once
// Small DOM fixtures the view tests share: elements parsed from text or built
// with one child, and compact looks at what a view stored. Each fixture owns
// its document, so the element stays valid as long as the fixture lives.

#include <QDomDocument>
#include <QStringList>
#include <QTextStream>
#include <QtGlobal>

#include <memory>

namespace DomFixture {

struct Element
{
    QDomDocument doc;
    QDomElement root;
};

// An element parsed from text, inside its own document.
inline std::unique_ptr<Element> parseElement(const QString &xml)
{
    auto e = std::make_unique<Element>();
    if (!e->doc.setContent(xml))
        qWarning("fixture is not well-formed: %s", qPrintable(xml));
    e->root = e->doc.documentElement();
    return e;
}

// <item> holding <key>text</key>, or nothing when text is null.
inline std::unique_ptr<Element> itemWith(const QString &key, const QString &text)
{
    auto e = std::make_unique<Element>();
    e->root = e->doc.createElement(QStringLiteral("item"));
    e->doc.appendChild(e->root);
    if (!text.isNull()) {
        QDomElement p = e->doc.createElement(key);
        p.appendChild(e->doc.createTextNode(text));
        e->root.appendChild(p);
    }
    return e;
}

// Parses one element from text into doc, which keeps it alive.
inline QDomElement parse(QDomDocument &doc, const QString &xml)
{
    const bool parsed = bool(doc.setContent(xml));
    Q_ASSERT(parsed);
    Q_UNUSED(parsed);
    return doc.documentElement();
}

inline QStringList childTags(const QDomElement &element)
{
    QStringList tags;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

inline int countChildren(const QDomElement &element, const QString &key)
{
    int n = 0;
    for (QDomElement e = element.firstChildElement(key); !e.isNull(); e = e.nextSiblingElement(key))
        ++n;
    return n;
}

// The node as text on one line, without indentation.
inline QString compact(const QDomNode &node)
{
    QString s;
    QTextStream ts(&s);
    node.save(ts, -1);
    return s.trimmed();
}

} // namespace DomFixture
