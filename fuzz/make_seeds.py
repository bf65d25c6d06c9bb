#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the two fuzz targets into fuzz/corpus/.

The renderer seeds follow the input format read by renderer_fuzzer.cpp: a size choice (with a
custom width and height when it is 128 or more), a fill byte, then operations, each an opcode
followed by its arguments. Run it again after changing that format.
"""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))



def operation_codes():
    """The operation codes, in the order of fuzz/renderer_operations.def."""
    with open(os.path.join(HERE, 'renderer_operations.def')) as f:
        names = re.findall(r'^RENDERER_OPERATION\((\w+)\)$', f.read(), re.M)
    return {name: code for code, name in enumerate(names)}


CODE = operation_codes()

# Size choices: index into the fuzzer's table.
SIZE_400x300, SIZE_0x0, SIZE_1x1, SIZE_3x3, SIZE_7x5, SIZE_10x10, SIZE_13x7 = range(7)


def c(v):
    """A shape coordinate."""
    if -32 <= v <= 223:
        return bytes([0, v + 32])
    if -30 <= v <= 429:
        return bytes([3]) + struct.pack('<H', v + 30)
    if -4096 <= v <= 4096:
        return bytes([4]) + struct.pack('<h', v)
    return bytes([7]) + struct.pack('<i', v)


def a(v):
    """Any int."""
    if -32 <= v <= 223:
        return bytes([0, v + 32])
    return bytes([2]) + struct.pack('<i', v)


def on(flag=True):
    return bytes([1 if flag else 0])


def text(s):
    s = s if isinstance(s, bytes) else s.encode('latin-1')
    return bytes([len(s)]) + s


def scale(v):
    """A scale: -2 to 9 in one byte, anything else as any int."""
    return bytes([v + 2]) if -2 <= v <= 9 else bytes([224]) + a(v)


def bitmap(width, height, pattern):
    """A bitmap's size and the byte pattern its rows repeat (1 to 16 bytes); draw_bitmap's `on`
    follows."""
    return c(width) + c(height) + bytes([len(pattern) - 1]) + bytes(pattern)


def op(operation, *parts):
    return bytes([CODE[operation]]) + b''.join(parts)


def buffer(choice, fill, width=None, height=None):
    if width is None:
        return bytes([choice, fill])
    return bytes([128, width & 0xFF, height & 0xFF, fill])


def every_shape(w, h):
    """One call of each drawing operation, sized to a w x h buffer and crossing its edges."""
    return b''.join([
        op('draw_line', c(-2), c(-1), c(w + 1), c(h), on()),
        op('draw_rectangle', c(1), c(1), c(w - 1), c(h - 1), on()),
        op('draw_filled_rectangle', c(w // 2), c(h // 2), c(w), c(3), on(False)),
        op('draw_rounded_rectangle', c(0), c(0), c(w), c(h), c(3), on()),
        op('draw_corner_arc', c(w // 2), c(h // 2), c(4), bytes([1]), on()),
        op('draw_triangle', c(0), c(h), c(w // 2), c(-3), c(w + 2), c(h - 1), on()),
        op('draw_filled_triangle', c(1), c(1), c(w - 2), c(h // 2), c(w // 3), c(h + 1), on()),
        op('fill_bottom_flat_triangle', bytes([1]), c(w // 2), c(0), c(0), c(h - 1), c(w), on()),
        op('fill_top_flat_triangle', bytes([1]), c(0), c(0), c(w), c(w // 2), c(h), on(False)),
        op('draw_polygon', bytes([5]), c(0), c(0), c(w, ), c(1), c(w - 1), c(h), c(2), c(h - 2), c(w // 2),
           c(h // 2), on()),
        op('draw_filled_polygon', bytes([4]), c(1), c(1), c(w - 1), c(1), c(w - 1), c(h - 1), c(1),
           c(h - 1), on()),
        op('draw_circle', c(w // 2), c(h // 2), c(max(w, h) // 2), on()),
        op('draw_filled_circle', c(w), c(h), c(5), on()),
        op('draw_ellipse', c(w // 2), c(h // 2), c(w // 2 + 1), c(h // 3), on()),
        op('draw_filled_ellipse', c(0), c(h // 2), c(6), c(3), on(False)),
        op('draw_arc', c(w // 2), c(h // 2), c(min(w, h) // 2), a(270), a(90), on()),
        op('set_font', bytes([0])),
        op('draw_char_vcol', c(w - 3), c(h - 5), b'A'),
        op('draw_string', c(-4), c(0), text(b'Hi\x00\xc8\x7f!'), a(1)),
        op('draw_char_scaled', c(1), c(1), b'W', scale(3)),
        op('draw_string_scaled', c(w - 20), c(2), text(b'Drawing Demo'), scale(2), a(1)),
        op('draw_c_string', c(1), c(h - 8), text(b'Hi\x00there'), a(2)),
        op('draw_bitmap', c(w - 4), c(-1), bitmap(9, 3, [0xA5, 0x3C]), on()),
        op('draw_image', c(-2), c(h - 3), bitmap(6, 5, [0x81, 0x7E, 0xFF])),
    ])


def renderer_seeds():
    seeds = {}
    seeds['every-operation-400x300'] = (
        buffer(SIZE_400x300, 0) + every_shape(400, 300) +
        op('set_clip_rect', a(300), a(200), a(80), a(60)) + every_shape(400, 300) +
        op('is_point_in_clip_rect', a(299), a(200)) + op('invert_buffer') + op('reset_clip_rect') + op('clear_buffer'))
    seeds['spare-bits-3x3'] = (
        buffer(SIZE_3x3, 0) + op('invert_buffer') + op('set_pixel', a(2), a(2), on(False)) +
        op('set_pixel', a(3), a(0), on()) + op('set_pixel', a(0), a(3), on()) + every_shape(3, 3) +
        op('clear_buffer'))
    seeds['spare-bits-set-7x5'] = (
        buffer(SIZE_7x5, 0xFF) + op('set_clip_rect', a(-1), a(2), a(5), a(9)) + every_shape(7, 5) +
        op('reset_clip_rect') + every_shape(7, 5))
    seeds['empty-0x0'] = buffer(SIZE_0x0, 0x5A) + every_shape(0, 0) + op('invert_buffer')
    seeds['one-pixel-1x1'] = buffer(SIZE_1x1, 0) + every_shape(1, 1) + op('invert_buffer')
    seeds['negative-size'] = (
        buffer(0, 0x00, -10, -10) + op('invert_buffer') + every_shape(10, 10) + op('clear_buffer'))
    seeds['odd-clip-10x10'] = (
        buffer(SIZE_10x10, 0) + op('set_clip_rect', a(3), a(-2), a(0), a(4)) + every_shape(10, 10) +
        op('set_clip_rect', a(2147483647), a(-2147483648), a(-1), a(2147483647)) +
        op('is_point_in_clip_rect', a(-2147483648), a(2147483647)) + every_shape(10, 10))
    points = b''.join(c(x) + c(y) for x, y in
                      [(0, 0), (12, 1), (6, 6), (-3, 4), (13, 7), (2, -5), (9, 3), (1, 6),
                       (11, 0), (5, 2), (0, 6), (7, 7)])
    seeds['polygons-13x7'] = b''.join(
        [buffer(SIZE_13x7, 0)] +
        [op('draw_filled_polygon' if i % 2 else 'draw_polygon', bytes([n]), points[:n * 4], on(i % 3 != 0))
         for i, n in enumerate(range(13))])
    seeds['int-range-edges'] = (
        buffer(SIZE_400x300, 0) +
        op('set_pixel', a(-2147483648), a(0), on()) + op('set_pixel', a(399), a(299), on()) +
        op('set_pixel', a(2147483647), a(2147483647), on()) +
        op('set_clip_rect', a(2147483600), a(2147483600), a(2147483647), a(2147483647)) +
        op('is_point_in_clip_rect', a(2147483647), a(2147483647)) +
        op('draw_line', c(2147483640), c(5), c(2147483647), c(5), on()) +
        op('draw_circle', c(-2147483648), c(0), c(20), on()) + op('reset_clip_rect') +
        op('draw_string_scaled', c(10), c(10), text('ABC'), scale(-2147483648), a(2147483647)) +
        op('draw_string', c(2147483647), c(0), text('xyz'), a(-2147483648)) +
        op('draw_arc', c(200), c(150), c(40), a(-2147483648), a(2147483647), on()))
    seeds['fonts-400x300'] = buffer(SIZE_400x300, 0) + b''.join(
        op('set_font', bytes([f])) +
        op('draw_string_scaled', c(4), c(4 + 22 * f), text(bytes(range(32, 128, 3))), scale(f % 3 + 1),
           a(f - 6)) for f in range(13))
    # Bitmaps of odd widths across every edge of a buffer whose rows start mid-byte, clipped and
    # not, and empty or far-away ones.
    bitmaps = b''.join(
        op('draw_bitmap', c(x), c(y), bitmap(w, h, [0xA5, 0x3C, 0xFF]), on(flag)) +
        op('draw_image', c(x + 1), c(y - 1), bitmap(w, h, [0x81, 0x7E]))
        for (x, y, w, h, flag) in [(-3, -2, 9, 5, True), (25, 10, 17, 4, False), (5, 3, 1, 13, True),
                                   (-8, 6, 7, 3, False), (12, -1, 33, 15, True)])
    seeds['bitmaps-29x13'] = (
        buffer(0, 0x0F, 29, 13) + bitmaps + op('set_clip_rect', a(4), a(2), a(15), a(7)) + bitmaps +
        op('draw_image', c(0), c(0), bitmap(0, 5, [0xFF])) +
        op('draw_bitmap', c(-2147483648), c(3), bitmap(64, 2, [0xFF]), on()) +
        op('draw_image', c(2147483600), c(2147483600), bitmap(100, 100, [0x55])))
    return seeds


def console_seeds():
    return {
        'hello': b'hello\n',
        'crlf-and-empty-line': b'first\r\n\nsecond\r',
        'backspace-and-delete': b'\x08abcd\x08\x7fx\x7f\x7f\x7f\x7f\x7fy\n',
        'full-line': b'x' * 260 + b'\x08Z' + b'!' * 3 + b'\n',
        'escape-and-utf8': b'\x1b[A\x1b[D\xc3\xa9\xe2\x82\xac\t\x00\x01\x1f\xff\x80done\n',
        'every-byte': bytes(range(256)) + b'\n',
        'terminal-keys': b'ab\x1b[D\x1b[1;5C\x1b[15~\x1bOP\x1b[[A\x1b[3~\x1b[3;2~\x1bx'
                         b'\x1b\x1b[A\x1b[1\ncd\x1bO\r\x1b[?25 q\x1b[33~e\n',
    }


def write(folder, seeds):
    path = os.path.join(HERE, 'corpus', folder)
    os.makedirs(path, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(path, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    write('renderer', renderer_seeds())
    write('console', console_seeds())
