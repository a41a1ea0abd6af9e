// Skin documents and skin files end to end: the document outline and its
// settings, skin-wide records, old documents, copies, archive entries and
// their order, byte-stable round trips, safe saving and safe file names,
// node image previews and vector rendering.

#include "fhfolderoptions.h"
#include "hlvconfigskin.h"
#include "skin.h"
#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "skinelementnodeimage.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinlocalfile.h"
#include "skinnodepreview.h"
#include "skinnodepreviewrequest.h"
#include "skinprojectnodepreview.h"
#include "skinsound.h"
#include "skintestsupport.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhpanoramaimagebackend.h"
#include "hlvconfigpanorama.h"
#include "hlvpanoramaproject.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementmodifier.h"

#include <QTextStream>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

using SkinTest::add;
using SkinTest::newSkin;

// The colour goes into a 32-bit image unconverted, and qRgb sets alpha to 255, so pixel(0, 0)
// gives back exactly the value passed in. Tests rely on this when they read a pixel after a round
// trip through PNG.
QImage picture(QRgb colour, int w = 6, int h = 4)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// QString::arg replaces every occurrence of the lowest numbered marker, so the first call fills
// all places of %1 with the width, the second all of %2 with the height, the third the fill. The
// same arguments give the same bytes, which lets tests compare a stored entry with a fresh call,
// as in svg(10, 10, "green").
QByteArray svg(int w, int h, const char *fill = "red")
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2' viewBox='0 0 %1 %2'>"
                          "<rect width='%1' height='%2' fill='%3'/></svg>")
        .arg(w)
        .arg(h)
        .arg(QLatin1String(fill))
        .toUtf8();
}

// Encodes an 8 by 8 picture anew on each call. The round trip test compares the stored entry with
// a second call, so it depends on the encoder giving equal bytes for equal input within one run.
QByteArray jpegBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture(qRgb(200, 10, 10), 8, 8).save(&buffer, "JPG");
    return bytes;
}

// Names come in the order the entries have in the archive, so callers can check positions with
// first(), last() or mid() as well as presence.
QStringList entryNames(const QString &path)
{
    SkinZipArchive archive;
    archive.read(path);
    QStringList names;
    for (const SkinZipEntry *entry : archive.entries)
        names << entry->name;
    return names;
}

// Looks at the direct children of the root alone and keeps document order and duplicates, whatever
// the root is called. Elements nested deeper, such as those inside <elements>, do not show up.
QStringList rootTags(const QByteArray &xml)
{
    QDomDocument document;
    document.setContent(xml);
    QStringList tags;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

// An unreadable file and an empty one both give an empty array, so a comparison with known content
// fails for either.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates an existing file, so this also serves to replace an archive with a shortened
// or altered copy of itself. A partial write counts as failure.
bool writeBytesTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Passed as a function to SkinZipArchive::setClock. With a constant time, two saves made at
// different moments can be compared byte for byte; cleanup() takes it out again.
QDateTime pinnedClock()
{
    return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10));
}

// One element of every kind with its assets, records below one of them, a
// sound, a variable with a logic block, files and a named colour.
SkinSPtr everyKindSkin()
{
    // The counts, ids and values set below are repeated as expectations in
    // everyKindRoundTripIsByteStable(), and copyFromMakesADeepCopy() reads some of them too.
    // Changing one here means changing it there.
    const SkinSPtr skin = newSkin();
    skin->language = QStringLiteral("de");
    skin->skinNotes = QStringLiteral("notes & more");
    skin->marginLeft = 3;
    // Kinds 1 to 22 without Swf make 21 elements directly below the root, the number the round
    // trip test expects after loading.
    for (int kind = 1; kind <= 22; ++kind) {
        if (kind == SkinKind::Swf)
            continue;
        // The id is the kind's keyword plus " el", for example "text el" or "svg el". Later
        // lookups, the action target, the named colour and expected entry names such as svg_el.svg
        // all rest on this pattern.
        const SkinElementSPtr e =
            add(skin->root, kind, SkinVocabulary::keyword(SkinEnum::ElementKind, kind) + QStringLiteral(" el"));
        // A quarter is exact in binary, so the position survives being written as text and read
        // back: kind 1 gets x 11.25 and y 1. The alpha of 0.75 is exact for the same reason.
        e->x = 10.25 + kind;
        e->y = kind;
        e->alpha = 0.75f;
    }
    // Takes the first element of a kind, so at least one must exist. The casts that follow it are
    // static and unchecked: the kind asked for has to match the class cast to.
    const auto find = [&](int kind) { return skin->elementsOfKind(kind).first(); };
    // The image keeps its JPEG bytes as they are; the button's pictures are new PNGs.
    find(SkinKind::Image).staticCast<SkinElementImage>()->images[0]->loadFromData(jpegBytes(), QStringLiteral("photo.JPG"));
    // The three pictures of a button become separate entries: index 0 is button_el.png, index 1
    // button_el__o.png and index 2 button_el__a.png. Different colours let a mix-up show when a
    // pixel is read after loading.
    const auto button = find(SkinKind::Button).staticCast<SkinElementButton>();
    button->images[0]->setImage(picture(qRgb(1, 2, 3)));
    button->images[1]->setImage(picture(qRgb(4, 5, 6)));
    button->images[2]->setImage(picture(qRgb(7, 8, 9)));
    // The path is plain data here and no file is opened for it; the test expects the same string
    // back after loading.
    button->images[2]->sourceFile = QStringLiteral("/art/active.png");
    const auto vector = find(SkinKind::Svg).staticCast<SkinElementSvg>();
    vector->svgNormal = svg(10, 10);
    vector->svgOver = svg(10, 10, "blue");
    vector->svgActive = svg(10, 10, "green");
    find(SkinKind::Lottie).staticCast<SkinElementLottie>()->lottieData = "{\"v\":\"5.7\"}";
    const auto node = find(SkinKind::NodeImage).staticCast<SkinElementNodeImage>();
    // A valid time, so the timestamp is carried through the round trip.
    // unsetNodeImageTimeStaysUnset() covers the case of none.
    node->timestamp = QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5));
    node->nodeImageView = 2;
    const auto code = find(SkinKind::Code).staticCast<SkinElementCode>();
    // The text holds comment marks, angle brackets and a style tag, characters that XML treats
    // specially, so the writer must escape them and the reader restore them for the second save to
    // match the first.
    code->code = QStringLiteral("/*! <style>.x{}</style> */ init();");
    code->codeProps.insert(QStringLiteral("speed"), QStringLiteral("2"));
    auto *lib = new SkinLocalFile;
    // A name with a folder in it. In the archive the file gets a flat, numbered name that keeps
    // just the suffix, matched later as __cb_ plus digits plus .js.
    lib->fileName = QStringLiteral("lib/helper.js");
    lib->data = "function helper() {}";
    code->codeLocalFiles.append(lib);
    auto *cdn = new SkinExternalFile;
    // An external file is a reference: its address comes back after loading, but it adds no entry
    // to the archive.
    cdn->url = QStringLiteral("https://example.org/a.js");
    code->codeExternalFiles.append(cdn);
    const auto text = skin->root->findById(QStringLiteral("text el"), false).staticCast<SkinElementText>();
    text->text = QStringLiteral("Hello <b>world</b>");
    // The fourth number is alpha. The loaded colour is compared with all four, so a writer that
    // dropped transparency would be noticed.
    text->textColor = QColor(10, 20, 30, 40);
    const auto cloner = find(SkinKind::Cloner).staticCast<SkinElementCloner>();
    cloner->clonerFilterTags = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // The second row is an empty string, so the list also carries an entry without text through
    // writing and reading.
    cloner->clonerTableContent = QStringList{QStringLiteral("t|T|d"), QString()};

    const SkinElementSPtr container = find(SkinKind::Container);
    // Put below the container and not below the root, which leaves the number of top-level
    // children at 21. Since this is a second text element, the first one is looked up by id and
    // not by kind.
    const auto child = add<SkinElementText>(container, SkinKind::Text, QStringLiteral("label"));
    auto action = SkinElementActionSPtr::create(child);
    action->actionType = 18;
    action->actionSource = 3;
    action->actionValue = QStringLiteral("10/20");
    action->actionTarget = QStringLiteral("image el");
    // The expression is created with the address of the list it later joins, and the condition
    // with the expression it goes into. Each part is given its owner first and is then appended to
    // it, innermost part first.
    auto filter = SkinElementLogicExpressionSPtr::create(&action->filterExpressions, child);
    auto test = SkinElementLogicConditionSPtr::create(filter);
    test->logicTrigger = 18;
    // The name of the variable added further down. The condition refers to it by name, so the
    // order in which the two are created does not matter.
    test->variableName = QStringLiteral("counter");
    filter->appendCondition(test);
    action->filterExpressions.append(filter);
    child->actions.append(action);
    auto modifier = SkinElementModifierSPtr::create(child);
    modifier->modifierType = 1;
    modifier->modifierSource = 1;
    modifier->factor = 0.5f;
    child->modifiers.append(modifier);
    // The property is given once, to the block, and the expression takes it over from
    // block->logicProperty, so the two cannot disagree.
    auto block = SkinElementLogicBlockSPtr::create(child, SkinLogicProperty::Alpha);
    auto when = SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty);
    when->newValue = QStringLiteral("0.5");
    auto condition = SkinElementLogicConditionSPtr::create(when);
    condition->logicTrigger = 3;
    condition->compareValue = QStringLiteral("true");
    when->appendCondition(condition);
    block->appendExpression(when);
    child->logicBlocks.append(block);

    // The sound's entry is named by its position in the list, snd_0.mp3, and not after the id
    // "click".
    auto *sound = new SkinSound(skin);
    sound->id = QStringLiteral("click");
    sound->level = 0.8f;
    sound->data = QByteArray(300, 'm');
    skin->sounds.append(sound);
    auto *variable = new SkinVariable;
    variable->name = QStringLiteral("counter");
    variable->propertyType = 0;
    // This block belongs to a variable and not to an element, and its property is
    // SkinLogicProperty::Variable. The round trip test checks that the reader restores that
    // property.
    variable->logicBlock = SkinElementLogicBlockSPtr::create(variable);
    variable->logicBlock->appendExpression(
        SkinElementLogicExpressionSPtr::create(variable->logicBlock.data(), SkinLogicProperty::Variable));
    skin->variables.append(variable);
    auto *css = new SkinExternalFile;
    css->fileType = 1;
    css->url = QStringLiteral("style.css");
    skin->externalFiles.append(css);
    auto *font = new SkinLocalFile;
    // The upper-case suffix is kept in the entry name, while element ids are lower-cased for
    // theirs. The round trip test matches .WOFF2 literally.
    font->fileName = QStringLiteral("Fonts/A.WOFF2");
    font->data = "wOF2";
    skin->localFiles.append(font);
    auto *colour = new SkinExternalizedColor;
    colour->title = QStringLiteral("Accent");
    auto *fill = new SkinExternalizedSubColor;
    fill->color = QColor(0, 128, 255);
    fill->colorCategory = 30;
    // The id must name an element that exists and the category must not be 0: namedColours() shows
    // that a colour without such a sub colour is left out when the skin is written.
    fill->skinElements = QStringList{QStringLiteral("svg el")};
    colour->subColors.append(fill);
    skin->externalizedColors.append(colour);
    return skin;
}

