#!/usr/bin/env python3
"""Writes docs/performance.md from the figures tools/performance.sh measured.

    python3 tools/performance_page.py WORK_DIR TEMPLATE OUTPUT

WORK_DIR holds what the programs wrote: calc-*.json (Google Benchmark, one
file per round, "now" and maybe "baseline"), calc-instructions.json,
start.json (bench/start_runner.cpp), hyperfine-*.json, the callgrind
profiles of the starts (*.cg, and *.ir as callgrind_annotate prints them),
and what tools/performance.sh logged of the run: run.tsv (its command and
options) and groups.tsv (each group of measurements with its times, load and
command). The page is TEMPLATE with its $names filled in; every sentence
with a figure in it is made here, from the figures. Only the standard
library is used.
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

# The function that builds the window's controls from the control table.
BUILD_CONTROLS = "renvik::frmRenvik::buildControls()"
# The pieces of the start, and the function whose inclusive count each is;
# {controls} is the number of controls built.
START_PIECES = [
    ("whole process", "PROGRAM TOTALS"),
    ("loading and linking the shared libraries", "_dl_start "),
    ("static initialisation", "_dl_init "),
    ("QApplication (xcb platform plugin, input context)", "QApplication::QApplication("),
    ("`PrepareApplication` (the Fusion-based style)", "renvik::PrepareApplication("),
    ("building the {controls} controls", BUILD_CONTROLS),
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


def calc_reports(work, which):
    """The round's files of one build, in the order they ran."""
    return sorted(glob.glob(os.path.join(work, f"calc-{which}-*.json")),
                  key=lambda p: int(re.search(r"(\d+)\.json$", p).group(1)))


def load_calc(work, which, labels=None, rounds=None):
    """Per case, every repetition's time per press in ns, over all rounds;
    each case's label (its inputs and boxes) goes into labels, and each
    round's samples per case into rounds."""
    times = {}
    for path in calc_reports(work, which):
        this_round = {}
        with open(path, encoding="utf-8") as report:
            for run in json.load(report)["benchmarks"]:
                if run.get("run_type") != "iteration":
                    continue
                scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[run["time_unit"]]
                times.setdefault(run["run_name"], []).append(run["real_time"] * scale)
                this_round.setdefault(run["run_name"], []).append(run["real_time"] * scale)
                if labels is not None and run.get("label"):
                    labels[run["run_name"]] = run["label"]
        if rounds is not None:
            rounds.append(this_round)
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


START_CASE = "BM_Calculate/StartInputs"
BOUND_NS = 1000  # a median press on the start inputs at or below 1 µs


def ratio_text(value):
    return fixed(value, 2)


def counted(number, noun):
    """"1 round", "3 rounds"."""
    return f"{number} {noun}" if str(number) == "1" else f"{number} {noun}s"


def range_text(values, unit=""):
    return f"{min(values):.0f}–{max(values):.0f}{unit}" if len(values) > 1 else f"{values[0]:.0f}{unit}"


