#pragma once
// What the window tests share: one QApplication (offscreen unless a
// platform is chosen) and a button press on a modal dialog once it shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plot/ViewModel.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"

namespace zyt {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Presses a button of the dialog once it is shown modally.
inline void pressWhenShown(QDialog& d, const char* button, std::function<void()> fill = {}) {
    QTimer::singleShot(0, &d, [&d, button, fill] {
        if (fill) fill();
        d.findChild<QPushButton*>(button)->click();
    });
}

// A shown main window on `s` that opened `file` with its Open command;
// its message boxes land in `messages`.
inline std::unique_ptr<MainWindow> windowWithFile(State& s, const std::string& file,
                                                  std::vector<std::string>& messages) {
    initialiseViewState(s);
    auto w = std::make_unique<MainWindow>(s);
    w->reporter().intercept = [&messages](const std::string& m) { messages.push_back(m); };
    w->resize(800, 600);
    w->show();
    QApplication::processEvents();
    w->chooseOpenFiles = [file] { return std::vector<std::string>{file}; };
    w->N10Click();
    return w;
}

// A main window test in a fresh working folder (where the commands write
// their files); `openFile` makes the window and opens a data file in it.
struct WindowInFolder : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path oldCwd = std::filesystem::current_path();
    std::unique_ptr<State> s = std::make_unique<State>();
    std::unique_ptr<MainWindow> w;
    std::vector<std::string> messages;

    void SetUp() override {
        app();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        w.reset();
        std::filesystem::current_path(oldCwd);
    }
    void openFile(const std::string& file) { w = windowWithFile(*s, file, messages); }
    QAction* action(const char* name) { return w->findChild<QAction*>(name); }
};

}  // namespace zyt
