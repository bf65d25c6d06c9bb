/*
 * Turns the bytes of a font file into a BitmapFont by looking at their first bytes. read_font
 * tries outline fonts first and hands the rest to read_bitmap_font, which unpacks gzip once and
 * then picks the reader by signature. Size limits are applied before parsing, both to the bytes
 * given and to what they inflate to. Failures come back as false with a short reason in error.
 */
#include "tools/font_files/font_input.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/font_files/bdf_reader.h"
#include "tools/font_files/font_sheet_png.h"
#include "tools/font_files/limits.h"
#include "tools/font_files/pcf_reader.h"
#include "tools/font_files/png_sheet.h"
#include "tools/font_files/unicode_mapping.h"

namespace font_files {

namespace {

bool starts_with(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

bool is_gzip(std::string_view bytes) {
    return starts_with(bytes, "\x1f\x8b");
}

}  // namespace

// Inflates chunk by chunk until zlib reports the end of the stream. On failure inflated may hold
// the part unpacked so far.
bool inflate_gzip(std::string_view bytes, std::string& inflated, std::string& error) {
    inflated.clear();
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        error = "cannot start zlib";
        return false;
    }
    // Calls inflateEnd on each way out below, so it is created only once inflateInit2 has
    // succeeded.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, &inflateEnd);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    char chunk[1 << 15];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        const int status = inflate(&stream, Z_NO_FLUSH);
        inflated.append(chunk, sizeof chunk - stream.avail_out);
        // Tested after each chunk, so a small file that expands enormously is stopped at most 32
        // KiB past the limit.
        if (inflated.size() > max_inflated_bytes) {
            error = "inflates to more than the limit of " + std::to_string(max_inflated_bytes) +
                    " bytes";
            return false;
        }
        if (status == Z_STREAM_END) {
            return true;
        }
        // Input used up with room left in the chunk means the stream stopped early. If the chunk
        // is full, more output may be waiting, so the loop goes round again.
        if (status == Z_BUF_ERROR ||
            (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)) {
            error = "truncated gzip data";
            return false;
        }
        if (status != Z_OK) {
            error = "damaged gzip data";
            return false;
        }
    }
}

namespace {

bool read_bitmap_font(std::string_view bytes, BitmapFont& font, std::string& kind,
                      std::string& error) {
    if (bytes.size() > max_file_bytes) {
        error = "larger than the limit of " + std::to_string(max_file_bytes) + " bytes";
        return false;
    }
    std::string inflated;
    std::string compressed;
    if (is_gzip(bytes)) {
        if (!inflate_gzip(bytes, inflated, error)) {
            return false;
        }
        // The view now points into the local string, which lives until the reader has returned.
        // Only one layer is unpacked, and an outline font inside gzip is not recognised.
        bytes = inflated;
        compressed = "gzip-compressed ";
    }
    if (starts_with(bytes, "STARTFONT")) {
        kind = compressed + "BDF";
        return read_bdf(bytes, font, error) && map_to_unicode(font, error);
    }
    // The octal escape ends before the f; written in hexadecimal, the escape would take in the f
    // and c as further digits.
    if (starts_with(bytes, std::string_view("\1fcp", 4))) {
        kind = compressed + "PCF";
        return read_pcf(bytes, font, error) && map_to_unicode(font, error);
    }
    // Has to come before the plain PNG test, which would match these files too. Neither PNG kind
    // goes through map_to_unicode.
    if (starts_with(bytes, "\x89PNG") && is_font_sheet_png(bytes)) {
        kind = compressed + "PNG font sheet";
        return read_font_sheet_png(bytes, font, error);
    }
    if (starts_with(bytes, "\x89PNG")) {
        kind = compressed + "PNG sheet";
        return read_png_sheet(bytes, font, error);
    }
    error = "not a font: neither BDF, PCF, a PNG sheet, TrueType nor OpenType";
    return false;
}

}  // namespace

// kind is set as soon as the format is recognised, so it can be filled in even when reading fails.
bool read_font(std::string_view bytes, const ReadOptions& options, BitmapFont& font,
               std::string& kind, std::string& error) {
    font = BitmapFont{};
    kind.clear();
    error.clear();
    if (is_outline_font(bytes)) {
        kind = starts_with(bytes, "OTTO") ? "OpenType" : "TrueType";
        OutlineOptions outline;
        outline.pixel_size = options.pixel_size;
        outline.codes = options.codes;
        outline.kerning = options.kerning;
        return read_outline_font(bytes, outline, font, error);
    }
    if (options.pixel_size != 0) {
        error = "--size is for TrueType and OpenType fonts; a bitmap font has its own size";
        return false;
    }
    if (!read_bitmap_font(bytes, font, kind, error)) {
        // A reader or the Unicode mapping may fail after adding glyphs, so the partial font is
        // discarded.
        font = BitmapFont{};
        return false;
    }
    return true;
}

bool read_font(std::string_view bytes, BitmapFont& font, std::string& kind, std::string& error) {
    return read_font(bytes, ReadOptions{}, font, kind, error);
}

// Reads in binary mode so that no byte is translated. The limit is the one for outline fonts, as
// the kind of file is not known yet.
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        error = "cannot open: " + std::string(std::strerror(errno));
        return false;
    }
    bytes.clear();
    char chunk[1 << 15];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.append(chunk, count);
        if (bytes.size() > max_outline_file_bytes) {
            error = "larger than the limit of " + std::to_string(max_outline_file_bytes) + " bytes";
            return false;
        }
    }
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart. On Linux a directory can be opened but fails here.
    if (std::ferror(file.get())) {
        error = "cannot read: " + std::string(std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace font_files
