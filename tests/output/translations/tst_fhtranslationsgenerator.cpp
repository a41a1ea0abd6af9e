// Translation templates as translators receive them: the texts of a skin and
// of a project, each once with the places it occurs, in a file that gettext
// tools accept and that the catalogue reader reads back.

#include "../../skin/model/skintestsupport.h"
#include "../fhxmltestsupport.h"
#include "fhasker.h"
#include "fhpofile.h"
#include "fhtranslationsgenerator.h"
#include "gettexttestsupport.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinmodel2.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QSignalSpy>
#include <QTest>

using SkinTest::add;

namespace {

// A file that cannot be opened gives an empty string, so a template that was not written shows up
// as a failed comparison.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// resetSkin takes the model's own shared pointer, so the model has to be held by one before the
// call. The path is set last, so nothing the reset does can change it. No file is created; an
// empty path stands for a skin that was not saved yet.
QSharedPointer<SkinModel2> newSkinModel(const QString &path)
{
    QSharedPointer<SkinModel2> model(new SkinModel2(QSharedPointer<FhProject>()));
    model->resetSkin(model);
    model->filePath = path;
    return model;
}

// The type decides whether the initial value is a text for translators: in the skin template test,
// greeting with type 0 gives an entry, while count with type 1 and the value 5 gives none.
void addVariable(Skin &skin, const QString &name, int type, const QString &value)
{
    auto *variable = new SkinVariable;
    variable->name = name;
    variable->variableType = type;
    variable->initValue = value;
    skin.variables.append(variable);
}

// Which value carries the text depends on the type. The tests put it in value for type 45 and in
// value2 for type 62, where value is 0 and does not turn up in the template.
void addAction(const SkinElementSPtr &element, int type, const QString &target, const QString &value,
               const QString &value2 = QString())
{
    auto action = SkinElementActionSPtr::create(element);
    action->actionType = type;
    action->actionTarget = target;
    action->actionValue = value;
    action->actionValue2 = value2;
    element->actions.append(action);
}

} // namespace

// Covers the generator from single entries up to whole templates: first addEntry and writeEntries
// alone, then the runs over a skin and a project, each with the messages for runs that are
// refused. Qt Test calls initTestCase once before the tests and init before each test function and
// data row.
class TstFhTranslationsGenerator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void collecting_data();
    void collecting();
    void contextLineBreaksStayComments();
    void writtenTextsSurviveGettext_data();
    void writtenTextsSurviveGettext();
    void skinTemplate();
    void skinTemplateWithoutLanguage();
    void skinMessages();
    void projectTemplate();
    void projectMessages();

private:
    // A member rather than a local, because the folder is deleted with its object and the settings
    // placed there have to last through all the tests.
    QTemporaryDir m_settings;
};

void TstFhTranslationsGenerator::initTestCase()
{
    FhXmlTest::initEnvironment(m_settings);
    skinVocabularyTables();
}

void TstFhTranslationsGenerator::init()
{
    // The list of recorded messages is shared by the whole program. Without clearing it, the count
    // of one in skinTemplate would include messages of earlier tests.
    FhAsker::clearRecorded();
}

void TstFhTranslationsGenerator::collecting_data()
{
    using Entries = QList<QPair<QString, QString>>;
    QTest::addColumn<Entries>("added");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("contexts");
    // Placeholders are numbered before the text is stored, so translators see %1 and %2 instead of
    // the project's own names.
    QTest::newRow("placeholders-numbered")
        << Entries{{"a", "$(ut) by $(ut) in $(uf)"}} << QStringList{"%1 by %1 in %2"} << QStringList{"a"};
    // A lone placeholder and an empty text leave nothing to translate, so neither makes an entry,
    // and its place is not listed either.
    QTest::newRow("only-placeholder-left-out") << Entries{{"a", "$(ut)"}, {"b", ""}} << QStringList{} << QStringList{};
    QTest::newRow("placeholder-and-blank-kept") << Entries{{"a", "$(ut) "}} << QStringList{"%1 "} << QStringList{"a"};
    // Three calls give one text and two places: the repeated title of n1 is not listed again. The
    // places stand in order of first appearance, joined by a bar.
    QTest::newRow("same-text-two-places")
        << Entries{{"Node: n1 / User Data Title", "Hall"}, {"Node: n1 / Point Hotspot: p / Title", "Hall"},
                   {"Node: n1 / User Data Title", "Hall"}}
        << QStringList{"Hall"} << QStringList{"Node: n1 / User Data Title|Node: n1 / Point Hotspot: p / Title"};
    // The marker at the start calls for Markdown, and the stored text is the resulting HTML,
    // wrapper included. That HTML is what a catalogue has to have as its id.
    QTest::newRow("markdown-converted") << Entries{{"a", "<!-- /md -->*big*"}} << QStringList{"<div class=\"fhmarkdown\"><p><em>big</em></p>\n</div>"}
                                        << QStringList{"a"};
}

