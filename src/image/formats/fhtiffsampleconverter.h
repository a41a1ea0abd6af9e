#pragma once
// The pixel conversions of a TIFF read, one for each photometric kind:
// contiguous RGB or RGBA samples of the image's depth straight into its
// RGBA; grey (either polarity), RGB, CMYK and CIELab of any sample layout at
// the file's depth into RGBA of the image's depth, Lab through the colour
// library into sRGB. Associated alpha is undone on the way.

#include <QtGlobal>

struct tiff;
class FhImage;

class FhTiffSampleConverter
{
public:
    enum class SampleKind { Grey, GreyInverted, Rgb, Cmyk, Lab };

    // pixels of 3 or 4 contiguous samples of the image's depth into its RGBA.
    static void storeRgb(FhImage *image, int samples, bool associated, const uchar *source, int pixels, uchar *target);
    // Pixels x .. x + width - 1 of image row y from the file samples at source
    // (pixel x), in pieces that never cross a tile column.
    static void storeRgbRow(FhImage *image, int samples, bool associated, const uchar *source, int x, int width, int y,
                            int sampleBytes);

    // Pieces of a pixel row that never cross a multiple of 512 columns.
    template<typename F>
    static void forRowPieces(int x, int width, F &&f)
    {
        while (width > 0) {
            const int n = qMin(width, 512 - (x & 511));
            f(x, n);
            x += n;
            width -= n;
        }
    }

    // The samples of the directory the handle stands on: its photometric
    // kind, its white point (Lab) and whether its alpha is associated.
    FhTiffSampleConverter(tiff *handle, FhImage *image, int photometric, int samples, int bytesPerSample,
                          int sampleFormat);

    // n pixels whose sample k lies at base[k] + i x stride into RGBA of the image's depth.
    void convert(const uchar *const *base, qint64 stride, int n, uchar *target) const;

private:
    FhImage *m_image;
    SampleKind m_kind = SampleKind::Rgb;
    int m_alphaIndex = -1;
    int m_bytesPerSample;
    int m_sampleFormat;
    // The white the Lab values are relative to, when the file names one.
    float m_labWhiteX = 0.0f;
    float m_labWhiteY = 0.0f;
    bool m_associated = false;
};
