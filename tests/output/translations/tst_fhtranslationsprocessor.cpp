// Tour languages in an output: the project's and the skins' catalogues read
// from their folders, the JSON texts the player and skins get, the
// "translations" element of the player configuration and translated files.

#include "../fhxmltestsupport.h"
#include "fhtranslationsgenerator.h"
#include "fhtranslationsprocessor.h"
#include "gettexttestsupport.h"
#include "fhasker.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"

#include "fhcataloguefolder.h"
#include "fhinputfile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

#include <unistd.h>

using namespace FhXmlTest;

namespace {

using Files = QMap<QString, QString>;

// The folder is created even when the map is empty, so a row without files still gives the reader
// a real, empty folder. The texts go out as UTF-8, which is why the test that needs invalid bytes
// writes its catalogue itself.
void writeFiles(const QString &folder, const Files &files)
{
    QDir().mkpath(folder);
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        QFile file(folder + QLatin1Char('/') + it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value().toUtf8());
    }
}

// Builds PO text without escaping anything, so a quote in a pair lands bare inside the quoted
// string. With a language it starts with the header entry; without one there is no header, and the
// file name is the one place left that can give the language. The two-argument arg() fills both
// places in one pass, so a %1 or %2 inside an id is not replaced again.
QString entries(const QList<QPair<QString, QString>> &pairs, const QString &language = QString())
{
    QString text;
    if (!language.isEmpty())
        text = QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Language: %1\\n\"\n\n").arg(language);
    for (const auto &[id, str] : pairs)
        text += QStringLiteral("msgid \"%1\"\nmsgstr \"%2\"\n\n").arg(id, str);
    return text;
}

// The empty msgstr values make this a template: it says which texts exist, and the catalogues
// supply the translations. A text listed here without a translation shows up as an empty string in
// the expected JSON.
const QString templateText = entries({{"Garden", ""}, {"Hall", ""}, {"Roof", ""}});

// The project language is fixed to en here. Whatever is passed as extra becomes further children
// of projectsettings, which is how the tests add the stored translation tables.
QString master(const QString &folder, const QString &extra = QString())
{
    return QStringLiteral("<projectsettings><language>en</language><translationspath>%1</translationspath>%2"
                          "</projectsettings>")
        .arg(folder, extra);
}

QString tour(const QString &folder, const QString &extra = QString())
{
    return tourXml({QStringLiteral("<id>node1</id>"), QStringLiteral("<id>node2</id>")}, master(folder, extra));
}

// Wraps the pairs as a settings table, for example <translationsenabled><value
// id="fr.po">false</value></translationsenabled>. Keys and values are not XML-escaped, so they
// must not contain markup characters.
QString map(const QString &tag, const QList<QPair<QString, QString>> &values)
{
    QString text = QLatin1Char('<') + tag + QLatin1Char('>');
    for (const auto &[key, value] : values)
        text += QStringLiteral("<value id=\"%1\">%2</value>").arg(key, value);
    return text + QStringLiteral("</") + tag + QLatin1Char('>');
}

} // namespace

class TstFhTranslationsProcessor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void projectJson_data();
    void projectJson();
    void skinLanguagesJoinTheProjectText();
    void playerConfigurationElement();
    void projectLanguageIsOffered_data();
    void projectLanguageIsOffered();
    void languagesAreNamedInThemselves_data();
    void languagesAreNamedInThemselves();
    void translatedFileIsCopied();
    void gettextCataloguesReachThePlayer();
    void folderChargedWhole_data();
    void folderChargedWhole();
    void catalogueNotUtf8Said();

private:
    // A member rather than a local in initTestCase(), because QTemporaryDir deletes its folder
    // when destroyed and the environment set up there has to last through the later tests.
    QTemporaryDir m_settings;
};

void TstFhTranslationsProcessor::initTestCase()
{
    initEnvironment(m_settings);
}

