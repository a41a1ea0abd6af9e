/* Writes one large synthetic picture of a given kind for the budget
 * benchmark, streamed through libvips so this tool stays small (all but the
 * kinds whose encoder must hold the whole picture: progressive JPEG and
 * interlaced PNG). The texture is photograph-like: two scales of Perlin
 * noise and a gradient per channel, with a grain of Gaussian noise, so the
 * files compress as a photograph does and the JPEG tiles cost what real
 * ones cost.
 *
 *   vips_makepicture kind width height output [fullWidth fullHeight left top]
 *
 * kind: jpeg, jpeg-progressive, png, png-interlaced, tiff-8 (LZW, in strips),
 * tiff-16 (deflate, tiled), gpano (a baseline JPEG with the GPano crop tags of
 * the four numbers after the output), exr (float RGB, ZIP, in scan lines, of
 * the picture in linear light), psb and psb-rle (a Photoshop large document
 * of 8-bit RGB planes, raw or in PackBits rows), webp (lossy, quality 85;
 * libwebp encodes the whole picture at once, 16383 pixels a side at most).
 */
#include "exr_rows.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <vips/vips.h>
#include <webp/encode.h>

/* One channel: 0..1 as a float image of w x h. */
static VipsImage *channel(VipsObject *scope, int w, int h, int seed, double fine)
{
    VipsImage **t = (VipsImage **)vips_object_local_array(scope, 10);
    /* Perlin noise is -1..1; large shapes, two scales of detail, a left-to-right gradient. */
    if (vips_perlin(&t[0], w, h, "cell_size", 4096, "seed", seed, NULL)
        || vips_perlin(&t[6], w, h, "cell_size", 64, "seed", seed + 100, NULL)
        || vips_perlin(&t[7], w, h, "cell_size", 8, "seed", seed + 200, NULL)
        || vips_linear1(t[6], &t[8], 0.6, 0.0, NULL) || vips_linear1(t[7], &t[9], fine, 0.0, NULL)
        || vips_add(t[8], t[9], &t[1], NULL)
        || vips_xyz(&t[2], w, 1, NULL) || vips_extract_band(t[2], &t[3], 0, NULL)
        || vips_linear1(t[3], &t[4], 0.15 / w, 0.0, NULL) || vips_embed(t[4], &t[5], 0, 0, w, h, "extend",
                                                                        VIPS_EXTEND_COPY, NULL))
        return NULL;
    VipsImage *sum[3] = {t[0], t[1], t[5]};
    VipsImage *out = NULL;
    if (vips_sum(sum, &out, 3, NULL))
        return NULL;
    VipsImage *scaled = NULL;
    /* About 0.1..0.9 of the range, before the grain. */
    if (vips_linear1(out, &scaled, 0.35, 0.45, NULL)) {
        g_object_unref(out);
        return NULL;
    }
    g_object_unref(out);
    vips_object_local(scope, scaled);
    return scaled;
}

/* ---- writers of the kinds libvips does not save -------------------------- */

static void put_be(FILE *f, uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        fputc((int)((v >> (8 * i)) & 0xff), f);
}

/* PackBits of one row of n bytes into out (at most n + n / 128 + 1); its length. */
static size_t packbits(const unsigned char *in, size_t n, unsigned char *out)
{
    size_t at = 0, o = 0;
    while (at < n) {
        size_t run = 1;
        while (at + run < n && run < 128 && in[at + run] == in[at])
            ++run;
        /* Runs of three or more only: a literal cut for a run of two grows the row. */
        if (run >= 3) {
            out[o++] = (unsigned char)(257 - run);
            out[o++] = in[at];
            at += run;
            continue;
        }
        size_t lit = 1;
        while (at + lit < n && lit < 128
               && !(at + lit + 2 < n && in[at + lit] == in[at + lit + 1] && in[at + lit] == in[at + lit + 2]))
            ++lit;
        out[o++] = (unsigned char)(lit - 1);
        memcpy(out + o, in + at, lit);
        o += lit;
        at += lit;
    }
    return o;
}

/* Each channel's rows go to a file of their own as the strips come, to be laid end to end. */
typedef struct {
    int rle;
    int width;
    FILE *planes[3];
    uint32_t *counts; /* channels x height, of an RLE file */
    unsigned char *row, *packed;
} PsbWrite;

