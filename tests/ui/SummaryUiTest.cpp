// The window's summary overlays (View menu, dialogs TForm18 and TForm22) and
// the Color menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <filesystem>
#include <memory>

#include "plot/ChannelRenderer.h"
#include "plot/ViewModel.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"
#include "ui/SummaryDialogs.h"
#include "ui/UiSupport.h"

namespace zyt {
namespace {

struct SummaryWindow : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<State> s = std::make_unique<State>();
    std::unique_ptr<MainWindow> w;

    void SetUp() override { app(); }
    void TearDown() override { w.reset(); }
    // Rows 0.01 apart of three channels: a ramp, a flat star, another ramp
    // with a missing point.
    void open() {
        std::string text;
        for (int i = 0; i < 40; ++i) {
            text += std::to_string(0.01 * i) + " " + std::to_string(5 + 0.05 * i + 0.03 * (i % 3)) +
                    " " + std::to_string(7 + 0.02 * (i % 2)) + " " +
                    (i == 5 ? std::string("r") : std::to_string(9 - 0.04 * i)) + "\n";
        }
        const std::string file = dir.write("star.dat", text);
        initialiseViewState(*s);
        s->table.delMarker = "r";
        w = std::make_unique<MainWindow>(*s);
        w->resize(800, 600);
        w->show();
        QApplication::processEvents();
        w->chooseOpenFiles = [file] { return std::vector<std::string>{file}; };
        w->N10Click();
        ASSERT_EQ(s->table.nRows, 40);
    }
    QAction* action(const char* name) { return w->findChild<QAction*>(name); }
    template <class D>
    D& dialog(const char* name) {
        return *w->findChild<D*>(name);
    }
    QString text(QDialog& d, const char* edit) { return d.findChild<QLineEdit*>(edit)->text(); }
    void setText(QDialog& d, const char* edit, const char* t) {
        d.findChild<QLineEdit*>(edit)->setText(t);
    }
    int pixels(QRgb c) const {
        const QImage& img = w->canvas().cursorless;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) | 0xff000000u) == c;
        return n;
    }
};

bool hasLabel(QDialog& d, const char* text) {
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->text() == text) return true;
    return false;
}

TEST_F(SummaryWindow, MeanHistogramAsksShowsTheMeansAndSwitchesOff) {
    open();
    auto& d = dialog<RunningMeanDialog>("TForm18");
    EXPECT_EQ(d.windowTitle(), "Running mean");
    EXPECT_TRUE(hasLabel(d, "Number of points"));
    EXPECT_TRUE(hasLabel(d, "Maximal interval"));
    s->red.runMeanN = 6;
    s->red.runMeanMaxGap = 0.25L;
    const int yellowBefore = pixels(kYellow);

    // A refused Ok keeps the dialog open (with the reason); Cancel closes it.
    QString shownPoints, shownInterval;
    bool stillOpen = false;
    QTimer::singleShot(0, &d, [&] {
        shownPoints = text(d, "Edit1");
        shownInterval = text(d, "Edit2");
        setText(d, "Edit1", "1");
        d.findChild<QPushButton*>("Button1")->click();
        stillOpen = d.isVisible();
        d.findChild<QPushButton*>("Button2")->click();
    });
    action("Mean1")->trigger();
    EXPECT_EQ(shownPoints, "6");
    EXPECT_EQ(shownInterval, "0.25");
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(s->summaries.runMeanOn);
    EXPECT_FALSE(action("Mean1")->isChecked());
    EXPECT_TRUE(std::filesystem::exists(dir.file("zyt.ini")));  // written after Cancel too

    pressWhenShown(d, "Button1", [&] {
        setText(d, "Edit1", "5");
        setText(d, "Edit2", "0,5");
    });
    action("Mean1")->trigger();
    EXPECT_TRUE(s->summaries.runMeanOn);
    EXPECT_TRUE(action("Mean1")->isChecked());
    EXPECT_EQ(s->red.runMeanN, 5);
    EXPECT_EQ(s->red.runMeanMaxGap, 0.5L);
    EXPECT_GT(pixels(kYellow), yellowBefore);  // the errors of the means

    action("Mean1")->trigger();  // off, without a dialog
    EXPECT_FALSE(s->summaries.runMeanOn);
    EXPECT_FALSE(action("Mean1")->isChecked());
    EXPECT_EQ(pixels(kYellow), yellowBefore);
}

