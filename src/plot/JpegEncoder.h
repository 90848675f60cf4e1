#pragma once
// JPEG encoding of a picture with the IJG library interface: baseline,
// quality 0..100, every pixel with its own colour (no chroma subsampling,
// so that thin coloured lines keep their colour), and the print density in
// the file header.
#include <QImage>
#include <string>

namespace zyt {

// The JPEG bytes of `img` (any format; converted to 32-bit RGB when it is
// not). Throws IoError with the library's reason when encoding fails.
std::string encodeJpeg(const QImage& img, int quality = 100, int dotsPerInch = 600);

}  // namespace zyt
