// Every road by which XML text from outside the process (the clipboard, a
// component package, a template file, a downloaded reply) becomes a document,
// fed the same hostile documents: nested 10,000 deep, and declaring entities
// that expand 8 KB into 1 MB. Each refuses them cleanly (nothing
// pasted, offered or read; the user told where the road has a message) and
// still takes a well-formed document of its kind.

#include "../skin/model/document/skindocumenttestsupport.h"
#include "../ui/docks/maps/mapsfixture.h"

#include "dialogskin2.h"
#include "fhasker.h"
#include "fhautoupdater.h"
#include "fhelementclipboard.h"
#include "fhkeyframeclipboard.h"
#include "fhoutputtemplatestore.h"
#include "fhpanoprojectcontroller.h"
#include "fhskincontroller.h"
#include "fhviewercontextmenu.h"
#include "floorplanaddresssearch.h"
#include "floorplanwidget.h"
#include "skincomponentpackage.h"
#include "skinlogicclipboard.h"
#include "skintree.h"
#include "skinwidget.h"
#include "uitestsupport.h"
#include "skinvocabulary.h"

#include <QApplication>
#include <QClipboard>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// What an entry point made of a text: whether it took it, and what the user
// was told (empty where the road has no message).
struct Outcome
{
    // The default is a refusal, so a default-constructed Outcome never counts as a text taken.
    bool accepted = false;
    QString told;
};

using Entry = std::function<Outcome(const QString &text, const QDir &scratch)>;

// One clipboard serves the whole process and keeps its text from one row to the next, so an entry
// that reads it sets its own text first.
QClipboard *clipboard()
{
    return QApplication::clipboard();
}

// The last message the asker recorded since the entry began.
QString lastMessage()
{
    // Copied from the asker's running record, so "since the entry began" holds only because the
    // test clears that record before each feed. With nothing recorded the result is a null string,
    // the same as an entry that has no message.
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    return asked.isEmpty() ? QString() : asked.last().text;
}

// A skin with one rectangle, copied by the editor as another program sees it:
// the clipboard's text.
QString copiedSkinText()
{
    // The rectangle is made both selected and active before the copy. The text is then read back
    // off the clipboard, so it has whatever form the controller gives a copy instead of one
    // written by hand here.
    SkinModel2SPtr document = SkinDocTest::newDocument();
    FhSkinController controller(document, nullptr);
    const SkinElementSPtr e = SkinDocTest::add(document->root, SkinKind::Rectangle, QStringLiteral("box"), 10, 10, 20, 20);
    document->addToSelection(e);
    document->setActiveElement(e);
    controller.slotCutCopy(false);
    // A line more than the copy's own text, so that the paste reads it.
    return clipboard()->text() + QLatin1Char('\n');
}

// A component of one rectangle, as the editor writes one.
QString componentText()
{
    // No controller or clipboard takes part: the document is serialized directly. The bytes are
    // decoded from UTF-8 here and encoded again in writtenPackage, so the package holds the same
    // document.
    SkinModel2SPtr document = SkinDocTest::newDocument();
    SkinDocTest::add(document->root, SkinKind::Rectangle, QStringLiteral("box"), 10, 10, 20, 20);
    return QString::fromUtf8(DialogSkin2::componentXmlFromSkin(*document));
}

// The text written as a package by the program's writer.
QString writtenPackage(const QString &text, const QDir &scratch)
{
    // The file name is fixed and one scratch folder serves all the feeds of a row, so the package
    // of the previous feed is removed first. On the first feed there is nothing to remove, and the
    // result of the removal is ignored.
    const QString path = scratch.filePath(QStringLiteral("c.fhskc"));
    QFile::remove(path);
    // A new QImage has undefined pixels until it is filled.
    QImage preview(4, 4, QImage::Format_ARGB32);
    preview.fill(Qt::white);
    // A null path tells the callers that the package was not written, which they report as an
    // outcome of its own before trying to read anything.
    return SkinComponentPackage::create(path, QStringLiteral("C"), QStringLiteral("A"), text.toUtf8(), preview) ? path
                                                                                                               : QString();
}

// A logic table's clipboard check (its Paste entry) for documents with the root.
Entry logicTable(const QString &root)
{
    // The root is captured by value because the returned function is kept in the static table,
    // long after this call's argument is gone. It becomes the one-item list of roots that
    // readDocument is given.
    return [root](const QString &text, const QDir &) {
        clipboard()->setText(text);
        QDomDocument read;
        return Outcome{SkinLogicClipboard::readDocument(read, {root}), QString()};
    };
}

