#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>

#include "plot/PeriodogramView.h"
#include "ui/FrequencyDialogs.h"
#include "ui/UiSupport.h"

namespace zyt {
namespace {

// A star of period 0.37 d, 20 nights of 20 points, in a fresh folder.
struct FrequencyWindow : WindowInFolder {
    void SetUp() override {
        WindowInFolder::SetUp();
        std::string text;
        for (int i = 0; i < 400; ++i) {
            const double t = 100 + i / 20 + 0.015 * (i % 20) + 0.002 * ((i * 7) % 5);
            text += std::to_string(t) + " " +
                    std::to_string(11 + 0.3 * std::sin(2 * M_PI * t / 0.37) +
                                   0.001 * std::cos(1.7 * i)) +
                    "\r\n";
        }
        openFile(dir.write("star.dat", text));
        ASSERT_EQ(s->table.nRows, 400);
    }
    FrequencyDialog* dialog(const char* name) { return w->findChild<FrequencyDialog*>(name); }
    // Runs a menu item whose dialog gets these fields and OK.
    void runWith(const char* item, const char* form, const FieldMap& f) {
        FrequencyDialog* d = dialog(form);
        ASSERT_NE(d, nullptr) << form;
        pressWhenShown(*d, "OK", [d, f] {
            for (const auto& [k, v] : f) d->setField(k, v);
        });
        action(item)->trigger();
        QApplication::processEvents();
    }
};

// PDM from the Period menu: the view shows it with the period's minimum
// marked; a click on that mark makes it the light elements' period.
TEST_F(FrequencyWindow, PdmIntoTheViewAndAClickSetsThePeriod) {
    auto* period = w->findChild<QMenu*>("Period1");
    ASSERT_NE(period, nullptr);
    for (const char* a :
         {"peaks1", "fap1", "prewhitening1", "spectralwindow1", "pdm1", "aov1", "spectrumview1"})
        EXPECT_TRUE(period->actions().contains(action(a))) << a;

    runWith("pdm1", "TPdmForm", {{"pmin", "0.2"}, {"pmax", "2"}, {"n", "20000"}, {"bins", "10"}});
    EXPECT_TRUE(messages.empty()) << messages.front();
    SpectrumView* view = w->spectrumView();
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(action("spectrumview1")->isChecked());
    const SpectrumData& d = s->freq.spectrum;
    ASSERT_EQ(d.kind, SpectrumKind::pdm);
    EXPECT_TRUE(d.minimumIsBest);
    ASSERT_FALSE(d.marks.empty());
    EXPECT_NEAR(1 / double(d.marks[0].frequency), 0.37, 0.001);
    EXPECT_TRUE(test::exists("star_pdm.dat"));

    // The best mark's triangle, where the picture draws it.
    SpectrumWidget* plot = view->plot();
    const SpectrumLayout l = spectrumLayout(d, plot->width(), plot->height());
    const QPoint at(l.x(double(d.marks[0].frequency)), l.y(double(d.marks[0].value)) + 8);
    QTest::mouseClick(plot, Qt::LeftButton, {}, at);
    EXPECT_NEAR(s->le.lePeriod, double(1 / d.marks[0].frequency), 1e-12);
    EXPECT_NE(view->findChild<QLabel*>("SpectrumHint")->text().indexOf("light elements' period"),
              -1);
    // A click far from every mark changes nothing.
    s->le.lePeriod = 1.5;
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(l.left + 1, l.top + 1));
    EXPECT_EQ(s->le.lePeriod, 1.5);
}

// A bad field keeps the dialog open with the reason in red; nothing runs.
TEST_F(FrequencyWindow, BadFieldStaysInTheDialog) {
    FrequencyDialog* d = dialog("TPrewhitenForm");
    ASSERT_NE(d, nullptr);
    QString problem;
    QTimer::singleShot(0, d, [d, &problem] {
        d->setField("k", "0");
        d->findChild<QPushButton*>("OK")->click();
        problem = d->findChild<QLabel*>("Problem")->text();
        d->findChild<QPushButton*>("Cancel")->click();
    });
    action("prewhitening1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(problem, "The number of frequencies must be 1..100");
    EXPECT_FALSE(test::exists("star_freq.dat"));
    EXPECT_TRUE(s->freq.found.empty());
}

// Prewhitening from the menu: the residuals become a new channel, the
// model curve can be switched on, the frequency is the star's.
TEST_F(FrequencyWindow, PrewhiteningAddsTheResidualChannel) {
    runWith("prewhitening1", "TPrewhitenForm",
            {{"pmin", "0.2"}, {"pmax", "2"}, {"n", "20000"}, {"k", "1"}});
    ASSERT_EQ(s->freq.found.size(), 1u);
    EXPECT_NEAR(1 / double(s->freq.found[0].frequency), 0.37, 1e-4);
    EXPECT_EQ(s->table.nChan, 2);
    EXPECT_EQ(s->table.lastChan, 2);
    EXPECT_TRUE(action("modelcurve1")->isEnabled());
}

}  // namespace
}  // namespace zyt
