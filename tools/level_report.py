#!/usr/bin/env python3
"""Plays every standard level of the build list with both autoplay skills over
several seeds, each run from a fresh store, and writes the balance report:
a Markdown table (per level: result, stars, seconds per box, balls left, and
the win rate) with the blocks of ten and the balance targets, plus a PNG bar
chart of the mean stars per level drawn by cc-balance-chart.

    tools/level_report.py [--build build] [--seeds 3] [--jobs 8]
                          [--out docs/balance.md] [--chart docs/balance.png]

Run it again whenever levels change."""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SKILLS = ("perfect", "human")
COLOURS = {"perfect": [70, 110, 180], "human": [232, 140, 40]}
BALLS_PER_BOX = 15
# A run longer than this in real time is stuck; the game stops a level itself after 600 simulated seconds.
RUN_TIMEOUT = 600


def shipped_levels(assets):
    """The standard levels of the build list, in build order."""
    with open(os.path.join(assets, "build_list.json")) as f:
        return [name for name in json.load(f) if name.isdigit()]


def play(game, level, skill, seed):
    """One level from a fresh store: its level_end line, or a line saying why there is none."""
    data = tempfile.mkdtemp(prefix="cc-report-")
    try:
        cmd = [game, "--headless", "--scene", level, "--autoplay", "--skill", skill,
               "--seed", str(seed), "--data-dir", data]
        try:
            run = subprocess.run(cmd, capture_output=True, text=True, timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            return {"result": "stuck"}
        for line in run.stdout.splitlines():
            j = json.loads(line)
            if j.get("event") == "level_end":
                return j
        return {"result": "no end (exit %d)" % run.returncode}
    finally:
        shutil.rmtree(data, ignore_errors=True)


def boxes_of(end):
    """The level's boxes, from the balls it started with (15 a box)."""
    own = end["shots"] + end["balls_left"] - end.get("balls_paid", 0)
    return max(1, round(own / BALLS_PER_BOX))


def mean(values):
    values = list(values)
    return sum(values) / len(values) if values else None


def summarise(runs):
    """Runs of one level and skill: wins, mean stars (a loss counts 0), mean seconds per box and balls left of the wins."""
    won = [r for r in runs if r["result"] == "won"]
    return {
        "runs": len(runs),
        "won": len(won),
        "stars": mean(r["stars"] if r["result"] == "won" else 0 for r in runs),
        "per_box": mean(r["level_seconds"] / boxes_of(r) for r in won),
        "balls_left": mean(r["balls_left"] for r in won),
        "boxes": boxes_of(won[0]) if won else None,
        "failures": sorted({r["result"] for r in runs if r["result"] != "won"}),
    }


def number(value, digits=1):
    return "-" if value is None else ("%." + str(digits) + "f") % value


def blocks(levels, table, skill):
    """Mean stars and win rate of each block of ten levels."""
    out = []
    for start in range(0, len(levels), 10):
        block = levels[start:start + 10]
        rows = [table[(l, skill)] for l in block]
        out.append((block[0], block[-1], mean(r["stars"] for r in rows),
                    sum(r["won"] for r in rows) / max(1, sum(r["runs"] for r in rows))))
    return out


def targets(levels, table, seeds):
    """The balance targets, each with whether it is met and what was found."""
    perfect_lost = [l for l in levels if table[(l, "perfect")]["won"] < table[(l, "perfect")]["runs"]]
    need = min(2, seeds)
    human_short = [l for i, l in enumerate(levels)
                   if table[(l, "human")]["won"] < (table[(l, "human")]["runs"] if i < 10 else need)]
    first40 = levels[:40]
    fives = [l for l in first40 if table[(l, "human")]["stars"] >= 5.0]
    lows = [l for l in first40 if table[(l, "human")]["stars"] <= 3.0]
    means = [b[2] for b in blocks(first40, table, "human")]
    falling = all(later < earlier for earlier, later in zip(means, means[1:]))

    def listed(names):
        return ", ".join(names) if names else "none"

    return [
        ("perfect wins every level on every seed", not perfect_lost, "not won on every seed: " + listed(perfect_lost)),
        ("human wins every level on at least %d of %d seeds, the first ten on all" % (need, seeds), not human_short,
         "short of that: " + listed(human_short)),
        ("at least 8 of levels 1-40 average 5 stars (human)", len(fives) >= 8, "%d: %s" % (len(fives), listed(fives))),
        ("at least 8 of levels 1-40 average 3 stars or fewer (human)", len(lows) >= 8,
         "%d: %s" % (len(lows), listed(lows))),
        ("each block of ten has lower mean stars than the block before (human)", falling,
         "block means " + ", ".join(number(m, 2) for m in means)),
    ]


def markdown(levels, table, seeds, chart_name):
    seed_list = "1" if seeds == 1 else "1-%d" % seeds
    lines = [
        "# Balance report",
        "",
        "Made by `tools/level_report.py`: every standard level of the build list played headless by autoplay "
        "with `--skill perfect` and `--skill human`, seeds %s, each run from a fresh store "
        "(so pickups and bonus birds are there), no bonuses. Stars are the game's own; a lost run counts "
        "0 stars in the mean. Seconds per box and balls left are the means of the won runs. "
        "Regenerate it whenever levels change." % seed_list,
        "",
        "![Mean stars per level](%s)" % chart_name,
        "",
        "| Level | Boxes | Perfect won | Perfect stars | Perfect s/box | Perfect balls left "
        "| Human won | Human stars | Human s/box | Human balls left |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    for l in levels:
        p, h = table[(l, "perfect")], table[(l, "human")]
        boxes = p["boxes"] or h["boxes"]
        cells = [l, "-" if boxes is None else str(boxes)]
        for r in (p, h):
            won = "%d/%d" % (r["won"], r["runs"])
            if r["failures"]:
                won += " (%s)" % ", ".join(r["failures"])
            cells += [won, number(r["stars"]), number(r["per_box"], 2), number(r["balls_left"], 0)]
        lines.append("| " + " | ".join(cells) + " |")
    lines += ["", "## Blocks of ten", "",
              "| Levels | Perfect mean stars | Human mean stars | Human win rate |", "|---|---|---|---|"]
    for (first, last, pstars, _), (_, _, hstars, hrate) in zip(blocks(levels, table, "perfect"),
                                                               blocks(levels, table, "human")):
        lines.append("| %s-%s | %s | %s | %.0f %% |" % (first, last, number(pstars, 2), number(hstars, 2), hrate * 100))
    lines += ["", "## Balance targets", "", "| Target | Met | Found |", "|---|---|---|"]
    for what, met, found in targets(levels, table, seeds):
        lines.append("| %s | %s | %s |" % (what, "yes" if met else "no", found))
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder (its chromacannon and cc-balance-chart)")
    ap.add_argument("--seeds", type=int, default=3, help="seeds 1 to N for each level and skill")
    ap.add_argument("--jobs", type=int, default=8, help="runs at once")
    ap.add_argument("--levels", help="only these levels, comma-separated (default: every standard level)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.md"))
    ap.add_argument("--chart", default=os.path.join(ROOT, "docs", "balance.png"))
    args = ap.parse_args()
    if args.seeds < 1 or args.jobs < 1:
        ap.error("--seeds and --jobs take a number from 1 up")
    game = os.path.join(args.build, "chromacannon")
    charter = os.path.join(args.build, "cc-balance-chart")
    for tool in (game, charter):
        if not os.access(tool, os.X_OK):
            sys.exit("level_report: %s is missing; build first (cmake --build %s)" % (tool, args.build))
    levels = shipped_levels(os.path.join(ROOT, "assets"))
    if args.levels:
        wanted = args.levels.split(",")
        unknown = [l for l in wanted if l not in levels]
        if unknown:
            sys.exit("level_report: not a standard level of the build list: " + ", ".join(unknown))
        levels = [l for l in levels if l in wanted]

    jobs = [(l, s, seed) for l in levels for s in SKILLS for seed in range(1, args.seeds + 1)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for job, end in zip(jobs, pool.map(lambda j: play(game, *j), jobs)):
            results[job] = end
    table = {(l, s): summarise([results[(l, s, seed)] for seed in range(1, args.seeds + 1)])
             for l in levels for s in SKILLS}

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    chart_rel = os.path.relpath(os.path.abspath(args.chart), os.path.dirname(os.path.abspath(args.out)))
    with open(args.out, "w") as f:
        f.write(markdown(levels, table, args.seeds, chart_rel))
    spec = {"title": "Mean stars per level (%d seed%s, a loss counts 0)" % (args.seeds, "" if args.seeds == 1 else "s"),
            "max": 5, "levels": levels,
            "series": [{"name": s, "colour": COLOURS[s], "values": [table[(l, s)]["stars"] for l in levels]}
                       for s in SKILLS]}
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(spec, f)
    try:
        subprocess.run([charter, f.name, args.chart], check=True)
    finally:
        os.unlink(f.name)
    print("level_report: wrote %s and %s (%d runs)" % (args.out, args.chart, len(jobs)))


if __name__ == "__main__":
    main()