static int psb_strip(VipsRegion *region, VipsRect *area, void *a)
{
    PsbWrite *p = (PsbWrite *)a;
    const int w = p->width;
    for (int y = area->top; y < VIPS_RECT_BOTTOM(area); ++y) {
        const unsigned char *rgb = (const unsigned char *)VIPS_REGION_ADDR(region, 0, y);
        for (int c = 0; c < 3; ++c) {
            for (int x = 0; x < w; ++x)
                p->row[x] = rgb[3 * x + c];
            if (p->rle) {
                const size_t n = packbits(p->row, (size_t)w, p->packed);
                p->counts[(size_t)c * region->im->Ysize + y] = (uint32_t)n;
                if (fwrite(p->packed, 1, n, p->planes[c]) != n)
                    return -1;
            } else if (fwrite(p->row, 1, (size_t)w, p->planes[c]) != (size_t)w) {
                return -1;
            }
        }
    }
    return 0;
}

static int save_psb(VipsImage *picture, const char *output, int rle)
{
    const int w = picture->Xsize, h = picture->Ysize;
    PsbWrite p = {rle, w, {NULL, NULL, NULL}, NULL, NULL, NULL};
    p.row = malloc((size_t)w);
    p.packed = malloc((size_t)w + (size_t)w / 128 + 2);
    p.counts = rle ? calloc((size_t)3 * h, sizeof(uint32_t)) : NULL;
    for (int c = 0; c < 3; ++c)
        p.planes[c] = tmpfile();
    if (!p.row || !p.packed || (rle && !p.counts) || !p.planes[0] || !p.planes[1] || !p.planes[2])
        return -1;
    if (vips_sink_disc(picture, psb_strip, &p))
        return -1;
    FILE *f = fopen(output, "wb");
    if (!f)
        return -1;
    fwrite("8BPS", 1, 4, f);
    put_be(f, 2, 2);              /* version 2: a large document */
    put_be(f, 0, 6);              /* reserved */
    put_be(f, 3, 2);              /* channels */
    put_be(f, (uint64_t)h, 4);
    put_be(f, (uint64_t)w, 4);
    put_be(f, 8, 2);              /* bits a channel */
    put_be(f, 3, 2);              /* RGB */
    put_be(f, 0, 4);              /* colour mode data */
    put_be(f, 0, 4);              /* image resources */
    put_be(f, 0, 8);              /* layers and masks */
    put_be(f, rle ? 1 : 0, 2);    /* compression */
    if (rle)
        for (size_t i = 0; i < (size_t)3 * h; ++i)
            put_be(f, p.counts[i], 4);
    static unsigned char buffer[1 << 20];
    for (int c = 0; c < 3; ++c) {
        rewind(p.planes[c]);
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p.planes[c])) > 0)
            if (fwrite(buffer, 1, n, f) != n)
                return -1;
        fclose(p.planes[c]);
    }
    free(p.row);
    free(p.packed);
    free(p.counts);
    return fclose(f) == 0 ? 0 : -1;
}

static int exr_strip(VipsRegion *region, VipsRect *area, void *a)
{
    ExrRows *rows = (ExrRows *)a;
    /* A region's rows are contiguous only when it is one strip of the image's width. */
    const size_t line = VIPS_REGION_SIZEOF_LINE(region);
    float *packed = malloc(line * (size_t)area->height);
    if (!packed)
        return -1;
    for (int y = area->top; y < VIPS_RECT_BOTTOM(area); ++y)
        memcpy((char *)packed + line * (size_t)(y - area->top), VIPS_REGION_ADDR(region, 0, y), line);
    const int failed = exr_rows_write(rows, area->top, area->height, packed);
    free(packed);
    return failed;
}

static int save_exr(VipsImage *picture, const char *output)
{
    VipsImage *linear = NULL, *floats = NULL;
    /* Linear light, as an EXR holds it. */
    if (vips_colourspace(picture, &linear, VIPS_INTERPRETATION_scRGB, NULL)
        || vips_cast(linear, &floats, VIPS_FORMAT_FLOAT, NULL))
        return -1;
    ExrRows *rows = exr_rows_open(output, picture->Xsize, picture->Ysize);
    if (!rows)
        return -1;
    const int failed = vips_sink_disc(floats, exr_strip, rows);
    g_object_unref(floats);
    g_object_unref(linear);
    return exr_rows_close(rows) || failed ? -1 : 0;
}

