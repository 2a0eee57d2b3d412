#!/usr/bin/python3
"""Pictures of the game's analytics, from the local service's store.

    tools/analytics-report.py ~/.local/share/mergeworks/orlo-service.sqlite --out analytics-out
    open analytics-out/index.html

Reads the events the collector kept (table analytics_events) and draws, per A/B cohort ("none"
for events sent before the configuration placed the player): the tutorial funnel (players who
reached each step), the minutes from an install's first event to each player level, the rewarded
videos asked for per placement, and the ad events by kind and result. Writes one PNG per picture
and index.html with them and their tables.
"""
import argparse
import html
import json
import os
import sqlite3
import statistics
import sys
from collections import Counter, defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

TUTORIAL_STEPS = ["01_welcome", "02_click_next", "03_on_minions_merged", "04_animation_watched"]


def load(store):
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    try:
        rows = db.execute("SELECT install, cohort, name, shape, time_ms, payload FROM analytics_events ORDER BY seq")
        events = []
        for install, cohort, name, shape, time_ms, payload in rows:
            envelope = json.loads(payload)
            events.append({"install": install, "cohort": cohort or "none", "name": name, "shape": shape,
                           "time": time_ms, "params": envelope.get("params", {}), "value": envelope.get("value")})
        return events
    except sqlite3.OperationalError as e:
        sys.exit(f"analytics-report: {store} holds no analytics store ({e})")
    finally:
        db.close()


def cohort_of_install(events):
    """An install's cohort: the last one its events named (the first events come before it is placed)."""
    cohorts = {}
    for e in events:
        if e["cohort"] != "none" or e["install"] not in cohorts:
            cohorts[e["install"]] = e["cohort"]
    return cohorts


def funnel(events, cohorts):
    reached = defaultdict(lambda: defaultdict(set))
    for e in events:
        if e["name"] == "tutorial":
            reached[cohorts[e["install"]]][e["params"].get("step_name")].add(e["install"])
    return {c: [len(steps[s]) for s in TUTORIAL_STEPS] for c, steps in reached.items()}


def level_times(events, cohorts):
    first = {}
    minutes = defaultdict(lambda: defaultdict(list))
    for e in events:
        first.setdefault(e["install"], e["time"])
        if e["name"] == "player_level_up" and isinstance(e["value"], int):
            minutes[cohorts[e["install"]]][e["value"] + 1].append((e["time"] - first[e["install"]]) / 60000)
    return {c: {lvl: statistics.median(v) for lvl, v in sorted(levels.items())} for c, levels in minutes.items()}


def placements(events, cohorts):
    asked = defaultdict(Counter)
    for e in events:
        if e["name"] == "video_ads_available" and e["params"].get("ad_type") == "rewarded":
            asked[cohorts[e["install"]]][e["params"].get("placement", "?")] += 1
    return asked


def ad_events(events, cohorts):
    counts = defaultdict(Counter)
    for e in events:
        if e["name"].startswith("video_ads_") or e["name"] in ("ad_shown_interstitial", "rewarded_shown"):
            kind = e["params"].get("ad_type", "")
            result = e["params"].get("result", "")
            label = " ".join(x for x in (kind, e["name"], result) if x)
            counts[cohorts[e["install"]]][label] += 1
    return counts


def bars(ax, groups, labels):
    width = 0.8 / max(1, len(groups))
    for i, (cohort, values) in enumerate(sorted(groups.items())):
        ax.bar([x + i * width for x in range(len(labels))], values, width, label=cohort)
    ax.set_xticks([x + 0.4 - width / 2 for x in range(len(labels))])
    ax.set_xticklabels(labels, rotation=30, ha="right")
    ax.legend(title="cohort")


def save(fig, folder, name):
    fig.tight_layout()
    path = os.path.join(folder, name)
    fig.savefig(path, dpi=100)
    plt.close(fig)
    return name


def table(header, rows):
    head = "".join(f"<th>{html.escape(str(h))}</th>" for h in header)
    body = "".join("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in row) + "</tr>" for row in rows)
    return f"<table><tr>{head}</tr>{body}</table>"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("store", help="the local service's SQLite store (orlo-service.sqlite in the data folder)")
    parser.add_argument("--out", default="analytics-out", help="folder for the pictures and index.html")
    args = parser.parse_args()
    if not os.path.exists(args.store):
        sys.exit(f"analytics-report: no such file: {args.store}")
    events = load(args.store)
    os.makedirs(args.out, exist_ok=True)
    cohorts = cohort_of_install(events)
    sections = [f"<p>{len(events)} events from {len(cohorts)} installs in {len(set(cohorts.values()))} cohorts.</p>"]

    steps = funnel(events, cohorts)
    fig, ax = plt.subplots(figsize=(7, 4))
    if steps:
        bars(ax, steps, TUTORIAL_STEPS)
    ax.set_ylabel("players who reached the step")
    ax.set_title("Tutorial funnel")
    sections.append(f'<h2>Tutorial funnel</h2><img src="{save(fig, args.out, "funnel.png")}">' +
                    table(["cohort"] + TUTORIAL_STEPS, [[c] + v for c, v in sorted(steps.items())]))

    levels = level_times(events, cohorts)
    fig, ax = plt.subplots(figsize=(7, 4))
    for cohort, by_level in sorted(levels.items()):
        ax.plot(list(by_level.keys()), list(by_level.values()), marker="o", label=cohort)
    ax.set_xlabel("player level (as players count)")
    ax.set_ylabel("minutes since the first event (median)")
    ax.set_title("Level-up times")
    if levels:
        ax.legend(title="cohort")
    sections.append(f'<h2>Level-up times</h2><img src="{save(fig, args.out, "levels.png")}">' +
                    table(["cohort", "level", "median minutes"],
                          [[c, lvl, f"{m:.1f}"] for c, by in sorted(levels.items()) for lvl, m in by.items()]))

    for title, name, data in (("Rewarded videos per placement", "placements.png", placements(events, cohorts)),
                              ("Ad events", "ads.png", ad_events(events, cohorts))):
        labels = sorted({label for counts in data.values() for label in counts})
        fig, ax = plt.subplots(figsize=(8, 4.5))
        if labels:
            bars(ax, {c: [counts[label] for label in labels] for c, counts in data.items()}, labels)
        ax.set_ylabel("events")
        ax.set_title(title)
        sections.append(f'<h2>{html.escape(title)}</h2><img src="{save(fig, args.out, name)}">' +
                        table(["cohort"] + labels, [[c] + [counts[label] for label in labels]
                                                    for c, counts in sorted(data.items())]))

    page = ("<!doctype html><meta charset='utf-8'><title>Mergeworks analytics</title>"
            "<style>body{font-family:sans-serif;margin:2em}img{max-width:100%}table{border-collapse:collapse}"
            "td,th{border:1px solid #ccc;padding:2px 8px}</style><h1>Mergeworks analytics</h1>" + "".join(sections))
    with open(os.path.join(args.out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    print(os.path.join(args.out, "index.html"))


if __name__ == "__main__":
    main()