// The JSON is compared as text, so the order of languages, keys and array items matters. An empty
// expected string means that no JSON is produced, not an empty object.
void TstFhTranslationsProcessor::projectJson_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("json");

    // The pairs probe the merge: "Gone" is not in the template and must vanish, "Roof" is in
    // neither catalogue and must stay with two empty strings, and fr.po has no language header, so
    // its code has to come from the file name.
    const Files both{{"tour.pot", templateText},
                     {"de.po", entries({{"Hall", "Halle"}, {"Garden", "Garten"}, {"Gone", "Weg"}}, "de")},
                     {"fr.po", entries({{"Hall", "Salle l'entrée"}})}};
    QTest::newRow("two-languages-missing-text-empty")
        << both << QString()
        << QStringLiteral("{\"languages\":[\"de\",\"fr\"],\"projectLanguage\":\"en\",\"translations\":{"
                          "\"Garden\":[\"Garten\",\"\"],\"Hall\":[\"Halle\",\"Salle l'entrée\"],\"Roof\":[\"\",\"\"]}}");
    // Switching off fr.po removes its code from the languages and its place from each array, so
    // "Hall" shrinks from two items to one.
    QTest::newRow("disabled-catalogue-left-out")
        << both << map(QStringLiteral("translationsenabled"), {{"fr.po", "false"}, {"de.po", "true"}})
        << QStringLiteral("{\"languages\":[\"de\"],\"projectLanguage\":\"en\",\"translations\":{"
                          "\"Garden\":[\"Garten\"],\"Hall\":[\"Halle\"],\"Roof\":[\"\"]}}");
    // The template decides which texts exist, so a catalogue alone yields nothing, even though it
    // holds a translation.
    QTest::newRow("catalogues-without-template-ignored")
        << Files{{"de.po", entries({{"Hall", "Halle"}}, "de")}} << QString() << QString();
    // With no header in the catalogue, the name de_AT.po gives the language, and the underscore
    // becomes the hyphen of a language tag: de-AT.
    QTest::newRow("file-name-gives-language")
        << Files{{"tour.pot", entries({{"Hall", ""}})}, {"de_AT.po", entries({{"Hall", "Saal"}})}} << QString()
        << QStringLiteral("{\"languages\":[\"de-AT\"],\"projectLanguage\":\"en\",\"translations\":{\"Hall\":[\"Saal\"]}}");
    QTest::newRow("empty-folder") << Files{} << QString() << QString();
}

// Drives the processor directly, without writing an output. The catalogues have to be loaded
// before the JSON is built from them, and the getter is read after that.
void TstFhTranslationsProcessor::projectJson()
{
    QFETCH(Files, files);
    QFETCH(QString, settings);
    QFETCH(QString, json);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("translations"));
    writeFiles(folder, files);
    Run run(tour(folder, settings));
    FhTranslationsProcessor processor(run.project);
    processor.loadTranslations(run.output.get());
    processor.buildProjectTranslationsJson();
    QCOMPARE(processor.projectTranslationsJson(), json);
    // The tour names no skin, so loading the project's catalogues must not produce a text for one.
    QVERIFY(processor.skinTranslationsJson().isEmpty());
}

