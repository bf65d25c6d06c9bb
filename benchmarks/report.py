#!/usr/bin/env python3
"""Runs display_benchmarks once and reports its figures, the speed targets as ratios between
measurements of that one run, each with a verdict, and writes the table of them into a Markdown
page (make bench: docs/performance.md) between <!-- bench:begin --> and <!-- bench:end -->.

Every benchmark runs several times, its repetitions interleaved with everyone else's, and the
fastest repetition stands for it: on a shared machine a slow repetition measures the neighbours,
and interleaving spreads their disturbance over all benchmarks alike. Times are processor time
of the benchmark thread, so time spent descheduled is not counted.

Usage: report.py BENCHMARK_BINARY PAGE [--repetitions N] [--min-time SECONDS]
Exits 1 when a target is missed, 0 otherwise.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

REFRESH_PERIOD_NS = 500e6


def run_benchmarks(binary, repetitions, min_time):
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "results.json")
        command = [
            binary,
            f"--benchmark_repetitions={repetitions}",
            f"--benchmark_min_time={min_time}",
            "--benchmark_enable_random_interleaving=true",
            f"--benchmark_out={out}",
            "--benchmark_out_format=json",
        ]
        # One processor for the whole run, so that no benchmark is measured across a migration.
        if os.path.exists("/usr/bin/taskset") and hasattr(os, "sched_getaffinity"):
            command = ["taskset", "-c", str(max(os.sched_getaffinity(0)))] + command
        print("Running " + " ".join(command), flush=True)
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        with open(out, encoding="utf-8") as results:
            return json.load(results)


def fastest_repetitions(results):
    """Maps each benchmark's name to its fastest repetition (a dict of the JSON run)."""
    fastest = {}
    for run in results["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        name = run["run_name"]
        if name not in fastest or run["cpu_time"] < fastest[name]["cpu_time"]:
            fastest[name] = run
    return fastest


def nanoseconds(run):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
    return run["cpu_time"] * scale


def format_time(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} us"
    return f"{ns:.0f} ns"


def machine_description():
    model, family, model_number = "unknown processor", None, None
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as cpuinfo:
            for line in cpuinfo:
                key, _, value = line.partition(":")
                key, value = key.strip(), value.strip()
                if key == "model name" and model == "unknown processor":
                    model = value
                elif key == "cpu family" and family is None:
                    family = value
                elif key == "model" and model_number is None:
                    model_number = value
    except OSError:
        pass
    if family is not None and model_number is not None:
        model += f" (family {family}, model {model_number})"
    return f"{model}, {os.cpu_count()} logical processors"


# The operations measured against the fastest of three other small-display graphics libraries,
# on this kind of machine, when clear_buffer took 196 ns: each limit is that library's time over
# 196 ns, a ratio to clear_buffer in the same run.
CLEAR_BUFFER_NS_THEN = 196.0
SPAN_TARGETS = [
    ("draw_line of one 400-pixel row", "BM_target_row_400", 8.8),
    ("draw_line of one 300-pixel column", "BM_target_column_300", 160),
    ("draw_rectangle 200 x 150", "BM_target_rectangle_200x150", 187),
    ("draw_filled_rectangle 400 x 300", "BM_target_filled_rectangle_400x300", 51428),
    ("draw_filled_rectangle 40 x 30", "BM_target_filled_rectangle_40x30", 715),
    ("draw_filled_circle r 25", "BM_target_filled_circle/r:25", 1308),
    ("draw_filled_circle r 140", "BM_target_filled_circle/r:140", 34352),
    ("draw_filled_triangle, about 60 pixels a side", "BM_target_filled_triangle_60", 828),
    ("draw_filled_ellipse 30, 20", "BM_target_filled_ellipse_30x20", 518),
    ("draw_rounded_rectangle 80 x 60, r 10", "BM_target_rounded_rectangle_80x60", 357),
    ("draw_arc a quarter (20 to 110), r 25", "BM_target_quarter_arc/r:25", 451),
    ("draw_arc a quarter (20 to 110), r 140", "BM_target_quarter_arc/r:140", 2497),
]


# Why each part of the tick costs what it does, for the part that comes out largest.
DOMINANT_PART_REASONS = {
    "scene": "it draws every shape of the demonstration scene: outlines pixel by pixel through "
    "set_pixel, filled shapes as runs of bytes",
    "presentation": "it writes all 480000 bytes of the RGBA array whatever the picture holds",
    "text": "every glyph bit of the heading and the command line is tested and lit one pixel "
    "(or one scale x scale block) at a time",
    "clear": "it writes all 15000 bytes of the bit buffer",
}


def evaluate(fastest):
    def time_of(name):
        if name not in fastest:
            sys.exit(f"report.py: benchmark {name} is missing from the run")
        return nanoseconds(fastest[name])

    memcpy = time_of("BM_yardstick_memcpy_480000")
    bare = time_of("BM_yardstick_bare_bit_loop")
    presentation = time_of("BM_presentation")
    fill = time_of("BM_filled_rectangle/size:2")
    targets = [
        {
            "what": "presentation / memcpy of 480000 bytes",
            "figures": f"{format_time(presentation)} / {format_time(memcpy)}",
            "ratio": presentation / memcpy,
            "limit": 1.5,
        },
        {
            "what": "whole-display draw_filled_rectangle / bare loop over 120000 bits",
            "figures": f"{format_time(fill)} / {format_time(bare)}",
            "ratio": fill / bare,
            "limit": 2.0,
        },
    ]
    clear = time_of("BM_clear_buffer")
    for what, name, other_ns in SPAN_TARGETS:
        measured = time_of(name)
        targets.append({
            "what": f"{what} / clear_buffer",
            "figures": f"{format_time(measured)} / {format_time(clear)}",
            "ratio": measured / clear,
            "limit": other_ns / CLEAR_BUFFER_NS_THEN,
        })
    # Text: the other libraries drew this string in 29 to 54 times their clear_buffer. The font
    # in its default encoding (repeated rows) carries the target; the other encodings are among
    # the figures print_all shows.
    text = time_of("BM_text_helvR14_repeated_rows")
    targets.append({
        "what": 'draw_text helvR14 "Hello, World 0123456789" / clear_buffer',
        "figures": f"{format_time(text)} / {format_time(clear)}",
        "ratio": text / clear,
        "limit": 15,
    })
    parts = {
        "clear": time_of("BM_tick_clear"),
        "scene": time_of("BM_tick_scene"),
        "text": time_of("BM_tick_text"),
        "presentation": time_of("BM_tick_presentation"),
    }
    ticks = {
        "normal": time_of("BM_tick_whole/inverted:0"),
        "inverted": time_of("BM_tick_whole/inverted:1"),
    }
    return targets, parts, ticks


def verdict(target):
    return "met" if target["ratio"] <= target["limit"] else "MISSED"


def report_lines(targets, parts, ticks):
    lines = []
    lines.append("| Target | Measured | Ratio | Limit | Verdict |")
    lines.append("|---|---|---|---|---|")
    for target in targets:
        lines.append(
            f"| {target['what']} | {target['figures']} | {target['ratio']:.3g}x "
            f"| {target['limit']:.3g}x | {verdict(target)} |"
        )
    lines.append("")
    parts_total = sum(parts.values())
    lines.append("| Refresh tick, without the texture upload | Time | Share of the parts "
                 "| Share of 500 ms |")
    lines.append("|---|---|---|---|")
    for name, ns in parts.items():
        lines.append(
            f"| {name} | {format_time(ns)} | {100 * ns / parts_total:.0f}% "
            f"| {100 * ns / REFRESH_PERIOD_NS:.4f}% |"
        )
    for name, ns in ticks.items():
        lines.append(
            f"| whole tick, {name} mode | {format_time(ns)} | | "
            f"{100 * ns / REFRESH_PERIOD_NS:.4f}% |"
        )
    dominant = max(parts, key=parts.get)
    lines.append("")
    lines.append(
        f"The {dominant} is the largest part of the tick "
        f"({100 * parts[dominant] / parts_total:.0f}%): {DOMINANT_PART_REASONS[dominant]}."
    )
    return lines


def bitmap_lines(fastest):
    """draw_bitmap and draw_image against clear_buffer, which writes every byte of the display."""
    clear = nanoseconds(fastest["BM_tick_clear"])
    rows = [
        ("32 x 32 icon, draw_bitmap, rows on whole bytes", "BM_bitmap_icon_32x32/aligned:1"),
        ("32 x 32 icon, draw_bitmap, rows three bits into a byte", "BM_bitmap_icon_32x32/aligned:0"),
        ("32 x 32 icon, pixel by pixel through set_pixel",
         "BM_bitmap_icon_32x32_pixel_by_pixel/aligned:0"),
        ("400 x 300 image, draw_image at (0, 0)", "BM_image_whole_display/aligned:1"),
        ("400 x 300 image, draw_image at (1, 0)", "BM_image_whole_display/aligned:0"),
    ]
    lines = ["", "| Bitmaps | Time | / clear_buffer |", "|---|---|---|"]
    lines.append(f"| clear_buffer (15000 bytes) | {format_time(clear)} | 1.00x |")
    for what, name in rows:
        if name not in fastest:
            sys.exit(f"report.py: benchmark {name} is missing from the run")
        ns = nanoseconds(fastest[name])
        lines.append(f"| {what} | {format_time(ns)} | {ns / clear:.2f}x |")
    return lines


# The panels of benchmarks/panel_benchmarks.cpp: every layout at every rotation, the viewer's
# display 400 x 300 in all of them. Each filled shape may cost at most twice what it costs in
# today's layout at 0 degrees (the same benchmark on `rows` at 0), and a row turned by 90 or 270
# degrees, which is a native column, at most what a native column costs (the column on the same
# layout at 0).
PANEL_LAYOUTS = ["rows", "padded_rows", "pages"]
PANEL_ROTATIONS = [0, 90, 180, 270]
PANEL_SHAPES = [
    ("rect 400 x 300", "BM_panel_filled_rectangle_400x300"),
    ("rect 40 x 30", "BM_panel_filled_rectangle_40x30"),
    ("disc r 25", "BM_panel_filled_circle_25"),
    ("disc r 140", "BM_panel_filled_circle_140"),
    ("triangle", "BM_panel_filled_triangle_60"),
    ("ellipse 30, 20", "BM_panel_filled_ellipse_30x20"),
]


def panel_name(family, layout, rotation):
    return f"{family}/layout:{layout}/rotation:{rotation}"


def panel_lines(fastest):
    """The panel table, and whether every panel target is met."""
    def time_of(name):
        if name not in fastest:
            sys.exit(f"report.py: benchmark {name} is missing from the run")
        return nanoseconds(fastest[name])

    clear = time_of("BM_clear_buffer")
    header = ["Panel", "row 300", "column 300"] + [what for what, _ in PANEL_SHAPES]
    lines = [
        "",
        "Panels, each figure a ratio to `clear_buffer`: a filled shape is met when it costs at most "
        "twice what it costs in `rows` at 0 degrees; a row at 90 or 270 degrees when it costs at "
        "most the column of the same layout at 0.",
        "",
        "| " + " | ".join(header) + " |",
        "|" + "---|" * len(header),
    ]
    all_met = True
    for layout_index, layout in enumerate(PANEL_LAYOUTS):
        for rotation in PANEL_ROTATIONS:
            cells = [f"{layout} {rotation}"]
            row = time_of(panel_name("BM_panel_row_300", layout_index, rotation))
            column = time_of(panel_name("BM_panel_column_300", layout_index, rotation))
            if rotation in (90, 270):
                native_column = time_of(panel_name("BM_panel_column_300", layout_index, 0))
                met = row <= native_column
                all_met = all_met and met
                cells.append(f"{row / clear:.3g}x {'met' if met else 'MISSED'}")
            else:
                cells.append(f"{row / clear:.3g}x")
            cells.append(f"{column / clear:.3g}x")
            for _, family in PANEL_SHAPES:
                measured = time_of(panel_name(family, layout_index, rotation))
                today = time_of(panel_name(family, 0, 0))
                met = measured <= 2 * today
                all_met = all_met and met
                cells.append(f"{measured / clear:.3g}x {'met' if met else 'MISSED'}")
            lines.append("| " + " | ".join(cells) + " |")
    return lines, all_met


def print_all(fastest):
    print()
    print(f"{'Benchmark (fastest repetition)':<44} {'Time':>10}  Per item")
    in_registration_order = sorted(
        fastest.items(),
        key=lambda item: (item[1].get("family_index", 0),
                          item[1].get("per_family_instance_index", 0)),
    )
    for name, run in in_registration_order:
        per_item = ""
        if "items_per_second" in run:
            per_item = f"{1e9 / run['items_per_second']:.2f} ns/item"
        elif "bytes_per_second" in run:
            per_item = f"{run['bytes_per_second'] / 1e9:.1f} GB/s"
        print(f"{name:<44} {format_time(nanoseconds(run)):>10}  {per_item}")
    print()


def update_page(page, block):
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                          "readme-block.py")
    subprocess.run([script, page, "bench"], input="\n".join(block) + "\n", text=True,
                   check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("page")
    parser.add_argument("--repetitions", type=int, default=12)
    parser.add_argument("--min-time", type=float, default=0.05)
    arguments = parser.parse_args()

    results = run_benchmarks(arguments.binary, arguments.repetitions, arguments.min_time)
    fastest = fastest_repetitions(results)
    print_all(fastest)
    targets, parts, ticks = evaluate(fastest)
    panels, panels_met = panel_lines(fastest)
    lines = report_lines(targets, parts, ticks) + bitmap_lines(fastest) + panels
    print("\n".join(lines))

    machine = machine_description()
    date = results["context"].get("date", "")[:10]
    block = [
        f"Measured by `make bench` on {date}, {machine}; the fastest of "
        f"{arguments.repetitions} interleaved repetitions of each benchmark, in processor time.",
        "",
    ] + lines
    update_page(arguments.page, block)
    print(f"\nWrote the table into {arguments.page}.")
    return 0 if panels_met and all(verdict(t) == "met" for t in targets) else 1


if __name__ == "__main__":
    sys.exit(main())
