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
 * the four numbers after the output).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vips/vips.h>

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
