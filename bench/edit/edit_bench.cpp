// Ctrl+click range deletion across channels: 100,000 whole rows out of
// 1,000,000 rows x 20 channels, through the mouse command as the window runs
// it. Prints the wall time of the deletion alone (best of 3).
#include <chrono>
#include <cstdio>
#include <memory>

#include "core/State.h"
#include "edit/Mouse.h"
#include "plot/ViewModel.h"

namespace {

void fill(zyt::State& s, int rows, int chans) {
    using namespace zyt;
    Table& t = s.table;
    t.fileList = std::vector<std::string>{"bench.dat"};
    t.dataFileName = "bench.dat";
    for (int r = 1; r <= rows; ++r) {
        t.obs(r, kTimeCol) = r;
        for (int c = 1; c <= chans; ++c) {
            t.obs(r, c) = 10 + c + 1e-3L * ((r * 7919LL + c) % 101);
            t.present(r, c) = 1;
        }
        t.noteRowUsed(r);
    }
    t.nRows = rows;
    t.lastChan = t.nChan = chans;
    t.curRow = 200001;
    t.curChan = 1;
    s.view.xLeft = 1;
    s.view.xRight = rows;
    s.view.xSpan = rows - 1;
    s.view.imageWidth = 100001;  // one pixel per ten rows, so the click hits row 300,000
    s.view.imageHeight = 2000;
    computeRanges(s);
    computeVisibleWindow(s);
    setDrawingGeometry(s);
}

}  // namespace

int main() {
    using namespace zyt;
    constexpr int kRows = 1000000, kChans = 20;
    double best = 1e9;
    int deleted = 0;
    for (int rep = 0; rep < 3; ++rep) {
        auto s = std::make_unique<State>();
        fill(*s, kRows, kChans);
        // The pointer: channel 2's panel, at the time of row 300,000.
        const int x = plotX(s->view, 300000);
        const int y = panelY(*s, 2, s->table.obs(300000, 2));
        const auto t0 = std::chrono::steady_clock::now();
        mousePress(*s, x, y, MouseButtons{true, false, true});
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = secs < best ? secs : best;
        deleted = kRows - s->table.nRows;
    }
    std::printf("range deletion across channels: %d of %d rows x %d channels: %.3f s (best of 3)\n",
                deleted, kRows, kChans, best);
    return deleted >= 99000 ? 0 : 1;
}
