#include <gtest/gtest.h>

#include <cstdlib>

#include "selection/selection.h"

namespace tarvello::testing {
namespace {

// Twelve columns of name and extension, then the size column from column 13.
std::string listing_line(const std::string& size_column) { return "NAME     EXT" + size_column; }

TEST(SizeField, ReadsTheNumberInColumnsThirteenToTwentyTwo) {
    struct Case {
        std::string line;
        std::int64_t size;
    };
    const std::vector<Case> cases = {
        {"COMMAND  COM     47845  12-21-26  12:00a", 47845},
        {"DOS          <DIR>      12-21-26  12:00a", 0},
        {listing_line("          "), 0},
        {listing_line("  some words"), 0},
        {listing_line("    47,845"), 47},
        {"README.TXT", 0},
        {"NAME     EXT", 0},
        {listing_line("1"), 1},
        {listing_line("      12.9"), 12},
        {listing_line("       0.5"), 0},
        {listing_line("       -25"), -25},
        {listing_line("       +42"), 42},
        {listing_line("       .99"), 0},
        {listing_line("      -0.5"), 0},
        {listing_line("    42abcd"), 42},
        // the column ends at 22: what follows is not part of the number
        {listing_line("         1") + "23", 1},
        // exponents, with each of the four letters
        {listing_line("     1.5E3"), 1500},
        {listing_line("       2e2"), 200},
        {listing_line("     25D-1"), 2},
        {listing_line("       3d2"), 300},
        {listing_line("        3E"), 3},
        {listing_line("      3E+x"), 3},
        // other bases
        {listing_line("       $FF"), 255},
        {listing_line("      $1fz"), 31},
        {listing_line("      %101"), 5},
        {listing_line("     &HFF"), 255},
        {listing_line("     &h1f"), 31},
        {listing_line("    &X1010"), 10},
        {listing_line("      &O17"), 15},
        {listing_line("      &Q17"), 15},
        {listing_line("        &Z"), 0},
        {listing_line("         $"), 0},
        // sizes past 32 bits are read as they are; past the signed 64-bit
        // range the line is plain
        {listing_line("2147483647"), 2147483647},
        {listing_line("2147483648"), 2147483648},
        {listing_line("9999999999"), 9999999999},
        {listing_line("       9E9"), 9000000000},
        {listing_line(" $80000000"), 2147483648},
        {listing_line(" $7FFFFFFF"), 2147483647},
        {listing_line("$FFFFFFFFF"), 68719476735},
        {listing_line("      9E18"), 9000000000000000000},
        {listing_line("      1E19"), 0},
        {listing_line("    1E-999"), 0},
        {listing_line("    -1E10"), -10000000000},
    };
    for (const Case& c : cases) EXPECT_EQ(size_field(c.line), c.size) << '"' << c.line << '"';
}

struct PriceCase {
    int medium;
    std::int64_t bytes;
    std::string text;
};

TEST(CostText, FollowsThePriceTableOfEachMedium) {
    const std::vector<PriceCase> cases = {
        {MEDIUM_QIC80, 0, " 30.00"},
        {MEDIUM_QIC80, 49'999'999, " 30.00"},
        {MEDIUM_QIC80, 50'000'000, " 30.00"},
        {MEDIUM_QIC80, 100'000'000, " 60.00"},
        {MEDIUM_QIC80, 119'999'999, " 72.00"},
        {MEDIUM_QIC80, 120'000'000, " 50.00"},
        {MEDIUM_QIC80, 170'000'000, " 71.00"},
        {MEDIUM_QIC80, 240'000'000, "100.00"},
        {MEDIUM_ZIP, 0, " 40.00"},
        {MEDIUM_ZIP, 100'000'000, " 40.00"},
        {MEDIUM_ZIP, 100'000'001, " 40.00"},
        {MEDIUM_ZIP, 150'000'000, " 60.00"},
        {MEDIUM_CD, 0, "180.00"},
        {MEDIUM_CD, 2'000'000'000, "180.00"},
        {0, 1, "180.00"},  // any other medium is priced as CD-ROM
        // half a cent rounds up, just below it rounds down
        {MEDIUM_QIC80, 50'025'000, " 30.02"},
        {MEDIUM_QIC80, 50'024'999, " 30.01"},
        {MEDIUM_QIC80, 120'250'000, " 50.11"},
        {MEDIUM_QIC80, 120'249'999, " 50.10"},
        {MEDIUM_ZIP, 100'012'500, " 40.01"},
        {MEDIUM_ZIP, 100'012'499, " 40.00"},
        // totals beyond 32 bits are priced by the same table; a cost of a
        // thousand dollars or more is written whole, longer than six
        {MEDIUM_QIC80, 2'147'483'647, "895.14"},
        {MEDIUM_QIC80, 9'000'000'000, "3750.00"},
        {MEDIUM_ZIP, 9'000'000'000, "3600.00"},
        {MEDIUM_ZIP, 2'499'975'000, "999.99"},
        {MEDIUM_ZIP, 2'500'000'000, "1000.00"},
        {MEDIUM_QIC80, 53'999'999'946, "22500.40"},
        {MEDIUM_QIC80, 240'000'000'000, "100000.00"},
    };
    for (const PriceCase& c : cases)
        EXPECT_EQ(cost_text_for(c.bytes, c.medium), c.text)
            << "medium " << c.medium << ", " << c.bytes << " bytes";
}

TEST(CostText, AgreesWithTheUnroundedCost) {
    for (int medium = MEDIUM_QIC80; medium <= MEDIUM_CD; ++medium)
        for (std::int64_t bytes = 0; bytes <= 400'000'000; bytes += 777'777) {
            const double shown = std::strtod(cost_text_for(bytes, medium).c_str(), nullptr);
            EXPECT_NEAR(shown, cost_of(bytes, medium), 0.005 + 1e-9) << medium << ' ' << bytes;
        }
    EXPECT_NEAR(cost_of(119'999'999, MEDIUM_QIC80), 71.9999994, 1e-9);
    EXPECT_NEAR(cost_of(130'000'000, MEDIUM_QIC80), 54.2, 1e-9);
}

}  // namespace
}  // namespace tarvello::testing
