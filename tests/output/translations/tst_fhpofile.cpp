// Gettext catalogues as translators' tools write them: reading entries,
// the language a catalogue names, escaping both ways and placeholder numbers.

#include "fhpofile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Catalogue = QMap<QString, QString>;

// Qt Test pairs slots by name: a slot ending in _data fills a table, and its namesake runs once
// per row. Renaming one without the other would leave the test without its rows. The msgfmt test
// has no table and runs once.
class TstFhPoFile : public QObject
{
    Q_OBJECT
private slots:
    void readPoFile_data();
    void readPoFile();
    void firstLineNotUtf8_data();
    void firstLineNotUtf8();
    void poLanguage_data();
    void poLanguage();
    void escaping_data();
    void escaping();
    void numberPlaceholders_data();
    void numberPlaceholders();
    void escapedCatalogueIsAcceptedByMsgfmt();
};

void TstFhPoFile::readPoFile_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<Catalogue>("expected");

    // The entry with the empty id is the catalogue's header. Reading it must not leave an empty
    // key in the map, so only Hall is expected.
    const QString header = QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\n");
    QTest::newRow("header-never-stored")
        << header + QStringLiteral("msgid \"Hall\"\nmsgstr \"Halle\"\n") << Catalogue{{"Hall", "Halle"}};
    // There is neither a blank line nor a final line break here, so the new msgid has to close
    // entry a, and the end of the input has to close entry b.
    QTest::newRow("entries-without-blank-lines")
        << QStringLiteral("msgid \"a\"\nmsgstr \"A\"\nmsgid \"b\"\nmsgstr \"B\"")
        << Catalogue{{"a", "A"}, {"b", "B"}};
    // This entry opens with an empty msgid just as a header does. Whether the id is really empty
    // shows only once the continuation lines have been joined.
    QTest::newRow("continuation-lines-joined")
        << QStringLiteral("msgid \"\"\n\"first \"\n\"second\"\nmsgstr \"\"\n\"erste \"\n\"zweite\"\n")
        << Catalogue{{"first second", "erste zweite"}};
    // Entries marked fuzzy are kept, and a comment between msgid and msgstr does not break the
    // pair apart.
    QTest::newRow("comments-and-fuzzy-read-like-others")
        << QStringLiteral("#. Node 1 title\n#, fuzzy\nmsgid \"Garden\"\n# a remark between\nmsgstr \"Garten\"\n")
        << Catalogue{{"Garden", "Garten"}};
    // The key stays in the map with an empty value. The template tests depend on this, as they
    // look up texts in files whose msgstr are still empty.
    QTest::newRow("untranslated-stored-empty") << QStringLiteral("msgid \"Roof\"\nmsgstr \"\"\n")
                                               << Catalogue{{"Roof", ""}};
    QTest::newRow("later-entry-wins")
        << QStringLiteral("msgid \"x\"\nmsgstr \"1\"\n\nmsgid \"x\"\nmsgstr \"2\"\n") << Catalogue{{"x", "2"}};
    // The context is not part of the key, so both doors share one key and the second translation,
    // Pforte, replaces Tür. The msgctxt line follows the first entry directly and has to end it.
    QTest::newRow("msgctxt-ends-entry")
        << QStringLiteral("msgctxt \"a\"\nmsgid \"Door\"\nmsgstr \"Tür\"\nmsgctxt \"b\"\nmsgid \"Door\"\nmsgstr \"Pforte\"\n")
        << Catalogue{{"Door", "Pforte"}};
    // In these literals \\n is a backslash and an n inside the catalogue's quotes, while \n ends a
    // line of the file. Only the former becomes a line break in the text.
    QTest::newRow("escapes-undone")
        << QStringLiteral("msgid \"say \\\"hi\\\"\\nnow\"\nmsgstr \"sag \\\"hallo\\\"\\njetzt\"\n")
        << Catalogue{{"say \"hi\"\nnow", "sag \"hallo\"\njetzt"}};
    QTest::newRow("windows-line-ends") << QStringLiteral("msgid \"a\"\r\nmsgstr \"b\"\r\n") << Catalogue{{"a", "b"}};
    // A keyword counts only at the very start of its line; one leading blank is enough for the
    // entry to be passed over.
    QTest::newRow("indented-keyword-not-read") << QStringLiteral(" msgid \"a\"\n msgstr \"b\"\n") << Catalogue{};
}

