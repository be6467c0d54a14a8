// libFuzzer target: LoadPNG on arbitrary bytes, with and without transparency and composition.
// Beyond the sanitizers it checks that a success always yields a picture of the header's size.
#include "captcha/LoadPNG.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool processAlpha : {false, true}) {
        LoadPNG png;
        QImage box;
        png.PicBox(&box);
        png.SetTrans(processAlpha);
        png.SetAlpha(processAlpha);
        if (processAlpha && size % 2) png.SetOwnBkgndColor(true, qRgb(1, 2, 3));
        png.DecodePNG(file);
        const int error = png.ErrorNumber();
        if (error != 0 && error != 1 && (error < 3 || error > 7)) std::abort();
        if (error == 0 && (box.width() != png.Width() || box.height() != png.Height())) std::abort();
        if (error == 0 && qint64(png.Width()) * png.Height() > LoadPNG::MaxPixels) std::abort();
        if (error == 0) (void)box.pixel(box.width() - 1, box.height() - 1);
    }
    return 0;
}
