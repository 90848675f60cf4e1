/*
 * Keeps the prediction window's date pickers and whole-Julian-day text fields in step through
 * calendar day numbers counted from 1899-12-30, and on Ok turns the typed elements, coordinates
 * and choices into a PredictionInput for predictExtrema. create must run first because it fixes
 * jdOffset, which setJdField needs to map a typed JD back to a picker date. memo1 receives the
 * table only when every field converts and the prediction succeeds; otherwise the reporter gets
 * the message and memo1 keeps its old lines.
 */
#include "fit/PredictionDialog.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "fit/Prediction.h"
#include "io/DialogNumber.h"
#include "io/NumberParse.h"

namespace zyt {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Day 0 of the calendar day numbers; the difference of two sys_days is a whole count of days, so
// 1899-12-31 is day 1.
constexpr sys_days kDayZero{std::chrono::year{1899} / std::chrono::December / 30};

// hhmmss (or ddmmss): the field must be a whole number; then characters
// 1-2, 3-4 and 5-6 are the three parts, each a whole number.
std::optional<Extended> sexagesimalField(const std::string& text) {
    // The whole-number check refuses text such as "12a456" before it is sliced. Example: "123045"
    // gives 12 + 30/60 + 45/3600 = 12.5125; text of four characters or fewer leaves the third part
    // without characters and fails.
    if (!parseInteger(text)) return std::nullopt;
    Extended parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = 2 * i;
        const auto v = at < text.size() ? parseInteger(text.substr(at, 2)) : std::nullopt;
        if (!v) return std::nullopt;
        parts[i] = Extended(*v);
    }
    return parts[0] + parts[1] / 60 + parts[2] / 3600;
}

}  // namespace

long PredictionDialog::dayNumber(CivilDate d) {
    const sys_days day{std::chrono::year{d.year} / std::chrono::month{unsigned(d.month)} /
                       std::chrono::day{unsigned(d.day)}};
    return long((day - kDayZero).count());
}

CivilDate PredictionDialog::fromDayNumber(long n) {
    const year_month_day ymd{kDayZero + std::chrono::days{n}};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

std::string PredictionDialog::jdNumberText(CivilDate d) {
    // JD at 0 h ends in .5, so truncation gives the day's whole number: 2000-01-01 at 0 h is
    // 2451544.5, written "2451544".
    return std::to_string((long long)std::trunc(calendarToJd(d.year, d.month, d.day, 0)));
}

CivilDate PredictionDialog::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void PredictionDialog::create(CivilDate today) {
    f_.created = true;
    f_.startDate = today;
    f_.edit1 = jdNumberText(today);
    // Example: 2000-01-01 is day number 36526 and JD number 2451544, so jdOffset = 2415018.
    f_.jdOffset =
        long(std::trunc(calendarToJd(today.year, today.month, today.day, 0))) - dayNumber(today);
    f_.endDate = addDays(today, 1);
    // The end field is start + 1, which matches jdNumberText of endDate within the converter's
    // years.
    f_.edit5 = std::to_string(std::stol(f_.edit1) + 1);
}

void PredictionDialog::activate(CivilDate today) {
    // Only an empty start field is refilled; the end field and endDate stay as they were.
    if (!f_.edit1.empty()) return;
    f_.startDate = today;
    f_.edit1 = jdNumberText(today);
}

void PredictionDialog::refillJdFields() {
    // Only a start strictly later than the end moves the end; equal dates stay.
    if (f_.startDate > f_.endDate) f_.endDate = addDays(f_.startDate, 1);
    f_.edit1 = jdNumberText(f_.startDate);
    f_.edit5 = jdNumberText(f_.endDate);
}

void PredictionDialog::setStartDate(CivilDate d) {
    f_.startDate = d;
    refillJdFields();
}

void PredictionDialog::setEndDate(CivilDate d) {
    f_.endDate = d;
    refillJdFields();
}

void PredictionDialog::setJdField(int edit, const std::string& text) {
    (edit == 1 ? f_.edit1 : f_.edit5) = text;
    const auto j = parseInteger(text);
    // The typed text is kept even when it moves no picker: non-integers, a call before create
    // (jdOffset 0) and numbers at or below jdOffset stop here. Example: 2451544 gives day 36526,
    // i.e. 2000-01-01. This path does not reorder start and end.
    if (!j || f_.jdOffset == 0 || *j <= f_.jdOffset) return;
    const long day = *j - f_.jdOffset;
    if (day < dayNumber(kFirstDate) || day > dayNumber(kLastDate)) return;
    (edit == 1 ? f_.startDate : f_.endDate) = fromDayNumber(day);
}

bool PredictionDialog::ok(Reporter& rep) {
    const char sep = s_.table.decimalSep;
    PredictionInput in;
    in.point = sep;
    const auto t0 = dialogNumber(f_.edit2, sep), p = dialogNumber(f_.edit3, sep),
               q = dialogNumber(f_.edit4, sep), phase = dialogNumber(f_.edit8, sep);
    const auto js = parseInteger(f_.edit1), je = parseInteger(f_.edit5);
    bool good = t0 && p && q && phase && js && je;
    // The coordinates are read only with the geocentric box checked; otherwise edit6 and edit7 are
    // ignored and in.geocentric stays false.
    if (good && f_.checkBox1) {
        const auto ra = sexagesimalField(f_.edit6), dec = sexagesimalField(f_.edit7);
        good = ra && dec;
        if (good) {
            in.geocentric = true;
            in.raHours = *ra;
            // comboBox1 = 1 negates the declination's magnitude; comboBox3 values other than 1 and
            // 2 keep the light-time series.
            in.decDeg = f_.comboBox1 == 1 ? -*dec : *dec;
            in.elements = f_.comboBox3 == 1   ? TimeStandard::BjdTdb
                          : f_.comboBox3 == 2 ? TimeStandard::HjdUtc
                                              : TimeStandard::Unknown;
        }
    }
    if (!good) {
        rep.message(kInputErrorText);
        return false;
    }
    in.startJd = *js;
    in.endJd = *je;
    in.t0 = *t0;
    in.period = *p;
    in.q = *q;
    in.phase = *phase;
    in.utOffset = f_.comboBox2;
    PredictionTable table = predictExtrema(in);
    if (!table.failure.empty()) {
        rep.message(table.failure);
        return false;
    }
    // memo1 is replaced only here, after a successful prediction.
    f_.memo1 = std::move(table.lines);
    return true;
}

}  // namespace zyt
