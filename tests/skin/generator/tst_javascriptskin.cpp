// The generator driver: image folder, scopes and emitters, node image
// sharing, the node image pass, output files and table configuration.

#include "skingeneratortestsupport.h"

#include "fhprogress.h"
#include "jsskinelementnodeimage.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementimage.h"
#include "skinelementmarker.h"
#include "skinelementnodeimage.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace SkinTest;
using namespace SkinGenTest;

// Checks how the generator turns a skin tree into scopes, emitters, script lines and files. Apart
// from the image folder test, which constructs the generator directly, a test builds a small tree
// with add(), hands it to prepared(), and then reads the generator's emitters and scopes or runs
// one of its passes. Element properties and links are therefore set before prepared(). Emitters
// are looked up by element; a template element such as a cloner or hotspot opens a scope of its
// own, nested under the scope around it. No skin or generator is shared between tests, and the one
// static counter is reset before each use.
class TestJavaScriptSkin : public QObject
{
    Q_OBJECT

private slots:
    void imageFolder_data();
    void imageFolder();
    void rootOnlySkin();
    void scopesOfTemplates();
    void markerLookScope();
    void nodeImageSharing_data();
    void nodeImageSharing();
    void nodeImagePass();
    void outputFiles();
    void tableConfiguration();
    void secondScriptSameAsFirst();
};

namespace {
// The script without its "// Generated <time>" header line.
QStringList withoutTime(QStringList lines)
{
    // The header carries the time of generation, so two runs of the same generator could differ in
    // that line alone. The list is taken by value, which leaves the caller's script untouched.
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("// Generated ")); });
    return lines;
}
} // namespace

void TestJavaScriptSkin::imageFolder_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("trailing-slash-dropped") << "images/" << "images";
    QTest::newRow("plain") << "images" << "images";
    // Exactly one trailing slash is removed, not all of them: "images//" becomes "images/", while
    // inner slashes as in "a/b/" stay.
    QTest::newRow("only-last-of-two") << "images//" << "images/";
    QTest::newRow("nested") << "a/b/" << "a/b";
}

void TestJavaScriptSkin::imageFolder()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    const SkinSPtr skin = newSkin();
    JavaScriptSkin generator(skin, given, false);
    // The constructor has already trimmed the folder at this point. The main scope is looked at
    // only after generateFiles(), which must hand it the trimmed text and not the given one.
    QCOMPARE(generator.imageFolder, stored);
    generator.generateFiles();
    QCOMPARE(generator.mainScope->imageFolder, stored);
}

void TestJavaScriptSkin::rootOnlySkin()
{
    const SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    QVERIFY(generator->mainScope);
    // Even an empty skin has one emitter, the one for its root element.
    QCOMPARE(generator->emitters.size(), 1);
    QVERIFY(generator->emitters.contains(skin->root));
    // allScopes() lists template scopes only, so the main scope is not in it. For the same reason
    // scopeForElement() answers null for the root, although the root's emitter does have the main
    // scope.
    QVERIFY(generator->allScopes().isEmpty());
    QVERIFY(!generator->scopeForElement(skin->root));
    QCOMPARE(generator->emitters.value(skin->root)->scope, generator->mainScope);
}

void TestJavaScriptSkin::scopesOfTemplates()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr left = add(skin->root, SkinKind::Cloner, QStringLiteral("left"));
    const SkinElementSPtr right = add(skin->root, SkinKind::Cloner, QStringLiteral("right"));
    const SkinElementSPtr item = add(left, SkinKind::Image, QStringLiteral("item"));
    // A hotspot inside a cloner gives a template within a template: "title" lies in the hotspot's
    // scope, whose parent is the scope of "left".
    const SkinElementSPtr hotspot = add(left, SkinKind::Hotspot, QStringLiteral("ht"));
    const SkinElementSPtr inHotspot = add(hotspot, SkinKind::Text, QStringLiteral("title"));
    auto generator = prepared(skin);
    const QList<JavaScriptSkinBase *> scopes = generator->allScopes();
    // Two cloners and one hotspot make three scopes; the image and the text open none.
    QCOMPARE(scopes.size(), 3);
    JavaScriptSkinBase *leftScope = generator->scopeForElement(left);
    JavaScriptSkinBase *rightScope = generator->scopeForElement(right);
    JavaScriptSkinBase *hotspotScope = generator->scopeForElement(hotspot);
    // Breadth first: both cloners, then the template inside the first.
    QCOMPARE(scopes, (QList<JavaScriptSkinBase *>{leftScope, rightScope, hotspotScope}));
    // Only direct children are listed here. The hotspot's scope hangs below leftScope and must not
    // show up a second time under the main scope.
    QCOMPARE(generator->mainScope->childScopes, (QList<JavaScriptSkinBase *>{leftScope, rightScope}));
    QCOMPARE(hotspotScope->parentScope, leftScope);
    QCOMPARE(leftScope->childScopes, QList<JavaScriptSkinBase *>{hotspotScope});
    // A template's element and children live in the template's scope.
    QCOMPARE(generator->emitters.value(left)->scope, leftScope);
    QCOMPARE(generator->emitters.value(item)->scope, leftScope);
    QCOMPARE(generator->emitters.value(inHotspot)->scope, hotspotScope);
    // Living in a template's scope is not the same as owning one: "item" has leftScope through its
    // emitter, but no scope is registered for it.
    QVERIFY(!generator->scopeForElement(item));
    QVERIFY(generator->emitters.value(item)->isInTemplate());
    QVERIFY(generator->emitters.value(inHotspot)->isInTemplate());
    QVERIFY(!generator->emitters.value(skin->root)->isInTemplate());
}