void TstFhPoFile::readPoFile()
{
    QFETCH(QString, content);
    // The alias is needed here: written out, QMap<QString, QString> has a comma that the macro
    // would take for the end of its first argument.
    QFETCH(Catalogue, expected);
    QCOMPARE(FhPo::readPoFile(content), expected);
    // The output's road reads the bytes a line at a time, to the same texts;
    // with a filter it keeps only those the filter takes.
    const QByteArray bytes = content.toUtf8();
    QCOMPARE(FhPo::readPoFile(bytes), expected);
    Catalogue kept;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Odd length is just a simple rule that splits the rows. It also shows that the filter
        // gets the unescaped text: the id of escapes-undone has 12 characters and is dropped, but
        // its escaped form has 15 and would be kept.
        if (it.key().size() % 2 == 1)
            kept.insert(it.key(), it.value());
    }
    QCOMPARE(FhPo::readPoFile(bytes, [](const QString &text) { return text.size() % 2 == 1; }), kept);
}

void TstFhPoFile::firstLineNotUtf8_data()
{
    // The input is bytes, since a QString could not carry the broken sequences. Lines count from
    // 1, and 0 means that all of them are valid.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::newRow("all-utf8") << QByteArray("msgid \"T\xc3\xbcr\"\nmsgstr \"\"\n") << 0;
    QTest::newRow("latin1-byte-on-line-two") << QByteArray("msgid \"a\"\nmsgstr \"T\xfcr\"\n") << 2;
    QTest::newRow("first-of-two-bad-lines") << QByteArray("#\n#\n\x80\n\xff\n") << 3;
    // 0xe2 announces three bytes but only two come before the closing quote, so the line is bad
    // although both bytes could belong to a valid sequence.
    QTest::newRow("sequence-cut-at-line-end") << QByteArray("msgid \"\xe2\x82\"\n") << 1;
    // 0xc0 0xaf is an overlong form of the slash, which UTF-8 forbids. A return plus line feed
    // counts as one line end, or the answer would not be 3.
    QTest::newRow("windows-line-ends") << QByteArray("a\r\nb\r\n\xc0\xaf\r\n") << 3;
    // These three bytes would decode to U+D800, a surrogate, which UTF-8 does not allow. The last
    // line is checked even without a line break after it.
    QTest::newRow("surrogate-coded-in-utf8") << QByteArray("x\n\xed\xa0\x80") << 2;
}

void TstFhPoFile::firstLineNotUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QCOMPARE(FhPo::firstLineNotUtf8(bytes), qsizetype(line));
}

void TstFhPoFile::poLanguage_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("language");
    // The header's value wins over the file name, and its underscore becomes the hyphen of a
    // language tag.
    QTest::newRow("header-region") << QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Language: pt_BR\\n\"\n")
                                   << QStringLiteral("whatever.po") << QStringLiteral("pt-BR");
    QTest::newRow("no-header-file-name") << QStringLiteral("msgid \"a\"\nmsgstr \"b\"\n") << QStringLiteral("fr.po")
                                         << QStringLiteral("fr");
    QTest::newRow("file-name-region") << QString() << QStringLiteral("de_AT.po") << QStringLiteral("de-AT");
    // The folder is stripped first, then the name is cut at its first dot: /t/it.old.po gives it,
    // not it.old.
    QTest::newRow("name-up-to-first-dot") << QString() << QStringLiteral("/t/it.old.po") << QStringLiteral("it");
    // A header field with nothing but a blank in it counts as absent, so the file name decides.
    QTest::newRow("empty-header-value") << QStringLiteral("\"Language: \\n\"") << QStringLiteral("nl.po")
                                        << QStringLiteral("nl");
    // gettext's own names become the tags a page's lang takes.
    QTest::newRow("file-name-script-modifier") << QString() << QStringLiteral("sr@latin.po") << QStringLiteral("sr-Latn");
    // The modifier stands last in gettext's name, but a tag has the script before the region:
    // sr_RS@latin turns into sr, Latn, RS.
    QTest::newRow("header-script-modifier-and-region") << QStringLiteral("\"Language: sr_RS@latin\\n\"") << QStringLiteral("x.po")
                                                       << QStringLiteral("sr-Latn-RS");
    QTest::newRow("file-name-traditional-chinese") << QString() << QStringLiteral("zh_TW.po") << QStringLiteral("zh-TW");
    // Neither the codeset after the dot nor the euro modifier has a place in the tag, unlike latin
    // and valencia, which become a script and a variant.
    QTest::newRow("codeset-and-other-modifier-dropped") << QStringLiteral("\"Language: de_DE.UTF-8@euro\\n\"")
                                                        << QStringLiteral("x.po") << QStringLiteral("de-DE");
    QTest::newRow("variant-modifier") << QString() << QStringLiteral("ca@valencia.po") << QStringLiteral("ca-valencia");
    QTest::newRow("cases-as-tags-write-them") << QStringLiteral("\"Language: PT_br\\n\"") << QStringLiteral("x.po")
                                              << QStringLiteral("pt-BR");
    QTest::newRow("tag-passes-unchanged") << QStringLiteral("\"Language: zh-Hant-TW\\n\"") << QStringLiteral("x.po")
                                          << QStringLiteral("zh-Hant-TW");
}

