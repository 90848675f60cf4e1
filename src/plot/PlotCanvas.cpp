#include "plot/PlotCanvas.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "core/Errors.h"
#include "io/TextFile.h"

namespace zyt {

void ensureGuiApplication() {
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Without a desktop session the library would warn on the error stream
    // before it falls back to the same private folder.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = "/tmp/runtime-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    static int argc = 1;
    static char name[] = "zyt";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

QImage blankImage(int w, int h) {
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    if (!img.isNull()) img.fill(0xffffffffu);
    return img;
}

void writeImageFile(const QImage& img, const std::string& fileName, const char* format) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (img.isNull() || !img.save(&buf, format))
        throw IoError("cannot encode the picture for \"" + fileName + "\"");
    SafeFile f(fileName);
    f.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    f.commit();
}

}  // namespace zyt
