// The folders of src/ are layers in the order the top CMakeLists.txt builds
// them (HALVORA_SUBSYSTEMS): a file may include headers of its own folder's
// library and of the folders listed before it, never of one listed after.
// Includes are bare names resolved through the libraries' include folders,
// so the check resolves them the same way: relative to the file first, then
// by the header's name anywhere under src/ (header names are unique).
// It also holds every class and struct name to one definition: two defined
// with one qualified name outside an anonymous namespace share their inline
// members' symbols, and the linker keeps one of them for both.
#include "sourcescan.h"

#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

using SourceScan::writeFile;

// What checkLayers() found. Upward includes are kept apart from problems, so a test can expect one
// and rule out the other; problems also takes classes defined twice and files in no listed folder.
struct LayerReport
{
    // The index in this list is the layer's rank: a larger index may include a smaller one, not
    // the reverse.
    QStringList layers;                 // HALVORA_SUBSYSTEMS, bottom up
    QStringList upIncludes;             // "file: #include "x.h" (layer a -> layer b)"
    // A set, so three files of low/ that include headers of high/ give three entries in upIncludes
    // but one arrow here.
    QSet<QPair<QString, QString>> upArrows; // distinct (lower folder, higher folder)
    QStringList problems;               // duplicate header names, unreadable list
};

