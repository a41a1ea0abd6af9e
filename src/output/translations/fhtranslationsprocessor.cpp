#include "fhtranslationsprocessor.h"

#include "fhoutputskinpath.h"
#include "fhpofile.h"
#include "hlvconfigpanoramaoutputplayer.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvpanoramaproject.h"

#include "fhinputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

bool readText(const QString &path, QString &content, QStringList &refusals)
{
    QByteArray bytes;
    QString why;
    if (!FhInputFile::read(path, FhInputFile::Kind::Catalogue, &bytes, &why)) {
        if (QFileInfo::exists(path))
            refusals.append(FhInputFile::sentence(path, why));
        return false;
    }
    // As text mode read it: line ends without carriage returns.
    bytes.replace("\r\n", "\n");
    content = QString::fromUtf8(bytes);
    return true;
}

} // namespace

FhTranslationsProcessor::FhTranslationsProcessor(const QSharedPointer<HlvPanoramaProject> &project)
    : m_project(project)
{
}

void FhTranslationsProcessor::loadTranslations(HlvConfigPanoramaOutputPlayer *output)
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!project)
        return;
    if (HlvConfigPanoramaProjectSettings *settings = project->projectSettings()) {
        const QString folder = project->expandFilename(settings->translationsPath(), true);
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            readTranslationsFolder(folder, m_keys, m_translations, &m_catalogues);
            for (const QString &language : m_translations.keys()) {
                if (!m_languages.contains(language))
                    m_languages.append(language);
            }
        }
    }
    if (!output)
        return;
    if (!output->skinFile().isEmpty()) {
        loadSkinTranslations(output->skinFile(), false);
        if (!m_skinTranslations.isEmpty())
            m_skinJson = buildJson(m_skinKeys, m_skinTranslations);
    }
    if (!output->vrSkinFile().isEmpty()) {
        m_skinKeys.clear();
        m_skinTranslations.clear();
        loadSkinTranslations(output->vrSkinFile(), true);
        if (!m_skinTranslations.isEmpty())
            m_vrSkinJson = buildJson(m_skinKeys, m_skinTranslations);
    }
}

void FhTranslationsProcessor::buildProjectTranslationsJson()
{
    if (!m_translations.isEmpty())
        m_projectJson = buildJson(m_keys, m_translations);
}

void FhTranslationsProcessor::loadSkinTranslations(const QString &storedSkinFile, bool vr)
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->startNode();
    const QFileInfo skin(fhOutputSkinPath(project, node, storedSkinFile, vr));
    const QString folder = skin.absolutePath() + QLatin1Char('/') + skin.baseName()
        + QStringLiteral("_translations");
    if (!QFileInfo(folder).isDir())
        return;
    readTranslationsFolder(folder, m_skinKeys, m_skinTranslations);
    for (const QString &language : m_skinTranslations.keys()) {
        if (!m_languages.contains(language))
            m_languages.append(language);
    }
}

bool FhTranslationsProcessor::catalogueEnabled(const QVariantMap &enabled, const QString &fileName)
{
    return !enabled.contains(fileName) || enabled.value(fileName).toBool();
}

void FhTranslationsProcessor::readTranslationsFolder(const QString &folder, QStringList &keys,
                                                     Translations &translations, QList<Catalogue> *read) const
{
    const QDir dir(folder);
    // Directory order, unsorted: of two catalogues of one language the later
    // listed wins, which is fixed for a given folder.
    // Special files are listed too, so that one is named, not silently passed over.
    const QStringList templates = dir.entryList({QStringLiteral("*.pot")}, QDir::Files | QDir::System, QDir::Unsorted);
    QString templateText;
    if (templates.isEmpty() || !readText(dir.filePath(templates.first()), templateText, m_refusals))
        return;

    QVariantMap enabled;
    if (const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef()) {
        if (HlvConfigPanoramaProjectSettings *settings = project->projectSettings())
            enabled = settings->translationsEnabled();
    }

    keys = FhPo::readPoFile(templateText).keys();
    keys.sort();
    const QStringList catalogues = dir.entryList({QStringLiteral("*.po")}, QDir::Files | QDir::System, QDir::Unsorted);
    for (const QString &name : catalogues) {
        if (!catalogueEnabled(enabled, name))
            continue;
        QString content;
        if (!readText(dir.filePath(name), content, m_refusals))
            continue;
        const QMap<QString, QString> catalogue = FhPo::readPoFile(content);
        QMap<QString, QString> texts;
        for (const QString &key : std::as_const(keys)) {
            const auto found = catalogue.constFind(key);
            if (found != catalogue.constEnd())
                texts.insert(key, found.value());
        }
        const QString language = FhPo::poLanguage(content, name);
        translations.insert(language, texts);
        if (read)
            read->append({name, language});
    }
    if (read)
        std::sort(read->begin(), read->end(), [](const Catalogue &a, const Catalogue &b) { return a.fileName < b.fileName; });
}

QString FhTranslationsProcessor::buildJson(const QStringList &keys, const Translations &translations) const
{
    // QJsonObject keeps its members sorted by name, as the player expects.
    QJsonObject object;
    if (const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef()) {
        if (HlvConfigPanoramaProjectSettings *settings = project->projectSettings()) {
            const QString language = settings->language();
            if (!language.isEmpty())
                object.insert(QStringLiteral("projectLanguage"), language);
        }
    }
    object.insert(QStringLiteral("languages"), QJsonArray::fromStringList(m_languages));
    QJsonObject texts;
    for (const QString &key : keys) {
        QJsonArray row;
        for (const QString &language : m_languages)
            row.append(translations.value(language).value(key));
        texts.insert(key, row);
    }
    object.insert(QStringLiteral("translations"), texts);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
