#!/usr/bin/python3
"""Pictures of a balancing run: percentile bands per configuration and milestone distributions.

    tools/plot-balance.py balance-out            # reads balance-out/balance.json
    open balance-out/report.html

Writes one PNG per timeline value (the 10th to 90th percentile band and the median of every
configuration over time), one PNG of the milestone times (each run a dot, the median a bar) and
report.html, which shows them with the milestone table, the share of games that stall, the
differences from the baseline in plain words ("player level 20 comes 3.5 min sooner, 95 % interval
2.1 to 4.8") and the same differences in figures.
"""
import html
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def configs_in_order(summary):
    """(name, figures) of every configuration, the baseline first, as the run named them."""
    named = summary["settings"]["configs"]
    return [(n, summary["configs"][n]) for n in named if n in summary["configs"]] + \
        [(n, c) for n, c in summary["configs"].items() if n not in named]


def minutes(seconds):
    return None if seconds is None else seconds / 60


def plot_metric(summary, metric, folder):
    fig, ax = plt.subplots(figsize=(7, 4))
    for name, config in configs_in_order(summary):
        tl = config["timeline"]
        t = [x / 60 for x in tl["time"]]
        band = tl[metric]
        rows = [(a, lo, mid, hi) for a, lo, mid, hi in zip(t, band["p10"], band["p50"], band["p90"])
                if lo is not None and mid is not None and hi is not None]
        if not rows:
            continue
        a, lo, mid, hi = zip(*rows)
        line, = ax.plot(a, mid, label=f"{name} (median)")
        ax.fill_between(a, lo, hi, alpha=0.25, color=line.get_color(), label=f"{name} 10-90 %")
    ax.set_xlabel("minutes of play")
    ax.set_ylabel(metric.replace("_", " "))
    if metric in ("coins", "coins_per_second"):
        ax.set_yscale("symlog")
    ax.grid(alpha=0.3)
    if ax.get_legend_handles_labels()[0]:
        ax.legend(fontsize=7)
    else:
        ax.text(0.5, 0.5, "the game does not show this", transform=ax.transAxes, ha="center", color="gray")
    path = os.path.join(folder, f"timeline-{metric}.png")
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)
    return os.path.basename(path)


def plot_milestones(summary, folder):
    configs = list(configs_in_order(summary))
    names = [m for m in (configs[0][1]["milestones"] if configs else {})]
    fig, ax = plt.subplots(figsize=(8, 0.6 * max(len(names), 1) * max(len(configs), 1) + 1.5))
    y = 0
    ticks, labels = [], []
    for m in names:
        for ci, (cname, config) in enumerate(configs):
            ms = config["milestones"][m]
            times = [minutes(r["time"]) for r in ms["times"] if r["time"] is not None]
            ax.scatter(times, [y] * len(times), s=8, alpha=0.5, color=f"C{ci}")
            if ms["p50"] is not None:
                ax.plot([minutes(ms["p50"])] * 2, [y - 0.3, y + 0.3], color=f"C{ci}", linewidth=2.5)
            ticks.append(y)
            labels.append(f"{m} - {cname} ({ms['reached']}/{ms['runs']})")
            y += 1
        y += 0.5
    ax.set_yticks(ticks)
    ax.set_yticklabels(labels, fontsize=7)
    ax.set_xlabel("minutes of play to reach (runs that never did are left out; see the counts)")
    ax.grid(alpha=0.3, axis="x")
    fig.tight_layout()
    path = os.path.join(folder, "milestones.png")
    fig.savefig(path, dpi=110)
    plt.close(fig)
    return os.path.basename(path)


def cell(v, scale=1.0):
    return "not reached" if v is None else f"{v / scale:,.1f}"


def quantity_words(name):
    """A milestone or timeline value as a designer says it: "player level 20", "coins per second"."""
    if name == "first_prestige":
        return "the first prestige"
    return name.replace("_", " ")


def amount(v):
    """A final value in short: 1234 -> "1,234", 2.5e6 -> "2.5 M"."""
    a = abs(v)
    for limit, suffix in ((1e12, " T"), (1e9, " B"), (1e6, " M"), (1e3, " K")):
        if a >= limit:
            return f"{a / limit:,.1f}{suffix}"
    return f"{a:,.1f}" if a % 1 else f"{a:,.0f}"


def minutes_apart(seconds):
    return f"{abs(seconds) / 60:.1f}"


def plain_words(c):
    """One comparison of medians in a sentence a designer acts on, e.g. "player level 20 comes
    3.5 min sooner, 95 % interval 2.1 to 4.8". Milestone times are in seconds; a median that is
    None never got there (more than half the games did not reach the milestone)."""
    what = quantity_words(c["quantity"])
    base, mine, diff, lo, hi = c["median_baseline"], c["median"], c["difference"], c["ci_low"], c["ci_high"]
    if c["kind"] == "milestone":
        if base is None and mine is None:
            return f"{what}: the median game reaches it in neither"
        if mine is None:
            return f"{what}: the median game no longer reaches it (the baseline's at {base / 60:.1f} min)"
        if base is None:
            return f"{what} is now reached, in {mine / 60:.1f} min by the median game (the baseline's never got there)"
        unit, sooner, later = " min", "sooner", "later"
        head = (f"{what} comes at the same time" if diff == 0 else
                f"{what} comes {abs(diff) / 60:.1f} min {sooner if diff < 0 else later}")
        fmt = minutes_apart
    else:
        if base is None or mine is None or diff is None:
            return f"{what} at the end: not shown by the game"
        sooner, later, unit = "lower", "higher", ""
        share = f" ({diff / base * 100:+.0f} %)" if base else ""
        head = (f"{what} at the end: the same ({amount(base)})" if diff == 0 else
                f"{what} at the end: {amount(diff)} {later if diff > 0 else sooner}{share}, "
                f"{amount(mine)} against {amount(base)}")
        fmt = amount
    if lo is None or hi is None:
        return f"{head}; no interval (too few games got there)"
    if lo == hi == 0:
        return f"{head}, in every resample"
    if lo >= 0 or hi <= 0:
        # The whole interval on one side: said in the head's direction, nearest end first; an end
        # at 0 leaves room for no difference at all.
        near, far = (lo, hi) if lo >= 0 else (hi, lo)
        words = f"{head}, 95 % interval {fmt(near)} to {fmt(far)}{unit}"
        if near == 0:
            words += f" {later if lo >= 0 else sooner}: perhaps no difference"
        return words
    return (f"{head}, 95 % interval {fmt(lo)}{unit} {sooner} to {fmt(hi)}{unit} {later}: "
            f"no clear difference")


