#!/usr/bin/env bash
# check-report.sh SIM REPO: plays first-minutes.jsonl (the tutorial, a level-up for a video, an
# interstitial) on the headless host with its local service, then draws the report from the
# service's store and checks the funnel and the ad events it shows.
set -euo pipefail
sim="$1"
repo="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$sim" run --seed 3 --simulate-ads --date 2026-01-02T03:04:05Z --data-dir "$work/data" "$here/first-minutes.jsonl" >"$work/dumps.jsonl"
/usr/bin/python3 "$repo/tools/analytics-report.py" "$work/data/orlo-service.sqlite" --out "$work/report" >/dev/null
for picture in funnel.png levels.png placements.png ads.png; do
  [ -s "$work/report/$picture" ] || { echo "no $picture" >&2; exit 1; }
done
/usr/bin/python3 - "$work/report/index.html" <<'PY'
import re, sys
page = open(sys.argv[1], encoding="utf-8").read()
# The funnel's table: one player, who reached each of the four steps.
funnel = re.search(r"<h2>Tutorial funnel</h2>.*?</table>", page, re.S).group(0)
rows = re.findall(r"<tr><td>[^<]+</td>((?:<td>\d+</td>){4})</tr>", funnel)
assert rows == ["<td>1</td>" * 4], funnel
for label in ("interstitial video_ads_watch watched", "rewarded video_ads_watch watched", "ad_shown_interstitial"):
    assert label in page, label
print("analytics report: the funnel and the ad events are drawn")
PY
