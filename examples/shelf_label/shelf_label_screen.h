// A supermarket shelf label for a 296 x 128 one-bit panel (an e-paper label of 2.9 inches): the
// product's name, its description wrapped in a box, its price in large figures and, while it
// is on offer, a dark "SALE" on a lit badge beside the former price. The same source runs on
// the device and in the emulator: it uses the renderer alone and needs no heap.
#ifndef SHELF_LABEL_SCREEN_H
#define SHELF_LABEL_SCREEN_H

#include <renderer/low_level_renderer.h>

class ShelfLabelScreen {
  public:
    static constexpr int width = 296;
    static constexpr int height = 128;
    static constexpr int max_name_bytes = 40;

    // One command line, as the shop's system would send it:
    //   price E,CC     the price in euros and cents, 0,01 to 99,99 (a point works as well)
    //   name TEXT      the product's name, in UTF-8, 1 to 40 bytes
    //   sale on|off    on: the price so far becomes the former price under a SALE badge
    // Returns whether the command was understood; one that is not changes nothing.
    bool command(const char* line);

    // Draws the whole label afresh into a 296 x 128 buffer.
    void draw(LowLevelRenderer& renderer) const;

    int price_cents() const { return price_cents_; }
    const char* name() const { return name_; }
    bool on_sale() const { return on_sale_; }

  private:
    int price_cents_ = 399;
    int former_price_cents_ = 0;
    bool on_sale_ = false;
    char name_[max_name_bytes + 1] = "Müsli Äpfel & Nüsse";
};

#endif  // SHELF_LABEL_SCREEN_H
