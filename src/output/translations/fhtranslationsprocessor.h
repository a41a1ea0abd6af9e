#pragma once
// FhTranslationsProcessor: the tour languages of one output run. Reads the
// project's catalogues and those of the output's skin and VR skin (each
// folder read only with its template), and builds the compact JSON texts the
// player configuration and the skin scripts carry:
// {"languages":[…],"projectLanguage":"…","translations":{"text":[…]}}.
// The languages list only grows while the processor lives, so a text built
// later holds the languages of every catalogue read before it.

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWeakPointer>

class HlvConfigPanoramaOutputPlayer;
class HlvPanoramaProject;

class FhTranslationsProcessor
{
public:
    // Language to (source text to translation).
    using Translations = QMap<QString, QMap<QString, QString>>;

    explicit FhTranslationsProcessor(const QSharedPointer<HlvPanoramaProject> &project);

    // Project catalogues, then (with an output) those of its "skinfile" and
    // "vrskinfile"; builds the skin and VR skin texts. Missing folders,
    // templates and unreadable files are skipped without a message; a
    // catalogue refused by its kind or size, or by the size of its folder's
    // files together, is skipped and named in refusals().
    void loadTranslations(HlvConfigPanoramaOutputPlayer *output);
    // One sentence per catalogue that was refused (a special file, too large).
    QStringList refusals() const { return m_refusals; }
    // One sentence per catalogue read whose text is not all UTF-8.
    QStringList notices() const { return m_notices; }
    // The project text; stays as it was when no project catalogue was read.
    void buildProjectTranslationsJson();

    QString projectTranslationsJson() const { return m_projectJson; }
    QString skinTranslationsJson() const { return m_skinJson; }
    QString vrSkinTranslationsJson() const { return m_vrSkinJson; }
    QStringList languages() const { return m_languages; }

    // A catalogue of the project that the texts hold: its file name in the
    // translations folder and its language.
    struct Catalogue
    {
        QString fileName;
        QString language;
    };
    // Those read, by file name. A catalogue counts unless the project's
    // stored map marks it as not enabled: one missing from the map counts.
    QList<Catalogue> projectCatalogues() const { return m_catalogues; }
    static bool catalogueEnabled(const QVariantMap &enabled, const QString &fileName);

    // The project's texts and their translations; the player configuration
    // writer re-keys file references here when it copies translated files.
    QStringList &projectKeys() { return m_keys; }
    Translations &projectTranslations() { return m_translations; }

private:
    void loadSkinTranslations(const QString &storedSkinFile, bool vr);
    void readTranslationsFolder(const QString &folder, QStringList &keys, Translations &translations,
                                QList<Catalogue> *catalogues = nullptr) const;
    QString buildJson(const QStringList &keys, const Translations &translations) const;

    QWeakPointer<HlvPanoramaProject> m_project;
    QStringList m_languages;
    QStringList m_keys;
    Translations m_translations;
    QList<Catalogue> m_catalogues;
    mutable QStringList m_refusals;
    mutable QStringList m_notices;
    QStringList m_skinKeys;
    Translations m_skinTranslations;
    QString m_projectJson;
    QString m_skinJson;
    QString m_vrSkinJson;
};
