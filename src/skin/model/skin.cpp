#include "skin.h"

#include "fhasker.h"
#include "fhsettingkeys.h"
#include "fhxmlreading.h"
#include "fhxmlwriting.h"
#include "hlvconfigskin.h"
#include "hlvconfigskinsound.h"
#include "skinelementaction.h"
#include "skinelementcode.h"
#include "skinelementimage.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementrectangle.h"
#include "skinelementvideo.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinlocalfile.h"
#include "skinsound.h"
#include "skintreewalk.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QDomDocument>
#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

using SkinTreeWalk::breadthFirstBelow;

Skin::Skin(QSharedPointer<QObject> owner)
    : owner(owner)
{
}

Skin::~Skin()
{
    root.reset();
    deleteRecords();
}

void Skin::reset()
{
    const SkinSPtr me = selfRef.toStrongRef();
    if (!me)
        return;
    grid = 1;
    width = 640;
    height = 480;
    const SkinElementSPtr newRoot(new SkinElement(me));
    newRoot->setSelfPointer(newRoot);
    root = newRoot;
    deleteRecords();
    embeddedStylesheet = defaultStylesheet();
}

void Skin::deleteRecords()
{
    qDeleteAll(sounds);
    sounds.clear();
    qDeleteAll(variables);
    variables.clear();
    qDeleteAll(externalFiles);
    externalFiles.clear();
    qDeleteAll(localFiles);
    localFiles.clear();
    qDeleteAll(externalizedColors);
    externalizedColors.clear();
}

QString Skin::defaultStylesheet()
{
    return QStringLiteral(".fhskin {\n"
                          "  font-family: Verdana, Arial, Helvetica, sans-serif;\n"
                          "  font-size: 14px;\n"
                          "  line-height: normal;\n"
                          "}\n"
                          ".fhmarkdown p,.fhmarkdown h1,.fhmarkdown  h2,.fhmarkdown h3,.fhmarkdown h4 {\n"
                          "  margin-top: 0px\n"
                          "}\n"
                          ".fhmarkdown {\n"
                          "  white-space:normal\n"
                          "}");
}

// The skin document "skin.xml" and the skin file around it: reading and
// writing the settings, the element tree and the skin-wide records, the
// conversion of old documents, in-memory copies, and the ZIP file road.

namespace {

// Whether a colour is still used by an element of the tree: some sub-colour
// that is not the master colour names an existing id.
bool colourInUse(const SkinExternalizedColor *colour, const QStringList &ids)
{
    for (const SkinExternalizedSubColor *sub : colour->subColors) {
        if (sub->colorCategory == 0)
            continue;
        for (const QString &id : sub->skinElements) {
            if (ids.contains(id))
                return true;
        }
    }
    return false;
}

// Frees the records of a list and reads it anew, one record per view; extra
// is what the record's load takes beyond its view (the archive of files).
template<class Record, class Views, class... Extra>
void replaceRecords(QList<Record *> &records, const Views &views, Extra... extra)
{
    qDeleteAll(records);
    records.clear();
    for (auto *node : views) {
        auto *record = new Record;
        record->load(node, extra...);
        records.append(record);
    }
}

} // namespace

namespace {

// How deep the document's elements nest, its root counting as 1: what the
// reader measures against FhXmlReading::maxDepth.
int documentDepth(const QDomDocument &document)
{
    int deepest = 0;
    std::vector<std::pair<QDomElement, int>> stack;
    if (const QDomElement root = document.documentElement(); !root.isNull())
        stack.emplace_back(root, 1);
    while (!stack.empty()) {
        const auto [element, depth] = stack.back();
        stack.pop_back();
        deepest = qMax(deepest, depth);
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            stack.emplace_back(child, depth + 1);
    }
    return deepest;
}

} // namespace

QByteArray Skin::toXml(SkinZipArchive *archive)
{
    return QByteArray(SkinFileTexts::documentHeader) + FhXmlWriting::toUtf8(toDocument(archive), 2);
}

