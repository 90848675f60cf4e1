/*
 * UI tests that drive the main window over a generated star: the phase curve switched by menu and
 * by the key F, the extrema window stepping through intervals read from a file, the period
 * correction dialog, and cancelling the extremum search from its progress dialog. The StarWindow
 * fixture moves the working directory into a temporary folder in SetUp and back in TearDown, and
 * every test must call open() before touching w. open() writes star.dat, builds the window, routes
 * reporter messages into messages and opens the file through the replaced chooser. Modal dialogs
 * are answered by pressWhenShown or a zero-delay timer queued before the action that shows them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "plot/ViewModel.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"
#include "ui/UiSupport.h"

namespace zyt {
namespace {

// A star of period 0.5 d with maxima of the value at 1000.1 + 0.5 E,
// observed every 0.005 d, opened in the window; the results are written in
// the test's folder.
struct StarWindow : ::testing::Test {
    test::TempDir dir;
    // Captured when the fixture is constructed, before SetUp changes the directory, so TearDown
    // can put the process back and later tests do not start inside this test's folder.
    std::filesystem::path oldCwd = std::filesystem::current_path();
    std::unique_ptr<State> s = std::make_unique<State>();
    std::unique_ptr<MainWindow> w;
    std::vector<std::string> messages;
    std::string file;

    void SetUp() override {
        app();
        // Relative paths used while the test runs resolve inside dir, which is where the tests
        // look for star.eph, star.ext and the search outputs.
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        // The window is destroyed first, while the working directory is still the test folder, and
        // only then is the old directory restored.
        w.reset();
        std::filesystem::current_path(oldCwd);
    }
    // The default 300 rows span t = 1000 to 1001.495 in steps of 0.005. The value 12 + 0.4
    // cos(2π(t - 1000.1)/0.5) peaks at 12.4 at 1000.1, 1000.6, 1001.1 and so on.
    void open(int rows = 300) {
        std::string text;
        for (int i = 0; i < rows; ++i) {
            const double t = 1000 + 0.005 * i;
            // sin(i * 12.9898) is deterministic, so the ±0.002 wobble is the same on every run and
            // the fitted extrema stay within the tests' 0.002 tolerance.
            const double noise = 0.002 * std::sin(i * 12.9898);  // fixed pseudo-noise
            char line[64];
            // With %.5f the 0.005-day steps are written exactly. A line such as "1014.99500
            // 12.400000" fits easily in 64 bytes.
            std::snprintf(line, sizeof line, "%.5f %.6f\n", t,
                          12 + 0.4 * std::cos(2 * M_PI * (t - 1000.1) / 0.5) + noise);
            text += line;
        }
        file = dir.write("star.dat", text);
        // The view state is initialised before the MainWindow is built on it.
        initialiseViewState(*s);
        w = std::make_unique<MainWindow>(*s);
        // Installed before the file is opened, so any message from N10Click is collected too;
        // tests that expect silence check that messages is empty.
        w->reporter().intercept = [this](const std::string& m) { messages.push_back(m); };
        w->resize(900, 650);
        w->show();
        QApplication::processEvents();
        // Replaces the file dialog so that N10Click opens exactly the file just written.
        w->chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
        w->N10Click();
        // A failed ASSERT here only returns from open(); the calling test goes on running.
        ASSERT_EQ(s->table.nRows, rows);
    }
    QAction* action(const char* name) { return w->findChild<QAction*>(name); }
    template <class T>
    T* child(QWidget* parent, const char* name) {
        T* c = parent->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Object names come back in menu order, so indexOf can check where items sit relative to each
    // other.
    QStringList menuItems(const char* menu) {
        QStringList names;
        for (QAction* a : w->findChild<QMenu*>(menu)->actions()) names << a->objectName();
        return names;
    }
};

TEST_F(StarWindow, PhaseCurveFromTheMenuAndTheKeyF) {
    open();
    const QStringList period = menuItems("Period1");
    const auto at = [&](const char* n) { return period.indexOf(n); };
    EXPECT_GE(at("fasecur1"), 0);
    EXPECT_LT(at("fasecur1"), at("Lightelements1"));
    EXPECT_LT(at("Lightelements1"), at("specificationperiod1"));
    EXPECT_EQ(action("fasecur1")->text(), "Phase Curve     (F)");
    auto* form17 = w->findChild<QDialog*>("TForm17");
    ASSERT_NE(form17, nullptr);
    EXPECT_EQ(form17->windowTitle(), "Light elements");
    pressWhenShown(*form17, "Button1", [&] {
        // The comma decimal "0,5" is accepted as 0.5, as the check of lePeriod below shows.
        child<QLineEdit>(form17, "Edit1")->setText("0,5");
        child<QLineEdit>(form17, "Edit2")->setText("1000.1");
    });
    action("fasecur1")->trigger();
    EXPECT_TRUE(s->menu.fasecur1);
    EXPECT_TRUE(action("fasecur1")->isChecked());
    // The phase curve doubles the 300 rows to 600, and the x axis starts at phase -0.5.
    EXPECT_EQ(s->table.nRows, 600);
    EXPECT_EQ(s->le.lePeriod, 0.5L);
    EXPECT_EQ(s->view.xLeft, -0.5L);
    EXPECT_TRUE(w->findChild<QLabel*>("Label8")->text().contains(" T0=1000.1 P=0.5"));

    // Pressing F while the curve is on turns it off and restores the 300 original rows; the next
    // press turns it on without any dialog being queued.
    w->pressKey(*parseKeyName("F"));  // off
    EXPECT_FALSE(action("fasecur1")->isChecked());
    EXPECT_EQ(s->table.nRows, 300);
    w->pressKey(*parseKeyName("F"));  // on again with the stored elements
    EXPECT_TRUE(action("fasecur1")->isChecked());
    EXPECT_EQ(s->view.xRight, 1);

    // Cancel of the dialog switches nothing on.
    w->pressKey(*parseKeyName("F"));
    // The curve is off again here, so triggering the action opens the light elements dialog;
    // pressing Button2 there must leave everything as it was.
    pressWhenShown(*form17, "Button2");
    action("fasecur1")->trigger();
    EXPECT_FALSE(action("fasecur1")->isChecked());
    EXPECT_EQ(s->table.nRows, 300);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StarWindow, ExtremaWindowStepsThroughTheMarkedIntervals) {
    open();
    EXPECT_EQ(menuItems("Extrema1"), (QStringList{"Extrema1", "searchextremum1"}));
    // Set directly so that the extrema dialog opens with these values already in Edit1 and Edit2.
    s->le.leEpoch = 1000.1L;
    s->le.lePeriod = 0.5L;
    // Each pair is a row number and a time, giving two intervals: rows 1–41 (1000.0–1000.2) and
    // rows 81–121 (1000.4–1000.6). Binary mode keeps the CRLF line ends exactly as written.
    std::ofstream(dir.file("star.da!"), std::ios::binary)
        << "1 1000.0 41 1000.2\r\n81 1000.4 121 1000.6\r\n";
    action("Extrema1")->trigger();
    auto* form11 = w->findChild<QDialog*>("TForm11");
    ASSERT_NE(form11, nullptr);
    EXPECT_TRUE(form11->isVisible());
    EXPECT_FALSE(form11->isModal());
    EXPECT_TRUE(form11->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form11->windowTitle(), "Choose best local fit");
    EXPECT_EQ(child<QLineEdit>(form11, "Edit1")->text(), "0.5");
    EXPECT_EQ(child<QLineEdit>(form11, "Edit2")->text(), "1000.1");
    EXPECT_TRUE(child<QRadioButton>(form11, "RadioButton2")->isChecked());
    auto* memo = child<QPlainTextEdit>(form11, "Memo1");
    EXPECT_EQ(memo->toPlainText(), "Table of characteristics of current extremum\n");

    // From the starting position, "next" moves to index 0, the first interval, whose maximum
    // should come out near 1000.1 with cycle 0.
    child<QPushButton>(form11, "Button3")->click();  // next interval
    EXPECT_EQ(s->extrema.extIntervalIndex, 0);
    EXPECT_TRUE(memo->toPlainText().contains("41 points from 1  to  41"));
    EXPECT_TRUE(memo->toPlainText().contains("The best:"));
    EXPECT_TRUE(memo->toPlainText().contains("Cycle=0 O-C="));
    EXPECT_NEAR(double(s->extrema.extremumTime), 1000.1, 0.002);
    // The plot is moved so that it starts at the first observation of the interval.
    EXPECT_EQ(s->view.xLeft, s->table.obs(1, kTimeCol));
    EXPECT_EQ(w->findChild<QLabel*>("Label4")->text(), "41 points 1 to 41");
    // Fit results go to the dialog's own Memo1, so the reporter has not created its memo window.
    EXPECT_EQ(w->reporter().memoWindow(), nullptr) << "the table is the window's own";

    // Fixed order with the spin edit: the same interval again, one degree.
    child<QRadioButton>(form11, "RadioButton1")->click();
    EXPECT_EQ(s->extrema.method, LocalFitMethod::FixedOrder);
    child<QSpinBox>(form11, "SpinEdit1")->setValue(4);
    EXPECT_EQ(s->fit.polyDeg, 4);
    const QStringList shown = memo->toPlainText().split('\n');
    const qsizetype best = shown.lastIndexOf("The best:");
    ASSERT_GT(best, 0);
    EXPECT_TRUE(shown[best + 1].startsWith("4      1000.1")) << shown[best + 1].toStdString();
    // Both the line before "The best:" and the line after it hold the degree-4 row, so only that
    // one degree was fitted.
    EXPECT_TRUE(shown[best - 1].startsWith("4      1000.1")) << "one degree was fitted";

    // Stepping back from index 0 wraps round to index 1, the second interval; its maximum is
    // 1000.1 + 0.5 × 1 = 1000.6.
    child<QPushButton>(form11, "Button2")->click();  // previous: wraps to the last
    EXPECT_EQ(s->extrema.extIntervalIndex, 1);
    EXPECT_NEAR(double(s->extrema.extremumTime), 1000.6, 0.002);
    child<QPushButton>(form11, "Button4")->click();  // save ephemeris
    EXPECT_TRUE(test::exists(dir.file("star.eph")));
    const std::string ext = test::readFile(dir.file("star.ext"));
    EXPECT_EQ(std::count(ext.begin(), ext.end(), '\n'), 4);  // one line per interval shown
    child<QPushButton>(form11, "Button1")->click();          // OK
    EXPECT_FALSE(form11->isVisible());
    // Closing with OK marks the work as changed; no message should have been reported along the
    // way.
    EXPECT_TRUE(s->workChanged);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StarWindow, MissingIntervalFileSaysSo) {
    open();
    // The fresh folder has no star.da!, so the action reports the full path of the missing file
    // and does not show TForm11.
    action("Extrema1")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "file with intervals for extrema " + dir.file("star.da!") + " not found");
    EXPECT_FALSE(w->findChild<QDialog*>("TForm11")->isVisible());
}

TEST_F(StarWindow, PeriodCorrectionShowsItsResultInTheDialog) {
    open();
    // Set slightly off the true 0.5 so the correction has something to change, and so that Edit1
    // opens prefilled with "0.49".
    s->le.lePeriod = 0.49L;
    auto* form26 = w->findChild<QDialog*>("TForm26");
    ASSERT_NE(form26, nullptr);
    EXPECT_EQ(form26->windowTitle(), "period correction");
    QString prefilled, result;
    // The zero-delay timer fires only once the event loop runs, which happens after trigger has
    // shown the dialog. Button1 computes and leaves the dialog open, Button3 adopts the result as
    // the period, and Button2 closes the dialog.
    QTimer::singleShot(0, form26, [&] {
        prefilled = child<QLineEdit>(form26, "Edit1")->text();
        child<QLineEdit>(form26, "Edit3")->setText("1");
        child<QPushButton>(form26, "Button1")->click();  // Ok: computes, stays open
        result = child<QLabel>(form26, "Label4")->text();
        child<QPushButton>(form26, "Button3")->click();  // use as period
        child<QPushButton>(form26, "Button2")->click();
    });
    action("specificationperiod1")->trigger();
    EXPECT_EQ(prefilled, "0.49");
    EXPECT_TRUE(result.startsWith("corrected period P=")) << result.toStdString();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(QString::fromStdString(messages[0]), result);
    // The corrected period comes back to the star's true 0.5 within 5e-4.
    EXPECT_NEAR(double(s->le.lePeriod), 0.5, 5e-4);
    EXPECT_FALSE(form26->isVisible());
}

TEST_F(StarWindow, SearchShowsProgressAndCancelLeavesNoFile) {
    // 3000 rows make the search long enough for the progress dialog to appear, and shownAfterMs =
    // 0 shows it at once.
    open(3000);
    WindowReporter& rep = w->reporter();
    rep.shownAfterMs = 0;
    bool sawDialog = false;
    // Press Cancel as soon as the progress dialog is up.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QProgressDialog* d = rep.progressDialog(); d && d->isVisible()) {
            sawDialog = true;
            d->cancel();
        }
    });
    // The timer is polled every 10 ms. Its lambda cancels the first visible progress dialog, then
    // none of the four output files may exist.
    poll.start(10);
    action("searchextremum1")->trigger();
    poll.stop();
    EXPECT_TRUE(sawDialog);
    for (const char* f : {"max3.dat", "min3.dat", "max3cline.dat", "min3cline.dat"})
        EXPECT_FALSE(test::exists(dir.file(f))) << f;
    EXPECT_EQ(w->findChild<QLabel*>("Label8")->text(),
              "search extremum cancelled; no file was changed");
}

}  // namespace
}  // namespace zyt
