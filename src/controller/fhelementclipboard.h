#pragma once
// FhElementClipboard: copy and paste of panorama elements and clips through the system clipboard,
// as an XML text with the root "pinnedelements".
// The controller keeps the public slots and forwards them here; every edit is
// pushed on its undo stack. GUI thread only.

#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QList>

class FhPanoProjectController;
class QDomDocument;
class FhPanoramaElement;

class FhElementClipboard
{
    // The controller's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(FhPanoProjectController)

public:
    explicit FhElementClipboard(FhPanoProjectController &controller);

    void slotCopyElements(QList<FhPanoramaElement *> elements, FhPanoramaNodeSPtr copyNode);
    void slotPasteElements(FhPanoramaNodeList nodes);
    void slotPasteElements(FhPanoramaNodeList nodes, bool usePos);
    void slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan);
    void slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan, double tilt);

    // The copy's "pinnedelements" document in text from the clipboard, read
    // by the one XML reader; false when the text is empty, refused (nested
    // too deeply, declaring entities), no XML or another document. The paste
    // and every Paste entry that offers it read the text here.
    static bool readCopy(const QString &text, QDomDocument &document);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    FhPanoProjectController &m_controller;
};
