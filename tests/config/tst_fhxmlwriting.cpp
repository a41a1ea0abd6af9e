// The stable XML writer: the layout and escaping are the DOM's own, attributes
// come out in name order whatever order they were set in, and the text reads
// back to the same values.

#include "fhxmlwriting.h"

#include <QDomDocument>
#include <QtTest>

namespace {

QDomDocument parsed(const QString &text)
{
    QDomDocument document;
    if (!document.setContent(text))
        qWarning() << "unreadable test document" << text;
    return document;
}

} // namespace

class tst_FhXmlWriting : public QObject
{
    Q_OBJECT
private slots:
    void layoutMatchesTheDom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("indent");
        const QString nested = QStringLiteral("<a><b x=\"1\"><c/><d>text</d></b><e>mixed <f/> tail</e></a>");
        QTest::newRow("nested-indent-2") << nested << 2;
        QTest::newRow("nested-indent-4") << nested << 4;
        QTest::newRow("nested-indent-0") << nested << 0;
        QTest::newRow("nested-no-breaks") << nested << -1;
        QTest::newRow("comments-at-depth")
            << QStringLiteral("<a><!--top--><b><!--inner--><c/><!-- spaced --></b>t<!--after-text--></a>") << 2;
        QTest::newRow("cdata-and-instruction")
            << QStringLiteral("<?xml version=\"1.0\"?><a><![CDATA[x <y> ]]]]><![CDATA[>]]><?pi data?><b/></a>") << 1;
        QTest::newRow("escaped-attribute")
            << QStringLiteral("<a v=\"&lt;tag&gt; &amp; &quot;q&quot; 'a' ]]&gt; &#xa;&#x9;&#xd;\"/>") << 2;
        QTest::newRow("escaped-text") << QStringLiteral("<a>&lt;b&gt; &amp; \"q\" ]]&gt;</a>") << 2;
        QTest::newRow("colon-names")
            << QStringLiteral("<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#p\"/></svg>") << 1;
    }

    // One attribute per element leaves the DOM no order to choose.
    void layoutMatchesTheDom()
    {
        QFETCH(QString, text);
        QFETCH(int, indent);
        const QDomDocument document = parsed(text);
        QVERIFY(!document.documentElement().isNull());
        QCOMPARE(FhXmlWriting::toString(document, indent), document.toString(indent));
        QCOMPARE(FhXmlWriting::toUtf8(document, indent), FhXmlWriting::toString(document, indent).toUtf8());
    }

    void attributesInNameOrder()
    {
        const QStringList names{QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("fill"),
                                QStringLiteral("stroke-width"), QStringLiteral("viewBox"), QStringLiteral("a")};
        QStringList texts;
        for (int round = 0; round < 2; ++round) {
            QDomDocument document;
            QDomElement e = document.createElement(QStringLiteral("svg"));
            document.appendChild(e);
            QStringList order = names;
            if (round == 1)
                std::reverse(order.begin(), order.end());
            for (const QString &name : std::as_const(order))
                e.setAttribute(name, name.size());
            texts << FhXmlWriting::toString(document, 1);
        }
        QCOMPARE(texts.at(0), texts.at(1));
        QCOMPARE(texts.at(0), QStringLiteral("<svg a=\"1\" fill=\"4\" height=\"6\" stroke-width=\"12\" viewBox=\"7\" "
                                             "width=\"5\"/>\n"));
    }

    void readsBackTheSameValues()
    {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("tour"));
        document.appendChild(root);
        const QString awkward = QStringLiteral("line one\nline\ttwo \"quoted\" <b> & ]]> \r end");
        root.setAttribute(QStringLiteral("title"), awkward);
        root.setAttribute(QStringLiteral("id"), QStringLiteral("node1"));
        const QString text = QStringLiteral("text <b> & \"q\" ]]> end");
        root.appendChild(document.createTextNode(text));
        const QDomDocument back = parsed(FhXmlWriting::toString(document, 2));
        QCOMPARE(back.documentElement().attribute(QStringLiteral("title")), awkward);
        QCOMPARE(back.documentElement().attribute(QStringLiteral("id")), QStringLiteral("node1"));
        QCOMPARE(back.documentElement().text(), text);
    }
};

QTEST_GUILESS_MAIN(tst_FhXmlWriting)
#include "tst_fhxmlwriting.moc"
