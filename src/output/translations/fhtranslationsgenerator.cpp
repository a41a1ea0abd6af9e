/*
 * Collects the translatable texts of a project or a skin and writes them as a gettext template.
 * Both generate methods clear the lists, gather texts through addEntry and hand an in-memory
 * buffer to finishTemplate, which refuses or writes the file. addEntry keeps two parallel lists,
 * the texts and the contexts they were found in, so a text met in several places becomes one
 * entry. m_project decides how texts are converted: it is set for a project run and reset for a
 * skin run. The lists and m_project belong to the object, so two runs on it must not overlap.
 */
#include "fhtranslationsgenerator.h"

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhoutputskinpath.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramanode.h"
#include "fhpofile.h"
#include "fhsavefile.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "fhinputfile.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinfunctions.h"
#include "skinmodel2.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QQueue>
#include <QTextStream>

namespace {

constexpr char context[] = "FhTranslationsGenerator";

QString tr(const char *text)
{
    return QCoreApplication::translate(context, text);
}

// Skin vocabulary values the skin template looks for.
constexpr int variableTypeText = 0;
constexpr int actionSetValue = 45;
constexpr int actionSetVariableValue = 62;
constexpr int clonerSourceTable = 1;

// The names are only marked for translation here, because the map is built once and kept;
// addNodeTexts translates them at the moment of use. The map is ordered by field number, which
// fixes the order of a node's texts in the template.
const QMap<int, const char *> &nodeFieldNames()
{
    static const QMap<int, const char *> names{
        {FhPanoramaNode::FieldTitle, QT_TRANSLATE_NOOP("User Data Field", "User Data Title")},
        {FhPanoramaNode::FieldDescription, QT_TRANSLATE_NOOP("User Data Field", "User Data Description")},
        {FhPanoramaNode::FieldAuthor, QT_TRANSLATE_NOOP("User Data Field", "User Data Author")},
        {FhPanoramaNode::FieldDateTime, QT_TRANSLATE_NOOP("User Data Field", "User Data Date && Time")},
        {FhPanoramaNode::FieldCopyright, QT_TRANSLATE_NOOP("User Data Field", "User Data Copyright")},
        {FhPanoramaNode::FieldSource, QT_TRANSLATE_NOOP("User Data Field", "User Data Source")},
        {FhPanoramaNode::FieldInformation, QT_TRANSLATE_NOOP("User Data Field", "User Data Information")},
        {FhPanoramaNode::FieldComment, QT_TRANSLATE_NOOP("User Data Field", "User Data Comment")},
        {FhPanoramaNode::FieldCustomNodeId, QT_TRANSLATE_NOOP("User Data Field", "User Data Custom Node ID")},
    };
    return names;
}

// The field label of a point hotspot's link; empty for links without a text.
QString linkLabel(const FhPanoramaElementHotspot &hotspot)
{
    // The label doubles as the decision whether the link is collected at all: addElementTexts
    // leaves out the address of a hotspot whose label is empty, which is how other link types and
    // unlisted video subtypes drop out.
    switch (hotspot.linkType()) {
    case HotspotLinkUrl: return tr("URL");
    case HotspotLinkImage: return tr("Image File");
    case HotspotLinkPdf: return tr("PDF File");
    case HotspotLinkVideo:
        switch (hotspot.linkSubtype()) {
        case HotspotLinkSubtypeVideoFile: return tr("Video File");
        case HotspotLinkSubtypeVideoUrl: return tr("Video URL");
        case HotspotLinkSubtypeVideoVimeo: return tr("Vimeo ID");
        case HotspotLinkSubtypeVideoYoutube: return tr("YouTube ID");
        default: return QString();
        }
    default: return QString();
    }
}

} // namespace

// An entry with an empty msgid is the gettext header, so this has to come before the other
// entries. The doubled backslashes put a literal \n inside the quotes, as header lines need, while
// the single one ends the line of the file.
void writePotHeader(QTextStream &stream, const QString &language)
{
    stream << "#, fuzzy\n"
           << "msgid \"\"\n"
           << "msgstr \"\"\n"
           << "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    if (!language.isEmpty())
        stream << "\"X-Source-Language: " << FhPo::escapePoString(language) << "\\n\"\n";
    stream << "\n";
}

