// The one rule for the names font-import and image-import write into sources: names a compiler
// takes without a warning, and a reason that names the problem for every other.
#include <gtest/gtest.h>

#include <string>

#include "tools/cpp_names.h"

namespace {

TEST(CppNames, TakesIdentifiersAndRefusesKeywordsAndReservedNames) {
    for (const char* name : {"battery", "Icon2", "x", "wifi_3_bars", "font_5x7", "int8"}) {
        std::string reason;
        EXPECT_TRUE(cpp_names::is_usable(name, reason)) << name << ": " << reason;
    }
    const struct {
        const char* name;
        const char* reason;
    } refused[] = {
        {"", "\"\" is not a C++ identifier"},
        {"2x", "\"2x\" is not a C++ identifier"},
        {"my-icon", "\"my-icon\" is not a C++ identifier"},
        {"icon.png", "\"icon.png\" is not a C++ identifier"},
        {"\xc3\xa9", "\"\xc3\xa9\" is not a C++ identifier"},
        {"int", "\"int\" is a C++ keyword"},
        {"and", "\"and\" is a C++ keyword"},
        {"co_await", "\"co_await\" is a C++ keyword"},
        {"_icon", "\"_icon\" is reserved for the compiler (leading or double underscore)"},
        {"wifi__bars",
         "\"wifi__bars\" is reserved for the compiler (leading or double underscore)"},
    };
    for (const auto& test : refused) {
        std::string reason;
        EXPECT_FALSE(cpp_names::is_usable(test.name, reason)) << test.name;
        EXPECT_EQ(reason, test.reason);
    }
}

}  // namespace
