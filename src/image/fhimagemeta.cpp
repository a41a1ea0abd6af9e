/*
 * Keeps only the size and depth given to create; it allocates no pixels, so pixelPointer gives
 * null for every position.
 */
#include "fhimagemeta.h"

bool FhImageMeta::create(int width, int height, int bytesPerChannel, const FhColorF &)
{
    m_width = width;
    m_height = height;
    m_bytesPerChannel = bytesPerChannel;
    m_iccProfile.clear();
    if (width == 0)
        setLoadState(LoadEmpty);
    return true;
}

uchar *FhImageMeta::pixelPointer(int, int, bool)
{
    return nullptr;
}
