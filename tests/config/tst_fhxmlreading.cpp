// The shared XML reading road: hostile shapes are refused before the DOM is
// built, damaged text gets the parser's message and position, and the target
// document is only replaced by a complete parse.

#include "fhxmlreading.h"

#include <QMutex>
#include <QThread>
#include <QtTest>

#include <algorithm>

namespace {

// Writes the start tags first and the end tags after them, so the result is one chain of elements
// `depth` levels deep: nested(2) is "<e><e></e></e>". The separator follows start tags only; a
// newline there puts the nth element on line n of the text, which lets a test tell from the
// reported line which level was refused.
QString nested(int depth, const QString &separator = QString())
{
    QString text;
    // Three characters for a start tag, four for an end tag and one for a separator of a single
    // character make eight per level.
    text.reserve(depth * 8);
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("<e>") + separator;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("</e>");
    return text;
}

// Each entity names the one before it ten times, so lol1 stands for 10 copies of "lol" and lol9
// for 10^9 copies, about three billion characters, out of a text of fourteen short lines. It must
// be refused before anything expands it.
QString laughs()
{
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n");
    for (int i = 1; i <= 9; ++i) {
        text += QStringLiteral("<!ENTITY lol%1 \"").arg(i);
        // The base entity has no number, so the first level refers to &lol; and later ones to the
        // number below their own.
        for (int j = 0; j < 10; ++j)
            text += i == 1 ? QStringLiteral("&lol;") : QStringLiteral("&lol%1;").arg(i - 1);
        text += QStringLiteral("\">\n");
    }
    return text + QStringLiteral("]>\n<lolz>&lol9;</lolz>\n");
}

// A document shaped like a component's: a root whose first child holds a run
// of elements, each carrying markup, then more nodes after it.
QByteArray runOf(int count, const QByteArray &inner, const QByteArray &declaration = "<?xml version='1.0' encoding='utf-8'?>\n",
                 const QByteArray &containerAttributes = QByteArray())
{
    // containerAttributes is pasted directly after the tag name, so a caller has to start it with
    // a space. Pass an empty declaration when something else, such as a DOCTYPE, is put in front,
    // because an XML declaration may only stand at the very start of a text.
    QByteArray text = declaration + "<skin>\n  <elements" + containerAttributes + ">\n";
    for (int i = 0; i < count; ++i)
        text += "    <element id=\"e" + QByteArray::number(i) + "\">" + inner + "</element>\n";
    return text + "  </elements>\n  <variable name=\"v\"/>\n</skin>\n";
}

// A run as runOf() makes it, inside `levels` nested containers of the
// items' own tag, each with a property before what it holds and an action
// after it; `between` follows the middle item.
QByteArray insideContainers(int levels, int count, const QByteArray &inner, const QByteArray &between = QByteArray())
{
    // Containers and items share a tag name and differ only in their ids: "c0", "c1" for
    // containers and "e0", "e1" for items. With two levels the text nests c0, then c1, then the
    // run, then one action and end tag for each container.
    QByteArray open;
    QByteArray close;
    for (int l = 0; l < levels; ++l) {
        open += "    <element id=\"c" + QByteArray::number(l) + "\"><type>container</type>\n";
        close.prepend("    <action type=\"1\"/></element>\n");
    }
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        items += "    <element id=\"e" + QByteArray::number(i) + "\">" + inner + "</element>\n";
        // With 40 items this is true after e20, so whatever is passed as `between` splits the run
        // into two stretches of items of the same tag.
        if (i == count / 2)
            items += between;
    }
    return "<?xml version='1.0' encoding='utf-8'?>\n<skin>\n  <elements>\n" + open + items + close
           + "  </elements>\n  <variable name=\"v\"/>\n</skin>\n";
}

// Puts `odd` just inside the start of item `at`, ahead of its usual content. The item has to
// exist, or the text comes back unchanged and the row tests nothing.
QByteArray withOne(int count, int at, const QByteArray &inner, const QByteArray &odd)
{
    QByteArray text = runOf(count, inner);
    // The closing quote and bracket belong to the mark: without them, a search for e1 would also
    // hit e10 to e19.
    const QByteArray mark = "<element id=\"e" + QByteArray::number(at) + "\">";
    return text.replace(mark, mark + odd);
}

