// The shared XML reading road: hostile shapes are refused before the DOM is
// built, damaged text gets the parser's message and position, and the target
// document is only replaced by a complete parse.

#include "fhxmlreading.h"

#include <QtTest>

namespace {

QString nested(int depth, const QString &separator = QString())
{
    QString text;
    text.reserve(depth * 8);
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("<e>") + separator;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("</e>");
    return text;
}

QString laughs()
{
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n");
    for (int i = 1; i <= 9; ++i) {
        text += QStringLiteral("<!ENTITY lol%1 \"").arg(i);
        for (int j = 0; j < 10; ++j)
            text += i == 1 ? QStringLiteral("&lol;") : QStringLiteral("&lol%1;").arg(i - 1);
        text += QStringLiteral("\">\n");
    }
    return text + QStringLiteral("]>\n<lolz>&lol9;</lolz>\n");
}

} // namespace

class tst_FhXmlReading : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QString>("message"); // the error line, or the root's tag name when it parses
        QTest::newRow("plain-document") << "<a><b x=\"1\"/></a>" << true << "a";
        QTest::newRow("depth-at-limit") << nested(FhXmlReading::maxDepth) << true << "e";
        QTest::newRow("one-level-too-deep-names-its-line")
            << nested(FhXmlReading::maxDepth + 1, QStringLiteral("\n")) << false
            << "Elements nested too deeply (line 257)";
        QTest::newRow("depth-bomb") << nested(200000) << false << "Elements nested too deeply (line 1)";
        QTest::newRow("depth-bomb-never-closed")
            << QStringLiteral("<e>").repeated(200000) << false << "Elements nested too deeply (line 1)";
        // Markup that holds end tags or "/>" without being one must not hide
        // the levels that follow it (left open, so that no later end tag
        // gives the count away).
        const QString tooDeep = QStringLiteral("Elements nested too deeply (line 1)");
        const QString deeper = QStringLiteral("<e>").repeated(FhXmlReading::maxDepth - 1);
        const auto behind = [&deeper](const QString &markup) { return QStringLiteral("<r><r>") + markup + deeper; };
        QTest::newRow("empty-element-one-level-too-deep")
            << nested(FhXmlReading::maxDepth).replace(QStringLiteral("<e></e>"), QStringLiteral("<e><x/></e>"))
            << false << tooDeep;
        QTest::newRow("too-deep-behind-a-comment") << behind(QStringLiteral("<!-- </r></r> -->")) << false << tooDeep;
        QTest::newRow("too-deep-behind-cdata") << behind(QStringLiteral("<![CDATA[</r></r>]]>")) << false << tooDeep;
        QTest::newRow("too-deep-behind-an-instruction") << behind(QStringLiteral("<?pi </r></r> ?>")) << false
                                                        << tooDeep;
        QTest::newRow("too-deep-behind-quoted-empty-tag-ends")
            << QStringLiteral("<r v=\"/>\"><r v='/>'>") + deeper << false << tooDeep;
        QTest::newRow("billion-laughs") << laughs() << false << "Entity declarations are not allowed (line 13)";
        QTest::newRow("external-entity")
            << "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>" << false
            << "Entity declarations are not allowed (line 1)";
        QTest::newRow("doctype-without-entities") << "<!DOCTYPE a><a/>" << true << "a";
        QTest::newRow("undeclared-entity") << "<a>&x;</a>" << false << "(line 1, column";
        QTest::newRow("huge-attribute") << "<a v=\"" + QString(8 << 20, QLatin1Char('x')) + "\"/>" << true << "a";
        QTest::newRow("invalid-utf8-becomes-replacement")
            << QString::fromUtf8("<a>\xff\xfe\xc3</a>") << true << "a";
        QTest::newRow("truncated") << "<a>\n<b>text" << false << "(line 2, column";
        QTest::newRow("empty") << QString() << false << "(line";
        QTest::newRow("text-only") << "just words" << false << "(line 1, column";
        QTest::newRow("two-roots") << "<a/><b/>" << false << "(line 1, column";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(QString, message);
        QDomDocument document;
        document.setContent(QStringLiteral("<kept/>"));
        FhXmlReadError error;
        QCOMPARE(FhXmlReading::parse(document, text, &error), parses);
        if (parses) {
            QCOMPARE(document.documentElement().tagName(), message);
            return;
        }
        const QString line = FhXmlReading::errorLine(error);
        QVERIFY2(line.contains(message), qPrintable(line));
        QVERIFY(!line.contains(QLatin1Char('\n')));
        // A failed parse leaves the caller's document as it was.
        QCOMPARE(document.documentElement().tagName(), QStringLiteral("kept"));
    }

    void attributeValueArrivesWhole()
    {
        QDomDocument document;
        QVERIFY(FhXmlReading::parse(document, "<a v=\"" + QString(1 << 20, QLatin1Char('y')) + "\"/>"));
        QCOMPARE(document.documentElement().attribute(QStringLiteral("v")).size(), 1 << 20);
    }
};

QTEST_GUILESS_MAIN(tst_FhXmlReading)
#include "tst_fhxmlreading.moc"
