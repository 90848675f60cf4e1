/*
 * Tests writeLinesInParallel, which fills a SafeFile with the lines a callback makes for items
 * 0..n-1. It checks that order holds across batch boundaries and that a cancel from the reporter
 * leaves no file behind.
 */
#include <gtest/gtest.h>

#include "io/ParallelLines.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::TempDir;

// Item i's line, made on whichever thread.
void lines(long long b, long long e, std::string& text) {
    // The callback gets the half-open range [b, e) and appends to the given string. Each line
    // depends only on i, so a single-threaded call gives the wanted text.
    for (long long i = b; i < e; ++i) text += std::to_string(i * 7 % 1000003) + "\r\n";
}

TEST(ParallelLines, BatchesComeOutInTheirOrder) {
    TempDir d;
    // Several batches of blocks, the last ones short.
    for (long long n : {0LL, 1LL, 8193LL, 700001LL}) {
        const std::string name = d.file("lines.txt");
        SafeFile out(name);
        CollectingReporter rep;
        ProgressScope scope(rep, "lines", n);
        ASSERT_TRUE(writeLinesInParallel(out, n, lines, &scope));
        // The file appears under its name only through commit after a successful write, and
        // progress must end at exactly n.
        out.commit();
        std::string want;
        lines(0, n, want);
        EXPECT_EQ(test::readFile(name), want) << n;
        EXPECT_EQ(rep.lastProgress, n);
    }
}

TEST(ParallelLines, ACancelStopsAndTheFileIsNotCommitted) {
    TempDir d;
    const std::string name = d.file("lines.txt");
    CollectingReporter rep;
    // With cancelAt set, the reporter asks to stop partway through the 700001 items.
    rep.cancelAt = 100000;
    {
        SafeFile out(name);
        ProgressScope scope(rep, "lines", 700001);
        EXPECT_FALSE(writeLinesInParallel(out, 700001, lines, &scope));
    }
    EXPECT_LT(rep.lastProgress, 700001);
    // Without commit, destroying the SafeFile leaves neither the target nor any temporary file in
    // the folder.
    EXPECT_FALSE(test::exists(name));
    EXPECT_TRUE(std::filesystem::is_empty(d.path()));
}

}  // namespace
}  // namespace zyt
