#include "plot/JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "core/Errors.h"

namespace zyt {
namespace {

// The library reports a fatal error through error_exit, which must not
// return: it jumps back to the encoder with the reason kept.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf back;
    char reason[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->reason);
    std::longjmp(err->back, 1);
}

void silent(j_common_ptr) {}

// The part between setjmp and the end: no object with a destructor lives
// here, as a jump back would skip it.
bool encode(const QImage& rgb, int quality, int dpi, ErrorManager& err, unsigned char*& out,
            unsigned long& outSize) {
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = silent;
    if (setjmp(err.back)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    // QRgb in memory is B, G, R, X on a little-endian machine.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = UINT16(dpi);
    cinfo.Y_density = UINT16(dpi);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::string encodeJpeg(const QImage& img, int quality, int dotsPerInch) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the row layout assumes B, G, R, X bytes");
    if (img.isNull()) throw IoError("no picture to encode");
    const QImage rgb = img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32
                           ? img
                           : img.convertToFormat(QImage::Format_RGB32);
    ErrorManager err{};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = encode(rgb, quality, dotsPerInch, err, out, size);
    std::string bytes;
    if (ok && out) bytes.assign(reinterpret_cast<const char*>(out), size);
    std::free(out);
    if (!ok) throw IoError(std::string("cannot encode the picture as JPEG: ") + err.reason);
    return bytes;
}

}  // namespace zyt