def calc_figures(work, run):
    labels = {}
    now_rounds, base_rounds = [], []
    now = load_calc(work, "now", labels, now_rounds)
    baseline = load_calc(work, "baseline", rounds=base_rounds)
    with open(os.path.join(work, "calc-instructions.json"), encoding="utf-8") as counts_file:
        counts = json.load(counts_file)
    header = ["case", "median per press", "instructions per press"]
    alignments = ["---", "---:", "---:"]
    if baseline:
        header = ["case", "median, baseline", "median, now", "instructions, baseline",
                  "instructions, now", "instructions, now / baseline"]
        alignments = ["---", "---:", "---:", "---:", "---:", "---:"]
    rows = []
    ir_ratios = {}
    for name, samples in now.items():
        ir_now = counts["now"].get(name)
        median_now = time_text(statistics.median(samples))
        if baseline:
            base = baseline.get(name)
            ir_base = counts.get("baseline", {}).get(name)
            ratio = "-"
            if ir_now and ir_base:
                ir_ratios[name] = ir_now / ir_base
                ratio = ratio_text(ir_ratios[name])
            rows.append([f"`{name}`", time_text(statistics.median(base)) if base else "-",
                         median_now, grouped(ir_base) if ir_base else "-",
                         grouped(ir_now) if ir_now else "-", ratio])
        else:
            rows.append([f"`{name}`", median_now, grouped(ir_now) if ir_now else "-"])
    repetitions = len(next(iter(now.values())))

    # The sentences under the table, from the start inputs' figures.
    def per_round(rounds):
        return [statistics.median(r[START_CASE]) for r in rounds if START_CASE in r]

    now_median = statistics.median(now[START_CASE])
    ir_now = counts["now"].get(START_CASE)
    lines = []
    if baseline and START_CASE in baseline:
        base_median = statistics.median(baseline[START_CASE])
        ir_base = counts["baseline"].get(START_CASE)
        if ir_now and ir_base:
            lines.append(
                f"On the start inputs a press, with the typing before it, executes "
                f"{grouped(ir_now)} instructions now and {grouped(ir_base)} at the baseline: "
                f"{ratio_text(ir_now / ir_base)} times as many.")
        lines.append(
            f"Its median time is {time_text(now_median)} now (the rounds' medians: "
            f"{', '.join(time_text(v) for v in per_round(now_rounds))}) and "
            f"{time_text(base_median)} at the baseline "
            f"({', '.join(time_text(v) for v in per_round(base_rounds))}): now takes "
            f"{ratio_text(now_median / base_median)} times the baseline's time.")
        if ir_ratios:
            lines.append(
                f"Over the {len(ir_ratios)} cases both revisions count, now executes from "
                f"{ratio_text(min(ir_ratios.values()))} to {ratio_text(max(ir_ratios.values()))} "
                "times the baseline's instructions.")
    else:
        if ir_now:
            lines.append(f"On the start inputs a press, with the typing before it, executes "
                         f"{grouped(ir_now)} instructions.")
        lines.append(f"Its median time is {time_text(now_median)} (the rounds' medians: "
                     f"{', '.join(time_text(v) for v in per_round(now_rounds))}).")
    verdict = "within" if now_median <= BOUND_NS else "over"
    rounds_now = per_round(now_rounds)
    over = sum(1 for median in rounds_now if median > BOUND_NS)
    lines.append(f"The bound is a median press at or below 1 µs on the start inputs: this run's "
                 f"median, {time_text(now_median)} in this build at the load above, is "
                 f"{verdict} it; of the {len(rounds_now)} rounds' medians, {over} "
                 f"{'was' if over == 1 else 'were'} over it.")

    # When each round ran, as Google Benchmark stamped it, and what it saw.
    round_rows = []
    for which in ("baseline", "now"):
        for number, path in enumerate(calc_reports(work, which), 1):
            with open(path, encoding="utf-8") as report:
                context = json.load(report)["context"]
            load = context.get("load_avg")
            round_rows.append([number, which, context.get("date", "-"),
                               " ".join(fixed(v, 2) for v in load) if load else "-",
                               context.get("library_build_type", "-")])
    round_rows.sort(key=lambda row: row[2])
    rounds_table = table(["round", "build", "started, as the benchmark stamped it",
                          "load average", "the library's own build, as it reports it"],
                         ["---:", "---", "---", "---", "---"], round_rows)
    return {
        "table": table(header, alignments, rows),
        "repetitions": repetitions,
        "cases": calc_cases(labels),
        "summary": " ".join(lines),
        "rounds_table": rounds_table,
    }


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
    ratios = {}
    for ratio in start["ratios"]:
        label = f"{ratio['of']} / {ratio['to']}"
        ratios[(ratio["of"], ratio["to"])] = ratio
        rows.append([f"{label}: time"] + [fixed(ratio["time"][k], 2) for k in ("min", "median", "max")])
        rows.append([f"{label}: peak RSS"] +
                    [fixed(ratio["peak_rss"][k], 2) for k in ("min", "median", "max")])
    runs_table = table([f"{counted(start['runs'], 'run')} each", "min", "median", "max"],
                       ["---", "---:", "---:", "---:"], rows)

    programs = start["programs"]
    groups = list(programs[0]["resident_mib"].keys())
    resident_rows = [[group] + [fixed(p["resident_mib"][group], 1) for p in programs]
                     for group in groups]
    resident_rows.append(["total"] + [fixed(sum(p["resident_mib"].values()), 1) for p in programs])
    resident_table = table(["resident at the first frame (MiB)"] + [p["name"] for p in programs],
                           ["---"] + ["---:"] * len(programs), resident_rows)

    lines = []
    to_label = ratios.get(("renvik", "label"))
    to_bare = ratios.get(("renvik", "bare"))
    if to_label:
        lines.append(
            f"In this run Renvik took {ratio_text(to_label['time']['median'])} times as long as "
            f"the label window to reach its first frame (the median of the per-round ratios; "
            f"they ranged from {ratio_text(to_label['time']['min'])} to "
            f"{ratio_text(to_label['time']['max'])}), with "
            f"{ratio_text(to_label['peak_rss']['median'])} times its peak RSS.")
    if to_bare:
        lines.append(
            f"Against the bare window the ratios are {ratio_text(to_bare['time']['median'])} "
            f"for the time and {ratio_text(to_bare['peak_rss']['median'])} for the peak RSS.")
    by_name = {p["name"]: p for p in programs}
    if "renvik" in by_name:
        ms = by_name["renvik"]["milliseconds_summary"]
        mib = by_name["renvik"]["peak_mib_summary"]
        lines.append(
            f"Renvik's own start took from {fixed(ms['min'], 1)} to {fixed(ms['max'], 1)} ms "
            f"(median {fixed(ms['median'], 1)} ms) and its peak RSS ranged from "
            f"{fixed(mib['min'], 1)} to {fixed(mib['max'], 1)} MiB.")
    return {
        "table": runs_table,
        "resident_table": resident_table,
        "runs": start["runs"],
        "warm_up": start["warm_up"],
        "summary": " ".join(lines),
        "time_ratio": to_label["time"]["median"] if to_label else None,
        "rss_ratio": to_label["peak_rss"]["median"] if to_label else None,
    }