// Covers how the language list grows across three sources: de from the project, it from the skin
// and nl from the VR skin. Positions in the arrays follow that shared list, so a source without a
// language still needs an empty place for it.
void TstFhTranslationsProcessor::skinLanguagesJoinTheProjectText()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("translations"));
    writeFiles(folder, {{"tour.pot", entries({{"Hall", ""}})}, {"de.po", entries({{"Hall", "Halle"}}, "de")}});
    // Only the folder beside the skin is read; the skin file itself need not be.
    writeFiles(dir.filePath(QStringLiteral("skins/demo_translations")),
               {{"demo.pot", entries({{"Menu", ""}})}, {"it.po", entries({{"Menu", "Menù \"principale\""}}, "it")}});
    writeFiles(dir.filePath(QStringLiteral("skins/vr_translations")),
               {{"vr.pot", entries({{"Back", ""}})}, {"nl.po", entries({{"Back", "Terug"}}, "nl")}});
    // One skin is named without its extension and the other with it. Both must lead to the folder
    // beside them that is called after the base name plus "_translations".
    Run run(tour(folder), QStringLiteral("<skinfile>%1</skinfile><vrskinfile>%2</vrskinfile>")
                              .arg(dir.filePath(QStringLiteral("skins/demo")), dir.filePath(QStringLiteral("skins/vr.fhsk"))));

    FhTranslationsProcessor processor(run.project);
    processor.loadTranslations(run.output.get());
    // The skin's list has de, known from the project, but not nl, which is first met in the VR
    // skin. "Menu" therefore gets an empty string for de and its Italian text second. The quotes
    // inside that text must be escaped in the JSON.
    QCOMPARE(processor.skinTranslationsJson(),
             QStringLiteral("{\"languages\":[\"de\",\"it\"],\"projectLanguage\":\"en\",\"translations\":{"
                            "\"Menu\":[\"\",\"Menù \\\"principale\\\"\"]}}"));
    QCOMPARE(processor.vrSkinTranslationsJson(),
             QStringLiteral("{\"languages\":[\"de\",\"it\",\"nl\"],\"projectLanguage\":\"en\",\"translations\":{"
                            "\"Back\":[\"\",\"\",\"Terug\"]}}"));
    // Built after loading, so the project's text covers the languages the skins brought: "Hall"
    // has a German translation and empty places for it and nl.
    processor.buildProjectTranslationsJson();
    QCOMPARE(processor.projectTranslationsJson(),
             QStringLiteral("{\"languages\":[\"de\",\"it\",\"nl\"],\"projectLanguage\":\"en\",\"translations\":{"
                            "\"Hall\":[\"Halle\",\"\",\"\"]}}"));
}

void TstFhTranslationsProcessor::playerConfigurationElement()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("translations"));
    writeFiles(folder, {{"tour.pot", templateText},
                        {"de.po", entries({{"Hall", "Halle"}}, "de")},
                        {"fr.po", entries({{"Hall", "Salle"}}, "fr")}});
    // The three tables share their keys: a catalogue's file name, or "Project" for the tour's own
    // language. Here fr.po is listed and named but switched off, so it must be missing both from
    // the JSON and from the offered languages.
    const QString settings = map(QStringLiteral("translationsavailable"), {{"Project", "en"}, {"de.po", "de"}, {"fr.po", "fr"}})
        + map(QStringLiteral("translationsnames"), {{"Project", "English"}, {"de.po", "Deutsch"}, {"fr.po", "Français"}})
        + map(QStringLiteral("translationsenabled"), {{"Project", "true"}, {"de.po", "true"}, {"fr.po", "false"}});
    Run run(tour(folder, settings));
    QCOMPARE(run.write(), 0);

    const QDomElement masterElement = find(run.root(), QStringLiteral("masternode"));
    const QDomElement translations = masterElement.firstChildElement(QStringLiteral("translations"));
    QVERIFY(!translations.isNull());
    // One json child comes first, then one projecttranslation for each offered language: en and
    // de, with the disabled fr left out.
    QCOMPARE(childTags(translations),
             (QStringList{QStringLiteral("json"), QStringLiteral("projecttranslation"), QStringLiteral("projecttranslation")}));
    const QJsonObject json =
        QJsonDocument::fromJson(translations.firstChildElement(QStringLiteral("json")).text().toUtf8()).object();
    // The project's own language is not in this list, because its texts are the keys of the
    // translations object. It is offered as a projecttranslation all the same.
    QCOMPARE(json.value(QStringLiteral("languages")).toVariant().toStringList(), QStringList{QStringLiteral("de")});
    QStringList languages;
    // Passing the tag name to nextSiblingElement() steps over children of other kinds. Each
    // language is folded into code=name, so one comparison checks codes, names and order.
    for (QDomElement e = translations.firstChildElement(QStringLiteral("projecttranslation")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("projecttranslation")))
        languages << e.attribute(QStringLiteral("langcode")) + QLatin1Char('=') + e.attribute(QStringLiteral("langname"));
    QCOMPARE(languages, (QStringList{QStringLiteral("en=English"), QStringLiteral("de=Deutsch")}));

    // Without catalogues the element is left out.
    Run bare(tour(dir.filePath(QStringLiteral("none"))));
    // The folder named in this tour was never created; a missing folder must not make the write
    // fail.
    QCOMPARE(bare.write(), 0);
    QVERIFY(find(bare.root(), QStringLiteral("translations")).isNull());
}

