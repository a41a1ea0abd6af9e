// The component library without widgets: the package file (reading,
// writing, replacing, information items), the icon state files, the scan
// of the category folders and the file side of managing categories and
// items. Runs on temporary folders under a core application.

#include "librarytestsupport.h"

#include "skincomponentlibrary.h"
#include "skincomponentpackage.h"
#include "uitestsupport.h"

#include <QDomDocument>

using namespace LibraryTest;

namespace {

// Marks built-in categories with a trailing "*", so one list comparison checks the order and the
// built-in flag together. A built-in Basics comes out as "Basics*", a user category as plain
// "Arrows".
QStringList names(const QList<ComponentCategory> &list)
{
    QStringList out;
    for (const ComponentCategory &c : list)
        out << c.name + (c.builtIn ? QStringLiteral("*") : QString());
    return out;
}

// Lists plain files only, without sub folders, sorted by name regardless of case, so the result
// does not depend on the order in which the file system returns them.
QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

// Each test builds its own temporary folder, so the tests do not depend on one another's files. A
// slot ending in _data supplies the rows for the slot of the same name, which runs once per row.
class TestSkinComponentLibrary : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests in this class, which is why init() has to empty it.
    FhTest::IsolatedSettings settings;

private slots:
    // Qt Test calls this before each test function and again before each data row, so no setting
    // left by one run can reach the next.
    void init() { settings.clear(); }

    // ---- the package -------------------------------------------------------

    void readsInfoItems_data()
    {
        // The two defaults to keep: tags are split at "|" without dropping empty parts, so missing
        // tags give a list with one empty string and not an empty list, and a missing version
        // reads as "0".
        QTest::addColumn<QString>("info");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("version");
        QTest::newRow("empty tags give one empty tag") << "<title>T</title><tags></tags>" << QStringList{""} << "0";
        QTest::newRow("missing tags give one empty tag") << "<title>T</title>" << QStringList{""} << "0";
        QTest::newRow("two tags") << "<tags>A|B</tags><version>2</version>" << QStringList{"A", "B"} << "2";
        QTest::newRow("empty part kept") << "<tags>A||B</tags>" << QStringList{"A", "", "B"} << "0";
        // Overriding works per item: the second version replaces 2 with 4, while the tags given in
        // between stay.
        QTest::newRow("a later item overrides")
            << "<version>2</version><tags>x</tags><version>4</version>" << QStringList{"x"} << "4";
        // Broken info still yields a component with default values. Only a package that has no
        // info at all is skipped, see packageWithoutInfoIsSkipped().
        QTest::newRow("unparsable info has no items") << "<title>T</ti" << QStringList{""} << "0";
    }
    void readsInfoItems()
    {
        QFETCH(QString, info);
        QFETCH(QStringList, tags);
        QFETCH(QString, version);
        QTemporaryDir dir;
        const QString path = dir.filePath("c.fhskc");
        writePackage(path, info);
        // The caller owns the object that read() returns, so the test holds it in a unique_ptr.
        std::unique_ptr<SkinWidget> w(SkinComponentPackage::read(QFileInfo(path), "Cat"));
        QVERIFY(w);
        QCOMPARE(w->tags, tags);
        QCOMPARE(w->version, version);
        // version() works from the file alone and has to agree with the version of the fully read
        // component.
        QCOMPARE(SkinComponentPackage::version(path), version);
        QCOMPARE(w->category, QStringLiteral("Cat"));
        QCOMPARE(w->filePath, QFileInfo(path).absoluteFilePath());
        QVERIFY(!w->preview.isNull());
    }