// The keys are the strings of the "entry" column in refusesHostileDocuments_data, so a new road
// needs both a function here and a row there. Each function builds its own objects, which keeps
// one feed from seeing what another left in a document or an undo stack.
const QHash<QString, Entry> &entries()
{
    static const QHash<QString, Entry> table{
        {QStringLiteral("skin-element-paste"),
         [](const QString &text, const QDir &) {
             // A fresh document and controller start with an empty undo stack. Either an undo step
             // or a child of the root counts as taken, so a refused paste must leave neither
             // behind.
             SkinModel2SPtr document = SkinDocTest::newDocument();
             FhSkinController controller(document, nullptr);
             clipboard()->setText(text);
             controller.slotPaste();
             return Outcome{controller.undoStack()->count() > 0 || !document->root->children.isEmpty(), lastMessage()};
         }},
        {QStringLiteral("skin-tree-paste-entry"),
         [](const QString &text, const QDir &) {
             // pasteText gives the label of the Paste entry, and an empty label means that the
             // entry is not offered. Nothing is pasted here.
             clipboard()->setText(text);
             return Outcome{!SkinTree::pasteText(false).isEmpty(), QString()};
         }},
        {QStringLiteral("condition-table-clipboard"), logicTable(QStringLiteral("conditions"))},
        {QStringLiteral("variable-table-clipboard"), logicTable(QStringLiteral("variables"))},
        {QStringLiteral("action-table-clipboard"), logicTable(QStringLiteral("actions"))},
        {QStringLiteral("logic-block-clipboard"),
         [](const QString &text, const QDir &) {
             clipboard()->setText(text);
             return Outcome{SkinLogicClipboard::clipboardHoldsBlock(), QString()};
         }},
        // The package written by the program's own writer, its document
        // read back for insertion and for the library's record.
        {QStringLiteral("component-package"),
         [](const QString &text, const QDir &scratch) {
             const QString path = writtenPackage(text, scratch);
             if (path.isEmpty())
                 return Outcome{false, QStringLiteral("not written")};
             const SkinComponentPackage::Content read = SkinComponentPackage::content(path);
             // The package is read a second time, on its own, as the library's record. The scoped
             // pointer owns the result and may hold null, hence the test of the pointer before its
             // skinDocument is looked at.
             const QScopedPointer<SkinWidget> record(SkinComponentPackage::read(QFileInfo(path), QStringLiteral("x")));
             const bool recorded = record && !record->skinDocument.isNull();
             if (recorded != !read.skin.isNull())
                 return Outcome{true, QStringLiteral("the record and the insertion disagree")};
             // Taken means both a document and no error text. For a refusal the error is what the
             // row's expected message is looked for in.
             return Outcome{!read.skin.isNull() && read.error.isEmpty(), read.error};
         }},
        // The package dropped on the skin editor's canvas.
        {QStringLiteral("component-insertion"),
         [](const QString &text, const QDir &scratch) {
             const QString path = writtenPackage(text, scratch);
             if (path.isEmpty())
                 return Outcome{false, QStringLiteral("not written")};
             QScopedPointer<DialogSkin2> window(new DialogSkin2(nullptr, QSharedPointer<HlvPanoramaProject>(), false, false));
             window->slotAddDragDropWidget(SkinElementSPtr(), path, 0, 0);
             const bool inserted = window->views().undoStack->count() > 0 || !window->views().skinModel->root->children.isEmpty();
             // Must follow the count above only in the reader's mind: setClean moves the clean
             // mark and leaves the number of steps alone. The window is then destroyed with no
             // unsaved step on this stack.
             window->views().undoStack->setClean();
             return Outcome{inserted, lastMessage()};
         }},
        {QStringLiteral("viewer-paste-entry"),
         [](const QString &text, const QDir &) {
             // The text is passed in directly, so the clipboard plays no part in this entry or in
             // the next two.
             return Outcome{!FhViewerContextMenu::pasteEntryText(text).isEmpty(), QString()};
         }},
        {QStringLiteral("elements-table-paste-entry"),
         [](const QString &text, const QDir &) {
             return Outcome{!FhElementClipboard::offer(text).root.isEmpty(), QString()};
         }},
        // Read by the paste of elements.
        {QStringLiteral("element-copy"),
         [](const QString &text, const QDir &) {
             QDomDocument read;
             return Outcome{FhElementClipboard::readCopy(text, read), QString()};
         }},
        {QStringLiteral("keyframe-clipboard"),
         [](const QString &text, const QDir &) {
             FhKeyframeClipboard clip;
             return Outcome{clip.parse(text), QString()};
         }},
        {QStringLiteral("output-template"),
         [](const QString &text, const QDir &scratch) {
             // The store is opened on the scratch folder and asked for "t", which has to match
             // this file's base name.
             QFile file(scratch.filePath(QStringLiteral("t.fht")));
             if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                 return Outcome{false, QStringLiteral("not written")};
             file.write(text.toUtf8());
             // Closing flushes what QFile still buffers. The store reads the file by itself and
             // could otherwise find it incomplete.
             file.close();
             QDomDocument read;
             const auto result = FhOutputTemplateStore(scratch).read(QStringLiteral("t"), read);
             return Outcome{result == FhOutputTemplateStore::ReadResult::Read, QString()};
         }},
        {QStringLiteral("update-feed"),
         [](const QString &text, const QDir &) {
             QString error;
             // The offer returned is ignored and only the error decides. A feed that parses but
             // lists no release, like this row's good document, therefore counts as taken.
             FhAutoUpdater::pickOffer(text.toUtf8(), 0, &error);
             return Outcome{error.isEmpty(), error};
         }},
        // The geocoder's reply, from a stand-in on 127.0.0.1.
        {QStringLiteral("address-search-reply"),
         [](const QString &text, const QDir &) {
             MapsFixture::TileServer geocoder;
             geocoder.answer(QStringLiteral("/maps/api/geocode/xml"),
                             MapsFixture::TileServer::Answer{200, text.toUtf8(), "text/xml"});
             // Set before the search starts, so that the request goes to the local server, whose
             // base address is known only once the server exists.
             QSettings().setValue(QStringLiteral("maps/geocodinghost"), geocoder.base());
             QSharedPointer<FhPanoProjectController> controller(new FhPanoProjectController);
             FloorplanWidget canvas(controller);
             FloorplanAddressSearch search(&canvas, nullptr);
             search.addressEdit()->setText(QStringLiteral("Ring 1"));
             search.searchAddress();
             // The QPointer turns null if the reply is deleted once it has been handled, so the
             // wait below treats null as finished. qWaitFor keeps events running meanwhile, for at
             // most 5 seconds.
             const QPointer<QNetworkReply> reply = search.addressReply();
             if (!QTest::qWaitFor([&] { return !reply || reply->isFinished(); }, 5000))
                 return Outcome{false, QStringLiteral("no reply")};
             // The point is latitude first, then longitude, and must equal the lat and lng in the
             // good document of the address-search-reply row. Change one and the other has to
             // follow.
             return Outcome{canvas.searchResult() == QPointF(48.2, 16.37), lastMessage()};
         }},
    };
    return table;
}

