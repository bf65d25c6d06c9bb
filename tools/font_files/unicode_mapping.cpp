/*
 * Renumbers a font in place from a single-byte character set to Unicode, glyphs first and then
 * kerning pairs, both through one iconv converter. The upper-cased set name is split at its last
 * dash and tried under several spellings until iconv opens one. Refusal is decided before the font
 * is touched, so a false return leaves it unchanged.
 */
#include "tools/font_files/unicode_mapping.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace font_files {

namespace {

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The names iconv may know the set by: "ISO8859-5" as ISO-8859-5, "KOI8-R" as it is,
// "Microsoft-CP1251" by its encoding alone.
std::vector<std::string> iconv_names(const std::string& registry, const std::string& encoding) {
    std::vector<std::string> names;
    if (registry == "ISO8859") {
        names.push_back("ISO-8859-" + encoding);
    }
    names.push_back(registry + "-" + encoding);
    names.push_back(encoding);
    return names;
}

// Owns one iconv descriptor, hence no copying: two owners would close it twice. Check usable()
// before calling convert().
class Converter {
  public:
    explicit Converter(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The first name that opens wins. A failed open stores -1, which is what usable()
            // tests after the last attempt. Naming the byte order keeps a byte order mark out of
            // the output, which convert() would count as extra bytes.
            handle_ = iconv_open("UTF-32LE", name.c_str());
            if (handle_ != reinterpret_cast<iconv_t>(-1)) {
                return;
            }
        }
    }
    ~Converter() {
        if (usable()) {
            iconv_close(handle_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The code point of one byte of the set, or -1 where it has none.
    int convert(unsigned char byte) {
        // Returns the descriptor to its initial state, so an earlier byte, even a failed one,
        // cannot affect this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {static_cast<char>(byte)};
        unsigned char out[8] = {};
        char* in_pointer = in;
        char* out_pointer = reinterpret_cast<char*>(out);
        std::size_t in_left = 1;
        std::size_t out_left = sizeof out;
        // Exactly one code point is accepted. The buffer holds two, so a byte that expands to a
        // pair shows as 8 bytes written and gives -1.
        if (iconv(handle_, &in_pointer, &in_left, &out_pointer, &out_left) == std::size_t(-1) ||
            in_left != 0 || sizeof out - out_left != 4) {
            return -1;
        }
        // Shifts make the result independent of the host's byte order: KOI8-R byte 0xC1 arrives as
        // 30 04 00 00 and becomes 0x430.
        return int(std::uint32_t(out[0]) | std::uint32_t(out[1]) << 8 |
                   std::uint32_t(out[2]) << 16 | std::uint32_t(out[3]) << 24);
    }

  private:
    iconv_t handle_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace

bool map_to_unicode(BitmapFont& font, std::string& error) {
    const std::string name = upper(font.encoding);
    if (name.empty() || name.rfind("ISO10646-", 0) == 0 || name == "ISO8859-1") {
        return true;
    }
    // "ISO8859-15" splits into "ISO8859" and "15", which iconv_names() first tries as
    // "ISO-8859-15".
    const std::size_t dash = name.rfind('-');
    const std::string registry = dash == std::string::npos ? name : name.substr(0, dash);
    const std::string encoding = dash == std::string::npos ? "" : name.substr(dash + 1);
    Converter converter(iconv_names(registry, encoding));
    // A set of more than one byte a character numbers its codes beyond 255.
    const bool single_byte = std::all_of(font.glyphs.begin(), font.glyphs.end(),
                                         [](const BitmapGlyph& glyph) { return glyph.code < 256; });
    if (!converter.usable() || !single_byte) {
        error = "the character set " + font.encoding +
                " cannot be mapped to Unicode (font-import reads ISO10646-1, ISO8859-1 and the "
                "single-byte sets such as ISO8859-15 and KOI8-R)";
        return false;
    }
    std::vector<BitmapGlyph> mapped;
    std::unordered_set<int> codes;
    for (BitmapGlyph& glyph : font.glyphs) {
        const int code = converter.convert(static_cast<unsigned char>(glyph.code));
        // insert() runs last, so only usable codes are recorded. When two glyphs map to the same
        // code point, the first is kept and the later one counted as ignored.
        if (code < 0 || code > last_code_point || !codes.insert(code).second) {
            ++font.ignored_glyphs;
            continue;
        }
        glyph.code = code;
        mapped.push_back(std::move(glyph));
    }
    font.glyphs = std::move(mapped);
    std::vector<KerningPair> kerning;
    for (KerningPair pair : font.kerning) {
        // Codes from 256 up become -1 here, since the cast would wrap them onto another character:
        // 300 would turn into 44.
        pair.left = pair.left < 256 ? converter.convert(static_cast<unsigned char>(pair.left)) : -1;
        pair.right =
            pair.right < 256 ? converter.convert(static_cast<unsigned char>(pair.right)) : -1;
        if (pair.left >= 0 && pair.right >= 0) {
            kerning.push_back(pair);
        }
    }
    // Conversion can break the order: KOI8-R 0xC3 and 0xC4 become 0x446 and 0x434. The pairs are
    // therefore sorted again by left, then right, while glyphs keep their input order.
    std::sort(kerning.begin(), kerning.end(), [](const KerningPair& a, const KerningPair& b) {
        return a.left != b.left ? a.left < b.left : a.right < b.right;
    });
    font.kerning = std::move(kerning);
    return true;
}

}  // namespace font_files