FhTranslationsGenerator::FhTranslationsGenerator() = default;

FhTranslationsGenerator::~FhTranslationsGenerator() = default;

// The single gate into the template, so callers may pass empty or repeated texts freely.
// Placeholders are numbered first: "By $(name)" becomes "By %1" and is kept, while a text that is
// nothing but one placeholder becomes "%1" and is dropped, having no words to translate.
void FhTranslationsGenerator::addEntry(const QString &entryContext, const QString &text)
{
    if (text.isEmpty())
        return;
    QString numbered = text;
    if (FhPo::numberPlaceholders(numbered))
        return;
    // The conversion comes before the search for duplicates, so two sources that differ as typed
    // but convert to the same text share one entry. Without a project, as in a skin run, the
    // static conversion does the work.
    const QString converted =
        m_project ? m_project->userTextToHtml(numbered) : FhProject::userdataToHtml(numbered, nullptr);
    // The index found here serves both lists. They must grow together, or a context would end up
    // with another text.
    const qsizetype at = m_texts.indexOf(converted);
    if (at < 0) {
        m_texts.append(converted);
        m_contexts.append(entryContext);
        return;
    }
    // Compared as whole names between the bars, so one context that is part of another's name
    // still counts as new. The same text found twice in one context is noted once.
    if (!m_contexts.at(at).split(QLatin1Char('|')).contains(entryContext))
        m_contexts[at] += QLatin1Char('|') + entryContext;
}

void FhTranslationsGenerator::writeEntries(QTextStream &stream) const
{
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        // An empty msgid would stand for the header a second time. The check in addEntry looks at
        // the text before its conversion, so the converted one is tested here.
        if (m_texts.at(i).isEmpty())
            continue;
        // A line break inside a context would end the comment and break the file.
        for (const QString &part : m_contexts.at(i).split(QLatin1Char('|'))) {
            for (const QString &line : part.split(QLatin1Char('\n')))
                stream << "#. " << line << "\n";
        }
        stream << "msgid \"" << FhPo::escapePoString(m_texts.at(i)) << "\"\n"
               << "msgstr \"\"\n"
               << "\n";
    }
}

void FhTranslationsGenerator::showTemplateCreated(const QString &path)
{
    FhAsker::information(tr("Information"),
                         tr("Translations template successfully created. Click <a href='%1'>here</a> to show "
                            "file in folder.")
                             .arg(path));
}

// Ends both kinds of run; the project flag only chooses the wording of the messages. Having no
// texts, being too large and failing to write all return false after a message, and m_templatePath
// changes only on success. The buffer must already be open for writing.
bool FhTranslationsGenerator::finishTemplate(const QString &path, QBuffer &file, const QString &language,
                                             bool project)
{
    if (m_texts.isEmpty()) {
        file.close();
        FhAsker::information(tr("Information"),
                             project ? tr("The project does not contain any translatable texts, therefore no "
                                          "translation template was created.")
                                     : tr("The skin does not contain any translatable texts, therefore no "
                                          "translation template was created."));
        return false;
    }
    {
        // The stream lives in a block of its own because it buffers: its destructor flushes the
        // rest into the buffer. Without that, the size check and the write below could see a
        // cut-off template.
        QTextStream stream(&file);
        stream.setEncoding(QStringConverter::Utf8);
        writePotHeader(stream, language);
        writeEntries(stream);
    }
    file.close();
    // A catalogue translated from the template holds every text twice: one
    // its reader would refuse is not begun.
    if (const QString why =
            FhInputFile::writeRefusal(2 * file.data().size(), FhInputFile::Kind::Catalogue);
        !why.isEmpty()) {
        // The size judged is twice the template's, so a template of 3 MB is held to the cap as if
        // it were 6 MB.
        FhAsker::warning(tr("Warning"),
                         tr("The translation template '%1' is not written: translated, %2.").arg(path, why));
        return false;
    }
    // Up to this point everything has stayed in memory, so the earlier refusals leave the file at
    // the path untouched.
    if (!fhWriteWholeFile(path, file.data())) {
        FhAsker::warning(tr("Warning"), project ? tr("Error writing to project translations template file.")
                                                : tr("Error writing to skin translations template file."));
        return false;
    }
    m_templatePath = path;
    showTemplateCreated(path);
    return true;
}