    void documentEntries_data()
    {
        // The element id tells which document was read: "box" is in the entry named by the row,
        // "new" in the component.xml that is added beside it.
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<bool>("alsoNew");
        QTest::addColumn<QString>("expectedId");
        QTest::newRow("component.xml") << "component.xml" << false << "box";
        QTest::newRow("older component.fhsk alone") << "component.fhsk" << false << "box";
        QTest::newRow("both: component.xml wins") << "component.fhsk" << true << "new";
    }
    void documentEntries()
    {
        QFETCH(QString, entryName);
        QFETCH(bool, alsoNew);
        QFETCH(QString, expectedId);
        QTemporaryDir dir;
        const QString path = dir.filePath("c.fhskc");
        SkinZipArchive archive;
        archive.addFile(skinDocumentXml("box"), entryName);
        // component.xml goes in after the older entry, so a reader that simply took the first
        // document in the archive would return "box" and fail the third row.
        if (alsoNew)
            archive.addFile(skinDocumentXml("new"), "component.xml");
        archive.addFile("<componentinfo><title>T</title></componentinfo>", "info.xml");
        // write() reports a status code, not a bool. The cast gives both sides of QCOMPARE the
        // same type.
        QCOMPARE(archive.write(path), int(SkinZipArchive::Ok));
        std::unique_ptr<SkinWidget> w(SkinComponentPackage::read(QFileInfo(path), "Cat"));
        QVERIFY(w);
        // A missing step in this chain gives a null element and in the end an empty text, so a
        // wrong document shows up as a failed comparison and not as a crash.
        QCOMPARE(w->skinDocument.documentElement().firstChildElement("elements").firstChildElement("element")
                     .firstChildElement("id").text(),
                 expectedId);
        // skinXml() opens the file by itself and must choose the same entry as read() does.
        QCOMPARE(SkinComponentPackage::skinXml(path).toString(), w->skinDocument.toString());
        // This archive has no picture. That leaves the preview null but does not stop the
        // component from being read.
        QVERIFY(w->preview.isNull());
    }

    void packageWithoutInfoIsSkipped()
    {
        // Without info, read() returns null, so callers must check the result. version() has no
        // such failure value and falls back to "0", the same as for a package without a version
        // item.
        QTemporaryDir dir;
        const QString path = dir.filePath("c.fhskc");
        writePackage(path, QString());
        QVERIFY(!SkinComponentPackage::read(QFileInfo(path), "Cat"));
        QCOMPARE(SkinComponentPackage::version(path), QStringLiteral("0"));
    }

