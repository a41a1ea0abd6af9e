#pragma once
// FhElementClipboard: copy and paste of panorama elements and clips through the system clipboard,
// as an XML text with the root "pinnedelements".
// Callers hold it through the controller's elementClipboard(); every edit is
// pushed on its undo stack. GUI thread only.

#include "fhxmlreading.h"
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
    // reads the text here.
    static bool readCopy(const QString &text, QDomDocument &document);
    // What the text offers a paste of elements, read only as far as a menu
    // needs (FhXmlReading::offerOfText); an empty root when it is no copy of
    // elements. Every Paste entry asks here, the paste then reads it whole.
    static FhXmlOffer offer(const QString &text);
    // The same for the clipboard's text (nothing in a console run).
    static FhXmlOffer offer();

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    FhPanoProjectController &m_controller;
};
