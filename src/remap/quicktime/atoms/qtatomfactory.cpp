/*
 * Maps a four-character type to a newly allocated atom object of the matching class. There are two
 * tables because classic atoms and QT atoms have different headers, and 'tref' occurs in both with
 * different classes. The container parsers call in here once a child's size has passed their
 * checks, then set its parent and data and call its parse(); the factory itself does none of this.
 * Container types lead back here through their own parse(), which is how the tree grows.
 */
#include "qtatomfactory.h"

#include "qtatomcontainer.h"
#include "qtatomqtcontainer.h"
#include "qtatomtrackcontainer.h"
#include "qtbasemediainfoatom.h"
#include "qtchunkoffsetatom.h"
#include "qtconstraintatom.h"
#include "qtcufaatom.h"
#include "qtcuvwatom.h"
#include "qtdatareferenceatom.h"
#include "qteditlistatom.h"
#include "qthdlratom.h"
#include "qthotspotrefatom.h"
#include "qtimagetagrefatom.h"
#include "qtmediadataatom.h"
#include "qtmediaheaderatom.h"
#include "qtmovieheaderatom.h"
#include "qtnodeheaderatom.h"
#include "qtobjectinfoatom.h"
#include "qtpanoatom.h"
#include "qtpanorefatom.h"
#include "qtsamplechunkatom.h"
#include "qtsampledescriptionatom.h"
#include "qtsamplesizeatom.h"
#include "qttimesampleatom.h"
#include "qttrackheaderatom.h"
#include "qttrackloadatom.h"
#include "qttrackrefqtatom.h"
#include "qtvideomediainformationheaderatom.h"
#include "qtvrhotspotinfoatom.h"
#include "qtvrnodelocationatom.h"
#include "qtvrpanoimagingatom.h"
#include "qtvrstringatom.h"
#include "qtvrurlatom.h"
#include "qtvrworldheaderatom.h"
#include "qtfourcc.h"
#include "qtuserdataatom.h"

namespace {
// Being constexpr, the result can serve as a case label. The casts to quint8 stop a char of 0x80
// or more from being sign-extended into the other bytes. 'moov' gives 0x6D6F6F76, as a big-endian
// read of those bytes does.
constexpr quint32 fourCC4(char a, char b, char c, char d)
{
    return quint32(quint8(a)) << 24 | quint32(quint8(b)) << 16 | quint32(quint8(c)) << 8 | quint32(quint8(d));
}
} // namespace

