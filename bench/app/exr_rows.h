/* Float RGB scan lines into an OpenEXR file (ZIP), in order, a strip at a time. */
#ifndef EXR_ROWS_H
#define EXR_ROWS_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ExrRows ExrRows;
ExrRows *exr_rows_open(const char *path, int width, int height);
/* Rows y .. y + count - 1, packed RGB floats; 0, or -1 on failure. */
int exr_rows_write(ExrRows *rows, int y, int count, const float *rgb);
int exr_rows_close(ExrRows *rows);

#ifdef __cplusplus
}
#endif

#endif