// Notes what parseInParts() hands it, from whichever thread.
class PartRecorder final : public FhXmlPartReader
{
public:
    // Stays at -1 until begin() is called, so a run that never announced its parts can't be
    // mistaken for one that announced none.
    qsizetype count = -1;
    QList<qsizetype> prepared;
    QList<qsizetype> taken;
    QList<QDomDocument> takenParts;
    QList<qsizetype> abandoned;
    // This flag and the two like it start true and are only ever and-ed, so one breach leaves them
    // false for the rest of the run. They also stay true when no part is taken, which is why the
    // test checks the lists as well.
    bool takenAfterPrepared = true;
    bool takenOnTheCaller = true;

    // Where the frame said the parts belong, before the first take.
    QDomElement place;
    QDomNode before;
    // The value -1 means that frame() has not been called yet; take() relies on that to notice a
    // part handed over before its place is known.
    int levels = -1;
    bool framedBeforeTaken = true;

    void begin(qsizetype n) override { count = n; }
    void frame(const QDomElement &at, const QDomNode &next, int down) override
    {
        place = at;
        before = next;
        levels = down;
    }
    void prepare(qsizetype index, const QDomDocument &) override
    {
        // prepare() may run on several threads at once, and in whatever order they finish, so the
        // list is guarded and its order carries no meaning.
        QMutexLocker locked(&m_lock);
        prepared << index;
    }
    void take(qsizetype index, const QDomDocument &part) override
    {
        // Takes the same lock as prepare(), because other parts may still be added to `prepared`
        // while this one is looked up in it.
        QMutexLocker locked(&m_lock);
        takenAfterPrepared = takenAfterPrepared && prepared.contains(index);
        takenOnTheCaller = takenOnTheCaller && QThread::currentThread() == m_caller;
        framedBeforeTaken = framedBeforeTaken && levels >= 0;
        taken << index;
        takenParts << part;
    }
    void abandon(qsizetype index) override { abandoned << index; }

private:
    QMutex m_lock;
    // Set when the recorder is constructed, so it has to be created on the thread that calls
    // parseInParts(), as the test does, for takenOnTheCaller to mean anything.
    QThread *m_caller = QThread::currentThread();
};

// A start tag of count attributes, named and valued by their number.
QString withAttributes(const QString &tag, int count)
{
    // Both places of %1 are filled by the one arg() call, so a count of 2 gives <e a0="0" a1="1">.
    // The names are all different, since a repeated attribute would make the text malformed for
    // another reason. The end tag is left to the caller.
    QString text = QLatin1Char('<') + tag;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" a%1=\"%1\"").arg(i);
    return text + QLatin1Char('>');
}