// 'cmov', 'free', 'skip' and 'wide' have no case because QTAtomContainer::parse() deals with them
// before it asks for a child.
QTAtomData *QTAtomFactory::createClassic(quint32 type)
{
    switch (type) {
    // The generic container walk parses these types. A type with a payload of plain fields must
    // not join them, or its fields would be read as child headers.
    case fourCC4('m', 'o', 'o', 'v'):
    case fourCC4('m', 'd', 'i', 'a'):
    case fourCC4('m', 'i', 'n', 'f'):
    case fourCC4('d', 'i', 'n', 'f'):
    case fourCC4('s', 't', 'b', 'l'):
    case fourCC4('e', 'd', 't', 's'):
    case fourCC4('g', 'm', 'h', 'd'):
    case fourCC4('t', 'r', 'e', 'f'):
    case fourCC4('u', 'd', 't', 'a'):
        return new QTAtomContainer(type);
    case fourCC4('t', 'r', 'a', 'k'):
        return new QTAtomTrackContainer(type);
    case fourCC4('m', 'v', 'h', 'd'):
        return new QTMovieHeaderAtom(type);
    case fourCC4('t', 'k', 'h', 'd'):
        return new QTTrackHeaderAtom(type);
    case fourCC4('m', 'd', 'h', 'd'):
        return new QTMediaHeaderAtom(type);
    case fourCC4('h', 'd', 'l', 'r'):
        return new QTHdlrAtom(type);
    case fourCC4('v', 'm', 'h', 'd'):
        return new QTVideoMediaInformationHeaderAtom(type);
    case fourCC4('g', 'm', 'i', 'n'):
        return new QTBaseMediaInfoAtom(type);
    case fourCC4('d', 'r', 'e', 'f'):
        return new QTDataReferenceAtom(type);
    case fourCC4('e', 'l', 's', 't'):
        return new QTEditListAtom(type);
    case fourCC4('l', 'o', 'a', 'd'):
        return new QTTrackLoadAtom(type);
    case fourCC4('i', 'm', 'g', 't'):
        return new QTImageTagRefAtom(type);
    case fourCC4('h', 'o', 't', 't'):
        return new QTHotspotRefAtom(type);
    case fourCC4('p', 'a', 'n', 'o'):
        return new QTPanoRefAtom(type);
    case fourCC4('s', 't', 's', 'd'):
        return new QTSampleDescriptionAtom(type);
    case fourCC4('s', 't', 't', 's'):
        return new QTTimeSampleAtom(type);
    case fourCC4('s', 't', 's', 'c'):
        return new QTSampleChunkAtom(type);
    case fourCC4('s', 't', 's', 'z'):
        return new QTSampleSizeAtom(type);
    case fourCC4('s', 't', 'c', 'o'):
        return new QTChunkOffsetAtom(type);
    case fourCC4('m', 'd', 'a', 't'):
        return new QTMediaDataAtom(type);
    default:
        break;
    }
    // A whole family of types shares the first byte 0xA9, which a single case label cannot
    // express, so it is tested after the exact matches.
    if ((type >> 24) == 0xA9)
        return new QTUserDataAtom(type);
    // An unknown type still keeps its bytes, so toByteArray() can write it back; 'cmvd' takes this
    // way too.
    return new QTAtomData(type);
}

QTAtomQT *QTAtomFactory::createQT(quint32 type)
{
    switch (type) {
    case fourCC4('s', 'e', 'a', 'n'):
    case fourCC4('v', 'r', 'n', 'i'):
    case fourCC4('v', 'r', 'n', 'p'):
    case fourCC4('h', 's', 'p', 'a'):
    case fourCC4('h', 'o', 't', 's'):
    case fourCC4('i', 'm', 'g', 'p'):
        return new QTAtomQTContainer(type);
    case fourCC4('p', 'd', 'a', 't'):
        return new QTPanoAtom(type);
    case fourCC4('c', 'u', 'f', 'a'):
        return new QTCufaAtom(type);
    case fourCC4('c', 'u', 'v', 'w'):
        return new QTCuvwAtom(type);
    case fourCC4('n', 'd', 'h', 'd'):
        return new QTNodeHeaderAtom(type);
    case fourCC4('v', 'r', 's', 'c'):
        return new QTVrWorldHeaderAtom(type);
    case fourCC4('n', 'l', 'o', 'c'):
        return new QTVrNodeLocationAtom(type);
    case fourCC4('v', 'r', 's', 'g'):
        return new QTVrStringAtom(type);
    // The fourth character is a space; all four bytes take part in the comparison.
    case fourCC4('u', 'r', 'l', ' '):
        return new QTVrUrlAtom(type);
    case fourCC4('h', 's', 'i', 'n'):
        return new QTVrHotSpotInfoAtom(type);
    case fourCC4('i', 'm', 'p', 'n'):
        return new QTVRPanoImagingAtom(type);
    // Three types share a class; the type passed on tells them apart.
    case fourCC4('t', 'c', 'o', 'n'):
    case fourCC4('p', 'c', 'o', 'n'):
    case fourCC4('f', 'c', 'o', 'n'):
        return new QTConstraintAtom(type);
    case fourCC4('o', 'b', 'j', 'i'):
        return new QTObjectInfoAtom(type);
    // Unlike in createClassic(), 'tref' does not become a generic container here.
    case fourCC4('t', 'r', 'e', 'f'):
        return new QTTrackRefQTAtom(type);
    default:
        break;
    }
    // The plain fallback reads the QT header and keeps the bytes, so a rebuilt container can write
    // unknown children back.
    return new QTAtomQT(type);
}