QDomDocument Skin::toDocument(SkinZipArchive *archive)
{
    assignFileBaseNames();
    QDomDocument document;
    QDomElement rootElement = document.createElement(QString::fromLatin1(SkinFileTexts::documentRoot));
    document.appendChild(rootElement);
    HlvConfigSkin view(rootElement);

    view.setGrid(grid);
    view.setWidth(width);
    view.setHeight(height);
    view.setMarginLeft(marginLeft);
    view.setMarginRight(marginRight);
    view.setMarginTop(marginTop);
    view.setMarginBottom(marginBottom);
    view.setLanguage(language);
    view.setEmbeddedStylesheet(embeddedStylesheet);
    view.setSkinNotes(skinNotes);
    view.setVersion(SkinFileTexts::documentVersion);

    if (root) {
        int counter = -1; // the root writes only its children
        root->save(view.elements(), archive, counter);
    }
    for (qsizetype i = 0; i < sounds.size(); ++i)
        sounds[i]->save(view.addSound(), archive, int(i));
    for (const SkinVariable *variable : std::as_const(variables))
        variable->save(view.addVariable());
    for (const SkinExternalFile *file : std::as_const(externalFiles))
        file->save(view.addExternalFile());
    for (const SkinLocalFile *file : std::as_const(localFiles))
        file->save(view.addLocalFile(), archive);
    QStringList ids;
    if (root)
        root->collectIds(ids);
    for (const SkinExternalizedColor *colour : std::as_const(externalizedColors)) {
        if (colourInUse(colour, ids))
            colour->save(view.addExternalizedColor());
    }
    return document;
}

int Skin::fromXml(QByteArray xml, SkinZipArchive *archive)
{
    return fromXml(std::move(xml), archive, QString());
}

int Skin::fromXml(QByteArray xml, SkinZipArchive *archive, const QString &sourcePath)
{
    QString text = QString::fromUtf8(xml);
    text.remove(QChar(0));
    QDomDocument document;
    FhXmlReadError error;
    if (!FhXmlReading::parse(document, text, &error)) {
        const QString fault = error.namesLine ? SkinFileTexts::shapeError(error.message)
                                              : SkinFileTexts::parseError(error.message, error.line, error.column);
        // Kept for the writers too, which load without messages.
        loadError = sourcePath.isEmpty() ? fault : SkinFileTexts::documentError(sourcePath, fault);
        if (showMessages)
            FhAsker::critical(SkinFileTexts::loadingSkinTitle(), loadError);
        return -2;
    }
    unknownKinds.clear();
    // Whatever the root is called, it is read as the skin.
    HlvConfigSkin view(document.documentElement());
    width = view.width();
    height = view.height();
    grid = view.grid();
    marginLeft = view.marginLeft();
    marginRight = view.marginRight();
    marginTop = view.marginTop();
    marginBottom = view.marginBottom();
    language = view.language();
    embeddedStylesheet = view.embeddedStylesheet();
    skinNotes = view.skinNotes();
    // Kept as read: the element readers convert by it.
    version = view.version();

    const SkinSPtr me = selfRef.toStrongRef();
    const SkinElementSPtr newRoot(new SkinElement(me));
    newRoot->setSelfPointer(newRoot);
    root = newRoot;
    newRoot->load(view.elements(), archive);

    qDeleteAll(sounds);
    sounds.clear();
    for (HlvConfigSkinSound *node : view.sounds()) {
        auto *sound = new SkinSound(me);
        sound->id = node->id();
        sound->level = float(node->level());
        sound->loop = node->loop();
        sound->frame = node->frame();
        if (archive)
            sound->data = archive->data(node->filename());
        sounds.append(sound);
    }
    replaceRecords(variables, view.variables());
    replaceRecords(externalFiles, view.externalFiles());
    replaceRecords(localFiles, view.localFiles(), archive);
    replaceRecords(externalizedColors, view.externalizedColors());

    assignFileBaseNames();
    // Documents before version 3 measured positions differently; parents
    // are converted before their children.
    if (version < 3)
        SkinTreeWalk::breadthFirstBelow(root, [](const SkinElementSPtr &e) { migrateLegacyGeometry(e, true); });
    return 0;
}

void Skin::copyFrom(Skin &other)
{
    SkinZipArchive archive;
    const QByteArray xml = other.toXml(&archive);
    fromXml(xml, &archive);
}