// The preview hook answers from a table of node ids.
SkinNodePreviewRequest lastRequest;
// Installed through SkinElementNodeImage::setPreviewRenderer. It ignores the owner object and
// decides by node id alone: "missing" reports that there is no node image, any other id gets a
// picture of exactly the requested size, from which tests read the size the element asked for.
SkinNodePreview answer(QObject *, const SkinNodePreviewRequest &request)
{
    // Kept before the id is looked at, so the request is recorded for a missing node too. The
    // variable outlives a test and holds the latest request made through this hook.
    lastRequest = request;
    SkinNodePreview preview;
    if (request.nodeId == QLatin1String("missing")) {
        preview.status = SkinNodePreview::NoNodeImage;
    } else {
        preview.status = SkinNodePreview::Rendered;
        preview.image = picture(qRgb(0, 99, 0), request.width, request.height);
    }
    return preview;
}

// Node "lit" has an image, every other node has none.
class LitNodeBackend : public FhPanoramaImageBackend
{
public:
    QSharedPointer<HlvPanorama> createPanorama() override { return {}; }
    // True for "dark" and for any other id, false for "lit" alone. This is the one answer of the
    // backend that differs between nodes.
    bool isNull(const FhPanoramaNode &node) const override { return node.nodeId() != QLatin1String("lit"); }
    bool isFullyLoaded(const FhPanoramaNode &) const override { return true; }
    int panoramaType(const FhPanoramaNode &) const override { return 1; }
    int stereoFormat(const FhPanoramaNode &) const override { return 0; }
    bool sourceImageMetadata(const FhPanoramaNode &, FhNodeImageMetadata &) const override { return false; }
    bool reloadMainImage(FhPanoramaNode &, FhProgressSPtr) override { return false; }
    qint64 loadedTileCount() const override { return 0; }
};