// Elements nested depth deep inside the root.
QString nested(const QString &root, int depth)
{
    // nested("skin", 2) gives <skin><g><g></g></g></skin>. The text is well formed at any depth,
    // so depth is the only thing in it to refuse.
    return QStringLiteral("<%1>").arg(root) + QStringLiteral("<g>").repeated(depth) + QStringLiteral("</g>").repeated(depth)
        + QStringLiteral("</%1>").arg(root);
}

// An entity of 500 characters (within the DOM parser's limit for one
// entity) used 2,000 times: 8 KB of text that expands to 1 MB.
QString expanding(const QString &root)
{
    QString declarations = QStringLiteral("<!ENTITY e0 \"laugh\">");
    // Each round repeats the previous entity ten times: e0 is 5 characters, e1 is 10 x 5 = 50 and
    // e2 is 10 x 50 = 500. The 2,000 uses below then make 1,000,000 characters out of 2,000 x 4 =
    // 8,000 typed ones.
    for (int i = 1; i <= 2; ++i)
        declarations += QStringLiteral("<!ENTITY e%1 \"%2\">").arg(i).arg(QStringLiteral("&e%1;").arg(i - 1).repeated(10));
    // The three-argument arg() fills all places in one pass, so text inside an inserted value is
    // never taken for a place marker. The root's name fills three places: the DOCTYPE, the opening
    // tag and the closing tag.
    return QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE %1 [%2]><%1><g>%3</g></%1>")
        .arg(root, declarations, QStringLiteral("&e2;").repeated(2000));
}

} // namespace

// One data-driven test: each row names an entry of the table above, and the same function is fed a
// good document and then the two that must be refused.
class tst_OutsideXml : public QObject
{
    Q_OBJECT
    FhTest::IsolatedSettings m_settings;

private slots:
    void initTestCase()
    {
        // Has to come before the rows run, so that the standard paths they resolve lie in Qt's
        // test locations and not in the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        // No map tile leaves the machine: the tile servers are a refused port.
        MapsFixture::pointTileConfigAt(QStringLiteral("http://127.0.0.1:%1").arg(MapsFixture::refusedPort()));
    }
    void cleanupTestCase() { MapTileConfig::setSource({}); }