// ---- project template -----------------------------------------------------

bool FhTranslationsGenerator::generateProjectTemplate(const QSharedPointer<HlvPanoramaProject> &project)
{
    if (!project)
        return false;
    // Set before anything is collected: addEntry converts through the project, and the methods
    // called below use m_project without testing it.
    m_project = project;
    // Lists left from an earlier run on the same object would otherwise flow into this template.
    m_texts.clear();
    m_contexts.clear();
    if (project->fileName().isEmpty()) {
        FhAsker::warning(tr("Warning"), tr("You have to save the project first."));
        return false;
    }
    HlvConfigPanoramaProjectSettings *settings = project->projectSettings();
    // Stays empty when the project has no settings. That case has no message of its own and ends
    // at the general write error further down.
    const QString folder =
        settings ? project->expandFilename(settings->translationsPath(), true) : QString();
    if (settings && settings->translationsPath().trimmed().isEmpty()) {
        FhAsker::warning(tr("Warning"),
                         tr("You have to specify a folder to store the project translation files first."));
        return false;
    }
    // A missing folder is made together with its parents, and the project's signal passes the path
    // on to whoever listens.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
        emit project->translationsFolderCreated(folder);
    }
    // baseName() stops at the first dot, so a project file named tour.v2.xml gives tour.pot.
    const QString baseName = QFileInfo(project->fileName()).baseName();
    const QString path = QDir(folder).filePath(baseName + QStringLiteral(".pot"));
    // Collected first and written whole at the end: a template that cannot
    // be finished leaves the one before it.
    QBuffer file;
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        FhAsker::warning(tr("Warning"), tr("Error writing to project translations template file."));
        return false;
    }

    addProjectUserDataTexts();
    // A local list, so the master node can be appended for the loop below without changing the
    // project.
    FhPanoramaNodeList nodes = project->nodeList();
    if (const FhPanoramaNodeSPtr master = project->masterNode()) {
        nodes.append(master);
        // Adding the master's texts here puts them ahead of those of the other nodes. The loop
        // below meets the master again, and addEntry then finds text and context already present
        // and adds nothing.
        addNodeTexts(master);
        for (FhPanoramaElement *element : master->elements()) {
            auto *map = qobject_cast<FhPanoramaElementMap *>(element);
            // Floor plan titles are taken from the master node alone, and only for maps of the
            // source file type. The cast gives null for other elements, which skips them.
            if (map && map->mapType() == FloorplanSourceFile && !map->title().isEmpty())
                addEntry(tr("Floor Plan: %1 / Title").arg(map->id()), map->title());
        }
    }
    for (const FhPanoramaNodeSPtr &node : std::as_const(nodes)) {
        addNodeTexts(node);
        addElementTexts(node);
        addAnimationTexts(node);
    }
    // Looked up anew, since the pointer above lives only inside its if. The outputs hang on the
    // master node's configuration, so without a master there are no skin or menu texts.
    const FhPanoramaNodeSPtr master = project->masterNode();
    if (master && master->config() && master->config()->output()) {
        for (HlvConfigPanoramaOutputItem *item : master->config()->output()->items()) {
            auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
            if (!html)
                continue;
            // The regular skin and the VR skin each have a file and configuration of their own, so
            // the same method runs once for each.
            addSkinConfigurationTexts(html, false);
            addSkinConfigurationTexts(html, true);
            addContextMenuTexts(html);
        }
    }
    return finishTemplate(path, file, settings ? settings->language() : QString(), true);
}

// Relies on addEntry to drop fields left empty, so the values are passed on without a test. A
// project without settings adds nothing here.
void FhTranslationsGenerator::addProjectUserDataTexts()
{
    HlvConfigPanoramaProjectSettings *settings = m_project->projectSettings();
    if (!settings)
        return;
    if (HlvConfigPanoramaUserdata *data = settings->userdata()) {
        addEntry(tr("Project User Data Title"), data->title());
        addEntry(tr("Project User Data Description"), data->description());
        addEntry(tr("Project User Data Author"), data->author());
        addEntry(tr("Project User Data Copyright"), data->copyright());
        addEntry(tr("Project User Data Comment"), data->comment());
    }
    if (HlvConfigPanoramaSoundItem *sound = settings->existingBackgroundSound()) {
        // The pattern keeps its %1 open and is filled once per file. The numbering starts at 1, so
        // the alternative at index 0 is called Alt File 1.
        const QString pattern = tr("Project Background Sound / %1");
        addEntry(pattern.arg(tr("File")), sound->filename());
        const QList<HlvConfigPanoramaAltFile *> &alternatives = sound->altFiles();
        for (qsizetype i = 0; i < alternatives.size(); ++i)
            addEntry(pattern.arg(tr("Alt File %1").arg(i + 1)), alternatives.at(i)->filename());
    }
}

