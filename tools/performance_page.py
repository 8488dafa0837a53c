#!/usr/bin/env python3
"""Writes docs/performance.md from the figures tools/performance.sh measured.

    python3 tools/performance_page.py WORK_DIR TEMPLATE OUTPUT

WORK_DIR holds what the programs wrote: calc-*.json (Google Benchmark, one
file per round, "now" and maybe "baseline"), calc-instructions.json,
start.json (bench/start_runner.cpp), hyperfine-*.json and the callgrind
profiles of the starts (*.ir). The page is TEMPLATE with its $names filled
in; only the standard library is used.
"""

import datetime
import glob
import json
import os
import platform
import re
import statistics
import string
import subprocess
import sys

# The pieces of the start, and the function whose inclusive count each is.
START_PIECES = [
    ("whole process", "PROGRAM TOTALS"),
    ("loading and linking the shared libraries", "_dl_start "),
    ("static initialisation", "_dl_init "),
    ("QApplication (xcb platform plugin, input context)", "QApplication::QApplication("),
    ("`PrepareApplication` (the Fusion-based style)", "renvik::PrepareApplication("),
    ("building the 29 controls", "renvik::frmRenvik::buildControls()"),
    ("showing the window (polish, native window)", "QWidget::show()"),
    ("reading the font configuration, at the first text layout (renvik: in the first "
     "text box; label: in show)", "QFontconfigDatabase::populateFontDatabase()"),
    ("&nbsp;&nbsp;of which parsing /etc/fonts", "FcInitLoadConfigAndFonts"),
    ("opening the font faces and sizes (all of them)", "QFontconfigDatabase::fontEngine("),
    ("fallback-font look-ups", "QFontconfigDatabase::fallbacksForFamily("),
    ("text shaping (HarfBuzz)", "QTextEngine::shapeTextWithHarfbuzzNG"),
    ("laying out the fraction list's items", "QListView::doItemsLayout("),
    ("painting the first frame", "QWidgetRepaintManager::sync("),
    ("&nbsp;&nbsp;the stair diagram", "renvik::StairDiagram::paintEvent("),
    ("&nbsp;&nbsp;the three group boxes", "QGroupBox::paintEvent("),
    ("&nbsp;&nbsp;&nbsp;&nbsp;of which the style's frame image, image plugins", "QPixmap::load("),
    ("&nbsp;&nbsp;the fraction list: painting", "QListView::paintEvent("),
    ("&nbsp;&nbsp;the labels", "QLabel::paintEvent("),
    ("&nbsp;&nbsp;the text boxes", "QLineEdit::paintEvent("),
    ("loading plugins (platform, input context, image formats)", "QFactoryLoader::instance("),
]
START_PROGRAMS = ["renvik_start", "renvik_label_start", "renvik_bare_start"]