static int save_webp(VipsImage *picture, const char *output)
{
    size_t size = 0;
    void *rgb = vips_image_write_to_memory(picture, &size);
    if (!rgb)
        return -1;
    uint8_t *encoded = NULL;
    const size_t n = WebPEncodeRGB(rgb, picture->Xsize, picture->Ysize, 3 * picture->Xsize, 85.0f, &encoded);
    g_free(rgb);
    if (n == 0)
        return -1;
    FILE *f = fopen(output, "wb");
    const int failed = !f || fwrite(encoded, 1, n, f) != n;
    WebPFree(encoded);
    return (f && fclose(f) != 0) || failed ? -1 : 0;
}

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(NULL);
    if (argc != 5 && argc != 9) {
        fprintf(stderr, "usage: %s kind width height output [fullWidth fullHeight left top]\n", argv[0]);
        return 2;
    }
    const char *kind = argv[1];
    const int w = atoi(argv[2]);
    const int h = atoi(argv[3]);
    const char *output = argv[4];
    const int deep = strcmp(kind, "tiff-16") == 0;
    const double top = deep ? 65535.0 : 255.0;

    VipsObject *scope = VIPS_OBJECT(vips_image_new());
    VipsImage **t = (VipsImage **)vips_object_local_array(scope, 12);
    VipsImage *bands[3];
    for (int c = 0; c < 3; ++c) {
        /* A 16-bit file keeps a tenth of the finest scale: an eighth smaller, and still within the disk. */
        bands[c] = channel(scope, w, h, 7 * c + 1, deep ? 0.04 : 0.4);
        if (!bands[c])
            vips_error_exit(NULL);
    }
    /* Grain: two levels of an 8-bit picture; eight of a 16-bit one, so its file stays within the disk. */
    if (vips_bandjoin(bands, &t[0], 3, NULL) || vips_linear1(t[0], &t[1], top, 0.0, NULL)
        || vips_gaussnoise(&t[2], w, h, "sigma", deep ? 8.0 : 2.0, "mean", 0.0, NULL)
        || vips_add(t[1], t[2], &t[3], NULL)
        || vips_cast(t[3], &t[4], deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR, NULL)
        || vips_copy(t[4], &t[5], "interpretation", deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB,
                     NULL))
        vips_error_exit(NULL);
    VipsImage *picture = t[5];
    int failed;
    if (strcmp(kind, "jpeg") == 0)
        failed = vips_jpegsave(picture, output, "Q", 85, NULL);
    else if (strcmp(kind, "jpeg-progressive") == 0)
        failed = vips_jpegsave(picture, output, "Q", 85, "interlace", TRUE, NULL);
    else if (strcmp(kind, "png") == 0)
        failed = vips_pngsave(picture, output, "compression", 1, NULL);
    else if (strcmp(kind, "png-interlaced") == 0)
        failed = vips_pngsave(picture, output, "compression", 1, "interlace", TRUE, NULL);
    else if (strcmp(kind, "tiff-8") == 0 || strcmp(kind, "tiff-16") == 0)
        /* In strips LZW, as deflate in strips takes minutes a gigapixel here. */
        failed = vips_tiffsave(picture, output, "compression",
                               deep ? VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE : VIPS_FOREIGN_TIFF_COMPRESSION_LZW,
                               "predictor", VIPS_FOREIGN_TIFF_PREDICTOR_HORIZONTAL, "level", 1, "tile", deep,
                               "tile_width", 256, "tile_height", 256, "bigtiff",
                               (double)w * h * (deep ? 6 : 3) > 3.5e9, NULL);
    else if (strcmp(kind, "exr") == 0)
        failed = save_exr(picture, output);
    else if (strcmp(kind, "psb") == 0 || strcmp(kind, "psb-rle") == 0)
        failed = save_psb(picture, output, strcmp(kind, "psb-rle") == 0);
    else if (strcmp(kind, "webp") == 0)
        failed = save_webp(picture, output);
    else if (strcmp(kind, "gpano") == 0 && argc == 9) {
        char xmp[2048];
        snprintf(xmp, sizeof xmp,
                 "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                 "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                 "<rdf:Description rdf:about=\"\" xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\""
                 " GPano:ProjectionType=\"equirectangular\" GPano:UsePanoramaViewer=\"True\""
                 " GPano:CroppedAreaImageWidthPixels=\"%d\" GPano:CroppedAreaImageHeightPixels=\"%d\""
                 " GPano:FullPanoWidthPixels=\"%s\" GPano:FullPanoHeightPixels=\"%s\""
                 " GPano:CroppedAreaLeftPixels=\"%s\" GPano:CroppedAreaTopPixels=\"%s\"/>"
                 "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>",
                 w, h, argv[5], argv[6], argv[7], argv[8]);
        if (vips_copy(picture, &t[6], NULL))
            vips_error_exit(NULL);
        /* Copied: the metadata belongs to the image being saved. */
        char *blob = g_strdup(xmp);
        vips_image_set_blob(t[6], "xmp-data", (VipsCallbackFn)g_free, blob, strlen(blob));
        failed = vips_jpegsave(t[6], output, "Q", 85, NULL);
    } else {
        fprintf(stderr, "unknown kind %s\n", kind);
        return 2;
    }
    if (failed)
        vips_error_exit(NULL);
    g_object_unref(scope);
    vips_shutdown();
    return 0;
}
