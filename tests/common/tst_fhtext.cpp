/*
 * Checks the text helpers row by row: file-name patterns, escaping for HTML, XML and JavaScript,
 * and the forms in which sizes, paths and titles are shown. Each _data function fills a table for
 * the test of the same name, which calls the global helper with a leading "::". Some helpers
 * return a new string, while expandFilePattern and elideText change the one they are given, so
 * their tests compare the local variable afterwards. For characters beyond 16 bits the escaped
 * text is also read back, by a small decoder for JavaScript and by Qt's XML reader for the markup
 * writers.
 */
#include "fhtext.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// Turns the string keys that are handy in the rows into the single-character keys
// expandFilePattern takes. Only the first character counts, and a key must not be empty, as at(0)
// needs one.
QMap<QChar, QVariant> table(const QVariantHash &values)
{
    QMap<QChar, QVariant> out;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        out.insert(it.key().at(0), it.value());
    return out;
}

// The values the tiler gives for one tile of a cube face.
QVariantHash tileValues()
{
    // The types matter: l, x and y are numbers, c and s are text. An upper-case placeholder adds
    // one to a number, so x gives 13, while text has its digits counted up and its letters raised,
    // so "2" gives "3" and "f" gives "F".
    return {{"c", QStringLiteral("2")}, {"s", QStringLiteral("f")}, {"l", 3}, {"x", 12}, {"y", 0}};
}

// One single character, so it takes one place in the length limits of truncateText and
// shortenPath.
const QString dots(QChar(0x2026));
} // namespace

class tst_FhText : public QObject
{
    Q_OBJECT
private slots:
    void expandFilePattern_data()
    {
        QTest::addColumn<QVariantHash>("values");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QVariantHash tile = tileValues();
        QTest::newRow("tile-pattern-lower-case")
            << tile << "tiles/$n/cf_%c/l_%l/c_%x/tile_%y.jpg" << "tiles/$n/cf_2/l_3/c_12/tile_0.jpg";
        // %C turns "2" into 3 and %L turns 3 into 4. %00Y is 0 + 1, padded to 001, and %00X is 12
        // + 1, padded to 013.
        QTest::newRow("tile-pattern-upper-case-one-based-and-padded")
            << tile << "tiles/$n/cf_%C/l%L/%00Y_%00X.jpg" << "tiles/$n/cf_3/l4/001_013.jpg";
        QTest::newRow("plain-number") << QVariantHash{{"x", 5}} << "%x" << "5";
        // Each zero after the percent sign adds one digit to the least width: one zero means two
        // digits, two zeros mean three.
        QTest::newRow("one-zero-pads-to-two") << QVariantHash{{"x", 5}} << "%0x" << "05";
        QTest::newRow("padding-never-cuts") << QVariantHash{{"x", 1234}} << "%00x" << "1234";
        QTest::newRow("upper-int-adds-one") << QVariantHash{{"x", 0}} << "%X" << "1";
        // Text in upper case mixes both rules: the digit 0 counts up to 1 and the letter l becomes
        // L.
        QTest::newRow("upper-text-second-face-set") << QVariantHash{{"c", "0l"}} << "%C" << "1L";
        QTest::newRow("upper-preview-face-int") << QVariantHash{{"c", 6}} << "%C" << "7";
        QTest::newRow("upper-text-letters") << QVariantHash{{"s", "vr"}} << "%S" << "VR";
        // A letter without a value is no error; it gives 0 and, as the next row shows, is padded
        // like any number.
        QTest::newRow("unknown-letter-is-zero") << tile << "%q" << "0";
        QTest::newRow("unknown-letter-padded") << tile << "%00q" << "000";
        // A percent sign with no letter after it acts like an unknown letter, so the pattern's end
        // must not be read past.
        QTest::newRow("lone-percent-at-end") << tile << "abc%" << "abc0";
        QTest::newRow("zeros-up-to-the-end") << tile << "abc%00" << "abc000";
        // Doubling is no escape for a percent sign. The second one is taken as a letter without a
        // value, so both together become a single 0 after "100".
        QTest::newRow("second-percent-is-unknown-letter") << tile << "100%%" << "1000";
        QTest::newRow("letter-outside-latin1-is-unknown") << QVariantHash{{"x", 5}} << QString("%") + QChar(0x20ac) << "0";
        QTest::newRow("dollar-placeholders-untouched") << tile << "$n/$y_%x" << "$n/$y_12";
        // The value of c is itself "%x", and x has a value, yet the result stays "%x": inserted
        // text is not scanned again.
        QTest::newRow("inserted-text-is-not-expanded-again") << QVariantHash{{"c", "%x"}, {"x", 1}} << "%c" << "%x";
        // One-based forms of every integer type count up as numbers.
        QTest::newRow("upper-int-nine-gives-ten") << QVariantHash{{"l", 9}} << "%L" << "10";
        // A 64-bit value must be added to as a number, just like an int, so that 9 becomes 10 and,
        // in the next row, 99 becomes 100 in three digits.
        QTest::newRow("upper-64-bit-level-nine-gives-ten") << QVariantHash{{"l", qint64(9)}} << "%L" << "10";
        QTest::newRow("upper-64-bit-level-padded") << QVariantHash{{"l", qint64(99)}} << "%00L" << "100";
        QTest::newRow("lower-64-bit-level-padded") << QVariantHash{{"l", qint64(9)}} << "%0l" << "09";
        QTest::newRow("upper-unsigned-nine-gives-ten") << QVariantHash{{"x", 9u}} << "%X" << "10";
        QTest::newRow("upper-text-nine-gives-ten") << QVariantHash{{"c", "9"}} << "%C" << "10";
        // The digits next to each other count as one number: 19 becomes 20, then the letter is
        // raised.
        QTest::newRow("upper-text-carries-within-digit-run") << QVariantHash{{"c", "19l"}} << "%C" << "20L";
        // The run "09" becomes "10" in the same two places; the leading zero gives way to the
        // carry.
        QTest::newRow("upper-text-keeps-leading-zero-width") << QVariantHash{{"c", "a09"}} << "%C" << "A10";
        // A bool converts to a number as well, but is expected as its text.
        QTest::newRow("bool-is-text") << QVariantHash{{"b", true}} << "%b" << "true";
    }
    void expandFilePattern()
    {
        QFETCH(QVariantHash, values);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        ::expandFilePattern(table(values), pattern);
        QCOMPARE(pattern, expected);
    }