// Gathers the user data fields and the custom text properties of a node. Values go through the
// node's include directives first, so the template holds the expanded text and not the directive.
// The custom property part needs m_project to be set.
void FhTranslationsGenerator::addNodeTexts(const FhPanoramaNodeSPtr &node)
{
    if (!node)
        return;
    const QString prefix = node->isMaster() ? tr("Master Node") : tr("Node: %1").arg(node->nodeId());
    const QMap<int, const char *> &fields = nodeFieldNames();
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        const QString value = node->userdataField(it.key());
        // Both arguments go into one arg() call, which fills the placeholders in a single pass. A
        // node id that itself contains %2 is therefore not taken for a placeholder.
        if (!value.isEmpty())
            addEntry(QStringLiteral("%1 / %2").arg(prefix, QCoreApplication::translate("User Data Field", it.value())),
                     node->expandIncludeDirectives(value));
    }
    HlvConfigPanorama *config = node->config();
    // Configuration, user data and property list may each be missing; any gap gives null and ends
    // the method after the plain fields.
    HlvConfigPanoramaCustomPropsValues *values =
        config && config->userdata() ? config->userdata()->customProps() : nullptr;
    if (!values)
        return;
    for (HlvConfigPanoramaCustomPropValue *value : values->values()) {
        // The node stores only a name and a value, so the type comes from the project's
        // definition. A value whose definition is gone, or is not of the text type, is left out.
        HlvConfigPanoramaCustomProperty *definition = m_project->customPropertyByName(value->variableName());
        if (definition && definition->valueType() == variableTypeText && !value->propValue().isEmpty())
            addEntry(tr("%1 / Custom Property Value (%2)").arg(prefix, definition->description()),
                     node->expandIncludeDirectives(value->propValue()));
    }
}