int Skin::load(const QString &path, bool messages)
{
    SkinZipArchive archive;
    showMessages = messages;
    // A damaged or crafted archive is refused as a whole: a skin missing
    // some of its images would be saved back without them.
    const int read = archive.read(path);
    loadError.clear();
    // What is wrong is kept in loadError whether or not it is shown, so
    // that the writers, which load without messages, say the same.
    if (read == SkinZipArchive::Damaged || read == SkinZipArchive::Refused
        || (read == SkinZipArchive::OpenFailed && !archive.readError().isEmpty())) {
        loadError = SkinFileTexts::archiveError(path, archive.readError());
        if (showMessages)
            FhAsker::critical(SkinFileTexts::loadingSkinTitle(), loadError);
        return -5;
    }
    filePath = path;
    const QString entry = QString::fromLatin1(SkinFileTexts::documentEntry);
    if (archive.indexOf(entry) < 0) {
        // Each says what is wrong with the file itself; the XML reader would
        // only report an empty document.
        loadError = read == SkinZipArchive::OpenFailed ? SkinFileTexts::cannotOpen(path)
                  : archive.entries.isEmpty()           ? SkinFileTexts::notAnArchive(path)
                  : !archive.reachedDirectory()         ? SkinFileTexts::cutOff(path)
                                                       : SkinFileTexts::noDocument(path);
        if (showMessages)
            FhAsker::critical(SkinFileTexts::loadingSkinTitle(), loadError);
        return -2;
    }
    const int result = fromXml(archive.data(entry), &archive, path);
    if (result == 0 && showMessages && !unknownKinds.isEmpty())
        FhAsker::warning(SkinFileTexts::loadingSkinTitle(), SkinFileTexts::unknownKinds(path, unknownKinds));
    return result;
}

int Skin::save(const QString &path, bool rememberPath)
{
    SkinZipArchive archive;
    archive.compress = true;
    const QDomDocument document = toDocument(&archive);
    if (rememberPath)
        filePath = path;
    // Elements nest as deep as the user makes them, the reader takes a
    // document only so deep: what it would refuse is not written.
    if (const int depth = documentDepth(document); depth > FhXmlReading::maxDepth) {
        saveError = SkinFileTexts::notWritten(path, SkinFileTexts::nestedTooDeeply(depth, FhXmlReading::maxDepth));
        return SkinZipArchive::Refused;
    }
    FhXmlWriting::Report report;
    archive.addFile(QByteArray(SkinFileTexts::documentHeader) + FhXmlWriting::toUtf8(document, 2, &report),
                    QString::fromLatin1(SkinFileTexts::documentEntry));
    const int result = archive.write(path);
    saveError = result == SkinZipArchive::Refused ? SkinFileTexts::notWritten(path, archive.writeError()) : QString();
    saveWarning = result == SkinZipArchive::Ok ? FhXmlWriting::replacedText(report.replaced, path) : QString();
    return result;
}

// Walks, look-ups and changes of the element tree; element naming for the
// skin file and generated scripts; scope and tree-row queries; code element
// headers, cloner tag entries and the skin folders.

namespace {

// Depth first, a parent before its children, siblings from the last to the
// first: the order in which file base names are given.
template<class Visit>
void stackOrder(const SkinElementSPtr &root, bool includeRoot, Visit visit)
{
    if (!root)
        return;
    QList<SkinElementSPtr> stack;
    if (includeRoot) {
        stack.append(root);
    } else {
        for (const SkinElementSPtr &child : root->children)
            stack.append(child);
    }
    while (!stack.isEmpty()) {
        const SkinElementSPtr e = stack.takeLast();
        visit(e);
        for (const SkinElementSPtr &child : e->children)
            stack.append(child);
    }
}

} // namespace

SkinElementSPtr Skin::findElement(const SkinElement *element) const
{
    if (!root || !element)
        return {};
    if (root.data() == element)
        return root;
    SkinElementSPtr found;
    breadthFirstBelow(root, [&](const SkinElementSPtr &e) {
        if (!found && e.data() == element)
            found = e;
    });
    return found;
}

QList<SkinElementSPtr> Skin::elementsOfKind(int kind) const
{
    QList<SkinElementSPtr> result;
    stackOrder(root, true, [&](const SkinElementSPtr &e) {
        if (e->kind() == kind)
            result.append(e);
    });
    return result;
}

SkinVariable *Skin::findVariable(const QString &name) const
{
    for (SkinVariable *variable : variables) {
        if (variable->name == name)
            return variable;
    }
    return nullptr;
}