    // A folder before a relative pattern keeps its '%' as letters of its name.
    void folderBeforeAPattern_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("percent-and-blank") << "/a/Ausgabe 50% & 'x'" << "tiles/c_%x/tile_%y.jpg"
                                           << "/a/Ausgabe 50% & 'x'/tiles/c_12/tile_0.jpg";
        // The folder holds placeholders that have values. They must survive as they are, while the
        // same ones in the pattern become 2 and 12.
        QTest::newRow("percent-before-a-letter") << "/a/%x %c" << "%c_%x.jpg" << "/a/%x %c/2_12.jpg";
        QTest::newRow("double-percent") << "/a/100%%" << "%00y.jpg" << "/a/100%%/000.jpg";
        QTest::newRow("no-percent") << "/a/b" << "%x" << "/a/b/12";
    }
    void folderBeforeAPattern()
    {
        QFETCH(QString, folder);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        // The folder is made literal before the join, because afterwards its percent signs could
        // not be told from those of the pattern.
        QString path = filePatternLiteral(folder) + QLatin1Char('/') + pattern;
        ::expandFilePattern(table(tileValues()), path);
        QCOMPARE(path, expected);
    }

    void escapeHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The apostrophe becomes a numeric reference here, whereas escapeXml writes the named
        // &apos;.
        QTest::newRow("markup-characters") << "a<b & 'c'" << "a&lt;b &amp; &#39;c&#39;";
        QTest::newRow("quote-and-greater") << "\"x\">" << "&quot;x&quot;&gt;";
        QTest::newRow("non-ascii-decimal-entity") << QString(QChar(0xe9)) << "&#233;";
        // The character is U+1F600, held as two UTF-16 units. They must be joined first to give
        // the one number 128512.
        QTest::newRow("outside-basic-plane-one-entity-per-character")
            << QString::fromUtf8("\xF0\x9F\x98\x80") << "&#128512;";
        // Tab, line feed and return still part words, so each turns into a blank; the next row's
        // control characters simply vanish. escapeXml keeps both kinds.
        QTest::newRow("tab-newline-return-become-spaces") << "a\tb\nc\rd" << "a b c d";
        QTest::newRow("other-control-characters-dropped") << QString("a") + QChar(1) + QChar(31) + "b" << "ab";
        QTest::newRow("slashes-unchanged") << "a/b\\c" << "a/b\\c";
    }
    void escapeHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::escapeHtml(text), expected);
    }

    void escapeXml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onlyNonAscii");
        QTest::addColumn<QString>("expected");
        // With the flag set, the markup stays and only the umlaut is replaced (0xfc is 252), so
        // text that already holds tags keeps working.
        QTest::newRow("only-non-ascii-keeps-markup") << QString("<") + QChar(0xfc) << true << "<&#252;";
        QTest::newRow("all-markup-characters") << "<a & 'b' \"c\">" << false
                                               << "&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;";
        QTest::newRow("control-characters-kept") << "a\tb" + QString(QChar(1)) << false << "a\tb" + QString(QChar(1));
        QTest::newRow("non-ascii-in-full-mode") << QString(QChar(0x20ac)) << false << "&#8364;";
    }
    void escapeXml()
    {
        QFETCH(QString, text);
        QFETCH(bool, onlyNonAscii);
        QFETCH(QString, expected);
        QCOMPARE(::escapeXml(text, onlyNonAscii), expected);
    }

    void escapeJavaScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("line-feed") << "a\nb" << QByteArray("a\\nb");
        QTest::newRow("tab-and-return") << "\t\r" << QByteArray("\\t\\r");
        QTest::newRow("latin1-as-hex") << QString(QChar(0xe9)) << QByteArray("\\xe9");
        QTest::newRow("euro-as-unicode") << QString(QChar(0x20ac)) << QByteArray("\\u20ac");
        QTest::newRow("control-as-hex") << QString(QChar(1)) << QByteArray("\\x01");
        QTest::newRow("quotes-slash-backslash") << "\"'/\\" << QByteArray("\\\"\\'\\/\\\\");
        // The character 127 is where the plain range ends: it is still written as it is.
        QTest::newRow("printable-ascii-as-is") << "a b~" + QString(QChar(127)) << QByteArray("a b~\x7f");
        // An HTML parser ends a script at its closing tag even within a string literal. The
        // backslash breaks up the tag, and a script engine still reads a plain slash.
        QTest::newRow("closing-script-tag-cannot-end-the-literal") << "</script>" << QByteArray("<\\/script>");
    }
    void escapeJavaScript()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        // Two forms of one helper, bytes and string, must agree. The escaped text is pure ASCII,
        // so reading it as Latin-1 loses nothing.
        QCOMPARE(::escapeJavaScriptBytes(text), expected);
        QCOMPARE(::escapeJavaScript(text), QString::fromLatin1(expected));
    }

    // Characters outside the basic plane through every writer of HTML, XML and
    // JavaScript text: what a reader of the written text gets back is the text,
    // and no reference names half a character (which readers refuse or show as
    // two replacement characters).
    void charactersOutsideTheBasicPlane_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        const QString house = QString::fromUtf8("Test tour \xF0\x9F\x8F\xA0");
        // Markup characters stand right behind the wide one, so a writer that steps over its
        // second half wrongly would lose or leave bare the "<".
        const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E<&>");
        // The flag is two characters of two UTF-16 units each, so two pairs follow one another and
        // must be split in the right place; a letter of one unit comes after them.
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA \xC3\xA9");
        const QString cjk = QString::fromUtf8("\xF0\xA0\x80\x80\xF0\xAF\xA8\x9D");
        const QString top = QString::fromUcs4(U"\U0010FFFD");
        // The first half of a pair with no second half: the letter b behind it must not be
        // swallowed as if it were one.
        const QString loneHigh = QStringLiteral("a") + QChar(0xD83C) + QStringLiteral("b");
        const QString loneLow = QChar(0xDFE0) + QStringLiteral("z");
        const QString replaced = QString(QChar(0xFFFD));
        // Four writers times seven texts make 28 rows. The writer's name leads the row name, which
        // keeps the names distinct.
        for (const char *writer : {"html", "xml", "xml-non-ascii", "javascript"}) {
            const QString w = QLatin1String(writer);
            QTest::addRow("%s-emoji-in-a-title", writer) << w << house << house;
            QTest::addRow("%s-musical-symbol-beside-markup", writer) << w << clef << clef;
            QTest::addRow("%s-flag-of-two-characters", writer) << w << flag << flag;
            QTest::addRow("%s-supplementary-ideographs", writer) << w << cjk << cjk;
            QTest::addRow("%s-last-plane", writer) << w << top << top;
            // Half a character is not text: it reads as the replacement character
            // (JavaScript strings hold it as it is).
            QTest::addRow("%s-lone-high-surrogate", writer)
                << w << loneHigh << (w == "javascript" ? loneHigh : QStringLiteral("a") + replaced + QStringLiteral("b"));
            QTest::addRow("%s-lone-low-surrogate", writer) << w << loneLow << (w == "javascript" ? loneLow : replaced + QStringLiteral("z"));
        }
    }
    void charactersOutsideTheBasicPlane()
    {
        QFETCH(QString, writer);
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        QString got;
        if (writer == QLatin1String("javascript")) {
            // A string literal's escapes, as a script engine reads them.
            const QString literal = ::escapeJavaScript(text);
            // Walks the literal unit by unit. Since the index also moves on by one at the loop's
            // end, each branch skips one less than the length of its escape.
            for (qsizetype i = 0; i < literal.size(); ++i) {
                if (literal.at(i) != QLatin1Char('\\')) {
                    got += literal.at(i);
                } else if (literal.at(i + 1) == QLatin1Char('u')) {
                    got += QChar(char16_t(literal.mid(i + 2, 4).toUShort(nullptr, 16)));
                    i += 5;
                } else if (literal.at(i + 1) == QLatin1Char('x')) {
                    got += QChar(char16_t(literal.mid(i + 2, 2).toUShort(nullptr, 16)));
                    i += 3;
                } else {
                    // Takes the character after the backslash as it is, which fits quotes, slashes
                    // and backslashes. That is enough here, as no row holds a tab or line break.
                    got += literal.at(++i);
                }
            }
        } else {
            const QString written = writer == QLatin1String("html") ? ::escapeHtml(text)
                                                                     : ::escapeXml(text, writer == QLatin1String("xml-non-ascii"));
            const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
            for (auto it = reference.globalMatch(written); it.hasNext();) {
                // The range 0xD800 to 0xDFFF holds only halves of pairs. A reference to one is not
                // allowed in XML, so a wide character must show up as one number above 0xFFFF.
                const uint value = it.next().captured(1).toUInt();
                QVERIFY2(value < 0xD800 || value > 0xDFFF, qPrintable(written));
            }
            // An XML reader takes the written text as an attribute value and as content.
            QString document = written;
            // This mode leaves markup bare, so the test escapes it before parsing. The order
            // counts: all "&" are escaped, then the numeric references are restored, and only then
            // "<" and ">" bring in new "&". So "&#119070;<&>" ends as "&#119070;&lt;&amp;&gt;".
            if (writer == QLatin1String("xml-non-ascii"))
                document = document.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1String("&amp;#"), QLatin1String("&#"))
                               .replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
            QXmlStreamReader reader(QStringLiteral("<t v=\"%1\">%1</t>").arg(document));
            QVERIFY(reader.readNextStartElement());
            // The attribute has to be fetched first, because readElementText moves the reader on
            // to the end of the element.
            const QString attribute = reader.attributes().value(QStringLiteral("v")).toString();
            got = reader.readElementText();
            // The reader reports bad text only through its error state, so this has to be asked
            // before the result means anything.
            QVERIFY2(!reader.hasError(), qPrintable(reader.errorString() + QStringLiteral(": ") + written));
            QCOMPARE(attribute, got);
        }
        QCOMPARE(got, readBack);
    }

    void formatSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        const QLocale c = QLocale::c();
        QTest::newRow("kilobytes") << qint64(1234) << c << "1.234 kB";
        // 123.456 is cut after five characters, the point included, and not rounded, or it would
        // read 123.5.
        QTest::newRow("number-cut-to-five-characters") << qint64(123456) << c << "123.4 kB";
        QTest::newRow("megabytes-keep-trailing-zeros") << qint64(1500000) << c << "1.500 MB";
        QTest::newRow("below-thousand-in-bytes") << qint64(999) << c << "999 B";
        // The steps are powers of 1000, not 1024: 999 is still given in bytes and 1000 is the
        // first kilobyte.
        QTest::newRow("thousand-is-a-kilobyte") << qint64(1000) << c << "1.000 kB";
        QTest::newRow("zero") << qint64(0) << c << "0 B";
        QTest::newRow("negative-in-bytes") << qint64(-5) << c << "-5 B";
        QTest::newRow("gigabytes") << qint64(2500000000LL) << c << "2.500 GB";
        // Three decimals are made by rounding before the cut: 1.23456 becomes 1.235, which already
        // fits five characters.
        QTest::newRow("terabytes-rounded") << qint64(1234567890123LL) << c << "1.235 TB";
        // TB is the largest unit, so the number grows to 5000.000. Cut to five characters it is
        // "5000.", and the bare point then goes.
        QTest::newRow("trailing-point-dropped") << qint64(5000000000000000LL) << c << "5000 TB";
        QTest::newRow("locale-decimal-comma") << qint64(1234) << QLocale(QLocale::German) << "1,234 kB";
    }
    void formatSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(::formatSize(bytes, locale), expected);
    }

    void percentEncodePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // The umlaut is encoded as its two UTF-8 bytes, C3 and BC. The slash stays, because the
        // path is encoded as a whole.
        QTest::newRow("space-and-umlaut") << QString("a b/") + QChar(0xfc) + ".jpg" << "a%20b/%C3%BC.jpg";
        // Left bare, "#" would begin a fragment and "?" a query, and the path would end there.
        QTest::newRow("url-delimiters-encoded") << "x#y?z" << "x%23y%3Fz";
        QTest::newRow("unreserved-kept") << "a-b._~/c" << "a-b._~/c";
    }
    void percentEncodePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(::percentEncodePath(path), expected);
    }

    void stripTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tags-removed") << "<p>Hall <b>one</b></p>" << "Hall one";
        QTest::newRow("tag-with-attributes") << "<a href=\"x\">link</a>" << "link";
        // No ">" follows, so the "<" is text and nothing after it may be lost.
        QTest::newRow("lone-less-than-kept") << "a < b" << "a < b";
    }
    void stripTags()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::stripTags(text), expected);
    }

    void removeUrlReservedChars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("reserved-removed-space-kept") << "a b/c?d" << "a bcd";
        // Characters without a Latin-1 form are dropped and not replaced, so a text may come out
        // empty.
        QTest::newRow("outside-latin1-disappears") << QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC") << "";
        QTest::newRow("latin1-letters-stay") << QString("caf") + QChar(0xe9) << QString("caf") + QChar(0xe9);
        QTest::newRow("every-reserved-character") << "x!*'();:@&=+%$,/?#[]y" << "xy";
    }
    void removeUrlReservedChars()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::removeUrlReservedChars(text), expected);
    }

    void isJson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("object") << R"({"a": 1})" << true;
        QTest::newRow("array") << "[1, 2]" << true;
        QTest::newRow("plain-text") << "abc" << false;
        QTest::newRow("empty") << "" << false;
        // A valid beginning is not enough: the text has to parse to its end.
        QTest::newRow("unterminated") << "{\"a\":" << false;
    }
    void isJson()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(::isJson(text), expected);
    }

    void truncateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        const QString words = QStringLiteral("hello wonderful world");
        // The only blank before the limit is at 5, too early to cut there. Nine characters and the
        // ellipsis fill the limit of 10.
        QTest::newRow("early-blank-cut-at-n-minus-one") << words << 10 << "hello won" + dots;
        // Here the last blank within the limit is at 15, late enough, so the cut falls between
        // words and the result has 16 characters.
        QTest::newRow("late-blank-cut-at-blank") << words << 20 << "hello wonderful" + dots;
        QTest::newRow("fits-exactly") << words << 21 << words;
        QTest::newRow("short-text-unchanged") << words << 100 << words;
        QTest::newRow("no-blank") << "abcdefghij" << 5 << "abcd" + dots;
        // The ellipsis uses up the whole limit, which leaves no room for a letter of the text.
        QTest::newRow("one-character-limit") << "abc" << 1 << dots;
    }
    void truncateText()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        const QString result = ::truncateText(text, n);
        QCOMPARE(result, expected);
        // The limit includes the ellipsis. A result that was cut holds at least that one
        // character, hence the lower bound of 1.
        QVERIFY(result.size() <= qMax(n, 1));
    }

    void shortenPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        const QString path = QStringLiteral("/home/user/projects/tour/images/file.jpg");
        QTest::newRow("short-enough-unchanged") << path << int(path.size()) << path;
        // The head and the last folder with the file name stay, and one ellipsis stands for all
        // the folders between: 23 characters for a limit of 30.
        QTest::newRow("middle-folders-left-out") << path << 30 << "/home/" + dots + "/images/file.jpg";
        QTest::newRow("only-folder-after-head-left-out")
            << "/home/username/tour/file.jpg" << 25 << "/home/" + dots + "/tour/file.jpg";
        QTest::newRow("backslashes-become-slashes") << "C:\\Users\\me\\a\\b\\file.txt" << 23
                                                    << "C:/Users/" + dots + "/file.txt";
        // Leaving out folders is not enough here. "/a/", the ellipsis and a slash take 5 of 20
        // places, so the file name is cut to 14 letters and its own ellipsis, and loses its
        // suffix.
        QTest::newRow("long-file-name-truncated") << "/a/b/c/verylongfilenameindeed.jpg" << 20
                                                  << "/a/" + dots + "/verylongfilena" + dots;
        QTest::newRow("bare-file-name-truncated") << "averyveryverylongname.txt" << 10 << "averyvery" + dots;
    }
    void shortenPath()
    {
        QFETCH(QString, path);
        QFETCH(int, n);
        QFETCH(QString, expected);
        // The rows are written with slashes, while the helper answers in the platform's
        // separators, so the expected path is converted too.
        QCOMPARE(::shortenPath(path, n), QDir::toNativeSeparators(expected));
    }

    void elideText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("elided");
        QTest::newRow("wide-enough-unchanged") << 10000 << false;
        QTest::newRow("narrow-ends-with-ellipsis") << 40 << true;
    }
    void elideText()
    {
        QFETCH(int, width);
        QFETCH(bool, elided);
        const QString original = QStringLiteral("A rather long node title for the browser");
        QImage image(10, 10, QImage::Format_ARGB32);
        // The painter only lends its font for measuring, so the size of the image does not matter.
        // It is declared after the image and so ends before it, as a painter must.
        QPainter painter(&image);
        QString text = original;
        ::elideText(text, width, &painter);
        if (elided) {
            QVERIFY(text.size() < original.size());
            QVERIFY(text.endsWith(dots));
            // The width is in pixels and covers the ellipsis as well, measured with the font that
            // did the eliding.
            QVERIFY(painter.fontMetrics().horizontalAdvance(text) <= width);
        } else {
            QCOMPARE(text, original);
        }
        QString untouched = original;
        ::elideText(untouched, width, nullptr);
        // Without a painter there is no font to measure with, so the text stays whole even at a
        // width of 40.
        QCOMPARE(untouched, original);
    }

    void indentLines_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("expected");
        // The empty line gets its tabs too, so every line grows by the same amount.
        QTest::newRow("two-tabs") << 2 << QStringList({"\t\tvar a;", "\t\t"});
        QTest::newRow("zero-unchanged") << 0 << QStringList({"var a;", ""});
    }
    void indentLines()
    {
        QFETCH(int, n);
        QFETCH(QStringList, expected);
        QCOMPARE(::indentLines({"var a;", ""}, n), expected);
    }

    void cssCalc_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain-length-unchanged") << "10px" << "10px";
        QTest::newRow("spaced-operators-unchanged") << "calc(100% - 10px + 2em)" << "calc(100% - 10px + 2em)";
        // CSS reads "+" and "-" in calc() as operators only with blanks on both sides; without
        // them the declaration is invalid and dropped.
        QTest::newRow("minus-gets-spaces") << "calc(100%-10px)" << "calc(100% - 10px)";
        QTest::newRow("plus-gets-spaces") << "calc(1px+2px)" << "calc(1px + 2px)";
        QTest::newRow("half-spaced-completed") << "calc(50% +5px)" << "calc(50% + 5px)";
        // Right after an opening parenthesis the minus is the sign of a number. A blank behind it
        // would break the value.
        QTest::newRow("leading-sign-kept") << "calc(-5px + 10%)" << "calc(-5px + 10%)";
        // The hyphens belong to the name of the custom property and must not be parted. The "*"
        // works without blanks and gets none.
        QTest::newRow("custom-property-name-kept") << "calc(var(--gap-size)*2)" << "calc(var(--gap-size)*2)";
        // The same row holds both kinds of hyphen: those in "--gap" stay, while the one after the
        // closing parenthesis is an operator and gets its blanks.
        QTest::newRow("after-closing-parenthesis") << "calc(var(--gap)-2px)" << "calc(var(--gap) - 2px)";
        QTest::newRow("nested-unchanged") << "calc(100% - (2*10px))" << "calc(100% - (2*10px))";
    }
    void cssCalc()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(::cssCalc(value), expected);
    }
};

// Measuring text in elideText needs fonts, and with them a GUI application object, so the main
// without a GUI would not do.
QTEST_MAIN(tst_FhText)
#include "tst_fhtext.moc"
