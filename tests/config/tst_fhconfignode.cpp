/*
 * Checks how FhConfigNode reads and writes typed values in the child elements of a DOM element,
 * looking at the returned value as well as the resulting XML. Many data rows name a getter or
 * setter by a word, which readAs and writeAs turn into a call on the key "v", so one test body
 * serves many types. Nodes and documents are handles on the same DOM data, so what is written
 * through a node shows in the document that the test holds, and compact turns it into comparable
 * text. Further tests cover creating children, an indexed view beside a plain one, null and
 * detached nodes, and calls by name through the meta-object.
 */
#include "fhconfignode.h"

#include <QColor>
#include <QDomDocument>
#include <QFile>
#include <QMetaMethod>
#include <QtTest>

namespace {

// A malformed text gives just a warning, and the returned document then makes the comparisons of
// the test fail. Returning by value is cheap, because a QDomDocument is a shared handle.
QDomDocument parse(const QString &xml)
{
    QDomDocument doc;
    // The explicit bool() also accepts a result object that does not convert by itself.
    const bool ok = bool(doc.setContent(xml));
    if (!ok)
        qWarning("fixture is not well-formed: %s", qPrintable(xml));
    return doc;
}

// An indent of -1 leaves out line breaks and indentation, so an expected document can be written
// as a single literal and compared exactly.
QString compact(const QDomDocument &doc)
{
    return doc.toString(-1).trimmed();
}

// Returns a null string if the file cannot be opened. Parsing that gives a document without a root
// element, which the tests then notice.
QString fixture(const QString &name)
{
    // HALVORA_TEST_DATA has to be a string literal supplied by the build, since it is joined with
    // the folder name at compile time.
    QFile f(QStringLiteral(HALVORA_TEST_DATA "/config/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Reads key "v" with the getter named by kind.
QVariant readAs(const FhConfigNode &n, const QString &kind, const QVariant &def)
{
    // The rows for readAs and writeAs use this one element name, so their XML holds the tested
    // value in a v element.
    const QByteArray key("v");
    if (kind == QLatin1String("string"))
        return n.getString(key, def.toString());
    if (kind == QLatin1String("bytes"))
        return n.getBytes(key, def.toByteArray());
    if (kind == QLatin1String("int"))
        return n.getInt(key, def.toInt());
    if (kind == QLatin1String("bool"))
        return n.getBool(key, def.toBool());
    if (kind == QLatin1String("double"))
        return n.getDouble(key, def.toDouble());
    if (kind == QLatin1String("color"))
        return n.getColor(key, def.value<QColor>());
    if (kind == QLatin1String("date"))
        return n.getDate(key, def.toDate());
    if (kind == QLatin1String("datetime"))
        return n.getDateTime(key, def.toDateTime());
    if (kind == QLatin1String("variant"))
        return n.getVariant(key, def);
    if (kind == QLatin1String("list"))
        return n.getStringList(key, def.toStringList());
    // getMap takes no default: a missing element reads as an empty map.
    if (kind == QLatin1String("map"))
        return n.getMap(key);
    // An unknown kind gives an invalid variant, so a misspelt word in a row shows up as a failed
    // comparison.
    return QVariant();
}

// Writes key "v" with the setter named by kind.
void writeAs(FhConfigNode &n, const QString &kind, const QVariant &value)
{
    // An unknown kind matches no branch and writes nothing. The kind "base64map" exists here but
    // not in readAs. Reading such a map is tested in base64MapFixture and base64MapMalformedValue.
    const QByteArray key("v");
    if (kind == QLatin1String("string"))
        n.setString(key, value.toString());
    else if (kind == QLatin1String("bytes"))
        n.setBytes(key, value.toByteArray());
    else if (kind == QLatin1String("int"))
        n.setInt(key, value.toInt());
    else if (kind == QLatin1String("bool"))
        n.setBool(key, value.toBool());
    else if (kind == QLatin1String("double"))
        n.setDouble(key, value.toDouble());
    else if (kind == QLatin1String("color"))
        n.setColor(key, value.value<QColor>());
    else if (kind == QLatin1String("date"))
        n.setDate(key, value.toDate());
    else if (kind == QLatin1String("datetime"))
        n.setDateTime(key, value.toDateTime());
    else if (kind == QLatin1String("variant"))
        n.setVariant(key, value);
    else if (kind == QLatin1String("list"))
        n.setStringList(key, value.toStringList());
    else if (kind == QLatin1String("map"))
        n.setMap(key, value.toMap());
    else if (kind == QLatin1String("base64map"))
        n.setBase64Map(key, value.toMap());
}

// Overrides the two hooks that a view uses to drop and set up its children, and records the calls
// instead, so that reload can be checked for their order.
class RecordingNode : public FhConfigNode
{
public:
    using FhConfigNode::FhConfigNode;
    // Calls made while the base class is being constructed would not reach these overrides, as C++
    // resolves them to the base versions. The list therefore holds what happens after
    // construction.
    QStringList calls;
    void clearChildren() override { calls << QStringLiteral("clear"); }
    void buildChildren() override { calls << QStringLiteral("build"); }
};

// Builds the colour from red, green and blue. Equality of QColor also looks at the colour model,
// so expected values have to be made in the same model as colours parsed from hex texts.
QColor rgba(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

} // namespace

// QtTest finds the private slots through the meta-object. A slot with a partner ending in _data
// runs once per row and fetches the columns by name and type, so names in addColumn and QFETCH
// must agree.
class tst_FhConfigNode : public QObject
{
    Q_OBJECT
private slots:
    // The main distinction in these rows is between missing, empty and malformed. For numbers and
    // booleans a missing or empty element gives the default, while a text that cannot be parsed
    // gives zero or false. Dates and colours give an invalid value for such a text. Strings and
    // bytes differ again, as an empty element reads as empty.
    void readValue_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("def");
        QTest::addColumn<QVariant>("expected");

        // A default other than 0 is needed to tell "default used" from "parsing failed", which
        // reads 0.
        const QVariant seven(7);
        QTest::newRow("int-malformed-reads-zero-not-default") << "<n><v>abc</v></n>" << "int" << seven << QVariant(0);
        QTest::newRow("int-empty-reads-default") << "<n><v/></n>" << "int" << seven << seven;
        QTest::newRow("int-missing-reads-default") << "<n/>" << "int" << seven << seven;
        QTest::newRow("int-outer-blanks-ignored") << "<n><v> -42 </v></n>" << "int" << seven << QVariant(-42);
        // A fraction is not cut to 2. The text is no integer, so it reads 0.
        QTest::newRow("int-fraction-is-malformed") << "<n><v>2.5</v></n>" << "int" << seven << QVariant(0);
        QTest::newRow("int-first-of-two-elements") << "<n><v>1</v><v>2</v></n>" << "int" << seven << QVariant(1);
        // The v element inside x belongs to x. A search through all descendants would wrongly find
        // the 5.
        QTest::newRow("int-only-direct-children") << "<n><x><v>5</v></x></n>" << "int" << seven << seven;
        QTest::newRow("int-comment-and-text-skipped") << "<n>t<!--c--><w>9</w><v>3</v></n>" << "int" << seven << QVariant(3);
        // Above the largest 32-bit integer, 2147483647. The result is 0 and is neither clamped nor
        // wrapped around.
        QTest::newRow("int-above-range-reads-zero") << "<n><v>99999999999</v></n>" << "int" << seven << QVariant(0);
        // One below the smallest 32-bit integer.
        QTest::newRow("int-below-range-reads-zero") << "<n><v>-2147483649</v></n>" << "int" << seven << QVariant(0);
        QTest::newRow("int-largest-kept") << "<n><v>2147483647</v></n>" << "int" << seven << QVariant(2147483647);
        QTest::newRow("int-tag-case-sensitive") << "<n><V>3</V></n>" << "int" << seven << seven;

        // A boolean is read as a number, so the word "true" is malformed and gives false, even
        // though the default is true. By the same rule 2 gives true, being different from 0.
        QTest::newRow("bool-word-true-reads-false") << "<n><v>true</v></n>" << "bool" << QVariant(true) << QVariant(false);
        QTest::newRow("bool-two-reads-true") << "<n><v>2</v></n>" << "bool" << QVariant(false) << QVariant(true);
        QTest::newRow("bool-missing-reads-default") << "<n/>" << "bool" << QVariant(true) << QVariant(true);
        QTest::newRow("bool-empty-reads-default") << "<n><v/></n>" << "bool" << QVariant(true) << QVariant(true);

        // The comma is no decimal sign in any locale, so the text reads 0 and neither 1.5 nor the
        // default of 3.
        QTest::newRow("double-comma-reads-zero") << "<n><v>1,5</v></n>" << "double" << QVariant(3.0) << QVariant(0.0);
        QTest::newRow("double-empty-reads-default") << "<n><v></v></n>" << "double" << QVariant(3.0) << QVariant(3.0);
        QTest::newRow("double-exponent") << "<n><v>1.23e-05</v></n>" << "double" << QVariant(3.0) << QVariant(1.23e-05);
        // The number is too large for a double. Together with the next two rows this keeps
        // infinity and not-a-number from reaching a caller through a stored text.
        QTest::newRow("double-overflow-reads-zero") << "<n><v>1e999</v></n>" << "double" << QVariant(3.0) << QVariant(0.0);
        QTest::newRow("double-nan-reads-zero") << "<n><v>nan</v></n>" << "double" << QVariant(3.0) << QVariant(0.0);
        QTest::newRow("double-inf-reads-zero") << "<n><v>-inf</v></n>" << "double" << QVariant(3.0) << QVariant(0.0);
        QTest::newRow("double-largest-kept") << "<n><v>1.7976931348623157e308</v></n>" << "double" << QVariant(3.0)
                                             << QVariant(1.7976931348623157e308);
        QTest::newRow("double-outer-blanks-ignored") << "<n><v> 90.5 </v></n>" << "double" << QVariant(3.0) << QVariant(90.5);

        const QVariant blue = QVariant::fromValue(rgba(0, 0, 255));
        // The word "none" stands for a deliberate absence of colour and gives an invalid QColor,
        // whereas a missing or empty element gives the default blue.
        QTest::newRow("color-none-is-invalid") << "<n><v>none</v></n>" << "color" << blue << QVariant::fromValue(QColor());
        QTest::newRow("color-empty-reads-default") << "<n><v/></n>" << "color" << blue << blue;
        QTest::newRow("color-hex") << "<n><v>#ff0000</v></n>" << "color" << blue << QVariant::fromValue(rgba(255, 0, 0));
        // The part after the comma is the alpha in decimal, from 0 for transparent to 255 for
        // opaque.
        QTest::newRow("color-alpha-after-comma") << "<n><v>#ff0000,128</v></n>" << "color" << blue << QVariant::fromValue(rgba(255, 0, 0, 128));
        // The colour survives a bad alpha, which becomes 0, so the result is fully transparent
        // red.
        QTest::newRow("color-unparsable-alpha-is-zero") << "<n><v>#ff0000,x</v></n>" << "color" << blue << QVariant::fromValue(rgba(255, 0, 0, 0));
        QTest::newRow("color-short-hex") << "<n><v>#0f0</v></n>" << "color" << blue << QVariant::fromValue(rgba(0, 255, 0));
        // With eight hex digits the alpha comes first, as QColor reads them: 80 is 128 in decimal,
        // followed by red ff0000.
        QTest::newRow("color-alpha-first-hex") << "<n><v>#80ff0000</v></n>" << "color" << blue << QVariant::fromValue(rgba(255, 0, 0, 128));
        QTest::newRow("color-unknown-name-invalid") << "<n><v>nosuchcolour</v></n>" << "color" << blue << QVariant::fromValue(QColor());
        QTest::newRow("color-None-is-a-name-not-none") << "<n><v>None</v></n>" << "color" << blue << QVariant::fromValue(QColor());

        const QVariant someDate(QDate(2000, 1, 2));
        QTest::newRow("date-iso") << "<n><v>2024-03-05</v></n>" << "date" << someDate << QVariant(QDate(2024, 3, 5));
        // A date in another notation reads as an invalid date, so a caller that needs the default
        // for bad texts has to test for validity.
        QTest::newRow("date-malformed-invalid-not-default") << "<n><v>5.3.2024</v></n>" << "date" << someDate << QVariant(QDate());
        QTest::newRow("date-missing-reads-default") << "<n/>" << "date" << someDate << someDate;
        QTest::newRow("datetime-utc") << "<n><v>2024-03-05T10:20:30Z</v></n>" << "datetime" << QVariant(QDateTime())
                                      << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::UTC));
        QTest::newRow("datetime-malformed-invalid") << "<n><v>yesterday</v></n>" << "datetime"
                                                    << QVariant(QDateTime(QDate(2000, 1, 1), QTime(0, 0)))
                                                    << QVariant(QDateTime());

        // Unlike the numbers, a string can be empty on purpose, so an empty element reads as an
        // empty text and not as the default.
        QTest::newRow("string-empty-element-not-default") << "<n><v/></n>" << "string" << QVariant("x") << QVariant(QString());
        QTest::newRow("string-missing-reads-default") << "<n/>" << "string" << QVariant("x") << QVariant("x");
        // The text of nested elements is included in document order: "a", then "c" from inside b,
        // then "d".
        QTest::newRow("string-all-descendant-text") << "<n><v>a<b>c</b>d</v></n>" << "string" << QVariant() << QVariant("acd");
        QTest::newRow("string-keeps-blanks") << "<n><v> a </v></n>" << "string" << QVariant() << QVariant(" a ");
        QTest::newRow("bytes-empty-element-empty") << "<n><v/></n>" << "bytes" << QVariant(QByteArray("def")) << QVariant(QByteArray());
        QTest::newRow("bytes-missing-reads-default") << "<n/>" << "bytes" << QVariant(QByteArray("def")) << QVariant(QByteArray("def"));
        // The element does not record a type, so a variant comes back as the string "12" and not
        // as a number.
        QTest::newRow("variant-text-as-string") << "<n><v>12</v></n>" << "variant" << QVariant(3) << QVariant(QStringLiteral("12"));
        // Here a variant differs from a string: an empty element gives the default.
        QTest::newRow("variant-empty-reads-default") << "<n><v/></n>" << "variant" << QVariant(3) << QVariant(3);

        // The v elements need not be neighbours, and the empty one in the middle is kept as an
        // empty entry, so positions in the list stay meaningful.
        QTest::newRow("list-all-direct-children-in-order") << "<n><v>a</v><x/><v/><v>c</v></n>" << "list"
                                                           << QVariant(QStringList{"d"}) << QVariant(QStringList{"a", "", "c"});
        QTest::newRow("list-none-reads-default") << "<n><x>a</x></n>" << "list" << QVariant(QStringList{"d"}) << QVariant(QStringList{"d"});

        // The expected result for two v elements that are merged: "a" is met first with 1 and then
        // with 2, and the later entry replaces the earlier.
        QVariantMap laterWins;
        laterWins.insert("a", "2");
        laterWins.insert("b", "3");
        // Entries without an id or with an empty one are skipped, as is the element named other in
        // spite of its id. The x element is not a v, so its "z" is not read. The second v adds
        // "b".
        QTest::newRow("map-skips-missing-and-empty-id-later-wins")
            << "<n><v><value>0</value><value id=''>1</value><value id='a'>1</value><other id='c'>9</other>"
               "<value id='a'>2</value></v><x><value id='z'>z</value></x><v><value id='b'>3</value></v></n>"
            << "map" << QVariant() << QVariant(laterWins);
        QTest::newRow("map-missing-is-empty") << "<n/>" << "map" << QVariant() << QVariant(QVariantMap());
    }
    // Besides the value it checks that the getters leave the document alone, so that reading a
    // missing element does not create it.
    void readValue()
    {
        QFETCH(QString, xml);
        QFETCH(QString, kind);
        QFETCH(QVariant, def);
        QFETCH(QVariant, expected);
        const QDomDocument doc = parse(xml);
        // Taken before the node exists, so a change made by its construction would be noticed too.
        const QString before = compact(doc);
        FhConfigNode node(doc.documentElement());
        const QVariant got = readAs(node, kind, def);
        if (kind == QLatin1String("color"))
            QCOMPARE(got.value<QColor>(), expected.value<QColor>());
        else
            QCOMPARE(got, expected);
        // Reading never changes the document.
        QCOMPARE(compact(doc), before);
    }

    // A row holds the document before the write, the setter, the value and the complete document
    // afterwards. Because the whole text is compared, the position of a new element and untouched
    // neighbours are checked as well.
    void writeValue_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("double-one-tenth") << "<n/>" << "double" << QVariant(0.1) << "<n><v>0.1</v></n>";
        QTest::newRow("double-hundred") << "<n/>" << "double" << QVariant(100.0) << "<n><v>100</v></n>";
        // Doubles are written with six significant digits: 1234567 becomes 1.23457e+06, which is
        // 1234570 when read again. Values that need more precision must be stored in another way.
        QTest::newRow("double-six-significant-digits") << "<n/>" << "double" << QVariant(1234567.0) << "<n><v>1.23457e+06</v></n>";
        QTest::newRow("double-small-exponent") << "<n/>" << "double" << QVariant(0.0000123) << "<n><v>1.23e-05</v></n>";
        QTest::newRow("double-negative-half") << "<n/>" << "double" << QVariant(-0.5) << "<n><v>-0.5</v></n>";

        QTest::newRow("int-negative") << "<n/>" << "int" << QVariant(-15) << "<n><v>-15</v></n>";
        QTest::newRow("bool-true-is-one") << "<n/>" << "bool" << QVariant(true) << "<n><v>1</v></n>";
        // The word in the existing element is replaced by the number form that getBool
        // understands.
        QTest::newRow("bool-false-is-zero") << "<n><v>true</v></n>" << "bool" << QVariant(false) << "<n><v>0</v></n>";

        QTest::newRow("color-opaque") << "<n/>" << "color" << QVariant::fromValue(rgba(255, 0, 0)) << "<n><v>#ff0000</v></n>";
        QTest::newRow("color-alpha") << "<n/>" << "color" << QVariant::fromValue(rgba(255, 0, 0, 128)) << "<n><v>#ff0000,128</v></n>";
        QTest::newRow("color-invalid-is-none") << "<n/>" << "color" << QVariant::fromValue(QColor()) << "<n><v>none</v></n>";

        QTest::newRow("date-iso") << "<n/>" << "date" << QVariant(QDate(2024, 3, 5)) << "<n><v>2024-03-05</v></n>";
        // An invalid date leaves no trace, not even an empty element, so a later read gives the
        // caller's default.
        QTest::newRow("date-invalid-creates-nothing") << "<n/>" << "date" << QVariant(QDate()) << "<n/>";
        // The 400 milliseconds are dropped, and a UTC time is marked by the "Z".
        QTest::newRow("datetime-utc-has-z") << "<n/>" << "datetime"
                                            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 400), Qt::UTC))
                                            << "<n><v>2024-03-05T10:20:30Z</v></n>";
        // The offset is given in seconds: 7200 is two hours, written as +02:00.
        QTest::newRow("datetime-offset") << "<n/>" << "datetime"
                                         << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::OffsetFromUTC, 7200))
                                         << "<n><v>2024-03-05T10:20:30+02:00</v></n>";
        QTest::newRow("datetime-local-no-zone") << "<n/>" << "datetime"
                                                << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)))
                                                << "<n><v>2024-03-05T10:20:30</v></n>";
        QTest::newRow("variant-to-string") << "<n/>" << "variant" << QVariant(2.5) << "<n><v>2.5</v></n>";

        // Writing an empty text to a missing element creates nothing, so reading it back gives the
        // default and not the empty text. Code that needs the element has to ask for it with
        // child.
        QTest::newRow("string-empty-on-missing-creates-nothing") << "<n><a>1</a></n>" << "string" << QVariant(QString()) << "<n><a>1</a></n>";
        // The element stays and holds an empty text node, hence the separate closing tag. An
        // element without any child node is written as a single tag.
        QTest::newRow("string-empty-on-existing-empties-it") << "<n><v>abc</v></n>" << "string" << QVariant(QString()) << "<n><v></v></n>";
        QTest::newRow("string-new-element-appended-last") << "<n><a>1</a></n>" << "string" << QVariant("x") << "<n><a>1</a><v>x</v></n>";
        QTest::newRow("string-into-empty-element") << "<n><v/><a/></n>" << "string" << QVariant("x") << "<n><v>x</v><a/></n>";
        // If the element starts with another element and not with text, the write is dropped and
        // the structure is preserved.
        QTest::newRow("string-element-first-child-unchanged") << "<n><v><b>c</b></v></n>" << "string" << QVariant("x") << "<n><v><b>c</b></v></n>";
        QTest::newRow("string-writes-first-of-two") << "<n><v>1</v><v>2</v></n>" << "string" << QVariant("x") << "<n><v>x</v><v>2</v></n>";
        QTest::newRow("string-escaped") << "<n/>" << "string" << QVariant("a<b&c") << "<n><v>a&lt;b&amp;c</v></n>";
        // The two bytes are the UTF-8 form of one character, so the element must hold that
        // character and not two separate ones.
        QTest::newRow("bytes-as-utf8") << "<n/>" << "bytes" << QVariant(QByteArray("\xc3\xa4")) << QString::fromUtf8("<n><v>\xc3\xa4</v></n>");

        // The old v elements are removed wherever they stood, and the new ones are appended, so x
        // moves to the front. The empty entry gets its own element, which keeps the length of the
        // list.
        QTest::newRow("list-replaces-all-at-end") << "<n><v>a</v><x/><v>b</v></n>" << "list"
                                                  << QVariant(QStringList{"c", "", "d"}) << "<n><x/><v>c</v><v></v><v>d</v></n>";
        QTest::newRow("list-empty-removes-all") << "<n><v>a</v><x/><v>b</v></n>" << "list" << QVariant(QStringList()) << "<n><x/></n>";

        QVariantMap map;
        // Inserted in the order b, a on purpose. QVariantMap sorts by key, so "a" is written
        // first, and the number 2 turns into text.
        map.insert("b", 2);
        map.insert("a", "x");
        QTest::newRow("map-sorted-and-moved-to-end") << "<n><v><value id='old'>1</value></v><x/></n>" << "map" << QVariant(map)
                                                     << "<n><x/><v><value id=\"a\">x</value><value id=\"b\">2</value></v></n>";
        QTest::newRow("map-empty-leaves-empty-element-last") << "<n><a/></n>" << "map" << QVariant(QVariantMap()) << "<n><a/><v/></n>";
        // setMap replaces the last v element and leaves earlier ones in place. getMap reads all of
        // them, so entries of the first v remain visible after such a write.
        QTest::newRow("map-replaces-last-of-two") << "<n><v>first</v><v>second</v></n>" << "map" << QVariant(QVariantMap())
                                                  << "<n><v>first</v><v/></n>";

        // Stream version 20: a colour carries the type id 0x1003 there, not the older 67.
        QVariantMap b64;
        // These values are serialised together with their type and then written as Base64, so a
        // colour and an integer can be told apart on reading. setMap stores plain text instead.
        // The expected texts depend on the stream version, so a change of version would also
        // change what is written to files.
        b64.insert("c", QVariant::fromValue(rgba(255, 0, 0)));
        b64.insert("i", 5);
        QTest::newRow("base64map-stream-version-20") << "<n/>" << "base64map" << QVariant(b64)
                                                     << "<n><v><value id=\"c\">AAAQAwAB/////wAAAAAAAA==</value>"
                                                        "<value id=\"i\">AAAAAgAAAAAF</value></v></n>";
    }
    void writeValue()
    {
        QFETCH(QString, xml);
        QFETCH(QString, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QDomDocument doc = parse(xml);
        FhConfigNode node(doc.documentElement());
        writeAs(node, kind, value);
        QCOMPARE(compact(doc), expected);
    }

    // Writing a value and reading it back gives the value, within the text encoding.
    void writeThenRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("readBack");
        // The text form is 1.23457e+06, so the last digit of 1234567 is lost and 1234570 comes
        // back.
        QTest::newRow("double-rounded-to-six-digits") << "double" << QVariant(1234567.0) << QVariant(1234570.0);
        QTest::newRow("color-alpha") << "color" << QVariant::fromValue(rgba(1, 2, 3, 4)) << QVariant::fromValue(rgba(1, 2, 3, 4));
        QTest::newRow("color-invalid") << "color" << QVariant::fromValue(QColor()) << QVariant::fromValue(QColor());
        QTest::newRow("datetime-drops-milliseconds") << "datetime"
                                                     << QVariant(QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3, 999), Qt::UTC))
                                                     << QVariant(QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3), Qt::UTC));
        // The empty text created no element, so the default given to the getter is returned.
        QTest::newRow("string-empty-on-missing-reads-default") << "string" << QVariant(QString()) << QVariant("default");
        QTest::newRow("list-with-empty-entry") << "list" << QVariant(QStringList{"", "b"}) << QVariant(QStringList{"", "b"});
    }
    void writeThenRead()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, value);
        QFETCH(QVariant, readBack);
        QDomDocument doc = parse(QStringLiteral("<n/>"));
        FhConfigNode node(doc.documentElement());
        writeAs(node, kind, value);
        // A recognisable default for strings shows whether the element exists. For the other kinds
        // an invalid variant converts to the empty or zero value of the type.
        const QVariant def = kind == QLatin1String("string") ? QVariant("default") : QVariant();
        const QVariant got = readAs(node, kind, def);
        if (kind == QLatin1String("color"))
            QCOMPARE(got.value<QColor>(), readBack.value<QColor>());
        else
            QCOMPARE(got, readBack);
    }

    // Every encoding read from a stored element and written into an empty one
    // gives the same text.
    void roundTripFixture()
    {
        // The fixture must have its elements in the order of the calls below, because each new
        // element is appended last and the complete texts are compared.
        const QDomDocument stored = parse(fixture(QStringLiteral("encodings.xml")));
        // Stops here if the file was missing or malformed. Otherwise the getters would return
        // their defaults and the failure would be hard to place.
        QVERIFY(!stored.documentElement().isNull());
        const FhConfigNode in(stored.documentElement());

        QDomDocument fresh = parse(QStringLiteral("<props/>"));
        FhConfigNode out(fresh.documentElement());
        // The defaults passed along would end up in the output if an element were missing from the
        // fixture.
        out.setString("title", in.getString("title", QStringLiteral("x")));
        out.setString("note", in.getString("note", QStringLiteral("x")));   // empty: creates nothing
        out.child("note");                                                  // so ask for it like a view does
        out.setInt("count", in.getInt("count", 0));
        out.setBool("enabled", in.getBool("enabled", false));
        out.setDouble("fov", in.getDouble("fov", 0));
        out.setDouble("scale", in.getDouble("scale", 0));
        out.setDouble("tiny", in.getDouble("tiny", 0));
        out.setColor("tint", in.getColor("tint", Qt::white));
        out.setColor("border", in.getColor("border", Qt::white));
        out.setDate("date", in.getDate("date", QDate()));
        out.setDateTime("stamp", in.getDateTime("stamp", QDateTime()));
        out.setStringList("tag", in.getStringList("tag"));
        out.setMap("tags", in.getMap("tags"));

        // Re-parsed so that an empty text node and no text node compare alike.
        QCOMPARE(compact(parse(compact(fresh))), compact(stored));
    }

    // Reads a stored map with typed values and writes it into a new document, which must give the
    // same text. That holds if the encoding uses the same stream version as the stored data.
    void base64MapFixture()
    {
        const QDomDocument stored = parse(fixture(QStringLiteral("base64map.xml")));
        FhConfigNode in(stored.documentElement());
        const QVariantMap map = in.getBase64Map("tagsymbols");
        // The value is expected as the integer 5, since the encoding keeps the type. The colour
        // and the double below come back in the same way.
        QCOMPARE(map.value("count"), QVariant(5));
        QCOMPARE(map.value("name"), QVariant(QStringLiteral("Hall")));
        QCOMPARE(map.value("tint").value<QColor>(), rgba(255, 0, 0));
        QCOMPARE(map.value("zoom"), QVariant(2.5));
        QCOMPARE(map.size(), 4);

        // The title is already present, so the map element is appended after it, as in the
        // fixture.
        QDomDocument fresh = parse(QStringLiteral("<userdata><title>Lobby</title></userdata>"));
        FhConfigNode out(fresh.documentElement());
        out.setBase64Map("tagsymbols", map);
        QCOMPARE(compact(fresh), compact(stored));
    }

    // A value that cannot be decoded stays in the map under its key, but as an invalid variant,
    // and the values after it are still read. A caller therefore has to check isValid and not just
    // contains.
    void base64MapMalformedValue()
    {
        const QDomDocument doc = parse(QStringLiteral("<n><m><value id='a'>!!</value><value id='b'>AAAAAgAAAAAF</value></m></n>"));
        // The node is a temporary. The map is returned by value, so it can be used after the node
        // is gone.
        const QVariantMap map = FhConfigNode(doc.documentElement()).getBase64Map("m");
        QVERIFY(map.contains("a"));
        QVERIFY(!map.value("a").isValid());
        QCOMPARE(map.value("b"), QVariant(5));
    }

    // child returns the first direct child with the name and appends an empty element if there is
    // none. An element of that name deeper in the tree does not count.
    void childGetOrCreate_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing-appended-last") << "<panorama><id>n1</id></panorama>" << "<panorama><id>n1</id><input/></panorama>";
        QTest::newRow("existing-returned-in-place") << "<panorama><input><x>1</x></input><id/></panorama>"
                                                    << "<panorama><input><x>1</x></input><id/></panorama>";
        QTest::newRow("nested-not-matched") << "<panorama><a><input/></a></panorama>" << "<panorama><a><input/></a><input/></panorama>";
    }
    void childGetOrCreate()
    {
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        QDomDocument doc = parse(xml);
        FhConfigNode node(doc.documentElement());
        const QDomNode first = node.child("input");
        QCOMPARE(first.nodeName(), QStringLiteral("input"));
        QCOMPARE(first.parentNode(), QDomNode(doc.documentElement()));
        // Comparing QDomNodes asks whether they are the same node, so this fails if the second
        // call creates another element.
        QCOMPARE(node.child("input"), first);
        QCOMPARE(node.existingChild("input"), first.toElement());
        QCOMPARE(compact(doc), expected);
    }

    // An indexed view reads and writes as a plain one, whatever changes its
    // element's children meanwhile through it or through another handle.
    void indexedViewAgreesWithPlain_data()
    {
        // The word selects a branch in the test body. The empty one matches no branch and leaves
        // both documents as parsed.
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing") << QString();
        QTest::newRow("first-of-two-wins") << QStringLiteral("duplicate");
        QTest::newRow("appended-from-outside") << QStringLiteral("append-outside");
        QTest::newRow("first-removed-from-outside") << QStringLiteral("remove-first-outside");
        QTest::newRow("last-removed-from-outside") << QStringLiteral("remove-last-outside");
        QTest::newRow("written-through-the-view") << QStringLiteral("write");
        QTest::newRow("list-written-anew") << QStringLiteral("list");
        QTest::newRow("map-written-anew") << QStringLiteral("map");
    }
    // Applies the same change to two separate copies of a document, one with a plain node and one
    // with an indexed node, and then expects equal answers. The plain node serves as the
    // reference, so the index may speed up lookups but must not change a result.
    void indexedViewAgreesWithPlain()
    {
        QFETCH(QString, change);
        // The l elements are deliberately not neighbours, so an index has to keep several elements
        // per name and their order.
        const QString xml = QStringLiteral("<e><a>1</a><b>2</b><l>x</l><c>3</c><l>y</l><m><value id=\"k\">v</value></m></e>");
        QDomDocument plainDoc = parse(xml);
        QDomDocument indexedDoc = parse(xml);
        FhConfigNode plain(plainDoc.documentElement());
        FhConfigNode indexed(indexedDoc.documentElement());
        indexed.indexChildren();
        QCOMPARE(indexed.getString("b"), QStringLiteral("2")); // the index is in use before the change
        for (FhConfigNode *n : {&plain, &indexed}) {
            // A second handle on the same element. Changes made through it bypass the node's own
            // methods, so the index gets no direct notice of them.
            QDomElement e = n->element();
            QDomDocument doc = e.ownerDocument();
            const auto add = [&](const QString &tag, const QString &text) {
                QDomElement child = doc.createElement(tag);
                child.appendChild(doc.createTextNode(text));
                e.appendChild(child);
            };
            if (change == QLatin1String("duplicate")) {
                // The new element comes after the existing a, so a read must still give "1".
                add(QStringLiteral("a"), QStringLiteral("later"));
            } else if (change == QLatin1String("append-outside")) {
                add(QStringLiteral("d"), QStringLiteral("4"));
                // The d is new to the index, while this second b must not displace the first one
                // with the value 2.
                add(QStringLiteral("b"), QStringLiteral("second b"));
            } else if (change == QLatin1String("remove-first-outside")) {
                // Removes one child and adds one, so the number of children stays at six. An index
                // that just watched the count would go on returning the detached a with the value
                // 1 instead of "new a".
                e.removeChild(e.firstChildElement(QStringLiteral("a")));
                add(QStringLiteral("a"), QStringLiteral("new a"));
            } else if (change == QLatin1String("remove-last-outside")) {
                // The last child is m. The d takes its place, so the count is again unchanged, and
                // the map must now read as empty.
                e.removeChild(e.lastChild());
                add(QStringLiteral("d"), QStringLiteral("4"));
            } else if (change == QLatin1String("write")) {
                // Four kinds of write: a new element, a replaced text, an empty text that creates
                // nothing, and an empty element made by child. The index has to follow each of
                // them.
                n->setString("d", QStringLiteral("4"));
                n->setString("a", QStringLiteral("one"));
                n->setString("e", QString());
                n->child("f");
            } else if (change == QLatin1String("list")) {
                // The old l elements disappear and three new ones are appended. The write after
                // that must hit the first of these, giving "first", "q", "r", and not an element
                // that was just removed.
                n->setStringList("l", {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")});
                n->setString("l", QStringLiteral("first"));
            } else if (change == QLatin1String("map")) {
                n->setMap("m", {{QStringLiteral("j"), QStringLiteral("w")}});
            }
        }
        // Some keys exist only after certain changes, and "none" never does, so lookups that find
        // nothing are compared too.
        for (const char *key : {"a", "b", "c", "d", "e", "f", "l", "none"}) {
            // The default tells a missing element from an empty one: after the write change e
            // reads "default", while f exists and reads as an empty text.
            QCOMPARE(indexed.getString(key, QStringLiteral("default")), plain.getString(key, QStringLiteral("default")));
            QCOMPARE(indexed.getStringList(key), plain.getStringList(key));
            QCOMPARE(indexed.existingChild(key).isNull(), plain.existingChild(key).isNull());
        }
        QCOMPARE(indexed.getMap("m"), plain.getMap("m"));
        QCOMPARE(indexed.getMap("none"), plain.getMap("none"));
        // Writes after the change, one to a new key and one to an existing key. A stale index
        // would create a second element or change a detached one, which the comparison of the
        // documents shows.
        indexed.setString("z", QStringLiteral("26"));
        plain.setString("z", QStringLiteral("26"));
        indexed.setString("b", QStringLiteral("two"));
        plain.setString("b", QStringLiteral("two"));
        QCOMPARE(compact(indexedDoc), compact(plainDoc));
    }

    // The counterpart to child: the lookup returns a null element, works on a const node and
    // leaves the document as it was.
    void existingChildNeverCreates()
    {
        QDomDocument doc = parse(QStringLiteral("<n><a/></n>"));
        const FhConfigNode node(doc.documentElement());
        QVERIFY(node.existingChild("input").isNull());
        QCOMPARE(compact(doc), QStringLiteral("<n><a/></n>"));
    }

    void nullNodeReadsDefaultsAndWritesNothing()
    {
        // The braces matter, since with round parentheses the line would declare a function and
        // not a node.
        FhConfigNode node{QDomNode()};
        QCOMPARE(node.getInt("v", 4), 4);
        QCOMPARE(node.getString("v", QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(node.getStringList("v", {QStringLiteral("d")}), QStringList{QStringLiteral("d")});
        node.setString("v", QStringLiteral("x"));
        node.setStringList("v", {QStringLiteral("x")});
        node.setMap("v", {{QStringLiteral("a"), 1}});
        // child normally creates what is missing, but without an element there is nothing to
        // append to, so callers have to expect a null node here.
        QVERIFY(node.child("v").isNull());
        QCOMPARE(node.getString("v", QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(node.getMap("v").isEmpty());
    }

    // A view can outlive the place of its element in the tree, for example after the element was
    // removed while the view is still held.
    void detachedElementKeepsWorking()
    {
        QDomDocument doc = parse(QStringLiteral("<n><hotspot><title>a</title></hotspot></n>"));
        QDomElement hs = doc.documentElement().firstChildElement();
        FhConfigNode view(hs);
        // Takes the element out of the tree. The handles still refer to it, so it stays alive, and
        // writes reach the element but no longer the document.
        doc.documentElement().removeChild(hs);
        view.setString("title", QStringLiteral("b"));
        // Creates a new child, so that part must also work without a parent in the tree.
        view.setInt("x", 3);
        QCOMPARE(view.getString("title"), QStringLiteral("b"));
        QCOMPARE(view.getInt("x", 0), 3);
        QCOMPARE(compact(doc), QStringLiteral("<n/>"));
    }

    void valueThroughMetaObject_data()
    {
        QTest::addColumn<QString>("argType");
        QTest::newRow("byte-array-key") << "QByteArray";
        QTest::newRow("string-key") << "QString";
    }
    void valueThroughMetaObject()
    {
        QFETCH(QString, argType);
        QDomDocument doc = parse(QStringLiteral("<n><title>Hall</title><empty/></n>"));
        FhConfigNode node(doc.documentElement());
        QCOMPARE(QString::fromLatin1(node.metaObject()->className()), QStringLiteral("FhConfigNode"));
        // A template script calls value(key) by name: the overload of the
        // key's type must be on the meta-object, returning the text.
        const QMetaObject *mo = node.metaObject();
        // The lookup goes by the exact signature text, such as value(QString). If no such method
        // is registered the index is -1, and the resulting method is invalid, which the next check
        // reports.
        const QMetaMethod value = mo->method(mo->indexOfMethod(qPrintable(QStringLiteral("value(%1)").arg(argType))));
        QVERIFY(value.isValid());
        // Q_RETURN_ARG below names QString, so the registered return type has to be that very
        // type.
        QCOMPARE(value.returnMetaType(), QMetaType::fromType<QString>());
        // An empty element and a missing one both give an empty text, so a script cannot tell them
        // apart through value.
        for (const auto &[key, expected] : {std::pair{"title", "Hall"}, std::pair{"empty", ""}, std::pair{"missing", ""}}) {
            // A text that no key gives, so it is clear that the call filled in the result.
            QString result = QStringLiteral("unset");
            // The calls below use a direct connection, because a return value is available only if
            // the method runs before invoke returns.
            bool ok;
            if (argType == QLatin1String("QByteArray"))
                ok = value.invoke(&node, Qt::DirectConnection, Q_RETURN_ARG(QString, result),
                                  Q_ARG(QByteArray, QByteArray(key)));
            else
                ok = value.invoke(&node, Qt::DirectConnection, Q_RETURN_ARG(QString, result),
                                  Q_ARG(QString, QString::fromLatin1(key)));
            QVERIFY(ok);
            QCOMPARE(result, QString::fromLatin1(expected));
        }
    }

    // The children must be cleared before they are built again. In the reverse order the newly
    // built ones would be dropped. Each hook is expected exactly once.
    void reloadClearsThenBuilds()
    {
        QDomDocument doc = parse(QStringLiteral("<n/>"));
        RecordingNode node(doc.documentElement());
        node.reload();
        QCOMPARE(node.calls, (QStringList{QStringLiteral("clear"), QStringLiteral("build")}));
    }

    // Prints the node's own element, without the surrounding root and without the sibling b, in an
    // indented form of several lines.
    void toStringIsTheElementOnly()
    {
        QDomDocument doc = parse(QStringLiteral("<root><n><a>1</a></n><b/></root>"));
        FhConfigNode node(doc.documentElement().firstChildElement());
        const QString text = node.toString();
        QVERIFY(text.contains(QLatin1String("\n")));
        // Parsing the text again drops the white space of the indentation, so the content can be
        // compared without fixing the layout.
        QCOMPARE(compact(parse(text)), QStringLiteral("<n><a>1</a></n>"));
    }
};

// Needs no display: QColor is a plain value type and works under a QCoreApplication. The moc
// output has to follow because the test class is defined in this source file.
QTEST_GUILESS_MAIN(tst_FhConfigNode)
#include "tst_fhconfignode.moc"