void TestJavaScriptSkin::markerLookScope()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr look = add(skin->root, SkinKind::Image, QStringLiteral("look"));
    const SkinElementSPtr marker = add(skin->root, SkinKind::Mark, QStringLiteral("marker"));
    // The marker refers to its look by id. The link has to be in place before prepared(), because
    // the look's template flag and its scope, both checked below, depend on it.
    static_cast<SkinElementMarker *>(marker.data())->normalCloneId = QStringLiteral("look");
    auto generator = prepared(skin);
    QVERIFY(look->isCloneTemplate);
    JavaScriptSkinBase *scope = generator->scopeForElement(look);
    // An image normally opens no scope; this one does because a marker uses it as its look. The
    // marker itself stays an ordinary element of the main scope.
    QVERIFY(scope);
    QCOMPARE(scope->parentScope, generator->mainScope);
    QCOMPARE(generator->emitters.value(marker)->scope, generator->mainScope);
    // Marker looks are left out of the main scope's element code.
    generator->generate();
    // The lines are joined first because contains() on a string list matches whole entries only,
    // and "me._look" would be just a part of a line.
    QVERIFY(!generator->mainScope->sections.value(JsSection::Init).join('\n').contains("me._look"));
}

void TestJavaScriptSkin::nodeImageSharing_data()
{
    QTest::addColumn<bool>("inTemplate");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("samePan");
    QTest::addColumn<bool>("shared");
    QTest::newRow("in-cloner-equal-shares") << true << 0 << true << true;
    // The pan differs in this row, yet the images are shared, because view 0 does not use the
    // element's own angles. With view 2 the same difference keeps the two apart.
    QTest::newRow("default-view-angles-ignored") << true << 0 << false << true;
    QTest::newRow("own-view-angles-differ") << true << 2 << false << false;
    QTest::newRow("own-view-angles-equal") << true << 2 << true << true;
    // Everything is equal here and still nothing is shared: both elements have to be in a
    // template.
    QTest::newRow("outside-templates-never") << false << 0 << true << false;
}

void TestJavaScriptSkin::nodeImageSharing()
{
    QFETCH(bool, inTemplate);
    QFETCH(int, view);
    QFETCH(bool, samePan);
    QFETCH(bool, shared);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr parent = inTemplate ? SkinElementSPtr(add(skin->root, SkinKind::Cloner, QStringLiteral("c"))) : skin->root;
    // "b" is added before "a" on purpose for the check below: tree order and name order disagree,
    // so the result shows that the name decides who reuses whose images.
    auto b = add<SkinElementNodeImage>(parent, SkinKind::NodeImage, QStringLiteral("b"));
    auto a = add<SkinElementNodeImage>(parent, SkinKind::NodeImage, QStringLiteral("a"));
    // Size and view are equal on both elements, which leaves the pan and the parent as the only
    // differences between rows.
    for (SkinElementNodeImage *e : {a.data(), b.data()}) {
        e->width = 80;
        e->height = 60;
        e->nodeImageView = view;
    }
    if (!samePan)
        b->nodeImagePan = 30;
    auto generator = prepared(skin);
    auto *ea = static_cast<JsSkinElementNodeImage *>(generator->emitters.value(a));
    auto *eb = static_cast<JsSkinElementNodeImage *>(generator->emitters.value(b));
    // Holds in every row: "a" sorts first, so it never borrows, whether or not "b" does.
    QVERIFY(!ea->imageSource);
    // The one whose code name sorts later reuses the other's images.
    QCOMPARE(eb->imageSource, shared ? ea : nullptr);
}

namespace {
class CountingProgress : public FhProgress
{
public:
    // A negative value means never cancel; otherwise it is the number of increments let through
    // before the cancel.
    int cancelAfter = -1;
    void increment() override
    {
        FhProgress::increment();
        ++increments;
        // With cancelAfter 1 the first increment gives 1 > 1, which is false, and the second gives
        // 2 > 1, which cancels.
        if (cancelAfter >= 0 && increments > cancelAfter)
            setCanceled(true);
    }
    int increments = 0;
};

class CountingNodeImage : public JsSkinElement
{
public:
    using JsSkinElement::JsSkinElement;
    bool generateNodeImages(FhProgressSPtr) override
    {
        ++calls;
        // The answer is false for each emitter, yet the test expects the whole pass to return
        // true, so an emitter's false does not count as a failure of the pass.
        return false;
    }
    // Static because the instances sit inside the generator's emitters, where a count per object
    // would have to be collected. It keeps its value between passes, so each pass starts by
    // setting it to 0.
    static inline int calls = 0;
};
} // namespace

