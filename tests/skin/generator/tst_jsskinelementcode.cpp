// Code elements: the property object (values escaped for their strings),
// the script after the scope's elements, the header comment left out, and
// the attached files: registered under their names, names that would leave
// the output folder refused with a warning, failed writes reported.

#include "skingeneratortestsupport.h"

#include "skinelementcode.h"
#include "skinelementresizable.h"
#include "skinfiletexts.h"
#include "skinlocalfile.h"
#include "skinvocabulary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Each test builds its own skin and prepares a generator for it. Depending on the slot, it then
// reads one element's emitter, the whole script, or the generator's files and warnings. QTest
// calls lateInit once for each row that lateInit_data adds.
class TestJsSkinElementCode : public QObject
{
    Q_OBJECT

private slots:
    void lateInit_data();
    void lateInit();
    void runsAfterTheScope();
    void attachedFiles();
    void failedWriteReported();
};

// The expected list is compared as a whole with lateInitCode(), so a missing, extra or reordered
// line fails the row. A property reaches the output only through its entry in the types map, which
// also decides how its value is written.
void TestJsSkinElementCode::lateInit_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariantMap>("props");
    QTest::addColumn<QVariantMap>("types");
    QTest::addColumn<QStringList>("expected");
    // The script has no closing semicolon, so one is added: "alert(1)" becomes "alert(1);". The
    // next row already ends in one and must not get a second.
    QTest::newRow("no-properties") << "alert(1)" << QVariantMap{} << QVariantMap{} << QStringList{"el = me._c;", "alert(1);"};
    QTest::newRow("semicolon-kept") << "x=1;" << QVariantMap{} << QVariantMap{} << QStringList{"el = me._c;", "x=1;"};
    // QVariantMap is sorted by key, so the properties come out as count, on, speed, tint, title,
    // whatever order they were given in. Numbers and booleans are written bare, colours and texts
    // in single quotes. "odd" has the type "slider", which yields no line.
    QTest::newRow("properties-by-type") << "go()"
        << QVariantMap{{"speed", 1.5}, {"title", "Hello"}, {"on", true}, {"count", 3}, {"tint", "#ff0000"}, {"odd", "x"}}
        << QVariantMap{{"speed", "doublespinbox"}, {"title", "text"}, {"on", "checkbox"}, {"count", "spinbox"}, {"tint", "color"},
                       {"odd", "slider"}}
        << QStringList{"me._c.fhproperties = {", "\tcount: 3,", "\ton: true,", "\tspeed: 1.5,", "\ttint: '#ff0000',", "\ttitle: 'Hello',",
                       "};", "el = me._c;", "go();"};
    // A property with no entry in the types map is left out, but the opening and closing lines of
    // the object are still written because the property map itself is not empty.
    QTest::newRow("unknown-type-keeps-braces") << "go()" << QVariantMap{{"odd", "x"}} << QVariantMap{}
        << QStringList{"me._c.fhproperties = {", "};", "el = me._c;", "go();"};
    // The value is It's </script> followed by one backslash. The quote gets a backslash, "</"
    // becomes "<\/" and the backslash is doubled. Left alone, the quote would end the JavaScript
    // string early and the last backslash would swallow its closing quote.
    QTest::newRow("text-value-escaped") << "go()" << QVariantMap{{"title", "It's </script>\\"}} << QVariantMap{{"title", "combobox"}}
        << QStringList{"me._c.fhproperties = {", "\ttitle: 'It\\'s <\\/script>\\\\',", "};", "el = me._c;", "go();"};
    QTest::newRow("header-comment-left-out") << "/*! {\"fhproperties\": {}} */\nrun()" << QVariantMap{} << QVariantMap{}
        << QStringList{"el = me._c;", "\nrun();"};
    QTest::newRow("header-without-end-kept") << "/*! open\nrun();" << QVariantMap{} << QVariantMap{}
        << QStringList{"el = me._c;", "/*! open\nrun();"};
}

void TestJsSkinElementCode::lateInit()
{
    QFETCH(QString, code);
    QFETCH(QVariantMap, props);
    QFETCH(QVariantMap, types);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto element = add<SkinElementCode>(skin->root, SkinKind::Code, QStringLiteral("c"));
    element->code = code;
    element->codeProps = props;
    element->codePropsTypes = types;
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(element);
    QCOMPARE(emitter->lateInitCode(), expected);
    // The qualified call runs the base class's version on the same emitter. Equal results mean
    // that a code element adds nothing of its own when it is created, and its script shows up only
    // in the late part.
    QCOMPARE(emitter->creationCode(), emitter->JsSkinElement::creationCode());
}

