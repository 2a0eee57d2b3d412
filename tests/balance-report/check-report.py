#!/usr/bin/python3
"""The balancing report a designer acts on: its plain-words sentences for a table of comparisons,
and the whole page for a fixture of known runs merged by the simulator.

    check-report.py MERGEWORKS_SIM PLOT_BALANCE_PY

Exit status 77 (skipped) when matplotlib is missing.
"""
import html
import importlib.machinery
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

if importlib.util.find_spec("matplotlib") is None:
    print("balance_report: skipped: matplotlib is missing (Debian's python3-matplotlib; tools/setup.sh installs it)")
    sys.exit(77)

SIM, PLOT = (os.path.abspath(a) for a in sys.argv[1:3])
plot = importlib.machinery.SourceFileLoader("plot_balance", PLOT).load_module()
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def milestone(name, base, mine, lo, hi):
    return {"kind": "milestone", "quantity": name, "median_baseline": base, "median": mine,
            "difference": None if base is None or mine is None else mine - base, "ci_low": lo, "ci_high": hi}


def final(name, base, mine, lo, hi):
    return {"kind": "final", "quantity": name, "median_baseline": base, "median": mine, "difference": mine - base,
            "ci_low": lo, "ci_high": hi}


# Milestone times in seconds; an interval is of (this one - baseline).
SENTENCES = [
    (milestone("player_level_20", 1200, 990, -288, -126),
     "player level 20 comes 3.5 min sooner, 95 % interval 2.1 to 4.8 min"),
    (milestone("weapon_level_10", 600, 720, 30, 300), "weapon level 10 comes 2.0 min later, 95 % interval 0.5 to 5.0 min"),
    (milestone("first_prestige", 900, 870, -120, 60),
     "the first prestige comes 0.5 min sooner, 95 % interval 2.0 min sooner to 1.0 min later: no clear difference"),
    (milestone("player_level_10", 300, 240, -120, 0),
     "player level 10 comes 1.0 min sooner, 95 % interval 0.0 to 2.0 min sooner: perhaps no difference"),
    (milestone("player_level_10", 300, 300, 0, 0), "player level 10 comes at the same time, in every resample"),
    (milestone("player_level_30", 3000, None, None, None),
     "player level 30: the median game no longer reaches it (the baseline's at 50.0 min)"),
    (milestone("player_level_30", None, 3000, None, None),
     "player level 30 is now reached, in 50.0 min by the median game (the baseline's never got there)"),
    (milestone("weapon_level_30", None, None, None, None), "weapon level 30: the median game reaches it in neither"),
    (final("coins_per_second", 2e6, 2.5e6, 1e5, 9e5),
     "coins per second at the end: 500.0 K higher (+25 %), 2.5 M against 2.0 M, 95 % interval 100.0 K to 900.0 K"),
    (final("videos", 80, 70, -14, 3), "videos at the end: 10 lower (-12 %), 70 against 80, "
                                      "95 % interval 14 lower to 3 higher: no clear difference"),
]


def check_sentences():
    for comparison, expected in SENTENCES:
        said = plot.plain_words(comparison)
        check(said == expected, f"{comparison['quantity']}: said {said!r}, expected {expected!r}")


def sample(t, player_level, stalls=0):
    return {"time": t, "coins": 100.0 * t, "coins_per_second": float(t), "weapon_level": 1 + t // 60,
            "player_level": player_level, "prestiges": 0, "gun_parts": 0, "tickets": None, "videos": 0,
            "panels": 0, "stalls": stalls}


def check_page():
    """Known runs: B reaches player level 20 exactly 210 s (3.5 min) before A in every game, and
    one game of B in four stalls."""
    settings = {"policy": "greedy", "options": {"think": 1.0}, "hours": 0.25, "sampleEvery": 30.0,
                "configs": ["A", "B"]}
    runs = []
    for i, reach in enumerate((600, 630, 660, 720)):
        for config, at in (("A", reach), ("B", reach - 210)):
            timeline = [sample(t, 20 if t >= at else 5, 1 if config == "B" and i == 3 and t >= 600 else 0)
                        for t in range(0, 901, 30)]
            runs.append({"config": config, "seed": i, "timeline": timeline})
    work = tempfile.mkdtemp(prefix="mw-balance-report-")
    try:
        runs_file = os.path.join(work, "runs-1-of-1.json")
        with open(runs_file, "w", encoding="utf-8") as f:
            json.dump({"format": "mergeworks-balance-runs", "settings": settings, "runs": runs}, f)
        out = os.path.join(work, "out")
        subprocess.run([SIM, "balance-merge", runs_file, "--out", out], check=True, stderr=subprocess.DEVNULL)
        subprocess.run([sys.executable, PLOT, out], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(out, "report.html"), encoding="utf-8") as f:
            page = html.unescape(f.read())
        rows = re.findall(r"<tr[^>]*><td>B</td><td>([^<]*)</td></tr>", page)
        level = [r for r in rows if r.startswith("player level 20 ")]
        check(len(level) == 1, f"one plain-words row for player level 20, not {level}")
        m = re.fullmatch(r"player level 20 comes 3\.5 min sooner, 95 % interval ([\d.]+) to ([\d.]+) min", level[0]) \
            if level else None
        check(m is not None and float(m.group(1)) <= 3.5 <= float(m.group(2)),
              f"player level 20 in plain words, its interval around 3.5 min: {level}")
        check("1 of 4 (25 %)" in page and "0 of 4 (0 %)" in page, "the share of games that stall")
        pictures = re.findall(r"<img src='([^']+)'", page)
        check("milestones.png" in pictures and "timeline-coins.png" in pictures and
              "timeline-player_level.png" in pictures, f"the page shows the curves and milestones: {pictures}")
        for p in pictures:
            check(os.path.getsize(os.path.join(out, p)) > 1000, f"{p} is a picture")
    finally:
        shutil.rmtree(work, ignore_errors=True)


check_sentences()
check_page()
if failures:
    print(f"balance_report: {len(failures)} checks failed")
    sys.exit(1)
print("balance_report: ok")