// A tour with the nodes "dark" (no image) and "lit".
QSharedPointer<HlvPanoramaProject> tourProject()
{
    // Builds the smallest project the preview lookup needs: a document with a tour element, and
    // one node object for each panorama element below it.
    QSharedPointer<HlvPanoramaProject> project(new HlvPanoramaProject);
    project->document().setContent(QStringLiteral("<halvoraconfig><tour/></halvoraconfig>"));
    const QDomElement tour = project->document().documentElement().firstChildElement(QStringLiteral("tour"));
    project->setTourElement(tour);
    for (const char *id : {"dark", "lit"}) {
        QDomElement element = project->document().createElement(QStringLiteral("panorama"));
        // QDomElement is a handle to a shared node, so the local variable still refers to the same
        // element once it is in the tree. The id set through the node object therefore ends up in
        // the document.
        project->tourElement().appendChild(element);
        auto *view = new HlvConfigPanorama(element);
        view->setId(QString::fromLatin1(id));
        project->addNode(view);
    }
    return project;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of its _data slot, with init() before and cleanup() after every row. What the tests share is one
// temporary folder and process-wide hooks: recorded message boxes, the archive clock, the preview
// renderers, the image backend and the folder settings. A test that sets a hook cleanup() does not
// reset has to undo it itself.
class tst_SkinFile : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests. A failed check here makes Qt Test skip the whole class, which is
    // wanted when there is no temporary folder to write to.
    void initTestCase()
    {
        initEnumTables();
        QVERIFY(m_dir.isValid());
    }

    // Message boxes are recorded for the whole process. Clearing them before each row makes a
    // count of one mean one box from this row.
    void init()
    {
        FhAsker::clearRecorded();
    }

    // Runs even if a check failed and left the test early, so neither the fixed clock nor a
    // preview hook reaches the next row.
    void cleanup()
    {
        SkinZipArchive::setClock(nullptr);
        SkinElementNodeImage::setPreviewRenderer(nullptr);
    }

    // Passing no archive asks for the XML alone. The first half checks the exact outline with a
    // language set and no notes; the second half turns each of the optional parts round.
    void documentOutline()
    {
        const SkinSPtr skin = newSkin();
        skin->language = QStringLiteral("de");
        add(skin->root, SkinKind::Text, QStringLiteral("t"));
        const QByteArray xml = skin->toXml(nullptr);
        // Compares the start of the text literally, which fixes the quotes in the declaration, the
        // line breaks, the indent of two blanks and <elements> as the first child of the root.
        QVERIFY(xml.startsWith("<?xml version='1.0' encoding='utf-8'?>\n<skin>\n  <elements>\n    <element>"));
        // Empty notes are not written; the version is always 4.
        QCOMPARE(rootTags(xml), (QStringList{QStringLiteral("elements"), QStringLiteral("grid"), QStringLiteral("width"),
                                             QStringLiteral("height"), QStringLiteral("marginleft"),
                                             QStringLiteral("marginright"), QStringLiteral("margintop"),
                                             QStringLiteral("marginbottom"), QStringLiteral("language"),
                                             QStringLiteral("embeddedstylesheet"), QStringLiteral("version")}));
        QVERIFY(xml.contains("<version>4</version>"));
        // Language and stylesheet are emptied and notes are filled in. The empty ones must then
        // vanish from the outline altogether and not appear as empty tags.
        skin->language.clear();
        skin->skinNotes = QStringLiteral("n");
        skin->embeddedStylesheet.clear();
        const QStringList tags = rootTags(skin->toXml(nullptr));
        QVERIFY(!tags.contains(QStringLiteral("language")));
        QVERIFY(tags.contains(QStringLiteral("skinnotes")));
        QVERIFY(!tags.contains(QStringLiteral("embeddedstylesheet")));
    }

    // The columns hold what the skin must contain after reading. A document without a version tag
    // gives version 0, and one without a width gives 640.
    void readingDocuments_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("children");
        QTest::newRow("empty-root") << QByteArray("<skin/>") << 640 << 0 << 0;
        // The name of the root element is not checked, so <design> is read like <skin>.
        QTest::newRow("other-root-name") << QByteArray("<design><width>800</width><version>4</version></design>") << 800
                                         << 4 << 0;
        // The byte array is built from a C string, which a NUL would end early. So '#' marks the
        // places first and is replaced afterwards. One NUL sits inside a tag name: once it is
        // removed, "wid" and "th" join to width and 720 is read.
        QByteArray withNul("<skin><wid#th>720</width><elements><element><type>text</type></element></elements>#</skin>");
        withNul.replace('#', '\0');
        QTest::newRow("nul-characters-removed") << withNul << 720 << 0 << 1;
    }
    void readingDocuments()
    {
        QFETCH(QByteArray, xml);
        const SkinSPtr skin = newSkin();
        // Something to be cleared: reading replaces the content of the skin, so this variable must
        // be gone although the document mentions no variables.
        skin->variables.append(new SkinVariable);
        QCOMPARE(skin->fromXml(xml, nullptr), 0);
        QTEST(skin->width, "width");
        QTEST(skin->version, "version");
        QTEST(int(skin->root->children.size()), "children");
        // None of the rows names these settings, so each must come out at its default, including
        // the stylesheet.
        QCOMPARE(skin->height, 480);
        QCOMPARE(skin->grid, 1);
        QCOMPARE(skin->marginRight, 0);
        QCOMPARE(skin->embeddedStylesheet, Skin::defaultStylesheet());
        QVERIFY(skin->variables.isEmpty());
        QVERIFY(skin->sounds.isEmpty());
    }

    // The last column counts message boxes. The same broken text appears with messages on and off,
    // because the flag may change what is shown but not the returned code.
    void parseFailures_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("messages");
        QTest::addColumn<int>("boxes");
        QTest::newRow("unclosed-with-messages") << QByteArray("<skin>\n<width>5") << true << 1;
        QTest::newRow("unclosed-silent") << QByteArray("<skin>\n<width>5") << false << 0;
        QTest::newRow("empty-text") << QByteArray() << true << 1;
    }
    void parseFailures()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, messages);
        const SkinSPtr skin = newSkin();
        // Differs from the default of 640, so the check after the failed read tells "left alone"
        // apart from "reset".
        skin->width = 1234;
        skin->showMessages = messages;
        QCOMPARE(skin->fromXml(xml, nullptr), -2);
        QCOMPARE(skin->width, 1234);
        const QList<FhAsker::Request> asked = FhAsker::recorded();
        QTEST(int(asked.size()), "boxes");
        for (const FhAsker::Request &r : asked) {
            QCOMPARE(r.icon, FhAsker::Critical);
            QCOMPARE(r.title, QStringLiteral("Loading Skin"));
            // Without the multi-line option ^ and $ refer to the whole text, and the dot does not
            // match a line break. The message must therefore be exactly two lines, the second
            // holding line and column.
            QVERIFY2(QRegularExpression(QStringLiteral("^Skin error: .+\\nLine \\d+, Column \\d+$")).match(r.text).hasMatch(),
                     qPrintable(r.text));
        }
    }

    // A failed load still records the path it was given and leaves messages switched on as asked
    // by the second argument. One box is shown, not one for each layer that notices the fault.
    void loadingAMissingFile()
    {
        const SkinSPtr skin = newSkin();
        const QString path = m_dir.filePath(QStringLiteral("absent.fhsk"));
        QCOMPARE(skin->load(path, true), -2);
        QCOMPARE(skin->filePath, path);
        QVERIFY(skin->showMessages);
        QCOMPARE(FhAsker::recorded().size(), 1);
    }

    // An element of a kind this version does not know was dropped on open
    // with its children, and the next save wrote the skin without them.
    void unknownKindIsKeptWhole()
    {
        // The unknown kind is made from a normal container: the skin is written as XML, then the
        // type is renamed and a foreign tag is put behind it. That gives a document with a child
        // skin element and a plain child tag, neither of which may be lost.
        const SkinSPtr made = newSkin();
        const SkinElementSPtr box = add(made->root, SkinKind::Container, QStringLiteral("holo"));
        box->x = 12;
        add<SkinElementText>(box, SkinKind::Text, QStringLiteral("inner"))->text = QStringLiteral("kept");
        add(made->root, SkinKind::Rectangle, QStringLiteral("after"));
        QByteArray xml = made->toXml(nullptr);
        QVERIFY(xml.contains("<type>container</type>"));
        // replace() changes all matches, so the skin must hold exactly one container. The text and
        // the rectangle keep their known types.
        xml.replace("<type>container</type>", "<type>hologram</type><beam colour=\"blue\">3</beam>");
        SkinZipArchive archive;
        archive.addFile(xml, QStringLiteral("skin.xml"));
        const QString first = m_dir.filePath(QStringLiteral("newer.fhsk"));
        QCOMPARE(archive.write(first), int(SkinZipArchive::Ok));

        const SkinSPtr skin = newSkin();
        QCOMPARE(skin->load(first, true), 0);
        QCOMPARE(skin->unknownKinds, QStringList{QStringLiteral("hologram")});
        const QList<FhAsker::Request> asked = FhAsker::recorded();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().icon, FhAsker::Warning);
        // The warning has to name both the file and the kind. It is a warning and not an error,
        // since the load itself returns 0.
        QVERIFY2(asked.first().text.contains(first) && asked.first().text.contains(QLatin1String("hologram")),
                 qPrintable(asked.first().text));
        QVERIFY(!skin->changedByLoad); // nothing was lost, so nothing to guard
        // The unknown element counts as a child like any other and keeps its place before "after";
        // the element inside it is not lifted to the top level.
        QCOMPARE(skin->root->children.size(), 2);
        const SkinElementSPtr holo = skin->root->findById(QStringLiteral("holo"), false);
        QVERIFY(holo);
        QCOMPARE(holo->x, 12.0);
        QCOMPARE(holo->children.size(), 1);
        // The dynamic cast shows that a known kind below an unknown one is still created as its
        // real class, with its own text, and not as part of an opaque block.
        const auto inner = holo->children.first().dynamicCast<SkinElementText>();
        QVERIFY(inner);
        QCOMPARE(inner->text, QStringLiteral("kept"));

        // Written back as it was read, and stable from then on.
        const QString second = m_dir.filePath(QStringLiteral("newer2.fhsk"));
        QCOMPARE(skin->save(second, false), 0);
        SkinZipArchive written;
        QCOMPARE(written.read(second), 0);
        const QByteArray back = written.data(QStringLiteral("skin.xml"));
        QVERIFY(back.contains("<type>hologram</type>"));
        QVERIFY(back.contains("<beam colour=\"blue\">3</beam>"));
        const SkinSPtr again = newSkin();
        QCOMPARE(again->load(second, false), 0);
        // Compares the documents of two loads in memory, without an archive. A tag duplicated or
        // moved by saving would show here.
        QCOMPARE(again->toXml(nullptr), skin->toXml(nullptr));
        QCOMPARE(again->root->findById(QStringLiteral("inner"), false)->parentElement()->id, QStringLiteral("holo"));
        // The element as the newer version wrote it: the same children in the same order.
        QDomDocument original;
        QDomDocument saved;
        QVERIFY(original.setContent(xml));
        QVERIFY(saved.setContent(back));
        // Turns each direct child tag of the first element into text of its own. An indent of -1
        // makes QDom add no white space, so the comparison sees tags, attributes, content and
        // order, but not how the two documents were laid out.
        const auto ownNodes = [](const QDomDocument &d) {
            QStringList nodes;
            QDomElement e = d.documentElement().firstChildElement(QStringLiteral("elements")).firstChildElement();
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                QString text;
                QTextStream stream(&text);
                c.save(stream, -1);
                nodes << text;
            }
            return nodes;
        };
        QCOMPARE(ownNodes(saved), ownNodes(original));
    }

    // Every file that holds no readable skin said "Premature end of
    // document" without naming the file or the fault.
    void unreadableFilesNameFileAndFault_data()
    {
        // The first column is a small recipe and not always file content. "zip:NAME" packs a
        // broken document under NAME, "cut:NAME" does the same and shortens the file, "two:" ends
        // the file between two entries, an empty value means no file at all, and anything else is
        // written as it stands.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected"); // %1: the file
        QTest::newRow("not-an-archive") << QByteArray("this is no skin")
                                        << "Skin error: '%1' is not a skin file: it is no ZIP archive.";
        QTest::newRow("missing-file") << QByteArray() << "Skin error: '%1' cannot be opened.";
        // The content is the same broken XML as in the last row. Here it is never parsed, because
        // no entry has the right name, so the message speaks of the name and not of the content.
        QTest::newRow("archive-without-document") << QByteArray("zip:other.txt") << "Skin error: '%1' holds no skin.xml.";
        QTest::newRow("cut-off-archive") << QByteArray("cut:skin.xml")
                                         << "Skin error: '%1': 'skin.xml': the archive is cut off";
        QTest::newRow("cut-between-entries") << QByteArray("two:skin.xml") << "Skin error: '%1' is cut off before its skin.xml.";
        QTest::newRow("broken-document") << QByteArray("zip:skin.xml")
                                         << "'%1': the skin.xml in it is broken.\nSkin error: ";
    }
    void unreadableFilesNameFileAndFault()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath(QStringLiteral("unreadable-%1.fhsk").arg(QTest::currentDataTag()));
        // Makes the row without bytes meet a path at which nothing exists.
        QFile::remove(path);
        if (bytes.startsWith("two:")) {
            // A picture and then the document, the file ending after the picture.
            SkinZipArchive archive;
            // Stored without compression, the picture's bytes stand in the file as they are and
            // can be found by a plain search.
            archive.compress = false;
            archive.addFile("picture bytes", QStringLiteral("img_1.png"));
            archive.addFile("<skin/>", QStringLiteral("skin.xml"));
            QCOMPARE(archive.write(path), int(SkinZipArchive::Ok));
            const QByteArray whole = fileBytes(path);
            // "picture bytes" is 13 characters long, so end is the position just behind it. If the
            // search fails, -1 + 13 gives 12 and the check below stops the test; a match at
            // position 0 would be refused too, since an entry's header comes before its data.
            const qsizetype end = whole.indexOf("picture bytes") + 13;
            QVERIFY(end > 13);
            // The first entry stays whole, while the document and the ZIP directory at the end of
            // the file are gone.
            QVERIFY(writeBytesTo(path, whole.left(end)));
        } else if (bytes.startsWith("zip:") || bytes.startsWith("cut:")) {
            SkinZipArchive archive;
            archive.compress = false;
            // mid(4) drops the prefix, so "zip:other.txt" is packed as other.txt. The document
            // leaves <skin> and <elements> open, which makes it broken for the row that does reach
            // the parser.
            archive.addFile("<skin>\n<width>5</width>\n<elements>", QString::fromLatin1(bytes.mid(4)));
            QCOMPARE(archive.write(path), int(SkinZipArchive::Ok));
            if (bytes.startsWith("cut:")) {
                const QByteArray whole = fileBytes(path);
                // A ZIP entry starts with a header of 30 bytes, and the name skin.xml adds 8. The
                // first 40 bytes thus keep the name, which the message quotes, but stop at most
                // two bytes into what follows it.
                QVERIFY(writeBytesTo(path, whole.left(40)));
            }
        } else if (!bytes.isEmpty()) {
            QVERIFY(writeBytesTo(path, bytes));
        }
        const SkinSPtr skin = newSkin();
        skin->width = 777;
        // The code differs between the faults, so any value but 0 will do here; the message is
        // what tells them apart.
        QVERIFY(skin->load(path, true) != 0);
        QCOMPARE(skin->width, 777);
        const QList<FhAsker::Request> asked = FhAsker::recorded();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QStringLiteral("Loading Skin"));
        // Compares the beginning only, because some rows expect further detail after the fixed
        // part, such as the parser's own message.
        QVERIFY2(asked.first().text.startsWith(expected.arg(path)), qPrintable(asked.first().text));
    }

    void oldDocumentsConvertOnce()
    {
        // Version 2: a right/bottom anchored element stored its offset to the
        // anchor differently; the writer raises the version so it converts once.
        const QByteArray old =
            "<skin><version>2</version><elements><element><type>image</type><id>i</id><anchor>8</anchor>"
            "<x>10</x><y>10</y><width>50</width><height>20</height></element></elements></skin>";
        // The numbers show the conversion: x 10 with width 50 becomes -(10 + 50) = -60, and y 10
        // with height 20 becomes -(10 + 20) = -30.
        const SkinSPtr skin = newSkin();
        QCOMPARE(skin->fromXml(old, nullptr), 0);
        // Reading keeps the version found in the document, although the positions are already
        // converted. Writing puts 4 there whatever this field says.
        QCOMPARE(skin->version, 2);
        const SkinElementSPtr image = skin->root->children.first();
        QCOMPARE(image->rawX(), -60.0);
        QCOMPARE(image->rawY(), -30.0);
        const QByteArray written = skin->toXml(nullptr);
        QVERIFY(written.contains("<version>4</version>"));
        const SkinSPtr again = newSkin();
        QCOMPARE(again->fromXml(written, nullptr), 0);
        QCOMPARE(again->version, 4);
        // With version 4 the stored -60 is taken as it is. Converting it again by the same rule
        // would give -(-60 + 50) = 10, and the element would move each time the skin is opened.
        QCOMPARE(again->root->children.first()->rawX(), -60.0);
    }

    void soundsAndFilesInTheArchive()
    {
        const SkinSPtr skin = newSkin();
        // Two sounds share the id "b". Naming entries by position keeps them apart, where names
        // made from ids would collide.
        for (const char *id : {"b", "a", "b"}) {
            auto *sound = new SkinSound(skin);
            sound->id = QString::fromLatin1(id);
            sound->data = QByteArray("sound ") + id;
            skin->sounds.append(sound);
        }
        for (int i = 0; i < 9; ++i)
            add(skin->root, SkinKind::Svg, QStringLiteral("v%1").arg(i));
        auto *font = new SkinLocalFile;
        font->fileName = QStringLiteral("Fonts/A.WOFF2");
        font->data = "font";
        skin->localFiles.append(font);
        auto *odd = new SkinLocalFile;
        // A suffix with a backslash in it. The entry is expected as __cb_13.ab, without the
        // backslash, while the file name in the document keeps it, so loading restores "x.a\b".
        odd->fileName = QStringLiteral("x.a\\b");
        odd->data = "odd";
        skin->localFiles.append(odd);
        SkinZipArchive archive;
        // Writing with an archive does two things at once: it adds the assets to the archive and
        // returns the document that refers to them. The document itself is not added here, so the
        // list ends with the last local file.
        const QByteArray xml = skin->toXml(&archive);
        QStringList names;
        for (const SkinZipEntry *entry : archive.entries)
            names << entry->name;
        // Sounds are named by position; nine vector entries and three sounds
        // come first, so the font is packed while the archive holds 12 entries.
        QCOMPARE(names.mid(9), (QStringList{QStringLiteral("snd_0.mp3"), QStringLiteral("snd_1.mp3"),
                                            QStringLiteral("snd_2.mp3"), QStringLiteral("__cb_12.WOFF2"),
                                            QStringLiteral("__cb_13.ab")}));
        // Every name must be flat, with no folder part, even for the font whose own file name
        // contains one.
        for (const QString &name : std::as_const(names))
            QVERIFY2(SkinZipArchive::isSafeEntryName(name) && !name.contains(QLatin1Char('/')), qPrintable(name));
        const SkinSPtr back = newSkin();
        // Reads from the same archive object that was just filled, so no file on disk is involved.
        QCOMPARE(back->fromXml(xml, &archive), 0);
        QCOMPARE(back->sounds.size(), 3);
        QCOMPARE(back->sounds.at(2)->data, QByteArray("sound b"));
        QCOMPARE(back->localFiles.at(0)->data, QByteArray("font"));
        QCOMPARE(back->localFiles.at(1)->fileName, QStringLiteral("x.a\\b"));
        // Without an archive local files travel as base64, sounds lose their bytes.
        const SkinSPtr bare = newSkin();
        QCOMPARE(bare->fromXml(skin->toXml(nullptr), nullptr), 0);
        QCOMPARE(bare->localFiles.at(0)->data, QByteArray("font"));
        QVERIFY(bare->sounds.at(0)->data.isEmpty());
    }

    // The entry's name does not follow the snd_ pattern, which shows that the reader goes by the
    // filename tag and not by position. Loop and frame are absent from the document and come out
    // as 1 and 3000.
    void soundEntriesAreFoundByFilename()
    {
        SkinZipArchive archive;
        archive.addFile("zzz", QStringLiteral("other.mp3"));
        const SkinSPtr skin = newSkin();
        QCOMPARE(skin->fromXml("<skin><sound><id>s</id><filename>other.mp3</filename></sound></skin>", &archive), 0);
        QCOMPARE(skin->sounds.first()->data, QByteArray("zzz"));
        QCOMPARE(skin->sounds.first()->loop, 1);
        QCOMPARE(skin->sounds.first()->frame, 3000);
    }

    // The last column says whether the whole named colour is expected back. It needs a sub colour
    // with a category other than 0 that names an existing element. Each of the two refused rows
    // misses one of these conditions.
    void namedColours_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("elementId");
        QTest::addColumn<bool>("written");
        QTest::newRow("svgfill-naming-existing-id") << 30 << "shape" << true;
        QTest::newRow("only-master") << 0 << "shape" << false;
        QTest::newRow("element-gone") << 30 << "gone" << false;
    }
    void namedColours()
    {
        QFETCH(int, category);
        QFETCH(QString, elementId);
        QFETCH(bool, written);
        const SkinSPtr skin = newSkin();
        add(skin->root, SkinKind::Svg, QStringLiteral("shape"));
        auto *colour = new SkinExternalizedColor;
        colour->title = QStringLiteral("Brand");
        // The master is the sub colour without a category; it stays at 0 and is listed first. It
        // does not count as a use of the colour, so on its own it does not get the colour written.
        auto *master = new SkinExternalizedSubColor;
        master->color = QColor(1, 2, 3);
        colour->subColors.append(master);
        auto *sub = new SkinExternalizedSubColor;
        sub->color = QColor(4, 5, 6, 7);
        sub->colorCategory = category;
        sub->skinElements = QStringList{elementId};
        colour->subColors.append(sub);
        skin->externalizedColors.append(colour);
        const SkinSPtr back = newSkin();
        QCOMPARE(back->fromXml(skin->toXml(nullptr), nullptr), 0);
        // An unused colour disappears as a whole, title included, and not just its sub colours.
        QCOMPARE(back->externalizedColors.size(), written ? 1 : 0);
        if (written) {
            const SkinExternalizedColor *read = back->externalizedColors.first();
            QCOMPARE(read->subColors.size(), 2);
            QCOMPARE(read->subColors.at(1)->color, QColor(4, 5, 6, 7));
            QCOMPARE(read->subColors.at(1)->colorCategory, category);
            QCOMPARE(read->subColors.at(0)->colorCategory, 0);
        }
    }

    // Equal content alone would also hold for shared objects. The test therefore checks that the
    // image elements are different objects and that a nested element of the copy points to the
    // copy as its skin, not to the source.
    void copyFromMakesADeepCopy()
    {
        const SkinSPtr source = everyKindSkin();
        const SkinSPtr copy = newSkin();
        copy->copyFrom(*source);
        QCOMPARE(copy->root->children.size(), source->root->children.size());
        const auto a = source->elementsOfKind(SkinKind::Image).first().staticCast<SkinElementImage>();
        const auto b = copy->elementsOfKind(SkinKind::Image).first().staticCast<SkinElementImage>();
        QVERIFY(a != b);
        QCOMPARE(b->images[0]->encodedData(), a->images[0]->encodedData());
        QCOMPARE(copy->sounds.first()->data, source->sounds.first()->data);
        QCOMPARE(copy->skinNotes, source->skinNotes);
        QVERIFY(copy->root->findById(QStringLiteral("label"), false)->skinPointer() == copy);
    }

    void entriesAndTheirOrder()
    {
        const SkinSPtr skin = newSkin();
        // The capital letter in the id shows that entry names are lower-cased: "Parent" is stored
        // as parent.png.
        const auto parent = add<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("Parent"));
        add<SkinElementImage>(parent, SkinKind::Image, QStringLiteral("child"));
        const auto button = add<SkinElementButton>(skin->root, SkinKind::Button, QStringLiteral("b"));
        // Only index 2 is filled here. The expected list has b__a.png for it and no b__o.png for
        // index 1.
        button->images[2]->setImage(picture(qRgb(1, 1, 1)));
        // No id and no data, yet the sound still takes its entry snd_0.mp3, so positions and entry
        // names stay in step.
        auto *sound = new SkinSound(skin);
        skin->sounds.append(sound);
        const QString path = m_dir.filePath(QStringLiteral("order.fhsk"));
        QCOMPARE(skin->save(path, true), 0);
        // The saving call was given true as its second argument, and the skin now has the path it
        // was saved to.
        QCOMPARE(skin->filePath, path);
        // Children's entries come before their parent's own; the document is last.
        QCOMPARE(entryNames(path), (QStringList{QStringLiteral("child.png"), QStringLiteral("parent.png"),
                                                QStringLiteral("b.png"), QStringLiteral("b__a.png"),
                                                QStringLiteral("snd_0.mp3"), QStringLiteral("skin.xml")}));
        SkinZipArchive archive;
        archive.read(path);
        QVERIFY(archive.data(QStringLiteral("skin.xml")).startsWith("<?xml version='1.0' encoding='utf-8'?>\n"));
    }

    void localFileNumberingCountsAllEntries()
    {
        // The number in a local file's name is the count of entries already in the archive. The 56
        // images take one entry each, so the two files get 56 and 57, not 0 and 1.
        const SkinSPtr skin = newSkin();
        for (int i = 0; i < 56; ++i)
            add(skin->root, SkinKind::Image, QStringLiteral("i%1").arg(i));
        for (const char *name : {"a.css", "b.js"}) {
            auto *file = new SkinLocalFile;
            file->fileName = QString::fromLatin1(name);
            skin->localFiles.append(file);
        }
        const QString path = m_dir.filePath(QStringLiteral("many.fhsk"));
        QCOMPARE(skin->save(path, false), 0);
        const QStringList names = entryNames(path);
        QCOMPARE(names.mid(56), (QStringList{QStringLiteral("__cb_56.css"), QStringLiteral("__cb_57.js"),
                                             QStringLiteral("skin.xml")}));
    }

    void everyKindRoundTripIsByteStable()
    {
        // The two archives are written one after the other and must be equal in every byte, which
        // a running clock could prevent.
        SkinZipArchive::setClock(pinnedClock);
        const SkinSPtr skin = everyKindSkin();
        const QString first = m_dir.filePath(QStringLiteral("every.fhsk"));
        const QString second = m_dir.filePath(QStringLiteral("every2.fhsk"));
        QCOMPARE(skin->save(first, false), 0);
        // Another ZIP reader must accept the file ("unzip" is a test dependency).
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        QVERIFY2(!unzip.isEmpty(), "unzip is not installed");
        QProcess test;
        test.start(unzip, {QStringLiteral("-t"), first});
        // Waits at most 30 seconds, so a tool that hangs fails the test and does not block the
        // run.
        QVERIFY(test.waitForFinished(30000));
        QVERIFY2(test.exitStatus() == QProcess::NormalExit && test.exitCode() == 0,
                 test.readAllStandardOutput().constData());
        const SkinSPtr loaded = newSkin();
        QCOMPARE(loaded->load(first, false), 0);
        QCOMPARE(loaded->save(second, false), 0);
        // The central check: whatever the reader drops, reorders or rounds makes the second file
        // differ. The checks below then show where the content is, which equal files alone do not
        // prove if both had lost something.
        QCOMPARE(fileBytes(second), fileBytes(first));

        // One entry per asset, named after the elements, the document last.
        const QStringList names = entryNames(first);
        for (const char *name : {"image_el.jpg", "button_el.png", "button_el__o.png", "button_el__a.png", "svg_el.svg",
                                 "svg_el__o.svg", "svg_el__a.svg", "lottie_el.json", "snd_0.mp3"})
            QVERIFY2(names.count(QString::fromLatin1(name)) == 1, name);
        QCOMPARE(names.filter(QRegularExpression(QStringLiteral("^__cb_\\d+\\.js$"))).size(), 1);
        QCOMPARE(names.filter(QRegularExpression(QStringLiteral("^__cb_\\d+\\.WOFF2$"))).size(), 1);
        QCOMPARE(names.last(), QStringLiteral("skin.xml"));
        // Nine named assets, two local files and the document make 12. An entry too many would
        // fail here even if all expected names are present.
        QCOMPARE(names.size(), 12);
        SkinZipArchive archive;
        archive.read(second);
        // The JPEG passes through load and save without being encoded again; a new encoding would
        // change its bytes. The suffix given as .JPG ends up in lower case.
        QCOMPARE(archive.data(QStringLiteral("image_el.jpg")), jpegBytes());
        QCOMPARE(archive.data(QStringLiteral("lottie_el.json")), QByteArray("{\"v\":\"5.7\"}"));
        QCOMPARE(archive.data(QStringLiteral("svg_el__a.svg")), svg(10, 10, "green"));

        // What the reload holds, kind by kind.
        QCOMPARE(loaded->root->children.size(), 21);
        // Compares kinds position by position, so two elements that changed places are noticed
        // even though the number of children is right.
        for (int i = 0; i < 21; ++i)
            QCOMPARE(loaded->root->children.at(i)->kind(), skin->root->children.at(i)->kind());
        const auto button = loaded->elementsOfKind(SkinKind::Button).first().staticCast<SkinElementButton>();
        // The button's pictures are PNGs, which lose nothing, so the exact colour can be expected.
        // With a JPEG the pixel might differ slightly.
        QCOMPARE(button->images[1]->image().pixel(0, 0), qRgb(4, 5, 6));
        QCOMPARE(button->images[2]->sourceFile, QStringLiteral("/art/active.png"));
        const auto vector = loaded->elementsOfKind(SkinKind::Svg).first().staticCast<SkinElementSvg>();
        QCOMPARE(vector->svgOver, svg(10, 10, "blue"));
        const auto code = loaded->elementsOfKind(SkinKind::Code).first().staticCast<SkinElementCode>();
        QCOMPARE(code->codeLocalFiles.first()->data, QByteArray("function helper() {}"));
        QCOMPARE(code->codeExternalFiles.first()->url, QStringLiteral("https://example.org/a.js"));
        const SkinElementSPtr label = loaded->root->findById(QStringLiteral("label"), false);
        QCOMPARE(label->actions.first()->filterExpressions.first()->conditions.first()->variableName,
                 QStringLiteral("counter"));
        QCOMPARE(label->modifiers.first()->factor, 0.5f);
        QCOMPARE(label->logicBlocks.first()->expressions.first()->newValue, QStringLiteral("0.5"));
        QCOMPARE(loaded->variables.first()->logicBlock->logicProperty, int(SkinLogicProperty::Variable));
        QCOMPARE(loaded->localFiles.first()->data, QByteArray("wOF2"));
        QCOMPARE(loaded->externalizedColors.first()->subColors.first()->skinElements,
                 QStringList{QStringLiteral("svg el")});
        // QCOMPARE allows a tiny relative difference for floats, so 0.8, which has no exact binary
        // form, need not come back bit for bit.
        QCOMPARE(loaded->sounds.first()->level, 0.8f);
        QCOMPARE(loaded->skinNotes, QStringLiteral("notes & more"));
        QCOMPARE(loaded->root->findById(QStringLiteral("text el"), false).staticCast<SkinElementText>()->textColor,
                 QColor(10, 20, 30, 40));
    }

    // A node image never stamped gained a stamp of the epoch's start on its
    // first round: an opened skin saved untouched did not write what it read.
    void unsetNodeImageTimeStaysUnset()
    {
        SkinZipArchive::setClock(pinnedClock);
        const SkinSPtr skin = newSkin();
        // The timestamp is left alone, so it is invalid from the start. It must still be invalid
        // after loading, and the second document must have no tag for it.
        add(skin->root, SkinKind::NodeImage, QStringLiteral("thumb"));
        const QString first = m_dir.filePath(QStringLiteral("thumb.fhsk"));
        const QString second = m_dir.filePath(QStringLiteral("thumb2.fhsk"));
        QCOMPARE(skin->save(first, false), 0);
        const SkinSPtr loaded = newSkin();
        QCOMPARE(loaded->load(first, false), 0);
        QVERIFY(!loaded->elementsOfKind(SkinKind::NodeImage).first().staticCast<SkinElementNodeImage>()->timestamp.isValid());
        QCOMPARE(loaded->save(second, false), 0);
        SkinZipArchive archive;
        archive.read(second);
        QVERIFY(!archive.data(QStringLiteral("skin.xml")).contains("<timestamp>"));
        QCOMPARE(fileBytes(second), fileBytes(first));
    }

    void foreignImageFormatsBecomePng()
    {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture(qRgb(250, 250, 250), 8, 8).save(&buffer, "JPG"));
        SkinZipArchive archive;
        // "jpeg" is a suffix the reader accepts but not one of the pass-through formats listed in
        // imageFormatLists(). That is why this picture is encoded anew, while one named .jpg keeps
        // its bytes.
        archive.addFile(jpeg, QStringLiteral("logo.jpeg"));
        archive.addFile("<skin><version>4</version><elements><element><type>image</type><id>Logo</id>"
                        "<image>logo.jpeg</image></element></elements></skin>",
                        QStringLiteral("skin.xml"));
        const QString in = m_dir.filePath(QStringLiteral("jpeg.fhsk"));
        QCOMPARE(archive.write(in), 0);
        const SkinSPtr skin = newSkin();
        QCOMPARE(skin->load(in, false), 0);
        const QString out = m_dir.filePath(QStringLiteral("jpeg-out.fhsk"));
        QCOMPARE(skin->save(out, false), 0);
        SkinZipArchive saved;
        saved.read(out);
        QCOMPARE(entryNames(out).first(), QStringLiteral("logo.png"));
        // Naming the format makes Qt decode the data as PNG and nothing else. JPEG bytes that were
        // merely renamed would give a null image with width 0.
        QVERIFY(QImage::fromData(saved.data(QStringLiteral("logo.png")), "PNG").width() == 8);
        // The document must follow the change of name, or the next load would look for an entry
        // that is no longer there.
        QVERIFY(saved.data(QStringLiteral("skin.xml")).contains("<image>logo.png</image>"));
    }

    void failedSaveKeepsTheOldFile()
    {
#ifdef Q_OS_UNIX
        // A file-size limit makes the write fail part way, as a full disk would.
        const SkinSPtr skin = newSkin();
        auto *sound = new SkinSound(skin);
        // A fixed seed gives the same 65536 bytes in each run. Random bytes hardly compress, so
        // the archive stays far above the limit of 16 KiB set below; repeated bytes would shrink
        // under it and the save would succeed.
        QRandomGenerator random(7);
        for (int i = 0; i < 64 * 1024; ++i)
            sound->data.append(char(random.bounded(256)));
        skin->sounds.append(sound);
        const QString path = m_dir.filePath(QStringLiteral("kept.fhsk"));
        QCOMPARE(skin->save(path, false), 0);
        const QByteArray before = fileBytes(path);
        // Changes the skin after the first save, so the file that was kept can be told from the
        // one that should have replaced it.
        sound->data.append(QByteArray(100, 'x'));

        rlimit old{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write call fails with an error that save() can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Lowers the soft limit alone. The hard limit stays as it was, so the process is allowed
        // to raise the soft one again afterwards.
        small.rlim_cur = 16 * 1024;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const int result = skin->save(path, false);
        // Limit and handler are restored before the first check, because a failed check returns at
        // once and would leave the rest of the run under the small limit.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(result, 2);
        QCOMPARE(fileBytes(path), before);
        // The pattern with the star also matches names that merely begin with kept.fhsk, so a
        // half-written temporary file left beside it under such a name would be found.
        const QStringList left = QDir(m_dir.path()).entryList(QStringList{QStringLiteral("kept.fhsk*")}, QDir::Files);
        QCOMPARE(left, QStringList{QStringLiteral("kept.fhsk")});
#else
        QSKIP("needs a file-size limit");
#endif
    }

    // A skin of many elements packs its document far beyond a hundred to
    // one; it used to save without a word and never open again. Each row
    // is past the size where that began.
    void manyElementsSaveAndOpenAgain_data()
    {
        QTest::addColumn<int>("elements");
        QTest::addColumn<int>("kind");
        QTest::newRow("texts-past-the-old-refusal") << 12000 << int(SkinKind::Text);
        QTest::newRow("containers-past-the-old-refusal") << 12000 << int(SkinKind::Container);
    }
    void manyElementsSaveAndOpenAgain()
    {
        QFETCH(int, elements);
        QFETCH(int, kind);
        const SkinSPtr skin = newSkin();
        for (int i = 0; i < elements; ++i)
            add(skin->root, kind, QStringLiteral("element %1").arg(i));
        const QString path = m_dir.filePath(QStringLiteral("many-%1.fhsk").arg(QTest::currentDataTag()));
        QCOMPARE(skin->save(path, false), 0);
        QVERIFY(skin->saveError.isEmpty());
        SkinZipArchive archive;
        QCOMPARE(archive.read(path), int(SkinZipArchive::Ok));
        const qint64 document = archive.data(QString::fromLatin1(SkinFileTexts::documentEntry)).size();
        // Guards the test itself: the row only proves something if the document is larger than 100
        // times the file and larger than 16 MiB. With 12000 elements that takes about 1400 bytes
        // of XML for each, so a much terser format would call for more elements.
        QVERIFY2(document > 100 * QFileInfo(path).size() && document > 16 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 from %2").arg(document).arg(QFileInfo(path).size())));
        const SkinSPtr read = newSkin();
        QCOMPARE(read->load(path, false), 0);
        QCOMPARE(read->loadError, QString());
        QCOMPARE(read->root->children.size(), qsizetype(elements));
        // The last id, "element 11999", shows that the document was read to its end and in order.
        QCOMPARE(read->root->children.last()->id, QStringLiteral("element %1").arg(elements - 1));
    }

    // Containers nest as deep as the user makes them, but the reader takes a
    // document only 256 levels deep: a deeper skin used to save and never
    // open again. The deepest nesting the writer takes reads back; one
    // level more is refused before writing, with a sentence.
    void deepestNestingSavesAndOpens_data()
    {
        QTest::addColumn<bool>("innerAction"); // the innermost element carries an action with a filter
        QTest::newRow("containers") << false;
        QTest::newRow("action-filter-at-the-bottom") << true;
    }
    void deepestNestingSavesAndOpens()
    {
        QFETCH(bool, innerAction);
        const QString path = m_dir.filePath(QStringLiteral("deep-%1.fhsk").arg(QTest::currentDataTag()));
        // Builds a new skin with the given number of containers, each inside the one before. After
        // the loop parent is the innermost, and in the second row it gets an action whose filter
        // and condition add document levels of their own below it.
        const auto chain = [&](int levels) {
            const SkinSPtr skin = newSkin();
            SkinElementSPtr parent = skin->root;
            for (int i = 0; i < levels; ++i)
                parent = add(parent, SkinKind::Container, QStringLiteral("level %1").arg(i));
            if (innerAction) {
                auto action = SkinElementActionSPtr::create(parent);
                action->actionType = 18;
                auto filter = SkinElementLogicExpressionSPtr::create(&action->filterExpressions, parent);
                auto test = SkinElementLogicConditionSPtr::create(filter);
                test->logicTrigger = 18;
                test->variableName = QStringLiteral("counter");
                filter->appendCondition(test);
                action->filterExpressions.append(filter);
                parent->actions.append(action);
            }
            return skin;
        };
        // The deepest chain the writer takes, found by halving.
        int low = 1;
        int high = 300;
        QVERIFY(chain(high)->save(path, false) != 0);
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            (chain(mid)->save(path, false) == 0 ? low : high) = mid;
        }
        // Far more than any skin nests its groups.
        QVERIFY2(low >= 100, qPrintable(QString::number(low)));
        // The search may have ended on a refused depth, so the file is written once more to be
        // sure it holds the chain of depth low.
        QCOMPARE(chain(low)->save(path, false), 0);
        const QByteArray written = fileBytes(path);
        const SkinSPtr read = newSkin();
        QCOMPARE(read->load(path, false), 0);
        QCOMPARE(read->loadError, QString());
        int depth = 0;
        // Follows the first child down from the root. The root is not counted and each container
        // adds one, so a chain of low containers gives low.
        for (SkinElementSPtr e = read->root; !e->children.isEmpty(); e = e->children.first())
            ++depth;
        QCOMPARE(depth, low);

        // One container more than the deepest accepted chain. The refusal has its own code, 4, and
        // its sentence names the path first and the limit of 256 last.
        const SkinSPtr deeper = chain(low + 1);
        QCOMPARE(deeper->save(path, false), 4);
        QVERIFY2(deeper->saveError.startsWith(QStringLiteral("The skin '%1' is not written: its document would nest ").arg(path)),
                 qPrintable(deeper->saveError));
        QVERIFY2(deeper->saveError.endsWith(QStringLiteral("levels deep, more than the 256 a skin file may hold.")),
                 qPrintable(deeper->saveError));
        // The refused save must leave the earlier file at the same path as it was, byte for byte.
        QCOMPARE(fileBytes(path), written);
    }

    // Code 1 stands beside 2 for a write that broke off and 4 for a document nested too deeply.
    // The path is remembered by the skin even though nothing was written.
    void saveIntoMissingFolder()
    {
        const SkinSPtr skin = newSkin();
        QCOMPARE(skin->save(m_dir.filePath(QStringLiteral("no/such/folder/x.fhsk")), true), 1);
        QCOMPARE(skin->filePath, m_dir.filePath(QStringLiteral("no/such/folder/x.fhsk")));
    }

    // A single dot is dropped and a backslash counts as a separator. A parent segment is refused
    // even where the path would stay inside the folder, as in "a/b/../c.js".
    void safeFilePaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("relative"); // empty: refused
        QTest::newRow("plain") << "ok.css" << "ok.css";
        QTest::newRow("subfolder") << "fonts/a.woff2" << "fonts/a.woff2";
        QTest::newRow("dot-segment-inside") << "a/./c.js" << "a/c.js";
        QTest::newRow("parent-segment-inside-refused") << "a/b/../c.js" << "";
        QTest::newRow("backslash-subfolder") << "fonts\\a.woff" << "fonts/a.woff";
        QTest::newRow("parent") << "../evil.js" << "";
        QTest::newRow("deep-parent") << "a/../../evil.js" << "";
        QTest::newRow("backslash-parent") << "..\\evil.js" << "";
        QTest::newRow("absolute") << "/etc/passwd" << "";
        QTest::newRow("drive-letter") << "C:/evil.js" << "";
        QTest::newRow("folder-itself") << "." << "";
        QTest::newRow("empty") << "" << "";
    }
    void safeFilePaths()
    {
        QFETCH(QString, name);
        QFETCH(QString, relative);
        const QString folder = m_dir.filePath(QStringLiteral("out"));
        const QString expected = relative.isEmpty() ? QString() : folder + QLatin1Char('/') + relative;
        // The path rule is checked on its own first. saveToFolder() must then agree with it,
        // returning the same path or nothing at all.
        QCOMPARE(SkinZipArchive::safeFilePath(folder, name), expected);

        SkinLocalFile file;
        file.fileName = name;
        file.data = "payload";
        QString error;
        // Nothing in this test creates the folder or its subfolders, so a successful save has to
        // make them.
        const QString written = file.saveToFolder(folder, &error);
        QCOMPARE(written, expected);
        QCOMPARE(error.isEmpty(), !relative.isEmpty());
        if (!relative.isEmpty())
            QCOMPARE(fileBytes(written), QByteArray("payload"));
        // From the folder "out", names such as "../evil.js" or "a/../../evil.js" would lead to
        // exactly this place, one level up.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("evil.js"))));
    }

    // A link already in the target folder, to a folder or a file outside,
    // never carries a write out of it.
    void symbolicLinksNeverLeadOutside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("through-linked-folder") << "linked/evil.js" << false;
        QTest::newRow("onto-linked-file") << "victim.js" << false;
        QTest::newRow("plain-file-beside-links") << "fine.js" << true;
    }
    void symbolicLinksNeverLeadOutside()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        // Folders are named after the row, so links and files of one row cannot meet those of
        // another.
        const QString folder = m_dir.filePath(QStringLiteral("linkbox-%1").arg(QTest::currentDataTag()));
        const QString outside = m_dir.filePath(QStringLiteral("outside-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(outside));
        // QFile::link takes the target first and the name of the link second: "linked" inside the
        // folder leads to the outside folder. The second link does the same for a single file.
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/linked")));
        QVERIFY(writeBytesTo(outside + QStringLiteral("/victim.js"), "original"));
        QVERIFY(QFile::link(outside + QStringLiteral("/victim.js"), folder + QStringLiteral("/victim.js")));

        SkinLocalFile file;
        file.fileName = name;
        file.data = "payload";
        QString error;
        const QString path = file.saveToFolder(folder, &error);
        // A refusal shows as an empty path together with an error text, a success as a path
        // without one. The file outside must hold its first content in every row.
        QCOMPARE(!path.isEmpty(), written);
        QCOMPARE(error.isEmpty(), written);
        QCOMPARE(fileBytes(outside + QStringLiteral("/victim.js")), QByteArray("original"));
        QVERIFY(!QFile::exists(outside + QStringLiteral("/evil.js")));
    }

    // A damaged or crafted skin file is refused as a whole, with a message
    // naming the file, and the open skin keeps what it had.
    void damagedArchiveIsRefused()
    {
        const SkinSPtr skin = newSkin();
        skin->width = 321;
        SkinZipArchive archive;
        archive.addFile("<skin><width>999</width></skin>", QStringLiteral("skin.xml"));
        archive.addFile("image bytes", QStringLiteral("img_1.png"));
        const QString good = m_dir.filePath(QStringLiteral("crc.fhsk"));
        QCOMPARE(archive.write(good), int(SkinZipArchive::Ok));
        QByteArray bytes = fileBytes(good);
        // Finds the picture's bytes in the archive as they stand; if they were not stored plainly,
        // the check that follows would stop the test here.
        const qsizetype at = bytes.indexOf("image bytes");
        QVERIFY(at > 0);
        // One byte changes while all lengths stay the same, so the checksum is the one thing that
        // can tell. The document entry is intact and would set the width to 999, yet the damage to
        // the picture refuses the whole file.
        bytes[at] = 'X';
        QVERIFY(writeBytesTo(good, bytes));

        FhAsker::clearRecorded();
        QCOMPARE(skin->load(good, true), -5);
        QCOMPARE(skin->width, 321);
        const QList<FhAsker::Request> seen = FhAsker::recorded();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().text, QStringLiteral("Skin error: '%1': 'img_1.png': CRC mismatch").arg(good));
    }

    // A skin document nested like a depth bomb is refused by its line.
    void deepSkinDocumentIsRefused()
    {
        const SkinSPtr skin = newSkin();
        skin->width = 123;
        FhAsker::clearRecorded();
        skin->showMessages = true;
        QCOMPARE(skin->fromXml("<skin>\n" + QByteArray("<element>").repeated(100000), nullptr), -2);
        QCOMPARE(skin->width, 123);
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("Skin error: Elements nested too deeply (line 2)"));
    }

    // Without a requested size the natural one is doubled and then limited to 1024 on the longer
    // side: 800 by 300 would be 1600 by 600 and becomes 1024 by 384. A requested size is used as
    // given, even with other proportions, unless it passes the limit: 100 by 2048 is halved to 50
    // by 1024.
    void svgRendering_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("result");
        QTest::newRow("empty-size-doubles") << QSize(100, 50) << QSize() << QSize(200, 100);
        QTest::newRow("large-fits-1024") << QSize(800, 300) << QSize() << QSize(1024, 384);
        QTest::newRow("requested-size") << QSize(100, 50) << QSize(40, 30) << QSize(40, 30);
        QTest::newRow("requested-too-tall") << QSize(10, 10) << QSize(100, 2048) << QSize(50, 1024);
    }
    void svgRendering()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, requested);
        const QImage image = renderSvgImage(svg(natural.width(), natural.height()), requested);
        QTEST(image.size(), "result");
        QCOMPARE(image.format(), QImage::Format_ARGB32);
    }

    void svgViewBoxIsFittedAndCentred()
    {
        // A square of 10 fits into 200 by 100 at scale 10, so it is drawn 100 wide and centred
        // from x 50 to 150. The pixels at 45 and 155 lie just outside and are transparent, those
        // at 60 and 140 inside and red.
        const QImage image = renderSvgImage(svg(10, 10), QSize(200, 100));
        QCOMPARE(qAlpha(image.pixel(45, 50)), 0);
        QCOMPARE(image.pixel(60, 50), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(140, 50), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(image.pixel(155, 50)), 0);
        QVERIFY(renderSvgImage(QByteArray(), QSize(10, 10)).isNull());
        // A view box of width 0 leaves no scale to compute. The result is a transparent image of
        // the requested size, unlike empty input, which gives a null image.
        const QImage flat = renderSvgImage("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 0 10'/>",
                                           QSize(10, 10));
        QCOMPARE(flat.size(), QSize(10, 10));
        QCOMPARE(qAlpha(flat.pixel(5, 5)), 0);

        const SkinSPtr skin = newSkin();
        // The element is not added to the tree; it needs the skin just for its constructor. No
        // size is requested in updateImages(), so 100 by 50 comes out doubled, and the state
        // without SVG data stays null.
        SkinElementSvg element(skin);
        element.svgNormal = svg(100, 50);
        element.updateImages();
        QCOMPARE(element.renderedNormal.size(), QSize(200, 100));
        QVERIFY(element.renderedOver.isNull());
    }

    // An element without a node id, or with an id the renderer has no image for, shows the
    // placeholder. A node id without a project gives no picture at all, since nothing can say
    // whether that node exists.
    void nodeImagePreviews_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("nodeId");
        QTest::addColumn<QString>("shows"); // "placeholder", "rendered" or "null"
        QTest::newRow("no-node-id-without-project") << false << "" << "placeholder";
        QTest::newRow("no-node-id") << true << "" << "placeholder";
        QTest::newRow("node-without-project") << false << "n1" << "null";
        QTest::newRow("missing-node") << true << "missing" << "placeholder";
        QTest::newRow("rendered-node") << true << "n1" << "rendered";
    }
    void nodeImagePreviews()
    {
        QFETCH(bool, project);
        QFETCH(QString, nodeId);
        QFETCH(QString, shows);
        SkinElementNodeImage::setPreviewRenderer(answer);
        // Held by a local variable for the whole test. In the rows without a project the pointer
        // is null, and that is what the skin is given as its owner.
        const QSharedPointer<QObject> owner(project ? new QObject : nullptr);
        const SkinSPtr skin = newSkin(owner);
        const auto node = add<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("preview"));
        // The fractions show that sizes are cut and not rounded: 120.7 by 80.9 is requested as 120
        // by 80.
        node->width = 120.7f;
        node->height = 80.9f;
        node->nodeImageNodeId = nodeId;
        // Old data, another format and a cached thumbnail are planted so that updatePreview() has
        // something to remove. All of it must be gone in each row, also where no new picture is
        // made.
        node->images[0]->data = "stale";
        node->images[0]->format = QStringLiteral("jpg");
        node->thumbnailCache.insert(QStringLiteral("n1"), "cached");
        node->updatePreview();
        const QImage image = node->images[0]->image();
        if (shows == QLatin1String("placeholder"))
            QCOMPARE(image, SkinElementNodeImage::placeholderImage());
        else if (shows == QLatin1String("rendered"))
            QCOMPARE(image.size(), QSize(120, 80));
        else
            QVERIFY(image.isNull());
        QCOMPARE(node->images[0]->format, QStringLiteral("png"));
        QVERIFY(node->images[0]->data.isEmpty());
        QVERIFY(node->thumbnailCache.isEmpty());
        // Two null images compare equal, so the placeholder rows would pass with no placeholder at
        // all. This rules that out.
        QVERIFY(!SkinElementNodeImage::placeholderImage().isNull());
    }

    // Here the answer comes from a project and not from the table in answer(). An unknown node, a
    // node without an image and an absent node renderer all lead to the placeholder; an owner that
    // is no project gives a null image.
    void nodeImagesFromTheProject_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("nodeId");
        QTest::addColumn<bool>("renderer");
        QTest::addColumn<QString>("shows"); // "placeholder", "rendered" or "null"
        QTest::newRow("owner-is-no-project") << false << "lit" << true << "null";
        QTest::newRow("unknown-node") << true << "gone" << true << "placeholder";
        QTest::newRow("node-without-image") << true << "dark" << true << "placeholder";
        QTest::newRow("node-with-image") << true << "lit" << true << "rendered";
        QTest::newRow("no-node-renderer-installed") << true << "lit" << false << "placeholder";
    }
    void nodeImagesFromTheProject()
    {
        QFETCH(bool, project);
        QFETCH(QString, nodeId);
        QFETCH(bool, renderer);
        QFETCH(QString, shows);
        // No preview renderer is installed here, so updatePreview() goes through
        // SkinProjectNodePreview, which asks the owner for the node, this backend whether it has
        // an image, and the node renderer for the picture.
        LitNodeBackend backend;
        FhPanoramaImageBackend::setInstance(&backend);
        QString renderedNode;
        if (renderer) {
            SkinProjectNodePreview::setNodeRenderer([&](const QSharedPointer<FhPanoramaNode> &node,
                                                        const SkinNodePreviewRequest &request) {
                renderedNode = node->nodeId();
                return picture(qRgb(0, 0, 99), request.width, request.height);
            });
        }
        const QSharedPointer<QObject> owner = project ? tourProject().staticCast<QObject>()
                                                      : QSharedPointer<QObject>(new QObject);
        const SkinSPtr skin = newSkin(owner);
        const auto node = add<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("preview"));
        node->width = 64;
        node->height = 32;
        node->nodeImageNodeId = nodeId;
        node->updatePreview();
        // The lambda refers to local variables and the backend is itself a local. Both hooks are
        // taken out before the first check, since a failed check returns at once and would leave
        // them pointing at destroyed objects.
        SkinProjectNodePreview::setNodeRenderer(nullptr);
        FhPanoramaImageBackend::setInstance(nullptr);
        const QImage image = node->images[0]->image();
        if (shows == QLatin1String("placeholder")) {
            QCOMPARE(image, SkinElementNodeImage::placeholderImage());
        } else if (shows == QLatin1String("rendered")) {
            // The picture alone does not say whose it is. The recorded id shows that the renderer
            // was handed the node the element names.
            QCOMPARE(renderedNode, QStringLiteral("lit"));
            QCOMPARE(image.size(), QSize(64, 32));
            QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 99));
        } else {
            QVERIFY(image.isNull());
        }
    }

    void nodeImageViews()
    {
        SkinElementNodeImage::setPreviewRenderer(answer);
        const QSharedPointer<QObject> owner(new QObject);
        const SkinSPtr skin = newSkin(owner);
        const auto node = add<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("preview"));
        node->nodeImageNodeId = QStringLiteral("n1");
        // Pan and field of view are set on the element although its view setting is still at the
        // default. The first request must ignore them and carry 0 and 70; the thumbnail type is
        // passed on in both cases.
        node->nodeImagePan = 30;
        node->nodeImageFov = 50;
        node->nodeImageThumbnailType = 7;
        node->updatePreview();
        QVERIFY(lastRequest.useDefaultView);
        QCOMPARE(lastRequest.pan, 0.0f);
        QCOMPARE(lastRequest.fov, 70.0f);
        QCOMPARE(lastRequest.thumbnailType, 7);
        // With view 2 the element's own values of 30 and 50 are sent. Nothing else changes between
        // the two calls, so the difference comes from this setting alone.
        node->nodeImageView = 2;
        node->updatePreview();
        QVERIFY(!lastRequest.useDefaultView);
        QCOMPARE(lastRequest.pan, 30.0f);
        QCOMPARE(lastRequest.fov, 50.0f);
    }

    // Both lists are compared with their order. The suffixes jpeg, tif and tiff are in the first
    // and not in the second: such pictures can be read but are not stored under their own format.
    void imageFormatLists()
    {
        QCOMPARE(skinImageFormats(), (QStringList{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                  QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("tif"),
                                                  QStringLiteral("tiff")}));
        QCOMPARE(skinImagePassThroughFormats(), (QStringList{QStringLiteral("png"), QStringLiteral("jpg"),
                                                             QStringLiteral("gif"), QStringLiteral("webp")}));
    }

    void skinFoldersFollowTheSettings()
    {
        // Test mode sends standard locations to separate folders, and the organization name gives
        // QSettings a store of its own, so the settings and skins of the person running the tests
        // are left alone.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("HalvoraSkinFileTest"));
        FhFolderOptions folders;
        folders.chosen.insert(QStringLiteral("general/skin/dir"), m_dir.filePath(QStringLiteral("skins")));
        folders.chosen.insert(QStringLiteral("general/skin/componentsdir"), m_dir.filePath(QStringLiteral("parts")));
        FhFolderOptions::setCurrent(folders);
        QCOMPARE(skinDir(false).path(), m_dir.filePath(QStringLiteral("skins")));
        QCOMPARE(skinComponentsDir().path(), m_dir.filePath(QStringLiteral("parts")));
        // The chosen folders apply to the whole process. An empty set puts back the state without
        // choices, which the next test needs for its fallback.
        FhFolderOptions::setCurrent(FhFolderOptions());
    }

    void skinFoldersFallBackToTheDataFolder()
    {
        // Without settings the folders lie in the per-user data folder and
        // are created, also when that folder does not exist yet.
        const QByteArray oldHome = qgetenv("HOME");
        const QString home = m_dir.filePath(QStringLiteral("home"));
        // The data location is derived from the home folder, so HOME has to change before the
        // first path is asked for. The folder named here does not exist yet, which is part of what
        // is tested.
        qputenv("HOME", home.toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("HalvoraSkinFolderTest"));
        QSettings().clear();
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QDir vr = skinDir(true);
        const QDir plain = skinDir(false);
        const QDir parts = skinComponentsDir();
        // The folders have been looked up by now, so settings and HOME are restored before the
        // first check. A failed check then cannot leave the process with a home inside the
        // temporary folder.
        QSettings().clear();
        qputenv("HOME", oldHome);
        // Shows that the changed HOME took effect. Without this, the comparisons below could pass
        // on folders in the real home.
        QVERIFY(data.startsWith(home));
        QCOMPARE(vr.path(), data + QStringLiteral("/FernhollowSoftware/VrSkins"));
        QCOMPARE(plain.path(), data + QStringLiteral("/FernhollowSoftware/Skins"));
        QCOMPARE(parts.path(), data + QStringLiteral("/FernhollowSoftware/SkinComponents"));
        // Nothing here creates the folders, so asking for each of them must have done it.
        QVERIFY(vr.exists() && plain.exists() && parts.exists());
    }

private:
    // One folder for the whole class, removed with everything in it when the object is destroyed.
    // Files of one test are still there for the next, so tests use names of their own and add the
    // row tag where rows must not meet.
    QTemporaryDir m_dir;
};

// The class with Q_OBJECT is declared in a source file and not in a header, so the moc output has
// to be included at the end, after the class it describes.
QTEST_MAIN(tst_SkinFile)
#include "tst_skinfile.moc"