def hyperfine_figures(work):
    """Paired per-round ratios of whole-process times, from one hyperfine file per round."""
    rounds = []
    for path in sorted(glob.glob(os.path.join(work, "hyperfine-*.json")),
                       key=lambda p: int(re.search(r"(\d+)\.json$", p).group(1))):
        with open(path, encoding="utf-8") as report:
            rounds.append({os.path.basename(r["command"].split()[0]): r["times"][0] * 1000
                           for r in json.load(report)["results"]})
    if not rounds:
        return {"table": "hyperfine was not run.", "rounds": 0, "summary": ""}
    names = list(rounds[0].keys())
    rows = []
    for name in names:
        values = [r[name] for r in rounds]
        rows.append([f"`{name}`", fixed(min(values), 1) + " ms",
                     fixed(statistics.median(values), 1) + " ms", fixed(max(values), 1) + " ms"])
    yardstick = names[0]
    summary = ""
    for name in names[1:]:
        ratios = [r[name] / r[yardstick] for r in rounds]
        rows.append([f"`{name}` / `{yardstick}`", fixed(min(ratios), 2),
                     fixed(statistics.median(ratios), 2), fixed(max(ratios), 2)])
        summary = (f"Timed as whole processes, `{name}` took {ratio_text(statistics.median(ratios))} "
                   f"times as long as `{yardstick}` (median of the per-round ratios; from "
                   f"{ratio_text(min(ratios))} to {ratio_text(max(ratios))}).")
    return {"table": table([counted(len(rounds), "round"), "min", "median", "max"],
                           ["---", "---:", "---:", "---:"], rows),
            "rounds": len(rounds), "summary": summary}


def inclusive_count(profile, function):
    for line in profile:
        match = re.match(r"^\s*([0-9,]+)\s+\(", line)
        if match and function in line:
            return match.group(1)
    return "-"