void TstFhPoFile::poLanguage()
{
    QFETCH(QString, content);
    QFETCH(QString, fileName);
    QFETCH(QString, language);
    QCOMPARE(FhPo::poLanguage(content, fileName), language);
    QCOMPARE(FhPo::poLanguage(content.toUtf8(), fileName), language);
}

void TstFhPoFile::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    // A backslash of the text is doubled, but those added for the quotes and the line break must
    // not be doubled again.
    QTest::newRow("quote-break-backslash") << QStringLiteral("a \"b\"\nc\\d") << QStringLiteral("a \\\"b\\\"\\nc\\\\d");
    QTest::newRow("tab-and-return") << QStringLiteral("a\tb\rc") << QStringLiteral("a\\tb\\rc");
    // msgfmt rejects \' as an invalid control sequence.
    QTest::newRow("apostrophe-plain") << QStringLiteral("l'entrée") << QStringLiteral("l'entrée");
}

void TstFhPoFile::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(FhPo::escapePoString(text), escaped);
    QCOMPARE(FhPo::unescapePoString(escaped), text);
    // Catalogues written by other tools may still escape the apostrophe.
    QCOMPARE(FhPo::unescapePoString(QStringLiteral("it\\'s \\q\\")), QStringLiteral("it's q"));
}

void TstFhPoFile::numberPlaceholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("numbered");
    QTest::addColumn<bool>("onlyPlaceholder");
    // Numbers go by first appearance: ut gets 1 and keeps it when it returns, uf gets 2.
    QTest::newRow("same-placeholder-same-number") << QStringLiteral("$(ut) by $(ut) in $(uf)")
                                                  << QStringLiteral("%1 by %1 in %2") << false;
    QTest::newRow("only-a-placeholder") << QStringLiteral("$(ut)") << QStringLiteral("%1") << true;
    // One blank beside the placeholder is enough for the text to count as more than a placeholder.
    QTest::newRow("placeholder-and-blank") << QStringLiteral("$(ut) ") << QStringLiteral("%1 ") << false;
    QTest::newRow("unclosed-ends-numbering") << QStringLiteral("$(a) and $(b") << QStringLiteral("%1 and $(b")
                                             << false;
    QTest::newRow("no-placeholder") << QStringLiteral("Hall") << QStringLiteral("Hall") << false;
}

void TstFhPoFile::numberPlaceholders()
{
    QFETCH(QString, text);
    QFETCH(QString, numbered);
    QFETCH(bool, onlyPlaceholder);
    // The call rewrites text in place and returns whether it was nothing but a placeholder, so the
    // comparison of the text has to come after it.
    QCOMPARE(FhPo::numberPlaceholders(text), onlyPlaceholder);
    QCOMPARE(text, numbered);
}

void TstFhPoFile::escapedCatalogueIsAcceptedByMsgfmt()
{
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    if (msgfmt.isEmpty())
        QSKIP("msgfmt is not installed");
    // Holds a quote, a line break, an apostrophe, a tab, a backslash and a non-ASCII letter, so
    // one run of msgfmt judges all of these escapes.
    const QString text = QStringLiteral("Café \"Zur Post\"\nl'entrée\t\\");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fr.po"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The one arg call fills both %1, so id and translation are the same text. The header names
    // the character set because é is outside ASCII.
    file.write(QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                              "msgid \"%1\"\nmsgstr \"%1\"\n")
                   .arg(FhPo::escapePoString(text))
                   .toUtf8());
    // Closing writes out what is still buffered; msgfmt opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    QProcess process;
    process.start(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), path});
    QVERIFY(process.waitForFinished(30000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    QFile back(path);
    QVERIFY(back.open(QIODevice::ReadOnly));
    // A missing key gives an empty string, so this fails for a wrongly read id as well as for a
    // wrongly read translation.
    QCOMPARE(FhPo::readPoFile(QString::fromUtf8(back.readAll())).value(text), text);
}

QTEST_GUILESS_MAIN(TstFhPoFile)
#include "tst_fhpofile.moc"
