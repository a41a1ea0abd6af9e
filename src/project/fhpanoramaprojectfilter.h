#pragma once
// The tour browser's filter criteria: tags (each optionally inverted), search
// texts with a scope (each optionally inverted), a live search text, and a
// distance from the current node. Created and deleted by the project; holds
// the project by a plain pointer. GUI thread only.

#include "fhpanoramanode.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

class HlvPanoramaProject;

class FhPanoramaProjectFilter : public QObject
{
    Q_OBJECT
public:
    enum TextScope : int { UserData = 0, Filename = 1 };

    // Kilometres to miles, for a units setting other than metric.
    static constexpr double MilesPerKilometre = 0.62137119;

    explicit FhPanoramaProjectFilter(HlvPanoramaProject *project);
    ~FhPanoramaProjectFilter() override;

    QStringList tags() const { return m_tags; }
    QStringList invertedTags() const { return m_invertedTags; }
    QStringList texts() const { return m_texts; }
    QStringList invertedTexts() const { return m_invertedTexts; }
    TextScope textScope(const QString &text) const { return TextScope(m_textScopes.value(text, UserData)); }
    QString liveText() const { return m_liveText; }
    QString distance() const { return m_distance; }
    QString liveDistance() const { return m_liveDistance; }
    bool isInverted() const { return m_inverted; }

    void setTags(const QStringList &tags);
    void removeTag(const QString &tag);
    void toggleInvertedTag(const QString &tag);
    void addText(const QString &text);
    void removeText(const QString &text);
    void setTextScope(const QString &text, TextScope scope);
    void toggleInvertedText(const QString &text);
    void setLiveText(const QString &text);
    void setDistance(const QString &text);
    void setLiveDistance(const QString &text);
    void toggleInverted();
    // Empties texts, scopes, distance and tags; inverted lists and live texts stay.
    void clear();
    bool isEmpty() const;

    bool acceptsNode(FhPanoramaNodeSPtr node) const;
    QSet<FhPanoramaNodeSPtr> visibleNodes() const;

signals:
    void filterChanged();
    void filterCleared();

private:
    QString m_distance;
    QString m_liveDistance;
    QStringList m_texts;
    QString m_liveText;
    QMap<QString, int> m_textScopes;
    QStringList m_tags;
    QStringList m_invertedTags;
    QStringList m_invertedTexts;
    bool m_inverted = false;
    HlvPanoramaProject *m_project = nullptr;
};

// The project's user tags, then the export titles of its automatic tags; the
// skin editor's tag tables offer them.
QStringList skinTagSuggestions(HlvPanoramaProject *project);
