#pragma once
// HlvStoredNames: the one road of every file name a project stores (inputs,
// cube faces, videos, patches, hotspot files and images, media, masks,
// floor plans, sounds, skins, output assets, output folders): made
// absolute, made relative to the project's file, rebased from one file to
// another (Save As, and every copy of the project's XML brought back), or
// mapped by the caller. A name with a placeholder or a URL in its folder
// stays as it is. Works on the project it is made for; each change can be
// logged to be put back, for a save that fails.

#include "hlvpanoramaproject.h"

#include <QList>
#include <QString>

#include <functional>

class FhPanoramaElement;
class HlvConfigPanorama;
class HlvConfigPanoramaOutputHtmlCss;
class HlvConfigPanoramaOutputItem;

class HlvStoredNames
{
public:
    // Steps that put relocated names back, latest last.
    using UndoLog = QList<std::function<void()>>;

    explicit HlvStoredNames(HlvPanoramaProject &project);

    // One stored name so: absolute, or relative to the project's file.
    QString stored(const QString &name, bool absolute) const;
    // Every name the node stores (with its runtime elements', and the
    // master's outputs, skins and assets).
    void relocateNode(const FhPanoramaNodeSPtr &node, bool absolute, UndoLog *undo = nullptr) const;
    // The names of one runtime element of the node whose view is cfg.
    void relocateElement(HlvConfigPanorama *cfg, FhPanoramaElement *element, bool absolute) const;
    void relocateSkin(HlvConfigPanoramaOutputHtmlCss *html, bool absolute, bool vrSkin) const;
    // The names one output stores: its configuration, its page when
    // stored, its skins and assets.
    void relocateOutputItem(HlvConfigPanoramaOutputItem *item, bool absolute) const;
    // The outputs' configuration and page names, relative to the project
    // file (a name far outside its folder stays absolute).
    void relocateOutputs(UndoLog *undo = nullptr) const;
    // Every stored name read relative to the file `from` and stored
    // relative to the file `to`, with the outputs' and translations'
    // folders when the folder changes; the project's file is `to` (or
    // `from`, when `to` is empty) afterwards.
    void rebaseAll(const QString &from, const QString &to, UndoLog *undo = nullptr) const;
    // Every name of the nodes and the master, each once, through map.
    void map(const HlvStoredFileMap &map) const;

private:
    HlvPanoramaProject &m_project;
};