void FhTranslationsGenerator::addElementTexts(const FhPanoramaNodeSPtr &node)
{
    // The map orders the elements by id, so the template does not depend on their order in the
    // node. If two of the listed elements share an id, the later one replaces the earlier.
    QMap<QString, FhPanoramaElement *> byId;
    for (FhPanoramaElement *element : node->elements()) {
        const int kind = element->elementKind();
        if (kind == PanoramaElementPointHotspot || kind == PanoramaElementPolyHotspot
            || kind == PanoramaElementSound || kind == PanoramaElementVideo || kind == PanoramaElementImage
            || kind == PanoramaElementWebElement)
            byId.insert(element->id(), element);
    }
    const QString nodeId = node->nodeId();
    for (FhPanoramaElement *element : std::as_const(byId)) {
        const int kind = element->elementKind();
        // Point and poly hotspots share this class, and the kind only selects the wording and
        // whether a link is looked at. The continue below keeps hotspots out of the media part.
        if (auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element)) {
            const bool point = kind == PanoramaElementPointHotspot;
            const QString pattern = point ? tr("Node: %1 / Point Hotspot: %2 / %3")
                                          : tr("Node: %1 / Poly Hotspot: %2 / %3");
            addEntry(pattern.arg(nodeId, hotspot->id(), tr("Title")), hotspot->title());
            addEntry(pattern.arg(nodeId, hotspot->id(), tr("Description")), hotspot->description());
            // Poly hotspots get an empty label, so their address is not collected.
            const QString label = point ? linkLabel(*hotspot) : QString();
            if (!label.isEmpty() && !hotspot->url().isEmpty())
                addEntry(pattern.arg(nodeId, hotspot->id(), label), hotspot->url());
            for (const FhCustomPropertyValueSPtr &value : hotspot->customPropertyValues()) {
                HlvConfigPanoramaCustomProperty *definition = m_project->customPropertyByName(value->variableName);
                // Same rule as for nodes: the definition must exist and be of the text type. The
                // context says Hotspot for both kinds.
                if (definition && definition->valueType() == variableTypeText && !value->value.isEmpty())
                    addEntry(tr("Node: %1 / Hotspot: %2 / Custom Property Value (%3)")
                                 .arg(nodeId, hotspot->id(), definition->description()),
                             node->expandIncludeDirectives(value->value));
            }
            continue;
        }
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element);
        if (!media)
            continue;
        // The calls below fill in the ids and leave one placeholder open, %3 or, for a background
        // sound, %2. A later arg() with one argument fills the lowest one left. A web element
        // leaves the pattern empty and so skips the file names.
        QString pattern;
        if (kind == PanoramaElementImage)
            pattern = tr("Node: %1 / Pinned Image Element: %2 / %3").arg(nodeId, media->id());
        else if (kind == PanoramaElementVideo)
            pattern = tr("Node: %1 / Pinned Video Element: %2 / %3").arg(nodeId, media->id());
        else if (kind == PanoramaElementSound && media->isBackgroundSound())
            pattern = tr("Node: %1 / Background Sound / %2").arg(nodeId);
        else if (kind == PanoramaElementSound)
            pattern = tr("Node: %1 / Pinned Sound Element: %2 / %3").arg(nodeId, media->id());
        // Alternative and preview files count only beside a main file; with that name empty, none
        // of them is collected.
        if (!pattern.isEmpty() && !media->filename().isEmpty()) {
            addEntry(pattern.arg(tr("File")), media->filename());
            const QStringList alternatives = media->altFileNames();
            for (qsizetype i = 0; i < alternatives.size(); ++i)
                addEntry(pattern.arg(tr("Alt File %1").arg(i + 1)), alternatives.at(i));
            if (kind == PanoramaElementVideo)
                addEntry(pattern.arg(tr("Preview File")), media->previewFilename());
        }
        // Reached for each media element, not only web elements. Where the content is empty,
        // addEntry drops it.
        addEntry(tr("Node: %1 / Pinned Web Element: %2 / %3").arg(nodeId, media->id(), tr("Code")),
                 media->webContent());
    }
}

void FhTranslationsGenerator::addAnimationTexts(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *config = node->config();
    if (!config)
        return;
    for (HlvConfigPanoramaAnimationClip *clip : config->clips()) {
        // Both maps are keyed by track id. Only the keys of the titles are used, to walk the
        // tracks; the context shows the key, not the title.
        const QVariantMap titles = clip->additionalTrackTitles();
        const QVariantMap types = clip->additionalTrackTypes();
        for (auto it = titles.constBegin(); it != titles.constEnd(); ++it) {
            // A track missing from the types map yields an invalid variant, whose toInt() is 0, so
            // it is treated like a track of type 0.
            if (types.value(it.key()).toInt() != 0)
                continue;
            // The keyframes of a clip lie in one list for its tracks, so they are searched again
            // for each track. For a clip with 3 matching tracks and 10 keyframes that makes 30
            // comparisons.
            for (HlvConfigPanoramaAnimationKeyframe *keyframe : clip->keyframes()) {
                if (keyframe->additionalTrackId() == it.key() && !keyframe->valueString().isEmpty())
                    addEntry(tr("Node: %1 / Animation Clip: %2 / Additional Track Variable: %3 / Keyframe Value")
                                 .arg(node->nodeId(), clip->title(), it.key()),
                             keyframe->valueString());
            }
        }
    }
}