// Takes its list by value, so the recorded order of the original is kept.
QList<qsizetype> sorted(QList<qsizetype> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

// QtTest runs each private slot as a test and feeds it from the slot of the same name ending in
// _data, once per row. The rows fix the exact wording of the refusals, so changing a message in
// the reader means changing it here too.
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
        // One element per line puts the first forbidden level on line maxDepth + 1; the expected
        // 257 therefore ties this row to a limit of 256 and has to change along with it.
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
        // Two levels, the markup, then maxDepth - 1 more make 257 levels for a limit of 256. If
        // the two end tags inside the markup were counted as real, the tally would reach only 255
        // and the text would slip through.
        const auto behind = [&deeper](const QString &markup) { return QStringLiteral("<r><r>") + markup + deeper; };
        // The start and end tag of <e> meet only at the innermost element, so exactly one place is
        // replaced. It puts <x/> at level 257, which shows that an empty element counts as a level
        // although it opens nothing.
        QTest::newRow("empty-element-one-level-too-deep")
            << nested(FhXmlReading::maxDepth).replace(QStringLiteral("<e></e>"), QStringLiteral("<e><x/></e>"))
            << false << tooDeep;
        QTest::newRow("too-deep-behind-a-comment") << behind(QStringLiteral("<!-- </r></r> -->")) << false << tooDeep;
        QTest::newRow("too-deep-behind-cdata") << behind(QStringLiteral("<![CDATA[</r></r>]]>")) << false << tooDeep;
        QTest::newRow("too-deep-behind-an-instruction") << behind(QStringLiteral("<?pi </r></r> ?>")) << false
                                                        << tooDeep;
        // The "/>" sits inside quoted values, once in each kind of quote. A count that ended the
        // tag there would take both elements for empty ones and lose two levels.
        QTest::newRow("too-deep-behind-quoted-empty-tag-ends")
            << QStringLiteral("<r v=\"/>\"><r v='/>'>") + deeper << false << tooDeep;
        QTest::newRow("billion-laughs") << laughs() << false << "Entity declarations are not allowed (line 13)";
        QTest::newRow("external-entity")
            << "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>" << false
            << "Entity declarations are not allowed (line 1)";
        QTest::newRow("doctype-without-entities") << "<!DOCTYPE a><a/>" << true << "a";
        // Refused by the parser itself, so its message is worded there. The expected text stops
        // after "column" to leave the exact column open.
        QTest::newRow("undeclared-entity") << "<a>&x;</a>" << false << "(line 1, column";
        QTest::newRow("huge-attribute") << "<a v=\"" + QString(8 << 20, QLatin1Char('x')) + "\"/>" << true << "a";
        // The bytes are already turned into replacement characters by fromUtf8(), so the reader is
        // given an ordinary string and has nothing to refuse.
        QTest::newRow("invalid-utf8-becomes-replacement")
            << QString::fromUtf8("<a>\xff\xfe\xc3</a>") << true << "a";
        // The parser compares each attribute with all before it: an element
        // of a hundred thousand costs minutes, and is refused at once.
        const QString tooMany = QStringLiteral("Too many attributes on one element for a text of this size (line 2)");
        QTest::newRow("attribute-bomb") << "<r>\n" + withAttributes(QStringLiteral("e"), 100000) + "</e></r>" << false
                                        << tooMany;
        QTest::newRow("attribute-bomb-behind-a-doctype")
            << "<!DOCTYPE r>\n" + withAttributes(QStringLiteral("r"), 100000) + "</r>" << false << tooMany;
        // chopped(1) drops the closing ">" of the huge tag, so the attributes have to be counted
        // as they come and not only once the tag ends.
        QTest::newRow("attribute-bomb-never-closed") << "<r>\n" + withAttributes(QStringLiteral("e"), 100000).chopped(1)
                                                     << false << tooMany;
        QTest::newRow("thousands-of-attributes-within-the-floor")
            << withAttributes(QStringLiteral("e"), 2000) + "</e>" << true << "e";
        // These are 200000 attributes in all, twice as many as in the refused rows, but only 40 on
        // each element. The limit concerns a single element, not the sum over the text.
        QTest::newRow("dozens-on-every-element")
            << "<r>" + (withAttributes(QStringLiteral("e"), 40) + "</e>").repeated(5000) + "</r>" << true << "r";
        // None of these equals signs belongs to an attribute except the one after v. The 20000
        // start tags in the CDATA section must not count as levels either, as they would pass the
        // depth limit many times over.
        QTest::newRow("equals-signs-in-values-comments-and-sections")
            << "<r v=\"" + QString(100000, QLatin1Char('=')) + "\"><!--" + QString(100000, QLatin1Char('='))
                   + "--><![CDATA[" + QStringLiteral("<x a=b>").repeated(20000) + "]]></r>"
            << true << "r";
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
        // Gives the target something recognisable to lose, so that a failed parse that cleared or
        // half filled it would show.
        document.setContent(QStringLiteral("<kept/>"));
        FhXmlReadError error;
        QCOMPARE(FhXmlReading::parse(document, text, &error), parses);
        if (parses) {
            QCOMPARE(document.documentElement().tagName(), message);
            return;
        }
        const QString line = FhXmlReading::errorLine(error);
        QVERIFY2(line.contains(message), qPrintable(line));
        // The message is meant to be shown as one line, even where the text it complains about has
        // several.
        QVERIFY(!line.contains(QLatin1Char('\n')));
        // A failed parse leaves the caller's document as it was.
        QCOMPARE(document.documentElement().tagName(), QStringLiteral("kept"));
    }

    // What a text offers a paste: read up to its root's second child and
    // refused as parse() refuses; where parse() takes the text, the offer
    // says what its document says.
    void offerReadsUpToTheSecondChild_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("root"); // empty: nothing offered
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("firstTag");
        // The white space around <e/> is not a node, so the root still has a single child.
        // `single` is about nodes of any kind: comments, instructions and words count as well,
        // while firstTag stays empty unless the first node is an element.
        QTest::newRow("one-element-indented") << "<r>\n  <e/>\n</r>" << "r" << true << "e";
        QTest::newRow("declaration-and-comment-before")
            << "<?xml version=\"1.0\"?><!-- x --><r><e><f/></e></r>" << "r" << true << "e";
        QTest::newRow("two-elements") << "<r><e><id>a</id></e><f/></r>" << "r" << false << "e";
        QTest::newRow("element-then-comment") << "<r><e/><!-- c --></r>" << "r" << false << "e";
        QTest::newRow("comment-first") << "<r><!-- c --><e/></r>" << "r" << false << "";
        QTest::newRow("instruction-is-a-node") << "<r><?pi x?></r>" << "r" << true << "";
        // The reference in the middle must not split the words: they are one text node, and so a
        // single child.
        QTest::newRow("words-in-root") << "<r>a &amp; b</r>" << "r" << true << "";
        QTest::newRow("cdata-in-root") << "<r><![CDATA[x]]></r>" << "r" << true << "";
        QTest::newRow("words-then-element") << "<r>a<e/></r>" << "r" << false << "";
        // An empty root is still offered by name, but `single` is false because it has no child at
        // all.
        QTest::newRow("empty-root") << "<r/>" << "r" << false << "";
        QTest::newRow("prefixed-names") << "<x:r xmlns:x=\"u\"><x:e/></x:r>" << "x:r" << true << "x:e";
        QTest::newRow("doctype-without-entities") << "<!DOCTYPE r><r><e/></r>" << "r" << true << "e";
        QTest::newRow("depth-at-limit") << nested(FhXmlReading::maxDepth) << "e" << true << "e";
        // What lies past the second child is not read: the paste judges it.
        QTest::newRow("broken-after-the-second-child") << "<r><a/><b/><c>" << "r" << false << "a";
        QTest::newRow("many-children-never-closed")
            << "<r>" + QStringLiteral("<e/>").repeated(100000) << "r" << false << "e";
        // The value is long enough to need more than one read, so running out of characters in the
        // middle of the first child must not be taken for the end of the text.
        QTest::newRow("first-child-longer-than-a-read")
            << "<r><e v=\"" + QString(100000, QLatin1Char('x')) + "\"/></r>" << "r" << true << "e";
        QTest::newRow("second-child-far-in") << "<r><e>" + QString(100000, QLatin1Char('x')) + "</e><f/><g>" << "r"
                                             << false << "e";
        // Here the text ends before a second child or the root's end tag is seen, so nothing is
        // offered, unlike the broken text above whose second child was reached.
        QTest::newRow("cut-in-the-first-child") << "<r><e><id>a</id>" << "" << false << "";
        QTest::newRow("entities-declared") << "<!DOCTYPE r [<!ENTITY a \"x\">]><r><e/></r>" << "" << false << "";
        QTest::newRow("external-entity")
            << "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>" << "" << false << "";
        QTest::newRow("one-level-too-deep") << nested(FhXmlReading::maxDepth + 1) << "" << false << "";
        QTest::newRow("depth-bomb-never-closed") << QStringLiteral("<e>").repeated(200000) << "" << false << "";
        QTest::newRow("attribute-bomb") << "<r>" + withAttributes(QStringLiteral("e"), 100000) + "</e></r>" << ""
                                        << false << "";
        QTest::newRow("not-xml") << "Welcome" << "" << false << "";
        QTest::newRow("colour") << "#ff00ff00" << "" << false << "";
        QTest::newRow("empty") << "" << "" << false << "";
    }
    void offerReadsUpToTheSecondChild()
    {
        QFETCH(QString, text);
        QFETCH(QString, root);
        QFETCH(bool, single);
        QFETCH(QString, firstTag);
        const FhXmlOffer offer = FhXmlReading::offerOfText(text);
        QCOMPARE(offer.root, root);
        QCOMPARE(offer.single, single);
        QCOMPARE(offer.firstTag, firstTag);
        QDomDocument document;
        // Rows that parse() refuses, such as those broken after the second child, are held only to
        // the expected values above. All others must also agree with the real document.
        if (!FhXmlReading::parse(document, text))
            return;
        const QDomElement read = document.documentElement();
        QCOMPARE(read.tagName(), offer.root);
        QCOMPARE(read.childNodes().count() == 1, offer.single);
        // toElement() on a comment, text or missing node gives a null element with an empty tag
        // name, which matches an offer without a first tag.
        QCOMPARE(read.firstChild().toElement().tagName(), offer.firstTag);
    }

    // A large document read in parts is the document parse() reads, node
    // for node, and is refused where parse() refuses it, with its words.
    void partsReadAsTheWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("message"); // empty when it parses
        QTest::addColumn<int>("levels"); // how far down the chain of single containers the parts belong
        const QByteArray plain = "<x a=\"1\" b=\"two\"><y/>text</x>";
        QTest::newRow("plain-run") << runOf(40, plain) << true << QString() << 0;
        // Markup that holds end tags, "/>" or ">" without being one.
        const QByteArray tricky = "<!-- </element></elements> --><![CDATA[</element></elements> <x/>]]>"
                                  "<?pi </elements> ?><x v=\"/>\" w='a > b'>a &gt; b &amp; &#x41;&lt;</x>"
                                  "<y/>\xc3\xa9\xe4\xb8\xad";
        QTest::newRow("markup-that-looks-like-ends") << runOf(40, tricky) << true << QString() << 0;
        // Turns every item into <element id="e0"/>, so the run has no end tags to cut at.
        QTest::newRow("empty-elements") << runOf(40, QByteArray()).replace("\"></element>", "\"/>") << true << QString() << 0;
        QByteArray between = runOf(40, plain);
        // The ">" in the pattern keeps the container's own </elements> from matching, so the loose
        // nodes come after items only.
        between.replace("</element>\n", "</element>\n    loose text <!-- c --><?p?>\n");
        QTest::newRow("text-and-comments-between") << between << true << QString() << 0;
        QTest::newRow("no-declaration") << runOf(40, plain, QByteArray()) << true << QString() << 0;
        QTest::newRow("byte-order-mark") << "\xef\xbb\xbf" + runOf(40, plain) << true << QString() << 0;
        QTest::newRow("space-kept-on-the-container")
            << runOf(40, plain, "<?xml version='1.0'?>\n", " xml:space=\"preserve\" xmlns:q=\"urn:q\"") << true
            << QString() << 0;
        QTest::newRow("declared-latin1-read-whole")
            << runOf(40, "<x>caf\xe9</x>", "<?xml version='1.0' encoding='ISO-8859-1'?>\n") << false << QString() << 0;
        QByteArray commentFirst = runOf(40, plain);
        commentFirst.replace("<skin>\n  <elements>", "<skin><!-- first --><elements>");
        QTest::newRow("first-child-a-comment-read-whole") << commentFirst << false << QString() << 0;
        QByteArray textFirst = runOf(40, plain);
        textFirst.replace("<skin>\n  <elements>", "<skin>words<elements>");
        QTest::newRow("first-child-text-read-whole") << textFirst << false << QString() << 0;
        // Two items are about 120 bytes, less than the 256 asked for per part, so there is nothing
        // to cut.
        QTest::newRow("too-small-read-whole") << runOf(2, plain) << false << QString() << 0;
        QTest::newRow("doctype-read-whole") << "<!DOCTYPE skin>" + runOf(40, plain, QByteArray()) << false << QString() << 0;
        // Refused as parse() refuses them.
        QTest::newRow("too-deep-inside-a-part")
            << withOne(40, 25, plain, QByteArray("<d>").repeated(300) + QByteArray("</d>").repeated(300)) << false
            << "Elements nested too deeply" << 0;
        QTest::newRow("entities-declared")
            << "<!DOCTYPE skin [<!ENTITY x \"y\">]>" + runOf(40, "<x>&x;</x>", QByteArray()) << false
            << "Entity declarations are not allowed" << 0;
        QTest::newRow("undeclared-entity-in-a-part") << withOne(40, 30, plain, "&nothing;") << false << "(line" << 0;
        QTest::newRow("tag-left-open-in-a-part") << withOne(40, 12, plain, "<open>") << false << "(line" << 0;
        QTest::newRow("end-tag-too-many-in-a-part") << withOne(40, 12, plain, "</element>") << false << "(line" << 0;
        QTest::newRow("container-never-closed") << runOf(40, plain).replace("</elements>", "") << false << "(line" << 0;
    
        // Items in a chain of single containers, each with its own children
        // beside them, are cut where they are.
        QTest::newRow("one-container") << insideContainers(1, 40, plain) << true << QString() << 1;
        QTest::newRow("nested-single-containers") << insideContainers(3, 40, plain) << true << QString() << 3;
        // The pattern matches items only: a container's start tag is followed by its type, and its
        // end tag by way of an action ending in "/>".
        QTest::newRow("nested-empty-items") << insideContainers(2, 40, QByteArray()).replace("\"></element>", "\"/>")
                                            << true << QString() << 2;
        // Inside a container, anything among the items other than items means reading the text
        // whole, whereas loose text and comments between items directly under <elements> still
        // allow a cut.
        QTest::newRow("container-items-split-by-a-property-read-whole")
            << insideContainers(1, 40, plain, "<x>1</x>\n") << false << QString() << 0;
        QTest::newRow("container-comment-among-items-read-whole")
            << insideContainers(1, 40, plain, "<!-- c -->\n") << false << QString() << 0;
        QTest::newRow("container-words-among-items-read-whole")
            << insideContainers(1, 40, plain, "words\n") << false << QString() << 0;
        // The text is far larger than a part, but its one item can't be divided, so size alone is
        // no reason to cut.
        QTest::newRow("chain-without-a-run-read-whole") << insideContainers(2, 1, QByteArray(4000, 'w')) << false
                                                        << QString() << 0;
        QTest::newRow("too-deep-inside-a-nested-part")
            << insideContainers(2, 40, plain, QByteArray("<d>").repeated(300) + QByteArray("</d>").repeated(300))
            << false << "Elements nested too deeply" << 0;
        QTest::newRow("tag-left-open-in-a-nested-part")
            << insideContainers(2, 40, plain).replace("<element id=\"e12\">", "<element id=\"e12\"><open>") << false
            << "(line" << 0;
    }

    void partsReadAsTheWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, cut);
        QFETCH(QString, message);
        QFETCH(int, levels);
        QDomDocument whole;
        FhXmlReadError wholeError;
        const bool parses = FhXmlReading::parse(whole, text, &wholeError);
        QCOMPARE(parses, message.isEmpty());

        FhXmlParts read;
        FhXmlReadError error;
        // Runs of a few elements each, so that small texts are cut.
        QCOMPARE(FhXmlReading::parseInParts(read, text, &error, 256), parses);
        if (!parses) {
            // Both roads must give the same line, position included, so an error found inside a
            // part has to be reported at its place in the full text.
            QCOMPARE(FhXmlReading::errorLine(error), FhXmlReading::errorLine(wholeError));
            QVERIFY2(FhXmlReading::errorLine(error).contains(message), qPrintable(FhXmlReading::errorLine(error)));
            QVERIFY(read.frame.isNull());
            return;
        }
        // Together with the check below this rules out a list of exactly one part: a text is
        // either cut into two or more or read whole into the frame.
        QCOMPARE(read.parts.size() > 1, cut);
        if (!cut)
            QVERIFY(read.parts.isEmpty());
        QCOMPARE(read.levels, levels);
        QDomNode container = read.frame.documentElement().firstChild();
        QVERIFY(!container.isNull());
        // All the items of the cut container went into the parts. Deeper down the chain the first
        // container still holds the nested ones, so it is not empty there.
        if (cut && levels == 0)
            QVERIFY(!container.hasChildNodes());
        if (cut) {
            QVERIFY(read.place.ownerDocument() == read.frame);
            container = read.place;
        }
        for (const QDomDocument &part : std::as_const(read.parts)) {
            for (QDomNode n = part.documentElement().firstChild(); !n.isNull(); n = n.nextSibling()) {
                // Nodes of a part belong to another document and have to be imported. The copy
                // leaves the part as it was, so the walk along its siblings goes on undisturbed.
                const QDomNode node = read.frame.importNode(n, true);
                // A null `before` means that nothing follows the run. Otherwise each node goes
                // directly in front of it, which keeps the nodes in their order and ahead of, for
                // example, a container's action.
                if (read.before.isNull())
                    container.appendChild(node);
                else
                    container.insertBefore(node, read.before);
            }
        }
        // Compared once without added white space and once indented, so a difference in either
        // form shows.
        QCOMPARE(read.frame.toString(-1), whole.toString(-1));
        QCOMPARE(read.frame.toString(2), whole.toString(2));
    }

    // A reader gets every part in order on the calling thread, each after it
    // was prepared; when the text is read whole or refused after all, every
    // prepared part it did not take is given back.
    void partsReachTheReaderInOrder_data() { partsReadAsTheWhole_data(); }
    void partsReachTheReaderInOrder()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, cut);
        QFETCH(QString, message);
        FhXmlParts read;
        FhXmlReadError error;
        PartRecorder reader;
        QCOMPARE(FhXmlReading::parseInParts(read, text, &error, 256, &reader), message.isEmpty());
        QVERIFY(reader.takenAfterPrepared);
        QVERIFY(reader.takenOnTheCaller);
        QVERIFY(reader.framedBeforeTaken);
        QCOMPARE(read.parts.isEmpty(), !message.isEmpty() || !cut);
        if (!read.parts.isEmpty()) {
            QCOMPARE(reader.count, read.parts.size());
            QList<qsizetype> all;
            for (qsizetype k = 0; k < reader.count; ++k)
                all << k;
            QCOMPARE(reader.taken, all);
            // Sorted first, as parts may be prepared in any order, while `taken` above must
            // already be in order.
            QCOMPARE(sorted(reader.prepared), all);
            // Nodes compare by identity, so the reader must have been handed the very documents
            // that end up in the result, not equal copies.
            QVERIFY(reader.takenParts == read.parts);
            QVERIFY(reader.place == read.place);
            QVERIFY(reader.before == read.before);
            QCOMPARE(reader.levels, read.levels);
            QVERIFY(reader.abandoned.isEmpty());
            return;
        }
        // Every prepared part is accounted for once, as taken or as abandoned. When nothing was
        // prepared, all the lists are empty and this holds too.
        QCOMPARE(sorted(reader.taken + reader.abandoned), sorted(reader.prepared));
        if (!message.isEmpty())
            QVERIFY2(FhXmlReading::errorLine(error).contains(message), qPrintable(FhXmlReading::errorLine(error)));
    }

    void attributeValueArrivesWhole()
    {
        QDomDocument document;
        QVERIFY(FhXmlReading::parse(document, "<a v=\"" + QString(1 << 20, QLatin1Char('y')) + "\"/>"));
        // The size is checked, all 1048576 characters, because a value cut short on the way would
        // still parse without an error.
        QCOMPARE(document.documentElement().attribute(QStringLiteral("v")).size(), 1 << 20);
    }
};

// The tests need no window system, so a core application is enough. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_FhXmlReading)
#include "tst_fhxmlreading.moc"
