#pragma once
// The state a person has after opening the small three-star file of
// tests/data/pictures: channel 1 a sinusoid, channel 2 a flat star with one
// absent value, channel 3 a line through zero. Text is drawn in named
// faces, so that pictures do not depend on the machine's defaults.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <memory>
#include <string>

#include "core/Reporter.h"
#include "io/DataReader.h"
#include "plot/ChannelRenderer.h"
#include "plot/PlotCanvas.h"
#include "plot/ViewModel.h"

namespace zyt::test {

inline std::string threeStarsFile() {
    return std::string(ZYT_TEST_DATA) + "/pictures/three-stars.dat";
}

struct PictureFixture : ::testing::Test {
    std::unique_ptr<State> s = std::make_unique<State>();
    PlotCanvas canvas;
    CollectingReporter rep;

    void SetUp() override {
        ensureGuiApplication();
        QFont f("DejaVu Sans");
        f.setStyleHint(QFont::SansSerif);
        QGuiApplication::setFont(f);
        s->pictures.exportFontName = "DejaVu Serif";
    }
    // Opens the fixture into a picture of w x h pixels.
    void open(int w, int h) {
        initialiseViewState(*s);
        s->view.imageWidth = w;
        s->view.imageHeight = h;
        ASSERT_TRUE(openWithoutDialog(*s, rep, {threeStarsFile()}));
        afterLoad(*s);
        computeVisibleWindow(*s);
    }
    QRgb at(int x, int y) const { return canvas.picture.pixel(x, y) | 0xff000000u; }
};

// Pixels of colour c in a picture.
inline int countColour(const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) | 0xff000000u) == c;
    return n;
}

}  // namespace zyt::test
