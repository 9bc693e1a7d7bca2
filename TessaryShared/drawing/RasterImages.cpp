/*
 * Converts between the program's own bitmaps and QImage: one direction shares the pixel memory
 * through a heap copy that the QImage frees, the other converts the format if needed and copies
 * the pixels.
 */
#include "TessaryShared/drawing/RasterImages.h"

#include <cstring>

namespace TessaryShared::RasterImages {

QImage wrapped(const Platform::RasterImage &image)
{
    if (image.isNull())
        return QImage();
    // The copy shares the pixels; the image lets it go when it is done with them.
    auto *kept = new Platform::RasterImage(image);
    // Built from const data, so Qt copies the pixels into a buffer of its own before a write and
    // the shared bitmap stays as it was.
    QImage view(reinterpret_cast<const uchar *>(kept->pixels()), kept->width(), kept->height(),
                qsizetype(kept->width()) * 4, QImage::Format_ARGB32_Premultiplied,
                [](void *info) { delete static_cast<Platform::RasterImage *>(info); }, kept);
    view.setDevicePixelRatio(image.pixelRatio());
    return view;
}

Platform::RasterImage copied(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage source = image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Platform::RasterImage out(source.width(), source.height(), source.devicePixelRatio());
    if (out.isNull())
        return out;
    // Copied row by row because the two images may pad their rows differently; width * 4 bytes of
    // a row are pixels.
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(out.mutableRow(y), source.constScanLine(y), std::size_t(source.width()) * 4);
    return out;
}

} // namespace TessaryShared::RasterImages