void TstFhTranslationsGenerator::collecting()
{
    using Entries = QList<QPair<QString, QString>>;
    // The alias has to name the same type as in the data function, as QFETCH checks the type of
    // the column. It also hides the comma inside QPair from the macro.
    QFETCH(Entries, added);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, contexts);
    FhTranslationsGenerator generator;
    for (const auto &[place, text] : added)
        generator.addEntry(place, text);
    QCOMPARE(generator.texts(), texts);
    // Texts and contexts run in parallel: the context at an index lists the places of the text at
    // the same index.
    QCOMPARE(generator.contexts(), contexts);
}

void TstFhTranslationsGenerator::contextLineBreaksStayComments()
{
    FhTranslationsGenerator generator;
    // Both arguments hold a line break, and they are treated differently: in the place it starts
    // another comment line, in the text it is escaped within the quotes.
    generator.addEntry(QStringLiteral("Skin Element: two\nlines / Text"), QStringLiteral("say \"hi\"\n\\"));
    QString text;
    QTextStream stream(&text);
    generator.writeEntries(stream);
    stream.flush();
    // The second half of the place needs its own comment mark. Without it, the line "lines / Text"
    // would stand bare in the file and no gettext tool could parse it.
    QCOMPARE(text, QStringLiteral("#. Skin Element: two\n#. lines / Text\nmsgid \"say \\\"hi\\\"\\n\\\\\"\nmsgstr \"\"\n\n"));
    QCOMPARE(FhPo::readPoFile(text).keys(), QStringList{QStringLiteral("say \"hi\"\n\\")});
}

void TstFhTranslationsGenerator::writtenTextsSurviveGettext_data()
{
    QTest::addColumn<QString>("entryContext");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");
    // The cells are plain literals; Qt Test turns them into QString as they are streamed, which is
    // why the columns can be of that type.
    QTest::addRow("quote, line break, backslash") << "a" << "say \"hi\"\nback\\slash" << "en";
    QTest::addRow("apostrophe") << "a" << "l'ami d'Anne" << "en";
    QTest::addRow("tab and carriage return") << "a" << "one\ttwo\rthree" << "en";
    // With no language given, the header must still name the character set, or gettext could not
    // tell how to read these characters.
    QTest::addRow("non-ASCII without a language") << "a" << "Café – 東京" << "";
    QTest::addRow("line break in the context") << "Skin Element: two\nlines / Text" << "Hall" << "en";
    // Line breaks at either end are part of the text, so they have to come back from the catalogue
    // untrimmed.
    QTest::addRow("leading and trailing line breaks") << "a" << "\nHall\n" << "en";
}