// The output stores only names and values, so the skin is loaded into a temporary model to learn
// which variables hold text. The vr flag must select file, values and tables alike, or values
// would be judged by the wrong skin.
void FhTranslationsGenerator::addSkinConfigurationTexts(HlvConfigPanoramaOutputPlayer *output, bool vr)
{
    const QString stored = vr ? output->vrSkinFile() : output->skinFile();
    if (stored.isEmpty())
        return;
    const FhPanoramaNodeSPtr node = m_project->startNode();
    const QString path = fhOutputSkinPath(m_project, node, stored, vr);
    QSharedPointer<SkinModel2> model(new SkinModel2(m_project));
    // The model gets a shared pointer to itself and is reset before the file is loaded into it.
    model->resetSkin(model);
    // A skin that is missing or does not load is passed over without a message, and the rest of
    // the template is still made. load() signals success with 0.
    if (!QFileInfo(path).isFile() || model->load(path, false) != 0)
        return;
    const SkinModel2 &skin = *model;
    const QVariantMap configuration = vr ? output->vrSkinConfiguration() : output->skinConfiguration();
    for (auto it = configuration.constBegin(); it != configuration.constEnd(); ++it) {
        // Values whose variable the skin does not have are skipped, as are those of variables that
        // are not text.
        const SkinVariable *variable = skin.findVariable(it.key());
        if (variable && variable->variableType == variableTypeText)
            addEntry(tr("Skin Variable: %1 / Skin Configuration Value").arg(it.key()), it.value().toString());
    }
    const QVariantMap tables = vr ? output->vrSkinTablesConfiguration() : output->skinTablesConfiguration();
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        const QString entryContext = tr("Skin Table Cloner: %1 / Skin Configuration Table Entry").arg(it.key());
        // Rows are parted by a backslash and cells by a bar. "a|Title|Text\b|Other" gives the rows
        // a, Title, Text and b, Other, from which Title, Text and Other are collected. The first
        // cell is not offered for translation.
        for (const QString &row : it.value().toString().split(QLatin1Char('\\'))) {
            const QStringList cells = row.split(QLatin1Char('|'));
            if (cells.size() >= 2 && !cells.at(1).isEmpty()) {
                addEntry(entryContext, cells.at(1));
                // The third cell is taken only from rows of exactly three cells and only beside a
                // filled second one; a row of four gives just its second.
                if (cells.size() == 3)
                    addEntry(entryContext, cells.at(2));
            }
        }
    }
}

// Default entries are added only for the menu groups switched on in this output. Several outputs
// may bring the same texts, which addEntry folds into one entry.
void FhTranslationsGenerator::addContextMenuTexts(HlvConfigPanoramaOutputPlayer *output)
{
    for (HlvConfigPanoramaOutputMenuLink *link : output->menuLinks())
        addEntry(tr("Context Menu Link"), link->text());
    const QString entryContext = tr("Context Menu Default Entry");
    // Collected as they stand: the player shows these texts translated through the tour.
    if (output->fullscreenContext()) {
        addEntry(entryContext, QStringLiteral("Enter Fullscreen"));
        addEntry(entryContext, QStringLiteral("Exit Fullscreen"));
    }
    if (output->projectionsContext()) {
        addEntry(entryContext, QStringLiteral("Rectilinear Projection"));
        addEntry(entryContext, QStringLiteral("Stereographic Projection"));
        addEntry(entryContext, QStringLiteral("Fisheye Projection"));
    }
    if (output->vrContext())
        addEntry(entryContext, QStringLiteral("Enter VR"));
}

// ---- skin template ----------------------------------------------------------

bool FhTranslationsGenerator::generateSkinTemplate(const QSharedPointer<SkinModel2> &skin)
{
    if (!skin)
        return false;
    // A project kept from an earlier run would make addEntry convert through it; reset, the texts
    // of a skin convert without a project.
    m_project.reset();
    if (skin->filePath.isEmpty()) {
        FhAsker::warning(tr("Warning"), tr("You have to save the skin first."));
        return false;
    }
    const QDir folder = skin->translationsDir();
    // mkdir() makes a single level, beside the skin file, which is there already because an
    // unsaved skin has been turned away above.
    if (!folder.exists())
        QDir(QFileInfo(skin->filePath).absolutePath()).mkdir(folder.dirName());
    const QString path = folder.filePath(QFileInfo(skin->filePath).baseName() + QStringLiteral(".pot"));
    QBuffer file;
    if (!file.open(QIODevice::WriteOnly)) {
        FhAsker::warning(tr("Warning"), tr("Error writing to skin translations template file."));
        return false;
    }
    // Cleared only once the checks have passed. A run that stops earlier leaves the lists as they
    // were, and the next successful start empties them.
    m_texts.clear();
    m_contexts.clear();
    addSkinVariableTexts(*skin);
    addSkinElementTexts(*skin);
    // The header always names the charset, or gettext tools mangle non-ASCII texts;
    // only the source language is left out for a skin without one.
    const QString language = skin->language.simplified().isEmpty() ? QString() : skin->language;
    // The last argument selects the skin wording for the messages.
    return finishTemplate(path, file, language, false);
}

