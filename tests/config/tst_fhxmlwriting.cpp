// The stable XML writer: the layout and escaping are the DOM's own, attributes
// come out in name order whatever order they were set in, and the text reads
// back to the same values.

#include "fhxmlreading.h"
#include "fhxmlwriting.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// A failed parse only logs a warning, and the document is returned anyway. Callers therefore have
// to notice it themselves, either through a null document element or through values that compare
// unequal.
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
        // Each row goes through both the writer under test and QDomDocument::toString(), so no
        // expected text is spelled out here. The indent is passed on unchanged: 0 still breaks
        // lines but adds no spaces, while -1 adds neither breaks nor spaces.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("indent");
        // One tree covers the three cases that lay out differently: elements holding only
        // elements, an element holding only text, and text beside an element. White space added in
        // the last case would become part of the value.
        const QString nested = QStringLiteral("<a><b x=\"1\"><c/><d>text</d></b><e>mixed <f/> tail</e></a>");
        QTest::newRow("nested-indent-2") << nested << 2;
        QTest::newRow("nested-indent-4") << nested << 4;
        QTest::newRow("nested-indent-0") << nested << 0;
        QTest::newRow("nested-no-breaks") << nested << -1;
        QTest::newRow("comments-at-depth")
            << QStringLiteral("<a><!--top--><b><!--inner--><c/><!-- spaced --></b>t<!--after-text--></a>") << 2;
        // The marker "]]>" cannot stand inside a CDATA section, so the input splits it. The first
        // section ends with "]]" and the second holds only ">".
        QTest::newRow("cdata-and-instruction")
            << QStringLiteral("<?xml version=\"1.0\"?><a><![CDATA[x <y> ]]]]><![CDATA[>]]><?pi data?><b/></a>") << 1;
        // The line feed, tab and carriage return are given as references because XML turns such
        // raw characters in an attribute into spaces when it is read. The writer has to produce
        // references again to match.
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
        // Without this check a fixture that failed to parse would have both writers agree on an
        // empty document, and the row would pass without testing anything.
        QVERIFY(!document.documentElement().isNull());
        QCOMPARE(FhXmlWriting::toString(document, indent), document.toString(indent));
        QCOMPARE(FhXmlWriting::toUtf8(document, indent), FhXmlWriting::toString(document, indent).toUtf8());
    }

    void attributesInNameOrder()
    {
        // The names are deliberately out of order, and each attribute's value is the length of its
        // name, such as 5 for "width" and 12 for "stroke-width". A value attached to the wrong
        // name would show in the expected text.
        const QStringList names{QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("fill"),
                                QStringLiteral("stroke-width"), QStringLiteral("viewBox"), QStringLiteral("a")};
        QStringList texts;
        // The first round sets the attributes in list order and the second in reverse. Both texts
        // must be equal, and the first is then checked against the literal, so a stable but
        // unsorted order fails as well.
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
        // The value combines line feed, tab, carriage return, quotes, markup and "]]>" in one
        // attribute. The line end characters survive only if they are written as references.
        const QString awkward = QStringLiteral("line one\nline\ttwo \"quoted\" <b> & ]]> \r end");
        root.setAttribute(QStringLiteral("title"), awkward);
        root.setAttribute(QStringLiteral("id"), QStringLiteral("node1"));
        const QString text = QStringLiteral("text <b> & \"q\" ]]> end");
        root.appendChild(document.createTextNode(text));
        // This reads back through the DOM's own parser rather than FhXmlReading, so the written
        // text has to be understood by a plain XML reader too.
        const QDomDocument back = parsed(FhXmlWriting::toString(document, 2));
        QCOMPARE(back.documentElement().attribute(QStringLiteral("title")), awkward);
        QCOMPARE(back.documentElement().attribute(QStringLiteral("id")), QStringLiteral("node1"));
        QCOMPARE(back.documentElement().text(), text);
    }


    // A character XML 1.0 cannot hold, even as a reference, would make the
    // file unreadable for good: it is written as U+FFFD and counted once.
    void unwritableCharacters_data()
    {
        // The value is what goes into the document and expected is what must be read from it. The
        // last column counts replaced UTF-16 units, so it is 0 exactly in the rows where expected
        // equals value.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("inAttribute");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("replaced");
        const QString r(QChar(0xFFFD));
        QTest::newRow("bell-in-id") << QStringLiteral("ctl\aid") << true << (QStringLiteral("ctl") + r + "id") << 1;
        QTest::newRow("form-feed-in-text") << QStringLiteral("page\fbreak") << false << (QStringLiteral("page") + r + "break") << 1;
        // The explicit length of 5 is needed because fromUtf16() would otherwise stop at the NUL
        // and leave only "a". Two of the five units, the NUL and the escape, are replaced.
        QTest::newRow("nul-and-escape") << QString::fromUtf16(u"a\u0000b\u001bc", 5) << false << (QStringLiteral("a") + r + "b" + r + "c") << 2;
        QTest::newRow("vertical-tab-in-attribute") << QStringLiteral("\v") << true << r << 1;
        QTest::newRow("lone-high-surrogate") << (QStringLiteral("x") + QChar(0xD83D) + "y") << false << (QStringLiteral("x") + r + "y") << 1;
        QTest::newRow("lone-low-surrogate-in-attribute") << (QChar(0xDE00) + QStringLiteral("y")) << true << (r + "y") << 1;
        // A low surrogate followed by a high one does not form a pair, so each half is replaced
        // and counted by itself. The same two units in the right order make the emoji of the row
        // "pair-kept", which stays as it is.
        QTest::newRow("reversed-pair") << (QString(QChar(0xDE00)) + QChar(0xD83D)) << false << (r + r) << 2;
        QTest::newRow("u-fffe-and-ffff") << (QString(QChar(0xFFFE)) + QChar(0xFFFF)) << true << (r + r) << 2;
        const QString emoji = QString::fromUtf16(u"\U0001F600");
        QTest::newRow("pair-kept") << emoji << false << emoji << 0;
        // XML 1.0 excludes U+FFFE and U+FFFF but allows everything from U+10000 to U+10FFFF. This
        // noncharacter is therefore kept although it ends in FFFE.
        const QString plane1 = QString::fromUcs4(U"\U0001FFFE");
        QTest::newRow("plane-one-noncharacter-kept") << plane1 << true << plane1 << 0;
        // These controls, direction marks and the byte order mark are all within XML's character
        // range. Replacing them would lose data that a reader accepts.
        const QString kept = QString::fromUtf16(u"\u0085\u009f\u007f\u200e\u202e\u2066\ufeff");
        QTest::newRow("c1-del-bidi-kept-in-text") << kept << false << kept << 0;
        QTest::newRow("c1-del-bidi-kept-in-attribute") << kept << true << kept << 0;
        QTest::newRow("tab-lf-cr-kept-in-attribute") << QStringLiteral("a\tb\nc\rd") << true << QStringLiteral("a\tb\nc\rd") << 0;
        // A raw carriage return in text is folded into a line feed by any XML reader, so getting
        // it back needs a character reference. Text that is white space alone is treated
        // differently, see the row "carriage-return-alone".
        QTest::newRow("cr-kept-in-text") << QStringLiteral("a\r\nb\r") << false << QStringLiteral("a\r\nb\r") << 0;
    }

    void unwritableCharacters()
    {
        QFETCH(QString, value);
        QFETCH(bool, inAttribute);
        QFETCH(QString, expected);
        QFETCH(int, replaced);
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("skin"));
        document.appendChild(root);
        QDomElement e = document.createElement(QStringLiteral("element"));
        root.appendChild(e);
        if (inAttribute)
            e.setAttribute(QStringLiteral("id"), value);
        else
            e.appendChild(document.createTextNode(value));
        FhXmlWriting::Report report;
        const QByteArray text = FhXmlWriting::toUtf8(document, 2, &report);
        QDomDocument back;
        FhXmlReadError error;
        QVERIFY2(FhXmlReading::parse(back, text, &error), qPrintable(FhXmlReading::errorLine(error)));
        const QDomElement read = back.documentElement().firstChildElement();
        // Reading the value back through the program's own reader shows what a later load would
        // see. The checks below tie that result to holdable() and holdsUnwritable(), which must
        // give the same answer for the bare string without any document.
        QCOMPARE(inAttribute ? read.attribute(QStringLiteral("id")) : read.text(), expected);
        QCOMPARE(report.replaced, qsizetype(replaced));
        QCOMPARE(FhXmlWriting::holdable(value), expected);
        QCOMPARE(FhXmlWriting::holdsUnwritable(value), replaced > 0);
        // The same text without a report: the road of every other writer.
        QCOMPARE(FhXmlWriting::toString(document, 2).toUtf8(), text);
    }

    // Text the reader would drop or fold reads back; and what reads back
    // writes as it was written, so a round trip leaves the file as it was.
    void textReadsBackAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("cdata");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one-space") << QStringLiteral(" ") << false << QStringLiteral(" ");
        QTest::newRow("tab-and-line-feed") << QStringLiteral("\t\n ") << false << QStringLiteral("\t\n ");
        // White space alone comes back with its line ends folded: "\r\n" becomes one "\n" and the
        // last "\r" another, which gives "\n\n".
        QTest::newRow("carriage-return-alone") << QStringLiteral("\r\n\r") << false << QStringLiteral("\n\n");
        // The reader drops text of Unicode's white space, not XML's alone.
        QTest::newRow("no-break-space") << QString(QChar(0xA0)) << false << QString(QChar(0xA0));
        QTest::newRow("line-separator-and-ideographic-space")
            << (QString(QChar(0x2028)) + QChar(0x3000)) << false << (QString(QChar(0x2028)) + QChar(0x3000));
        QTest::newRow("next-line") << QString(QChar(0x85)) << false << QString(QChar(0x85));
        QTest::newRow("empty-text") << QString() << false << QString();
        QTest::newRow("empty-section") << QString() << true << QString();
        // The value contains the section's own end marker twice, once at the very end. It cannot
        // be written as one section, yet the element's text must come back whole.
        QTest::newRow("section-with-end-marker") << QStringLiteral("a]]>b]]>") << true << QStringLiteral("a]]>b]]>");
        // References are not recognised inside a CDATA section, and a raw carriage return there
        // would be read as a line feed. The value can only survive if that character is written
        // outside a section.
        QTest::newRow("section-with-carriage-return") << QStringLiteral("a\rb") << true << QStringLiteral("a\rb");
        QTest::newRow("section-of-spaces") << QStringLiteral("  ") << true << QStringLiteral("  ");
    }

    void textReadsBackAsWritten()
    {
        QFETCH(QString, value);
        QFETCH(bool, cdata);
        QFETCH(QString, expected);
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("project"));
        document.appendChild(root);
        QDomElement e = document.createElement(QStringLiteral("title"));
        root.appendChild(e);
        e.appendChild(cdata ? QDomNode(document.createCDATASection(value)) : QDomNode(document.createTextNode(value)));
        // A sibling after the tested element shows that its text, whatever it holds, neither
        // swallows the next element nor leaves the tree misplaced.
        root.appendChild(document.createElement(QStringLiteral("after")));
        const QString text = FhXmlWriting::toString(document, 2);
        QDomDocument back;
        QVERIFY(FhXmlReading::parse(back, text));
        const QDomElement read = back.documentElement().firstChildElement();
        QCOMPARE(read.text(), expected);
        QCOMPARE(read.nextSiblingElement().tagName(), QStringLiteral("after"));
        QCOMPARE(FhXmlWriting::toString(back, 2), text);
        // An empty text or section leaves nothing to write, so the element collapses to its short
        // form instead of an opening and closing tag.
        if (expected.isEmpty())
            QCOMPARE(text, QStringLiteral("<project>\n  <title/>\n  <after/>\n</project>\n"));
    }

    // A comment or instruction cannot hold its own end marker, nor a
    // double hyphen: the text parses whatever the value.
    void commentsAndInstructionsParse_data()
    {
        QTest::addColumn<QString>("value");
        // XML forbids "--" inside a comment, and "?>" would end an instruction early. The values
        // may therefore be changed on writing, which is why the test asks only for text that
        // parses and is stable when written again, not for equal values.
        QTest::newRow("double-hyphen") << QStringLiteral("a--b---c");
        QTest::newRow("end-marker") << QStringLiteral("x-->y?>z");
        QTest::newRow("control") << QStringLiteral("\a\r");
    }

    void commentsAndInstructionsParse()
    {
        QFETCH(QString, value);
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("tour"));
        document.appendChild(root);
        root.appendChild(document.createComment(value));
        root.appendChild(document.createProcessingInstruction(QStringLiteral("pi"), value));
        const QString text = FhXmlWriting::toString(document, 2);
        QDomDocument back;
        QVERIFY2(FhXmlReading::parse(back, text), qPrintable(text));
        QCOMPARE(FhXmlWriting::toString(back, 2), text);
    }

    // Past a handful, attributes are found through the DOM's own text of the
    // element, not item(i) (a step per attribute before it): every one is
    // found, with its value, quotes and markup in it too.
    void manyAttributes_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("few") << 3;
        QTest::newRow("just-past-the-direct-walk") << 33;
        QTest::newRow("thousands") << 2000;
    }

    void manyAttributes()
    {
        QFETCH(int, count);
        QDomDocument document;
        QDomElement e = document.createElement(QStringLiteral("element"));
        document.appendChild(e);
        // The child puts further markup inside the element, which must not disturb the search for
        // the element's own attributes.
        e.appendChild(document.createElement(QStringLiteral("child")));
        QMap<QString, QString> expected;
        for (int i = 0; i < count; ++i) {
            // Padding to five digits makes name order the same as number order. "a00000" is thus
            // the smallest key, and expected.first() below is its value.
            const QString name = QStringLiteral("a%1").arg(i, 5, 10, QLatin1Char('0'));
            // For 0 the value is "q" in quotes, then <0> & ' = and one more quote. It contains the
            // characters that delimit attributes and tags, so a search through text that took them
            // literally would cut it short.
            const QString value = QStringLiteral("\"q\" <%1> & ' = \"").arg(i);
            e.setAttribute(name, value);
            expected.insert(name, value);
        }
        QMap<QString, QString> found;
        for (const QDomAttr &a : FhXmlWriting::attributesOf(e))
            found.insert(a.name(), a.value());
        QCOMPARE(found, expected);
        QDomDocument back;
        QVERIFY(FhXmlReading::parse(back, FhXmlWriting::toString(document, -1)));
        QCOMPARE(back.documentElement().attributes().count(), count);
        QCOMPARE(back.documentElement().attribute(QStringLiteral("a00000")), expected.first());
        QCOMPARE(FhXmlWriting::toString(back, 2), FhXmlWriting::toString(document, 2));
    }
};

QTEST_GUILESS_MAIN(tst_FhXmlWriting)
#include "tst_fhxmlwriting.moc"
