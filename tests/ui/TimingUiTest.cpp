/*
 * Drives the timing commands through the main window: the barycentric conversion dialog, the
 * report saved from the Reduction menu, the Kwee-van Woerden choice in the extrema window and the
 * prediction dialog's precise correction. Each test opens a data file in a fresh working folder
 * through WindowInFolder, then reads or fills the dialog's named child widgets and checks the
 * State, the window title and the memo text. A dialog shown with exec is found first as a child of
 * the window, and its answers are queued on a zero-delay timer before the action that shows it,
 * because that action does not return until the dialog closes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <fstream>

#include "fit/LightTime.h"
#include "ui/AavsoDialogs.h"
#include "ui/CorrectionDialogs.h"
#include "ui/Dialogs.h"
#include "ui/PredictionDialogs.h"
#include "ui/UiSupport.h"

namespace zyt {
namespace {

// Adds a six-row night file and a child lookup that reports a missing widget by its name.
struct TimingWindowTest : WindowInFolder {
    // A night of 2018-03-25 in JD(UTC).
    void openNight() {
        std::string text;
        // Times run 2458203.30 to 2458203.55 in steps of 0.05, channel 1 from 12.0 to 12.5, and
        // two constant channels 11.0 and 13.0, each line ending in CRLF.
        for (int i = 0; i < 6; ++i)
            text += std::to_string(2458203.30 + 0.05 * i) + " " + std::to_string(12 + 0.1 * i) +
                    " 11.0 13.0\r\n";
        openFile(dir.write("night.dat", text));
        ASSERT_EQ(s->table.nRows, 6);
    }
    template <class T>
    T* child(QWidget* parent, const char* name) {
        // EXPECT rather than ASSERT, so a missing name is reported and the null pointer still goes
        // back to the caller.
        T* c = parent->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(TimingWindowTest, BarycentricDialogConvertsToBjdTdb) {
    openNight();
    auto* d = w->findChild<BaryWindow*>("Tbary");
    ASSERT_NE(d, nullptr);
    QStringList modes, inputs;
    bool backEnabledLightTime = false, backEnabledPrecise = true, inputEnabledPrecise = false;
    // Records both combo lists and CheckBox1's state in mode 0 and in mode 1, then fills the six
    // coordinate fields and presses Ok, all while the dialog's exec loop runs.
    QTimer::singleShot(0, d, [&] {
        auto* mode = child<QComboBox>(d, "ComboBox1");
        auto* input = child<QComboBox>(d, "ComboBox2");
        for (int i = 0; i < mode->count(); ++i) modes << mode->itemText(i);
        for (int i = 0; i < input->count(); ++i) inputs << input->itemText(i);
        backEnabledLightTime = child<QCheckBox>(d, "CheckBox1")->isEnabled();
        mode->setCurrentIndex(1);
        backEnabledPrecise = child<QCheckBox>(d, "CheckBox1")->isEnabled();
        inputEnabledPrecise = input->isEnabled();
        // The sexagesimal fields sum to 19 + 13/60 + 54.6/3600 = 19.2318333 and 12 + 18/60 +
        // 2.3/3600 = 12.3006389, the values given to barycentricDelay below.
        const char* fields[6] = {"19", "13", "54.6", "+12", "18", "02.3"};
        for (int i = 0; i < 6; ++i)
            child<QLineEdit>(d, ("Edit" + std::to_string(i + 1)).c_str())->setText(fields[i]);
        child<QPushButton>(d, "Button1")->click();
    });
    // Time of row 1 before the conversion, for the shift checked below.
    const Extended before = s->table.obs(1, kTimeCol);
    action("mnBary")->trigger();
    EXPECT_EQ(modes,
              QStringList({"Light-time correction", "BJD_TDB (IAU)", "HJD (UTC)", "JD (UTC)"}));
    EXPECT_EQ(inputs, QStringList({"JD (UTC)", "HJD (UTC)", "BJD_TDB (IAU)"}));
    EXPECT_TRUE(backEnabledLightTime);
    EXPECT_FALSE(backEnabledPrecise);  // "Bary => Geocentric" belongs to the light time
    EXPECT_TRUE(inputEnabledPrecise);
    EXPECT_EQ(s->timing.standard, TimeStandard::BjdTdb);
    // JD 2458203.3 minus 2400000, the reduced form of row 1's time given to barycentricDelay.
    const Extended reduced = 58203.3L;
    const Extended light =
        barycentricDelay(reduced, 19.2318333333333L, 12.3006388888889L) - reduced;
    // The shift in seconds is 69.184 s, TDB minus UTC at this epoch (37 leap seconds plus 32.184
    // s), plus the light time, to within 0.3 s.
    EXPECT_NEAR(double(s->table.obs(1, kTimeCol) - before) * 86400, 69.184 + double(light) * 86400,
                0.3);
    EXPECT_TRUE(w->windowTitle().endsWith(" [BJD_TDB]")) << w->windowTitle().toStdString();
    ASSERT_NE(w->reporter().memoWindow(), nullptr);  // the first and last rows, before and after
    EXPECT_TRUE(w->reporter().memoWindow()->text().contains("JD_UTC -> BJD_TDB"));

    // Opened again the next time, the dialog starts from the table's standard.
    int inputShown = -1;
    pressWhenShown(*d, "Button2",
                   [&] { inputShown = child<QComboBox>(d, "ComboBox2")->currentIndex(); });
    action("mnBary")->trigger();
    // Index 2 of the input list is "BJD_TDB (IAU)", the standard the table now holds.
    EXPECT_EQ(inputShown, 2);
}

TEST_F(TimingWindowTest, AavsoReportFromTheReductionMenu) {
    openNight();
    const QStringList items = [&] {
        QStringList names;
        for (QAction* a : w->findChild<QMenu*>("Reduction1")->actions()) names << a->objectName();
        return names;
    }();
    EXPECT_TRUE(items.contains("SaveAAVSOreport1"));
    EXPECT_EQ(action("SaveAAVSOreport1")->text(), "Save AAVSO report");

    auto* d = w->findChild<AavsoWindow*>("TAavso");
    ASSERT_NE(d, nullptr);
    const std::string report = dir.file("report.txt");
    // The save dialog always answers with report.txt in the temporary folder.
    w->chooseSaveFile = [&](const QString&, const QString&) { return std::optional{report}; };
    bool stayedOpen = false, dateEnabled = false;
    // The first Ok, with a comma in the star name, must be refused and leave the dialog visible;
    // the second, after the name is corrected, writes the report.
    QTimer::singleShot(0, d, [&] {
        child<QLineEdit>(d, "EditObscode")->setText("XYZ");
        child<QLineEdit>(d, "EditStar")->setText("SZ, Lyn");
        child<QComboBox>(d, "ComboFilter")->setCurrentText("V");
        child<QLineEdit>(d, "EditChart")->setText("X123");
        child<QLineEdit>(d, "EditComp")->setText("C1");
        child<QLineEdit>(d, "EditCheck")->setText("K1");
        child<QSpinBox>(d, "SpinComp")->setValue(2);
        child<QSpinBox>(d, "SpinCheck")->setValue(3);
        dateEnabled = child<QComboBox>(d, "ComboDate")->isEnabled();
        child<QComboBox>(d, "ComboDate")->setCurrentIndex(2);  // BJD
        child<QPushButton>(d, "Button1")->click();             // the comma is refused
        stayedOpen = d->isVisible();
        child<QLineEdit>(d, "EditStar")->setText("SZ Lyn");
        child<QPushButton>(d, "Button1")->click();
    });
    action("SaveAAVSOreport1")->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(dateEnabled);  // the table's standard was unknown
    ASSERT_FALSE(messages.empty());
    // rfind with position 0 is a starts-with test: the refusal is the first message the reporter
    // caught.
    EXPECT_EQ(messages[0].rfind("The star name must not hold a comma", 0), 0u);
    const std::string text = test::readFile(report);
    EXPECT_EQ(text.rfind("#TYPE=EXTENDED\r\n#OBSCODE=XYZ\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("#DATE=BJD\r\n"), std::string::npos);
    // One data line: the star, the time with six decimals, the magnitude with four, then the
    // filter, the comparison and check names with their magnitudes 11.0000 and 13.0000 taken from
    // their channels, and the chart.
    EXPECT_NE(
        text.find("\r\nSZ "
                  "Lyn,2458203.300000,12.0000,na,V,NO,DIF,C1,11.0000,K1,13.0000,na,na,X123,na\r\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(s->timing.standard, TimeStandard::BjdTdb);  // stated by the report
    EXPECT_TRUE(w->windowTitle().endsWith(" [BJD_TDB]"));
}

// "Kwee-van Woerden" is the third way of the window "Choose best local fit":
// the time of symmetry of a symmetric dip made by construction.
TEST_F(TimingWindowTest, KweeVanWoerdenInTheExtremaWindow) {
    std::string text;
    // 120 times spread evenly over 0.2 d from 2459500.30; u is the distance from 2459500.4123 in
    // units of 0.02 d, so 11 + 0.6*exp(-u*u/2) is a dip symmetric about that time, which must come
    // back within 2e-5 d.
    for (int i = 0; i < 120; ++i) {
        const double t = 2459500.30 + 0.2 * i / 119.0, u = (t - 2459500.4123) / 0.02;
        text += std::to_string(t) + " " + std::to_string(11 + 0.6 * std::exp(-u * u / 2)) + "\r\n";
    }
    openFile(dir.write("ecl.dat", text));
    // Binary mode keeps the CRLF as written; this file holds the one interval of points 1 to 120
    // that the memo check below names.
    std::ofstream(dir.file("ecl.da!"), std::ios::binary) << "1 2459500.3 120\r\n";
    action("Extrema1")->trigger();
    auto* form11 = w->findChild<QDialog*>("TForm11");
    ASSERT_NE(form11, nullptr);
    auto* kvw = child<QRadioButton>(form11, "RadioButton3");
    EXPECT_EQ(kvw->text(), "Kwee-van Woerden");
    // The interval is chosen before the method, so clicking the Kwee-van Woerden button computes
    // it on those 120 points.
    child<QPushButton>(form11, "Button3")->click();  // the first interval
    kvw->click();
    EXPECT_EQ(s->extrema.method, LocalFitMethod::KweeVanWoerden);
    EXPECT_NEAR(double(s->extrema.extremumTime), 2459500.4123, 2e-5);
    const QString memo = child<QPlainTextEdit>(form11, "Memo1")->toPlainText();
    EXPECT_TRUE(memo.contains("120 points from 1  to  120  (Kwee-van Woerden)"))
        << memo.toStdString();
    // The memo row for the result: index 0, then the time to four decimals.
    EXPECT_TRUE(memo.contains("\n0      2459500.4123"));
    EXPECT_FALSE(s->fitResult.fitOn);  // no polynomial curve is drawn for it
    EXPECT_TRUE(messages.empty());
}

TEST_F(TimingWindowTest, PredictionOffersThePreciseCorrection) {
    openNight();
    auto* d = w->findChild<PredictionWindow*>("TForm34");
    ASSERT_NE(d, nullptr);
    auto* precise = child<QComboBox>(d, "ComboBox3");
    auto* geo = child<QCheckBox>(d, "CheckBox1");
    // The precise-correction combo is enabled only while CheckBox1 is checked, shown by toggling
    // it both ways.
    geo->setChecked(false);
    EXPECT_FALSE(precise->isEnabled());
    geo->setChecked(true);
    EXPECT_TRUE(precise->isEnabled());
    EXPECT_EQ(precise->itemText(1), "BJD_TDB (IAU)");
    precise->setCurrentIndex(1);
    // Edit1 and Edit5 bound the search to JD 2458203..2458204, Edit2 and Edit3 give the epoch
    // 2458203.3 and the period 0.5, and Edit6 and Edit7 give the coordinates packed as digits.
    child<QLineEdit>(d, "Edit1")->setText("2458203");
    child<QLineEdit>(d, "Edit5")->setText("2458204");
    child<QLineEdit>(d, "Edit2")->setText("2458203.3");
    child<QLineEdit>(d, "Edit3")->setText("0.5");
    child<QLineEdit>(d, "Edit6")->setText("191354");
    child<QLineEdit>(d, "Edit7")->setText("121802");
    child<QPushButton>(d, "Button1")->click();
    EXPECT_EQ(s->prediction.comboBox3, 1);
    ASSERT_GE(s->prediction.memo1.size(), 2u);
    // The first extremum observed in UTC: 69.184 s and the light time earlier.
    const Extended light = barycentricDelay(58203.3L, 19.2318333L, 12.3005556L) - 58203.3L;
    // The predicted UTC time lies earlier than the epoch by 69.184 s and the light time; the
    // tolerance is 1e-5 d plus 0.3 s.
    EXPECT_NEAR(std::stod(s->prediction.memo1[1]), 2458203.3 - 69.184 / 86400 - double(light),
                1e-5 + 0.3 / 86400);
}

}  // namespace
}  // namespace zyt
