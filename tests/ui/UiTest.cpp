/*
 * Tests dialogs on their own and the main window as a whole: opening, cleaning and the title,
 * channels added from a file, ini files, hot keys and menu shortcuts, the progress and memo
 * reporter, the transform dialogs, the exit questions, the Alt+S line list and dragging the
 * caption labels. MainWindowFixture writes a three-row file of a time and three channels, which
 * each window opens through a replaced chooseOpenFiles and N10Click. Modal dialogs are answered by
 * a zero-delay timer, or by AnswerInTurn on each Show event, set up before the call that runs
 * exec, since that call returns only once the dialog closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "plot/ViewModel.h"
#include "support/TempDir.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"
#include "ui/UiSupport.h"

namespace zyt {
namespace {

// One ExitDialog serves all three cases; each press is queued just before its own exec, and both
// flags are checked every time so a value left over from an earlier press would show.
TEST(DialogTest, ExitDialogSetsBothFlags) {
    app();
    ExitDialog d;
    EXPECT_EQ(d.windowTitle(), "exit from Zyt");
    struct Case {
        const char* button;
        int save, quit;
    } cases[] = {{"Button1", 1, 1}, {"Button2", 0, 1}, {"Button3", 0, 0}};
    for (const Case& c : cases) {
        pressWhenShown(d, c.button);
        d.exec();
        EXPECT_EQ(d.saveOnExit, c.save) << c.button;
        EXPECT_EQ(d.quitOnExit, c.quit) << c.button;
    }
    EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "Save change in  file&?");
}

TEST(DialogTest, GenerateRandomReadsItsFields) {
    app();
    GenerateRandomDialog d;
    // A point count of "0" lies below the allowed range while "3" channels lies inside it, so the
    // first message below concerns the points.
    pressWhenShown(d, "Button1", [&d] {
        d.findChild<QLineEdit*>("LabeledEdit1")->setText("0");
        d.findChild<QLineEdit*>("LabeledEdit2")->setText("3");
        d.findChild<QRadioButton*>("RadioGroup1Item1")->setChecked(true);
    });
    d.exec();
    GenerateRandomParams p = d.params();
    EXPECT_EQ(p.distribution, 1);
    // validate reports the first bad field; setting points to 1000001 moves the message on to the
    // channels, so that upper bound is itself accepted, while 21 channels exceeds 20.
    EXPECT_EQ(p.validate(), "Enter a valid integer number of points from 1 to 1000001");
    p.pointsText = "1000001";
    p.channelsText = "21";
    EXPECT_EQ(p.validate(), "Enter a valid integer number of channels from 1 to 20");
}

TEST(DialogTest, MarkerDialogSetsMarkerOnEveryChangeButNotOnShow) {
    app();
    MarkerDialog d;
    std::vector<std::string> seen;
    d.onText = [&](const std::string& t) { seen.push_back(t); };
    // prepare fills the dialog without calling onText; only the later index change calls it, once.
    d.prepare();
    EXPECT_TRUE(seen.empty());
    pressWhenShown(d, "Button1",
                   [&d] { d.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1); });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    ASSERT_EQ(seen.size(), 1u);
    // Combo item 1 holds the marker text "99.9999".
    EXPECT_EQ(seen[0], "99.9999");
}

TEST(DialogTest, SavePlotDialogChoices) {
    app();
    SavePlotDialog d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Проверка"));
    pressWhenShown(d, "Button2");
    d.exec();
    // Button2 gives No and Button3 Cancel; each exec gets its own queued press.
    EXPECT_EQ(d.choice, SavePlotDialog::No);
    pressWhenShown(d, "Button3");
    d.exec();
    EXPECT_EQ(d.choice, SavePlotDialog::Cancel);
}

struct MainWindowFixture : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<State> s = std::make_unique<State>();
    std::string file;
    void SetUp() override {
        app();
        file = dir.file("three.dat");
        // Binary mode keeps the CRLF line ends; the three rows are a time and three channel
        // values.
        std::ofstream f(file, std::ios::binary);
        f << "2450000.1 12.0 11.0 13.0\r\n2450000.2 12.5 11.1 13.2\r\n2450000.3 12.2 11.05 "
             "13.1\r\n";
    }
};

TEST_F(MainWindowFixture, OpensFileDrawsAndEnablesControls) {
    initialiseViewState(*s);
    MainWindow w(*s);
    w.resize(800, 600);
    w.show();
    QApplication::processEvents();
    auto* zoom = w.findChild<QToolButton*>("SpeedButton5");
    ASSERT_NE(zoom, nullptr);
    // The zoom button stays disabled until a file is loaded, while SpeedButton1 is enabled from
    // the start.
    EXPECT_FALSE(zoom->isEnabled());
    EXPECT_EQ(zoom->toolTip(), "Zoom");
    EXPECT_TRUE(w.findChild<QToolButton*>("SpeedButton1")->isEnabled());
    EXPECT_FALSE(w.findChild<QAction*>("N28")->isEnabled());

    w.chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
    w.N10Click();
    EXPECT_EQ(s->table.nRows, 3);
    EXPECT_TRUE(zoom->isEnabled());
    EXPECT_TRUE(w.findChild<QAction*>("N28")->isEnabled());
    // The channel spin box shows the three channels read from the file.
    EXPECT_EQ(w.findChild<QSpinBox*>("spinedit1")->value(), 3);
    EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "3 points 1 to 3");
    // After opening, the current point is row 1 of channel 1, its time printed with seven
    // decimals.
    EXPECT_TRUE(w.findChild<QLabel*>("Label8")->text().startsWith(
        "Current point = 1   1  x=2450000.1000000"));
    // The picture buffer takes the size of the Image1 widget.
    EXPECT_EQ(w.canvas().picture.size(), w.findChild<QWidget*>("Image1")->size());

    // The spin box's down arrow cuts the channel count from 3 to 2.
    w.findChild<QToolButton*>("SpinButton1Down")->click();
    EXPECT_EQ(s->table.nChan, 2);
    w.zoomClick();
    EXPECT_NEAR(double(s->view.xSpan), 0.1, 1e-9);

    // Clean disables the zoom again yet leaves the three rows in the table.
    w.N31Click();  // Clean
    EXPECT_FALSE(zoom->isEnabled());
    EXPECT_EQ(s->table.nRows, 3);
}

// Open, then Cancel, still resets the comparison star and the file name;
// an Open makes the bare file name the application title; a command-line
// start makes the Open dialogs start in that file's folder.
TEST_F(MainWindowFixture, OpenCancelResetsAndTheTitleAndFolderFollowTheFile) {
    initialiseViewState(*s);
    {
        MainWindow w(*s);
        w.show();
        QApplication::processEvents();
        w.chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
        w.N10Click();
        EXPECT_EQ(QApplication::applicationName(), "three.dat");
        // Non-default comparison values, so the reset done by a cancelled Open shows.
        s->red.compChan = 5;
        s->red.compMag = 1.5L;
        // An empty list stands for an Open that was cancelled.
        w.chooseOpenFiles = [] { return std::vector<std::string>{}; };
        w.N10Click();
        EXPECT_EQ(s->red.compChan, 2);
        EXPECT_EQ(s->red.compMag, 0);
        EXPECT_TRUE(s->table.dataFileName.empty());
        // The comparison caption follows the reset, showing channel 2 with 0.00.
        EXPECT_EQ(s->menu.redSetCompCaption, "&Set Comparison (m_2=0.00)");
        EXPECT_EQ(s->table.nRows, 3);  // the table itself is untouched
    }
    auto fresh = std::make_unique<State>();
    initialiseViewState(*fresh);
    // The two-argument constructor takes a file as from the command line; two rounds of
    // processEvents let the queued show and activation events run, during which the file is read.
    MainWindow w(*fresh, file);
    w.show();
    QApplication::processEvents();
    QApplication::processEvents();
    // The dialog folder is the data file's folder with a trailing slash.
    EXPECT_EQ(w.dialogFolder().toStdString(), dir.path().string() + "/");
}

// "Add new channel" (Color menu), "Save ini File" and "Open ini File" (File
// menu) run their commands from the window.
TEST_F(MainWindowFixture, AddChannelAndTheWeightsFileFromTheMenus) {
    initialiseViewState(*s);
    MainWindow w(*s);
    w.show();
    QApplication::processEvents();
    w.chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
    w.N10Click();
    auto* add = w.findChild<QAction*>("Addnewcolor1");
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(w.findChild<QMenu*>("Color1")->actions().contains(add));
    const std::string more = dir.write("more.dat", "2450000.1 1\n2450000.2 2\n2450000.3 3\n");
    w.chooseOpenFile = [&](const QString&, const QString&) { return std::optional{more}; };
    add->trigger();
    // more.dat has one value column, added after the three channels as channel 4; row 3 gets its
    // value 3.
    EXPECT_EQ(s->table.lastChan, 4);
    EXPECT_EQ(s->table.obs(3, 4), 3);

    s->red.compChan = 3;
    const std::string weights = dir.file("w");
    w.chooseSaveFile = [&](const QString&, const QString&) { return std::optional{weights}; };
    w.findChild<QAction*>("saveinifile1")->trigger();
    // The chosen name "w" is saved with ".ini" appended.
    ASSERT_TRUE(std::filesystem::exists(weights + ".ini"));
    // Changed after saving, so reading the ini back must restore 3.
    s->red.compChan = 7;
    w.chooseOpenFile = [&](const QString&, const QString&) {
        return std::optional{weights + ".ini"};
    };
    w.findChild<QAction*>("openinifile1")->trigger();
    EXPECT_EQ(s->red.compChan, 3);
}

TEST_F(MainWindowFixture, CommandLineFileOpensOnceAndRulesListKeys) {
    initialiseViewState(*s);
    MainWindow w(*s, file);
    w.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(s->table.nRows, 3);
    // Zeroing nRows exposes any second read of the file on the activation below.
    s->table.nRows = 0;  // a second activation must not read it again
    QEvent act(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &act);
    EXPECT_EQ(s->table.nRows, 0);
    EXPECT_EQ(w.windowTitle().toStdString(), kProgramTitle);
    EXPECT_TRUE(MainWindow::rulesText().contains("Esc"));
    EXPECT_TRUE(MainWindow::rulesText().contains("F10"));
}

}  // namespace
}  // namespace zyt

#include <QCheckBox>
#include <QMenu>
#include <QtTest/QTest>

namespace zyt {
namespace {

TEST_F(MainWindowFixture, HotKeysReachTheEditingCommands) {
    initialiseViewState(*s);
    MainWindow w(*s);
    w.resize(800, 600);
    w.show();
    QApplication::processEvents();
    // With no data the key changes only the caption, and curRow stays 0.
    QTest::keyClick(&w, Qt::Key_Right);  // before a file: only the caption
    EXPECT_EQ(s->table.curRow, 0);
    w.chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
    w.N10Click();
    QTest::keyClick(&w, Qt::Key_Right);
    // Opening puts the cursor on row 1, so Right reaches row 2.
    EXPECT_EQ(s->table.curRow, 2);
    EXPECT_TRUE(w.findChild<QLabel*>("Label8")->text().startsWith("Current point = 2   1"));
    // Delete marks row 2 of channel 1 absent as one undo step; Ctrl+Z restores it and keeps the
    // cursor on row 2.
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(s->table.present(2, 1), 0);
    EXPECT_EQ(s->table.undoCount(), 1);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s->table.present(2, 1), 1);
    EXPECT_EQ(s->table.curRow, 2);
    QTest::keyClick(&w, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(s->table.curChan, 2);
    QTest::keyClick(&w, Qt::Key_Home);
    EXPECT_EQ(s->table.curRow, 1);
    // Channel 2 holds 11.0, 11.1 and 11.05, so its largest value sits in row 2, where keypad 6
    // moves the cursor from row 1.
    QTest::keyClick(&w, Qt::Key_6,
                    Qt::KeypadModifier);  // the middle point of channel 2 is a maximum
    EXPECT_EQ(s->table.curRow, 2);
    EXPECT_TRUE(w.windowTitle().endsWith("magnitude 6"));  // the typed character follows the key
    EXPECT_TRUE(MainWindow::rulesText().contains("Ctrl+Z"));
}

}  // namespace
}  // namespace zyt

namespace zyt {
namespace {

TEST_F(MainWindowFixture, TransformMenuItemsRunTheirCommands) {
    initialiseViewState(*s);
    MainWindow w(*s);
    w.show();
    QApplication::processEvents();
    w.chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
    w.N10Click();
    auto* inverse = w.findChild<QAction*>("InverseSign1");
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(inverse->text(), "&Inverse Sign");
    inverse->trigger();
    // Inverse Sign turns row 1 of channel 1 from 12 into -12.
    EXPECT_EQ(s->table.obs(1, 1), -12);
    auto* markAll = w.findChild<QAction*>("MarkAl1");
    ASSERT_NE(markAll, nullptr);
    EXPECT_EQ(markAll->shortcut().toString(), "Ctrl+A");
    EXPECT_EQ(w.findChild<QAction*>("MarkAl2")->shortcut().toString(), "Ctrl+Alt+A");
    markAll->trigger();
    // Mark All clears the unmarked flag of channel 2, which began at 1.
    EXPECT_EQ(s->table.chanUnmarked[2], 0);
    auto* lines = w.findChild<QAction*>("linesforUnMarkchanel1");
    // The checkable item sets linesForUnmarked and its own check mark together.
    lines->trigger();
    EXPECT_TRUE(s->view.linesForUnmarked);
    EXPECT_TRUE(lines->isChecked());
    ASSERT_NE(w.findChild<QMenu*>("Reduction1"), nullptr);
}

// Long work shows a progress dialog once it outlasts the delay; Cancel in it
// reaches the work through the reporter; memo lines appear in a text window.
TEST_F(MainWindowFixture, LongWorkShowsProgressWithCancelAndMemoLinesAWindow) {
    MainWindow w(*s);
    WindowReporter& rep = w.reporter();
    // With no delay the progress dialog may appear on the first step after the wait below.
    rep.shownAfterMs = 0;
    {
        // A scope of 1000 steps; step returns true once the work has been cancelled.
        ProgressScope scope(rep, "frequencies", 1000);
        // Lets timers and events run, so the dialog can appear before the first step.
        QTest::qWait(60);
        EXPECT_FALSE(scope.step(10));
        QProgressDialog* d = rep.progressDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->labelText().startsWith("frequencies: 10 of 1000"))
            << d->labelText().toStdString();
        // The cancel reaches the work through the reporter: the next step returns true.
        d->cancel();
        EXPECT_TRUE(scope.step(20));
    }
    // Leaving the scope removes the progress dialog.
    EXPECT_EQ(rep.progressDialog(), nullptr);

    rep.memo("channel weight");
    rep.memo("   1   0.5");
    rep.showMemo();
    ASSERT_NE(rep.memoWindow(), nullptr);
    EXPECT_TRUE(rep.memoWindow()->isVisible());
    // Memo lines collect with a newline after each, and showMemo puts them in a visible window.
    EXPECT_EQ(rep.memoWindow()->text(), "channel weight\n   1   0.5\n");
}

}  // namespace
}  // namespace zyt

#include "ui/TransformDialogs.h"

namespace zyt {
namespace {

TEST(DialogTest, LinearTransformStaysOpenUntilEveryFieldParses) {
    app();
    // Built with '.' as decimal separator, so a typed "1,5" is read as 1.5 and rewritten with a
    // point.
    LinearTransformDialog d('.');
    EXPECT_EQ(d.windowTitle(), "Linear Transform");
    auto* k = d.findChild<QLineEdit*>("Edit4");
    EXPECT_EQ(k->toolTip(), "number enaze cgannel");
    // With k unreadable, Ok neither fills accepted nor accepts the dialog.
    k->setText("x");
    d.findChild<QPushButton*>("Button1")->click();
    EXPECT_FALSE(d.accepted);
    EXPECT_NE(d.result(), QDialog::Accepted);
    d.findChild<QLineEdit*>("Edit1")->setText("1,5");
    k->setText("0");
    d.findChild<QCheckBox*>("CheckBox2")->setChecked(false);
    // Checking CheckBox2 clears CheckBox1, giving allRows false below.
    d.findChild<QCheckBox*>("CheckBox2")->setChecked(true);  // unchecks "all points"
    EXPECT_FALSE(d.findChild<QCheckBox*>("CheckBox1")->isChecked());
    d.findChild<QPushButton*>("Button1")->click();
    ASSERT_TRUE(d.accepted);
    EXPECT_EQ(d.accepted->a, 1.5L);
    EXPECT_EQ(d.accepted->k, 0);
    EXPECT_FALSE(d.accepted->allRows);
    EXPECT_EQ(d.findChild<QLineEdit*>("Edit1")->text(), "1.5");

    // SplitDialog reads the text as typed, so "1,5" is refused and only "12.25" gives a boundary.
    SplitDialog split;
    split.findChild<QLineEdit*>("Edit1")->setText("1,5");  // parsed as typed: refused
    split.findChild<QPushButton*>("Button1")->click();
    EXPECT_NE(split.result(), QDialog::Accepted);
    split.findChild<QLineEdit*>("Edit1")->setText("12.25");
    split.findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(split.boundary, 12.25L);
}

}  // namespace
}  // namespace zyt

#include <QImageReader>

namespace zyt {
namespace {

// Answers a modal dialog with the buttons in turn, one per showing.
class AnswerInTurn : public QObject {
  public:
    // Installs a filter on the dialog to answer it each time it is shown.
    AnswerInTurn(QDialog& d, std::vector<const char*> buttons)
        : d_(d), buttons_(std::move(buttons)) {
        d_.installEventFilter(this);
    }
    // Removing the filter when the object goes lets a scoped answerer stop before the next one
    // takes over.
    ~AnswerInTurn() override { d_.removeEventFilter(this); }
    // Number of showings answered so far.
    std::size_t answered() const { return next_; }

  protected:
    // On each Show, while buttons remain, queues a zero-delay click on the next one, which runs
    // inside the dialog's exec loop; returning false lets the Show be handled as usual, and
    // showings past the list are left unanswered.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &d_ && e->type() == QEvent::Show && next_ < buttons_.size()) {
            const char* b = buttons_[next_++];
            QTimer::singleShot(0, &d_, [this, b] { d_.findChild<QPushButton*>(b)->click(); });
        }
        return false;
    }

  private:
    QDialog& d_;
    std::vector<const char*> buttons_;
    std::size_t next_ = 0;
};

// Holds the window in a unique_ptr so open() can run twice in one test, each call replacing the
// earlier window.
struct ExitFixture : MainWindowFixture {
    std::unique_ptr<MainWindow> w;
    std::vector<std::string> saveNames;  // what the save dialog answers, in turn
    int saveAsked = 0;
    void open() {
        initialiseViewState(*s);
        w = std::make_unique<MainWindow>(*s);
        w->resize(700, 500);
        w->show();
        QApplication::processEvents();
        w->chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
        w->N10Click();
        // Answers the save dialog with saveNames in turn; an empty name or a call past the list
        // stands for a cancelled dialog; saveAsked counts every call.
        w->chooseSaveFile = [this](const QString&, const QString&) -> std::optional<std::string> {
            const std::size_t k = std::size_t(saveAsked++);
            if (k >= saveNames.size() || saveNames[k].empty()) return std::nullopt;
            return saveNames[k];
        };
    }
    QDialog& dialog(const char* name) { return *w->findChild<QDialog*>(name); }
};

TEST_F(ExitFixture, EscapeAsksThenSavesTheDataAndQuits) {
    open();
    // Row 2 of channel 1 changes from 12.5 to 14.25, and the saved file must contain it.
    s->table.obs(2, 1) = 14.25L;  // an edit the exit save must keep
    {
        // Scoped so its filter is gone before the Yes answerer below is installed on the same
        // dialog.
        AnswerInTurn cancel(dialog("TForm20"), {"Button3"});
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_EQ(cancel.answered(), 1u);
    }
    EXPECT_TRUE(w->isVisible());
    // Cancel quits nothing and never reaches the save dialog.
    EXPECT_EQ(saveAsked, 0);

    saveNames = {dir.file("kept.dat")};
    AnswerInTurn yes(dialog("TForm20"), {"Button1"});
    QTest::keyClick(w.get(), Qt::Key_Escape);
    // Yes asks for a file once, saves to kept.dat and hides the window.
    EXPECT_EQ(saveAsked, 1);
    const std::string saved = test::readFile(dir.file("kept.dat"));
    EXPECT_NE(saved.find("14.25"), std::string::npos) << saved;
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ExitFixture, ExitWithoutSavedPictureAsksUntilSavedAsBmp) {
    open();
    ASSERT_EQ(s->view.pictureSaved, 0);
    // Yes, then the file dialog is cancelled: the question comes again;
    // Yes and a name: the picture goes to NAME.bmp and the program quits.
    saveNames = {"", dir.file("plot")};
    AnswerInTurn answers(dialog("TForm9"), {"Button1", "Button1"});
    w->findChild<QToolButton*>("SpeedButton7")->click();
    EXPECT_EQ(answers.answered(), 2u);
    EXPECT_EQ(saveAsked, 2);
    // No file under the bare name: the picture goes only to plot.bmp.
    EXPECT_FALSE(std::filesystem::exists(dir.file("plot")));
    QImageReader bmp(QString::fromStdString(dir.file("plot.bmp")));
    EXPECT_EQ(bmp.format(), "bmp");
    const QImage img = bmp.read();
    EXPECT_EQ(img.size(), w->canvas().picture.size());
    // Same size and the same first pixel as the canvas picture once alpha is forced to full.
    EXPECT_EQ(img.pixel(0, 0) | 0xff000000u, w->canvas().picture.pixel(0, 0) | 0xff000000u);
    EXPECT_EQ(s->view.pictureSaved, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ExitFixture, ExitQuestionCancelNoAndAlreadySaved) {
    open();
    {
        AnswerInTurn cancel(dialog("TForm9"), {"Button3"});
        w->N7Click();
        EXPECT_EQ(cancel.answered(), 1u);
    }
    EXPECT_TRUE(w->isVisible());
    // With a picture marked saved no question is shown, so no answerer is needed.
    s->view.pictureSaved = 1;  // a picture saved since the last drawing: no question
    w->N7Click();
    EXPECT_EQ(saveAsked, 0);
    EXPECT_FALSE(w->isVisible());

    // A fresh window on a re-initialised state, since the earlier one has quit.
    open();  // the window's close box asks the same question; No quits unsaved
    AnswerInTurn no(dialog("TForm9"), {"Button2"});
    w->close();
    EXPECT_EQ(no.answered(), 1u);
    EXPECT_EQ(saveAsked, 0);
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace zyt

#include "ui/Dialogs.h"

namespace zyt {
namespace {

// Runs the test body in the fixture's folder (Alt+S writes "ttt.dat" to the
// current folder).
struct InFolder {
    // The folder to return to is taken before the constructor changes it.
    std::filesystem::path before = std::filesystem::current_path();
    explicit InFolder(const std::filesystem::path& p) { std::filesystem::current_path(p); }
    // Restores the folder even when an ASSERT leaves the test early.
    ~InFolder() { std::filesystem::current_path(before); }
};

TEST_F(ExitFixture, AltSWritesTheLineChosenInTheLineListDialog) {
    open();
    InFolder here(dir.path());
    const std::string list = dir.write("lines.txt", "6562.8   H alpha\r\n4861.3   H beta\r\n");
    int asked = 0;
    // Counts requests for the list file, which must be asked once only.
    w->lineListDialog()->chooseListFile = [&]() -> std::optional<std::string> {
        ++asked;
        return list;
    };
    QDialog& d = dialog("TForm38");
    EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), QStringLiteral("введите  линию"));

    // With no selection rectangle Alt+S does nothing, not even ask for the list.
    QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);  // no rectangle yet: nothing
    EXPECT_EQ(asked, 0);

    s->mouse.selectionReady = true;
    s->mouse.selX1 = 2450000.1L;
    s->mouse.selX2 = 2450000.3L;
    s->mouse.selY1 = 12.0L;
    s->mouse.selY2 = 12.5L;
    // Types "beta" and presses Ok while the dialog's exec loop runs.
    QTimer::singleShot(0, &d, [&d] {
        QTest::keyClicks(d.findChild<QLineEdit*>("Edit1"), "beta");
        d.findChild<QPushButton*>("Button1")->click();
    });
    QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(asked, 1);
    // Both lines of lines.txt reach the combo box.
    EXPECT_EQ(d.findChild<QComboBox*>("ComboBox1")->count(), 2);
    EXPECT_FALSE(s->mouse.selectionReady);
    // The entry: the wavelength, then the line's words separated by commas, the x bounds with no
    // decimals, the y bounds 12.500 and 12.000 with three decimals, then 1.0 and a blank line.
    const std::string entry = "4861.3  \r\n H, beta, 2450000, 2450000, 12.500, 12.000, 1.0\r\n\r\n";
    EXPECT_EQ(test::readFile(dir.file("ttt.dat")), entry);

    // The list is asked for once; a closed dialog writes nothing.
    s->mouse.selectionReady = true;
    // Closing with reject writes nothing and does not ask for the list again.
    QTimer::singleShot(0, &d, [&d] { d.reject(); });
    QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(test::readFile(dir.file("ttt.dat")), entry);
}

TEST_F(ExitFixture, CaptionLabelsFollowTheDragOverThePlot) {
    open();
    auto* plot = w->findChild<QWidget*>("Image1");
    auto* label6 = w->findChild<QLabel*>("Label6");
    ASSERT_TRUE(label6->isVisible());
    // Pressing on Label6 starts the drag and records label 6.
    QTest::mousePress(label6, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(s->mouse.draggedLabel, 6);
    const QPoint target(120, 90);
    // The move comes in the label's own coordinates, mapped from the target in its parent, with
    // the left button held.
    QMouseEvent move(QEvent::MouseMove, label6->mapFromParent(target),
                     label6->mapToGlobal(label6->mapFromParent(target)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label6, &move);
    EXPECT_EQ(label6->pos(), target);
    // A point 50 pixels right of the plot: the label keeps its last place.
    const QPoint outside(plot->width() + 50, 10);  // off the plot: the label stays
    QMouseEvent away(QEvent::MouseMove, label6->mapFromParent(outside),
                     label6->mapToGlobal(label6->mapFromParent(outside)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label6, &away);
    EXPECT_EQ(label6->pos(), target);
}

}  // namespace
}  // namespace zyt

namespace zyt {
namespace {

TEST_F(MainWindowFixture, MenuShortcutsWinOverTheHotKeysOfTheSameLetter) {
    initialiseViewState(*s);
    MainWindow w(*s);
    w.show();
    // Shortcuts reach their actions only in the active window, so the test waits for activation
    // first.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
    w.N10Click();
    ASSERT_EQ(s->table.chanUnmarked[2], 1);
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);  // "Mark All", not the key A
    // Ctrl+A marks every channel, 1 to 3.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(s->table.chanUnmarked[std::size_t(c)], 0) << c;
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);  // Tools: the tool buttons go
    EXPECT_FALSE(w.findChild<QToolButton*>("SpeedButton5")->isVisible());
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(w.findChild<QToolButton*>("SpeedButton5")->isVisible());
}

// Ctrl+M and Ctrl+Alt+M are the shortcuts of the axis items: they flip the
// value axes and never convert the values; keys without a command still
// write their code into the caption; the numpad zoom touches only the window.
TEST_F(MainWindowFixture, AxisShortcutsFlipAndUnnamedKeysUpdateTheCaption) {
    initialiseViewState(*s);
    MainWindow w(*s);
    w.show();
    QApplication::processEvents();
    w.chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
    w.N10Click();
    EXPECT_EQ(w.findChild<QAction*>("mag1")->shortcut().toString(), "Ctrl+M");
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    // Ctrl+M flips the axis flag and leaves 12 in row 1 of channel 1.
    EXPECT_TRUE(s->menu.mag1);
    EXPECT_EQ(s->table.obs(1, 1), 12);  // no conversion to intensities
    s->table.curChan = 2;
    // Ctrl+Alt+M applies to the current channel 2, whose value stays 11.
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(s->table.chanInvertY[2], 1);
    EXPECT_EQ(s->table.obs(1, 2), 11);

    // clang-format off
    struct Case { Qt::Key key; const char* code; } cases[] = {
        {Qt::Key_Return, " 13"}, {Qt::Key_Tab, " 9"}, {Qt::Key_F5, " 116"}, {Qt::Key_F8, " 119"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Cleared for each key, so the title shows only this key's code, appended after a space.
        s->caption.clear();
        QTest::keyClick(&w, c.key);
        EXPECT_TRUE(w.windowTitle().endsWith(c.code)) << w.windowTitle().toStdString();
    }

    s->view.shiftDir = false;
    QTest::keyClick(&w, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_FALSE(s->view.shiftDir);
    // Keypad plus leaves shiftDir false and sets the span to 0.1.
    EXPECT_NEAR(double(s->view.xSpan), 0.1, 1e-9);
}

}  // namespace
}  // namespace zyt
