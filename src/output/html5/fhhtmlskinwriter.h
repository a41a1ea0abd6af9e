#pragma once
// FhHtmlSkinWriter: the skin step of the HTML5 writer: loads the output's
// skin (or takes the one the driver handed in), applies the output's
// colours, generates "skin.js" with its images, then the VR skin when WebXR
// is on; it keeps the scripts' text for the page's content token.

#include "fhpanoramanode.h"
#include "fhprogress.h"

#include <QByteArray>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class FhHtmlPanorama;
class JavaScriptSkin;
class Skin;
class SkinModel2;

class FhHtmlSkinWriter
{
public:
    explicit FhHtmlSkinWriter(FhHtmlPanorama &writer);
    ~FhHtmlSkinWriter();

    // A relative path lies in the user's skin (VR skin) folder, a name without
    // suffix gets ".fhsk". False with one line saying what is wrong when the
    // file is missing or does not read as a skin (the skin reader's own
    // sentence, else "Unable to open skin"); false without a message for an
    // empty path.
    bool loadSkin(const QString &path, QSharedPointer<SkinModel2> &document, bool vr);
    // Reads the output's skin and VR skin, unless they were handed in; false
    // when a named skin cannot be read. Runs before anything is written, so
    // a skin that fails leaves an earlier output as it was.
    bool readSkins(const FhPanoramaNodeSPtr &node);
    // Sets the skin's exposed colours from the output's colour configuration.
    void applySkinColors(const QSharedPointer<Skin> &document, bool vr);
    // Writes the skins. The node images of a node whose tiles read its
    // picture in bands (a node on the streamed road) wait for
    // writeNodeImagesOf: drawn from the level the tiles keep of the picture,
    // the picture is decoded once for both.
    void write(FhPanoramaNodeSPtr node, FhProgressSPtr progress);
    // The smallest level of the node's picture pyramid its waiting node
    // images read (0: the full picture); -1 when none waits.
    int waitingNodeImageLevel(FhPanoramaNode &node) const;
    // Writes the node images that wait for the node (after its tiles); with
    // a null node, every one still waiting.
    void writeNodeImagesOf(const FhPanoramaNode *node, FhProgressSPtr progress);
    // Whether node images still wait for a node.
    bool nodeImagesWait() const;

    // The skin scripts as written, without their creation-time lines.
    const QByteArray &scriptText() const { return m_scriptText; }
    const QStringList &scriptPaths() const { return m_scriptPaths; }

private:
    FhHtmlPanorama &m_writer;
    QByteArray m_scriptText;
    QStringList m_scriptPaths;
    QSharedPointer<SkinModel2> m_vrSkinDocument; // read by readSkins
    // A skin's generator kept for the node images that wait, with the nodes
    // they wait for and the category its files are listed under.
    struct WaitingImages
    {
        std::unique_ptr<JavaScriptSkin> generator;
        QSet<const FhPanoramaNode *> nodes;
        QString category;
    };
    std::vector<WaitingImages> m_waiting;
};