def report(summary, metric_pngs, milestone_png, folder):
    s = summary["settings"]
    out = ["<!doctype html><meta charset='utf-8'><title>Mergeworks balance</title>",
           "<style>body{font-family:sans-serif;margin:2em}img{max-width:48%;margin:.5%}"
           "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccc;padding:3px 8px;"
           "text-align:right}th{background:#eee}.sig{background:#ffe9a8}.words td,.words th{text-align:left}</style>",
           f"<h1>Balance: {html.escape(s['policy'])} policy, {s['hours']} h per game</h1>",
           "<p>Configurations (the first is the baseline): " +
           ", ".join(f"<b>{html.escape(c)}</b> ({summary['configs'][c]['runs']} games)" for c in s["configs"]) +
           "</p><h2>Milestones (minutes of play)</h2><table><tr><th>milestone</th><th>configuration</th>"
           "<th>reached</th><th>p10</th><th>median</th><th>p90</th></tr>"]
    for cname, config in configs_in_order(summary):
        for m, ms in config["milestones"].items():
            out.append(f"<tr><td>{m}</td><td>{html.escape(cname)}</td><td>{ms['reached']}/{ms['runs']}</td>"
                       f"<td>{cell(ms['p10'], 60)}</td><td>{cell(ms['p50'], 60)}</td><td>{cell(ms['p90'], 60)}</td></tr>")
    out.append("</table>")
    out.append("<h2>Games that stall</h2><p>A game stalls when the policy went a minute or more without "
               "anything moving on (it notes what it saw; see <code>mergeworks-sim bot</code>).</p>"
               "<table><tr><th>configuration</th><th>games that stall</th></tr>")
    for cname, config in configs_in_order(summary):
        stalled, runs = config.get("stalled"), config["runs"]
        share = "not counted" if stalled is None else f"{stalled} of {runs} ({stalled / max(runs, 1) * 100:.0f} %)"
        out.append(f"<tr><td>{html.escape(cname)}</td><td>{share}</td></tr>")
    out.append("</table>")
    if summary["comparisons"]:
        out.append("<h2>What changes against the baseline, in plain words</h2>"
                   "<p>Differences of the medians; the interval is where the difference lies 95 times in "
                   "100 (bootstrap).</p><table class='words'><tr><th>configuration</th><th>against "
                   f"{html.escape(s['configs'][0])}</th></tr>")
        for c in summary["comparisons"]:
            lo, hi = c["ci_low"], c["ci_high"]
            sig = lo is not None and hi is not None and (lo > 0 or hi < 0)
            out.append(f"<tr class='{'sig' if sig else ''}'><td>{html.escape(c['config'])}</td>"
                       f"<td>{html.escape(plain_words(c))}</td></tr>")
        out.append("</table>")
    if summary["comparisons"]:
        out.append("<h2>Against the baseline: difference of medians, 95 % bootstrap interval</h2>"
                   "<p>Highlighted rows: the interval leaves out 0. Milestones in minutes; final values at the end of "
                   "the game.</p><table><tr><th>configuration</th><th>quantity</th><th>baseline</th>"
                   "<th>this one</th><th>difference</th><th>interval</th></tr>")
        for c in summary["comparisons"]:
            scale = 60 if c["kind"] == "milestone" else 1
            lo, hi = c["ci_low"], c["ci_high"]
            sig = lo is not None and hi is not None and (lo > 0 or hi < 0)
            out.append(f"<tr class='{'sig' if sig else ''}'><td>{html.escape(c['config'])}</td>"
                       f"<td>{c['kind']}: {c['quantity']}</td><td>{cell(c['median_baseline'], scale)}</td>"
                       f"<td>{cell(c['median'], scale)}</td><td>{cell(c['difference'], scale)}</td>"
                       f"<td>{cell(lo, scale)} .. {cell(hi, scale)}</td></tr>")
        out.append("</table>")
    out.append(f"<h2>Milestone distributions</h2><img src='{milestone_png}' style='max-width:90%'>")
    out.append("<h2>Timelines: median and 10-90 % band</h2>")
    out.extend(f"<img src='{p}'>" for p in metric_pngs)
    with open(os.path.join(folder, "report.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: plot-balance.py FOLDER   (the --out folder of mergeworks-sim balance)")
    folder = sys.argv[1]
    with open(os.path.join(folder, "balance.json"), encoding="utf-8") as f:
        summary = json.load(f)
    pngs = [plot_metric(summary, m, folder) for m in summary["metrics"]]
    report(summary, pngs, plot_milestones(summary, folder), folder)
    print(f"plot-balance: {len(pngs) + 1} pictures and report.html in {folder}")


if __name__ == "__main__":
    main()
