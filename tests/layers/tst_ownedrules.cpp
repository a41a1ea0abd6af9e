// Rules that live in one place: a second copy of one is a fault waiting for
// the next mend made in one copy only. Each rule is found by the shape its
// copies took in the code (comments and strings aside) and has the files
// that own it; anywhere else in the program (src/), the tools that author
// its built-in files (tools/) or the player (resources/player/) the shape
// fails this test. Where the compiler can keep a rule (data private behind
// its one function, as a node's pan angle of north), it does; what is left
// here is what it cannot: spellings of a formula, raw writes, dialogs.
//   - the level sizes of a pyramid (src/image/fhpyramidlevels.*), in any
//     loop, step or logarithm;
//   - the level tile size's range and default (HlvLevelTileSize), and the one
//     taking of a stored size (TilePlan::ofOutput);
//   - a tiler of sizes no plan gives: the floor plan's alone;
//   - a node's input file name (FhPanoramaNode::inputFilename);
//   - a node's pan angle of north (FhPanoramaNode::panNorth), read past the
//     private getter by its stored key;
//   - file writes in the output, skin and remap code go through the save
//     road (src/common/fhsavefile.h): no QFile opened for writing, however
//     made, and no C++ stream;
//   - a picture written to a file by name goes through the save road too
//     (fhSaveImage): no QImage or QPixmap saved to a name;
//   - a file saved whole is an FhSaveFile, whose commit() cannot count a
//     cut-off file as written: no plain QSaveFile anywhere under src/;
//   - the skin template a hotspot falls back to ("ht_node" and the rest:
//     hotspotDefaultSkinId), found as a string;
//   - the suffix of a skin file and the mark of a name in the project folder
//     (HlvProjectFile::skinSuffix, HlvProjectFile::projectFolderMark), found
//     as strings;
//   - the suffix of a skin component package
//     (HlvProjectFile::skinComponentSuffix), found as a string;
//   - rounding halves away from zero (fhRoundHalfAway in src/common);
//   - the ids of the image metadata fields (FhMetadataSettings), found as
//     strings or as a key made from their family with a spelled field;
//   - the Animation dock's parts (playback, keyframe generation) use its
//     public state: no friend class in the dock's folder.
//   - text becomes a DOM document through the one XML reader
//     (FhXmlReading::parse) and its depth and entity checks: no
//     QDomDocument::setContent anywhere else;
//   - a DOM becomes text through the one XML writer (FhXmlWriting), which
//     writes only what the reader reads: no QDomNode::save, toString(indent)
//     or toByteArray(indent) anywhere else.
//   - calls and connections go by type, so that a missing slot fails the
//     build: no invokeMethod with a member named by a string literal and no
//     SIGNAL() or SLOT() anywhere in the program, its tests or benchmarks.
#include "sourcescan.h"

#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

namespace {

using SourceScan::withoutComments;
using SourceScan::withoutCommentsAndStrings;
using SourceScan::writeFile;

QStringList matches(const QString &code, const QRegularExpression &shape)
{
    QStringList found;
    for (QRegularExpressionMatchIterator it = shape.globalMatch(code); it.hasNext();)
        found << it.next().captured(0).simplified().left(100);
    return found;
}

// A QFile (a local, a member or one made with new) opened for writing.
QStringList rawWrites(const QString &code)
{
    static const QRegularExpression declared(QStringLiteral(
        "\\bQFile\\s+(\\w+)\\s*[({;]|\\bQFile\\s*\\*\\s*(\\w+)\\s*="
        "|\\b(\\w+)\\s*=\\s*(?:new\\s+QFile\\b|(?:std::)?make_(?:unique|shared)\\s*<\\s*QFile\\s*>)"
        "|(?:unique_ptr|shared_ptr|QScopedPointer|QSharedPointer)\\s*<\\s*QFile\\s*>\\s*(\\w+)"
        "|\\b(\\w+)\\s*=\\s*QSharedPointer\\s*<\\s*QFile\\s*>\\s*::\\s*create\\b"));
    // A file no name holds, opened for writing as it is made; a C++ stream
    // to write.
    static const QRegularExpression unnamed(QStringLiteral(
        "\\bQFile\\s*[({][^;]*?[)}]\\s*\\.\\s*open\\s*\\([^)]*(?:WriteOnly|ReadWrite|Append|Truncate)[^)]*\\)"
        "|\\b(?:std::)?w?ofstream\\b|\\bstd::w?fstream\\b"));
    static const QRegularExpression writing(QStringLiteral("WriteOnly|ReadWrite|Append|Truncate"));
    QStringList found = matches(code, unnamed);
    QSet<QString> names;
    for (QRegularExpressionMatchIterator it = declared.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            if (!m.captured(i).isEmpty())
                names.insert(m.captured(i));
    }
    for (const QString &name : std::as_const(names)) {
        const QRegularExpression open(QStringLiteral("\\b%1\\s*(?:\\.|->)\\s*open\\s*\\(([^)]*)\\)").arg(name));
        for (QRegularExpressionMatchIterator it = open.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(1).contains(writing))
                found << m.captured(0).simplified();
        }
    }
    return found;
}

