/*
 * Tests picture export. The dialog's size presets fill text fields, and confirmPictureSize turns
 * those fields into numbers held in State. currentExportSettings and exportGeometry then lay out
 * the panels, and renderExportPicture draws a QImage. exportImage picks the file and its format
 * from the chosen name and writes JPEG, PNG or PDF through a reporter that can cancel or collect
 * messages. finishExport returns the screen to its own layout afterwards.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>

#include "fit/LeastSquares.h"
#include "plot/Appearance.h"
#include "plot/ExportImage.h"
#include "plot/PictureFixture.h"
#include "support/ControlImage.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

// Presets 1 to 6 fill width, height, radius, pen and symbol with fixed values and leave those
// fields read-only.
TEST(PicturePresets, ChoosingAnItemFillsTheFiveFields) {
    struct Case {
        int index;
        const char* width;
        const char* height;
        const char* radius;
        const char* pen;
        const char* symbol;
    };
    // clang-format off
    const Case cases[] = {
        {1, "800", "600", "2", "2", "25"},
        {2, "1024", "768", "2", "2", "50"},
        {3, "1956", "1467", "3", "2", "72"},
        {4, "4200", "3150", "5", "5", "72"},
        {5, "1800", "1300", "4", "4", "60"},
        {6, "1300", "700", "3", "3", "36"},
    };
    // clang-format on
    for (const Case& c : cases) {
        PictureSizeFields f;
        f.lines = "7";
        applyPreset(f, c.index);
        EXPECT_EQ(f.preset, c.index);
        EXPECT_EQ(f.width, c.width) << c.index;
        EXPECT_EQ(f.height, c.height) << c.index;
        EXPECT_EQ(f.radius, c.radius) << c.index;
        EXPECT_EQ(f.pen, c.pen) << c.index;
        EXPECT_EQ(f.symbol, c.symbol) << c.index;
        // The lines field is never set by a preset, so it keeps the "7" given before.
        EXPECT_EQ(f.lines, "7") << "size of lines is never filled";
        EXPECT_FALSE(presetEditable(c.index));
    }
    // picturePresets() is indexed by preset number, so entry 3 is the item for preset 3.
    EXPECT_STREQ(picturePresets()[3].item, "1956 * 1467 (For one a column)");
    EXPECT_STREQ(picturePresets()[5].item, "1800 * 1300 (For 6\")");
    // "use display's property" and "User value" leave the fields; only the
    // latter makes them editable.
    for (int index : {0, 7}) {
        PictureSizeFields f;
        f.width = "123";
        applyPreset(f, index);
        EXPECT_EQ(f.width, "123");
        EXPECT_EQ(presetEditable(index), index == 7);
    }
}

TEST(PicturePresets, OkStoresTheFieldsInOrderUpToTheFirstThatIsNoWholeNumber) {
    auto s = std::make_unique<State>();
    PictureSizeFields f;
    applyPreset(f, 3);
    f.radius = "3.5";
    // The fields are stored in order, and storing stops at radius "3.5".
    EXPECT_FALSE(confirmPictureSize(*s, f));
    // Height and width come before the radius; the rest stays unset.
    EXPECT_EQ(s->pictures.exportHeight, 1467);
    EXPECT_EQ(s->pictures.exportWidth, 1956);
    EXPECT_EQ(s->pictures.exportRadius, 0);
    EXPECT_EQ(s->pictures.exportFontSize, 0);
    f.radius = "3";
    f.lines = "2";
    // The colour flag is stored as exportInColour.
    f.colour = false;
    EXPECT_TRUE(confirmPictureSize(*s, f));
    EXPECT_EQ(s->pictures.exportRadius, 3);
    EXPECT_EQ(s->pictures.exportPenWidth, 2);
    EXPECT_EQ(s->pictures.exportFontSize, 72);
    EXPECT_EQ(s->pictures.exportLineWidth, 2);
    EXPECT_FALSE(s->pictures.exportInColour);
    EXPECT_EQ(s->pictures.sizeFields.preset, 3);  // kept for the next opening
}

// A name ending in .png or .pdf, in any case, keeps its name and format. Names with .jpg or .jpeg,
// even as an inner part such as my.jpg.old, keep their name as JPEG. Anything else, including a
// bare png, gains .jpg.
TEST(PictureNames, TheNameDecidesFileAndFormat) {
    struct Case {
        const char* chosen;
        const char* file;
        PictureFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {"curve", "curve.jpg", PictureFormat::Jpeg},
        {"curve.jpg", "curve.jpg", PictureFormat::Jpeg},
        {"curve.jpeg", "curve.jpeg", PictureFormat::Jpeg},
        {"my.jpg.old", "my.jpg.old", PictureFormat::Jpeg},
        {"CURVE.JPG", "CURVE.JPG", PictureFormat::Jpeg},
        {"curve.dat", "curve.dat.jpg", PictureFormat::Jpeg},
        {"curve.png", "curve.png", PictureFormat::Png},
        {"curve.Pdf", "curve.Pdf", PictureFormat::Pdf},
        {"my.jpg.png", "my.jpg.png", PictureFormat::Png},
        {"png", "png.jpg", PictureFormat::Jpeg},
    };
    // clang-format on
    for (const Case& c : cases) {
        const PictureTarget t = pictureTarget(c.chosen);
        EXPECT_EQ(t.fileName, c.file) << c.chosen;
        EXPECT_EQ(int(t.format), int(c.format)) << c.chosen;
    }
}

TEST(ExportNumber, PadsTheTimeLabels) {
    struct Case {
        Extended t;
        int D, I;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {12.5L, 2, 3, "012.50"},
        {100, 2, 3, "100.00"},
        {2450000.1L, 1, 7, "2450000.1"},
        {2450000, 1, 7, "2450000.0"},
        {12.5L, 0, 3, "12.5"},
        {0.25L, 2, 1, "0.25"},
        {5, 1, 2, "05.0"},
        {-0.5L, 1, 3, "-00.5"},
        {-12.5L, 1, 3, "-12.5"},
        {1e20L, 2, 21, "1E20"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(exportNumber(c.t, c.D, c.I), c.text) << double(c.t) << " " << c.D << " " << c.I;
}

// The fixture's three channels at a picture-size preset.
struct ExportFixture : test::PictureFixture {
    // Applies the preset and confirms it, so its numbers are stored, then reads the resulting
    // settings.
    ExportSettings settings(int preset) {
        PictureSizeFields f;
        applyPreset(f, preset);
        EXPECT_TRUE(confirmPictureSize(*s, f));
        return currentExportSettings(*s);
    }
    // A small picture for control images: 400 x 300 with a unit of 24.
    ExportSettings small() {
        // Preset 7 is the user value, so the fields set after it are the ones stored.
        PictureSizeFields f;
        applyPreset(f, 7);
        f.width = "400";
        f.height = "300";
        f.radius = "2";
        f.pen = "2";
        f.symbol = "24";
        EXPECT_TRUE(confirmPictureSize(*s, f));
        return currentExportSettings(*s);
    }
};

TEST_F(ExportFixture, OneColumnPresetGeometry) {
    open(1000, 700);
    // Three channels of equal span: channel 2 gets channel 3's values moved
    // up, so that the three panels must come out equally tall.
    Table& t = s->table;
    // Channels 1 and 2 become channel 3 moved up by 20 and 10, so all three have the same span.
    for (int r = 1; r <= t.nRows; ++r) {
        t.obs(r, 1) = t.obs(r, 3) + 20;
        t.obs(r, 2) = t.obs(r, 3) + 10;
        // Channel 2's absent value is made present, so its range matches channel 3's.
        t.present(r, 2) = 1;
    }
    computeRanges(*s);
    // Preset 3 gives 1956 x 1467 with a symbol size of 72.
    const ExportGeometry g = exportGeometry(*s, settings(3), false);
    EXPECT_EQ(g.L, 18);
    EXPECT_EQ(g.Ls, 9);
    EXPECT_EQ(g.plotLeft, 216);
    EXPECT_EQ(g.plotRight, 1934);
    // x0 and x1 lie L = 18 outside the plot edges: 216 - 18 = 198 and 1934 + 18 = 1952.
    EXPECT_EQ(g.x0, 198);
    EXPECT_EQ(g.x1, 1952);
    // The bottom limit is the height 1467 less 40 and 48, which is 1379.
    EXPECT_EQ(g.B0, -40 + 1467 - 48);
    const int h1 = g.panelTop[1] - g.panelTop[0], h2 = g.panelTop[2] - g.panelTop[1],
              h3 = g.panelTop[3] - g.panelTop[2];
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(h2, h3);
    // 3 + 18 + 5 = 26.
    EXPECT_EQ(g.panelTop[0], 3 + 18 + 5);
    EXPECT_LE(g.panelTop[3], g.B0);
    // The tallest stack: one step of 0.1 % less shrinking would not fit.
    const Extended span = s->view.yMax[3] - s->view.yMin[3];
    // Each panel is taken as trunc(span times scale) plus 3 pixels, and the three are stacked from
    // the first panel's top.
    const int taller = g.panelTop[0] + 3 * (int(std::trunc(span * g.fitScale / 0.999L)) + 3);
    EXPECT_GT(taller, g.B0);
    // The frame lies 23 above the first panel (here at 3) and 21 below the last one.
    EXPECT_EQ(g.frameTop, g.panelTop[0] - 3 - 18 - 2);
    EXPECT_EQ(g.frameBottom, g.panelTop[3] + 3 + 18);
}

TEST_F(ExportFixture, ATooSmallPictureStillEnds) {
    open(1000, 700);
    ExportSettings e = small();
    // The picture is 40 high, and the panels overrun B0, but rendering still returns an image of
    // the requested size.
    e.height = 40;  // the gaps alone are taller than the picture
    const ExportGeometry g = exportGeometry(*s, e, false);
    EXPECT_GT(g.panelTop[3], g.B0);
    const QImage img = renderExportPicture(*s, e);
    EXPECT_EQ(img.size(), QSize(400, 40));
}

// Only row 12 of channel 1 stays present, so every blue pixel belongs to that one disc.
TEST_F(ExportFixture, PointsAreDiscsOfTheChosenRadius) {
    open(1000, 700);
    s->view.symbolName = "circle";
    ExportSettings e = small();
    e.radius = 5;
    // One point of channel 1 alone: the others absent.
    Table& t = s->table;
    for (int r = 1; r <= t.nRows; ++r)
        for (int ch = 1; ch <= 3; ++ch) t.present(r, ch) = r == 12 && ch == 1;
    const QImage img = renderExportPicture(*s, e);
    // The disc of the box (x - 5, y - 5) .. (x + 5, y + 5): the pixels whose
    // centres lie within 5 of its centre.
    int want = 0;
    // The 10 x 10 box from -5 to 4 is counted by pixel centres at an offset of 0.5, which gives
    // the expected disc area.
    for (int dy = -5; dy < 5; ++dy)
        for (int dx = -5; dx < 5; ++dx) want += std::hypot(dx + 0.5, dy + 0.5) <= 5.0;
    EXPECT_EQ(test::countColour(img, kBlue), want);
}

TEST_F(ExportFixture, WithoutColourEverythingIsInTheForegroundColour) {
    open(1000, 700);
    s->view.symbolName = "circle";
    s->fit.polyDeg = 2;
    s->fit.trigDeg1 = 0;
    s->fitResult.fitOn = true;
    // A degree-2 polynomial fit with no trigonometric terms must succeed, so the fit's band is
    // drawn.
    ASSERT_EQ(polynom(*s).fitted, 1);
    ExportSettings e = small();
    e.inColour = true;
    const QImage colour = renderExportPicture(*s, e);
    EXPECT_GT(test::countColour(colour, kBlue), 0);    // marked channel 1
    EXPECT_GT(test::countColour(colour, kYellow), 0);  // channel 3's zero line
    EXPECT_GT(test::countColour(colour, kRed), 0);     // the fit's one-sigma band
    e.inColour = false;
    const QImage plain = renderExportPicture(*s, e);
    // Black, white and the greys of smoothed text only.
    int coloured = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb p = plain.pixel(x, y);
            // A pixel counts as coloured when its red, green and blue differ; greys have all three
            // equal.
            coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
    EXPECT_EQ(coloured, 0);
}

TEST_F(ExportFixture, PhaseCaptionsOnlyWithPhase02) {
    open(1000, 700);
    const ExportSettings e = small();
    // Counts dark pixels (grey below 128) in the box x 8..29, y 0..11, where phase captions would
    // appear.
    auto inkTopLeft = [&](const QImage& img) {
        int n = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 8; x < 30; ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_EQ(inkTopLeft(renderExportPicture(*s, e)), 0);
    s->view.phase02 = true;
    EXPECT_GT(inkTopLeft(renderExportPicture(*s, e)), 0);  // "m  "
}

// Both layouts, separate panels and the common panel, are compared with stored control images.
TEST_F(ExportFixture, ControlImagesOfBothExports) {
    open(1000, 700);
    s->view.symbolName = "circle";
    const ExportSettings e = small();
    const QImage panels = renderExportPicture(*s, e);
    EXPECT_TRUE(test::matchesControlImage(panels, "export-panels"));
    setAllInOne(*s, true);
    const QImage common = renderExportPicture(*s, e);
    EXPECT_TRUE(test::matchesControlImage(common, "export-all-in-one"));
}

// Files in a temporary folder.
struct ExportFiles : ExportFixture {
    // Each test gets its own temporary folder, used through dir.file and dir.write.
    test::TempDir dir;
};

// One drawing is written three times, and the name alone chooses the format each time. "fig" gains
// .jpg.
TEST_F(ExportFiles, JpegPngAndPdfOfTheSameDrawing) {
    open(1000, 700);
    s->view.symbolName = "circle";
    small();
    auto written = exportImage(*s, rep, dir.file("fig"));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, dir.file("fig.jpg"));
    QImage jpeg(QString::fromStdString(*written), "JPEG");
    ASSERT_EQ(jpeg.size(), QSize(400, 300));
    // 600 dots per inch divided by 0.0254 metres per inch is 23622 dots per metre.
    EXPECT_EQ(jpeg.dotsPerMeterX(), 23622);  // 600 dpi
    // Quality 100 without colour subsampling stays close to the drawing.
    EXPECT_TRUE(test::matchesControlImage(jpeg, "export-panels", {48, 0.002}));

    written = exportImage(*s, rep, dir.file("fig.png"));
    ASSERT_TRUE(written);
    EXPECT_TRUE(test::matchesControlImage(QImage(QString::fromStdString(*written), "PNG"),
                                          "export-panels"));

    // At 600 dpi, 400 pixels is 2/3 of an inch, which is 48 points at 72 per inch; likewise 300
    // pixels is 36 points.
    written = exportImage(*s, rep, dir.file("fig.pdf"));
    ASSERT_TRUE(written);
    const std::string pdf = test::readFile(*written);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // A page of 400 x 300 picture pixels at 600 dpi: 48 x 36 points.
    EXPECT_NE(pdf.find("/MediaBox [0 0 48.000000 36.000000]"), std::string::npos);
    EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);  // the labels' face is embedded
    EXPECT_TRUE(rep.messages.empty());
}

TEST_F(ExportFiles, DisplaySizeUsesThePlotPicture) {
    open(640, 480);
    PictureSizeFields f;
    applyPreset(f, 1);
    ASSERT_TRUE(confirmPictureSize(*s, f));
    // Preset 0 takes the display's size, so the export uses the 640 x 480 screen picture rather
    // than preset 1's size.
    f.preset = 0;
    ASSERT_TRUE(confirmPictureSize(*s, f));
    const auto written = exportImage(*s, rep, dir.file("screen.png"));
    ASSERT_TRUE(written);
    EXPECT_EQ(QImage(QString::fromStdString(*written)).size(), QSize(640, 480));
}

TEST_F(ExportFiles, CancelledOrRefusedExportsWriteNothing) {
    open(1000, 700);
    small();
    const std::string target = dir.write("fig.png", "old picture");
    rep.cancelAt = 1;  // Cancel once the first channel is drawn
    // Neither the existing PNG is overwritten nor the PDF created.
    EXPECT_FALSE(exportImage(*s, rep, target));
    EXPECT_FALSE(exportImage(*s, rep, dir.file("fig.pdf")));
    EXPECT_EQ(test::readFile(target), "old picture");
    EXPECT_FALSE(std::filesystem::exists(dir.file("fig.pdf")));
    rep.cancelAt = -1;
    // A width of 0 fails the 16..20000 check. The height 300 comes from small().
    s->pictures.exportWidth = 0;
    EXPECT_FALSE(exportImage(*s, rep, target));
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages[0], "The picture must be 16 to 20000 pixels wide and high, not 0 x 300");
    // The folder's first entry is still the old fig.png.
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "fig.png");
}

TEST_F(ExportFiles, TheScreenKeepsItsLayoutAndCountsAsSaved) {
    open(640, 480);
    small();
    Pictures(*s, canvas);
    const auto panels = s->view.panelTop;
    const Extended yScale = s->view.yScale;
    ASSERT_TRUE(exportImage(*s, rep, dir.file("fig.jpg")));
    // After export, finishExport restores the screen layout: the same panels and scale, the left
    // margin of 50, and pictureSaved set to 1.
    finishExport(*s, canvas);
    EXPECT_EQ(s->view.panelTop, panels);
    EXPECT_EQ(s->view.yScale, yScale);
    EXPECT_EQ(s->view.plotLeft, 50);
    EXPECT_EQ(s->view.pictureSaved, 1);
}

}  // namespace
}  // namespace zyt