namespace {

// Names made unique in the order asked: the base itself, else the base
// followed by the first of 0, 1, 2... not taken. Each base resumes where
// its last search ended (a name taken stays taken), so ids that repeat
// thousands of times cost no more than as many different ids.
class UniqueNames
{
public:
    QString take(const QString &base)
    {
        QString name = base;
        int &next = m_next[base];
        while (m_used.contains(name))
            name = base + QString::number(next++);
        m_used.insert(name);
        return name;
    }

private:
    QSet<QString> m_used;
    QHash<QString, int> m_next;
};

} // namespace

void Skin::assignFileBaseNames()
{
    UniqueNames names;
    stackOrder(root, false,
               [&](const SkinElementSPtr &e) { e->fileBaseName = names.take(fileBaseNameFromId(e->id.toLower())); });
}

void Skin::assignCodeNames()
{
    UniqueNames names;
    breadthFirstBelow(root,
                      [&](const SkinElementSPtr &e) { e->codeName = names.take(fileBaseNameFromId(e->id.toLower())); });
}

void Skin::videoServicesUsed(bool &youTube, bool &vimeo, SkinElementSPtr only) const
{
    QStringList youTubeIds;
    QStringList vimeoIds;
    QStringList targets;
    breadthFirstBelow(root, [&](const SkinElementSPtr &e) {
        const auto *video = dynamic_cast<const SkinElementVideo *>(e.data());
        if (video && (video->videoType == 2 || video->videoType == 3) && (!only || only == e)) {
            for (const SkinElementActionSPtr &action : e->actions) {
                // Activate, deactivate and media ended need the service's events.
                if (action->actionSource == 17 || action->actionSource == 18 || action->actionSource == 21) {
                    (video->videoType == 2 ? youTube : vimeo) = true;
                    break;
                }
            }
            (video->videoType == 2 ? youTubeIds : vimeoIds).append(e->id);
        }
        for (const SkinElementActionSPtr &action : e->actions) {
            switch (action->actionType) {
            case 46: case 47: case 48: case 49: case 51: case 53: case 63: // media control actions
                targets.append(action->actionTarget);
                break;
            default:
                break;
            }
        }
    });
    for (const QString &target : std::as_const(targets)) {
        if (youTubeIds.contains(target))
            youTube = true;
        else if (vimeoIds.contains(target))
            vimeo = true;
    }
}

QSet<SkinElementSPtr> Skin::cloneTemplates() const
{
    QSet<SkinElementSPtr> result;
    // An empty reference names no template (it would otherwise find any
    // element without id and take it out of the ordinary element code).
    const auto add = [&](const SkinElementSPtr &from, const QString &id) {
        if (id.isEmpty())
            return;
        if (SkinElementSPtr found = from->resolveTargets(id, false))
            result.insert(found);
    };
    const auto visit = [&](const SkinElementSPtr &e) {
        if (const auto *marker = dynamic_cast<const SkinElementMarker *>(e.data())) {
            add(e, marker->normalCloneId);
            add(e, marker->activeCloneId);
        } else if (const auto *map = dynamic_cast<const SkinElementMap *>(e.data())) {
            add(e, map->mapMarkerCloneId);
        }
    };
    if (root) {
        visit(root);
        breadthFirstBelow(root, visit);
    }
    return result;
}

void Skin::markMarkerTemplates()
{
    if (!root)
        return;
    root->isCloneTemplate = false;
    breadthFirstBelow(root, [](const SkinElementSPtr &e) { e->isCloneTemplate = false; });
    const QSet<SkinElementSPtr> templates = cloneTemplates();
    for (const SkinElementSPtr &e : templates)
        e->isCloneTemplate = true;
}

QString Skin::codeElementStyles() const
{
    QString styles;
    for (const SkinElementSPtr &e : elementsOfKind(SkinKind::Code)) {
        const auto *code = static_cast<const SkinElementCode *>(e.data());
        if (!code->isNotInHtml5() && code->code.startsWith(QLatin1StringView("/*!")))
            styles += extractCodeStyle(code->code);
    }
    return styles.replace(QLatin1Char('\''), QLatin1Char('"')).simplified();
}

void Skin::setSize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
}

void Skin::setHeight(int newHeight)
{
    height = newHeight;
}
