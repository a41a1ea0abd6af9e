#pragma once
// The URL-safe names that the media and point hotspots of a project hold,
// each with the files it stands for, so that a free name is found by looking
// names up rather than walking every element for every candidate. Completing
// the names of an older file asks one such index for every element it names.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class FhPanoramaElement;
class HlvPanoramaProject;

class FhUrlSafeNames
{
public:
    explicit FhUrlSafeNames(HlvPanoramaProject *project);

    // The URL-safe name of a file an element refers to: its base name without
    // URL-reserved characters (fallback when none is left), made unique by
    // unique(); empty for an empty name.
    QString derive(const QString &name, const QString &fallback) const;
    // "base.suffix", or the "base-N.suffix" that FhPanoramaElement::
    // uniqueUrlSafeFileName gives: the same names, found in the same order.
    QString unique(const QString &base, const QString &suffix, const QString &sourcePath) const;
    // Takes in the names element, of node nodeIndex of the project's node
    // list, holds now; call it after each name given to an element.
    void add(int nodeIndex, const FhPanoramaElement *element);

private:
    void addName(int nodeIndex, const QString &safeName, const QString &fileName);
    QString expandedPath(const QString &fileName) const;
    // The first node holding candidate for a file other than sourcePath; -1 when none.
    int firstCollidingNode(const QString &candidate, const QString &sourcePath) const;

    // Where the search for one base and suffix has got to: the names before
    // it are taken for any file but those their holders stand for, so the
    // next search for another file starts there. Many files of one name
    // would otherwise try every name before theirs again.
    struct Run
    {
        QString name;
        int counter = 1;
        QSet<QString> passedPaths; // of the holders of the names passed
    };
    HlvPanoramaProject *m_project;
    mutable QHash<QString, Run> m_runs;
    // Passed name -> keys of the runs that passed it, dropped when it gains a holder.
    mutable QHash<QString, QStringList> m_runsThrough;
    // Safe name -> stored file name -> first node that holds that pair.
    QHash<QString, QHash<QString, int>> m_holders;
    // How many nodes after node i have elements at all.
    QList<int> m_nonEmptyAfter;
    mutable QHash<QString, QString> m_expanded;
};
