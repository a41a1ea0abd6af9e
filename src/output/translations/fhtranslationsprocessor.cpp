#include "fhtranslationsprocessor.h"

#include "fhcataloguefolder.h"
#include "fhoutputskinpath.h"
#include "fhpofile.h"
#include "hlvconfigpanoramaoutputplayer.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvpanoramaproject.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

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
    FhCatalogueFolder files(folder);
    // Directory order, unsorted: of two catalogues of one language the later
    // listed wins, which is fixed for a given folder.
    const QStringList templates = files.templates();
    QByteArray templateBytes;
    const bool haveTemplate = !templates.isEmpty() && files.read(templates.first(), templateBytes);
    const auto said = qScopeGuard([&] {
        m_refusals.append(files.refusals());
        m_notices.append(files.notices());
    });
    if (!haveTemplate)
        return;

    QVariantMap enabled;
    if (const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef()) {
        if (HlvConfigPanoramaProjectSettings *settings = project->projectSettings())
            enabled = settings->translationsEnabled();
    }

    keys = FhPo::readPoFile(templateBytes).keys();
    templateBytes.clear();
    keys.sort();
    const QSet<QString> wanted(keys.cbegin(), keys.cend());
    for (const QString &name : files.catalogues()) {
        if (!catalogueEnabled(enabled, name))
            continue;
        QByteArray bytes;
        if (!files.read(name, bytes))
            continue;
        // Only the texts the template names are kept.
        QMap<QString, QString> texts =
            FhPo::readPoFile(bytes, [&wanted](const QString &text) { return wanted.contains(text); });
        const QString language = FhPo::poLanguage(bytes, name);
        translations.insert(language, std::move(texts));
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
