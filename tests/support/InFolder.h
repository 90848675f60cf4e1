#pragma once
// A test that runs in a fresh working folder, where the commands write
// their result files; the folder is removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace zyt::test {

struct InFolder : ::testing::Test {
    TempDir dir;
    std::filesystem::path old = std::filesystem::current_path();
    void SetUp() override { std::filesystem::current_path(dir.path()); }
    void TearDown() override { std::filesystem::current_path(old); }
};

}  // namespace zyt::test
