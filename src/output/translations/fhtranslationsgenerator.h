#pragma once
// FhTranslationsGenerator: writes the gettext template (".pot") of a
// project's or a skin's translatable texts. Made on the stack by the action
// that writes a template and used for that one call: it collects each text
// once with the places it occurs (written as extracted comments for the
// translators), then writes the file. Messages go through the asker; the
// success report is virtual so a window can show it with working links.

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

class QBuffer;
class FhPanoramaNode;
class HlvConfigPanoramaOutputPlayer;
class HlvPanoramaProject;
class QTextStream;
class SkinModel2;

class FhTranslationsGenerator : public QObject
{
    Q_OBJECT
public:
    FhTranslationsGenerator();
    ~FhTranslationsGenerator() override;

    // The template of the project's texts, in its translations folder as
    // "<project base name>.pot". True when a template was written.
    bool generateProjectTemplate(const QSharedPointer<HlvPanoramaProject> &project);
    // The template of a skin's texts in "<skin base name>_translations".
    bool generateSkinTemplate(const QSharedPointer<SkinModel2> &skin);

    // Collects one text; empty texts and texts that are only one placeholder
    // are left out, a text met again only gains the new context.
    void addEntry(const QString &context, const QString &text);
    void writeEntries(QTextStream &stream) const;

    QStringList texts() const { return m_texts; }
    QStringList contexts() const { return m_contexts; }

    // The path of the last template written.
    QString templatePath() const { return m_templatePath; }

protected:
    virtual void showTemplateCreated(const QString &path);

private:
    void addProjectUserDataTexts();
    void addNodeTexts(const QSharedPointer<FhPanoramaNode> &node);
    void addElementTexts(const QSharedPointer<FhPanoramaNode> &node);
    void addAnimationTexts(const QSharedPointer<FhPanoramaNode> &node);
    void addSkinConfigurationTexts(HlvConfigPanoramaOutputPlayer *output, bool vr);
    void addContextMenuTexts(HlvConfigPanoramaOutputPlayer *output);
    void addSkinVariableTexts(const SkinModel2 &skin);
    void addSkinElementTexts(const SkinModel2 &skin);
    // Header (naming the source language when given) and entries; the shared
    // messages when there is nothing to write.
    // Writes the collected texts to path through the one save path; the
    // template before stays when they cannot be written.
    bool finishTemplate(const QString &path, QBuffer &file, const QString &language, bool project);

    QSharedPointer<HlvPanoramaProject> m_project;
    QStringList m_texts;
    QStringList m_contexts;
    QString m_templatePath;
};

// The header: fuzzy flag, the empty entry, the UTF-8 character set (so gettext
// tools keep non-ASCII text) and, when given, the source language.
void writePotHeader(QTextStream &stream, const QString &language);
