/*
 * Tests the object-name resolver: how names are percent-encoded into the query, how the hidden
 * Coord value is found in a fetched page, how the base address is chosen, and how the dialog's
 * resolve step fills its fields. ResolveTest never touches the network. Its answer() closure
 * stands in for the fetch: it records every requested URL and returns a fixed FetchResult. Each
 * fixture also clears the resolver variable through ScopedEnv, so a value set outside the test
 * cannot redirect requests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "reduction/BarycentricCorrection.h"
#include "reduction/NameResolver.h"

namespace zyt {
namespace {

// Blanks become '+'. A literal '+' becomes %2B, so it is not read back as a blank. Reserved
// characters and each UTF-8 byte are written as uppercase %XX, and only - . _ ~ and alphanumerics
// pass through unchanged; for example "BD+12 345" gives "BD%2B12+345".
TEST(NameResolver, NameIsEncodedForTheQuery) {
    struct Case {
        const char* name;
        const char* encoded;
    };
    // clang-format off
    const Case cases[] = {
        {"V 1500 Cyg", "V+1500+Cyg"},
        {"V1500 Cyg", "V1500+Cyg"},
        {"BD+12 345", "BD%2B12+345"},        // a plus of the name is not a blank
        {"* alf Lyr", "%2A+alf+Lyr"},
        {"HD 1/2&x=y#z", "HD+1%2F2%26x%3Dy%23z"},
        {"\xCE\xB1 Lyr", "%CE%B1+Lyr"},      // UTF-8, byte by byte
        {"a-b.c_d~e", "a-b.c_d~e"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(encodeName(c.name), c.encoded) << c.name;
    // The query puts the encoded name in front of fixed parameters: one identifier and a 2 arcmin
    // radius.
    EXPECT_EQ(resolverQuery("V 1500 Cyg"),
              "Ident=V+1500+Cyg&NbIdent=1&Radius=2&Radius.unit=arcmin&submit=submit+id");
}

// The marker match is case-sensitive and the first occurrence wins. An empty VALUE still counts as
// found. A missing opening marker, including in an empty body, gives "Not found 1"; a value not
// closed by the quote and " />" gives "Not found 2".
TEST(NameResolver, MarkerSearch) {
    struct Case {
        const char* body;
        bool found;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"<INPUT TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"05 57 59.30+53 53 44.9\" />", true, "05 57 59.30+53 53 44.9"},
        {"x TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"1 2 3+4 5 6\" /> TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"9\" />", true, "1 2 3+4 5 6"},
        {"TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"\" />", true, ""},
        {"<html>Identifier not found</html>", false, "Not found 1"},
        {"type=\"hidden\" name=\"Coord\" value=\"1 2 3+4 5 6\" />", false, "Not found 1"},
        {"TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"1 2 3+4 5 6\">", false, "Not found 2"},
        {"", false, "Not found 1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ResolverAnswer a = findCoordinates(c.body);
        EXPECT_EQ(a.found, c.found) << c.body;
        EXPECT_EQ(a.text, c.text) << c.body;
    }
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
  public:
    // The old value is copied into a string before setenv or unsetenv, because those calls may
    // invalidate the pointer getenv returned. A null value means the variable is unset for the
    // test.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // The variable is unset again if it did not exist before, rather than left set to an empty
    // string.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // constant.
    const char* name_;
    std::optional<std::string> old_;
};

// A trailing slash on the default host is dropped, and the request path /simbad/sim-id? is added
// to the base. Once the variable is set, its value replaces the default entirely.
TEST(NameResolver, TheEnvironmentOverridesTheHost) {
    {
        ScopedEnv env(kResolverUrlVariable, nullptr);
        EXPECT_EQ(resolverBaseUrl("https://resolver.example/"), "https://resolver.example");
        EXPECT_EQ(resolverRequestUrl(resolverBaseUrl("https://resolver.example"), "V 1500 Cyg"),
                  "https://resolver.example/simbad/sim-id?Ident=V+1500+Cyg&NbIdent=1&Radius=2&"
                  "Radius.unit=arcmin&submit=submit+id");
    }
    // The inner block's destructor has already restored the variable before this second override
    // is set.
    ScopedEnv env(kResolverUrlVariable, "http://127.0.0.1:8123");
    EXPECT_EQ(resolverBaseUrl("https://resolver.example"), "http://127.0.0.1:8123");
}

// Members are built in declaration order, so the State exists before the dialog that holds a
// reference to it, and f refers to that dialog's fields.
struct ResolveTest : ::testing::Test {
    std::unique_ptr<State> s = std::make_unique<State>();
    BaryDialog d{*s};
    BaryFields& f = d.fields();
    std::vector<std::string> urls;
    ScopedEnv env{kResolverUrlVariable, nullptr};
    // A request that records its address and brings `result`.
    ResolverFetch answer(FetchResult result) {
        // Capturing this lets every fetch append to the fixture's urls; result is captured by
        // value for each call.
        return [this, result](const std::string& url) {
            urls.push_back(url);
            return result;
        };
    }
};

// With the environment variable cleared, the state's resolverUrl supplies the host. The found text
// is split on blanks into edit[1..6], and edit[0] stays empty.
TEST_F(ResolveTest, FoundCoordinatesAreSplit) {
    f.edObj = "V 1500 Cyg";
    s->corrections.resolverUrl = "http://resolver.test";
    EXPECT_TRUE(d.resolve(answer(
        {true, false,
         "<form><INPUT TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"21 11 36.5731 +48 09 01.898\" />"})));
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].substr(0, 56), "http://resolver.test/simbad/sim-id?Ident=V+1500+Cyg&NbId");
    EXPECT_EQ(f.coorded, "21 11 36.5731 +48 09 01.898");
    const std::array<std::string, 7> split = {"", "21", "11", "36.5731", "+48", "09", "01.898"};
    EXPECT_EQ(f.edit, split);
}

// A failed fetch (first flag false) or a page without a usable marker still makes resolve return
// true. The error text goes into coorded and edit keeps its earlier values.
TEST_F(ResolveTest, FailuresShowTheirTextAndKeepTheFields) {
    struct Case {
        FetchResult fetched;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {{false, false, ""}, "check internet connection"},
        {{true, false, "<html>no such object</html>"}, "Not found 1"},
        {{true, false, "TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"1 2 3+4 5 6"}, "Not found 2"},
    };
    // clang-format on
    const std::array<std::string, 7> before = f.edit;
    for (const Case& c : cases) {
        f.edObj = "nothing";
        EXPECT_TRUE(d.resolve(answer(c.fetched)));
        EXPECT_EQ(f.coorded, c.shown);
        EXPECT_EQ(f.edit, before);
    }
}

// An empty object name returns false before any request is made. A cancelled fetch (second flag
// true) returns false and leaves coorded as it was.
TEST_F(ResolveTest, EmptyNameOrCancelDoNothing) {
    const BaryFields before = f;
    EXPECT_FALSE(d.resolve(answer({true, false, "x"})));
    EXPECT_TRUE(urls.empty());
    f.edObj = "V1500 Cyg";
    EXPECT_FALSE(d.resolve(answer({false, true, ""})));
    EXPECT_EQ(f.coorded, before.coorded);
}

}  // namespace
}  // namespace zyt