void TestJavaScriptSkin::nodeImagePass()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Image, QStringLiteral("a"));
    add(skin->root, SkinKind::Image, QStringLiteral("b"));
    auto generator = prepared(skin);
    // Assigning through the iterator changes values but no keys, so the loop stays valid while it
    // swaps the emitters. The scope and element are read from the old emitter before it is
    // deleted, and the delete is needed because the container no longer holds that pointer.
    for (auto it = generator->emitters.begin(); it != generator->emitters.end(); ++it) {
        JsSkinElement *old = it.value();
        it.value() = new CountingNodeImage(old->scope, old->element);
        delete old;
    }
    CountingNodeImage::calls = 0;
    QVERIFY(generator->generateNodeImages(FhProgressSPtr()));
    // Three calls: the root, "a" and "b". The pass also has to work with a null progress.
    QCOMPARE(CountingNodeImage::calls, 3);

    CountingNodeImage::calls = 0;
    auto progress = QSharedPointer<CountingProgress>::create();
    progress->cancelAfter = 1;
    // A cancelled pass still returns true, so the return value alone does not tell a caller
    // whether all emitters were asked.
    QVERIFY(generator->generateNodeImages(progress));
    // Cancelled at the second emitter: no further emitter is asked.
    QCOMPARE(CountingNodeImage::calls, 1);
}

void TestJavaScriptSkin::outputFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    generator->outputFolder = dir.path();
    generator->addFile(QStringLiteral("images/a.png"), "first");
    // The same path added again replaces the earlier content; the file appears once in the written
    // list, with "second" in it.
    generator->addFile(QStringLiteral("images/a.png"), "second");
    generator->addFile(QStringLiteral("images/sub/b.png"), "same");
    const QString a = dir.filePath(QStringLiteral("images/a.png"));
    const QString b = dir.filePath(QStringLiteral("images/sub/b.png"));
    // Creating images/sub also creates images, the folder of the other file.
    QDir().mkpath(QFileInfo(b).absolutePath());
    {
        QFile f(b);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("same");
    }
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        // The file is opened again after the block above has closed it, so the pending write
        // cannot change the time set here. ReadWrite matters: WriteOnly alone would truncate the
        // file, and its content would no longer be identical.
        QFile f(b);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QStringList written;
    generator->outputFiles(&written);
    QCOMPARE(written, (QStringList{a, b}));
    QFile fa(a);
    QVERIFY(fa.open(QIODevice::ReadOnly));
    QCOMPARE(fa.readAll(), QByteArray("second"));
    // The identical file is left untouched and still listed.
    QCOMPARE(QFileInfo(b).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

void TestJavaScriptSkin::tableConfiguration()
{
    const SkinSPtr skin = newSkin();
    auto first = add<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("list"));
    // The source is the same on all three cloners, so only the expose flag and the names decide
    // which one receives a table.
    first->clonerSource = 1;
    first->clonerExpose = true;
    auto second = add<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("other"));
    second->clonerSource = 1;
    second->clonerExpose = true;
    // An exposed cloner is matched by its description when it has one, and by its id otherwise, as
    // "list" is.
    second->clonerExposeDescription = QStringLiteral("Rooms");
    // Its id equals the configured key "Rooms", but it is not exposed and must stay empty.
    auto hidden = add<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("Rooms"));
    hidden->clonerSource = 1;
    auto generator = prepared(skin);
    // In the text itself there are two backslashes between x and b. Each one ends a row, so the
    // result is "a|A|x", an empty row and "b|B|y"; empty rows are kept.
    generator->skinTablesConfiguration.insert(QStringLiteral("Rooms"), QStringLiteral("a|A|x\\\\b|B|y"));
    generator->skinTablesConfiguration.insert(QStringLiteral("list"), QStringLiteral("c|C|z"));
    generator->applyTableConfiguration();
    QCOMPARE(first->clonerTableContent, QStringList{"c|C|z"});
    QCOMPARE(second->clonerTableContent, (QStringList{"a|A|x", "", "b|B|y"}));
    QVERIFY(hidden->clonerTableContent.isEmpty());
}

// A generator asked twice writes the same script, not the element code twice.
void TestJavaScriptSkin::secondScriptSameAsFirst()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Rectangle, QStringLiteral("box"));
    const SkinElementSPtr cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("list"));
    add(cloner, SkinKind::Text, QStringLiteral("label"));
    add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    auto generator = prepared(skin);
    const QStringList first = withoutTime(generator->generate());
    const QStringList second = withoutTime(generator->generate());
    // Makes sure the first script really holds element code, so that the comparison below cannot
    // succeed on two scripts that both lack it.
    QVERIFY(first.join('\n').contains("me._box"));

    QCOMPARE(second, first);
}

// Runs under QCoreApplication, so the tests need no display and must not create widgets.
QTEST_GUILESS_MAIN(TestJavaScriptSkin)
#include "tst_javascriptskin.moc"
