#!/usr/bin/env python3
"""Writes the seed inputs of the file readers' fuzz targets into fuzz/corpus/.

Every seed is made here: a small font drawn below (written as BDF, gzip-compressed, and turned
into PCF by bdftopcf from xfonts-utils in several layouts), a small TrueType font of outlines
drawn below, PNG sheets and golden pictures
written by this script, and the malformed cases of the unit tests. Run it again after changing
an input format of a target.
"""
import gzip
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, 'corpus')

# Three glyphs of our own, rows from the top, '#' lit.
GLYPHS = {
    'A': ['.#.', '#.#', '###', '#.#', '#.#'],
    'o': ['...', '###', '#.#', '###', '...'],
    '!': ['#', '#', '#', '.', '#'],
}


def bdf_glyph(char, rows, box=None, bitmap=None):
    width = len(rows[0])
    hexes = bitmap or ['%02X' % int(r.replace('#', '1').replace('.', '0').ljust(8, '0'), 2)
                       for r in rows]
    return ('STARTCHAR %s\nENCODING %d\nSWIDTH 500 0\nDWIDTH %d 0\nBBX %s\nBITMAP\n%sENDCHAR\n'
            % ('g%d' % ord(char), ord(char), width + 1, box or '%d %d 0 0' % (width, len(rows)),
               ''.join(h + '\n' for h in hexes)))


def bdf_font(glyphs, box='4 6 0 -1', chars=None):
    return ('STARTFONT 2.1\nFONT -hostile-seed\nSIZE 6 75 75\nFONTBOUNDINGBOX %s\n'
            'STARTPROPERTIES 3\nCOPYRIGHT "drawn for the fuzz seeds"\nFONT_ASCENT 5\n'
            'FONT_DESCENT 1\nENDPROPERTIES\n'
            'CHARS %d\n%sENDFONT\n' % (box, len(glyphs) if chars is None else chars,
                                       ''.join(glyphs)))


def small_font():
    return bdf_font([bdf_glyph(c, rows) for c, rows in GLYPHS.items()])


