/* The node road as a small in-process libvips program, the peer of
 * bench_noderoad: decode an equirectangular JPEG once, remap it into six
 * rectilinear cube faces (vips_mapim, bicubic) and cut each face into every
 * tile level with vips_dzsave (510-pixel tiles, overlap 1, JPEG quality 85).
 *
 *   vips_noderoad source.jpg face-size output-folder
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <vips/vips.h>

/* Yaw and pitch in degrees of the faces front, right, back, left, up, down. */
static const double faceViews[6][2] = {{0, 0}, {90, 0}, {180, 0}, {-90, 0}, {0, 90}, {0, -90}};

/* For every face pixel, the source position (x, y) it samples. */
static float *faceMap(int face, int n, int srcW, int srcH)
{
    float *map = malloc((size_t)n * (size_t)n * 2 * sizeof(float));
    if (!map)
        return NULL;
    const double yaw = faceViews[face][0] * M_PI / 180.0;
    const double pitch = faceViews[face][1] * M_PI / 180.0;
    const double cy = cos(yaw), sy = sin(yaw), cp = cos(pitch), sp = sin(pitch);
    /* The map is the program's own work, not the library's: on every core. */
#pragma omp parallel for schedule(static)
    for (int j = 0; j < n; ++j) {
        const double v = 1.0 - 2.0 * (j + 0.5) / n;
        for (int i = 0; i < n; ++i) {
            const double u = 2.0 * (i + 0.5) / n - 1.0;
            /* Direction (u, v, 1), pitched about x and then turned about y. */
            const double y1 = v * cp + sp, z1 = -v * sp + cp;
            const double x2 = u * cy + z1 * sy, z2 = -u * sy + z1 * cy;
            const double lon = atan2(x2, z2);
            const double lat = atan2(y1, sqrt(x2 * x2 + z2 * z2));
            float *m = map + ((size_t)j * n + i) * 2;
            double x = (lon / (2.0 * M_PI) + 0.5) * srcW - 0.5;
            double y = (0.5 - lat / M_PI) * srcH - 0.5;
            if (x < 0)
                x = 0;
            if (x > srcW - 1)
                x = srcW - 1;
            if (y < 0)
                y = 0;
            if (y > srcH - 1)
                y = srcH - 1;
            m[0] = (float)x;
            m[1] = (float)y;
        }
    }
    return map;
}

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(NULL);
    if (argc != 4) {
        fprintf(stderr, "usage: %s source.jpg face-size output-folder\n", argv[0]);
        return 2;
    }
    const int n = atoi(argv[2]);
    VipsImage *file = vips_image_new_from_file(argv[1], "access", VIPS_ACCESS_RANDOM, NULL);
    if (!file)
        vips_error_exit(NULL);
    /* Decoded once into memory: the six faces all sample it at random. */
    VipsImage *source = vips_image_copy_memory(file);
    g_object_unref(file);
    if (!source)
        vips_error_exit(NULL);
    VipsInterpolate *bicubic = vips_interpolate_new("bicubic");
    for (int f = 0; f < 6; ++f) {
        float *map = faceMap(f, n, source->Xsize, source->Ysize);
        if (!map)
            return 1;
        VipsImage *index = vips_image_new_from_memory(map, (size_t)n * n * 2 * sizeof(float), n, n, 2,
                                                      VIPS_FORMAT_FLOAT);
        VipsImage *face = NULL;
        if (!index || vips_mapim(source, &face, index, "interpolate", bicubic, NULL))
            vips_error_exit(NULL);
        char name[4096];
        snprintf(name, sizeof name, "%s/face%d", argv[3], f);
        if (vips_dzsave(face, name, "tile_size", 510, "overlap", 1, "suffix", ".jpg[Q=85]", "depth", VIPS_FOREIGN_DZ_DEPTH_ONETILE, NULL))
            vips_error_exit(NULL);
        g_object_unref(face);
        g_object_unref(index);
        free(map);
    }
    g_object_unref(bicubic);
    g_object_unref(source);
    vips_shutdown();
    return 0;
}
