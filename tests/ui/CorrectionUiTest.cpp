/*
 * Drives the main window's correction and prediction commands through Qt: where the menus put
 * them, the barycentric dialog (splitting the coordinate line, refusing bad input, reducing the
 * times), resolving an object name against a local HTTP server, the airmass dialog adding a
 * channel, extinction output that needs two file choices, and the prediction window's table of
 * extrema. Each test starts in a fresh folder with the window open, and open() loads an eight-row
 * night first when a test needs data. The work inside a modal dialog is queued with
 * QTimer::singleShot or pressWhenShown, so it runs once the dialog's own event loop starts. What
 * it sees is kept in locals and checked after the trigger returns.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "fit/LightTime.h"
#include "plot/ViewModel.h"
#include "reduction/NameResolver.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "ui/CorrectionDialogs.h"
#include "ui/MainWindow.h"
#include "ui/PredictionDialogs.h"
#include "ui/UiSupport.h"

namespace zyt {
namespace {

// The window in a fresh folder, before any file.
struct CorrectionWindowTest : WindowInFolder {
    void SetUp() override {
        WindowInFolder::SetUp();
        // Every test here starts with the window shown but no file loaded.
        openWindow();
    }
    // A night of full Julian dates with two channels.
    void open() {
        // Times run from 2458203.75 to 2458203.89 in steps of 0.02. Channel 1 runs from 10 to 10.7
        // and channel 2 stays at 11, with CRLF line ends.
        std::string text;
        for (int i = 0; i < 8; ++i)
            text += std::to_string(2458203.75 + 0.02 * i) + " " + std::to_string(10 + 0.1 * i) +
                    " 11\r\n";
        const std::string file = dir.write("night.dat", text);
        // The file chooser is replaced so that N10Click opens the written file without showing a
        // dialog.
        w->chooseOpenFiles = [file] { return std::vector<std::string>{file}; };
        w->N10Click();
        // A fatal assertion in this helper returns only from open(), not from the calling test.
        ASSERT_EQ(s->table.nRows, 8);
    }
};

TEST_F(CorrectionWindowTest, MenusHoldTheCommands) {
    const QStringList reduction = menuItems("Reduction1");
    const int bary = reduction.indexOf("mnBary");
    ASSERT_GE(bary, 0);
    // The three reduction items must follow one another, with the barycentric item first.
    EXPECT_EQ(reduction.indexOf("z1"), bary + 1);
    EXPECT_EQ(reduction.indexOf("ekstinshin1"), bary + 2);
    EXPECT_EQ(action("mnBary")->text(), "Barycentric correction");
    EXPECT_EQ(action("z1")->text(), "z(m)");
    EXPECT_EQ(action("ekstinshin1")->text(), "ex1");
    EXPECT_TRUE(menuItems("Period1").contains("Computeephemeris1"));
    EXPECT_EQ(action("Computeephemeris1")->text(), "Compute ephemeris");
    EXPECT_TRUE(w->findChild<QMenu*>("Period1")->menuAction()->isVisible());
}

TEST_F(CorrectionWindowTest, BarycentricDialogSplitsRefusesAndCorrects) {
    open();
    auto* d = w->findChild<BaryWindow*>("Tbary");
    ASSERT_NE(d, nullptr);
    bool stayedOpen = false;
    QString shownCoord, splitRa;
    bool cancelIsDefault = false;
    QString labelWithMessage;  // the labels show the values before the message
    // Each message is captured instead of shown. Label4 is read at that moment, which proves the
    // label was updated before the message appeared.
    w->reporter().intercept = [&](const std::string& m) {
        messages.push_back(m);
        labelWithMessage = child<QLabel>(d, "Label4")->text();
    };
    // A zero-delay shot with d as its context runs inside the modal loop that the trigger below
    // starts.
    QTimer::singleShot(0, d, [&] {
        EXPECT_EQ(d->windowTitle(), "Barycentric correction");
        shownCoord = child<QLineEdit>(d, "coorded")->text();
        cancelIsDefault = child<QPushButton>(d, "Button2")->isDefault();
        child<QPushButton>(d, "splitLine")->click();
        // The split moves the seconds of R.A. into Edit3, so "05 57 59.30" gives "59.30".
        splitRa = child<QLineEdit>(d, "Edit3")->text();
        child<QLineEdit>(d, "Edit5")->setText("x");
        child<QPushButton>(d, "Button1")->click();
        // An "x" in Edit5 is refused with the first message, and the dialog stays visible.
        stayedOpen = d->isVisible();
        child<QLineEdit>(d, "Edit5")->setText("53");
        // With 53 the input is accepted: R.A. = 5 + 57/60 + 59.30/3600 = 5.9664722 and Dec. = 53 +
        // 53/60 + 44.9/3600 = 53.8958056.
        child<QPushButton>(d, "Button1")->click();
    });
    action("mnBary")->trigger();
    EXPECT_EQ(shownCoord, "05 57 59.30+53 53 44.9");
    EXPECT_TRUE(cancelIsDefault);
    EXPECT_EQ(splitRa, "59.30");
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Invalid input in coordinates:\nhh mm ss\ndd mm ss");
    EXPECT_EQ(messages[1], "R.A.=5.96647222222222\nDec.=53.8958055555556");
    EXPECT_EQ(labelWithMessage, "53.8958055555556");
    EXPECT_EQ(child<QLabel>(d, "Label3")->text(), "5.96647222222222");
    // The times came back reduced, with the light time added.
    const Extended t = 58203.75L;
    const Extended expected = barycentricDelay(t, 5.96647222222222L, 53.8958055555556L);
    EXPECT_NEAR(double(s->table.obs(1, kTimeCol) - expected), 0, 1e-9);
    // The view's left edge follows the corrected first time.
    EXPECT_NEAR(double(s->view.xLeft - s->table.obs(1, kTimeCol)), 0, 1e-9);
}

TEST_F(CorrectionWindowTest, ResolveAsksTheServerWithoutFreezing) {
    // Every request to this server gets a 200 reply with the saved resolver answer.
    test::LoopbackServer server(
        [](const QByteArray&) { return test::http(200, test::savedResolverAnswer()); });
    ASSERT_TRUE(server.listening);
    // The resolver address is pointed at the local server and is unset right after the run, so
    // later tests are unaffected.
    setenv(kResolverUrlVariable, server.base().c_str(), 1);
    auto* d = w->findChild<BaryWindow*>("Tbary");
    QString coord, dec;
    bool enabledAfter = false;
    // The lambda runs first, and then Button2 closes the dialog, so run() returns false.
    pressWhenShown(*d, "Button2", [&] {
        child<QLineEdit>(d, "edObj")->setText("V1500 Cyg");
        child<QPushButton>(d, "ResolveBTN")->click();
        coord = child<QLineEdit>(d, "coorded")->text();
        dec = child<QLineEdit>(d, "Edit4")->text();
        // The dialog must be enabled again, and the override cursor cleared (checked below), once
        // the reply has been handled.
        enabledAfter = d->isEnabled();
    });
    EXPECT_FALSE(d->run());
    unsetenv(kResolverUrlVariable);
    EXPECT_EQ(coord, "21 11 36.5731 +48 09 01.898");
    // Edit4 gets the signed degrees of the declination from the resolved line.
    EXPECT_EQ(dec, "+48");
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(server.requests.size(), 1u);
    // The space in the name goes out as '+'.
    EXPECT_TRUE(server.requests[0].startsWith("GET /simbad/sim-id?Ident=V1500+Cyg&"));
    EXPECT_EQ(s->corrections.bary.edObj, "V1500 Cyg");  // kept for the next use
}

TEST_F(CorrectionWindowTest, AirmassDialogAddsTheChannel) {
    open();
    auto* d = w->findChild<AirmassWindow*>("TForm19");
    ASSERT_NE(d, nullptr);
    QString ra;
    bool stayedOpen = false;
    QTimer::singleShot(0, d, [&] {
        ra = child<QLineEdit>(d, "Edit1")->text();
        child<QLineEdit>(d, "Edit4")->setText("forty");
        child<QPushButton>(d, "Button1")->click();
        stayedOpen = d->isVisible();
        child<QLineEdit>(d, "Edit4")->setText("39,64388");
        // "forty" is refused and keeps the dialog open. "39,64388" is accepted, and the comma is
        // stored as a dot.
        child<QPushButton>(d, "Button1")->click();
    });
    action("z1")->trigger();
    EXPECT_EQ(d->windowTitle(), "a");
    EXPECT_EQ(ra, "19.2318333333333");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(s->fields["TForm19.Edit4"], "39.64388");
    // The airmass becomes a third channel, and its value in row 1 is above 1.
    EXPECT_EQ(s->table.nChan, 3);
    EXPECT_EQ(s->table.lastChan, 3);
    EXPECT_GT(s->table.obs(1, 3), 1);
    EXPECT_EQ(s->table.obs(1, 3), s->corrections.airmassAt(1));
    // The settings are written to zyt.ini in the test folder.
    EXPECT_TRUE(std::filesystem::exists(dir.file("zyt.ini")));
}

TEST_F(CorrectionWindowTest, ExtinctionWritesOnlyWhenBothFilesWereChosen) {
    open();
    // The airmass dialog is accepted with its defaults first, which adds the airmass channel.
    pressWhenShown(*w->findChild<AirmassWindow*>("TForm19"), "Button1");
    action("z1")->trigger();
    // A count line followed by two catalogue entries.
    const std::string catalogue = dir.write("cat.ini", "2\n10.5 0.3\n11.2 0.6\n");
    int saveAsked = 0;
    std::optional<std::string> result;
    // With the catalogue choice cancelled, the save file is never asked for.
    w->chooseCatalogueFile = [] { return std::nullopt; };
    w->chooseSaveFile = [&](const QString&, const QString&) {
        ++saveAsked;
        return result;
    };
    action("ekstinshin1")->trigger();
    EXPECT_EQ(saveAsked, 0);
    w->chooseCatalogueFile = [catalogue] { return catalogue; };
    // With the catalogue chosen but an empty save answer, nothing is written and the catalogue is
    // left unchanged.
    action("ekstinshin1")->trigger();  // the save is cancelled
    EXPECT_EQ(saveAsked, 1);
    EXPECT_EQ(test::readFile(catalogue), "2\n10.5 0.3\n11.2 0.6\n");
    // The name is chosen without an extension, and the file appears as ext.dat.
    result = dir.file("ext");
    action("ekstinshin1")->trigger();
    const std::string text = test::readFile(dir.file("ext.dat"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    // The first line starts with the first entry's two values in swapped order, 0.3 then 10.5.
    // Each value is written as a 23-character field preceded by a space: 47 characters in all.
    EXPECT_EQ(text.substr(0, 47), " 3.00000000000000E-0001  1.05000000000000E+0001");
    // Writing the extinction output does not switch the data file to it.
    EXPECT_EQ(s->table.dataFileName.find("ext"), std::string::npos);
}

TEST_F(CorrectionWindowTest, PredictionWindowListsExtrema) {
    action("Computeephemeris1")->trigger();
    auto* p = w->findChild<PredictionWindow*>("TForm34");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowTitle(), "Prediction of Extrema");
    EXPECT_EQ(child<QDateEdit>(p, "DateTimePicker1")->date(), QDate::currentDate());
    auto* edit1 = child<QLineEdit>(p, "Edit1");
    // The default is one less than QDate's Julian day for today.
    EXPECT_EQ(edit1->text().toLong(), QDate::currentDate().toJulianDay() - 1);

    edit1->clear();
    // Typed keys emit the edit signals. The picker then shows the date whose QDate Julian day is
    // one more than the field, the same rule as the default.
    QTest::keyClicks(edit1, "2458203");
    EXPECT_EQ(child<QDateEdit>(p, "DateTimePicker1")->date(), QDate(2018, 3, 26));
    child<QLineEdit>(p, "Edit5")->setText("2458205");
    child<QLineEdit>(p, "Edit2")->setText("2458203.1");
    child<QLineEdit>(p, "Edit3")->setText("0.5");
    auto* geo = child<QCheckBox>(p, "CheckBox1");
    EXPECT_FALSE(child<QLineEdit>(p, "Edit6")->isEnabled());
    geo->setChecked(true);
    // Checking CheckBox1 enables Edit6 and ComboBox1. It is cleared again before computing.
    EXPECT_TRUE(child<QLineEdit>(p, "Edit6")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(p, "ComboBox1")->isEnabled());
    geo->setChecked(false);
    // The zone at index 3 shows in the header as UT+3.
    child<QComboBox>(p, "ComboBox2")->setCurrentIndex(3);
    child<QPushButton>(p, "Button1")->click();
    const QStringList table =
        child<QPlainTextEdit>(p, "Memo1")->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(table.size(), 1 + 5);  // E = 0 .. 3 + 1
    EXPECT_TRUE(table[0].endsWith("time(UT+3)"));
    // 25 March 2018, a Sunday, at 14:24 UT: summer time already.
    EXPECT_EQ(table[1],
              "2458203.10000     2018,    3,      25    14:24:0\t    17:24:0    \t    17:24:0");

    child<QLineEdit>(p, "Edit3")->setText("one");
    child<QPushButton>(p, "Button1")->click();
    // "one" is refused with " input error", and the table stays as it was.
    EXPECT_EQ(messages, std::vector<std::string>{" input error"});
    EXPECT_EQ(child<QPlainTextEdit>(p, "Memo1")->toPlainText().split('\n', Qt::SkipEmptyParts),
              table);
}

}  // namespace
}  // namespace zyt