// What a template holds passes gettext's own check, and a catalogue made
// from it with msginit gives every text back unchanged.
void TstFhTranslationsGenerator::writtenTextsSurviveGettext()
{
    QFETCH(QString, entryContext);
    QFETCH(QString, text);
    QFETCH(QString, language);
    if (!GettextTest::installed())
        QSKIP("gettext is not installed");
    FhTranslationsGenerator generator;
    generator.addEntry(entryContext, text);
    // Makes sure the generator took the text as it is, so that a difference found further down
    // comes from writing or reading the file.
    QCOMPARE(generator.texts(), QStringList{text});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.pot"));
    {
        // The block ends before msgfmt runs. The stream, declared later, goes first and flushes
        // into the file, which then closes.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QTextStream stream(&file);
        stream.setEncoding(QStringConverter::Utf8);
        // The header has to come before the entries, since gettext looks for the entry with the
        // empty id at the start.
        writePotHeader(stream, language);
        generator.writeEntries(stream);
    }
    QString error = GettextTest::check(path);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString catalogue = dir.filePath(QStringLiteral("de.po"));
    error = GettextTest::init(path, QStringLiteral("de"), catalogue);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // msginit may wrap a long id over several lines and writes a header of its own. The reader
    // joins the former and does not store the latter, so exactly one key remains.
    QCOMPARE(FhPo::readPoFile(readFile(catalogue)).keys(), QStringList{text});
}

void TstFhTranslationsGenerator::skinTemplate()
{
    QTemporaryDir dir;
    const auto skin = newSkinModel(dir.filePath(QStringLiteral("skins/demo.fhsk")));
    // Only the folder for the skin is made. The demo_translations folder beside the skin is left
    // to the generator.
    QDir().mkpath(dir.filePath(QStringLiteral("skins")));
    skin->language = QStringLiteral("en");
    addVariable(*skin, QStringLiteral("greeting"), 0, QStringLiteral("Hello, l'ami"));
    addVariable(*skin, QStringLiteral("count"), 1, QStringLiteral("5"));

    auto title = add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("title"));
    title->text = QStringLiteral("Café");
    title->ariaLabel = QStringLiteral("Page title");
    // Script instead of text: this element has no other text and gives no entry at all.
    add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("script"))->text = QStringLiteral("JavaScript:go()");
    // With an ARIA label the element does give entries, and the expected template holds both its
    // label and its script text.
    auto scriptWithLabel = add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("run"));
    scriptWithLabel->text = QStringLiteral("javascript:run()");
    scriptWithLabel->ariaLabel = QStringLiteral("Run");
    auto box = add(skin->root, SkinKind::Container, QStringLiteral("box"));
    // The flag holds for the element itself and not for what is inside it: the label of box is
    // missing from the expected template, while Logo and Second, both from children of box, are
    // there.
    box->noTranslation = true;
    box->ariaLabel = QStringLiteral("Not for translators");
    add<SkinElementImage>(box, SkinKind::Image, QStringLiteral("logo"))->altText = QStringLiteral("Logo");
    auto cloner = add<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("languages"));
    cloner->clonerSource = 1;
    // The first column of a row is left out and each further one is an entry: de goes, Deutsch and
    // German language stay. A row without a bar, like plain, is taken whole.
    cloner->clonerTableContent = {QStringLiteral("de|Deutsch|German language"), QStringLiteral("plain")};
    // Two elements share the name dup, and only the later one reaches the template: Second is
    // expected, First is not.
    add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("dup"))->text = QStringLiteral("First");
    add<SkinElementText>(box, SkinKind::Text, QStringLiteral("dup"))->text = QStringLiteral("Second");
    auto button = add<SkinElementButton>(skin->root, SkinKind::Button, QStringLiteral("bye"));
    addAction(button, 45, QStringLiteral("title"), QStringLiteral("Goodbye"));
    // The type of the target variable decides: Hi there goes to greeting and is collected, the 7
    // below goes to count and is left out.
    addAction(button, 62, QStringLiteral("greeting"), QStringLiteral("0"), QStringLiteral("Hi there"));
    addAction(button, 62, QStringLiteral("count"), QStringLiteral("0"), QStringLiteral("7"));

    FhTranslationsGenerator generator;
    QVERIFY(generator.generateSkinTemplate(skin));
    const QString path = dir.filePath(QStringLiteral("skins/demo_translations/demo.pot"));
    QCOMPARE(generator.templatePath(), path);
    // The whole file is compared, so the order counts too: variables first, then elements sorted
    // by name from bye to title, not in the order they were added. Within an element the ARIA
    // label comes before the text. Changing a label or the sorting in the generator means changing
    // this string.
    const QString expected = QStringLiteral(
        "#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"X-Source-Language: en\\n\"\n\n"
        "#. Skin Variable: greeting / Initial Value\nmsgid \"Hello, l'ami\"\nmsgstr \"\"\n\n"
        "#. Skin Element: bye / Set Value Action (Target Element: title) / Text\nmsgid \"Goodbye\"\nmsgstr \"\"\n\n"
        "#. Skin Element: bye / Set Variable Value Action (Variable Name: greeting) / Text\nmsgid \"Hi there\"\nmsgstr \"\"\n\n"
        "#. Skin Element Text: dup / Text\nmsgid \"Second\"\nmsgstr \"\"\n\n"
        "#. Skin Element Cloner: languages / Skin Configuration Table Entry\nmsgid \"Deutsch\"\nmsgstr \"\"\n\n"
        "#. Skin Element Cloner: languages / Skin Configuration Table Entry\nmsgid \"German language\"\nmsgstr \"\"\n\n"
        "#. Skin Element Cloner: languages / Skin Configuration Table Entry\nmsgid \"plain\"\nmsgstr \"\"\n\n"
        "#. Skin Element Image: logo / Alternate Text\nmsgid \"Logo\"\nmsgstr \"\"\n\n"
        "#. Skin Element: run / ARIA Label\nmsgid \"Run\"\nmsgstr \"\"\n\n"
        "#. Skin Element Text: run / Text\nmsgid \"javascript:run()\"\nmsgstr \"\"\n\n"
        "#. Skin Element: title / ARIA Label\nmsgid \"Page title\"\nmsgstr \"\"\n\n"
        "#. Skin Element Text: title / Text\nmsgid \"Café\"\nmsgstr \"\"\n\n");
    QCOMPARE(readFile(path), expected);
    QCOMPARE(FhAsker::recorded().size(), 1); // the success report

    // gettext's own tools accept the file and keep its non-ASCII text.
    if (!GettextTest::installed())
        QSKIP("gettext is not installed");
    // A skip above ends only this last part; the comparison of the file has already been made
    // without any tool.
    QString error = GettextTest::check(path);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString catalogue = dir.filePath(QStringLiteral("fr.po"));
    error = GettextTest::init(path, QStringLiteral("fr"), catalogue);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QMap<QString, QString> read = FhPo::readPoFile(readFile(catalogue));
    QVERIFY(read.contains(QStringLiteral("Café")));
    QVERIFY(read.contains(QStringLiteral("Hello, l'ami")));
    // Both the Language field that msginit fills in and the file name fr.po lead to this tag.
    QCOMPARE(FhPo::poLanguage(readFile(catalogue), catalogue), QStringLiteral("fr"));
}

