#pragma once
// QuickTimeVrPanoramaFile: reads a QuickTime VR panorama movie into a node:
// the cube faces or the cylinder assembled from the image track's tiles go
// into the node's HlvPanorama; on request the movie's user data and cubic
// view limits go into the node's views. Owns the QT-atom trees it parses
// from the VR and panorama samples. Made for one file and used once.

#include "quicktimefile.h"

#include <QSharedPointer>

class HlvPanorama;
class HlvConfigPanoramaUserdata;
class HlvConfigPanoramaViewingparameter;
class QTAtomQTContainer;
class QTPanoAtom;
class QImage;

class QuickTimeVrPanoramaFile : public QuickTimeFile
{
public:
    enum PanoramaResult { NoVrTrack = -55, MissingSample = -1, NoPanoramaData = -2, UnknownPanoramaType = -3 };
    // Results of readNode.
    enum NodeResult { NodeRead = 0, NodeCannotOpen = 1, NodeCannotDecode = 2 };

    QuickTimeVrPanoramaFile();
    ~QuickTimeVrPanoramaFile() override;

    // QuickTimeFile's results, NoVrTrack without a VR and a panorama track,
    // Malformed when the samples or VR atoms do not fit their bytes.
    int open(const QString &fileName, qint64 maxBytes) override;
    int save(const QString &fileName) override;
    // The open step on bytes in memory.
    int openVrBytes(const QByteArray &bytes);

    // Fills the panorama from the image track (the hotspot track when
    // hotspots): 0, MissingSample, NoPanoramaData, UnknownPanoramaType, or
    // Malformed when the tile grid or image sizes cannot be assembled.
    int readPanorama(QSharedPointer<HlvPanorama> panorama, bool hotspots);
    // 1 without a 'moov' atom, else 0.
    int readMetadata(HlvConfigPanoramaUserdata *userdata);
    // Always 0; without 'cuvw' the view stays as it was.
    int readStartView(HlvConfigPanoramaViewingparameter *viewingParameters);

    // The node road: opens fileName whole and reads its panorama, then, with
    // readInfo, its user data and start view into the views given (either
    // may be null). NodeCannotOpen or NodeCannotDecode on failure, with the
    // reader's detail in *detail when given.
    static int readNode(const QString &fileName, QSharedPointer<HlvPanorama> panorama, bool readInfo,
                        HlvConfigPanoramaUserdata *userdata, HlvConfigPanoramaViewingparameter *viewingParameters,
                        QString *detail = nullptr);

    QTAtomQTContainer *nodeInfo() const { return m_nodeInfo; }
    QTAtomQTContainer *panoSample() const { return m_panoSample; }
    QTAtomQTContainer *vrWorld() const { return m_vrWorld; }
    quint32 vrTrackId() const { return m_vrTrackId; }
    quint32 panoTrackId() const { return m_panoTrackId; }

private:
    int findVrTracks();
    QTAtomQTContainer *parseSampleAtoms(const QByteArray &bytes);
    int assembleCube(HlvPanorama &panorama, QTPanoAtom &pdat, quint32 imageTrackId);
    int assembleCylinder(HlvPanorama &panorama, QTPanoAtom &pdat, quint32 imageTrackId);
    QImage decodeTile(quint32 trackId, int index, QByteArray *bytes = nullptr) const;
    void releaseVrTrees();

    QTAtomQTContainer *m_nodeInfo = nullptr;
    QTAtomQTContainer *m_panoSample = nullptr;
    QTAtomQTContainer *m_vrWorld = nullptr;
    quint32 m_vrTrackId = 0;
    quint32 m_panoTrackId = 0;
};
