#!/usr/bin/env python3
"""Turns a `hexfall --bots-only --report FILE.csv` report into a PNG: the win rate of each bot
difficulty over the matches played (running, with its 95 % Wilson band), and how long the
matches last.

Needs matplotlib: apt-get install python3-matplotlib

    tools/balance_chart.py /tmp/balance.csv docs/balance.png
"""

import argparse
import csv
import math
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

DIFFICULTIES = ("Easy", "Normal", "Hard")
COLOURS = {"Easy": "#4caf50", "Normal": "#2196f3", "Hard": "#e53935"}
Z = 1.959963984540054


def wilson(wins, attempts):
    if attempts == 0:
        return 0.0, 1.0
    p = wins / attempts
    denominator = 1 + Z * Z / attempts
    centre = (p + Z * Z / (2 * attempts)) / denominator
    half = Z * math.sqrt(p * (1 - p) / attempts + Z * Z / (4 * attempts * attempts)) / denominator
    return max(0.0, centre - half), min(1.0, centre + half)


def read_matches(path):
    """{match number: rows of that match}, each row a dict of the CSV's columns."""
    matches = defaultdict(list)
    with open(path, newline="") as report:
        for row in csv.DictReader(report):
            matches[int(row["match"])].append(row)
    return dict(sorted(matches.items()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("report", help="the CSV written by --report")
    parser.add_argument("chart", help="the PNG to write")
    args = parser.parse_args()

    matches = read_matches(args.report)
    if not matches:
        sys.exit(f"balance_chart: {args.report}: no matches")
    seeds = sorted({row["seed"] for rows in matches.values() for row in rows})

    numbers, rates, bands = [], {d: [] for d in DIFFICULTIES}, {d: [] for d in DIFFICULTIES}
    wins = dict.fromkeys(DIFFICULTIES, 0)
    attempts = dict.fromkeys(DIFFICULTIES, 0)
    lengths = []
    for number, rows in matches.items():
        winner = next(row for row in rows if row["place"] == "1")
        wins[winner["difficulty"]] += 1
        for difficulty in {row["difficulty"] for row in rows}:
            attempts[difficulty] += 1
        lengths.append(max(float(row["time"]) for row in rows))
        numbers.append(number)
        for difficulty in DIFFICULTIES:
            n = attempts[difficulty]
            rates[difficulty].append(wins[difficulty] / n if n else 0.0)
            bands[difficulty].append(wilson(wins[difficulty], n))
    bots = len(next(iter(matches.values())))
    mix = {d: sum(row["difficulty"] == d for row in next(iter(matches.values()))) for d in DIFFICULTIES}

    figure, (left, right) = plt.subplots(1, 2, figsize=(12, 4.8), dpi=100)
    for difficulty in DIFFICULTIES:
        low = [band[0] * 100 for band in bands[difficulty]]
        high = [band[1] * 100 for band in bands[difficulty]]
        left.fill_between(numbers, low, high, color=COLOURS[difficulty], alpha=0.18, linewidth=0)
        final = rates[difficulty][-1] * 100
        left.plot(numbers, [r * 100 for r in rates[difficulty]], color=COLOURS[difficulty],
                  label=f"{difficulty} ({mix[difficulty]} of {bots} bots): {final:.1f} %")
        left.axhline(mix[difficulty] / bots * 100, color=COLOURS[difficulty], linestyle=":",
                     linewidth=1)
    left.set_title("Win rate by difficulty over the matches played")
    left.set_xlabel("matches played")
    left.set_ylabel("share of matches won (%), 95 % Wilson band")
    left.set_ylim(0, 100)
    left.set_xlim(1, numbers[-1])
    left.legend(loc="upper right", fontsize=9, title="dotted: share of the field", title_fontsize=8)
    left.grid(alpha=0.3)

    right.hist(lengths, bins=30, color="#607d8b", edgecolor="white")
    mean = sum(lengths) / len(lengths)
    right.axvline(mean, color="black", linestyle="--", linewidth=1, label=f"mean {mean:.1f} s")
    right.set_title("Match length")
    right.set_xlabel("game seconds until the winner is left")
    right.set_ylabel("matches")
    right.legend(fontsize=9)
    right.grid(alpha=0.3)

    figure.suptitle(f"Hexfall bots-only balance: {len(matches)} matches, seed {', '.join(seeds)}")
    figure.tight_layout()
    figure.savefig(args.chart)


if __name__ == "__main__":
    main()