    void refusesHostileDocuments_data()
    {
        QTest::addColumn<QString>("entry");
        // The refused documents are built with this root, the one the entry expects, so that they
        // are not turned away merely for being of another kind.
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("good");
        QTest::addColumn<bool>("tells"); // the road has a message for the user
        const QString skin = copiedSkinText();
        // Without this check a copy that put nothing on the clipboard would still give a string,
        // the single added line break, and the skin rows would fail later with a less obvious
        // cause.
        QVERIFY(skin.contains(QLatin1String("box")));
        QTest::newRow("skin-element-paste") << "skin-element-paste" << "skin" << skin << true;
        QTest::newRow("skin-tree-paste-entry") << "skin-tree-paste-entry" << "skin" << skin << false;
        QTest::newRow("condition-table-clipboard")
            << "condition-table-clipboard" << "conditions" << "<conditions><condition/></conditions>" << false;
        QTest::newRow("variable-table-clipboard")
            << "variable-table-clipboard" << "variables" << "<variables><variable name=\"v\"/></variables>" << false;
        QTest::newRow("action-table-clipboard")
            << "action-table-clipboard" << "actions" << "<actions><action/></actions>" << false;
        QTest::newRow("logic-block-clipboard") << "logic-block-clipboard" << "logicblock" << "<logicblock/>" << false;
        QTest::newRow("component-package") << "component-package" << "skin" << skin << true;
        QTest::newRow("component-insertion") << "component-insertion" << "skin" << componentText() << true;
        QTest::newRow("viewer-paste-entry")
            << "viewer-paste-entry" << "pinnedelements" << "<pinnedelements><patch/></pinnedelements>" << false;
        QTest::newRow("elements-table-paste-entry") << "elements-table-paste-entry" << "pinnedelements"
                                                    << "<pinnedelements><patch/></pinnedelements>" << false;
        QTest::newRow("element-copy")
            << "element-copy" << "pinnedelements" << "<pinnedelements><patch/></pinnedelements>" << false;
        QTest::newRow("keyframe-clipboard") << "keyframe-clipboard" << "keyframes" << "<keyframes/>" << false;
        QTest::newRow("output-template") << "output-template" << "output" << "<output><page/></output>" << false;
        QTest::newRow("update-feed") << "update-feed" << "rss" << "<rss><channel/></rss>" << true;
        QTest::newRow("address-search-reply")
            << "address-search-reply" << "GeocodeResponse"
            << "<GeocodeResponse><status>OK</status><result><formatted_address>Ring 1, Wien</formatted_address>"
               "<geometry><location><lat>48.2</lat><lng>16.37</lng></location></geometry></result></GeocodeResponse>"
            << true;
    }
    void refusesHostileDocuments()
    {
        QFETCH(QString, entry);
        QFETCH(QString, root);
        QFETCH(QString, good);
        QFETCH(bool, tells);
        // Looking up an unknown key would give an empty std::function, and calling that throws.
        // The check turns a misspelt row into a plain test failure.
        QVERIFY(entries().contains(entry));
        // value() returns a copy, and binding it to a const reference keeps that copy alive to the
        // end of the function.
        const Entry &feed = entries().value(entry);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());

        FhAsker::clearRecorded();
        // The good document goes first: it shows that the entry works at all, so the refusals that
        // follow can't come from an entry that takes nothing.
        const Outcome taken = feed(good, QDir(scratch.path()));
        QVERIFY2(taken.accepted, qPrintable(taken.told));
        QVERIFY2(FhAsker::recorded().isEmpty(), qPrintable(lastMessage()));

        // Each text is paired with the words its message must contain. For rows that tell nothing,
        // the words serve only as the label of a failure.
        const QList<QPair<QString, QString>> hostile{
            {nested(root, 10000), QStringLiteral("Elements nested too deeply")},
            {expanding(root), QStringLiteral("Entity declarations are not allowed")},
        };
        for (const auto &[text, why] : hostile) {
            // Cleared for each text, or lastMessage could return the message of the text before
            // and pass for this one's.
            FhAsker::clearRecorded();
            const Outcome refused = feed(text, QDir(scratch.path()));
            QVERIFY2(!refused.accepted, qPrintable(why));
            // Looking for the expected words also rules out a refusal for another reason: "not
            // written" or "no reply" fails here. A row without a message must have asked the user
            // nothing at all.
            if (tells)
                QVERIFY2(refused.told.contains(why), qPrintable(refused.told));
            else
                QVERIFY2(FhAsker::recorded().isEmpty(), qPrintable(lastMessage()));
        }
    }
};

// The entries need a full QApplication, since they use the clipboard and create widgets.
QTEST_MAIN(tst_OutsideXml)
#include "tst_outsidexml.moc"