// The names a source gives to values of one of the types: locals, members
// and parameters, values and pointers.
QSet<QString> namesOfType(const QString &code, const QString &types)
{
    const QRegularExpression declared(
        QStringLiteral("\\b(?:%1)\\s*(?:\\*|&)?\\s*(\\w+)\\s*[({;=,)]").arg(types));
    QSet<QString> names;
    for (QRegularExpressionMatchIterator it = declared.globalMatch(code); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

// A picture saved to a file name (a save into a device, "&buffer", is no
// file): past the save road, a cut write replaces the old picture.
QStringList imageSaves(const QString &code)
{
    static const QRegularExpression qualified(QStringLiteral("\\bQ(?:Image|Pixmap)::save\\b"));
    // A picture no name holds: one a call returns, saved at once.
    static const QRegularExpression returned(
        QStringLiteral("\\b(?:grab\\w*|toImage|toPixmap|pixmap|scaled\\w*|convertToFormat|mirrored|transformed|copy)\\s*"
                       "\\((?:[^()]|\\([^()]*\\))*\\)\\s*\\.\\s*save\\s*\\(\\s*(?!&)[^)]"));
    // An image writer made on a name (one on a device, "&buffer", is none).
    static const QRegularExpression writer(
        QStringLiteral("\\bQImageWriter\\s*(?:\\w+\\s*)?[({]\\s*(?!&|\\))[^;]|\\bQImageWriter\\b[^;]*;[^}]*\\.\\s*setFileName\\s*\\("));
    QStringList found = matches(code, qualified) + matches(code, returned) + matches(code, writer);
    for (const QString &name : namesOfType(code, QStringLiteral("QImage|QPixmap"))) {
        const QRegularExpression save(QStringLiteral("\\b%1\\s*(?:\\.|->)\\s*save\\s*\\(\\s*(?!&)[^)]").arg(name));
        found << matches(code, save);
    }
    return found;
}

// A node's input file name resolved past FhPanoramaNode::inputFilename: the
// input named by its type, whatever the local is called.
QStringList inputNames(const QString &code)
{
    QStringList inputs{QStringLiteral("input\\w*"), QStringLiteral("\\w+\\(\\)\\s*->\\s*input\\(\\)")};
    for (const QString &name : namesOfType(code, QStringLiteral("HlvConfigPanoramaInput")))
        inputs << name;
    // Resolved by the project or the node, made absolute against a folder,
    // or the node's stored name resolved again.
    const QRegularExpression shape(
        QStringLiteral("(?:expandFilename|absoluteFilePath|filePath)\\([^;]*\\b(?:%1)(?:\\(\\))?\\s*->\\s*filename\\(\\)"
                       "|(?:expandFilename|absoluteFilePath|filePath)\\([^;]*\\bstoredInputFilename\\(\\)")
            .arg(inputs.join(QLatin1Char('|'))));
    return matches(code, shape);
}

// A method named by a string, which fails only when run, and then quietly:
// invokeMethod with a literal member name (a missing one makes the call
// return false) and the SIGNAL() and SLOT() macros (a missing one warns).
// The code comes with its strings, which the search itself steps over.
QStringList callsByName(const QString &code)
{
    static const QRegularExpression macro(QStringLiteral("\\b(?:SIGNAL|SLOT)\\s*\\([^;\\n]*"));
    // The call up to the comma after its object, which may itself be a call.
    static const QRegularExpression invoke(
        QStringLiteral("\\binvokeMethod\\s*\\((?:[^(),;]|\\((?:[^()]|\\([^()]*\\))*\\))*,"));
    static const QRegularExpression literal(QStringLiteral("\\s*(?:u8|u|L)?\""));
    const QString bare = withoutCommentsAndStrings(code);
    QStringList found = matches(bare, macro);
    for (QRegularExpressionMatchIterator it = invoke.globalMatch(bare); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (literal.match(code, m.capturedEnd(), QRegularExpression::NormalMatch,
                          QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch())
            found << code.mid(m.capturedStart(), m.capturedLength() + 40).simplified().left(100);
    }
    return found;
}

struct Rule
{
    QStringList folders;                      // below src/, or a tree ("tools"); an empty one: every tree read
    QStringList owners;                       // files (from the root) that may hold the shape
    std::function<QStringList(const QString &code)> copies;
    bool inStrings = false;                   // the shape is a string literal
};

Rule shapeRule(const QString &pattern, QStringList folders, QStringList owners)
{
    const QRegularExpression shape(pattern);
    return {std::move(folders), std::move(owners), [shape](const QString &code) { return matches(code, shape); }};
}

Rule stringRule(const QString &pattern, QStringList owners)
{
    Rule rule = shapeRule(pattern, {QString()}, std::move(owners));
    rule.inStrings = true;
    return rule;
}

const QHash<QString, Rule> &rules()
{
    static const QHash<QString, Rule> table{
        // A loop halving a width or height, or doubling an edge to compare
        // with one.
        {QStringLiteral("level-halving"),
         shapeRule(QStringLiteral("while\\s*\\([^{;]*\\b(?:\\w*[wW]idth|\\w*[hH]eight)\\b[^{;]*\\)\\s*(?:\\{[^}]*?|[^{};]*?)"
                                  "(?:/\\s*2(?:\\.0*)?\\b|/=\\s*2\\b|>>=?\\s*1\\b|\\*=?\\s*0?\\.5\\b)"
                                  "|\\bdo\\s*\\{[^}]*(?:/\\s*2(?:\\.0*)?\\b|/=\\s*2\\b|>>=?\\s*1\\b|\\*=?\\s*0?\\.5\\b)[^}]*\\}\\s*"
                                  "while\\s*\\([^;]*\\b(?:\\w*[wW]idth|\\w*[hH]eight)\\b"),
                   {QString()}, {QStringLiteral("src/image/fhpyramidlevels.cpp")})},
        // The count or the sizes by another road: a for loop stepping by
        // halves, a loop halving the one value it compares, or the count
        // taken from a logarithm.
        {QStringLiteral("level-halving-step"),
         shapeRule(QStringLiteral("\\bfor\\s*\\([^;]*;[^;]*;\\s*\\w+\\s*(?:/=\\s*2\\b|>>=\\s*1\\b|=\\s*\\w+\\s*(?:/\\s*2\\b|>>\\s*1\\b))[^)]*\\)"
                                  "|\\bwhile\\s*\\(\\s*(\\w+)\\s*>=?\\s*[\\w.]+\\s*\\)\\s*\\{?\\s*\\1\\s*"
                                  "(?:/=\\s*2\\b|>>=\\s*1\\b|=\\s*(?:(?:Math\\.floor|Math\\.ceil|std::floor|qFloor)\\s*\\(\\s*)?\\(?\\s*\\1\\s*(?:\\+\\s*1\\s*\\)?\\s*)?(?:/\\s*2\\b|>>\\s*1\\b))"
                                  "|\\bceil\\s*\\(\\s*(?:std::|Math\\.)?log2\\b"),
                   {QString()},
                   {QStringLiteral("src/image/fhpyramidlevels.cpp"),
                    // The map dock's canvas zoom: powers of two of its view
                    // (small plans shown doubled), no level of any tiles.
                    QStringLiteral("src/ui/docks/maps/mapgeometry.cpp")})},
        {QStringLiteral("level-doubling-do-while"),
         shapeRule(QStringLiteral("\\bdo\\s*\\{[^}]*\\*=\\s*2\\b[^}]*\\}\\s*while\\s*\\([^;]*\\b(?:\\w*[wW]idth|\\w*[hH]eight)\\b"),
                   {QString()}, {QStringLiteral("src/image/fhpyramidlevels.cpp")})},
        {QStringLiteral("plain-save-file"),
         shapeRule(QStringLiteral("\\bQSaveFile\\b"), {QString()},
                   {QStringLiteral("src/common/fhsavefile.h"), QStringLiteral("src/common/fhsavefile.cpp")})},
        {QStringLiteral("level-doubling"),
         shapeRule(QStringLiteral("for\\s*\\([^;]*;[^;]*\\b(?:width|height)\\b[^;]*;[^)]*\\*=\\s*2\\s*\\)"), {QString()},
                   {QStringLiteral("src/image/fhpyramidlevels.cpp")})},
        // The stored default, or a number beside a tile size. The player
        // reads a configuration written by other versions too and keeps the
        // stored default for one that leaves the attribute out; a page
        // cannot ask the program's header.
        {QStringLiteral("tile-size-number"),
         shapeRule(QStringLiteral("\\b510\\b|(?i:tile_?size)[^;\\n]*\\b(?:30|32|512|9999)\\b"), {QString()},
                   {QStringLiteral("src/config/output/hlvleveltilesize.h"), QStringLiteral("resources/player/src/config.js"),
                    // The face of a cube input that names no size: another size.
                    QStringLiteral("resources/player/src/nodeimages.js")})},
        // A stored tile size becomes the size cut in TilePlan::ofOutput
        // alone: no other reading of the key with a default of its own, and
        // no second taking of a stored size.
        {QStringLiteral("tile-size-road"),
         [] {
             Rule rule = shapeRule(QStringLiteral("\\bHlvLevelTileSize::tiled\\b"
                                                  "|\\bget\\w*\\s*\\(\\s*(?:QByteArrayLiteral\\s*\\(\\s*|QStringLiteral\\s*\\(\\s*)?\"leveltilesize\""
                                                  "|\\bproperty\\s*\\(\\s*(?:\\w+\\s*\\(\\s*)?\"levelTileSize\""),
                                   {QString()},
                                   {QStringLiteral("src/remap/tiling/tileplan.h"), QStringLiteral("src/remap/tiling/tileplan.cpp"),
                                    QStringLiteral("src/config/output/hlvleveltilesize.h")});
             rule.inStrings = true;
             return rule;
         }()},
        // A tiler of sizes of its own (a cut no plan gives) is made only by
        // a floor plan's tiler: no other subclass, no cut made elsewhere.
        {QStringLiteral("tile-cut"),
         shapeRule(QStringLiteral(":\\s*(?:public|protected|private)?\\s*ImageTiling\\s*\\{"
                                  "|\\bTileSetLayout\\s+\\w+\\s*[;{]|\\bTileSetLayout\\s*[({]"),
                   {QString()},
                   {QStringLiteral("src/remap/tiling/imagetiling.h"), QStringLiteral("src/remap/tiling/imagetiling.cpp"),
                    QStringLiteral("src/remap/tiling/floorplantiling.h"), QStringLiteral("src/remap/tiling/floorplantiling.cpp"),
                    QStringLiteral("src/remap/tiling/tilesetlayout.h")})},
        {QStringLiteral("input-name"), {{QString()}, {QStringLiteral("src/project/fhpanoramanode.cpp")}, inputNames}},
        // The getter is private to the viewing parameters and no meta-object
        // property; the stored key, read generically past the view or asked
        // of the meta-object, is the road left past panNorthOf().
        {QStringLiteral("pan-north"),
         [] {
             Rule rule = shapeRule(QStringLiteral("viewingparameter\\(\\)\\s*->\\s*panNorth\\(\\)"
                                                  "|\\bget\\w*\\s*\\(\\s*(?:QByteArrayLiteral\\s*\\(\\s*|QStringLiteral\\s*\\(\\s*)?\"pannorth\""
                                                  "|\\bproperty\\s*\\(\\s*(?:\\w+\\s*\\(\\s*)?\"(?i:pannorth)\""),
                                   {QString()},
                                   {QStringLiteral("src/project/fhpanoramanode.cpp"),
                                    QStringLiteral("src/config/node/hlvconfigpanoramaviewingparameter.h")});
             rule.inStrings = true;
             return rule;
         }()},
        {QStringLiteral("image-save-by-name"),
         // The sample scenes are drawn by hand, by a tool linked to Qt alone.
         {{QString()}, {QStringLiteral("src/common/fhsavefile.cpp"), QStringLiteral("tools/samplescenes/main.cpp")}, imageSaves}},
        {QStringLiteral("raw-file-write"),
         // The tools too: what they write, the build embeds.
         {{QStringLiteral("output"), QStringLiteral("skin"), QStringLiteral("remap"), QStringLiteral("tools")}, {}, rawWrites}},
        {QStringLiteral("hotspot-skin-id"),
         [] {
             Rule rule = shapeRule(QStringLiteral("[\"'`]ht_\\w+[\"'`]"), {QString()},
                                   {QStringLiteral("src/config/fhenumtables.cpp")});
             rule.inStrings = true;
             return rule;
         }()},
        // A string holding the word: the bare suffix, a pattern, a filter or
        // a name. Older component packages name their entry "component.fhsk",
        // a fixed name of that stored format.
        {QStringLiteral("skin-suffix"),
         stringRule(QStringLiteral("\"[^\"\n]*\\b(?i:fhsk)\\b[^\"\n]*\"|'[^'\n]*\\b(?i:fhsk)\\b[^'\n]*'"),
                    {QStringLiteral("src/project/hlvpanoramaprojectfile.h"),
                     QStringLiteral("src/skin/editor/library/skinlibraryitems.h")})},
        // The suffix of a skin component package, in a string of any kind:
        // compared, in a pattern or in a name made for a package.
        {QStringLiteral("skin-component-suffix"),
         stringRule(QStringLiteral("\"[^\"\n]*\\b(?i:fhskc)\\b[^\"\n]*\"|'[^'\n]*\\b(?i:fhskc)\\b[^'\n]*'"
                                   "|`[^`]*\\b(?i:fhskc)\\b[^`]*`"),
                    {QStringLiteral("src/project/hlvpanoramaprojectfile.h")})},
        // A choice on the sign with a half added on one side and taken away
        // on the other ("::" of a qualified name is no branch).
        {QStringLiteral("round-half-away"),
         shapeRule(QStringLiteral("\\?(?:[^:;?]|::)*[-+]\\s*0\\.5\\b(?:[^:;?]|::)*(?<!:):(?!:)[^;?]*[-+]\\s*0\\.5\\b"
                                  "|\\bcopysign\\s*\\(\\s*0?\\.5\\b"),
                   {QString()},
                   {QStringLiteral("src/common/fhroundhalfaway.h")})},
        {QStringLiteral("metadata-field-id"),
         stringRule(QStringLiteral("\"fhimage/(?:exif|xmp)/read\\w+\""
                                   "|\\b(?:exif|xmp)_read\\s*\\(\\s*(?:QStringLiteral|QLatin1String|QString)?\\s*\\(?\\s*\""),
                    {QStringLiteral("src/common/fhsettingkeys.h")})},
        {QStringLiteral("animation-dock-friend"),
         shapeRule(QStringLiteral("\\bfriend\\b"), {QStringLiteral("ui/docks/animation")}, {})},
        // A platform file dialog shown past the one asker, which the
        // application services answer in tests and other front ends. The
        // cache folder keeps the native-dialog setting, which the asker's
        // folders do not take.
        {QStringLiteral("file-dialog"),
         shapeRule(QStringLiteral("\\bQFileDialog::get\\w+\\s*\\(|\\bQFileDialog\\s*(?:\\*\\s*)?\\w+\\s*[({;=]"
                                  "|\\bnew\\s+QFileDialog\\b|(?:make_unique|make_shared|unique_ptr|QScopedPointer|QPointer)\\s*<\\s*QFileDialog\\s*>"),
                   {QString()},
                   {QStringLiteral("src/ui/widgets/fhfiledialogs.cpp"), QStringLiteral("src/app/dialogs/dialogsettings.cpp")})},
        // Any spelling of the DOM parser: called on a value, a pointer or a
        // member, or taken as a member pointer.
        {QStringLiteral("raw-xml-parse"),
         shapeRule(QStringLiteral("\\bsetContent\\b"), {QString()}, {QStringLiteral("src/config/fhxmlreading.cpp")})},
        // The DOM's own writers take an indent; a number's or a variant's
        // conversions take none, or a base of two digits.
        {QStringLiteral("raw-xml-write"),
         shapeRule(QStringLiteral("\\btoByteArray\\s*\\(\\s*-?\\d\\s*\\)|\\btoString\\s*\\(\\s*-?\\d\\s*\\)"
                                  "|\\bsave\\s*\\(\\s*\\w+\\s*,\\s*-?\\d\\s*\\)|&QDom\\w+::(?:save|toString|toByteArray)\\b"),
                   {QString()}, {QStringLiteral("src/config/fhxmlwriting.cpp")})},
        {QStringLiteral("project-folder-mark"),
         stringRule(QStringLiteral("\"\\$d/[^\"\n]*\""), {QStringLiteral("src/project/hlvpanoramaprojectfile.h")})},
        // Owned by no file: the template script's by-name surface is tested
        // through the meta-methods it finds, never a name passed on unchecked.
        {QStringLiteral("method-by-name"),
         [] {
             Rule rule{{QStringLiteral("src"), QStringLiteral("tests"), QStringLiteral("bench")}, {}, callsByName};
             rule.inStrings = true;
             return rule;
         }()},
    };
    return table;
}

// The trees the rules read, from the root: the program, the tools that
// author its built-in files, and the player the pages run.
const QStringList &trees()
{
    static const QStringList list{QStringLiteral("src"), QStringLiteral("tools"), QStringLiteral("resources/player")};
    return list;
}

// The trees read only by a rule that names them: the tests and benchmarks
// spell their fixtures' values, but call as the program does.
const QStringList &namedTrees()
{
    static const QStringList list{QStringLiteral("tests"), QStringLiteral("bench")};
    return list;
}

// A script with its comments, and its strings when asked, blanked: a script
// quotes with ' and ` as well.
QString scriptBlanked(const QString &text, bool strings)
{
    static const QRegularExpression noise(
        QStringLiteral("//[^\\n]*|/\\*.*?\\*/|\"(?:\\\\.|[^\"\\\\\\n])*\"|'(?:\\\\.|[^'\\\\\\n])*'|`(?:\\\\.|[^`\\\\])*`"),
        QRegularExpression::DotMatchesEverythingOption);
    QString code = text;
    for (QRegularExpressionMatchIterator it = noise.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QChar first = m.captured().at(0);
        if (!strings && first != QLatin1Char('/'))
            continue;
        QString blank = m.captured();
        for (QChar &c : blank)
            if (c != QLatin1Char('\n'))
                c = QLatin1Char(' ');
        code.replace(m.capturedStart(), m.capturedLength(), blank);
    }
    return code;
}

// "file: copy" for every copy of the rule under root outside its owners.
QStringList copiesOf(const QString &rootPath, const Rule &rule)
{
    const QDir root(rootPath);
    QStringList starts;
    for (const QString &folder : rule.folders) {
        const QString top = folder.section(QLatin1Char('/'), 0, 0);
        if (trees().contains(top) || namedTrees().contains(top))
            starts << root.filePath(folder);
        else if (!folder.isEmpty())
            starts << root.filePath(QStringLiteral("src/") + folder);
        else
            for (const QString &tree : trees())
                starts << root.filePath(tree);
    }
    QStringList found;
    for (const QString &start : std::as_const(starts)) {
        QDirIterator it(start, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.js"), QStringLiteral("*.mjs")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            // What npm fetched is no code of ours; the player's own tests
            // spell their fixtures' values, as the program's tests do.
            if (rule.owners.contains(relative) || relative.contains(QLatin1String("/node_modules/"))
                || relative.startsWith(QLatin1String("resources/player/test/")))
                continue;
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            const bool script = path.endsWith(QLatin1String("js"));
            const QString code = script ? scriptBlanked(text, !rule.inStrings)
                                 : rule.inStrings ? withoutComments(text) : withoutCommentsAndStrings(text);
            for (const QString &copy : rule.copies(code))
                found << relative + QStringLiteral(": ") + copy;
        }
    }
    found.sort();
    return found;
}

} // namespace

class tst_OwnedRules : public QObject
{
    Q_OBJECT
private slots:
    // The scan itself, on a small tree: the shapes the copies had, and
    // look-alikes that are no copy.
    void findsCopies_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("found");
        QTest::newRow("halving-loop") << "level-halving"
                                      << QByteArray("while ((s.width() > edge || s.height() > edge) && s.width() > 1) {\n"
                                                    "    s = QSize(s.width() / 2, s.height() / 2);\n}\n")
                                      << true;
        QTest::newRow("halving-keeping-the-odd-pixel")
            << "level-halving"
            << QByteArray("while (l.width > TileEdge || l.height > TileEdge) {\n    n.width = (l.width + 1) / 2;\n}\n") << true;
        QTest::newRow("centring-is-no-halving-loop")
            << "level-halving" << QByteArray("move(parent->width() / 2 - width() / 2, 0);\n") << false;
        QTest::newRow("doubling-count") << "level-doubling"
                                        << QByteArray("for (int edge = 1000; edge < width || edge < height; edge *= 2)\n    ++n;\n")
                                        << true;
        QTest::newRow("stored-default") << "tile-size-number"
                                        << QByteArray("HLV_PROPERTY_INT(levelTileSize, setLevelTileSize, \"leveltilesize\", 510)\n")
                                        << true;
        QTest::newRow("fallback") << "tile-size-number" << QByteArray("if (tileSize < 30)\n    tileSize = 512;\n") << true;
        QTest::newRow("panel-range") << "tile-size-number"
                                     << QByteArray("m.levelTileSize = spinBox(32, 9999, 1, QStringLiteral(\"px\"));\n") << true;
        QTest::newRow("map-tile-size-named") << "tile-size-number" << QByteArray("tileSize = mapTileSize;\n") << false;
        QTest::newRow("input-name") << "input-name"
                                    << QByteArray("setInputPath(node->expandFilename(input->filename(), true));\n") << true;
        QTest::newRow("media-name") << "input-name"
                                    << QByteArray("const QString f = node->expandFilename(item->filename(), true);\n") << false;
        QTest::newRow("pan-north-read-from-the-view")
            << "pan-north"
            << QByteArray("return view && view->viewingparameter() ? view->viewingparameter()->panNorth() : 0.0;\n") << true;
        QTest::newRow("pan-north-asked-of-the-node")
            << "pan-north" << QByteArray("const double north = FhPanoramaNode::panNorthOf(node);\n") << false;
        QTest::newRow("file-written") << "raw-file-write"
                                      << QByteArray("QFile file(path);\nif (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))\n"
                                                    "    return;\n")
                                      << true;
        QTest::newRow("file-made-with-new") << "raw-file-write"
                                            << QByteArray("QFile *log = new QFile(path);\nlog->open(QIODevice::Append);\n") << true;
        QTest::newRow("file-read") << "raw-file-write"
                                   << QByteArray("QFile in(source);\nQFile out(target);\nif (!in.open(QIODevice::ReadOnly)) {}\n")
                                   << false;
        QTest::newRow("buffer-written") << "raw-file-write"
                                        << QByteArray("QBuffer buffer;\nbuffer.open(QIODevice::WriteOnly);\n") << false;
        QTest::newRow("save-file-plain") << "plain-save-file"
                                         << QByteArray("QSaveFile file(path);\nfile.open(QIODevice::WriteOnly);\nfile.commit();\n")
                                         << true;
        QTest::newRow("save-file-made-unique")
            << "plain-save-file" << QByteArray("auto file = std::make_unique<QSaveFile>(path);\n") << true;
        QTest::newRow("save-file-made-with-new") << "plain-save-file" << QByteArray("QIODevice *d = new QSaveFile(path);\n") << true;
        QTest::newRow("save-file-of-the-road")
            << "plain-save-file" << QByteArray("FhSaveFile file(path);\nfile.open(QIODevice::WriteOnly);\nfile.commit();\n")
            << false;
        QTest::newRow("doubling-do-while") << "level-doubling-do-while"
                                           << QByteArray("double u = 256.0;\ndo {\n    u *= 2.0;\n} while (u < plan->imageWidth() || u < plan->imageHeight());\n")
                                           << true;
        QTest::newRow("do-while-of-a-count-is-no-level")
            << "level-doubling-do-while" << QByteArray("do {\n    n *= 2;\n} while (n < count);\n") << false;
        QTest::newRow("comment") << "raw-file-write"
                                 << QByteArray("// QFile file(p); file.open(QIODevice::WriteOnly) was the old way\n") << false;
        QTest::newRow("skin-id-named") << "hotspot-skin-id"
                                       << QByteArray("case HotspotLinkNode: return QStringLiteral(\"ht_node\");\n") << true;
        QTest::newRow("skin-id-in-a-list") << "hotspot-skin-id"
                                           << QByteArray("const char *ids[] = {\"ht_video_file\", \"ht_video_url\"};\n")
                                           << true;
        QTest::newRow("skin-id-asked-for") << "hotspot-skin-id"
                                           << QByteArray("hs->setSkinId(hotspotDefaultSkinId(HotspotLinkVideo, 1));\n")
                                           << false;
        QTest::newRow("skin-id-in-a-comment") << "hotspot-skin-id"
                                              << QByteArray("// falls back to \"ht_node\"\n") << false;
        QTest::newRow("skin-id-after-a-url") << "hotspot-skin-id"
                                             << QByteArray("f(\"http://x\", \"ht_pdf\");\n") << true;
        QTest::newRow("skin-suffix-compared") << "skin-suffix"
                                              << QByteArray("if (suffix == QLatin1String(\"fhsk\"))\n") << true;
        QTest::newRow("skin-suffix-appended") << "skin-suffix"
                                              << QByteArray("name += QStringLiteral(\".fhsk\");\n") << true;
        QTest::newRow("skin-suffix-in-a-pattern")
            << "skin-suffix" << QByteArray("dir.entryList({QStringLiteral(\"skin*.fhsk\")});\n") << true;
        QTest::newRow("skin-suffix-in-a-filter")
            << "skin-suffix" << QByteArray("request.filter = tr(\"Skin (*.fhsk)\");\n") << true;
        QTest::newRow("skin-suffix-asked-for")
            << "skin-suffix" << QByteArray("if (suffix == QLatin1String(HlvProjectFile::skinSuffix))\n") << false;
        QTest::newRow("component-suffix-is-another-word")
            << "skin-suffix" << QByteArray("fixed << QStringLiteral(\"fhskc\");\n") << false;
        QTest::newRow("skin-suffix-in-a-comment")
            << "skin-suffix" << QByteArray("// a user's own \"skin.fhsk\" stays\n") << false;
        QTest::newRow("file-dialog-shown") << "file-dialog"
                                           << QByteArray("files = QFileDialog::getOpenFileNames(this, title, start);\n") << true;
        QTest::newRow("file-dialog-asked") << "file-dialog" << QByteArray("files = askFileNames(request);\n") << false;
        QTest::newRow("rounded-to-int") << "round-half-away"
                                        << QByteArray("return int(v < 0 ? v - 0.5 : v + 0.5);\n") << true;
        QTest::newRow("rounded-with-floor-and-ceil")
            << "round-half-away" << QByteArray("return v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);\n") << true;
        QTest::newRow("rounded-with-a-scale")
            << "round-half-away"
            << QByteArray("return (v >= 0 ? std::trunc(v * 100 + 0.5) : std::trunc(v * 100 - 0.5)) / 100;\n") << true;
        QTest::newRow("rounded-by-the-owner")
            << "round-half-away" << QByteArray("m_currentTime = fhRoundHalfAwayToInt(timeAtX(x));\n") << false;
        QTest::newRow("half-added-on-one-side")
            << "round-half-away" << QByteArray("const double column = std::floor(double(halfX) + 0.5);\n") << false;
        QTest::newRow("metadata-id-spelled")
            << "metadata-field-id" << QByteArray("constexpr char key[] = \"fhimage/xmp/readauthor\";\n") << true;
        QTest::newRow("metadata-id-asked-for")
            << "metadata-field-id" << QByteArray("if (setting(FhMetadataSettings::xmpReadAuthor))\n") << false;
        QTest::newRow("metadata-key-made-from-its-family")
            << "metadata-field-id"
            << QByteArray("if (FhSettings::value(FhSettingKeys::fhimage::exif_read(QStringLiteral(\"gps\"))))\n") << true;
        QTest::newRow("metadata-key-made-from-a-plain-literal")
            << "metadata-field-id" << QByteArray("const auto key = xmp_read(\"tags\");\n") << true;
        QTest::newRow("metadata-key-of-a-settings-row")
            << "metadata-field-id" << QByteArray("FhSettings::value(FhSettingKeys::fhimage::exif_read(row->key));\n")
            << false;
        QTest::newRow("metadata-family-prefix")
            << "metadata-field-id"
            << QByteArray("FhSettingFamily<bool> exif_read{QStringLiteral(\"fhimage/exif/read\"), true};\n") << false;
        QTest::newRow("dock-part-befriended")
            << "animation-dock-friend" << QByteArray("    friend class FhAnimationPlayback;\n") << true;
        QTest::newRow("dock-part-asks-the-dock")
            << "animation-dock-friend" << QByteArray("m_dock.trackArea()->setCurrentTime(t);\n") << false;
        // Spellings the first shapes let through.
        QTest::newRow("halving-assigned-without-braces")
            << "level-halving" << QByteArray("while (s.width() > edge || s.height() > edge)\n    s = s / 2;\n") << true;
        QTest::newRow("halving-in-place") << "level-halving"
                                          << QByteArray("while (planWidth > tileSize) {\n    planWidth /= 2;\n    ++n;\n}\n")
                                          << true;
        QTest::newRow("halving-do-while") << "level-halving"
                                          << QByteArray("do {\n    s = s / 2;\n    ++levels;\n} while (s.width() > edge);\n")
                                          << true;
        QTest::newRow("halving-by-a-factor") << "level-halving"
                                             << QByteArray("while (w.width() > 512)\n    w = w * 0.5;\n") << true;
        QTest::newRow("do-while-halving-a-count-is-no-level")
            << "level-halving" << QByteArray("do {\n    n /= 2;\n} while (n > 1);\n") << false;
        QTest::newRow("halving-as-the-step-of-a-for")
            << "level-halving-step" << QByteArray("for (int s = full; s > edge; s /= 2)\n    ++levels;\n") << true;
        QTest::newRow("halving-as-the-step-of-a-for-by-a-shift")
            << "level-halving-step" << QByteArray("for (QSize s = full; s.width() > 1; s = s / 2)\n    out << s;\n") << true;
        QTest::newRow("count-from-a-logarithm")
            << "level-halving-step" << QByteArray("const int n = 1 + int(std::ceil(std::log2(double(longest) / edge)));\n") << true;
        QTest::newRow("count-from-a-logarithm-in-a-script")
            << "level-halving-step" << QByteArray("const n = 1 + Math.ceil(Math.log2(max / tile));\n") << true;
        QTest::newRow("short-value-halved-while-compared")
            << "level-halving-step" << QByteArray("while (w > tile) w = Math.floor(w / 2);\n") << true;
        QTest::newRow("short-value-halved-in-place")
            << "level-halving-step" << QByteArray("while (s > edge) {\n    s /= 2;\n    ++n;\n}\n") << true;
        QTest::newRow("counting-loop-is-no-halving")
            << "level-halving-step" << QByteArray("for (int i = 0; i < n; ++i)\n    m = m / 2;\n") << false;
        QTest::newRow("levels-asked-of-the-owner")
            << "level-halving-step" << QByteArray("const FhPyramidLevels levels(full, edge);\nconst int n = levels.count();\n") << false;
        QTest::newRow("input-name-of-a-short-local")
            << "input-name"
            << QByteArray("HlvConfigPanoramaInput *in = view->input();\n"
                          "const QString f = node->expandFilename(in->filename(), true);\n")
            << true;
        QTest::newRow("input-name-of-the-view")
            << "input-name" << QByteArray("return node->expandFilename(view->input()->filename(), false);\n") << true;
        QTest::newRow("tile-size-taken-twice")
            << "tile-size-road" << QByteArray("layout.tileSize = HlvLevelTileSize::tiled(output->levelTileSize());\n") << true;
        QTest::newRow("tile-size-key-with-its-own-default")
            << "tile-size-road" << QByteArray("const int t = output->getInt(QByteArrayLiteral(\"leveltilesize\"), 512);\n") << true;
        QTest::newRow("tile-size-by-its-property")
            << "tile-size-road" << QByteArray("const int t = output->property(\"levelTileSize\").toInt();\n") << true;
        QTest::newRow("tile-size-asked-of-the-plan")
            << "tile-size-road" << QByteArray("const int t = TilePlan::ofOutput(*output).tileSize();\n") << false;
        QTest::newRow("tile-size-written-to-the-page")
            << "tile-size-road" << QByteArray("input.setAttribute(QStringLiteral(\"leveltilesize\"), layout.tileSize);\n") << false;
        QTest::newRow("tiler-of-a-cut-of-its-own")
            << "tile-cut"
            << QByteArray("class SmallTiles : public ImageTiling {\n    using ImageTiling::ImageTiling;\n};\n") << true;
        QTest::newRow("cut-made-by-hand")
            << "tile-cut" << QByteArray("TileSetLayout cut;\ncut.tileSize = output->levelTileSize();\n") << true;
        QTest::newRow("cut-made-in-place") << "tile-cut" << QByteArray("run(plan, TileSetLayout{512, levels});\n") << true;
        QTest::newRow("cut-asked-of-the-tiler")
            << "tile-cut" << QByteArray("const TileSetLayout layout = ImageTiling::layoutOf(plan);\n") << false;
        QTest::newRow("input-name-resolved-by-the-project")
            << "input-name"
            << QByteArray("const QString p = project->expandFilename(node->config()->input()->filename(), true);\n") << true;
        QTest::newRow("input-name-stored-then-resolved")
            << "input-name" << QByteArray("const QString p = project->expandFilename(node->storedInputFilename(), true);\n")
            << true;
        QTest::newRow("input-name-made-absolute-by-hand")
            << "input-name" << QByteArray("const QString p = QDir(folder).absoluteFilePath(input->filename());\n") << true;
        QTest::newRow("input-name-asked-of-the-node")
            << "input-name" << QByteArray("const QString p = node->inputFilename(true);\n") << false;
        QTest::newRow("stored-input-name-compared")
            << "input-name" << QByteArray("if (node->storedInputFilename().isEmpty())\n    return;\n") << false;
        QTest::newRow("pan-north-by-its-key")
            << "pan-north" << QByteArray("const double north = vp->getDouble(QByteArrayLiteral(\"pannorth\"), 0.0);\n")
            << true;
        QTest::newRow("pan-north-by-its-property")
            << "pan-north" << QByteArray("const double north = vp->property(\"panNorth\").toDouble();\n") << true;
        QTest::newRow("pan-north-by-its-property-literal")
            << "pan-north" << QByteArray("const QVariant n = vp->property(QByteArrayLiteral(\"pannorth\"));\n") << true;
        QTest::newRow("pan-north-written-to-the-page")
            << "pan-north" << QByteArray("view.setAttribute(QStringLiteral(\"pannorth\"), g6(node->panNorth()));\n")
            << false;
        QTest::newRow("file-made-as-a-shared-pointer")
            << "raw-file-write"
            << QByteArray("auto out = QSharedPointer<QFile>::create(path);\nif (!out->open(QIODevice::WriteOnly))\n    return;\n") << true;
        QTest::newRow("file-opened-as-it-is-made")
            << "raw-file-write" << QByteArray("if (!QFile(path).open(QIODevice::WriteOnly | QIODevice::Truncate))\n    return;\n")
            << true;
        QTest::newRow("stream-to-a-native-name")
            << "raw-file-write" << QByteArray("std::ofstream out(FhNativePath::path(p), std::ios::binary);\nout << bytes;\n") << true;
        QTest::newRow("stream-made-as-it-writes")
            << "raw-file-write" << QByteArray("std::ofstream(FhNativePath::path(p)) << text;\n") << true;
        QTest::newRow("file-opened-as-it-is-made-to-read")
            << "raw-file-write" << QByteArray("if (!QFile(path).open(QIODevice::ReadOnly))\n    return;\n") << false;
        QTest::newRow("image-writer-on-a-name")
            << "image-save-by-name" << QByteArray("QImageWriter(path).write(image);\n") << true;
        QTest::newRow("image-writer-named-on-a-name")
            << "image-save-by-name" << QByteArray("QImageWriter writer(dir.filePath(name), \"png\");\nwriter.write(image);\n") << true;
        QTest::newRow("image-writer-given-a-name-later")
            << "image-save-by-name" << QByteArray("QImageWriter writer;\nwriter.setFileName(path);\nwriter.write(image);\n") << true;
        QTest::newRow("image-writer-on-a-buffer")
            << "image-save-by-name" << QByteArray("QImageWriter writer(&buffer, \"png\");\nwriter.write(image);\n") << false;
        QTest::newRow("file-made-unique") << "raw-file-write"
                                          << QByteArray("auto out = std::make_unique<QFile>(path);\n"
                                                        "if (!out->open(QIODevice::WriteOnly))\n    return;\n")
                                          << true;
        QTest::newRow("file-held-unique") << "raw-file-write"
                                          << QByteArray("std::unique_ptr<QFile> out(new QFile(path));\n"
                                                        "out->open(QIODevice::ReadWrite);\n")
                                          << true;
        QTest::newRow("image-saved-to-a-name") << "image-save-by-name"
                                               << QByteArray("QImage overlay(size, QImage::Format_ARGB32);\n"
                                                             "overlay.save(dir.filePath(name), \"PNG\");\n")
                                               << true;
        QTest::newRow("image-save-named") << "image-save-by-name"
                                          << QByteArray("auto save = &QImage::save;\n") << true;
        QTest::newRow("pixmap-saved-to-a-name") << "image-save-by-name"
                                                << QByteArray("const QPixmap shot = grab();\nshot.save(path);\n") << true;
        QTest::newRow("image-saved-into-a-buffer")
            << "image-save-by-name" << QByteArray("QImage image = render();\nimage.save(&buffer, \"PNG\");\n") << false;
        QTest::newRow("image-saved-by-the-road")
            << "image-save-by-name" << QByteArray("QImage image = render();\nfhSaveImage(image, path);\n") << false;
        QTest::newRow("skin-suffix-in-capitals")
            << "skin-suffix" << QByteArray("if (name.endsWith(QLatin1String(\".FHSK\")))\n") << true;
        QTest::newRow("rounded-with-copysign")
            << "round-half-away" << QByteArray("return std::trunc(v + std::copysign(0.5, v));\n") << true;
        QTest::newRow("file-dialog-object") << "file-dialog"
                                            << QByteArray("QFileDialog dialog(this, title);\ndialog.exec();\n") << true;
        QTest::newRow("file-dialog-made-with-new")
            << "file-dialog" << QByteArray("auto *dialog = new QFileDialog(this);\ndialog->open();\n") << true;
        QTest::newRow("file-dialog-option-is-no-dialog")
            << "file-dialog" << QByteArray("const auto o = QFileDialog::DontUseNativeDialog;\n") << false;
        QTest::newRow("dock-part-befriended-without-class")
            << "animation-dock-friend" << QByteArray("    friend FhAnimationPlayback;\n") << true;
        QTest::newRow("folder-mark-prefixed")
            << "project-folder-mark" << QByteArray("const QString value = QStringLiteral(\"$d/\") + name;\n") << true;
        QTest::newRow("folder-mark-doubled")
            << "project-folder-mark" << QByteArray("if (name.startsWith(QLatin1String(\"$d//\")))\n") << true;
        QTest::newRow("folder-mark-asked-for")
            << "project-folder-mark"
            << QByteArray("name.replace(base, QLatin1String(HlvProjectFile::projectFolderMark));\n") << false;
        QTest::newRow("folder-variable-is-no-mark")
            << "project-folder-mark" << QByteArray("q.replace(QLatin1String(\"$d\"), inputFolder);\n") << false;
        // A picture that no name holds, saved as a call returns it.
        QTest::newRow("grabbed-picture-saved-to-a-name")
            << "image-save-by-name"
            << QByteArray("if (QScreen *screen = QGuiApplication::primaryScreen())\n"
                          "    screen->grabWindow(0).save(m_dir.filePath(QStringLiteral(\"screenshot.png\")));\n")
            << true;
        QTest::newRow("scaled-picture-saved-to-a-name")
            << "image-save-by-name" << QByteArray("icon.scaled(QSize(64, 64), Qt::KeepAspectRatio).save(path, \"PNG\");\n") << true;
        QTest::newRow("scaled-picture-saved-into-a-buffer")
            << "image-save-by-name" << QByteArray("icon.scaled(64, 64).save(&buffer, \"PNG\");\n") << false;
        QTest::newRow("grabbed-picture-saved-by-the-road")
            << "image-save-by-name" << QByteArray("fhSaveImage(screen->grabWindow(0).toImage(), path, \"png\");\n") << false;
        QTest::newRow("xml-parsed-raw") << "raw-xml-parse"
                                        << QByteArray("QDomDocument doc;\nif (!doc.setContent(text))\n    return;\n") << true;
        QTest::newRow("xml-parsed-raw-through-a-pointer")
            << "raw-xml-parse" << QByteArray("if (!m_document->setContent(reply->readAll(), &message))\n") << true;
        QTest::newRow("xml-parsed-raw-into-a-member")
            << "raw-xml-parse" << QByteArray("w->skinDocument.setContent(skinXml);\n") << true;
        QTest::newRow("xml-parser-taken-by-address")
            << "raw-xml-parse"
            << QByteArray("bool (QDomDocument::*parse)(const QString &, QString *, int *, int *) = &QDomDocument::setContent;\n")
            << true;
        QTest::newRow("xml-parsed-by-the-reader")
            << "raw-xml-parse" << QByteArray("if (!FhXmlReading::parse(doc, text, &error))\n    return;\n") << false;
        QTest::newRow("contents-margins-are-no-parse")
            << "raw-xml-parse" << QByteArray("layout->setContentsMargins(0, 0, 0, 0);\n") << false;
        QTest::newRow("xml-parse-in-a-comment")
            << "raw-xml-parse" << QByteArray("// once doc.setContent(text), now the reader\n") << false;
        QTest::newRow("xml-written-raw") << "raw-xml-write"
                                         << QByteArray("return header + document.toByteArray(2);\n") << true;
        QTest::newRow("xml-written-raw-as-text")
            << "raw-xml-write" << QByteArray("QApplication::clipboard()->setText(doc.toString(2));\n") << true;
        QTest::newRow("xml-written-raw-unindented") << "raw-xml-write" << QByteArray("m_text = xml->toString(-1);\n") << true;
        QTest::newRow("xml-saved-raw-to-a-stream") << "raw-xml-write" << QByteArray("m_node.save(stream, 2);\n") << true;
        QTest::newRow("xml-writer-taken-by-address")
            << "raw-xml-write" << QByteArray("auto write = &QDomDocument::toByteArray;\n") << true;
        QTest::newRow("xml-written-by-the-writer")
            << "raw-xml-write" << QByteArray("return FhXmlWriting::toUtf8(document, 2, &report);\n") << false;
        QTest::newRow("hex-number-is-no-xml")
            << "raw-xml-write" << QByteArray("const QString hex = QString::number(value, 16);\nid.toString(16);\n") << false;
        QTest::newRow("variant-text-is-no-xml") << "raw-xml-write" << QByteArray("const QString s = v.toString();\n") << false;
        QTest::newRow("picture-save-is-no-xml")
            << "raw-xml-write" << QByteArray("preview.save(&buffer, \"JPEG\", 90);\n") << false;
        // The skin component package's suffix, a word of its own.
        QTest::newRow("component-suffix-compared")
            << "skin-component-suffix" << QByteArray("if (suffix == QLatin1String(\"fhskc\"))\n") << true;
        QTest::newRow("component-suffix-in-a-pattern")
            << "skin-component-suffix" << QByteArray("const QStringList patterns{QStringLiteral(\"*.fhskc*\")};\n") << true;
        QTest::newRow("component-suffix-in-a-made-name")
            << "skin-component-suffix" << QByteArray("name = QStringLiteral(\"%1-%2.fhskc\").arg(base).arg(n);\n") << true;
        QTest::newRow("component-suffix-in-capitals")
            << "skin-component-suffix" << QByteArray("if (name.endsWith(QLatin1String(\".FHSKC\")))\n") << true;
        QTest::newRow("component-suffix-asked-for")
            << "skin-component-suffix"
            << QByteArray("if (suffix == QLatin1String(HlvProjectFile::skinComponentSuffix))\n") << false;
        QTest::newRow("skin-suffix-is-another-word")
            << "skin-component-suffix" << QByteArray("name += QStringLiteral(\".fhsk\");\n") << false;
        QTest::newRow("component-suffix-in-a-comment")
            << "skin-component-suffix" << QByteArray("// a dropped \"button.fhskc\" joins the category\n") << false;
        // A method named by a string: every spelling of the call, and the
        // typed calls beside them.
        QTest::newRow("invoked-by-name") << "method-by-name" << QByteArray("QMetaObject::invokeMethod(w, \"x\");\n") << true;
        QTest::newRow("invoked-by-name-queued")
            << "method-by-name" << QByteArray("QMetaObject::invokeMethod(files, \"accept\", Qt::QueuedConnection);\n") << true;
        QTest::newRow("invoked-by-name-with-an-argument")
            << "method-by-name"
            << QByteArray("QMetaObject::invokeMethod(&p, \"openPropertiesHeader\", Q_ARG(FhCollapseHeader *, h));\n") << true;
        QTest::newRow("invoked-by-name-for-a-value")
            << "method-by-name"
            << QByteArray("ok = QMetaObject::invokeMethod(&node, \"value\", Q_RETURN_ARG(QString, r), Q_ARG(QString, k));\n")
            << true;
        QTest::newRow("invoked-by-name-over-lines")
            << "method-by-name"
            << QByteArray("QMetaObject::invokeMethod(\n    w->viewer,\n    \"receiveTitleFromWebpage\", Q_ARG(QString, t));\n")
            << true;
        QTest::newRow("invoked-by-name-on-what-a-call-returns")
            << "method-by-name" << QByteArray("QVERIFY(QMetaObject::invokeMethod(panel()->previewLabel(), \"emitDetach\"));\n")
            << true;
        QTest::newRow("slot-by-macro-in-a-single-shot")
            << "method-by-name" << QByteArray("QTimer::singleShot(0, obj, SLOT(x()));\n") << true;
        QTest::newRow("connected-by-macros")
            << "method-by-name" << QByteArray("connect(a, SIGNAL(b()), c, SLOT(d()));\n") << true;
        QTest::newRow("signal-by-macro-cut")
            << "method-by-name" << QByteArray("disconnect(a, SIGNAL (b(int)), nullptr, nullptr);\n") << true;
        QTest::newRow("invoked-by-pointer")
            << "method-by-name" << QByteArray("QMetaObject::invokeMethod(files, &QDialog::accept, Qt::QueuedConnection);\n")
            << false;
        QTest::newRow("invoked-as-a-functor")
            << "method-by-name"
            << QByteArray("QMetaObject::invokeMethod(\n    project, [project] { emit project->showErrorMessage(tr(\"a, b\"), false); },\n"
                          "    Qt::QueuedConnection);\n")
            << false;
        QTest::newRow("invoked-on-a-named-child")
            << "method-by-name" << QByteArray("QMetaObject::invokeMethod(findChild<QWidget *>(\"a, b\"), &QWidget::show);\n")
            << false;
        QTest::newRow("connected-by-type") << "method-by-name" << QByteArray("connect(a, &A::b, c, &C::d);\n") << false;
        QTest::newRow("meta-method-of-a-script-surface")
            << "method-by-name"
            << QByteArray("QVERIFY(mo->method(mo->indexOfMethod(\"value(QString)\")).invoke(&node, Qt::DirectConnection));\n")
            << false;
        QTest::newRow("by-name-in-a-comment")
            << "method-by-name" << QByteArray("// once QMetaObject::invokeMethod(w, \"x\") and SLOT(x())\n") << false;
        QTest::newRow("by-name-in-a-string")
            << "method-by-name" << QByteArray("const char *row = \"connect(a, SIGNAL(b()), c, SLOT(d()))\";\n") << false;
    }
    void findsCopies()
    {
        QFETCH(QString, rule);
        QFETCH(QByteArray, content);
        QFETCH(bool, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("src/output/a.cpp"), content);
        // Some rules hold in one folder only.
        writeFile(dir.filePath("src/ui/docks/animation/a.cpp"), content);
        QVERIFY(rules().contains(rule));
        const QStringList copies = copiesOf(dir.path(), rules().value(rule));
        QVERIFY2(copies.isEmpty() != found, qPrintable(copies.join(QLatin1Char('\n'))));
    }

    // The other trees read: the tools and the player, scripts included.
    void findsCopiesOutsideSrc_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("found");
        QTest::newRow("tool-skin-id") << "hotspot-skin-id" << "tools/skinbuilder/a.cpp"
                                      << QByteArray("if (id == QLatin1String(\"ht_node\"))\n") << true;
        QTest::newRow("tool-skin-id-asked-for") << "hotspot-skin-id" << "tools/skinbuilder/a.cpp"
                                                << QByteArray("if (id == hotspotDefaultSkinId(HotspotLinkNode))\n") << false;
        QTest::newRow("player-tile-size-default") << "tile-size-number" << "resources/player/src/a.js"
                                                  << QByteArray("input.tileSize = readNumber(a.leveltilesize, 510);\n") << true;
        QTest::newRow("player-skin-id-quoted-once") << "hotspot-skin-id" << "resources/player/src/a.js"
                                                    << QByteArray("const id = 'ht_url';\n") << true;
        QTest::newRow("player-comment") << "tile-size-number" << "resources/player/src/a.js"
                                        << QByteArray("// 510 is the stored default\n") << false;
        QTest::newRow("player-number-in-a-string") << "tile-size-number" << "resources/player/src/a.js"
                                                   << QByteArray("const label = `tile 510`;\n") << false;
        QTest::newRow("player-halving") << "level-halving" << "resources/player/src/a.js"
                                        << QByteArray("while (width > tile) width = width / 2;\n") << true;
        QTest::newRow("player-test-fixture-is-no-code")
            << "hotspot-skin-id" << "resources/player/test/a.mjs" << QByteArray("const id = 'ht_node';\n") << false;
        QTest::newRow("player-array-of-halves-is-no-rounding")
            << "round-half-away" << "resources/player/src/a.js" << QByteArray("const r = top ? [0, 0.5, 0, 1] : [0, 1, 0, 0.5];\n")
            << false;
        QTest::newRow("fetched-package-is-no-code")
            << "tile-size-number" << "resources/player/node_modules/x/a.js" << QByteArray("f(510);\n") << false;
        QTest::newRow("tool-file-written") << "raw-file-write" << "tools/skinbuilder/a.cpp"
                                           << QByteArray("QFile qrc(out.filePath(name));\nif (!qrc.open(QIODevice::WriteOnly))\n"
                                                         "    return failed + 1;\n")
                                           << true;
        QTest::newRow("tool-file-written-whole") << "raw-file-write" << "tools/skinbuilder/a.cpp"
                                                 << QByteArray("return fhWriteWholeFile(path, bytes);\n") << false;
        QTest::newRow("tool-file-read") << "raw-file-write" << "tools/skinbuilder/a.cpp"
                                        << QByteArray("QFile file(icons.filePath(name));\nif (!file.open(QIODevice::ReadOnly))\n"
                                                      "    return QByteArray();\n")
                                        << false;
        QTest::newRow("tool-component-suffix")
            << "skin-component-suffix" << "tools/skinbuilder/a.cpp"
            << QByteArray("const QString path = library.filePath(QStringLiteral(\"%1/%2.fhskc\").arg(c.folder, c.name));\n")
            << true;
        QTest::newRow("player-component-suffix-in-a-template")
            << "skin-component-suffix" << "resources/player/src/a.js" << QByteArray("const file = `${name}.fhskc`;\n") << true;
        // The tests and benchmarks call as the program does.
        QTest::newRow("test-invoked-by-name") << "method-by-name" << "tests/ui/a.cpp"
                                              << QByteArray("QMetaObject::invokeMethod(m_dock, \"outputEdited\");\n") << true;
        QTest::newRow("bench-slot-by-macro") << "method-by-name" << "bench/a.cpp"
                                             << QByteArray("QTimer::singleShot(0, &app, SLOT(quit()));\n") << true;
        QTest::newRow("test-signal-emitted") << "method-by-name" << "tests/ui/a.cpp"
                                             << QByteArray("emit m_dock->skinWidget()->outputSkinEdited();\n") << false;
        // Other rules leave the tests' own fixture values alone.
        QTest::newRow("test-skin-id-is-a-fixture") << "hotspot-skin-id" << "tests/ui/a.cpp"
                                                   << QByteArray("QCOMPARE(id, QStringLiteral(\"ht_node\"));\n") << false;
    }
    void findsCopiesOutsideSrc()
    {
        QFETCH(QString, rule);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath(file), content);
        QVERIFY(rules().contains(rule));
        const QStringList copies = copiesOf(dir.path(), rules().value(rule));
        QVERIFY2(copies.isEmpty() != found, qPrintable(copies.join(QLatin1Char('\n'))));
    }

    // The tree: each rule has its owners and no other copy.
    void oneOwnerPerRule_data()
    {
        QTest::addColumn<QString>("rule");
        QStringList names = rules().keys();
        names.sort();
        for (const QString &name : std::as_const(names))
            QTest::newRow(qPrintable(name)) << name;
    }
    void oneOwnerPerRule()
    {
        QFETCH(QString, rule);
        const QStringList copies = copiesOf(QStringLiteral(HALVORA_SOURCE_DIR), rules().value(rule));
        QVERIFY2(copies.isEmpty(),
                 qPrintable(QStringLiteral("a second copy of the rule \"%1\"; ask its owner instead:\n%2")
                                .arg(rule, copies.join(QLatin1Char('\n')))));
    }
};

QTEST_GUILESS_MAIN(tst_OwnedRules)
#include "tst_ownedrules.moc"
