#pragma once
// Rewrites the checked hits of a search as one undo step: in each hit's
// field every occurrence of the search text (ignoring case) becomes the
// replacement. The skin changes only through the controller's slots, inside
// one macro, so one undo takes the whole run back. The hits themselves are
// neither changed nor freed; whoever keeps them must keep them alive and
// unchanged for the run (the document's change notifications fire inside it).

#include "searchresult.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

class FhSkinController;
class SkinModel2;
class SkinVariable;

class FhSkinReplace
{
public:
    FhSkinReplace(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> document,
                  QString searchText, QString replacement);

    // One macro named `undoText` over every checked hit, element groups
    // first, each in map and list order. False (and no macro) when there
    // is nothing listed or the controller or document is gone.
    bool run(const QString &undoText, const QMap<SkinElementSPtr, QList<SearchResult *>> &elementResults,
             const QMap<SkinVariable *, QList<SearchResult *>> &variableResults);

    // The text rules, for the kinds below and for their tests.
    QString replaced(const QString &text) const;
    QString placeholderReplaced(const QString &text) const;
    bool contains(const QString &text) const;

private:
    void applyElementHit(const SearchResult &hit);
    void applyAction(const SearchResult &hit);
    void applyClonerTable(const SearchResult &hit);
    void applyClonerFilterTags(const SearchResult &hit);
    // The block rewritten for the hit; starts from this run's earlier copy of the block.
    SkinElementLogicBlockSPtr rewrittenBlock(const SearchResult &hit);
    // Variable hits of one group; returns the variable standing in its place at the end.
    SkinVariable *applyVariableHit(const SearchResult &hit, SkinVariable *current);

    QSharedPointer<FhSkinController> m_controller;
    QSharedPointer<SkinModel2> m_document;
    QString m_search;
    QString m_replacement;
    // Original block to the copy this run put in its place.
    QHash<SkinElementLogicBlock *, SkinElementLogicBlockSPtr> m_blockCopies;
};
