#pragma once
// HlvConfigPanoramaOutputHtml: the HTML page of an output (see
// hlvconfigpanoramaoutputitem.h).

#include "hlvconfigviewproperty.h"
#include "fhfileregistry.h"
#include "hlvleveltilesize.h"
#include <QList>

// The HTML page written beside the player.
class HlvConfigPanoramaOutputHtml : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", true)
    Q_PROPERTY(QString filename READ filename WRITE setFilename)
    HLV_PROPERTY_STRING(htmlTemplate, setHtmlTemplate, "template", "normal.fht")
public:
    // The page's file name; one that is not stored goes beside the output's
    // configuration ("index.html" in its folder), so that the whole tour
    // is written in one place, and "output/index.html" without either.
    QString filename() const;
    // Whether the page's name is stored; a derived one is not, and stays
    // derived when the project moves (it follows the configuration's name).
    bool isFilenameStored() const;
    void setFilename(const QString &value) { FhConfigNode::setString(QByteArrayLiteral("filename"), value); }
    static constexpr char defaultFilename[] = "output/index.html";
    static constexpr char pageName[] = "index.html";
    explicit HlvConfigPanoramaOutputHtml(QDomNode node);
    ~HlvConfigPanoramaOutputHtml() override;
};
