// The example's shelf label: what each command does to its state, and where the price and the
// SALE badge show on the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "shelf_label_screen.h"

namespace {

struct CommandCase {
    const char* line;
    bool understood;
    int price_cents;
    const char* name;
    bool on_sale;
};

// Each from a fresh label: 3,99, not on sale.
const std::vector<CommandCase> command_cases = {
    {"price 2,49", true, 249, "Müsli Äpfel & Nüsse", false},
    {"price 0.05", true, 5, "Müsli Äpfel & Nüsse", false},
    {"  price  99,99  ", true, 9999, "Müsli Äpfel & Nüsse", false},
    {"price 0,00", false, 399, "Müsli Äpfel & Nüsse", false},
    {"price 100,00", false, 399, "Müsli Äpfel & Nüsse", false},
    {"price 2,5", false, 399, "Müsli Äpfel & Nüsse", false},
    {"price 2", false, 399, "Müsli Äpfel & Nüsse", false},
    {"price ,99", false, 399, "Müsli Äpfel & Nüsse", false},
    {"price 2,4x", false, 399, "Müsli Äpfel & Nüsse", false},
    {"name Grüße", true, 399, "Grüße", false},
    {"name Lebkuchen Grüße aus Nürnberg 200 g", true, 399, "Lebkuchen Grüße aus Nürnberg 200 g",
     false},
    {"name Lebkuchen Grüße aus Nürnberg, 2000 g.", true, 399,
     "Lebkuchen Grüße aus Nürnberg, 2000 g.", false},
    // 41 bytes: one more than the label keeps.
    {"name Lebkuchen Grüße aus Nürnberg, 2000 g..", false, 399, "Müsli Äpfel & Nüsse", false},
    {"name", false, 399, "Müsli Äpfel & Nüsse", false},
    {"sale on", true, 399, "Müsli Äpfel & Nüsse", true},
    {"sale off", true, 399, "Müsli Äpfel & Nüsse", false},
    {"sale yes", false, 399, "Müsli Äpfel & Nüsse", false},
    {"discount 10", false, 399, "Müsli Äpfel & Nüsse", false},
    {"", false, 399, "Müsli Äpfel & Nüsse", false},
};

TEST(ShelfLabelScreen, Commands) {
    for (const CommandCase& test : command_cases) {
        SCOPED_TRACE(test.line);
        ShelfLabelScreen screen;
        EXPECT_EQ(screen.command(test.line), test.understood);
        EXPECT_EQ(screen.price_cents(), test.price_cents);
        EXPECT_STREQ(screen.name(), test.name);
        EXPECT_EQ(screen.on_sale(), test.on_sale);
    }
    EXPECT_FALSE(ShelfLabelScreen().command(nullptr));
}

constexpr int bytes = ShelfLabelScreen::width * ShelfLabelScreen::height / 8;

struct Picture {
    std::uint8_t bits[bytes + 4];

    explicit Picture(const ShelfLabelScreen& screen) {
        std::memset(bits, 0xA5, sizeof bits);
        LowLevelRenderer renderer(bits, ShelfLabelScreen::width, ShelfLabelScreen::height);
        screen.draw(renderer);
    }
    bool lit(int x, int y) const {
        const int n = y * ShelfLabelScreen::width + x;
        return (bits[n / 8] & (0x80 >> (n % 8))) != 0;
    }
    int lit_in(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                count += lit(x, y) ? 1 : 0;
            }
        }
        return count;
    }
};

// The SALE badge (columns 146 to 205, rows 38 to 61) is lit with the word cut out of it, and
// gone again once the sale ends.
TEST(ShelfLabelPicture, TheBadgeIsLitWithDarkLettersWhileOnSale) {
    ShelfLabelScreen screen;
    const int before = Picture(screen).lit_in(146, 38, 205, 61);
    ASSERT_TRUE(screen.command("sale on"));
    const Picture on_sale(screen);
    const int badge = 60 * 24;
    const int lit = on_sale.lit_in(146, 38, 205, 61);
    EXPECT_EQ(before, 0);
    EXPECT_LT(lit, badge - 100) << "too few letters cut out";
    EXPECT_GT(lit, badge / 2);
    for (int x = 146; x <= 205; ++x) {
        EXPECT_TRUE(on_sale.lit(x, 38) && on_sale.lit(x, 61)) << "column " << x;
    }
    ASSERT_TRUE(screen.command("sale off"));
    EXPECT_EQ(Picture(screen).lit_in(146, 38, 205, 61), 0);
}

// The price stands against the right edge and the description's lower lines make room for
// it: in the rows of the figures (76 to 127) at least 8 empty columns part the two, whatever
// the price's width. The drawing stays inside the buffer whatever the name.
TEST(ShelfLabelPicture, TheDescriptionMakesRoomForThePrice) {
    for (const char* price : {"price 0,01", "price 9,99", "price 99,99"}) {
        SCOPED_TRACE(price);
        ShelfLabelScreen screen;
        ASSERT_TRUE(screen.command(price));
        ASSERT_TRUE(screen.command("name WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
        const Picture picture(screen);
        int widest_gap = 0;
        int gap = 0;
        for (int x = 7; x < ShelfLabelScreen::width - 7; ++x) {
            gap = picture.lit_in(x, 76, x, 127) == 0 ? gap + 1 : 0;
            widest_gap = gap > widest_gap ? gap : widest_gap;
        }
        EXPECT_GE(widest_gap, 8);
        EXPECT_GT(picture.lit_in(6, 76, 60, 127), 100) << "the description's lower lines are gone";
        EXPECT_GT(picture.lit_in(200, 76, 289, 127), 1000) << "the price is not there";
        for (int i = bytes; i < bytes + 4; ++i) {
            EXPECT_EQ(picture.bits[i], 0xA5) << "written past the buffer";
        }
    }
}

}  // namespace
