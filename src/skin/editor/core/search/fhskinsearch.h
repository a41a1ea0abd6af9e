#pragma once
// The skin search engine: tests the texts of one element, or of one skin
// variable, against a search text and appends one SearchResult per hit, with
// a rich-text label (the match in bold) and what the replace needs to
// rewrite it. It also lists where an element id or a variable is used, and,
// in rename mode, rewrites those uses in place instead of listing them (a
// skin component being inserted gets new names this way).
//
// The engine looks at the element it is given only, never at its children;
// callers walk the tree. Fields are public: the caller writes them before a
// run, the searches only read them. The document is kept weakly; results
// belong to the caller. GUI thread only.

#include "searchresult.h"
#include "skinmodel2.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class SkinElementAction;
class SkinElementLogicBlock;
class SkinVariable;

class FhSkinSearch : public QObject
{
    Q_OBJECT
public:
    // The dialog's category values.
    enum Category : int {
        Everywhere = 0,
        Ids = 1,
        ActionTargets = 2,
        Elements = 3,
        Variables = 4,
        Values = 5,
        Tags = 6,
        Notes = 7,
    };

    explicit FhSkinSearch(QSharedPointer<SkinModel2> model);

    static SearchResult *addResult(SkinElementSPtr el, QString label, int kind, QList<SearchResult *> &results);
    static SearchResult *addResult(SkinVariable *var, QString label, int kind, QList<SearchResult *> &results);

    // Plain mode: the simplified text equals (exact) or contains the search
    // text, ignoring case. Placeholder mode: it contains "$(*<search text>)".
    bool matches(const QString &text, bool placeholder = false) const;
    // The text escaped and simplified, every occurrence of the search text in bold.
    QString highlight(QString text) const;
    // About 15 characters either side of the first match, "..." where cut.
    QString excerpt(const QString &text) const;

    void searchElementId(SkinElementSPtr element, QList<SearchResult *> &results);
    void searchNotes(SkinElementSPtr element, QList<SearchResult *> &results);
    void searchActionTargets(SkinElementSPtr element, QList<SearchResult *> &results);
    void searchValues(SkinElementSPtr element, QList<SearchResult *> &results);
    void searchTags(SkinElementSPtr element, QList<SearchResult *> &results);
    void searchVariable(SkinVariable *var, QList<SearchResult *> &results);

    void findElementIdUsage(SkinElementSPtr element, QList<SearchResult *> &results);
    void findVariableUsage(SkinElementSPtr element, QList<SearchResult *> &results);

    // The placeholder a text refers to a variable with.
    static QString placeholder(const QString &name);

    QWeakPointer<SkinModel2> model;
    QString searchText;
    QString replaceText;
    int category = Everywhere;
    bool exactMatch = false;
    bool renameMode = false;
    // Many exact renames in one walk (old text to new), in place of
    // searchText and replaceText, for plain fields in rename mode: a field
    // is renamed as the one search for its own text would rename it.
    void setPlainRenames(const QMap<QString, QString> &renames);

private:
    // Rename mode: `field` rewritten by the rename rule when it matches.
    void renamePlain(QString &field) const;
    void renamePlaceholder(QString &field) const;
    // A plain-mode field: rewritten in rename mode, else true when it matches.
    bool listPlain(QString &field);

    // The compare values of a logic block's conditions, or of an action's
    // filter, whose trigger `wanted` accepts.
    void listBlockCompareValues(const SkinElementSPtr &element, const QSharedPointer<SkinElementLogicBlock> &block,
                                bool (*wanted)(int trigger), QList<SearchResult *> &results);
    void listFilterCompareValues(const SkinElementSPtr &element, const SkinElementAction &action, int index,
                                 bool (*wanted)(int trigger), QList<SearchResult *> &results);
    static int actionIndexOf(const SkinElement &element, const SkinElementAction *action);
    static QString sourceName(const SkinElementAction &action);
    static QString typeName(const SkinElementAction &action);
    static QString propertyName(int property);
    static QString triggerName(int trigger);
    // Case-folded old text to (old text, new text).
    QHash<QString, QPair<QString, QString>> m_plainRenames;
};
