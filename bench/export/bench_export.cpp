// Export speed: 1,000,000 rows x 4 channels drawn at preset 4 (4200 x 3150,
// discs of radius 5, unit 72) and encoded as JPEG at quality 100; then the
// same drawing as PNG and as PDF, and what the summary overlays add to the
// drawing. Prints the seconds of each step.
// Usage: bench_export [ROWS]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchData.h"
#include "core/Reporter.h"
#include "plot/ExportImage.h"
#include "plot/JpegEncoder.h"
#include "plot/ViewModel.h"

using namespace zyt;
using bench::Clock;
using bench::seconds;

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    auto s = std::make_unique<State>();
    initialiseViewState(*s);
    Table& t = s->table;
    t.fileList = std::vector<std::string>{"bench.dat"};
    t.dataFileName = "bench.dat";
    t.nRows = rows;
    t.lastChan = t.nChan = 4;
    bench::Uniform uni;
    for (int r = 1; r <= rows; ++r) {
        t.obs(r, 0) = bench::rowTime(r);
        for (int c = 1; c <= 4; ++c) {
            t.obs(r, c) = bench::rowValue(r, c, uni);
            t.present(r, c) = 1;
        }
        t.noteRowUsed(r);
    }
    t.curRow = t.curChan = 1;
    for (int c = 2; c <= 4; ++c) t.chanUnmarked[std::size_t(c)] = 1;
    s->view.xLeft = t.obs(1, 0);
    s->view.xRight = t.obs(rows, 0);
    afterLoad(*s);
    computeVisibleWindow(*s);

    PictureSizeFields f;
    applyPreset(f, 4);
    confirmPictureSize(*s, f);
    const ExportSettings e = currentExportSettings(*s);
    std::printf("export of %d rows x 4 channels at %d x %d (R %d, S %d)\n", rows, e.width, e.height,
                e.radius, e.fontSize);

    renderExportPicture(*s, e);  // warm-up: fonts, pages of the table
    CollectingReporter rep;
    for (const char* name :
         {"/tmp/zyt_bench_export.jpg", "/tmp/zyt_bench_export.png", "/tmp/zyt_bench_export.pdf"}) {
        const auto a = Clock::now();
        exportImage(*s, rep, name);
        const auto b = Clock::now();
        std::printf("%-28s %.3f s (whole export: drawing, encoding, writing)\n", name,
                    seconds(a, b));
    }
    const auto a = Clock::now();
    const QImage img = renderExportPicture(*s, e);
    const auto b = Clock::now();
    const std::string jpeg = encodeJpeg(img, 100);
    const auto c = Clock::now();
    std::printf("drawing %.3f s, JPEG encoding %.3f s (%zu bytes)\n", seconds(a, b), seconds(b, c),
                jpeg.size());

    // What the running means (groups of 8) and interval lines (90
    // intervals) of every channel add to the drawing: drawings without and
    // with them take turns, the fastest of each counts.
    s->red.runMeanN = 8;
    s->red.runMeanMaxGap = 1;
    s->red.nIntervals = 90;
    double bestOff = 1e9, bestOn = 1e9;
    for (int i = 0; i < 6; ++i) {
        const bool on = i % 2 == 1;
        s->summaries.runMeanOn = s->summaries.lineFitsOn = on;
        const auto a0 = Clock::now();
        renderExportPicture(*s, e);
        const double took = seconds(a0, Clock::now());
        double& best = on ? bestOn : bestOff;
        best = std::min(best, took);
    }
    std::printf("both summary overlays: +%.3f s of drawing\n", bestOn - bestOff);
    return 0;
}