TEST_F(SummaryWindow, LineIntervalAndTheSavesOfBoth) {
    open();
    auto& d = dialog<IntervalsDialog>("TForm22");
    EXPECT_EQ(d.windowTitle(), "Change number of intervals");
    EXPECT_TRUE(hasLabel(d, "number of intervals"));
    std::vector<std::string> asked;
    w->chooseSaveFile = [&](const QString& title, const QString&) -> std::optional<std::string> {
        asked.push_back(title.toStdString());
        return dir.file(title == "save line" ? "line.dat" : "hist.dat");
    };
    // Off: the saves do nothing, not even ask.
    action("savelin1")->trigger();
    action("savehistogram1")->trigger();
    EXPECT_TRUE(asked.empty());

    QString shown;
    pressWhenShown(d, "Button1", [&] {
        shown = text(d, "Edit1");
        setText(d, "Edit1", "4");
    });
    action("lineinterval1")->trigger();
    EXPECT_EQ(shown, "90");
    EXPECT_TRUE(s->summaries.lineFitsOn);
    EXPECT_TRUE(action("lineinterval1")->isChecked());
    EXPECT_EQ(s->red.nIntervals, 4);
    EXPECT_GT(pixels(kRed), 0);
    action("savelin1")->trigger();
    const std::string lines = test::readFile(dir.file("line.dat"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);

    // The key G switches the means on with the stored parameters.
    w->pressKey(*parseKeyName("G"));
    EXPECT_TRUE(action("Mean1")->isChecked());
    action("savehistogram1")->trigger();
    EXPECT_EQ(asked, (std::vector<std::string>{"save line", "save histogram"}));
    EXPECT_TRUE(std::filesystem::exists(dir.file("hist.dat")));

    // The field keeps what was typed when the dialog shows again.
    action("lineinterval1")->trigger();  // off
    pressWhenShown(d, "Button2", [&] { shown = text(d, "Edit1"); });
    action("lineinterval1")->trigger();
    EXPECT_EQ(shown, "4");
    EXPECT_FALSE(s->summaries.lineFitsOn);
}

TEST_F(SummaryWindow, ColorMenuMakesColourChannels) {
    open();
    auto* menu = w->findChild<QMenu*>("Color1");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Color");
    struct Item {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Item items[] = {
        {"Interpolation1", "Interpolation (replace original)",
         "Replace absent point with interpolated ones"},
        {"Interpolation251", "Interpolation 2->5", "Creates 5 channels from 5"},
        {"Interpolation2", "Add colors as channels", "Add colors as new channels"},
        {"Interpolation3", "Replace channels 2.. with colors",
         "Replace channels 2.. with colors (differences)"},
    };
    QStringList names;
    for (QAction* a : menu->actions()) names << a->objectName();
    int at = -1;
    for (const Item& i : items) {
        const int k = int(names.indexOf(i.name));
        ASSERT_GT(k, at) << i.name << " in its place";
        at = k;
        EXPECT_EQ(action(i.name)->text(), i.caption);
        EXPECT_EQ(action(i.name)->toolTip(), i.hint);
    }

    action("Interpolation2")->trigger();
    auto* spin = w->findChild<QSpinBox*>("spinedit1");
    EXPECT_EQ(s->table.nChan, 5);
    EXPECT_EQ(spin->value(), 5);
    EXPECT_EQ(spin->maximum(), 5);
    EXPECT_NEAR(double(s->table.obs(2, 4)), double(s->table.obs(2, 1) - s->table.obs(2, 2)), 1e-12);
    EXPECT_FALSE(s->table.present(6, 5));  // channel 3 is missing there

    action("Interpolation1")->trigger();  // the missing point is filled
    EXPECT_TRUE(s->table.present(6, 3));
    EXPECT_NEAR(double(s->table.obs(6, 3)), 9 - 0.04 * 5, 1e-9);
}

}  // namespace
}  // namespace zyt
