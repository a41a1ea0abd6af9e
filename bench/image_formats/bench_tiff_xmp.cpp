// image_bench_tiff_xmp [MB]
// Writes a small TIFF whose XMP packet is that many MB (default 50), then
// loads it as an export does. Prints the peak resident memory before and
// after the load and the size of the XMP that was kept.

#include "fhimage.h"
#include "fhimagemetadata.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <tiffio.h>

namespace {
// The test file is a 64 x 64 picture whose XMP packet is padded with repeated keywords to the size
// asked for, so nearly all of the file is metadata. The peak resident memory, which Linux gives in
// KiB, is read just before and just after FhImage loads it. That mark does not fall when memory is
// freed, so the first figure already includes building the packet, and the second rises only if
// the load goes beyond it.
long peakKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? atoi(argv[1]) : 50;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("xmp.tif"));
    {
        const QByteArray head = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                                "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                                "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:subject><rdf:Bag>";
        const QByteArray tail = "</rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
        QByteArray xmp = head;
        const QByteArray item = "<rdf:li>keyword</rdf:li>";
        // Room for the tail is counted in, so the packet ends just under the target: with 50 it is
        // at most 24 bytes short of 52428800.
        while (xmp.size() + item.size() + tail.size() < qsizetype(megabytes) << 20)
            xmp += item;
        xmp += tail;
        TIFF *tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
        if (!tif)
            return 1;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 64u);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 64u);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64u);
        TIFFSetField(tif, TIFFTAG_XMLPACKET, uint32_t(xmp.size()), xmp.constData());
        // One grey row serves for all 64; the pixels take only 12288 bytes, too few to affect the
        // result.
        const QByteArray row(64 * 3, char(0x80));
        for (uint32_t y = 0; y < 64; ++y)
            TIFFWriteScanline(tif, const_cast<char *>(row.constData()), y, 0);
        TIFFClose(tif);
    }
    // The block above has closed the file and freed the packet, so the load starts from a complete
    // file.
    const long before = peakKib();
    FhImage image;
    const bool loaded = image.load(path);
    // A picture without metadata counts as 0 bytes kept.
    const qsizetype kept = image.metadata() ? image.metadata()->xmpPacket.size() : 0;
    std::printf("XMP %d MB: loaded %d, XMP kept %lld bytes, peak KiB before %ld after %ld\n", megabytes, int(loaded),
                qint64(kept), before, peakKib());
    return 0;
}