// Reads the folder names from the set() call, so "set(HALVORA_SUBSYSTEMS\n  low high low/sub)"
// gives low, high, low/sub. An unreadable file or a missing call gives an empty list, which
// checkLayers() reports. The capture ends at the first closing parenthesis and each word in it
// counts as a folder.
QStringList subsystemOrder(const QString &topCMakeLists)
{
    QFile f(topCMakeLists);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    const QRegularExpression re(QStringLiteral("set\\(HALVORA_SUBSYSTEMS([^)]*)\\)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    return m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The layer a file belongs to: the longest listed folder its path starts with.
int layerOf(const QStringList &layers, const QString &relativePath)
{
    // Stays -1 when no listed folder holds the file; callers test for a negative result before
    // they use it as an index.
    int best = -1;
    int bestLength = -1;
    for (int i = 0; i < layers.size(); ++i) {
        const QString &folder = layers.at(i);
        // The added slash stops low from claiming lower/x.h. With low, high, low/sub the path
        // low/sub/w2.cpp matches index 0 and then index 2, and the longer folder wins whatever the
        // order of the list.
        if (relativePath.startsWith(folder + QLatin1Char('/')) && folder.size() > bestLength) {
            best = i;
            bestLength = folder.size();
        }
    }
    return best;
}

// Turns a rank back into a name for messages. Besides the real indexes it takes -1 for no layer
// and layers.size(), the rank checkLayers() gives to a main.cpp.
QString folderOf(const QStringList &layers, int layer)
{
    if (layer < 0)
        return QStringLiteral("(no layer)");
    return layer < layers.size() ? layers.at(layer) : QStringLiteral("(program)");
}

// The code of a C++ file without comments, the contents of string and
// character literals, and preprocessor lines, so braces and keywords left
// are the code's own.
QString codeOf(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    // True until something other than white space is seen on the line, since a # opens a directive
    // only as the first such character. It starts true for a directive at the very start of the
    // text.
    bool lineStart = true;
    while (i < n) {
        const QChar c = text.at(i);
        if (lineStart && c == QLatin1Char('#')) {
            // A directive runs to the end of its last continued line.
            while (i < n && !(text.at(i) == QLatin1Char('\n') && text.at(i - 1) != QLatin1Char('\\')))
                ++i;
            // The newline itself is not consumed: the next round copies it, and lineStart is still
            // true for a directive on the following line.
            continue;
        }
        if (c == QLatin1Char('\n'))
            lineStart = true;
        else if (!c.isSpace())
            lineStart = false;
        // Comments are looked for before quotes, so an apostrophe in a comment does not open a
        // literal.
        if (text.mid(i, 2) == QLatin1String("//")) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out += QLatin1Char(' ');
            continue;
        }
        // A raw string has to be taken before the plain quote below, because it may hold quotes
        // and backslashes that do not end or escape anything.
        if (c == QLatin1Char('R') && text.mid(i + 1, 1) == QLatin1String("\"")) {
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            if (open > 0) {
                // The text between the quote and the parenthesis is the delimiter and must come
                // back at the end: R"x(a)x" closes at )x", and with no delimiter at )".
                const QString close = QLatin1Char(')') + text.mid(i + 2, open - i - 2).toString() + QLatin1Char('"');
                const qsizetype end = text.indexOf(close, open);
                i = end < 0 ? n : end + close.size();
                out += QLatin1String("\"\"");
                continue;
            }
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote inside a number (1'000) separates digits.
            qsizetype start = i;
            // Walks back to the start of the word before the quote. For 1'000 that word starts
            // with the digit 1, so the quote is dropped and the digits run on as 1000; for L'a' it
            // starts with a letter and the quote opens a character literal.
            while (start > 0 && (text.at(start - 1).isLetterOrNumber() || text.at(start - 1) == QLatin1Char('.')))
                --start;
            if (c == QLatin1Char('\'') && start < i && text.at(start).isDigit()) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            // A backslash skips the character after it, so \" does not end the literal. A newline
            // does end it, which keeps a stray quote from eating the lines below.
            while (j < n && text.at(j) != c && text.at(j) != QLatin1Char('\n'))
                j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
            // An empty pair of quotes stays in place of the literal. classDefinitions() depends on
            // it: extern "C" arrives there as extern "".
            out += c;
            out += c;
            i = j + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Every class, struct and union defined at namespace or class scope outside
// an anonymous namespace, by qualified name, with the files that define it
// (local classes and template specialisations left out).
QMap<QString, QStringList> classDefinitions(const QString &srcRoot)
{
    // Matches the text before an opening brace, through to its end. Attributes, alignas and
    // upper-case macros such as Q_DECL_HIDDEN may precede the name (group 1); template arguments
    // after it (group 2) mark a specialisation. A single colon starts a base list, and the
    // look-ahead refuses a double one. Since the match must reach the end, a function returning
    // struct M is not taken for a definition.
    static const QRegularExpression classHead(
        QStringLiteral("\\b(?:class|struct|union)\\s+(?:\\[\\[.*?\\]\\]\\s*)?(?:alignas\\s*\\([^)]*\\)\\s*)?"
                       "(?:[A-Z][A-Z0-9_]+\\s+)*(\\w+)\\s*(<.*>)?\\s*(?:final\\s*)?(?::(?!:)[^{]*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    // An empty name after namespace means an anonymous one; a::b is captured whole.
    static const QRegularExpression namespaceHead(QStringLiteral("\\bnamespace\\s*([\\w:]*)\\s*$"));
    static const QRegularExpression externHead(QStringLiteral("\\bextern\\s*\"\"\\s*$"));
    // Tells enum class M from class M: classHead matches both, so the text left of its match is
    // tested for enum.
    static const QRegularExpression enumBefore(QStringLiteral("\\benum\\s*$"));
    // Other stands for the remaining braces, such as function bodies, enums and initialisers.
    // Whatever is nested in an Other or Anonymous scope is left out of the result.
    enum Kind { Namespace, Anonymous, Class, Other };
    struct Scope
    {
        Kind kind;
        QString name;
    };
    // Keyed by qualified name and sorted by it, so the reports built from it come in a stable
    // order.
    QMap<QString, QStringList> files;
    const QDir src(srcRoot);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString code = codeOf(QString::fromUtf8(f.readAll()));
        // One entry for each brace open at this point, outermost first. Names, nesting and linkage
        // are all read from this stack, without parsing the language any further.
        QList<Scope> scopes;
        // Where the text since the last semicolon or brace starts. At an opening brace that text
        // is the head that says what the brace opens.
        qsizetype headStart = 0;
        for (qsizetype i = 0; i < code.size(); ++i) {
            const QChar c = code.at(i);
            if (c == QLatin1Char(';') || c == QLatin1Char('}')) {
                // A closing brace with nothing open is ignored, so unbalanced text cannot empty
                // the list twice.
                if (c == QLatin1Char('}') && !scopes.isEmpty())
                    scopes.removeLast();
                headStart = i + 1;
                continue;
            }
            if (c != QLatin1Char('{'))
                continue;
            // The head may begin with something else, as in "public: struct P" or a macro call
            // without a semicolon. The expressions are tied to its end and not to its start, so
            // these are still recognised.
            const QString head = code.mid(headStart, i - headStart).trimmed();
            headStart = i + 1;
            Scope scope{Other, {}};
            const QRegularExpressionMatch ns = namespaceHead.match(head);
            const QRegularExpressionMatch cls = classHead.match(head);
            if (ns.hasMatch())
                scope = ns.captured(1).isEmpty() ? Scope{Anonymous, {}} : Scope{Namespace, ns.captured(1)};
            else if (externHead.match(head).hasMatch())
                scope = Scope{Namespace, {}};
            else if (cls.hasMatch() && !enumBefore.match(head.left(cls.capturedStart())).hasMatch())
                scope = Scope{Class, cls.captured(1)};
            // True at file scope as well, where the stack is empty. In "namespace { namespace d {
            // struct M" the outer Anonymous scope makes it false, although the nearest scope is a
            // named one.
            const bool linked = std::all_of(scopes.cbegin(), scopes.cend(),
                                            [](const Scope &s) { return s.kind == Namespace || s.kind == Class; });
            // A specialisation such as H<int> is skipped, while the primary template H is counted
            // under its plain name.
            if (scope.kind == Class && cls.captured(2).isEmpty() && linked) {
                QStringList qualified;
                for (const Scope &s : std::as_const(scopes))
                    if (!s.name.isEmpty())
                        qualified << s.name;
                qualified << scope.name;
                // Names are joined from the outside in, so P within O gives O::P. An extern "C"
                // block has an empty name and adds nothing to it.
                QStringList &where = files[qualified.join(QStringLiteral("::"))];
                const QString rel = src.relativeFilePath(path);
                // A file is listed once however often it defines the name. Directives are gone by
                // now, so both branches of an #if are seen and would otherwise look like a clash.
                if (!where.contains(rel))
                    where << rel;
            }
            // Pushed for every brace, even one of kind Other, so that each closing brace removes
            // its own partner. It comes after the check above, as a scope does not enclose itself.
            scopes << scope;
        }
    }
    return files;
}

// Turns the names with more than one defining file into messages. The files are sorted because the
// directory walk has no fixed order, and classDefinedTwiceIsReported() compares the whole text.
QStringList definedTwice(const QString &srcRoot)
{
    QStringList problems;
    const QMap<QString, QStringList> files = classDefinitions(srcRoot);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.value().size() > 1) {
            QStringList where = it.value();
            where.sort();
            problems << QStringLiteral("%1 is defined in %2: rename one or move it into an anonymous namespace")
                            .arg(it.key(), where.join(QStringLiteral(" and ")));
        }
    }
    return problems;
}

// Works in two passes over src/: the first collects the files and maps header names to paths, the
// second resolves the includes. The map has to be complete first, as a file may include a header
// the walk reaches later.
LayerReport checkLayers(const QString &root)
{
    LayerReport report;
    report.layers = subsystemOrder(root + QStringLiteral("/CMakeLists.txt"));
    // Without the order each file would be reported as lying in no listed folder, so the one real
    // cause is reported and the check ends.
    if (report.layers.isEmpty()) {
        report.problems << QStringLiteral("no HALVORA_SUBSYSTEMS list in %1/CMakeLists.txt").arg(root);
        return report;
    }
    const QDir src(root + QStringLiteral("/src"));
    QStringList files;
    QHash<QString, QString> headerByName;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = src.relativeFilePath(it.next());
        files << rel;
        if (rel.endsWith(QLatin1String(".h"))) {
            const QString name = QFileInfo(rel).fileName();
            // Asked before the insert, which replaces the earlier path. A bare name could then
            // resolve to either layer, hence a problem and not just a choice.
            if (headerByName.contains(name))
                report.problems << QStringLiteral("two headers named %1: %2 and %3").arg(name, headerByName.value(name), rel);
            headerByName.insert(name, rel);
        }
    }
    // Gives the upward includes a stable order in the report.
    files.sort();
    report.problems << definedTwice(src.path());
    // Runs on the raw text, because codeOf() drops directives. It takes quoted names with any
    // spacing around the #, and skips angle brackets; includes inside an #if count like the
    // others.
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                     QRegularExpression::MultilineOption);
    for (const QString &rel : std::as_const(files)) {
        // A program's entry joins everything it links: the top of every layer.
        const bool entry = QFileInfo(rel).fileName() == QLatin1String("main.cpp");
        // The rank layers.size() is one above the last index: with three layers a main.cpp gets 3
        // while its targets reach 2 at most, so none of its includes runs up.
        const int from = entry ? int(report.layers.size()) : layerOf(report.layers, rel);
        // Reported once and then left, since without a rank its includes have nothing to be
        // compared with.
        if (from < 0) {
            report.problems << QStringLiteral("%1 lies in no listed folder: list its folder or move it into one").arg(rel);
            continue;
        }
        QFile f(src.filePath(rel));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto m = include.globalMatch(text);
        while (m.hasNext()) {
            const QString written = m.next().captured(1);
            QString target;
            // Paths are relative to src/: "../high/h.h" written in low/l2.cpp becomes
            // low/../high/h.h and is cleaned to high/h.h. A file found this way wins over the
            // lookup by name, as it does for the compiler.
            const QString beside = QDir::cleanPath(QFileInfo(rel).path() + QLatin1Char('/') + written);
            if (QFileInfo::exists(src.filePath(beside)))
                target = beside;
            else
                target = headerByName.value(QFileInfo(written).fileName());
            if (target.isEmpty())
                continue; // generated (ui_*.h, moc) or outside src/
            const int to = layerOf(report.layers, target);
            // Equal ranks are the file's own folder. A header in no listed folder has rank -1 and
            // passes here; the header is reported when its own turn comes.
            if (to > from) {
                report.upIncludes << QStringLiteral("%1: #include \"%2\" (%3 -> %4)")
                                         .arg(rel, written, folderOf(report.layers, from), folderOf(report.layers, to));
                // Folders, not files, so repeated includes between the same two layers fold into
                // one arrow.
                report.upArrows.insert({folderOf(report.layers, from), folderOf(report.layers, to)});
            }
        }
    }
    return report;
}

// Each layer's library and the libraries it links, as its CMakeLists.txt
// names them in halvora_add_library().
struct Libraries
{
    QHash<QString, QString> ofLayer;     // layer folder -> library
    QHash<QString, QStringList> links;   // library -> libraries it links
    // The library and every library it reaches through its links.
    QSet<QString> reachedFrom(const QString &library) const
    {
        // Starts with the library itself, so a resource in the user's own library counts as
        // reached. With high linking low and low linking base, the result for high holds all
        // three.
        QSet<QString> seen{library};
        QStringList open{library};
        while (!open.isEmpty()) {
            // The range expression is evaluated once, so one library leaves the list for each
            // round of the outer loop, and adding to the list in the body does not disturb the
            // iteration. A library with no entry in links adds nothing.
            for (const QString &next : links.value(open.takeLast())) {
                // Following each library once keeps a circle of links from looping forever.
                if (!seen.contains(next)) {
                    seen.insert(next);
                    open << next;
                }
            }
        }
        return seen;
    }
};

// Reads the first halvora_add_library() call in the CMakeLists.txt of each layer. A layer without
// the file or the call gets no entry in ofLayer, and checkResources() then skips its sources.
Libraries librariesOf(const QString &root, const QStringList &layers)
{
    static const QRegularExpression call(QStringLiteral("halvora_add_library\\(\\s*(\\w+)([^)]*)\\)"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    Libraries libraries;
    for (const QString &layer : layers) {
        QFile f(root + QStringLiteral("/src/") + layer + QStringLiteral("/CMakeLists.txt"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpressionMatch m = call.match(QString::fromUtf8(f.readAll()));
        if (!m.hasMatch())
            continue;
        libraries.ofLayer.insert(layer, m.captured(1));
        bool linking = false;
        QStringList links;
        // The arguments are a flat list in which a keyword sets the meaning of the words after it.
        // "halvora_low LINK halvora_base Qt6::Gui" gives halvora_base alone: the prefix leaves out
        // Qt's libraries, and words before LINK, such as HEADLESS, are passed over.
        for (const QString &word : m.captured(2).split(space, Qt::SkipEmptyParts)) {
            if (word == QLatin1String("LINK") || word == QLatin1String("PRIVATE_LINK"))
                linking = true;
            else if (word == QLatin1String("DIRS") || word == QLatin1String("EXCLUDE"))
                linking = false;
            else if (linking && word.startsWith(QLatin1String("halvora_")))
                links << word;
        }
        libraries.links.insert(m.captured(1), links);
    }
    return libraries;
}

// Every resource is declared by one .qrc, of a library that every file
// naming it links: a picture held by a library the user does not link is
// blank wherever that library is missing (the user's own tests, the
// console), and a name declared twice shows whichever picture registered
// first.
QStringList checkResources(const QString &root)
{
    // Gathers the links between libraries, then the paths each .qrc declares, then looks for those
    // paths in the sources. The order matters: a use can be judged only when all holders are
    // known.
    QStringList problems;
    const QStringList layers = subsystemOrder(root + QStringLiteral("/CMakeLists.txt"));
    const QDir src(root + QStringLiteral("/src"));
    const Libraries libraries = librariesOf(root, layers);
    // Both maps use the path with one leading slash and without the colon, as in /images/a.png.
    QMap<QString, QStringList> declaredIn; // resource path -> .qrc files
    QMap<QString, QStringList> heldBy;     // resource path -> libraries
    QDirIterator qrcs(src.path(), {QStringLiteral("*.qrc")}, QDir::Files, QDirIterator::Subdirectories);
    while (qrcs.hasNext()) {
        const QString rel = src.relativeFilePath(qrcs.next());
        QFile f(src.filePath(rel));
        if (!f.open(QIODevice::ReadOnly)) {
            problems << QStringLiteral("cannot read %1").arg(rel);
            continue;
        }
        QXmlStreamReader xml(&f);
        // Carried from a qresource element to the file elements inside it; a qresource without a
        // prefix resets it to empty.
        QString prefix;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("qresource")) {
                prefix = xml.attributes().value(QLatin1String("prefix")).toString();
            } else if (xml.name() == QLatin1String("file")) {
                // Read before readElementText(), which moves the reader on to the end of the
                // element, where the attributes are gone.
                const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                const QString file = xml.readElementText().trimmed();
                QString path = prefix + QLatin1Char('/') + (alias.isEmpty() ? file : alias);
                // Splitting and joining folds repeated slashes, so prefix "/" with file a.png
                // gives /a.png and not //a.png. Lookups by text depend on this one form.
                path = QLatin1Char('/') + path.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
                // Repeats are kept, so a path declared twice within one .qrc is reported as well.
                declaredIn[path] << rel;
                const int layer = layerOf(layers, rel);
                // A .qrc outside the listed folders is entered in declaredIn alone. One in a layer
                // without a known library is held by an empty name, which no set of reached
                // libraries contains.
                if (layer >= 0)
                    heldBy[path] << libraries.ofLayer.value(layers.at(layer));
            }
        }
    }
    for (auto it = declaredIn.cbegin(); it != declaredIn.cend(); ++it) {
        // Checked whether or not a source names the path.
        if (it.value().size() > 1) {
            QStringList where = it.value();
            where.sort();
            problems << QStringLiteral(":%1 is declared in %2").arg(it.key(), where.join(QStringLiteral(" and ")));
        }
    }
    // Names built with arg() are left to the program's own resource test.
    static const QRegularExpression literal(QStringLiteral("\":/+([^\"\\\\%]+)[\"\\\\]"));
    QDirIterator code(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                      QDirIterator::Subdirectories);
    QStringList files;
    while (code.hasNext())
        files << src.relativeFilePath(code.next());
    files.sort();
    for (const QString &rel : files) {
        QFile f(src.filePath(rel));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const int layer = layerOf(layers, rel);
        // A file without a known library has no set of links to be judged by.
        if (layer < 0 || !libraries.ofLayer.contains(layers.at(layer)))
            continue;
        // Includes indirect links: a picture two libraries down is there for the user just as a
        // direct one is.
        const QSet<QString> reached = libraries.reachedFrom(libraries.ofLayer.value(layers.at(layer)));
        const QString text = QString::fromUtf8(f.readAll());
        // The expression accepts one or more slashes after the colon and stops at a quote or at a
        // backslash, so an escaped quote in an HTML attribute ends the path too. A percent sign
        // prevents the match. It reads the raw text, so a quoted path in a comment counts as a
        // use.
        for (const QRegularExpressionMatch &m : literal.globalMatch(text)) {
            const QString path = QLatin1Char('/') + m.captured(1);
            // Not a path that a listed layer declares, so there is no holder to compare with.
            if (!heldBy.contains(path))
                continue;
            const QStringList holders = heldBy.value(path);
            // One reachable holder is enough. A path with several holders has already been
            // reported as declared twice.
            if (std::none_of(holders.cbegin(), holders.cend(), [&](const QString &l) { return reached.contains(l); }))
                problems << QStringLiteral("%1 names :%2, held by %3, which its library does not link")
                                .arg(rel, path, declaredIn.value(path).join(QStringLiteral(" and ")));
        }
    }
    return problems;
}

} // namespace

// Runs the checks first on small trees written to temporary folders, where the right answer is
// known, and then on the project's own sources. The last two checks of real sources use the same
// functions, so a change to a rule needs a row in the matching table.
class tst_IncludeLayers : public QObject
{
    Q_OBJECT
private slots:
    // The check itself, on a small tree: low/ is built before high/.
    void findsIncludesUpALayer_data()
    {
        // Each row adds one file to the tree that findsIncludesUpALayer() writes, and gives the
        // number of upward includes expected.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("upIncludes");
        QTest::newRow("down-is-fine") << "src/high/h2.cpp" << QByteArray("#include \"l.h\"\n") << 0;
        QTest::newRow("own-folder-is-fine") << "src/low/l2.cpp" << QByteArray("#include \"l.h\"\n") << 0;
        QTest::newRow("up-by-name") << "src/low/l2.cpp" << QByteArray("#include \"h.h\"\n") << 1;
        QTest::newRow("up-by-relative-path") << "src/low/l2.cpp" << QByteArray("#include \"../high/h.h\"\n") << 1;
        // low/sub is listed last and so ranks 2, above its parent low with 0: nesting on disk says
        // nothing about the order.
        QTest::newRow("sub-library-above-its-parent") << "src/low/l2.cpp" << QByteArray("#include \"w.h\"\n") << 1;
        QTest::newRow("parent-below-sub-library-is-fine") << "src/low/sub/w2.cpp" << QByteArray("#include \"l.h\"\n") << 0;
        QTest::newRow("system-and-generated-headers-ignored")
            << "src/low/l2.cpp" << QByteArray("#include <QWidget>\n#include \"ui_form.h\"\n") << 0;
        QTest::newRow("indented-include-counts") << "src/low/l2.cpp" << QByteArray("#if X\n  #  include \"h.h\"\n#endif\n") << 1;
        QTest::newRow("a-program-may-include-any-layer") << "src/low/main.cpp" << QByteArray("#include \"h.h\"\n") << 0;
    }
    void findsIncludesUpALayer()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, upIncludes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The list is spread over two lines to cover that spelling, and puts high between low and
        // low/sub, so a mix-up of parent and sub-folder would show.
        writeFile(dir.filePath("CMakeLists.txt"), "set(HALVORA_SUBSYSTEMS\n  low high low/sub)\n");
        writeFile(dir.filePath("src/low/l.h"), "");
        writeFile(dir.filePath("src/low/sub/w.h"), "");
        // A downward include present in each row, which must add nothing to the count.
        writeFile(dir.filePath("src/high/h.h"), "#include \"l.h\"\n");
        writeFile(dir.filePath(file), content);
        const LayerReport report = checkLayers(dir.path());
        // Checked before the count: an unrelated problem, such as a file in no layer, would make
        // the count meaningless.
        QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(QLatin1Char('\n'))));
        QCOMPARE(report.upIncludes.size(), upIncludes);
    }

    void sameHeaderNameTwiceIsReported()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("CMakeLists.txt"), "set(HALVORA_SUBSYSTEMS low high)\n");
        writeFile(dir.filePath("src/low/x.h"), "");
        writeFile(dir.filePath("src/high/x.h"), "");
        // The two headers are empty, so the shared name is the one thing there is to report.
        QCOMPARE(checkLayers(dir.path()).problems.size(), 1);
    }

    void fileOutsideEveryListedFolderIsReported()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("CMakeLists.txt"), "set(HALVORA_SUBSYSTEMS low)\n");
        writeFile(dir.filePath("src/low/x.h"), "");
        writeFile(dir.filePath("src/stray/y.cpp"), "#include \"x.h\"\n");
        const QStringList problems = checkLayers(dir.path()).problems;
        // One problem and no more: the include of x.h in the stray file is not followed.
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().startsWith(QLatin1String("stray/y.cpp")));
    }

    // One qualified name, one definition: what counts as one and what does not.
    void findsClassesDefinedTwice_data()
    {
        // Each row gives the content of two files and the names that must be found in both. The
        // names stand in sorted order, since the result comes from a QMap.
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QStringList>("definedTwice");
        // Shared by many rows as the definition of M that the other file does or does not clash
        // with.
        const QByteArray floats("struct M\n{\n    float m[9];\n};\n");
        QTest::newRow("struct-in-two-headers") << floats << QByteArray("struct M { double m[3][3]; };") << QStringList{"M"};
        QTest::newRow("class-and-struct") << floats << QByteArray("class M {};") << QStringList{"M"};
        QTest::newRow("union") << QByteArray("union U { int i; };") << QByteArray("union U { float f; };") << QStringList{"U"};
        QTest::newRow("base-list-over-lines")
            << floats << QByteArray("class Q_DECL_HIDDEN M final\n    : public A,\n      public B\n{\n};") << QStringList{"M"};
        QTest::newRow("same-named-namespace")
            << QByteArray("namespace a { struct M {}; }") << QByteArray("namespace a {\nnamespace b {}\nstruct M {};\n}") << QStringList{"a::M"};
        QTest::newRow("nested-in-one-class")
            << QByteArray("class O { public: struct P {}; };") << QByteArray("class O\n{\npublic:\n    struct P { int x = 1; };\n};") << QStringList{"O", "O::P"};
        QTest::newRow("after-a-macro-without-semicolon")
            << QByteArray("Q_MOC_INCLUDE(\"x.h\")\nclass M {};") << floats << QStringList{"M"};
        QTest::newRow("after-digit-separators") << QByteArray("const int n = 1'000;\nstruct M {};") << floats << QStringList{"M"};
        QTest::newRow("inside-extern-c") << QByteArray("extern \"C\" {\nstruct M {};\n}") << floats << QStringList{"M"};
        QTest::newRow("anonymous-namespace-is-fine") << QByteArray("namespace {\nstruct M {};\n} // namespace\n") << floats << QStringList{};
        QTest::newRow("inside-an-anonymous-namespace-is-fine")
            << QByteArray("namespace {\nnamespace d {\nstruct M {};\n}\n}") << QByteArray("namespace d { struct M {}; }") << QStringList{};
        QTest::newRow("different-namespaces-are-fine")
            << QByteArray("namespace a { struct M {}; }") << QByteArray("namespace b { struct M {}; }") << QStringList{};
        QTest::newRow("nested-in-different-classes-is-fine")
            << QByteArray("class A { struct P {}; };") << QByteArray("class B { struct P {}; };") << QStringList{};
        QTest::newRow("local-class-is-fine") << QByteArray("void f()\n{\n    struct M { int x; };\n}") << floats << QStringList{};
        QTest::newRow("forward-declaration-is-fine") << QByteArray("struct M;\nclass N;\nM *f(struct N *n);") << floats << QStringList{};
        QTest::newRow("enum-class-is-fine") << QByteArray("enum class M : int { A, B };") << floats << QStringList{};
        QTest::newRow("specialisations-are-fine")
            << QByteArray("template <> struct H<int> {};\ntemplate <class T> struct H<T *> {};") << QByteArray("template <class T> struct H {};") << QStringList{};
        // Each spelling of struct M here is one that codeOf() has to remove: both kinds of
        // comment, a string, a macro body and a raw string.
        QTest::newRow("comments-strings-and-directives-are-fine")
            << QByteArray("// struct M {};\n/* struct M {}; */\nconst char *s = \"struct M {};\";\n#define X struct M {};\nconst char *r = R\"(struct M {})\";")
            << floats << QStringList{};
    }
    void findsClassesDefinedTwice()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QStringList, definedTwice);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("src/low/first.h"), first);
        writeFile(dir.filePath("src/high/second.cpp"), second);
        QStringList found;
        // Called directly, so no CMakeLists.txt is needed and the layers play no part.
        const QMap<QString, QStringList> files = classDefinitions(dir.filePath("src"));
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (it.value().size() > 1)
                found << it.key();
        QCOMPARE(found, definedTwice);
    }

    void classDefinedTwiceIsReported()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("CMakeLists.txt"), "set(HALVORA_SUBSYSTEMS low high)\n");
        writeFile(dir.filePath("src/low/a.h"), "struct M { float m[9]; };\n");
        writeFile(dir.filePath("src/high/b.h"), "struct M { double m[3][3]; };\n");
        const QStringList problems = checkLayers(dir.path()).problems;
        // Goes through checkLayers() to show that the class check is wired into it. The files
        // appear sorted, high before low, although low/ was written first.
        QCOMPARE(problems, QStringList{"M is defined in high/b.h and low/a.h: rename one or move it into an anonymous namespace"});
    }

    // The resource check on a small tree: high links low, low links base, side is linked by none.
    void findsResourcesDeclaredAboveOrTwice_data()
    {
        // Each row places one .qrc and one source that names its picture, and gives the number of
        // problems expected.
        QTest::addColumn<QString>("qrcFile");
        QTest::addColumn<QByteArray>("qrc");
        QTest::addColumn<QString>("userFile");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<int>("problems");
        // The prefix and the alias make up the path /images/a.png; the picture itself need not
        // exist, as the check reads declarations alone.
        const QByteArray icon("<RCC><qresource prefix=\"/images\"><file alias=\"a.png\">a.png</file></qresource></RCC>");
        const QByteArray use("QIcon(QStringLiteral(\":/images/a.png\"));\n");
        QTest::newRow("declared-in-the-users-library") << "src/low/l.qrc" << icon << "src/low/l.cpp" << use << 0;
        QTest::newRow("declared-in-a-library-it-links") << "src/low/l.qrc" << icon << "src/high/h.cpp" << use << 0;
        QTest::newRow("declared-two-links-down") << "src/base/b.qrc" << icon << "src/high/h.cpp" << use << 0;
        QTest::newRow("declared-above-its-user") << "src/high/h.qrc" << icon << "src/low/l.cpp" << use << 1;
        // side comes before high in the build order but high does not link it, so the order of
        // layers alone does not make a resource reachable.
        QTest::newRow("declared-below-but-not-linked") << "src/side/s.qrc" << icon << "src/high/h.cpp" << use << 1;
        QTest::newRow("named-with-two-slashes") << "src/high/h.qrc" << icon << "src/low/l.cpp"
                                               << QByteArray("QIcon(\"://images/a.png\");\n") << 1;
        QTest::newRow("named-in-an-html-attribute")
            << "src/high/h.qrc" << icon << "src/low/l.cpp" << QByteArray("s = \"<img src=\\\":/images/a.png\\\">\";\n") << 1;
        QTest::newRow("built-with-arg-is-left-out")
            << "src/high/h.qrc" << icon << "src/low/l.cpp" << QByteArray("QIcon(QStringLiteral(\":/images/%1.png\").arg(n));\n") << 0;
        // The user file is empty, so the one problem can come only from the double declaration.
        QTest::newRow("declared-twice") << "src/high/h.qrc" << icon << "src/low/l.cpp" << QByteArray() << 1;
    }
    void findsResourcesDeclaredAboveOrTwice()
    {
        QFETCH(QString, qrcFile);
        QFETCH(QByteArray, qrc);
        QFETCH(QString, userFile);
        QFETCH(QByteArray, user);
        QFETCH(int, problems);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The order serves to map files to layers here; reachability comes from the LINK words
        // below.
        writeFile(dir.filePath("CMakeLists.txt"), "set(HALVORA_SUBSYSTEMS base side low high)\n");
        // These four files vary the spelling on purpose: a flag before LINK, a line break before
        // it, PRIVATE_LINK, and Qt libraries among the project's own.
        writeFile(dir.filePath("src/base/CMakeLists.txt"), "halvora_add_library(halvora_base HEADLESS LINK Qt6::Core)\n");
        writeFile(dir.filePath("src/side/CMakeLists.txt"), "halvora_add_library(halvora_side LINK halvora_base)\n");
        writeFile(dir.filePath("src/low/CMakeLists.txt"), "halvora_add_library(halvora_low\n  LINK halvora_base Qt6::Gui)\n");
        writeFile(dir.filePath("src/high/CMakeLists.txt"), "halvora_add_library(halvora_high PRIVATE_LINK halvora_low)\n");
        writeFile(dir.filePath(qrcFile), qrc);
        // Tied to the row's name: if the row is renamed without this line, the second .qrc is not
        // written and the row finds nothing.
        if (QByteArray(QTest::currentDataTag()) == "declared-twice")
            writeFile(dir.filePath("src/low/l.qrc"), qrc);
        writeFile(dir.filePath(userFile), user);
        const QStringList found = checkResources(dir.path());
        QVERIFY2(found.size() == problems, qPrintable(found.join(QLatin1Char('\n'))));
    }

    void resourcesLiveOnceWhereTheirUsersLinkThem()
    {
        // HALVORA_SOURCE_DIR has to expand to a string literal, as QStringLiteral() accepts
        // nothing else.
        const QStringList problems = checkResources(QStringLiteral(HALVORA_SOURCE_DIR));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void sourcesIncludeOnlyTheirOwnAndLowerLayers()
    {
        const LayerReport report = checkLayers(QStringLiteral(HALVORA_SOURCE_DIR));
        // A failed QVERIFY2 leaves the slot, so these problems have to be cleared before the
        // upward includes below are judged.
        QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(QLatin1Char('\n'))));
        QStringList arrows;
        for (const auto &a : report.upArrows)
            arrows << a.first + QStringLiteral(" -> ") + a.second;
        // The arrows come from a QSet, which has no fixed order; sorting keeps the message the
        // same from run to run.
        arrows.sort();
        QVERIFY2(report.upIncludes.isEmpty(),
                 qPrintable(QStringLiteral("%1 includes run up a layer, %2 folder arrows:\n  %3\nincludes:\n  %4")
                                .arg(report.upIncludes.size())
                                .arg(arrows.size())
                                .arg(arrows.join(QStringLiteral("\n  ")), report.upIncludes.join(QStringLiteral("\n  ")))));
    }
};

QTEST_GUILESS_MAIN(tst_IncludeLayers)
#include "tst_includelayers.moc"
