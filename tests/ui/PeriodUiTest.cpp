#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <filesystem>
#include <memory>

#include "plot/ViewModel.h"
#include "support/TempDir.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"
#include "ui/NightlyDialogs.h"
#include "ui/PeriodogramDialogs.h"
#include "ui/UiSupport.h"

namespace zyt {
namespace {

// A window with a variable of period 0.37 d observed for 20 nights of 20
// points (and a second star), opened from star.dat in a fresh working folder.
struct PeriodWindow : WindowInFolder {
    void SetUp() override {
        WindowInFolder::SetUp();
        std::string text;
        for (int i = 0; i < 400; ++i) {
            const double t = 100 + i / 20 + 0.015 * (i % 20) + 0.002 * ((i * 7) % 5);
            text += std::to_string(t) + " " +
                    std::to_string(11 + 0.3 * std::sin(2 * M_PI * t / 0.37)) + " " +
                    std::to_string(0.2 + 0.3 * std::cos(2 * M_PI * t / 0.37) * 0.5) + "\r\n";
        }
        openFile(dir.write("star.dat", text));
        ASSERT_EQ(s->table.nRows, 400);
    }
    PeriodogramWindow& form24() { return *w->periodogramWindow(); }
    QLineEdit* edit(const char* name) { return form24().findChild<QLineEdit*>(name); }
    QString label(const char* name) { return form24().findChild<QLabel*>(name)->text(); }
    QPushButton* ok() { return form24().findChild<QPushButton*>("Button1"); }
    // Types into a field as a person does (the grid check runs on each edit).
    void type(const char* field, const char* text) {
        QLineEdit* e = edit(field);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_F(PeriodWindow, MenusHoldTheNewItems) {
    auto* period = w->findChild<QMenu*>("Period1");
    ASSERT_NE(period, nullptr);
    EXPECT_TRUE(period->actions().contains(action("period1")));
    EXPECT_TRUE(period->actions().contains(action("geometric1")));
    EXPECT_EQ(action("period1")->text(), "periodogram");
    EXPECT_EQ(action("geometric1")->text(), "geometric mean");
    auto* approx = w->findChild<QMenu*>("Approximation1");
    for (const char* n : {"Nightlymean1", "ChannelMean1", "jd05"})
        EXPECT_TRUE(approx->actions().contains(action(n))) << n;
    EXPECT_EQ(action("Nightlymean1")->text(), "&Nightly mean");
    QAction* jd05 = action("jd05");
    EXPECT_TRUE(jd05->isCheckable());
    EXPECT_FALSE(jd05->isChecked());
    EXPECT_EQ(jd05->toolTip(), "Naming the files with runs with changing JD");
    jd05->trigger();
    EXPECT_TRUE(jd05->isChecked());
    EXPECT_TRUE(s->nightly.jd05);
}

// The dialog shows the span and D_phi as the fields are typed; OK is
// enabled only when the grid is fine enough; OK runs the periodogram,
// whose highest peak is the star's period.
TEST_F(PeriodWindow, DialogChecksTheGridAndOkRunsThePeriodogram) {
    QString label6At1000, label7At1000;
    bool okAt1000 = true, okAt4000 = false;
    pressWhenShown(form24(), "Button1", [&] {
        EXPECT_EQ(form24().windowTitle(), "Zyt: Periodogram parameters");
        EXPECT_EQ(edit("Edit1")->text(), "0.1");
        type("Edit5", "1000");
        label6At1000 = label("Label6");
        label7At1000 = label("Label7");
        okAt1000 = ok()->isEnabled();
        type("Edit5", "4000");
        okAt4000 = ok()->isEnabled();
    });
    action("period1")->trigger();
    // 19.29 days * (1/0.1 - 1/1) / 1000
    EXPECT_TRUE(label6At1000.startsWith("D_phi=0.17")) << label6At1000.toStdString();
    EXPECT_EQ(label7At1000, "Increase number of points or decrease period interval");
    EXPECT_FALSE(okAt1000);
    EXPECT_TRUE(okAt4000);
    EXPECT_TRUE(label("Label8").startsWith("Delta t=19.2")) << label("Label8").toStdString();
    EXPECT_TRUE(test::exists(dir.file("starp0t1.dat")));
    EXPECT_EQ(s->pg.pgNFreq, 4000);
    const QString status = w->findChild<QLabel*>("Label8")->text();
    const int at = status.indexOf("period=");
    ASSERT_GE(at, 0) << status.toStdString();
    EXPECT_NEAR(status.mid(at + 7, 9).toDouble(), 0.37, 0.001) << status.toStdString();
    ASSERT_NE(w->reporter().memoWindow(), nullptr);
    EXPECT_TRUE(w->reporter().memoWindow()->isVisible());
    EXPECT_TRUE(messages.empty());

    // Open periodogram shows the table as data: frequencies as times.
    action("openperiodogram1")->trigger();
    EXPECT_EQ(s->table.nRows, 4001);
    EXPECT_NEAR(double(s->table.obs(1, kTimeCol)), 1.0, 1e-12);
}

// Cancel in the dialog: nothing runs and the parameters are those it
// showed when it opened; the Lafler-Kinman-Kholopov box only says its state.
TEST_F(PeriodWindow, CancelAndTheLklBox) {
    const int before = s->pg.pgNFreq;
    pressWhenShown(form24(), "Button2", [&] {
        type("Edit5", "5000");
        form24().findChild<QCheckBox*>("CheckBox4")->click();
    });
    action("period1")->trigger();
    EXPECT_EQ(s->pg.pgNFreq, before);
    EXPECT_FALSE(test::exists(dir.file("starp0t1.dat")));
    EXPECT_EQ(messages, std::vector<std::string>{"true"});
}

// A long run shows the progress dialog; its Cancel stops the run: no table
// under its name, the status line says so, the window went on repainting.
TEST_F(PeriodWindow, ProgressDialogCancelsALongRun) {
    w->reporter().shownAfterMs = 0;
    bool sawDialog = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QProgressDialog* p = w->reporter().progressDialog(); p && p->isVisible()) {
            sawDialog = true;
            EXPECT_TRUE(p->labelText().startsWith("Periodogram: ")) << p->labelText().toStdString();
            p->cancel();
        }
    });
    poll.start(20);
    pressWhenShown(form24(), "Button1", [&] {
        type("Edit1", "0.01");
        type("Edit5", "50000000");
    });
    action("period1")->trigger();
    poll.stop();
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(test::exists(dir.file("starp0t1.dat")));
    EXPECT_EQ(w->findChild<QLabel*>("Label8")->text(), "Periodogram cancelled: no table written");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
}

TEST_F(PeriodWindow, NightlyMeanAsksTheRunName) {
    RunNameDialog& d = *w->runNameDialog();
    QString offered;
    pressWhenShown(d, "Button1", [&] {
        auto* e = d.findChild<QLineEdit*>("Edit1");
        offered = e->text();
        e->setText("B");
    });
    action("Nightlymean1")->trigger();
    EXPECT_EQ(d.windowTitle(), "Insert filter or caption");
    EXPECT_EQ(offered, "V");
    EXPECT_TRUE(test::exists(dir.file("tab_B.obs")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(
        messages[0].starts_with("Column 1 is splitted into 20 nightly runs\nTotal duration="))
        << messages[0];

    action("ChannelMean1")->trigger();
    EXPECT_TRUE(test::exists(dir.file("star_channel.dat")));
}

// geometric mean: two channels more, shown by the selector.
TEST_F(PeriodWindow, GeometricMeanAddsTwoChannels) {
    action("geometric1")->trigger();
    EXPECT_EQ(s->table.nChan, 4);
    EXPECT_EQ(w->findChild<QSpinBox*>("spinedit1")->value(), 4);
}

}  // namespace
}  // namespace zyt
