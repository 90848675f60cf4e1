/*
 * UI tests of the picture commands: menu captions and enabled states, image export through the
 * size dialog, printing to a PDF printer, and the symbol, colour, phase colour and caption
 * dialogs. They also cover the all-in-one view, the error-bar item, the text, image and data-table
 * viewers, Add Fig and the plt file. The fixture writes three.dat with four rows, each a time and
 * three values, and builds the window without opening the file. Each test calls open() first,
 * which runs N10Click through the replaced chooser. The choose* hooks stand in for the system
 * dialogs so each test decides what a user would pick.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "plot/ChannelRenderer.h"
#include "plot/ViewModel.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"
#include "ui/PictureDialogs.h"
#include "ui/UiSupport.h"

namespace zyt {
namespace {

// Members are destroyed in reverse order, so w goes before the State it was built on and before
// the temporary folder is removed.
struct PictureWindow : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<State> s = std::make_unique<State>();
    std::unique_ptr<MainWindow> w;
    std::string file;
    std::vector<std::string> messages;

    void SetUp() override {
        app();
        // Channel 1 holds 12.0–12.5, channel 2 holds 11.0–11.1 and channel 3 holds 13.0–13.3. The
        // all-in-one test relies on these values: 13.3 is the overall maximum, 11.0 the overall
        // minimum and 12.5 the top of channel 1.
        file = dir.write("three.dat",
                         "2450000.1 12.0 11.0 13.0\r\n2450000.2 12.5 11.1 13.2\r\n"
                         "2450000.3 12.2 11.05 13.1\r\n2450000.4 12.4 11.0 13.3\r\n");
        initialiseViewState(*s);
        w = std::make_unique<MainWindow>(*s);
        w->resize(700, 500);
        w->show();
        QApplication::processEvents();
        w->reporter().intercept = [this](const std::string& m) { messages.push_back(m); };
        w->chooseOpenFiles = [this] { return std::vector<std::string>{file}; };
    }
    // Opens three.dat through chooseOpenFiles; until this runs, most picture commands are
    // disabled.
    void open() { w->N10Click(); }
    QAction* action(const char* name) { return w->findChild<QAction*>(name); }
    template <class T>
    T* child(const char* dialog, const char* name) {
        // Requires the named dialog to exist, because its findChild result is used without a
        // check.
        return w->findChild<QDialog*>(dialog)->findChild<T*>(name);
    }
};

TEST_F(PictureWindow, MenuBarHasEveryItemAndTheUnusedOnesStayDisabled) {
    // clang-format off
    const std::pair<const char*, const char*> items[] = {
        {"N4", "Save Image As"}, {"N12", "&Print"}, {"N9", "Add Fig"}, {"N16", "Open Image"},
        {"Savepltfile1", "Save plt file"}, {"N17", "Open Text"}, {"N18", "Data"},
        {"N13", "Columns"}, {"N15", "Symbol"}, {"N22", "Color"}, {"j1", "Captions"},
        {"Allinonesetings1", "All in one setings"}, {"phasecolorsetings1", "phase color setings"},
        {"errorbar1", "error bar (else point)"}, {"Allinone1", "All in one"},
        {"channelchannel1", "Channel-Channel"}, {"RulesEng1", "Rules(Eng)"},
    };
    // clang-format on
    for (const auto& [name, caption] : items) {
        QAction* a = action(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), QString::fromUtf8(caption)) << name;
    }
    EXPECT_EQ(action("N4")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(action("N12")->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(action("N22")->shortcut(), QKeySequence("Ctrl+Shift+P"));
    for (const char* b : {"SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton9"}) {
        auto* button = w->findChild<QToolButton*>(b);
        EXPECT_TRUE(button->isVisible()) << b;
        EXPECT_FALSE(button->isEnabled()) << b;
    }
    EXPECT_TRUE(w->findChild<QToolButton*>("SpeedButton11")->isEnabled());
    // Before any file is open these commands are disabled. Opening a file enables all of them
    // except N13 and channelchannel1.
    for (const char* n : {"N17", "RulesEng1", "N4", "N12", "N9", "N18", "N13", "channelchannel1"})
        EXPECT_FALSE(action(n)->isEnabled()) << n;
    // The error-bar item starts checked but disabled; it becomes usable only after the value/error
    // packing shown in ErrorBarItemFollowsThePackedLayout.
    EXPECT_TRUE(action("errorbar1")->isChecked());
    EXPECT_FALSE(action("errorbar1")->isEnabled());

    open();
    for (const char* n : {"N17", "RulesEng1", "N4", "N12", "N9", "N18"})
        EXPECT_TRUE(action(n)->isEnabled()) << n;
    EXPECT_FALSE(action("N13")->isEnabled());
    EXPECT_FALSE(action("channelchannel1")->isEnabled());
    EXPECT_TRUE(w->findChild<QToolButton*>("SpeedButton4")->isEnabled());
}

TEST_F(PictureWindow, SaveImageAsWritesThePresetSize) {
    open();
    // The name has no extension; the JPEG is then read from fig.jpg.
    w->chooseExportFile = [this] { return std::optional<std::string>(dir.file("fig")); };
    bool readOnlyForPreset = false, editableForUser = false;
    auto& size = *w->findChild<QDialog*>("TForm28");
    pressWhenShown(size, "Button1", [&] {
        auto* combo = size.findChild<QComboBox*>("ComboBox1");
        auto* width = size.findChild<QLineEdit*>("Edit2");
        combo->setCurrentIndex(7);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand to run the dialog's handler. Item 7 makes the width
        // editable, while preset item 1 fixes it at 800 and makes it read-only.
        emit combo->activated(7);
        editableForUser = !width->isReadOnly();
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        readOnlyForPreset = width->isReadOnly() && width->text() == "800";
    });
    w->N4Click();
    EXPECT_TRUE(editableForUser);
    EXPECT_TRUE(readOnlyForPreset);
    const QImage img(QString::fromStdString(dir.file("fig.jpg")), "JPEG");
    // Preset 1 produces an 800 × 600 image, counted in pictureSaved, with export font size 25.
    EXPECT_EQ(img.size(), QSize(800, 600));
    EXPECT_EQ(s->view.pictureSaved, 1);
    EXPECT_EQ(s->pictures.exportFontSize, 25);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PictureWindow, SizeDialogStaysOpenOnAFieldThatIsNoWholeNumber) {
    open();
    auto& size = *w->findChild<QDialog*>("TForm28");
    bool stayed = false;
    pressWhenShown(size, "Button2", [&] {
        auto* combo = size.findChild<QComboBox*>("ComboBox1");
        combo->setCurrentIndex(7);
        emit combo->activated(7);
        // A radius of "2.5" is not a whole number, so OK keeps the dialog open; Button2 then
        // closes it without exporting.
        size.findChild<QLineEdit*>("Edit3")->setText("2.5");  // radius
        size.findChild<QPushButton*>("Button1")->click();
        stayed = size.isVisible();
    });
    w->chooseExportFile = [this] { return std::optional<std::string>(dir.file("fig.png")); };
    w->N4Click();
    EXPECT_TRUE(stayed);
    // The height was already stored when the radius was rejected, so exportHeight is 1400 while
    // exportRadius keeps 0 and no PNG is written.
    EXPECT_EQ(s->pictures.exportHeight, 1400);  // stored before the radius
    EXPECT_EQ(s->pictures.exportRadius, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("fig.png")));
}

TEST_F(PictureWindow, PrintsThePlotWithItsCaptionsToAPdfPrinter) {
    open();
    // The screen picture's cache key is recorded so the test can show that printing with captions
    // leaves the on-screen picture untouched.
    const qint64 before = w->canvas().picture.cacheKey();
    const std::string pdf = dir.file("print.pdf");
    w->choosePrinter = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    w->N12Click();
    const std::string bytes = test::readFile(pdf);
    ASSERT_GT(bytes.size(), 1000u);
    // The file must be a real PDF of more than 1000 bytes with an embedded image, so the plot was
    // drawn as a bitmap.
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Subtype /Image"), std::string::npos);
    EXPECT_EQ(w->canvas().picture.cacheKey(), before);  // the screen keeps no captions
    // A cancelled print dialog prints nothing.
    std::filesystem::remove(pdf);
    // Returning false plays a cancelled print dialog, after which no PDF may appear.
    w->choosePrinter = [](QPrinter&) { return false; };
    w->N12Click();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PictureWindow, SymbolDialogCancelLeavesPointsAndOkRedraws) {
    open();
    auto& d = *w->findChild<QDialog*>("TForm12");
    bool hiddenAtFirst = false, shownForCircle = false;
    pressWhenShown(d, "BitBtn2", [&] {
        auto* radius = d.findChild<QSpinBox*>("SpinEdit1");
        hiddenAtFirst = !radius->isVisible();
        // Emitting textActivated runs the dialog's handler as a user choice would. The radius spin
        // is hidden for the starting symbol and shown for "circle".
        emit d.findChild<QComboBox*>("ComboBox1")->textActivated("circle");
        shownForCircle = radius->isVisible();
        d.findChild<QComboBox*>("ComboBox1")->setCurrentText("line");
    });
    w->N15Click();
    EXPECT_TRUE(hiddenAtFirst);
    EXPECT_TRUE(shownForCircle);
    // BitBtn2 discards the change to "line", so the symbol stays "point".
    EXPECT_EQ(s->view.symbolName, "point");
    const qint64 before = w->canvas().picture.cacheKey();
    pressWhenShown(d, "BitBtn1", [&] {
        d.findChild<QComboBox*>("ComboBox1")->setCurrentText("circle");
        d.findChild<QSpinBox*>("SpinEdit1")->setValue(4);
    });
    w->N15Click();
    EXPECT_EQ(s->view.symbolName, "circle");
    EXPECT_EQ(s->view.symbolSize, 4);
    // OK stores circle of size 4 and redraws, which gives the canvas picture a new cache key.
    EXPECT_NE(w->canvas().picture.cacheKey(), before);
    // The colour command changes the colour for the next drawing only.
    w->chooseColour = [](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
    const qint64 drawn = w->canvas().picture.cacheKey();
    w->N22Click();
    // Red is stored as ARGB 0xffff0000, but the cache key does not change: the colour applies to
    // the next drawing only.
    EXPECT_EQ(s->view.fgColor, 0xffff0000u);
    EXPECT_EQ(w->canvas().picture.cacheKey(), drawn);
}

TEST_F(PictureWindow, PhaseColourDialogInvertsANegativePeriodAndRefusesText) {
    open();
    auto& d = *w->findChild<QDialog*>("TForm32");
    bool refused = false, periodShown = false;
    pressWhenShown(d, "Button1", [&] {
        // Row 4 of ListBox1 is the mode that shows the period field Edit1.
        d.findChild<QListWidget*>("ListBox1")->setCurrentRow(4);
        periodShown = d.findChild<QLineEdit*>("Edit1")->isVisible();
        d.findChild<QLineEdit*>("Edit1")->setText("abc");
        // "abc" is not a number, so OK keeps the dialog open; "-4" is then accepted when
        // pressWhenShown presses Button1.
        d.findChild<QPushButton*>("Button1")->click();
        refused = d.isVisible();
        d.findChild<QLineEdit*>("Edit1")->setText("-4");
    });
    w->phasecolorsetings1Click();
    EXPECT_TRUE(periodShown);
    EXPECT_TRUE(refused);
    EXPECT_EQ(s->view.phaseColourMode, 4);
    // The period -4 is kept as 1/4 = 0.25, both in the stored text and in Edit1.
    EXPECT_EQ(s->view.phaseColourPeriodText, "0.25");
    EXPECT_EQ(child<QLineEdit>("TForm32", "Edit1")->text(), "0.25");
}

TEST_F(PictureWindow, CaptionsChangeTheLabelsAsTheyAreTyped) {
    open();
    w->chooseFont = [](const QFont&) {
        QFont f("DejaVu Serif");
        f.setPointSize(20);
        return std::optional<QFont>(f);
    };
    w->j1Click();
    auto* d = w->findChild<QDialog*>("TForm4");
    ASSERT_TRUE(d->isVisible());
    // The caption dialog is not modal, so the test can go on typing into it after j1Click returns.
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->findChild<QLineEdit*>("Edit2")->text(), "m");  // filled from Label6
    // Label5 follows Edit1 on every key click, not only on OK.
    QTest::keyClicks(d->findChild<QLineEdit*>("Edit1"), "V 1500");
    auto* label5 = w->findChild<QLabel*>("Label5");
    EXPECT_EQ(label5->text(), "V 1500");
    EXPECT_TRUE(label5->isVisible());
    // chooseFont returns DejaVu Serif at 20 pt, which Button1 applies to Label5.
    d->findChild<QPushButton*>("Button1")->click();  // the font of the plot caption
    EXPECT_EQ(label5->font().family(), "DejaVu Serif");
    d->findChild<QPushButton*>("Button4")->click();  // OK
    EXPECT_FALSE(d->isVisible());
}

TEST_F(PictureWindow, AllInOneSwitchAndItsLineOption) {
    open();
    action("Allinone1")->trigger();
    EXPECT_TRUE(s->view.allInOne);
    EXPECT_TRUE(action("Allinone1")->isChecked());
    // The common range covers all three channels of three.dat: the maximum is 13.3 in channel 3
    // and the minimum is 11.0 in channel 2.
    EXPECT_EQ(s->pictures.allMax, 13.3L);
    EXPECT_EQ(s->pictures.allMin, 11.0L);
    auto& d = *w->findChild<QDialog*>("TForm31");
    // CheckBox1 checked before OK sets lineForNonVariable.
    pressWhenShown(d, "Button1", [&] { d.findChild<QCheckBox*>("CheckBox1")->setChecked(true); });
    w->Allinonesetings1Click();
    EXPECT_TRUE(s->pictures.lineForNonVariable);
    action("Allinone1")->trigger();
    EXPECT_FALSE(s->view.allInOne);
    // Switching all-in-one off gives channel 1 back its own maximum of 12.5.
    EXPECT_EQ(s->view.yMax[1], 12.5L);
}

TEST_F(PictureWindow, ErrorBarItemFollowsThePackedLayout) {
    open();
    w->evenchanneliserror1Click();  // pack: value/error pairs
    EXPECT_TRUE(action("errorbar1")->isEnabled());
    EXPECT_FALSE(action("errorbar1")->isChecked());
    action("errorbar1")->trigger();
    EXPECT_TRUE(s->menu.errorbar1);
    EXPECT_TRUE(action("errorbar1")->isChecked());
}

TEST_F(PictureWindow, OpenTextOpenImageAndTheDataTable) {
    open();
    const std::string text = dir.write("koef.info", "a0 = 12.5\r\na1 = 0.25\r\n");
    const std::string picture = dir.file("shown.png");
    QImage(32, 16, QImage::Format_RGB32).save(QString::fromStdString(picture));
    std::string next;
    // The lambda reads next by reference, so each click opens whatever next holds just before it.
    w->chooseOpenFile = [&](const QString&, const QString&) { return std::optional(next); };
    next = text;
    w->N17Click();
    auto* t = w->findChild<QDialog*>("TForm14");
    EXPECT_TRUE(t->isVisible());
    // The CRLF lines of koef.info appear with plain LF in the read-only memo.
    EXPECT_EQ(t->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), "a0 = 12.5\na1 = 0.25\n");
    EXPECT_TRUE(t->findChild<QPlainTextEdit*>("Memo1")->isReadOnly());

    next = picture;
    w->N16Click();
    auto* image = w->findChild<QDialog*>("TForm13");
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->findChild<QLabel*>("Image1")->pixmap().size(), QSize(32, 16));
    // A text file given to Open Image yields a single "is not a picture" message.
    next = text;  // not a picture
    w->N16Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("is not a picture"), std::string::npos);

    w->N18Click();
    auto* table = w->findChild<QTableView*>("StringGrid1");
    ASSERT_NE(table, nullptr);
    // Four rows and four columns: the time plus the three values. Cell (1, 1) is 12.5, the first
    // value of the second row.
    EXPECT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(table->model()->columnCount(), 4);
    EXPECT_EQ(table->model()->index(1, 1).data().toString(), "12.5");
    // Stepping the spin button down drops the table to three columns.
    w->findChild<QToolButton*>("SpinButton1Down")->click();  // the table follows
    EXPECT_EQ(table->model()->columnCount(), 3);
}

TEST_F(PictureWindow, AddFigLeavesTheWindowCommandsOffAndPltFileIsWritten) {
    open();
    const std::string second = dir.write("second.dat", "1 5\r\n2 6\r\n");
    w->chooseOpenFiles = [&] { return std::vector<std::string>{second}; };
    // Add Fig loads second.dat into the table, two rows long. SpeedButton5 becomes disabled, while
    // Save Image As stays enabled.
    w->N9Click();
    EXPECT_EQ(s->table.nRows, 2);
    EXPECT_EQ(s->table.dataFileName, second);
    EXPECT_FALSE(w->findChild<QToolButton*>("SpeedButton5")->isEnabled());
    EXPECT_TRUE(action("N4")->isEnabled());

    w->chooseSaveFile = [&](const QString&, const QString&) {
        return std::optional<std::string>(dir.file("plot"));
    };
    // The name "plot" is written as plot.dat. It starts with " sp 2 " and holds a "ps" line for
    // the first point, 1 and 5.
    w->Savepltfile1Click();
    const std::string plt = test::readFile(dir.file("plot.dat"));
    EXPECT_EQ(plt.substr(0, 8), " sp 2 \r\n");
    EXPECT_NE(plt.find("ps      1.00000   5.0000  0.1  0  \"*\"\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zyt