// Each row changes just the stored tables, while the catalogues de.po and fr.po stay the same. The
// project's language has to come first in all of them.
void TstFhTranslationsProcessor::projectLanguageIsOffered_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("offered");
    // Named in itself as a catalogue's language is, plainly: no region the code does not name.
    const QString english = QStringLiteral("en=English");
    QTest::newRow("no stored list") << QString() << QStringList{english, "de=Deutsch", "fr=français"};
    // The stored tables know nothing of fr.po, yet it is offered because its file is in the
    // folder, under the name français derived from its code.
    QTest::newRow("stored list without the project's row")
        << map(QStringLiteral("translationsavailable"), {{"de.po", "de"}}) + map(QStringLiteral("translationsnames"), {{"de.po", "Deutsch"}})
               + map(QStringLiteral("translationsenabled"), {{"de.po", "true"}})
        << QStringList{english, "de=Deutsch", "fr=français"};
    // A stored name wins over the derived one, so en appears as British. The catalogues missing
    // from the tables still get their derived names.
    QTest::newRow("stored list naming it")
        << map(QStringLiteral("translationsavailable"), {{"Project", "en"}}) + map(QStringLiteral("translationsnames"), {{"Project", "British"}})
               + map(QStringLiteral("translationsenabled"), {{"Project", "true"}})
        << QStringList{"en=British", "de=Deutsch", "fr=français"};
}

// A visitor who switched to a catalogue's language can always come back to the project's own.
void TstFhTranslationsProcessor::projectLanguageIsOffered()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, offered);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("translations"));
    writeFiles(folder, {{"tour.pot", templateText},
                        {"de.po", entries({{"Hall", "Halle"}}, "de")},
                        {"fr.po", entries({{"Hall", "Salle"}}, "fr")}});
    Run run(tour(folder, settings));
    QCOMPARE(run.write(), 0);
    const QDomElement translations = find(run.root(), QStringLiteral("masternode")).firstChildElement(QStringLiteral("translations"));
    QStringList languages;
    for (QDomElement e = translations.firstChildElement(QStringLiteral("projecttranslation")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("projecttranslation")))
        languages << e.attribute(QStringLiteral("langcode")) + QLatin1Char('=') + e.attribute(QStringLiteral("langname"));
    QCOMPARE(languages, offered);
}

// The rows pair a project language with a catalogue's code as gettext writes it. The expected list
// holds the language tag and the name derived from it, with the project's language first.
void TstFhTranslationsProcessor::languagesAreNamedInThemselves_data()
{
    QTest::addColumn<QString>("projectLanguage");
    QTest::addColumn<QString>("catalogueLanguage");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("project-english-plain") << "en" << "de" << QStringList{"en=English", "de=Deutsch"};
    QTest::newRow("catalogue-english-plain") << "de" << "en" << QStringList{"de=Deutsch", "en=English"};
    // Both codes carry a region, so both names do as well. The catalogue's en_US also has to come
    // out with a hyphen, as en-US.
    QTest::newRow("region-named-when-the-code-names-it") << "en-GB" << "en_US"
                                                         << QStringList{"en-GB=British English", "en-US=American English"};
    QTest::newRow("right-to-left-language") << "fr" << "he" << QStringList{"fr=français", "he=עברית"};
    // A code without a known name must still give a usable menu entry, so the code stands in as
    // its own name.
    QTest::newRow("unknown-code-kept-as-written") << "qq" << "zz" << QStringList{"qq=qq", "zz=zz"};
    // gettext's names: the script modifier is the tag's script, named in that script.
    QTest::newRow("gettext-script-modifier") << "sr" << "sr@latin" << QStringList{"sr=српски", "sr-Latn=srpski"};
    QTest::newRow("gettext-region") << "en" << "zh_TW" << QStringList{"en=English", "zh-TW=繁體中文"};
    // The region survives and is named, while the codeset .UTF-8 and the modifier @euro are
    // dropped: de_AT.UTF-8@euro ends up as de-AT.
    QTest::newRow("gettext-codeset-and-other-modifier") << "en" << "de_AT.UTF-8@euro"
                                                        << QStringList{"en=English", "de-AT=Österreichisches Deutsch"};
}