def command_output(*command):
    try:
        return subprocess.run(command, capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def package_version(package):
    return command_output("dpkg-query", "-W", "-f=${Version}", package)


def cpu_name():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as cpuinfo:
            for line in cpuinfo:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def table(header, alignments, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join(alignments) + "|"]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def fixed(value, places):
    return f"{value:.{places}f}"


def grouped(value):
    return f"{value:,}"


def load_calc(work, which, labels=None):
    """Per case, every repetition's time per press in ns, over all rounds;
    each case's label (its inputs and boxes) goes into labels."""
    times = {}
    for path in sorted(glob.glob(os.path.join(work, f"calc-{which}-*.json"))):
        with open(path, encoding="utf-8") as report:
            for run in json.load(report)["benchmarks"]:
                if run.get("run_type") != "iteration":
                    continue
                scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[run["time_unit"]]
                times.setdefault(run["run_name"], []).append(run["real_time"] * scale)
                if labels is not None and run.get("label"):
                    labels[run["run_name"]] = run["label"]
    return times


def calc_cases(labels):
    """The cases as the benchmark describes them: its label is
    "<type> <inputs>; boxes: <titles>"."""
    rows = []
    for name, label in labels.items():
        inputs, _, boxes = label.partition("; boxes: ")
        rows.append([f"`{name}`", inputs, boxes])
    return table(["case", "inputs (type, Total Rise, Total Run, Max Rise, Tread Thick.)", "boxes"],
                 ["---", "---", "---"], rows)


def time_text(ns):
    return f"{ns / 1000:.1f} µs" if ns >= 100_000 else f"{ns:.0f} ns"


def calc_figures(work):
    labels = {}
    now = load_calc(work, "now", labels)
    baseline = load_calc(work, "baseline")
    with open(os.path.join(work, "calc-instructions.json"), encoding="utf-8") as counts_file:
        counts = json.load(counts_file)
    header = ["case", "median per press", "instructions per press"]
    alignments = ["---", "---:", "---:"]
    if baseline:
        header = ["case", "median, baseline", "median, now", "instructions, baseline",
                  "instructions, now"]
        alignments = ["---", "---:", "---:", "---:", "---:"]
    rows = []
    for name, samples in now.items():
        ir_now = counts["now"].get(name)
        cells = [f"`{name}`"]
        if baseline:
            base = baseline.get(name)
            ir_base = counts.get("baseline", {}).get(name)
            cells += [time_text(statistics.median(base)) if base else "-",
                      time_text(statistics.median(samples)),
                      grouped(ir_base) if ir_base else "-"]
        else:
            cells += [time_text(statistics.median(samples))]
        cells.append(grouped(ir_now) if ir_now else "-")
        rows.append(cells)
    repetitions = len(next(iter(now.values())))
    return table(header, alignments, rows), repetitions, calc_cases(labels)


def start_figures(work):
    with open(os.path.join(work, "start.json"), encoding="utf-8") as report:
        start = json.load(report)
    rows = []
    for program in start["programs"]:
        ms, mib = program["milliseconds_summary"], program["peak_mib_summary"]
        rows.append([f"{program['name']}: start to first frame"] +
                    [fixed(ms[key], 1) + " ms" for key in ("min", "median", "max")])
        rows.append([f"{program['name']}: peak RSS"] +
                    [fixed(mib[key], 1) + " MiB" for key in ("min", "median", "max")])
    for ratio in start["ratios"]:
        label = f"{ratio['of']} / {ratio['to']}"
        rows.append([f"{label}: time"] + [fixed(ratio["time"][k], 2) for k in ("min", "median", "max")])
        rows.append([f"{label}: peak RSS"] +
                    [fixed(ratio["peak_rss"][k], 2) for k in ("min", "median", "max")])
    runs_table = table([f"{start['runs']} runs each", "min", "median", "max"],
                       ["---", "---:", "---:", "---:"], rows)

    programs = start["programs"]
    groups = list(programs[0]["resident_mib"].keys())
    resident_rows = [[group] + [fixed(p["resident_mib"][group], 1) for p in programs]
                     for group in groups]
    resident_rows.append(["total"] + [fixed(sum(p["resident_mib"].values()), 1) for p in programs])
    resident_table = table(["resident at the first frame (MiB)"] + [p["name"] for p in programs],
                           ["---"] + ["---:"] * len(programs), resident_rows)
    return runs_table, resident_table, start


def hyperfine_figures(work):
    """Paired per-round ratios of whole-process times, from one hyperfine file per round."""
    rounds = []
    for path in sorted(glob.glob(os.path.join(work, "hyperfine-*.json")),
                       key=lambda p: int(re.search(r"(\d+)\.json$", p).group(1))):
        with open(path, encoding="utf-8") as report:
            rounds.append({os.path.basename(r["command"].split()[0]): r["times"][0] * 1000
                           for r in json.load(report)["results"]})
    if not rounds:
        return "hyperfine was not run.", 0
    names = list(rounds[0].keys())
    rows = []
    for name in names:
        values = [r[name] for r in rounds]
        rows.append([f"`{name}`", fixed(min(values), 1) + " ms",
                     fixed(statistics.median(values), 1) + " ms", fixed(max(values), 1) + " ms"])
    yardstick = names[0]
    for name in names[1:]:
        ratios = [r[name] / r[yardstick] for r in rounds]
        rows.append([f"`{name}` / `{yardstick}`", fixed(min(ratios), 2),
                     fixed(statistics.median(ratios), 2), fixed(max(ratios), 2)])
    return table([f"{len(rounds)} rounds", "min", "median", "max"],
                 ["---", "---:", "---:", "---:"], rows), len(rounds)


def inclusive_count(profile, function):
    for line in profile:
        match = re.match(r"^\s*([0-9,]+)\s+\(", line)
        if match and function in line:
            return match.group(1)
    return "-"


def start_instructions(work):
    profiles = {}
    for program in START_PROGRAMS:
        path = os.path.join(work, f"{program}.ir")
        with open(path, encoding="utf-8", errors="replace") as annotated:
            profiles[program] = annotated.readlines()
    rows = [[label] + [inclusive_count(profiles[p], function) for p in START_PROGRAMS]
            for label, function in START_PIECES]
    return table(["piece", "renvik", "label", "bare"], ["---", "---:", "---:", "---:"], rows)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    work, template_path, output = sys.argv[1:]
    calc_table, repetitions, cases_table = calc_figures(work)
    runs_table, resident_table, start = start_figures(work)
    hyperfine_table, hyperfine_rounds = hyperfine_figures(work)
    machine = table(["", ""], ["---", "---"], [
        ["CPU", cpu_name()],
        ["logical CPUs", os.cpu_count()],
        ["system", f"Debian {command_output('cat', '/etc/debian_version')}, "
                   f"Linux {platform.release()}"],
        ["compiler", command_output("g++", "--version").splitlines()[0]],
        ["Qt", package_version("libqt6widgets6")],
        ["Google Benchmark", package_version("libbenchmark-dev")],
        ["hyperfine", package_version("hyperfine")],
        ["X server", f"Xvfb {package_version('xvfb')}, 1280x1024x24, Qt platform xcb"],
        ["build", os.environ.get("RENVIK_PERF_BUILD_TYPE", "RelWithDebInfo") + " (`-O2 -g`)"],
        ["load average at the start", command_output("cut", "-d", " ", "-f", "1-3",
                                                     "/proc/loadavg")],
    ])
    baseline = os.environ.get("RENVIK_PERF_BASELINE", "")
    with open(template_path, encoding="utf-8") as template_file:
        template = string.Template(template_file.read())
    page = template.substitute(
        generated=datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
        machine_table=machine,
        calc_table=calc_table,
        calc_cases=cases_table,
        calc_repetitions=repetitions,
        calc_baseline=(f"The baseline is the computation at revision `{baseline}`, built the same "
                       "way and timed in turn with it, round for round." if baseline else
                       "No baseline revision was timed beside it this time."),
        start_runs=start["runs"],
        start_warm_up=start["warm_up"],
        start_table=runs_table,
        resident_table=resident_table,
        hyperfine_table=hyperfine_table,
        hyperfine_rounds=hyperfine_rounds,
        start_instructions_table=start_instructions(work),
    )
    with open(output, "w", encoding="utf-8") as page_file:
        page_file.write(page)


if __name__ == "__main__":
    main()
