#!/usr/bin/python3
"""The milestone table of balance runs in Markdown, one column group per run, for the docs.

    tools/milestone-table.py "greedy, videos"=out-greedy-videos "greedy, no videos"=out-greedy ...

Each argument is LABEL=FOLDER, the --out folder of a `mergeworks-sim balance` run of one
configuration. Prints, per milestone, the median minutes (10th to 90th percentile) and how many
games got there, then the games that stalled.
"""
import json
import os
import sys


def minutes(v, hours=None):
    """Minutes of play; a milestone not reached is "—", or past the end ("60+") in a spread."""
    if v is None:
        return "—" if hours is None else f"{hours * 60:.0f}+"
    return f"{v / 60:.0f}"


def main():
    columns = []
    for arg in sys.argv[1:]:
        label, sep, folder = arg.partition("=")
        if not sep:
            sys.exit("usage: milestone-table.py LABEL=FOLDER ...")
        with open(os.path.join(folder, "balance.json"), encoding="utf-8") as f:
            summary = json.load(f)
        name = summary["settings"]["configs"][0]
        columns.append((label, summary["configs"][name], summary["settings"]["hours"]))
    if not columns:
        sys.exit("usage: milestone-table.py LABEL=FOLDER ...")
    print("| milestone | " + " | ".join(label for label, _, _ in columns) + " |")
    print("|---|" + "---|" * len(columns))
    for m in columns[0][1]["milestones"]:
        cells = []
        for _, c, hours in columns:
            ms = c["milestones"][m]
            spread = f" ({minutes(ms['p10'], hours)}–{minutes(ms['p90'], hours)})" if ms["p50"] is not None else ""
            cells.append(f"{minutes(ms['p50'])}{spread}, {ms['reached']}/{ms['runs']}")
        print(f"| {m.replace('_', ' ')} | " + " | ".join(cells) + " |")
    print("| games that stall | " +
          " | ".join(f"{c.get('stalled', 0)}/{c['runs']}" for _, c, _ in columns) + " |")


if __name__ == "__main__":
    main()