    void newFileNames()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        // Only the colon is dropped from the title; the space and the capitals stay.
        QCOMPARE(SkinComponentPackage::newPackageFileName(folder, "My Button: beta"),
                 QStringLiteral("My Button beta.fhskc"));
        QStringList made;
        // Nothing of this title is usable in a file name, so the base becomes "component". The
        // number comes from looking into the folder, hence each name must be written as a file
        // before the next call: first no suffix, then -1, then -2.
        for (int i = 0; i < 3; ++i) {
            const QString name = SkinComponentPackage::newPackageFileName(folder, QStringLiteral("äöü!"));
            writeFile(folder.filePath(name), "x");
            made << name;
        }
        QCOMPARE(made, (QStringList{"component.fhskc", "component-1.fhskc", "component-2.fhskc"}));
        // A moved package keeps its file name as long as the target folder has no such file. Once
        // it is taken, the number goes before the extension: button.fhskc becomes button-1.fhskc.
        QCOMPARE(SkinComponentPackage::movedPackageFileName(folder, "button.fhskc"), QStringLiteral("button.fhskc"));
        writeFile(folder.filePath("button.fhskc"), "x");
        QCOMPARE(SkinComponentPackage::movedPackageFileName(folder, "button.fhskc"), QStringLiteral("button-1.fhskc"));
    }

    void createdPackage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.fhskc");
        // An uneven size, so that swapped width and height would be noticed when the picture is
        // read back below.
        QImage preview(30, 20, QImage::Format_ARGB32);
        preview.fill(Qt::green);
        QVERIFY(SkinComponentPackage::create(path, "My Button: beta", "Ann", skinDocumentXml(), preview));
        SkinZipArchive archive;
        QCOMPARE(archive.read(path), int(SkinZipArchive::Ok));
        QStringList entries;
        // Collects the names in archive order, because the order of the entries is checked as well
        // as their presence.
        for (const SkinZipEntry *e : archive.entries)
            entries << e->name;
        QCOMPARE(entries, (QStringList{"component.xml", "preview.png", "info.xml"}));
        // The skin document has to come back byte for byte, so it must be stored as given and not
        // parsed and written again.
        QCOMPARE(archive.data("component.xml"), skinDocumentXml());
        QCOMPARE(QImage::fromData(archive.data("preview.png")).size(), QSize(30, 20));
        const QByteArray info = archive.data("info.xml");
        // The raw start of the text is compared, which fixes the declaration with its single
        // quotes and the indent of two spaces. After an edit with writeInfoItem() the indent is
        // one space, as checked at the end of this test.
        QVERIFY(info.startsWith("<?xml version='1.0' encoding='utf-8'?>\n<componentinfo>\n  <title>"));
        QCOMPARE(infoItems(path), (QStringList{"title", "author", "version", "softwareversion", "osversion"}));
        QCOMPARE(infoItem(path, "title"), QStringLiteral("My Button: beta"));
        QCOMPARE(infoItem(path, "version"), QStringLiteral("3"));
        // Only the ending is checked, so the test holds no particular version number.
        QVERIFY(infoItem(path, "softwareversion").endsWith(QStringLiteral(" 64bit")));

        // Edits append their items in the order of their first edit.
        QVERIFY(SkinComponentPackage::writeInfoItem(path, "description", "line 1\nline 2"));
        QVERIFY(SkinComponentPackage::writeInfoItem(path, "tags", "a|b"));
        // The second edit of the description must change the item in place. Were it removed and
        // appended again, it would come after the tags and the list below would differ.
        QVERIFY(SkinComponentPackage::writeInfoItem(path, "description", "again"));
        QCOMPARE(infoItems(path), (QStringList{"title", "author", "version", "softwareversion", "osversion",
                                               "description", "tags"}));
        QCOMPARE(infoItem(path, "description"), QStringLiteral("again"));
        QVERIFY(entry(path, "info.xml")
                    .startsWith("<?xml version='1.0' encoding='utf-8'?>\n<componentinfo>\n <title>"));
    }

    void writeUpdateInfoItem_data()
    {
        // Only direct children of the root count as items, and of several with the same name only
        // the first is changed.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("existing item takes the text") << "<r><a>old</a></r>" << "<r><a>new</a></r>";
        QTest::newRow("empty item gets a text node") << "<r><a/></r>" << "<r><a>new</a></r>";
        QTest::newRow("missing item is appended") << "<r><b>x</b></r>" << "<r><b>x</b><a>new</a></r>";
        QTest::newRow("first of two") << "<r><a>1</a><a>2</a></r>" << "<r><a>new</a><a>2</a></r>";
        // The nested <a> must stay untouched. A search through the whole document would find it
        // and overwrite "deep" instead of appending a new item.
        QTest::newRow("only a deeper one: the item is added")
            << "<r><b><a>deep</a></b></r>" << "<r><b><a>deep</a></b><a>new</a></r>";
    }
    void writeUpdateInfoItem()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QDomDocument d;
        QVERIFY(d.setContent(before));
        SkinComponentPackage::writeUpdateInfoItem(d, "a", "new");
        // An indent of -1 makes toString() add no white space or line breaks, so the result can be
        // compared with the one-line text of the row.
        QCOMPARE(d.toString(-1), after);
    }

    void replacedContent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.fhskc");
        // The last argument leaves the picture out of the package, so replaceContent() has to add
        // that entry and cannot just overwrite it.
        writePackage(path, "<title>Old</title><author>Ann</author><version>2</version><description>D</description>",
                     skinDocumentXml("first"), "component.xml", false);
        std::unique_ptr<SkinWidget> w(SkinComponentPackage::read(QFileInfo(path), "Cat"));
        QImage preview(8, 8, QImage::Format_ARGB32);
        preview.fill(Qt::yellow);
        QVERIFY(SkinComponentPackage::replaceContent(w.get(), skinDocumentXml("second"), preview));
        // Replacing the content raises version 2 to 3, both in the object in memory and in the
        // file, while author and description are carried over.
        QCOMPARE(w->version, QStringLiteral("3"));
        QCOMPARE(w->author, QStringLiteral("Ann"));
        QCOMPARE(infoItem(path, "version"), QStringLiteral("3"));
        QCOMPARE(infoItem(path, "description"), QStringLiteral("D"));
        // The missing picture entry is added.
        QCOMPARE(QImage::fromData(entry(path, "preview.png")).size(), QSize(8, 8));
        QCOMPARE(entry(path, "component.xml"), skinDocumentXml("second"));

        // The object still holds the path of the deleted file. replaceContent() works on the
        // existing package, so it must report failure here and not create a new one.
        QFile::remove(path);
        QVERIFY(!SkinComponentPackage::replaceContent(w.get(), skinDocumentXml("third"), preview));
    }

    // ---- icons -------------------------------------------------------------

    void iconStateFiles_data()
    {
        // An empty column stands for a variant that does not exist.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("active");
        QTest::newRow("short forms") << QStringList{"home.svg", "home_o.svg", "home_a.svg"} << "home.svg"
                                     << "home_o.svg" << "home_a.svg";
        QTest::newRow("long forms") << QStringList{"b.png", "b_over.png", "b_active.png"} << "b.png" << "b_over.png"
                                    << "b_active.png";
        // With c_o.png and c_over.png both present, the short form is taken.
        QTest::newRow("short before long") << QStringList{"c.png", "c_o.png", "c_over.png"} << "c.png" << "c_o.png"
                                           << "";
        QTest::newRow("no variants") << QStringList{"d.gif"} << "d.gif" << "" << "";
    }
    void iconStateFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, icon);
        QFETCH(QString, over);
        QFETCH(QString, active);
        QTemporaryDir dir;
        for (const QString &f : files)
            writeFile(dir.filePath(f), "x");
        // All three are filled by the call; n is the icon itself, o and a its variants.
        QString n, o, a;
        skinIconStateFiles(QFileInfo(dir.filePath(icon)), n, o, a);
        QCOMPARE(n, dir.filePath(icon));
        // The empty case is handled apart because filePath() of an empty name would give the
        // folder itself and not an empty string.
        QCOMPARE(o, over.isEmpty() ? QString() : dir.filePath(over));
        QCOMPARE(a, active.isEmpty() ? QString() : dir.filePath(active));
    }

    // ---- the scan ----------------------------------------------------------

    void scan()
    {
        Library lib;
        lib.fill();
        // Two more Built-in_ folders beside the one in use. Neither they nor the sub folder Old
        // may turn up among the categories below.
        QDir().mkpath(lib.path("Built-in_Halvora6/Old"));
        QDir().mkpath(lib.path("Built-in_Other"));
        // A short variant without its base icon. It must not be listed as an icon of its own,
        // unlike home_over.svg, where the long form gets its own entry besides being the variant
        // of home.svg.
        writePng(lib.path("Arrows/x_o.png"));
        writeSvg(lib.path("Arrows/home.svg"));
        writeSvg(lib.path("Arrows/home_over.svg"));
        // info.json supplies the description of the category and must not be taken for an
        // animation, although bounce.json in the same folder is one.
        writeFile(lib.path("Arrows/info.json"), "{\"description\":\"Pointy\"}");
        writeFile(lib.path("Arrows/notes.txt"), "keep");
        // The scan has to create this folder again. Its package goes with it, so only the built-in
        // component is left to be found.
        QVERIFY(QDir(lib.path("User Defined")).removeRecursively());

        SkinComponentLibrary library;
        library.scan();
        QVERIFY(QDir(lib.path("User Defined")).exists());
        QCOMPARE(names(library.categories), (QStringList{"Arrows", "Basics*", "User Defined"}));
        QCOMPARE(library.builtInNames, QStringList{"Basics"});
        QCOMPARE(library.descriptions.value("Basics"), QStringLiteral("The <a href='x'>basics</a>"));
        QCOMPARE(library.descriptions.value("Arrows"), QStringLiteral("Pointy"));

        // Turns each icon into one line of text, so a single comparison covers order, variants,
        // kind and the built-in flag. The first arg() fills %1 to %4 in one pass; the two calls
        // after it fill %5 and %6.
        QStringList icons;
        for (const SkinIcon *i : library.icons)
            icons << QStringLiteral("%1/%2 o=%3 a=%4 k=%5 b=%6")
                         .arg(i->category, QFileInfo(i->filePath).fileName(), QFileInfo(i->overFilePath).fileName(),
                              QFileInfo(i->activeFilePath).fileName())
                         .arg(i->kind)
                         .arg(i->builtIn);
        // Sorted by category, then by file name. The svg files show kind 3 and the png files kind
        // 0. The home_o.png and home_a.png of Basics appear only as variants of home.png.
        QCOMPARE(icons, (QStringList{"Arrows/home.svg o=home_over.svg a= k=3 b=0",
                                     "Arrows/home_over.svg o= a= k=3 b=0",
                                     "Arrows/left.svg o=left_over.svg a= k=3 b=0",
                                     "Arrows/left_over.svg o= a= k=3 b=0", "Arrows/right.png o= a= k=0 b=0",
                                     "Basics/home.png o=home_o.png a=home_a.png k=0 b=1"}));
        QStringList lotties;
        for (const SkinLottie *l : library.lotties)
            lotties << l->category + QLatin1Char('/') + l->name;
        QCOMPARE(lotties, (QStringList{"Arrows/bounce.json", "Basics/spinner.json"}));
        // This must come before first(): QCOMPARE leaves the test on failure, so an empty list is
        // never accessed.
        QCOMPARE(library.widgets.size(), 1);
        const SkinWidget *round = library.widgets.first();
        QCOMPARE(round->title, QStringLiteral("Round Button"));
        QVERIFY(round->readOnly);
        QCOMPARE(round->filePath, lib.path("Built-in_Halvora7/Basics/roundbutton.fhskc"));
        // Components are looked up by their exact title, not by file name. A title in other case
        // is not found, and the result is then a QFileInfo with an empty path, not an error.
        QCOMPARE(library.findComponentFile("Round Button", "Basics").absoluteFilePath(), round->filePath);
        QVERIFY(library.findComponentFile("round button", "Basics").filePath().isEmpty());
        QCOMPARE(library.componentVersion(round->filePath), QStringLiteral("3"));
        QCOMPARE(library.userCategories(), (QStringList{"Arrows", "User Defined"}));
        QCOMPARE(library.tagSuggestions(), (QStringList{"button", "round"}));
    }

    // ---- managing ----------------------------------------------------------

    void addsCategoriesWithFreeNames()
    {
        // An empty name asks the library to choose a free one, which it returns through the second
        // argument. A name given by the caller is never numbered: if taken, it is refused with
        // NameInUse.
        Library lib;
        SkinComponentLibrary library;
        library.scan();
        QStringList made;
        for (int i = 0; i < 3; ++i) {
            QString name;
            QCOMPARE(library.addCategory(QString(), name), SkinComponentLibrary::Ok);
            made << name;
        }
        QCOMPARE(made, (QStringList{"New Category", "New Category-1", "New Category-2"}));
        QVERIFY(QDir(lib.path("New Category-2")).exists());
        QString name;
        QCOMPARE(library.addCategory("New Category", name), SkinComponentLibrary::NameInUse);
    }

    void renameIsCleanedAndStaysInside_data()
    {
        // The folder column holds the name after cleaning. Where it is empty, the rename must be
        // refused and nothing may change.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "Pointers" << int(SkinComponentLibrary::Ok) << "Pointers";
        // Cleaning takes out what would lead elsewhere: "../x" becomes "x" and "a/b" becomes "ab".
        // From "../" nothing remains, which counts as a failed folder.
        QTest::newRow("parent path cleaned") << "../x" << int(SkinComponentLibrary::Ok) << "x";
        QTest::newRow("sub folder cleaned") << "a/b" << int(SkinComponentLibrary::Ok) << "ab";
        QTest::newRow("nothing left") << "../" << int(SkinComponentLibrary::FolderFailed) << "";
        QTest::newRow("name in use") << "User Defined" << int(SkinComponentLibrary::NameInUse) << "";
    }
    void renameIsCleanedAndStaysInside()
    {
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, folder);
        Library lib;
        lib.fill();
        SkinComponentLibrary library;
        library.scan();
        QString renamed;
        QCOMPARE(int(library.renameCategory("Arrows", typed, renamed)), result);
        // The category folders lie below this one, so a rename that followed "../x" literally
        // could leave the folder x here.
        const QDir outside(lib.dir.path());
        QVERIFY(!outside.exists("x"));
        // A refused rename leaves both the folder on disk and the name in the library as they
        // were. The checks further down need a renamed folder, hence the early return.
        if (folder.isEmpty()) {
            QVERIFY(QDir(lib.path("Arrows")).exists());
            QVERIFY(library.categoryNames.contains("Arrows"));
            return;
        }
        QCOMPARE(renamed, folder);
        QVERIFY(!QDir(lib.path("Arrows")).exists());
        QVERIFY(QDir(lib.path(folder)).exists());
        QVERIFY(library.categoryNames.contains(folder));
        // The records follow the folder.
        for (const SkinIcon *i : library.icons) {
            // Built-in icons belong to categories that were not renamed, so their records must not
            // be compared with the new name.
            if (i->builtIn)
                continue;
            QCOMPARE(i->category, folder);
            QVERIFY2(QFileInfo::exists(i->filePath), qPrintable(i->filePath));
            if (!i->overFilePath.isEmpty())
                QVERIFY(QFileInfo::exists(i->overFilePath));
        }
        // The lookup uses the new path, so it succeeds only if the stored file path was changed
        // along with the category.
        QCOMPARE(library.lottieByPath(lib.path(folder + "/bounce.json"))->category, folder);
    }

    void deletingCategoryKeepsOtherFiles()
    {
        Library lib;
        lib.fill();
        writePackage(lib.path("Arrows/arrow.fhskc"), "<title>Arrow</title>");
        writeFile(lib.path("Arrows/info.json"), "{}");
        writeFile(lib.path("Arrows/notes.txt"), "mine");
        // This category holds a single icon and nothing foreign, so its folder must vanish
        // completely, in contrast to Arrows with its notes.
        QDir().mkpath(lib.path("Empty"));
        writePng(lib.path("Empty/dot.png"));
        SkinComponentLibrary library;
        library.scan();
        // The arrow package added above, the built-in round button and the menu in User Defined.
        QCOMPARE(library.widgets.size(), 3);
        // Basics and User Defined are passed on purpose: protected categories are passed over, and
        // the others in the same call are still removed.
        library.removeCategories({"Arrows", "Empty", "Basics", "User Defined"});
        // Only library files went: the notes, and so the folder, stay.
        QCOMPARE(fileNames(lib.path("Arrows")), QStringList{"notes.txt"});
        QVERIFY(!QDir(lib.path("Empty")).exists());
        // Arrows leaves the list even though its folder stays on disk for the notes.
        QCOMPARE(library.categoryNames, (QStringList{"Basics", "User Defined"}));
        QCOMPARE(library.widgets.size(), 2);
        QVERIFY(!library.iconByPath(lib.path("Arrows/right.png")));
        QVERIFY(!library.lottieByPath(lib.path("Arrows/bounce.json")));
        QVERIFY(library.iconByPath(lib.path("Built-in_Halvora7/Basics/home.png")));
        // Built-in and "User Defined" are never deleted.
        QVERIFY(QFileInfo::exists(lib.path("Built-in_Halvora7/Basics/roundbutton.fhskc")));
        QVERIFY(QFileInfo::exists(lib.path("User Defined/menu.fhskc")));
    }

    void createsOrReplaces()
    {
        Library lib;
        lib.fill();
        SkinComponentLibrary library;
        library.scan();
        QImage preview(4, 4, QImage::Format_ARGB32);
        preview.fill(Qt::red);
        // Starts as true so that the check below proves that createWidget() sets it to false for a
        // new component.
        bool replaced = true;
        // The category Tabs does not exist yet; creating the component also makes its folder. The
        // title keeps its colon, only the file name loses it.
        SkinWidget *w = library.createWidget("Tab: bar", "Tabs", skinDocumentXml("a"), preview, replaced);
        QVERIFY(w);
        QVERIFY(!replaced);
        QCOMPARE(w->filePath, lib.path("Tabs/Tab bar.fhskc"));
        QCOMPARE(w->title, QStringLiteral("Tab: bar"));
        QCOMPARE(w->version, QStringLiteral("3"));
        QVERIFY(!w->readOnly);
        SkinWidget *again = library.createWidget("Tab: bar", "Tabs", skinDocumentXml("b"), preview, replaced);
        // Same title and category mean replacement: the existing record is updated and returned,
        // so pointers to it stay valid, and no second file appears.
        QCOMPARE(again, w);
        QVERIFY(replaced);
        QCOMPARE(fileNames(lib.path("Tabs")), QStringList{"Tab bar.fhskc"});
        QCOMPARE(entry(w->filePath, "component.xml"), skinDocumentXml("b"));
        // A title that differs in case is a new component.
        SkinWidget *other = library.createWidget("tab: bar", "Tabs", skinDocumentXml("c"), preview, replaced);
        QVERIFY(other != w);
        QCOMPARE(QFileInfo(other->filePath).fileName(), QStringLiteral("tab bar.fhskc"));
    }

    void movesItems()
    {
        Library lib;
        lib.fill();
        // Both packages have the same file name but different titles, which forces a new file name
        // on the move and still lets the test find each one by title.
        writePackage(lib.path("Arrows/button.fhskc"), "<title>B1</title>");
        writePackage(lib.path("User Defined/button.fhskc"), "<title>B2</title>");
        writePng(lib.path("User Defined/right.png"));
        SkinComponentLibrary library;
        library.scan();

        // The result tells the kind of item moved: 0 for a component, 1 for an icon, 2 for an
        // animation, and -1 if nothing was moved.
        QCOMPARE(library.moveItem(lib.path("Arrows/button.fhskc"), "User Defined"), 0);
        QVERIFY(!QFileInfo::exists(lib.path("Arrows/button.fhskc")));
        QCOMPARE(library.findWidget("User Defined", "B1")->filePath, lib.path("User Defined/button-1.fhskc"));

        // An icon onto a taken name stays where it was.
        QCOMPARE(library.moveItem(lib.path("Arrows/right.png"), "User Defined"), -1);
        QVERIFY(QFileInfo::exists(lib.path("Arrows/right.png")));

        // An icon moves with its variant.
        QCOMPARE(library.moveItem(lib.path("Arrows/left.svg"), "User Defined"), 1);
        const SkinIcon *left = library.iconByPath(lib.path("User Defined/left.svg"));
        QVERIFY(left);
        QCOMPARE(left->overFilePath, lib.path("User Defined/left_over.svg"));
        QVERIFY(!QFileInfo::exists(lib.path("Arrows/left_over.svg")));

        QCOMPARE(library.moveItem(lib.path("Arrows/bounce.json"), "User Defined"), 2);
        // The first call has already moved the file, so a source that no longer exists gives -1.
        QCOMPARE(library.moveItem(lib.path("Arrows/bounce.json"), "User Defined"), -1);
        // Never into a built-in category.
        QCOMPARE(library.moveItem(lib.path("User Defined/bounce.json"), "Basics"), -1);
    }

    void addsOutsideFiles()
    {
        Library lib;
        lib.fill();
        QTemporaryDir outside;
        writePng(outside.filePath("logo.png"));
        writePng(outside.filePath("logo_o.png"));
        writePng(outside.filePath("logo_a.png"));
        writePackage(outside.filePath("new.fhskc"), "<title>New</title>");
        writeFile(outside.filePath("wave.json"), "{}");
        SkinComponentLibrary library;
        library.scan();
        // Taken before adding, since the filled library already has icons.
        const int icons = int(library.icons.size());
        library.addFiles({outside.filePath("logo.png"), outside.filePath("logo_o.png"), outside.filePath("logo_a.png"),
                          outside.filePath("new.fhskc"), outside.filePath("wave.json")},
                         "Arrows");
        // Three pictures are passed but only one icon is added: logo_o.png and logo_a.png become
        // the variants of logo.png. The new record is appended to the list, which is why last()
        // finds it.
        QCOMPARE(library.icons.size(), icons + 1);
        const SkinIcon *logo = library.icons.last();
        QCOMPARE(logo->overFilePath, lib.path("Arrows/logo_o.png"));
        QCOMPARE(logo->activeFilePath, lib.path("Arrows/logo_a.png"));
        QVERIFY(library.findWidget("Arrows", "New"));
        QVERIFY(library.lottieByPath(lib.path("Arrows/wave.json")));
        // A built-in category takes nothing.
        library.addFiles({outside.filePath("logo.png")}, "Basics");
        QVERIFY(!QFileInfo::exists(lib.path("Built-in_Halvora7/Basics/logo.png")));
    }

    void builtInFilesAreNotDeleted()
    {
        Library lib;
        lib.fill();
        SkinComponentLibrary library;
        library.scan();
        SkinIcon *home = library.iconByPath(lib.path("Built-in_Halvora7/Basics/home.png"));
        QVERIFY(home);
        // Refusal is reported by false, and the record must survive it, because its path is used
        // in the next line.
        QVERIFY(!library.removeIconFile(home));
        QVERIFY(QFileInfo::exists(home->filePath));
        // Arrows has no package here, so the first component is the round button of the built-in
        // Basics category.
        QVERIFY(!library.removeWidgetFile(library.widgets.first()));
        QVERIFY(QFileInfo::exists(lib.path("Built-in_Halvora7/Basics/roundbutton.fhskc")));
    }
};

// Starts the tests under a QCoreApplication, so no display is needed. QImage works this way,
// widgets and pixmaps do not. The moc file is included after it because the class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSkinComponentLibrary)
#include "tst_skincomponentlibrary.moc"
