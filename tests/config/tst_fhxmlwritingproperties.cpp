// What the writer writes, the program's reader reads: generated trees of
// elements, attributes, text, CDATA sections and comments whose values run
// over all of Unicode parse, read back with every value as the writer says it
// holds it, and write again to the same text.

#include "fhxmlreading.h"
#include "fhxmlwriting.h"
#include "propertycheck.h"

#include <QDomDocument>
#include <QtTest>

#include <vector>

namespace {

struct Node
{
    enum Kind { Element, Text, CData, Comment };
    int kind = Element;
    QString name;  // an element's tag
    QString value; // a text's, section's or comment's value
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<Node> children;
};

void showValue(const Node &node, std::ostream &os)
{
    switch (node.kind) {
    case Node::Element:
        os << '<' << node.name.toStdString();
        for (const auto &[name, value] : node.attributes)
            os << ' ' << name.toStdString() << '=' << PropertyCheck::shown(value);
        os << '>';
        for (const Node &child : node.children)
            showValue(child, os);
        os << "</" << node.name.toStdString() << '>';
        break;
    case Node::Text:
        os << "text" << PropertyCheck::shown(node.value);
        break;
    case Node::CData:
        os << "cdata" << PropertyCheck::shown(node.value);
        break;
    default:
        os << "comment" << PropertyCheck::shown(node.value);
    }
}

rc::Gen<Node> anyNode(int depth)
{
    using namespace rc;
    return gen::exec([depth] {
        Node node;
        node.kind = depth <= 0 ? *gen::inRange(1, 4) : *gen::weightedElement<int>({{3, 0}, {3, 1}, {1, 2}, {1, 3}});
        if (node.kind != Node::Element) {
            node.value = *PropertyCheck::anyText();
            return node;
        }
        node.name = *gen::element(QStringLiteral("a"), QStringLiteral("title"), QStringLiteral("x:y"));
        const int attributes = *gen::inRange(0, 4);
        for (int i = 0; i < attributes; ++i)
            node.attributes.emplace_back(QStringLiteral("n%1").arg(i), *PropertyCheck::anyText());
        const int children = *gen::inRange(0, 4);
        for (int i = 0; i < children; ++i)
            node.children.push_back(*anyNode(depth - 1));
        return node;
    });
}

QDomNode built(QDomDocument &document, const Node &node)
{
    switch (node.kind) {
    case Node::Text:
        return document.createTextNode(node.value);
    case Node::CData:
        return document.createCDATASection(node.value);
    case Node::Comment:
        return document.createComment(node.value);
    default:
        break;
    }
    QDomElement element = document.createElement(node.name);
    for (const auto &[name, value] : node.attributes)
        element.setAttribute(name, value);
    for (const Node &child : node.children)
        element.appendChild(built(document, child));
    return element;
}

// What a model reads of an element: its tag, its attributes and its text
// (the direct text and sections, one after the other), then its elements.
struct Read
{
    QString name;
    QMap<QString, QString> attributes;
    QString text;
    QList<Read> children;
    bool operator==(const Read &) const = default;
};

// As the writer promises to hold the generated node: XML's unwritable
// characters as U+FFFD, and white space alone with its line ends as the
// reader makes of them (heldText()).
Read promised(const Node &node)
{
    Read read{node.name, {}, {}, {}};
    for (const auto &[name, value] : node.attributes)
        read.attributes.insert(name, FhXmlWriting::holdable(value));
    for (const Node &child : node.children) {
        if (child.kind == Node::Element) {
            read.children.append(promised(child));
        } else if (child.kind == Node::Text || child.kind == Node::CData) {
            read.text += FhXmlWriting::heldText(child.value);
        }
    }
    return read;
}

qsizetype unwritable(const Node &node)
{
    qsizetype count = 0;
    FhXmlWriting::holdable(node.value, &count);
    for (const auto &[name, value] : node.attributes)
        FhXmlWriting::holdable(value, &count);
    for (const Node &child : node.children)
        count += unwritable(child);
    return count;
}

Read readBack(const QDomElement &element)
{
    Read read{element.tagName(), {}, {}, {}};
    const QList<QDomAttr> attributes = FhXmlWriting::attributesOf(element);
    for (const QDomAttr &a : attributes)
        read.attributes.insert(a.name(), a.value());
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            read.children.append(readBack(child.toElement()));
        else if (child.isText() || child.isCDATASection())
            read.text += child.nodeValue();
    }
    return read;
}

} // namespace

class tst_FhXmlWritingProperties : public QObject
{
    Q_OBJECT
private slots:
    void writtenReadsBackAsHeld()
    {
        const bool held = PropertyCheck::check("written documents read back as held", 300, [] {
            const Node root = *rc::gen::map(anyNode(3), [](Node n) {
                n.kind = Node::Element;
                n.value.clear();
                if (n.name.isEmpty())
                    n.name = QStringLiteral("root");
                return n;
            });
            QDomDocument document;
            document.appendChild(built(document, root));
            for (const int indent : {2, -1}) {
                FhXmlWriting::Report report;
                const QByteArray text = FhXmlWriting::toUtf8(document, indent, &report);
                QDomDocument back;
                FhXmlReadError error;
                RC_ASSERT(FhXmlReading::parse(back, text, &error));
                RC_ASSERT(readBack(back.documentElement()) == promised(root));
                // Read back, it writes as it was written, and has nothing more to replace.
                FhXmlWriting::Report again;
                RC_ASSERT(FhXmlWriting::toUtf8(back, indent, &again) == text);
                RC_ASSERT(again.replaced == 0);
                // Each character replaced is counted once.
                RC_ASSERT(report.replaced == unwritable(root));
            }
        });
        QVERIFY(held);
    }
};

QTEST_GUILESS_MAIN(tst_FhXmlWritingProperties)
#include "tst_fhxmlwritingproperties.moc"