def png(width, height, rgba_rows):
    """An 8-bit RGBA PNG, unfiltered."""
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
    raw = b''.join(b'\0' + bytes(row) for row in rgba_rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def sheet_rows(lit):
    """96 x 48 white, with the pixels for which lit(x, y) holds black."""
    return [[v for x in range(96) for v in ((0, 0, 0, 255) if lit(x, y) else (255, 255, 255, 255))]
            for y in range(48)]


def pbm(width, height, lit):
    """P4 with lit pixels as 0 bits."""
    row_bytes = (width + 7) // 8
    data = bytearray()
    for y in range(height):
        row = bytearray(row_bytes)
        for x in range(width):
            if not lit(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        data += row
    return b'P4\n%d %d\n' % (width, height) + bytes(data)


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def bdf_seeds():
    font = small_font()
    write('bdf', 'small', font)
    write('bdf', 'small.gz', gzip.compress(font.encode(), mtime=0))
    ring = ['###', '#.#', '###']
    two = bdf_font([bdf_glyph('A', ring), bdf_glyph('B', ring)])
    cases = {
        'too-wide': bdf_font([bdf_glyph('W', ['#######', '#.#.#.#'])], box='5 7 0 -1'),
        'too-tall': bdf_font([bdf_glyph('|', ['#'] * 9, box='1 9 0 -1')], box='5 9 0 -1'),
        'ends-inside-bitmap': two[:two.index('BITMAP\n') + len('BITMAP\nE0\nA0\n')],
        'ends-before-endfont': two[:two.index('ENDCHAR\n') + len('ENDCHAR\n')],
        'row-not-hex': bdf_font([bdf_glyph('A', ring, bitmap=['E0', 'G0', 'E0'])]),
        'row-too-short': bdf_font([bdf_glyph('A', ring, bitmap=['E0', 'A', 'E0'])]),
        'more-rows-than-box': bdf_font([bdf_glyph('A', ring, box='3 2 0 0')]),
        'no-boundingbox': 'STARTFONT 2.1\nCHARS 1\n' + bdf_glyph('A', ring) + 'ENDFONT\n',
        'box-beyond-limit': bdf_font([bdf_glyph('A', ['.'], box='300 1 0 0', bitmap=['00'])]),
        'chars-mismatch': bdf_font([bdf_glyph('A', ring)], chars=2),
        'two-glyphs-one-code': bdf_font([bdf_glyph('A', ring), bdf_glyph('A', ring)]),
        'outside-96': bdf_font([bdf_glyph(chr(200), ring), bdf_glyph('A', ring)]),
    }
    for name, text in cases.items():
        write('bdf', name, text)


def pcf_seeds():
    folder = tempfile.mkdtemp()
    try:
        bdf = os.path.join(folder, 'small.bdf')
        with open(bdf, 'w') as f:
            f.write(small_font())
        layouts = {'lsb-lsbit-pad4': ['-l', '-L', '-p4'], 'msb-msbit-pad1': ['-m', '-M', '-p1'],
                   'msb-lsbit-pad2-unit2': ['-m', '-L', '-p2', '-u2']}
        for name, flags in layouts.items():
            out = os.path.join(folder, name + '.pcf')
            subprocess.run(['bdftopcf'] + flags + ['-o', out, bdf], check=True)
            with open(out, 'rb') as f:
                data = f.read()
            write('pcf', name, data)
            if name == 'lsb-lsbit-pad4':
                write('pcf', name + '.gz', gzip.compress(data, mtime=0))
                write('pcf', 'truncated', data[:len(data) // 2])
    finally:
        shutil.rmtree(folder)
    sheet = png(96, 48, sheet_rows(lambda x, y: (x * 7 + y * 3) % 5 == 0))
    write('pcf', 'sheet.png', sheet)
    write('pcf', 'sheet-wide.png', png(97, 48, [[255] * 97 * 4] * 48))
    write('pcf', 'sheet-truncated.png', sheet[:len(sheet) // 2])
    # A sheet of a font of any size: cells of the font's 3 x 5 box, 16 to a row, described in
    # a text chunk right after the header.
    rows = []
    for y in range(7):
        row = []
        for x in range(65):
            column, inner = divmod(x - 1, 4)
            cell = 0 <= column < 3 and 1 <= y <= 5 and x >= 1 and inner < 3
            lit = cell and GLYPHS['A!o'[column]][y - 1][inner:inner + 1] == '#'
            row += [0, 0, 0, 255] if lit else [255, 255, 255, 255] if cell else [200, 200, 200, 255]
        rows.append(row)
    plain = png(65, 7, rows)
    text = (b'LowLevelRenderer font\0box 3 5 0 0\nascent 5\ndescent 1\nglyph 33 2\nglyph 65 4\n'
            b'glyph 111 4\nkerning 65 111 -1\n')
    chunk = struct.pack('>I', len(text)) + b'tEXt' + text + struct.pack('>I', zlib.crc32(b'tEXt' + text))
    write('pcf', 'font-sheet.png', plain[:33] + chunk + plain[33:])


def golden_seeds():
    ring = lambda x, y: (x in (0, 12) or y in (0, 4))
    write('golden', 'equal', pbm(13, 5, ring))
    # The run's picture after the golden's pixels: other bits, so that pixels differ.
    write('golden', 'differing', pbm(13, 5, ring) + b'\x0f\xf0\x55')
    write('golden', 'one-column', pbm(1, 40, lambda x, y: y % 3 == 0) + b'\x80')
    write('golden', 'comment', b'P4 # golden\n8 2\n\xff\x00\x01')
    write('golden', 'truncated', b'P4\n16 16\n\x00\x00')


def options_seeds():
    lines = {
        'headless-check': ['--headless', '--ticks', '3', '--check', 'golden.pbm', '--diff', 'd.png'],
        'save-every': ['--save-every', 'out', '--scale', '4', '--input', '-'],
        'app': ['--app', 'libhello.so', '--save', 'last.png'],
        'help': ['--help'],
        'bad-scale': ['--scale', '17'],
        'bad-ticks': ['--headless', '--ticks', ' 3'],
        'diff-alone': ['--diff', 'd.png'],
        'unknown': ['--look', 'x'],
    }
    for name, args in lines.items():
        # The first byte: 1 when --app is an option.
        write('options', name, b'\x01' + b'\0'.join(a.encode() for a in args))


def decoded_picture_seeds():
    def sized(width, height, pixels=b''):
        return struct.pack('>II', width, height) + pixels
    write('decoded_picture', 'sheet', sized(96, 48, bytes(v for row in sheet_rows(
        lambda x, y: (x + y) % 3 == 0) for v in row)))
    write('decoded_picture', 'small', sized(3, 2, bytes([255, 255, 255, 255, 0, 0, 0, 255,
                                                         200, 200, 0, 255] * 2)))
    write('decoded_picture', 'empty', sized(0, 0))
    write('decoded_picture', 'one-by-100000', sized(1, 100000, b'\xff' * 64))
    write('decoded_picture', 'largest-u16', sized(65535, 65535, b'\xff' * 64))
    write('decoded_picture', 'too-few-pixels', sized(4, 4, b'\xff' * 60))


def image_import_seeds():
    # The first byte picks the conversion: 0x20 a threshold of 128, 0x60 Floyd-Steinberg,
    # 0xa0 the ordered dither, 0xff inverted.
    rows = [[v for x in range(5) for v in (x * 60, 255 - x * 60, 128, 255 if y else 100)]
            for y in range(3)]
    small = png(5, 3, rows)
    write('image_import', 'small.png', b'\x20' + small)
    write('image_import', 'small-dithered.png', b'\x60' + small)
    write('image_import', 'small-ordered.png', b'\xa0' + small)
    write('image_import', 'small-inverted.png', b'\xff' + small)
    # A 2 x 2 BMP, 24 bits a pixel, rows from the bottom padded to 4 bytes.
    pixels = b'\x00\x00\x00\xff\xff\xff\0\0' + b'\x80\x80\x80\x10\x20\x30\0\0'
    bmp = (b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54) +
           struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels)
    write('image_import', 'small.bmp', b'\x20' + bmp)
    # A 1 x 1 GIF: a two-colour table and one LZW-coded pixel (clear, 0, end).
    gif = (b'GIF89a' + struct.pack('<HHBBB', 1, 1, 0x80, 0, 0) + b'\x00\x00\x00\xff\xff\xff' +
           b'\x2c' + struct.pack('<HHHHB', 0, 0, 1, 1, 0) + b'\x02\x02\x44\x01\x00\x3b')
    write('image_import', 'pixel.gif', b'\x20' + gif)
    # An uncompressed true-colour TGA of 2 x 2.
    tga = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, 2, 2, 24, 0) + b'\x00\xff' * 6
    write('image_import', 'small.tga', b'\x20' + tga)
    hdr = b'#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 2\n' + b'\x80\x80\x80\x81' * 4
    write('image_import', 'small.hdr', b'\x20' + hdr)
    # Headers that declare too much, or nothing, and a stream cut off.
    write('image_import', 'too-wide.png', b'\x20' + png(2049, 1, [[255] * 2049 * 4]))
    write('image_import', 'huge-gif', b'\x20' + gif[:6] + struct.pack('<HH', 65535, 65535) + gif[10:])
    write('image_import', 'huge-jpeg', b'\x20\xff\xd8\xff\xc0\x00\x11\x08\xff\xff\xff\xff\x03'
          b'\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9')
    write('image_import', 'empty-bmp', b'\x20' + bmp[:18] + struct.pack('<ii', 0, 0) + bmp[26:])
    write('image_import', 'cut-stream.png', b'\x20' + small[:41] + small[41:-12][:20])


# Outlines of our own for a small TrueType font, in units of 1000 to the em: each glyph a list
# of contours, each a list of on-curve points (straight edges only).
OUTLINES = {
    None: [[(100, 0), (100, 700), (500, 700), (500, 0)], [(200, 100), (400, 100), (400, 600), (200, 600)]],
    'A': [[(0, 0), (300, 700), (600, 0), (450, 0), (300, 400), (150, 0)]],
    'V': [[(0, 700), (150, 700), (300, 250), (450, 700), (600, 700), (300, 0)]],
    'o': [[(50, 0), (50, 500), (450, 500), (450, 0)], [(150, 100), (350, 100), (350, 400), (150, 400)]],
    '!': [[(100, 200), (100, 700), (200, 700), (200, 200)], [(100, 0), (100, 100), (200, 100), (200, 0)]],
    '\u20ac': [[(0, 300), (0, 400), (500, 400), (500, 300)], [(100, 0), (100, 700), (200, 700), (200, 0)]],
}


def truetype_font(kerning=True, name=True):
    """A TrueType font of the glyphs above: the tables FreeType needs, a kern table and a name."""
    order = [None, '!', 'A', 'V', 'o', '\u20ac']
    glyphs = []
    for key in order:
        contours = OUTLINES[key]
        points = [p for c in contours for p in c]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        ends, count = [], 0
        for c in contours:
            count += len(c)
            ends.append(count - 1)
        data = struct.pack('>hhhhh', len(contours), min(xs), min(ys), max(xs), max(ys))
        data += b''.join(struct.pack('>H', e) for e in ends) + struct.pack('>H', 0)
        data += bytes([1] * len(points))
        previous = (0, 0)
        dx, dy = b'', b''
        for x, y in points:
            dx += struct.pack('>h', x - previous[0])
            dy += struct.pack('>h', y - previous[1])
            previous = (x, y)
        data += dx + dy
        glyphs.append(data + b'\0' * (len(data) % 2))
    glyf = b''.join(glyphs)
    offsets = [0]
    for g in glyphs:
        offsets.append(offsets[-1] + len(g))
    loca = b''.join(struct.pack('>H', o // 2) for o in offsets)
    advances = [600, 300, 650, 650, 500, 550]
    hmtx = b''.join(struct.pack('>Hh', a, min(p[0] for c in OUTLINES[k] for p in c))
                    for a, k in zip(advances, order))
    head = struct.pack('>IIIIHHqqhhhhHHhhh', 0x10000, 0x10000, 0, 0x5F0F3CF5, 0x000B, 1000, 0, 0,
                       0, 0, 650, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack('>IhhhHhhhhhhhhhhhH', 0x10000, 800, -200, 0, 650, 0, 0, 650, 1, 0, 0,
                       0, 0, 0, 0, 0, len(order))
    maxp = struct.pack('>IHHHHHHHHHHHHHH', 0x10000, len(order), 12, 2, 0, 0, 2, 0, 0, 0, 0, 0,
                       0, 0, 0)
    # cmap format 4: one segment a character, then the closing 0xFFFF.
    codes = sorted((ord(k), i) for i, k in enumerate(order) if k is not None)
    segments = [(c, c, (i - c) & 0xffff) for c, i in codes] + [(0xffff, 0xffff, 1)]
    n = len(segments)
    sub = struct.pack('>HHHHHHH', 4, 16 + 8 * n, 0, 2 * n, 2, 0, 2 * n - 2)
    sub += b''.join(struct.pack('>H', e) for _, e, _ in segments) + b'\0\0'
    sub += b''.join(struct.pack('>H', s_) for s_, _, _ in segments)
    sub += b''.join(struct.pack('>H', d) for _, _, d in segments)
    sub += b'\0\0' * n
    sub = sub[:2] + struct.pack('>H', len(sub)) + sub[4:]
    cmap = struct.pack('>HHHHI', 0, 1, 3, 1, 12) + sub
    tables = {b'head': head, b'hhea': hhea, b'maxp': maxp, b'hmtx': hmtx, b'loca': loca,
              b'glyf': glyf, b'cmap': cmap,
              b'post': struct.pack('>IIhhIIIII', 0x30000, 0, -100, 50, 0, 0, 0, 0, 0)}
    if kerning:
        pairs = [(2, 3, -80), (3, 2, -80), (2, 4, -20)]
        body = b''.join(struct.pack('>HHh', l, r, v) for l, r, v in pairs)
        subtable = struct.pack('>HHHHHHH', 0, 14 + len(body), 0x0001, len(pairs), 6, 1, 12) + body
        tables[b'kern'] = struct.pack('>HH', 0, 1) + subtable
    if name:
        text = 'drawn for the fuzz seeds'.encode('utf-16-be')
        tables[b'name'] = struct.pack('>HHHHHHHHH', 0, 1, 18, 3, 1, 0x409, 0, len(text), 0) + text
    tags = sorted(tables)
    directory = struct.pack('>IHHHH', 0x10000, len(tags), 64, 2, len(tags) * 16 - 64)
    offset = 12 + 16 * len(tags)
    body = b''
    for tag in tags:
        data = tables[tag]
        directory += tag + struct.pack('>III', 0, offset + len(body), len(data))
        body += data + b'\0' * (-len(data) % 4)
    return directory + body


def outline_seeds():
    # The last byte picks the pixel size (4 + byte % 64).
    font = truetype_font()
    for size in (12, 16, 40):
        write('outline', 'small-%d.ttf' % size, font + bytes([size - 4]))
    write('outline', 'no-kerning.ttf', truetype_font(kerning=False, name=False) + b'\x0c')
    write('outline', 'truncated.ttf', font[:len(font) // 2])
    write('outline', 'otto-header', b'OTTO' + font[4:])


if __name__ == '__main__':
    for target in ('bdf', 'pcf', 'outline', 'golden', 'options', 'decoded_picture',
                   'image_import'):
        shutil.rmtree(os.path.join(CORPUS, target), ignore_errors=True)
    bdf_seeds()
    pcf_seeds()
    outline_seeds()
    golden_seeds()
    options_seeds()
    decoded_picture_seeds()
    image_import_seeds()