void TstFhTranslationsGenerator::skinTemplateWithoutLanguage()
{
    QTemporaryDir dir;
    // Two dots in the name, to show where the base name for the folder and the template ends.
    const auto skin = newSkinModel(dir.filePath(QStringLiteral("plain.skin.fhsk")));
    // A language of blanks only counts as none, so no X-Source-Language line is expected.
    skin->language = QStringLiteral("  ");
    add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("t"))->text = QStringLiteral("Café");
    FhTranslationsGenerator generator;
    QVERIFY(generator.generateSkinTemplate(skin));
    // The base name runs up to the first dot. Without a language the header
    // still names the character set, only the source language is left out.
    const QString path = dir.filePath(QStringLiteral("plain_translations/plain.pot"));
    QCOMPARE(readFile(path),
             QStringLiteral("#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                            "#. Skin Element Text: t / Text\nmsgid \"Café\"\nmsgstr \"\"\n\n"));

    if (!GettextTest::installed())
        QSKIP("gettext is not installed");
    QString error = GettextTest::check(path);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString catalogue = dir.filePath(QStringLiteral("de.po"));
    error = GettextTest::init(path, QStringLiteral("de"), catalogue);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(FhPo::readPoFile(readFile(catalogue)).contains(QStringLiteral("Café")));
}

void TstFhTranslationsGenerator::skinMessages()
{
    FhTranslationsGenerator generator;
    QVERIFY(!generator.generateSkinTemplate(newSkinModel(QString())));
    // init has emptied the list, so this message can only come from the call above.
    QCOMPARE(FhAsker::recorded().last().text, QStringLiteral("You have to save the skin first."));

    QTemporaryDir dir;
    const auto empty = newSkinModel(dir.filePath(QStringLiteral("empty.fhsk")));
    // The skin has a text, but as a lone placeholder it makes no entry, which leaves the template
    // with nothing to hold.
    add<SkinElementText>(empty->root, SkinKind::Text, QStringLiteral("t"))->text = QStringLiteral("$(ut)");
    // No template is written, so the one made before stays as it was
    // instead of being cut to nothing.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("empty_translations"))));
    {
        // The block closes the file, so its content is on disk before the generator runs and can
        // be compared afterwards.
        QFile earlier(dir.filePath(QStringLiteral("empty_translations/empty.pot")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("msgid \"earlier\"\n");
    }
    QVERIFY(!generator.generateSkinTemplate(empty));
    QCOMPARE(FhAsker::recorded().last().text,
             QStringLiteral("The skin does not contain any translatable texts, therefore no translation template was created."));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("empty_translations/empty.pot"))), QStringLiteral("msgid \"earlier\"\n"));

    // A folder in the way of the template file.
    QDir().mkpath(dir.filePath(QStringLiteral("blocked_translations/blocked.pot")));
    const auto blocked = newSkinModel(dir.filePath(QStringLiteral("blocked.fhsk")));
    add<SkinElementText>(blocked->root, SkinKind::Text, QStringLiteral("t"))->text = QStringLiteral("Hall");
    // The skin has a text and a path, so the run gets as far as opening the template. That fails
    // because a folder already has the name blocked.pot.
    QVERIFY(!generator.generateSkinTemplate(blocked));
    QCOMPARE(FhAsker::recorded().last().text, QStringLiteral("Error writing to skin translations template file."));
}

