#pragma once
// FhXmlBasicPanorama: the small player configuration writer. On its own it
// writes the reduced document of the skin editor's preview (ids and user
// data); it also holds what every writer shares: the DOM document, the error
// and notice lists and the user data and custom property value elements. It
// keeps only a weak reference to the project; every operation checks the
// project first.

#include "fhprogress.h"
#include "fhxmlwriting.h"
#include "hlvpanoramaproject.h"

#include <QDomDocument>
#include <QHash>
#include <QLocale>
#include <QDomElement>
#include <QStringList>
#include <QWeakPointer>

class FhXmlBasicPanorama
{
public:
    explicit FhXmlBasicPanorama(HlvPanoramaProjectSPtr project);
    FhXmlBasicPanorama(const FhXmlBasicPanorama &) = delete;
    FhXmlBasicPanorama &operator=(const FhXmlBasicPanorama &) = delete;

    // The virtual operations in their fixed slot order.
    virtual ~FhXmlBasicPanorama();
    // 0 written, 1 project gone, -1 no nodes (or, for the full writer, cancelled).
    virtual int write(FhProgressSPtr progress);
    // Declaration line, then the document indented by 2.
    virtual QString xmlText();
    virtual QDomElement customPropertyValueElement(const QString &variableName, const QString &value);
    virtual void writeUserdataPropertyValues(FhPanoramaNodeSPtr node, QDomElement userdata);
    virtual QDomElement writeUserdata(FhPanoramaNodeSPtr node, QDomElement panorama);
    virtual QDomElement writeProjectUserdata(QDomElement parent);
    virtual void writePanorama(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress);
    virtual void addError(const QString &message);
    virtual void writeInput(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress);
    virtual void writeSkin(FhPanoramaNodeSPtr firstNode, FhProgressSPtr progress);
    virtual void writePlayerFiles(FhProgressSPtr progress);
    virtual void writeVrFiles(FhProgressSPtr progress);
    virtual void publishFileList();

    const QStringList &errors() const { return m_errors; }
    // What the author is told although the output is sound (a skin with
    // elements this version does not know); each text once, and never a
    // reason to fail the output as an error is.
    void addNotice(const QString &message);
    const QStringList &notices() const { return m_notices; }
    QDomDocument &document() { return m_document; }

    // Number formats of the document.
    static QString g6(double value);
    static QString shortest(double value);
    static QString colorText(const QColor &color);
    static QString alphaText(const QColor &color);

    // The title a visitor reads for a node: its own, else its picture's base
    // name (as the tour browser names it) rather than the tour-wide default,
    // which would give every node the tour's title.
    static QString visitorTitle(const FhPanoramaNodeSPtr &node);
    // `text` with the node title placeholder ("$ut", "$(ut)") taken as the
    // visitor title of `node`.
    static QString withVisitorTitle(QString text, const FhPanoramaNodeSPtr &node);

protected:
    // A tour document: the project has a tour element or more than one node.
    bool isTourOutput(const HlvPanoramaProjectSPtr &project) const;
    // The leading comment of the document, with the creation time.
    static QString commentText();
    // Empties the document and writes the skin of the node shown first;
    // false when the project has no nodes.
    bool startDocument(const HlvPanoramaProjectSPtr &project, FhProgressSPtr progress);
    // Root with "start" for a tour output; the caller appends the nodes.
    QDomElement createTourRoot(const HlvPanoramaProjectSPtr &project);
    // A finished node element of a tour, kept as its text from here on: the
    // document holds a marker in its place and xmlText puts the text back.
    // The DOM of every node held to the end was most of what a large tour's
    // export grew by.
    void detachNodeElement(QDomElement element);
    int detachedNodeCount() const { return int(m_detachedNodes.size()); }

public:
    // What the detached nodes are held in, in bytes.
    qsizetype detachedBytes() const;

protected:

    QStringList m_errors;
    QStringList m_notices;
    // The document's file name as the notices name it; what its text had to
    // replace to be read, and whether that was said.
    QString m_documentName = QStringLiteral("pano.xml");
    FhXmlWriting::Report m_writeReport;
    bool m_replacedNoticed = false;
    // The names given inside the output (lower case) to the files they were
    // given to, for this document.
    QHash<QString, QString> m_ownNames;
    QWeakPointer<HlvPanoramaProject> m_project;
    QDomDocument m_document;
    // As UTF-8, which the file is written in, packed against the text of
    // the first node detached (m_nodeDictionary).
    QList<QByteArray> m_detachedNodes;
    QByteArray m_nodeDictionary;
};

class HlvConfigPanoramaCustomProperty;
// Value type (0 text, 1 number, 2 boolean, 3 hotspot; unknown 1) and owner
// kind (0 userdata, 1 hotspot, 2 animation, 3 none; unknown 0) of a definition.
int fhXmlCustomValueType(HlvConfigPanoramaCustomProperty *definition);
int fhXmlCustomPropertyType(HlvConfigPanoramaCustomProperty *definition);