// The menu names each language in itself, as the project's language tables do.
void TstFhTranslationsProcessor::languagesAreNamedInThemselves()
{
    QFETCH(QString, projectLanguage);
    QFETCH(QString, catalogueLanguage);
    QFETCH(QStringList, offered);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("translations"));
    // The code serves as the file name and as the Language header, so both sources agree and the
    // rows test the conversion rather than which source wins.
    writeFiles(folder, {{"tour.pot", templateText}, {catalogueLanguage + ".po", entries({{"Hall", "Saal"}}, catalogueLanguage)}});
    // Swaps the language by matching the exact element that master() writes. If that text changes
    // there, the replacement finds nothing and the rows with a project language other than en
    // fail.
    Run run(tour(folder).replace(QStringLiteral("<language>en</language>"), QStringLiteral("<language>%1</language>").arg(projectLanguage)));
    QCOMPARE(run.write(), 0);
    const QDomElement translations = find(run.root(), QStringLiteral("masternode")).firstChildElement(QStringLiteral("translations"));
    QStringList languages;
    for (QDomElement e = translations.firstChildElement(QStringLiteral("projecttranslation")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("projecttranslation")))
        languages << e.attribute(QStringLiteral("langcode")) + QLatin1Char('=') + e.attribute(QStringLiteral("langname"));
    QCOMPARE(languages, offered);
}

// A file path can be a translatable text too. The test follows one sound with a local German
// version, a web address for French and no Italian version, through to the copied file and the
// JSON.
void TstFhTranslationsProcessor::translatedFileIsCopied()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("translations"));
    // Created before the catalogues are written, because makeSource() gives the paths that have to
    // appear in them as msgid and msgstr.
    Run run(tour(folder));
    const QString original = run.makeSource(QStringLiteral("intro.mp3"), "english");
    const QString german = run.makeSource(QStringLiteral("intro_de.mp3"), "deutsch");
    writeFiles(folder, {{"tour.pot", entries({{original, ""}, {"Hall", ""}})},
                        {"de.po", entries({{original, german}, {"Hall", "Halle"}}, "de")},
                        {"fr.po", entries({{original, "https://example.org/intro_fr.mp3"}}, "fr")},
                        {"it.po", entries({{"Hall", "Sala"}}, "it")}});
    QCOMPARE(run.write(), 0);

    QDomDocument itemDocument;
    itemDocument.setContent(QStringLiteral("<sound/>"));
    HlvConfigPanoramaSoundItem item(itemDocument.documentElement());
    QDomElement element = run.writer->document().createElement(QStringLiteral("source"));
    // The element gets the path of the original, not of a translation. Choosing a language is left
    // to the player, which looks up this same path as a key in the JSON.
    run.writer->writeMediaFileReference(&item, original, QString(), element, QStringLiteral("url"));
    QCOMPARE(element.attribute(QStringLiteral("url")), QStringLiteral("media/intro.mp3"));

    // The contents differ between the two sources, so reading "deutsch" proves that the German
    // file was copied and not the original under another name.
    QFile copy(run.outputFolder() + QStringLiteral("/media/intro_de.mp3"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("deutsch"));
    // The copy also has to be registered as one of the output's files, not merely exist on disk.
    QVERIFY(run.writer->fileRegistry().allFiles().contains(copy.fileName()));

    FhTranslationsProcessor &processor = run.writer->translationsProcessor();
    // Built again after the media reference was written, so that the source path used as key in
    // the catalogues appears as the output path media/intro.mp3.
    processor.buildProjectTranslationsJson();
    const QJsonObject texts = QJsonDocument::fromJson(processor.projectTranslationsJson().toUtf8())
                                  .object()
                                  .value(QStringLiteral("translations"))
                                  .toObject();
    QCOMPARE(texts.keys(), (QStringList{QStringLiteral("Hall"), QStringLiteral("media/intro.mp3")}));
    // The order is de, fr, it. The local file becomes its path in the output, the web address
    // passes through unchanged, and Italian, which has no entry for the sound, gets an empty
    // string.
    QCOMPARE(texts.value(QStringLiteral("media/intro.mp3")).toVariant().toStringList(),
             (QStringList{QStringLiteral("media/intro_de.mp3"), QStringLiteral("https://example.org/intro_fr.mp3"),
                          QString()}));
}