void TstFhTranslationsGenerator::projectTemplate()
{
    QTemporaryDir dir;
    // Hall is the title of both the node and its first hotspot, to be merged into one entry. The
    // two custom values differ only in the type the master gives them, and the two links in their
    // kind: one leads to a node, the other names a PDF file.
    const QString node1 = QStringLiteral(
        "<id>node1</id><userdata><title>Hall</title><description>Big $(ut) room</description>"
        "<customprops><custompropvalue><variablename>note</variablename><propvalue>Quiet</propvalue></custompropvalue>"
        "<custompropvalue><variablename>rooms</variablename><propvalue>3</propvalue></custompropvalue></customprops></userdata>"
        "<hotspots><hotspot><id>Point01</id><type>point</type><title>Hall</title><description>To the garden</description>"
        "<url>{node2}</url><linktype>node</linktype></hotspot>"
        "<hotspot><id>Point02</id><type>point</type><title>Map</title><url>plan.pdf</url><linktype>pdf</linktype></hotspot>"
        "</hotspots>");
    const QString node2 = QStringLiteral("<id>node2</id><userdata><title>Garden</title></userdata>");
    // The master declares the custom properties: note is a text, so its value Quiet is translated,
    // and rooms is a number, so its 3 is not. The description Note is what appears in brackets in
    // the place of the entry.
    const QString master = QStringLiteral(
        "<userdata><title>Tour</title></userdata>"
        "<customproperty><variablename>note</variablename><description>Note</description>"
        "<type>text</type><propertytype>userdata</propertytype></customproperty>"
        "<customproperty><variablename>rooms</variablename><description>Rooms</description>"
        "<type>number</type><propertytype>userdata</propertytype></customproperty>"
        "<projectsettings><language>en</language><userdata><title>Old Town</title><author>Ann</author></userdata>"
        "</projectsettings>"
        "<output><htmlcss><filename>out/tour.xml</filename></htmlcss></output>");
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->loadProjectXml(FhXmlTest::tourXml({node1, node2}, master), FhProgressSPtr());
    // The template goes into a folder beside the project file, and without a file name the
    // generator refuses to run.
    project->setFileName(dir.filePath(QStringLiteral("tour.hlvr")));
    // The spy has to be connected before the generator runs, or it would miss the signal.
    QSignalSpy created(project.data(), &HlvPanoramaProject::translationsFolderCreated);

    FhTranslationsGenerator generator;
    QVERIFY(generator.generateProjectTemplate(project));
    const QString path = dir.filePath(QStringLiteral("translations/tour.pot"));
    QCOMPARE(generator.templatePath(), path);
    QCOMPARE(created.size(), 1);
    // The signal carries the full path of the new folder. The project sets no translations path of
    // its own, so translations is the default name.
    QCOMPARE(created.first().first().toString(), dir.filePath(QStringLiteral("translations")));

    const QString text = readFile(path);
    // From here on only parts of the file are checked, so the order of the entries among each
    // other is left open.
    QVERIFY(text.startsWith(QStringLiteral("#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                           "\"X-Source-Language: en\\n\"\n\n")));
    // Each text once, with every place it occurs.
    QVERIFY(text.contains(QStringLiteral("#. Node: node1 / User Data Title\n#. Node: node1 / Point Hotspot: Point01 / Title\nmsgid \"Hall\"")));
    QVERIFY(text.contains(QStringLiteral("#. Project User Data Title\nmsgid \"Old Town\"")));
    QVERIFY(text.contains(QStringLiteral("#. Project User Data Author\nmsgid \"Ann\"")));
    // The description was Big $(ut) room; the placeholder is numbered here just as with addEntry.
    QVERIFY(text.contains(QStringLiteral("msgid \"Big %1 room\"")));
    QVERIFY(text.contains(QStringLiteral("#. Node: node1 / Custom Property Value (Note)\nmsgid \"Quiet\"")));
    QVERIFY(!text.contains(QStringLiteral("msgid \"3\"")));
    // The address of a PDF link is offered as a text, so a translation can name another file. The
    // address {node2} of a node link is not.
    QVERIFY(text.contains(QStringLiteral("#. Node: node1 / Point Hotspot: Point02 / PDF File\nmsgid \"plan.pdf\"")));
    QVERIFY(!text.contains(QStringLiteral("{node2}")));
    QVERIFY(text.contains(QStringLiteral("#. Master Node / User Data Title\nmsgid \"Tour\"")));
    // Default menu entries of an HTML5 output: fullscreen and VR, no projections.
    QVERIFY(text.contains(QStringLiteral("#. Context Menu Default Entry\nmsgid \"Enter Fullscreen\"")));
    QVERIFY(text.contains(QStringLiteral("msgid \"Exit Fullscreen\"")));
    QVERIFY(text.contains(QStringLiteral("msgid \"Enter VR\"")));
    // The closing quote in the pattern makes it match ids that end in Projection, whichever word
    // comes before it.
    QVERIFY(!text.contains(QStringLiteral("Projection\"")));

    if (!GettextTest::installed())
        QSKIP("gettext is not installed");
    const QString error = GettextTest::check(path);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TstFhTranslationsGenerator::projectMessages()
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    // The translations path is a single blank, which counts as not specified, unlike a project
    // without the element, which gets the default folder.
    project->loadProjectXml(FhXmlTest::tourXml({QStringLiteral("<id>n1</id>")},
                                               QStringLiteral("<projectsettings><translationspath> </translationspath></projectsettings>")),
                            FhProgressSPtr());
    FhTranslationsGenerator generator;
    QVERIFY(!generator.generateProjectTemplate(project));
    // Both the file name and the folder are missing at this point. The message shows that the file
    // name is checked first.
    QCOMPARE(FhAsker::recorded().last().text, QStringLiteral("You have to save the project first."));

    QTemporaryDir dir;
    // With the file name set, the same project passes the first check and is stopped by the
    // second.
    project->setFileName(dir.filePath(QStringLiteral("tour.hlvr")));
    QVERIFY(!generator.generateProjectTemplate(project));
    QCOMPARE(FhAsker::recorded().last().text,
             QStringLiteral("You have to specify a folder to store the project translation files first."));
}

QTEST_GUILESS_MAIN(TstFhTranslationsGenerator)
#include "tst_fhtranslationsgenerator.moc"