void FhTranslationsGenerator::addSkinVariableTexts(const SkinModel2 &skin)
{
    // Ordered by name for a stable template. A variable without an initial value does not enter
    // the map, so its logic block is not visited either.
    QMap<QString, const SkinVariable *> byName;
    for (const SkinVariable *variable : skin.variables) {
        if (variable->variableType == variableTypeText && !variable->initValue.isEmpty())
            byName.insert(variable->name, variable);
    }
    for (const SkinVariable *variable : std::as_const(byName)) {
        addEntry(tr("Skin Variable: %1 / Initial Value").arg(variable->name), variable->initValue);
        if (!variable->logicBlock)
            continue;
        // The alternative values of one variable share a context, so equal ones end up as one
        // entry with that context noted once.
        for (const SkinElementLogicExpressionSPtr &expression : variable->logicBlock->expressions)
            addEntry(tr("Skin Variable: %1 / Logic Block Value").arg(variable->name), expression->newValue);
    }
}

namespace {

// Tells whether an action's target takes text. A name the skin does not know gives false, so such
// an action adds nothing.
bool isTextVariable(const Skin &skin, const QString &name)
{
    const SkinVariable *variable = skin.findVariable(name);
    return variable && variable->variableType == variableTypeText;
}

// The counterpart for elements: the target is searched from the root, and a skin without a root or
// without that id gives false.
bool isTextElement(const Skin &skin, const QString &id)
{
    const SkinElementSPtr target = skin.root ? skin.root->findById(id, false) : SkinElementSPtr();
    return target && target->kind() == SkinKind::Text;
}

// The presence of a text block is enough, even one without expressions; addSkinElementTexts reads
// the values themselves.
bool hasTextLogic(const SkinElement &element)
{
    for (const SkinElementLogicBlockSPtr &block : element.logicBlocks) {
        if (block->logicProperty == SkinLogicProperty::Text)
            return true;
    }
    return false;
}

// Decides only whether an element is taken; what is collected from it is settled in
// addSkinElementTexts. A new kind of text has to be added in both places, or elements having
// nothing else would be missed.
bool hasTranslatableTexts(const Skin &skin, const SkinElement &element)
{
    if (!element.ariaLabel.isEmpty() || !element.ariaDescription.isEmpty() || !element.ariaDetails.isEmpty())
        return true;
    const int kind = element.kind();
    if (kind == SkinKind::Text) {
        const auto &text = static_cast<const SkinElementText &>(element).text;
        // A text that starts with javascript: in any letter case does not qualify an element by
        // itself, but a text logic block does.
        if (hasTextLogic(element) || (!text.isEmpty() && !text.toLower().startsWith(QLatin1String("javascript:"))))
            return true;
    }
    if (kind == SkinKind::Image || kind == SkinKind::Button || kind == SkinKind::NodeImage) {
        // The static cast rests on the kind test before it: buttons and node images have to derive
        // from SkinElementImage, as no check happens at run time.
        if (!static_cast<const SkinElementImage &>(element).altText.isEmpty())
            return true;
    }
    if (kind == SkinKind::Svg && !static_cast<const SkinElementSvg &>(element).altText.isEmpty())
        return true;
    if (kind == SkinKind::External && !static_cast<const SkinElementExternal &>(element).url.isEmpty())
        return true;
    if (kind == SkinKind::Cloner) {
        const auto &cloner = static_cast<const SkinElementCloner &>(element);
        // Table rows count only while the cloner draws from its table, and one row with a title is
        // enough.
        if (cloner.clonerSource == clonerSourceTable) {
            for (const QString &row : cloner.clonerTableContent) {
                if (!clonerTagEntryTitle(row).isEmpty())
                    return true;
            }
        }
    }
    // Qualifies by the target alone. The action's own text may still be empty, in which case
    // addEntry drops it later.
    for (const SkinElementActionSPtr &action : element.actions) {
        if (action->actionType == actionSetVariableValue && isTextVariable(skin, action->actionTarget))
            return true;
        if (action->actionType == actionSetValue && isTextElement(skin, action->actionTarget))
            return true;
    }
    return false;
}

} // namespace

