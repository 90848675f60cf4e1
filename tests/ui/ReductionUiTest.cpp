/*
 * UI tests of the Reduction menu: its captions and shortcuts, Ctrl+R running the reduction after
 * the comparison-star dialog, rejected and cancelled input, reversed magnitudes, weight
 * determination, the light curve, the cor command and the column check of Run2. The fixture opens
 * kSmall with windowWithFile, which also routes reporter messages into messages. answer() queues
 * the values and the button press for the next time the comparison-star dialog is shown, so each
 * test calls it before the action that opens the dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest/QTest>
#include <memory>

#include "plot/ViewModel.h"
#include "support/TempDir.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"
#include "ui/ReductionDialogs.h"
#include "ui/UiSupport.h"

namespace zyt {
namespace {

// The variable and two comparison stars whose weights stay 1/2, so that
// RUN gives value - m - 11.1 + compMag with m = -0.1, 0.05, 0.05.
constexpr const char* kSmall = "1.5 12.0 11.0 13.0\r\n2.5 12.5 11.2 13.1\r\n3.5 12.2 11.1 13.2\r\n";

struct ReductionWindow : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<State> s = std::make_unique<State>();
    std::unique_ptr<MainWindow> w;
    std::vector<std::string> messages;

    void SetUp() override {
        app();
        const std::string file = dir.write("star.dat", kSmall);
        w = windowWithFile(*s, file, messages);
        ASSERT_EQ(s->table.nRows, 3);
    }
    // The window is destroyed explicitly before the State and the temporary folder go.
    void TearDown() override { w.reset(); }
    QAction* action(const char* name) { return w->findChild<QAction*>(name); }
    ComparisonStarDialog& dialog() { return *w->comparisonStarDialog(); }
    // Answers the dialog when it shows: star number, magnitude, combo item.
    void answer(int star, const QString& mag, int item = 0, const char* button = "Button1") {
        ComparisonStarDialog& d = dialog();
        pressWhenShown(d, button, [&d, star, mag, item] {
            d.findChild<QSpinBox*>("SpinEdit1")->setValue(star);
            d.findChild<QLineEdit*>("Edit2")->setText(mag);
            d.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(item);
        });
    }
};

TEST_F(ReductionWindow, TheMenuHoldsTheCommandsWithTheirShortcuts) {
    QMenu* menu = w->findChild<QMenu*>("Reduction1");
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    for (const char* c : {"&Weight Determination", "&Light curve", "&Set Comparison (m_2=0.00)",
                          "&Correct for comparison", "&RUN", "Run    m*(x,+-)",
                          "Use All Simultaneous", "Run (V-C1,+-,V-C2,+-,c1-C2,+-)"})
        EXPECT_TRUE(captions.contains(c)) << c;
    EXPECT_EQ(action("run1")->shortcut().toString(), "Ctrl+R");
    // Only the RUN action carries Ctrl+R; N28 has no shortcut.
    EXPECT_TRUE(action("N28")->shortcut().isEmpty()) << "Initial gave Ctrl+R to RUN";
    EXPECT_EQ(action("Run2")->shortcut().toString(), "F9");
    EXPECT_EQ(action("Run2")->toolTip(), "V-C1,+-, V-C2, +-, C2-C1, +-");
    // Simult starts checked, and one trigger clears both the action and comp.simult.
    EXPECT_TRUE(action("Simult")->isChecked());
    action("Simult")->trigger();
    EXPECT_FALSE(s->comp.simult);
    EXPECT_FALSE(action("Simult")->isChecked());
}

TEST_F(ReductionWindow, CtrlRRunsTheReductionAndShowsTheWeightTable) {
    ComparisonStarDialog& d = dialog();
    EXPECT_EQ(d.objectName(), "TForm16");
    QString shownCaption, shownMag;
    int shownMax = 0;
    pressWhenShown(d, "Button1", [&] {
        shownCaption = d.windowTitle();
        shownMax = d.findChild<QSpinBox*>("SpinEdit1")->maximum();
        shownMag = d.findChild<QLineEdit*>("Edit2")->text();
        // The comma decimal "10,5" is read as compMag 10.5, which also becomes "m_2=10.50" in the
        // menu caption.
        d.findChild<QLineEdit*>("Edit2")->setText("10,5");
    });
    QTest::keyClick(w.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(shownCaption, "Choose comparison star");
    EXPECT_EQ(shownMax, 3);
    EXPECT_EQ(shownMag, "0");
    EXPECT_TRUE(messages.empty());

    EXPECT_EQ(s->red.compMag, 10.5L);
    // Row 1, channel 1, with m = -0.1: 12.0 + 0.1 - 11.1 + 10.5 = 11.5. Row 2, channel 3, with m =
    // 0.05: 13.1 - 0.05 - 11.1 + 10.5 = 12.45.
    EXPECT_NEAR(double(s->table.obs(1, 1)), 12.0 + 0.1 - 11.1 + 10.5, 1e-12);
    EXPECT_NEAR(double(s->table.obs(2, 3)), 13.1 - 0.05 - 11.1 + 10.5, 1e-12);
    EXPECT_EQ(action("RedSetComp")->text(), "&Set Comparison (m_2=10.50)");
    EXPECT_TRUE(test::exists(dir.file("starfin.dat")));

    InfoWindow* memo = w->reporter().memoWindow();
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isVisible());
    EXPECT_FALSE(memo->isModal());
    EXPECT_TRUE(memo->findChild<QPlainTextEdit*>()->isReadOnly());
    // The weight table in the reporter's read-only, non-modal memo lists star 2 as used with
    // weight 0.5.
    EXPECT_TRUE(memo->text().contains("  2   yes  0.500000")) << memo->text().toStdString();
    EXPECT_TRUE(memo->text().contains("meanCompSigma="));
}

TEST_F(ReductionWindow, BadInputShowsInTheCaptionNextTimeAndCancelChangesNothing) {
    // "eleven" is no magnitude. The dialog's caption shows the complaint the next time it opens,
    // and one message says the table was not reduced.
    answer(2, "eleven");
    action("run1")->trigger();
    EXPECT_EQ(dialog().windowTitle(), "!!! Bad magnitude !!!");
    EXPECT_EQ(s->red.compMag, 0) << "the earlier comparison star stays";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "!!! Bad magnitude !!!\nNothing was reduced; the comparison star stays 2 "
              "of magnitude 0.");
    EXPECT_EQ(s->table.obs(1, 1), 12.0L);

    // Button2 cancels: the earlier choice, channel 2, stays and starfin.dat is not written.
    answer(3, "12", 0, "Button2");
    action("run1")->trigger();
    EXPECT_EQ(s->red.compChan, 2);
    EXPECT_FALSE(test::exists(dir.file("starfin.dat")));

    // Reversed magnitudes: the values change sign on OK.
    answer(2, "0", 1);
    action("RedSetComp")->trigger();
    EXPECT_EQ(dialog().windowTitle(), "Comparison star");
    EXPECT_EQ(s->table.obs(1, 1), -12.0L);
    EXPECT_EQ(action("RedSetComp")->text(), "&Set Comparison (m_2=0.00)");
}

TEST_F(ReductionWindow, WeightDeterminationChecksItsItemAndLeavesTheTable) {
    // Weight determination checks its item, writes star_lc.dat and shows the memo, but leaves the
    // table values as they were.
    action("weightdetermination1")->trigger();
    EXPECT_TRUE(action("weightdetermination1")->isChecked());
    EXPECT_EQ(s->table.obs(1, 1), 12.0L);
    EXPECT_TRUE(test::exists(dir.file("star_lc.dat")));
    ASSERT_NE(w->reporter().memoWindow(), nullptr);
    EXPECT_TRUE(w->reporter().memoWindow()->isVisible());

    action("s1")->trigger();  // the light curve against those weights
    // Against the determined weights, row 1 gives 12.0 - (-0.1) = 12.1.
    EXPECT_NEAR(double(s->table.obs(1, 1)), 12.1, 1e-12);

    action("cor")->trigger();  // and against star 2 alone
    EXPECT_EQ(s->table.obs(1, 2), 1e-50L);

    action("Run2")->trigger();
    // kSmall has only three value columns, so Run2 refuses with a message that it needs the
    // six-column layout.
    EXPECT_EQ(messages.back(),
              "For this option, the data must have 6 columns, i.e.\nV-C1,+-,V-C2,+-,C1-C2,+-");
}

}  // namespace
}  // namespace zyt
