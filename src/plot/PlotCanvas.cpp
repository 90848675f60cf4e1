#include "plot/PlotCanvas.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/Errors.h"
#include "io/TextFile.h"

namespace zyt {

void ensureRuntimeDir() {
    if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d) return;
    // The window library wants a private folder for its runtime files and
    // warns on every start without one; a session without a login manager
    // (a batch run, a test, a container) has none, so make ours.
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/zyt-runtime-" + std::to_string(getuid());
    struct stat st {};
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return;
    if (stat(dir.c_str(), &st) != 0 || st.st_uid != getuid() || !S_ISDIR(st.st_mode)) return;
    if ((st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) != 0) return;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

void ensureGuiApplication() {
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ensureRuntimeDir();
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