// The road a translator takes: the project's template, catalogues made from it
// with gettext's own tools and filled in, and the output's player configuration.
void TstFhTranslationsProcessor::gettextCataloguesReachThePlayer()
{
    if (!GettextTest::installed())
        QSKIP("gettext is not installed");
    FhAsker::clearRecorded();
    // This text gathers what is easily lost between formats: an accented letter, an apostrophe,
    // quotes, a line break and the placeholder $(ut), which reaches the template and the JSON as
    // %1.
    const QString hall = QStringLiteral("<id>node1</id><userdata><title>Café l'ami</title>"
                                        "<description>Say \"hi\"\nto $(ut)</description></userdata>");
    const QString garden = QStringLiteral("<id>node2</id><userdata><title>Garden</title></userdata>");
    Run run(tourXml({hall, garden}, master(QStringLiteral("translations"))));
    // The translations path is relative this time, so the project needs a file name before the
    // template is generated: the folder is found beside it, and tour.hlvr gives tour.pot.
    run.project->setFileName(run.dir.filePath(QStringLiteral("tour.hlvr")));

    FhTranslationsGenerator generator;
    QVERIFY(generator.generateProjectTemplate(run.project));
    const QString pot = run.dir.filePath(QStringLiteral("translations/tour.pot"));
    QCOMPARE(generator.templatePath(), pot);
    QString error = GettextTest::check(pot);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QString french = run.dir.filePath(QStringLiteral("translations/fr.po"));
    const QString brazilian = run.dir.filePath(QStringLiteral("translations/pt_BR.po"));
    const QString german = run.dir.filePath(QStringLiteral("translations/de.po"));
    for (const auto &[locale, path] : {qMakePair(QStringLiteral("fr"), french), qMakePair(QStringLiteral("pt_BR"), brazilian),
                                       qMakePair(QStringLiteral("de"), german)}) {
        error = GettextTest::init(pot, locale, path);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // The keys and values are in the escaped form of a PO file. The C++ literal \\\"hi\\\"\\nto
    // stands for \"hi\"\nto in the file, with backslashes and no real line break.
    QVERIFY(GettextTest::translate(french, {{"Café l'ami", "Café de l'ami"}, {"Say \\\"hi\\\"\\nto %1", "Dis \\\"salut\\\"\\nà %1"}}));
    QVERIFY(GettextTest::translate(brazilian, {{"Garden", "Jardim"}}));
    QVERIFY(GettextTest::translate(german, {{"Garden", "Garten"}}));
    // Checked again after filling in, so that a catalogue broken by the edit fails here and not
    // later as a puzzling difference in the JSON.
    for (const QString &path : {french, brazilian, german}) {
        error = GettextTest::check(path);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // German is switched off in the translations table.
    run.project->projectSettings()->setTranslationsEnabled({{QStringLiteral("de.po"), QStringLiteral("false")}});

    QCOMPARE(run.write(), 0);
    const QDomElement translations = find(run.root(), QStringLiteral("translations"));
    QVERIFY(!translations.isNull());
    const QByteArray json = translations.firstChildElement(QStringLiteral("json")).text().toUtf8();
    // Parsing the text and writing it compactly must give the same bytes. Invalid JSON would parse
    // to a null document and come back empty, so this checks validity, spacing and key order
    // together.
    QCOMPARE(QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact), json);
    // Each catalogue was filled in only in part, which leaves the empty strings. German is absent
    // altogether despite its translation of "Garden", and pt_BR has become pt-BR.
    QCOMPARE(QString::fromUtf8(json),
             QStringLiteral("{\"languages\":[\"fr\",\"pt-BR\"],\"projectLanguage\":\"en\",\"translations\":{"
                            "\"Café l'ami\":[\"Café de l'ami\",\"\"],\"Garden\":[\"\",\"Jardim\"],"
                            "\"Say \\\"hi\\\"\\nto %1\":[\"Dis \\\"salut\\\"\\nà %1\",\"\"]}}"));
}

// The translation files of one folder are one input: every name read is
// charged, a hard link as often as it is named, and a file that would take
// the folder past the catalogue's cap is refused before it is read.
void TstFhTranslationsProcessor::folderChargedWhole_data()
{
    QTest::addColumn<int>("names"); // of one catalogue: the file and its hard links
    QTest::addColumn<int>("capCatalogues"); // the folder's cap: the template and this many catalogues
    QTest::addColumn<int>("capDelta"); // and these bytes
    QTest::addColumn<int>("read");

    // With P bytes for the template and C for a catalogue, the cap is P + 3C, so three names fit
    // exactly: reaching the cap is allowed.
    QTest::newRow("every-name-within-the-cap") << 3 << 3 << 0 << 3;
    // The cap is P + 2C. Two of the four names use it up and the other two are refused, although
    // all four are the same file on disk.
    QTest::newRow("hard-links-past-the-cap") << 4 << 2 << 0 << 2;
    // Two catalogues alone would fit: the template is charged too.
    QTest::newRow("one-byte-past-the-cap-with-the-template") << 2 << 2 << -1 << 1;
}

// Computes the cap from the real sizes of the files it writes, so the rows stay exact if the
// sample texts change. Every name must end up either read or refused.
void TstFhTranslationsProcessor::folderChargedWhole()
{
    QFETCH(int, names);
    QFETCH(int, capCatalogues);
    QFETCH(int, capDelta);
    QFETCH(int, read);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("translations"));
    QList<QPair<QString, QString>> texts;
    // Fifty entries make the catalogue much longer than the template. Each file must also stay
    // within half the folder's cap; in the tightest row the template does so while P is at most 2C
    // - 1.
    for (int i = 0; i < 50; ++i)
        texts.append({QStringLiteral("Text %1").arg(i), QStringLiteral("Übersetzung %1").arg(i)});
    const QString catalogue = entries(texts, QStringLiteral("de"));
    // Counted in UTF-8 bytes, because each Ü takes two: the character count would be 50 too low.
    const qint64 catalogueBytes = catalogue.toUtf8().size();
    // The folder's cap is twice a file's: the template is made as long as
    // makes the cap this row wants an even number.
    QString pot = templateText;
    // The cap is set as half its value, and integer division would lose a byte: 2001 would become
    // 1000 and then 2000. A leading blank line adds one byte to the template without changing its
    // entries.
    if ((pot.toUtf8().size() + capCatalogues * catalogueBytes + capDelta) % 2 != 0)
        pot.prepend(QLatin1Char('\n'));
    writeFiles(folder, {{"tour.pot", pot}, {"de.po", catalogue}});
    // Starts at 1 because de.po is already the first name; the links become de1.po, de2.po and so
    // on. With two names there is one link.
    for (int i = 1; i < names; ++i) {
        const QByteArray from = QFile::encodeName(folder + QStringLiteral("/de.po"));
        const QByteArray to = QFile::encodeName(folder + QStringLiteral("/de%1.po").arg(i));
        QCOMPARE(::link(from.constData(), to.constData()), 0);
    }
    const qint64 cap = pot.toUtf8().size() + capCatalogues * catalogueBytes + capDelta;
    // Must be in place before loadTranslations() and stays in force until the end of the function,
    // where its scope ends.
    const FhInputFile::ScopedSizeCap scoped(FhInputFile::Kind::Catalogue, cap / 2);
    QCOMPARE(FhCatalogueFolder::totalCap(), cap);
    Run run(tour(folder));
    FhTranslationsProcessor processor(run.project);
    processor.loadTranslations(run.output.get());
    QCOMPARE(processor.projectCatalogues().size(), read);
    const QStringList refusals = processor.refusals();
    QCOMPARE(refusals.size(), names - read);
    // The sizes in the message vary with the texts, so just the fixed wording around them is
    // checked. The loop does nothing in the row where every name fits; the count above covers that
    // case.
    for (const QString &refusal : refusals)
        QVERIFY2(refusal.contains(QStringLiteral("can't be opened: with it the translation files of its folder would "
                                                 "be "))
                     && refusal.endsWith(QStringLiteral(" they may be together")),
                 qPrintable(refusal));
    QCOMPARE(processor.notices(), QStringList());
}