def calls_made(profile_path, caller):
    """How often the function caller called each function, by name, from
    callgrind's own profile: callgrind_annotate's tables give costs, not calls.
    The profile names a function as "(id) name" the first time and "(id)"
    after that."""
    names, calls = {}, {}
    current = callee = None
    with open(profile_path, encoding="utf-8", errors="replace") as profile:
        for line in profile:
            match = re.match(r"(c?fn)=(?:\((\d+)\))? ?(.*)$", line.rstrip("\n"))
            if match:
                kind, ident, name = match.groups()
                key = ident or name
                if name:
                    names[key] = name
                if kind == "fn":
                    current = names.get(key)
                else:
                    callee = names.get(key)
            elif line.startswith("calls=") and callee is not None:
                if current == caller:
                    calls[callee] = calls.get(callee, 0) + int(line[len("calls="):].split()[0])
                callee = None
    return calls


def controls_built(work):
    """The controls the window built at its start, and their kinds, as
    callgrind counted the calls: each control gets its accessible name once,
    and each kind is a Qt widget class whose constructor, which takes the
    parent, built some of them (the window's own classes build on those)."""
    path = os.path.join(work, "renvik_start.cg")
    calls = calls_made(path, BUILD_CONTROLS)
    controls = sum(count for name, count in calls.items()
                   if name.startswith("QWidget::setAccessibleName("))
    kinds = {match.group(1) for match in
             (re.match(r"(Q\w+)::\1\(.*QWidget\*", name) for name in calls) if match}
    if not controls or not kinds:
        sys.exit(f"{path}: {BUILD_CONTROLS} named no controls or constructed no Qt widgets; "
                 "the page counts the controls from those calls")
    return controls, len(kinds)


def start_instructions(work, controls):
    profiles = {}
    for program in START_PROGRAMS:
        path = os.path.join(work, f"{program}.ir")
        with open(path, encoding="utf-8", errors="replace") as annotated:
            profiles[program] = annotated.readlines()
    rows = [[label.format(controls=controls)] +
            [inclusive_count(profiles[p], function) for p in START_PROGRAMS]
            for label, function in START_PIECES]

    def total(program):
        count = inclusive_count(profiles[program], "PROGRAM TOTALS")
        return int(count.replace(",", "")) if count != "-" else None

    renvik, label, bare = (total(p) for p in START_PROGRAMS)
    summary, ratio = "", None
    if renvik and label and bare:
        ratio = renvik / label
        extra = renvik - bare
        summary = (
            f"Up to its first frame Renvik executes {millions(renvik)} million instructions, "
            f"the label window {millions(label)} million and the bare window {millions(bare)} "
            f"million: Renvik {ratio_text(ratio)} times the label window's. Of the "
            f"{millions(extra)} million that Renvik executes beyond the bare window, the label "
            f"window, which shows one text, already executes {millions(label - bare)} million "
            f"({(label - bare) / extra * 100:.0f} %).")
    return table(["piece", "renvik", "label", "bare"], ["---", "---:", "---:", "---:"], rows), \
        summary, ratio


def count_spread(work):
    """How far the second count of each press and each start is from the first."""
    def load(name):
        with open(os.path.join(work, name), encoding="utf-8") as counts_file:
            return json.load(counts_file)
    first, again = load("calc-instructions.json"), load("calc-instructions-again.json")
    press = [abs(again[build][case] - count) / count
             for build, cases in first.items() for case, count in cases.items()
             if count and again.get(build, {}).get(case)]
    same = sum(1 for d in press if d == 0)
    start = []
    for program in START_PROGRAMS:
        counts = []
        for suffix in ("", ".again"):
            with open(os.path.join(work, f"{program}{suffix}.ir"), encoding="utf-8",
                      errors="replace") as annotated:
                counts.append(int(inclusive_count(annotated, "PROGRAM TOTALS").replace(",", "")))
        start.append(abs(counts[1] - counts[0]) / counts[0])
    return (f"In this run callgrind counted every press and every start twice: the two counts "
            f"of a press were the same in {same} of {len(press)} cases and at most "
            f"{max(press) * 100:.1f} % apart, those of a start at most "
            f"{max(start) * 100:.2f} % apart; the tables give the first count.")