void FhTranslationsGenerator::addSkinElementTexts(const SkinModel2 &skin)
{
    if (!skin.root)
        return;
    // Breadth first; of two elements with one id the one reached last wins.
    QMap<QString, SkinElementSPtr> taken;
    QQueue<SkinElementSPtr> queue;
    // The walk starts at the children, so texts set on the root itself are not collected.
    for (const SkinElementSPtr &child : skin.root->children)
        queue.enqueue(child);
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        // Children are queued before the element is judged, so noTranslation excludes the element
        // itself but not those below it.
        for (const SkinElementSPtr &child : element->children)
            queue.enqueue(child);
        if (!element->noTranslation && hasTranslatableTexts(skin, *element))
            taken.insert(element->id, element);
    }

    // The map hands the elements out ordered by id, so the template does not follow the nesting in
    // the skin.
    for (const SkinElementSPtr &element : std::as_const(taken)) {
        const QString &id = element->id;
        addEntry(tr("Skin Element: %1 / ARIA Label").arg(id), element->ariaLabel);
        addEntry(tr("Skin Element: %1 / ARIA Description").arg(id), element->ariaDescription);
        addEntry(tr("Skin Element: %1 / ARIA Details").arg(id), element->ariaDetails);
        // The ARIA texts above apply to any kind; from here the kind decides which class the
        // element is cast to. Button, node image and image read the same field and differ in the
        // context a translator sees.
        switch (element->kind()) {
        case SkinKind::Text:
            addEntry(tr("Skin Element Text: %1 / Text").arg(id), static_cast<SkinElementText &>(*element).text);
            for (const SkinElementLogicBlockSPtr &block : element->logicBlocks) {
                // Logic blocks may steer other properties, whose values are not texts to
                // translate.
                if (block->logicProperty != SkinLogicProperty::Text)
                    continue;
                for (const SkinElementLogicExpressionSPtr &expression : block->expressions)
                    addEntry(tr("Skin Element Text: %1 / Logic Block Text").arg(id), expression->newValue);
            }
            break;
        case SkinKind::Button:
            addEntry(tr("Skin Element Button: %1 / Alternate Text").arg(id),
                     static_cast<SkinElementImage &>(*element).altText);
            break;
        case SkinKind::Svg:
            addEntry(tr("Skin Element SVG: %1 / Alternate Text").arg(id), static_cast<SkinElementSvg &>(*element).altText);
            break;
        case SkinKind::NodeImage:
            addEntry(tr("Skin Element Node Image: %1 / Alternate Text").arg(id),
                     static_cast<SkinElementImage &>(*element).altText);
            break;
        case SkinKind::Image:
            addEntry(tr("Skin Element Image: %1 / Alternate Text").arg(id),
                     static_cast<SkinElementImage &>(*element).altText);
            break;
        case SkinKind::External:
            addEntry(tr("Skin Element External: %1 / URL").arg(id), static_cast<SkinElementExternal &>(*element).url);
            break;
        case SkinKind::Cloner:
            for (const QString &row : static_cast<SkinElementCloner &>(*element).clonerTableContent) {
                const QString entryContext = tr("Skin Element Cloner: %1 / Skin Configuration Table Entry").arg(id);
                // Title and description of a row share one context. A row without a description
                // passes an empty text, which addEntry ignores.
                addEntry(entryContext, clonerTagEntryTitle(row));
                addEntry(entryContext, clonerTagEntryDescription(row));
            }
            break;
        default:
            break;
        }
        for (const SkinElementActionSPtr &action : element->actions) {
            // The two actions keep their text in different fields: setting a variable uses
            // actionValue2, setting an element uses actionValue. In both, actionTarget names what
            // is changed, and its type decides whether the value is text.
            if (action->actionType == actionSetVariableValue && isTextVariable(skin, action->actionTarget))
                addEntry(tr("Skin Element: %1 / Set Variable Value Action (Variable Name: %2) / Text")
                             .arg(id, action->actionTarget),
                         action->actionValue2);
            else if (action->actionType == actionSetValue && isTextElement(skin, action->actionTarget))
                addEntry(tr("Skin Element: %1 / Set Value Action (Target Element: %2) / Text")
                             .arg(id, action->actionTarget),
                         action->actionValue);
        }
    }
}