// A catalogue whose text is not all UTF-8 is read, what cannot be read shows
// as U+FFFD, and the author is told which catalogue and line; the output
// says it as a notice, not a failure.
void TstFhTranslationsProcessor::catalogueNotUtf8Said()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("translations"));
    writeFiles(folder, {{"tour.pot", templateText}});
    QFile latin1(folder + QStringLiteral("/fr.po"));
    QVERIFY(latin1.open(QIODevice::WriteOnly));
    latin1.write("msgid \"\"\nmsgstr \"\"\n\"Language: fr\\n\"\n\nmsgid \"Hall\"\nmsgstr \"Salle\"\n\n"
                 "msgid \"Garden\"\nmsgstr \"Jardin d'\xe9t\xe9\"\n");
    latin1.close();
    const QString notice = QStringLiteral("The translation file '%1' is not UTF-8 on line 9: what cannot be read "
                                          "there shows as \uFFFD")
                               .arg(QDir::toNativeSeparators(latin1.fileName()));

    Run run(tour(folder));
    FhTranslationsProcessor processor(run.project);
    processor.loadTranslations(run.output.get());
    processor.buildProjectTranslationsJson();
    // Two bad bytes on one line give a single notice.
    QCOMPARE(processor.notices(), QStringList{notice});
    QCOMPARE(processor.refusals(), QStringList());
    // Each bad byte becomes one U+FFFD, while the t between them and the sound entry "Hall" are
    // kept.
    QCOMPARE(processor.projectTranslationsJson(),
             QStringLiteral("{\"languages\":[\"fr\"],\"projectLanguage\":\"en\",\"translations\":{"
                            "\"Garden\":[\"Jardin d'\uFFFDt\uFFFD\"],\"Hall\":[\"Salle\"],\"Roof\":[\"\"]}}"));

    // The same catalogue goes through a complete write, to show that the notice reaches the writer
    // once and leaves the result at 0 with no errors.
    Run written(tour(folder));
    QCOMPARE(written.write(), 0);
    QVERIFY(written.writer->errors().isEmpty());
    QCOMPARE(written.writer->notices(), QStringList{notice});
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file
// has to be included after it because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_GUILESS_MAIN(TstFhTranslationsProcessor)
#include "tst_fhtranslationsprocessor.moc"
