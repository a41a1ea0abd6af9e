// The skin document "skin.xml" and the skin file around it: reading and
// writing the settings, the element tree and the skin-wide records, the
// conversion of old documents, in-memory copies, and the ZIP file road.

#include "hlvconfigskin.h"
#include "skin.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinrecords.h"
#include "skintreewalk.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include "fhasker.h"
#include "fhxmlreading.h"

#include <QDomDocument>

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

QByteArray Skin::toXml(SkinZipArchive *archive)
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
    return QByteArray(SkinFileTexts::documentHeader) + document.toByteArray(2);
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
    const QByteArray document = toXml(&archive);
    archive.addFile(document, QString::fromLatin1(SkinFileTexts::documentEntry));
    if (rememberPath)
        filePath = path;
    return archive.write(path);
}