// The code element is added before the element it refers to, so plain document order would run the
// script while me._late does not exist yet.
void TestJsSkinElementCode::runsAfterTheScope()
{
    const SkinSPtr skin = newSkin();
    auto element = add<SkinElementCode>(skin->root, SkinKind::Code, QStringLiteral("c"));
    element->code = QStringLiteral("me._late.title='x'");
    add(skin->root, SkinKind::Element, QStringLiteral("late"));
    // This second code element carries a script that must not turn up anywhere in the output.
    auto hidden = add<SkinElementCode>(skin->root, SkinKind::Code, QStringLiteral("_pre_setup"));
    hidden->code = QStringLiteral("never()");
    const QStringList lines = script(skin);
    const qsizetype code = lines.indexOf(QStringLiteral("\t\tme._late.title='x';"));
    // indexOf() gives -1 for a line that is not there, and -1 is never greater than the other
    // index, so a missing script line fails here as well.
    QVERIFY(code > lines.indexOf(QStringLiteral("\t\tme.divSkin.appendChild(me._late);")));
    QVERIFY(!lines.join('\n').contains(QStringLiteral("never()")));
}

// Files are appended in call order, and attachedFiles() expects its warnings in that same order.
static SkinLocalFile *attach(SkinElementCode *code, const QString &name, const QByteArray &data)
{
    auto *file = new SkinLocalFile;
    file->fileName = name;
    file->data = data;
    code->codeLocalFiles.append(file);
    return file;
}

void TestJsSkinElementCode::attachedFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The output folder sits one level below the temporary folder. A name that climbs out by one
    // level would therefore still land where the test can look for it, and would be removed with
    // the folder.
    const QString output = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(output));
    const SkinSPtr skin = newSkin();
    auto element = add<SkinElementCode>(skin->root, SkinKind::Code, QStringLiteral("c"));
    attach(element.data(), QStringLiteral("lib/helper.js"), "ok");
    attach(element.data(), QStringLiteral("../escape.js"), "bad");
    attach(element.data(), dir.filePath(QStringLiteral("absolute.js")), "bad");
    // This name starts inside the output folder and leaves it only once resolved:
    // out/a/../../up.js is up.js beside "out". Looking at the start of the name alone would not
    // catch it.
    attach(element.data(), QStringLiteral("a/../../up.js"), "bad");
    auto generator = prepared(skin);
    generator->outputFolder = output;
    generator->generate();
    // Refused names are never registered, so the file map holds just the one accepted name,
    // subfolder included.
    QCOMPARE(generator->files.keys(), QStringList{"lib/helper.js"});
    QCOMPARE(generator->warnings, (QStringList{SkinFileTexts::unsafeFileName(QStringLiteral("../escape.js")),
                                               SkinFileTexts::unsafeFileName(dir.filePath(QStringLiteral("absolute.js"))),
                                               SkinFileTexts::unsafeFileName(QStringLiteral("a/../../up.js"))}));
    QStringList written;
    QVERIFY(generator->outputFiles(&written));
    // The list receives full paths, the output folder joined with the registered name.
    QCOMPARE(written, QStringList{QDir(output).filePath(QStringLiteral("lib/helper.js"))});
    // These are the places the three refused names resolve to when taken from the output folder.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("escape.js"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("absolute.js"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("up.js"))));

    // A name registered by other means is refused by the writer too.
    generator->warnings.clear();
    // addFile() is called directly here, so the name does not pass through a code element. The
    // warnings were emptied first so that the comparison below sees only the writer's own.
    generator->addFile(QStringLiteral("../direct.js"), "bad");
    QVERIFY(!generator->outputFiles(&written));
    QCOMPARE(generator->warnings, QStringList{SkinFileTexts::unsafeFileName(QStringLiteral("../direct.js"))});
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("direct.js"))));
}

void TestJsSkinElementCode::failedWriteReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SkinSPtr skin = newSkin();
    auto element = add<SkinElementCode>(skin->root, SkinKind::Code, QStringLiteral("c"));
    attach(element.data(), QStringLiteral("blocked/file.js"), "data");
    attach(element.data(), QStringLiteral("fine.js"), "data");
    auto generator = prepared(skin);
    generator->outputFolder = dir.path();
    generator->generate();
    // A file where the folder should be: the write cannot succeed.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    // Opening for writing creates an empty file called "blocked", so no folder of that name can be
    // made for blocked/file.js. This has to be in place before outputFiles() runs.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The list of written files is optional; a null pointer is passed when the caller does not
    // want it.
    QVERIFY(!generator->outputFiles(nullptr));
    QCOMPARE(generator->warnings.size(), 1);
    // The message is built with an empty second argument and compared only as a beginning, since
    // the reason at its end depends on the system.
    QVERIFY2(generator->warnings.first().startsWith(
                 JavaScriptSkin::fileWriteError(QDir(dir.path()).filePath(QStringLiteral("blocked/file.js")), QString())),
             qPrintable(generator->warnings.first()));
    // The other file is written all the same.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("fine.js"))));
}

QTEST_GUILESS_MAIN(TestJsSkinElementCode)
#include "tst_jsskinelementcode.moc"