def millions(count):
    return fixed(count / 1e6, 1)


def read_tsv(path):
    with open(path, encoding="utf-8") as tsv:
        return [line.rstrip("\n").split("\t") for line in tsv if line.strip()]


def cpu_list(text):
    """The cores of a taskset list such as "12-14" or "1,3,5-6"."""
    cores = []
    for part in filter(None, text.split(",")):
        first, _, last = part.partition("-")
        cores += range(int(first), int(last or first) + 1)
    return cores


def provenance(work):
    run = dict(row + [""] * (2 - len(row)) for row in read_tsv(os.path.join(work, "run.tsv")))
    groups = read_tsv(os.path.join(work, "groups.tsv"))
    names = {
        "calc_time": "the computation's times",
        "calc_instructions": "the computation's instruction counts",
        "start_runner": "starts to the first frame, peak RSS",
        "hyperfine": "whole-process starts",
        "start_instructions": "the start's instruction counts",
    }
    rows = []
    loads = []  # the one-minute figures
    for name, started, ended, before, after, command, note in groups:
        loads += [float(before.split()[0]), float(after.split()[0])]
        rows.append([names.get(name, name), f"{started} – {ended[11:]}", before, after,
                     note, f"`{command}`"])
    groups_table = table(["measurement", "UTC", "load average before", "after", "runs",
                          "command"], ["---", "---", "---", "---", "---", "---"], rows)

    busy = dict(zip(*[iter(run.get("busy_before", "").split())] * 2))
    cpus = run.get("cpus", "")
    if cpus:
        pinned = ", ".join(f"{busy.get(f'cpu{core}', '?')} %" for core in cpu_list(cpus))
        cores = (f"Every measured program, and the X server, ran on cores {cpus} "
                 f"(`taskset -c {cpus}`). That keeps them on those cores, not other work off "
                 f"them: over the five seconds before the run the cores were {pinned} busy")
    else:
        cores = ("The programs were not pinned to cores (`RENVIK_PERF_CPUS` was not set); "
                 "over the five seconds before the run")
    values = [int(v) for v in busy.values()]
    if values:
        cores += (f", and all {len(values)} logical CPUs from {min(values)} % to "
                  f"{max(values)} % busy.")
    else:
        cores += "."
    top = max(loads) if loads else 0
    load_text = (f"The one-minute load average ran from {min(loads):.2f} to {top:.2f} during "
                 f"the measurements, on {os.cpu_count()} logical CPUs." if loads else "")
    if run.get("note"):
        load_text += f" {run['note'].rstrip('.')}."
    baseline = run.get("baseline", "")
    revision = run.get("revision", "unknown")
    state = run.get("revision_state", "")
    revision_text = (f"revision `{revision[:12]}`" +
                     (" with uncommitted changes" if state != "clean" else ""))
    if baseline:
        revision_text += (f", against the baseline `{baseline}` "
                          f"(`{run.get('baseline_revision', '')[:12]}`)")
    how_again = (
        f"Check out `{revision[:12]}` and run, as root (the script installs what it lacks "
        f"from apt), from the top of the tree:\n\n"
        f"```sh\n{run.get('command', 'bash tools/performance.sh')}\n```\n\n"
        f"That is {counted(run.get('calc_rounds'), 'round')} of the computation's benchmark, "
        f"each with `--benchmark_repetitions={run.get('calc_repetitions')}` and "
        f"`--benchmark_min_time={run.get('calc_min_time')}`, "
        f"{counted(run.get('start_runs'), 'counted start')} of each program after "
        f"{counted(run.get('warm_up'), 'warm-up round')}, "
        + (f"the baseline `{baseline}` built with the preset perf-calc, " if baseline else
           "no baseline, ")
        + (f"and every measured program pinned with `taskset -c {cpus}`." if cpus else
           "and no pinning.")
        + " Choose cores that are idle then (`top`, then `1`), or leave `RENVIK_PERF_CPUS` "
        "unset; `CMAKE_BUILD_PARALLEL_LEVEL` sets only the builds' jobs. The instruction "
        "counts should come out nearly the same on the same compiler and libraries; the "
        "times, and less so their ratios, follow the machine and its load.")
    return {"run": run, "groups_table": groups_table, "cores": cores, "load_text": load_text,
            "revision_text": revision_text, "how_again": how_again, "top_load": top}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    work, template_path, output = sys.argv[1:]
    made = provenance(work)
    run = made["run"]
    calc = calc_figures(work, run)
    start = start_figures(work)
    hyperfine = hyperfine_figures(work)
    controls, kinds = controls_built(work)
    instructions_table, instructions_summary, ir_ratio = start_instructions(work, controls)
    machine = table(["", ""], ["---", "---"], [
        ["CPU", cpu_name()],
        ["logical CPUs", os.cpu_count()],
        ["system", f"Debian {command_output('cat', '/etc/debian_version')}, "
                   f"Linux {platform.release()}"],
        ["compiler", command_output("g++", "--version").splitlines()[0]],
        ["Qt", package_version("libqt6widgets6")],
        ["Google Benchmark", package_version("libbenchmark-dev")],
        ["valgrind", package_version("valgrind")],
        ["hyperfine", package_version("hyperfine")],
        ["X server", f"Xvfb {package_version('xvfb')}, 1280x1024x24, Qt platform xcb"],
        ["build", "the presets perf and perf-calc: RelWithDebInfo (`-O2 -g`)"],
        ["cores", run.get("cpus") or "not pinned"],
    ])
    closing = []
    if start["time_ratio"] is not None:
        closing.append(
            f"Against the label window Renvik took {ratio_text(start['time_ratio'])} times as "
            f"long to its first frame in this run, with {ratio_text(start['rss_ratio'])} times "
            "its peak RSS (the medians above)")
    if ir_ratio is not None:
        closing.append(f"and it executes {ratio_text(ir_ratio)} times its instructions")
    closing_text = (", ".join(closing) + f": the Qt code of {controls} widgets of {kinds} kinds, "
                    "three font faces where the label has one, and the drawing.") if closing else ""
    baseline = run.get("baseline", "")
    with open(template_path, encoding="utf-8") as template_file:
        template = string.Template(template_file.read())
    page = template.substitute(
        generated=datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
        revision=made["revision_text"],
        machine_table=machine,
        groups_table=made["groups_table"],
        cores=made["cores"],
        load=made["load_text"],
        how_again=made["how_again"],
        calc_table=calc["table"],
        calc_cases=calc["cases"],
        calc_repetitions=calc["repetitions"],
        calc_rounds=counted(run.get("calc_rounds", "?"), "round"),
        calc_repetitions_each=run.get("calc_repetitions", "?"),
        calc_min_time=run.get("calc_min_time", "?"),
        calc_rounds_table=calc["rounds_table"],
        calc_summary=calc["summary"],
        calc_baseline=(f"The baseline is the computation at revision `{baseline}`, built the same "
                       "way and timed in turn with it, round for round." if baseline else
                       "No baseline revision was timed beside it this time."),
        start_runs=counted(start["runs"], "counted round"),
        start_warm_up=counted(start["warm_up"], "round"),
        start_table=start["table"],
        start_summary=start["summary"],
        resident_table=start["resident_table"],
        hyperfine_table=hyperfine["table"],
        hyperfine_rounds=counted(hyperfine["rounds"], "round"),
        hyperfine_summary=hyperfine["summary"],
        start_instructions_table=instructions_table,
        start_instructions_summary=instructions_summary,
        count_spread=count_spread(work),
        closing=closing_text,
        controls=controls,
    )
    with open(output, "w", encoding="utf-8") as page_file:
        page_file.write(page)


if __name__ == "__main__":
    main()
