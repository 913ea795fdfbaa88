#!/usr/bin/env python3
"""Writes the designer catalogue assets/Resources/StaticData.json.

The catalogue is generated, not hand-edited: floor layouts are hundreds of axial tile positions,
and the rules every level must satisfy (tile budgets, connected floors, enough start tiles for
every player count, a reward for every place) are checked here before anything is written.

    tools/generate_static_data.py           write the file
    tools/generate_static_data.py --check   fail if the committed file differs from the output
    tools/generate_static_data.py --preview Level_03_Stars   draw a level's floors as text

Standard library only. The schema is described in docs/static-data.md.
"""

import argparse
import json
import math
import random
import sys
from pathlib import Path

OUTPUT = Path(__file__).resolve().parent.parent / "assets" / "Resources" / "StaticData.json"

# Tile geometry, the same constants the game converts axial positions with.
RADIUS = 0.866
ROOT3 = 1.7320508

AXIAL_DIRECTIONS = [(1, 0), (0, 1), (-1, 1), (-1, 0), (0, -1), (1, -1)]

MAX_PLAYERS = 21  # the largest bot count plus the player
PLAY_FLOOR_TILES = (140, 260)  # keeps a match of 21 characters fast on every floor
LEVEL_TILE_BUDGET = 1800


# --- Geometry --------------------------------------------------------------------------------


def planar(q, r):
    """World x/z of the tile (q, r)."""
    return (RADIUS * (2 * q + r), RADIUS * ROOT3 * r)


def candidates(extent=30):
    for q in range(-extent, extent + 1):
        for r in range(-extent, extent + 1):
            yield q, r


def shape(predicate, extent=30):
    """Every tile whose centre satisfies predicate(x, z)."""
    return {(q, r) for q, r in candidates(extent) if predicate(*planar(q, r))}


def rotate(point, degrees):
    a = math.radians(degrees)
    x, z = point
    return (x * math.cos(a) - z * math.sin(a), x * math.sin(a) + z * math.cos(a))


def polar_point(distance, degrees):
    return rotate((distance, 0.0), degrees)


def segment_distance(p, a, b):
    (px, pz), (ax, az), (bx, bz) = p, a, b
    dx, dz = bx - ax, bz - az
    length2 = dx * dx + dz * dz
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / length2))
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz)


def disc(radius, centre=(0.0, 0.0)):
    cx, cz = centre
    return lambda x, z: (x - cx) ** 2 + (z - cz) ** 2 <= radius * radius


def annulus(outer, inner, centre=(0.0, 0.0)):
    cx, cz = centre
    return lambda x, z: inner * inner < (x - cx) ** 2 + (z - cz) ** 2 <= outer * outer


def star(points, inner, outer, phase=0.0, sharpness=1.6):
    """A star whose edge runs between `inner` and `outer` world units from the centre."""

    def inside(x, z):
        d = math.hypot(x, z)
        if d <= inner:
            return True
        theta = math.atan2(z, x) - math.radians(phase)
        wave = (0.5 + 0.5 * math.cos(points * theta)) ** sharpness
        return d <= inner + (outer - inner) * wave

    return inside


def bridge(a, b, half_width=1.0):
    return lambda x, z: segment_distance((x, z), a, b) <= half_width


def union(*predicates):
    return lambda x, z: any(p(x, z) for p in predicates)


def minus(base, *holes):
    return lambda x, z: base(x, z) and not any(h(x, z) for h in holes)


# --- Floor layouts ---------------------------------------------------------------------------


def build_order(tiles):
    """Tiles from the centre outwards, then by angle: the floor grows from its middle."""

    def key(tile):
        x, z = planar(*tile)
        return (round(math.hypot(x, z), 3), round(math.atan2(z, x), 6), tile)

    return sorted(tiles, key=key)


def connected(tiles):
    tiles = set(tiles)
    if not tiles:
        return False
    start = next(iter(tiles))
    seen, frontier = {start}, [start]
    while frontier:
        q, r = frontier.pop()
        for dq, dr in AXIAL_DIRECTIONS:
            n = (q + dq, r + dr)
            if n in tiles and n not in seen:
                seen.add(n)
                frontier.append(n)
    return len(seen) == len(tiles)


def start_platform(players):
    """Whole rings of equally distant tiles around the centre until every player has a tile and
    a few spare ones: round, symmetric platforms that grow with the match."""
    wanted = 2 * players + 5
    by_distance = {}
    for tile in candidates(8):
        d = round(math.hypot(*planar(*tile)), 3)
        by_distance.setdefault(d, []).append(tile)
    tiles = []
    for d in sorted(by_distance):
        if len(tiles) >= wanted:
            break
        tiles.extend(by_distance[d])
    return set(tiles)


def scattered_holes(count, seed, spread, hole_radius, keep_clear=3.0):
    """`count` round holes placed by a fixed seed, none in the middle, none overlapping."""
    rng = random.Random(seed)
    centres = []
    while len(centres) < count:
        distance = rng.uniform(keep_clear + hole_radius, spread)
        centre = polar_point(distance, rng.uniform(0.0, 360.0))
        if all(math.dist(centre, c) > 2 * hole_radius + 2.5 for c in centres):
            centres.append(centre)
    return [disc(hole_radius, c) for c in centres]


def ring_of_islands(count, distance, island_radius, phase, hub_radius, bridge_width=1.0,
                    link_neighbours=False):
    islands = [polar_point(distance, phase + i * 360.0 / count) for i in range(count)]
    parts = [disc(island_radius, c) for c in islands]
    if hub_radius > 0:
        parts.append(disc(hub_radius))
        parts += [bridge((0.0, 0.0), c, bridge_width) for c in islands]
    if link_neighbours:
        parts += [bridge(islands[i], islands[(i + 1) % count], bridge_width) for i in range(count)]
    return union(*parts)


def flower(petals, petal_distance, petal_radius, heart_radius, phase=0.0):
    parts = [disc(heart_radius)]
    parts += [disc(petal_radius, polar_point(petal_distance, phase + i * 360.0 / petals))
              for i in range(petals)]
    return union(*parts)


def spokes(count, length, half_width, phase=0.0):
    return union(*[bridge((0.0, 0.0), polar_point(length, phase + i * 360.0 / count), half_width)
                   for i in range(count)])


# Each level: a name, its scenery-neutral theme, a start platform and its play floors (top to
# bottom), each a predicate, and one colour per floor. Holes and gaps are turned from floor to
# floor so that a hole never sits right above another one.
LEVELS = [
    {
        "Ident": "Level_01_Meadow",
        "floors": [
            disc(5.6),
            disc(12.2),
            disc(13.0),
            disc(13.6),
            disc(14.2),
        ],
        "colors": ["Yellow", "Green", "Yellow", "Green", "Blue"],
    },
    {
        "Ident": "Level_02_Rings",
        "floors": [
            annulus(6.2, 1.9),
            annulus(14.2, 4.0),
            union(annulus(15.0, 11.2), annulus(8.4, 3.0), bridge((-15, 0), (15, 0), 1.0)),
            annulus(14.0, 5.5, centre=(2.5, -1.5)),
            union(annulus(15.2, 11.8), annulus(9.0, 5.2), disc(2.2),
                  bridge(polar_point(15, 30), polar_point(15, 210), 1.0),
                  bridge(polar_point(15, 120), polar_point(15, 300), 1.0)),
            disc(12.8),
        ],
        "colors": ["Blue", "Violet", "Blue", "Violet", "Blue", "Red"],
    },
    {
        "Ident": "Level_03_Stars",
        "floors": [
            star(5, 3.6, 7.6, phase=90),
            star(5, 8.8, 16.0, phase=90),
            star(6, 8.8, 15.8, phase=0),
            minus(star(7, 8.8, 15.5, phase=13), disc(2.6)),
            star(4, 8.6, 16.5, phase=45),
            union(star(6, 6.0, 12.0, phase=30), annulus(15.0, 13.0)),
        ],
        "colors": ["Red", "Yellow", "Red", "Yellow", "Violet", "Red"],
    },
    {
        "Ident": "Level_04_Islands",
        "floors": [
            ring_of_islands(3, 4.4, 2.7, 90, hub_radius=1.8),
            ring_of_islands(6, 10.6, 4.5, 0, hub_radius=4.6),
            ring_of_islands(3, 9.6, 6.8, 90, hub_radius=0, link_neighbours=True),
            ring_of_islands(8, 12.0, 3.0, 22.5, hub_radius=4.6, link_neighbours=True),
            union(disc(7.0, (-7.2, 0.0)), disc(7.0, (7.2, 0.0)), disc(4.6, (0.0, 12.0)),
                  disc(4.6, (0.0, -12.0)), bridge((0.0, -12.0), (0.0, 12.0), 1.0)),
            ring_of_islands(5, 11.6, 4.4, 54, hub_radius=4.2, link_neighbours=True),
            disc(13.2),
        ],
        "colors": ["Green", "Blue", "Green", "Blue", "Green", "Yellow", "Blue"],
    },
    {
        "Ident": "Level_05_Cheese",
        "floors": [
            minus(disc(6.4), disc(1.8)),
            minus(disc(13.8), *scattered_holes(6, 51, 11.5, 1.9)),
            minus(disc(14.0), *scattered_holes(9, 52, 12.0, 1.5)),
            minus(disc(14.2), disc(3.0), *scattered_holes(5, 53, 11.5, 2.2)),
            minus(disc(14.4), *scattered_holes(12, 54, 12.5, 1.3)),
            minus(disc(14.0), *scattered_holes(7, 55, 11.0, 2.0)),
            minus(disc(13.6), disc(2.4)),
        ],
        "colors": ["Yellow", "Red", "Yellow", "Red", "Violet", "Yellow", "Red"],
    },
    {
        "Ident": "Level_06_Garden",
        "floors": [
            flower(6, 3.6, 2.4, 3.0),
            flower(6, 8.8, 5.0, 6.2),
            flower(5, 9.5, 5.2, 5.4, phase=36),
            union(annulus(14.0, 10.2), spokes(6, 12.0, 1.1, phase=30), disc(3.6)),
            flower(8, 10.2, 4.0, 6.5, phase=22.5),
            minus(flower(6, 9.0, 5.4, 5.0, phase=30), disc(2.2)),
            union(spokes(3, 15.0, 2.6, phase=90), disc(9.0)),
            flower(7, 8.0, 4.6, 6.6, phase=10),
        ],
        "colors": ["Violet", "Green", "Violet", "Yellow", "Green", "Violet", "Red", "Green"],
    },
    {
        "Ident": "Level_07_Gauntlet",
        "floors": [
            star(6, 3.8, 6.8, phase=0),
            disc(13.0),
            annulus(14.6, 6.0),
            star(5, 8.4, 15.2, phase=-18),
            ring_of_islands(4, 10.6, 5.6, 45, hub_radius=4.6),
            minus(disc(14.0), *scattered_holes(8, 77, 12.0, 1.7)),
            flower(6, 9.0, 5.0, 5.6, phase=0),
        ],
        "colors": ["Blue", "Red", "Violet", "Yellow", "Green", "Blue", "Red"],
    },
]

COLORS = ["Yellow", "Violet", "Blue", "Green", "Red"]

AREAS = [
    ("Area_Lagoon", "Materials/Water/Lagoon"),
    ("Area_Sunset", "Materials/Water/Sunset"),
    ("Area_Glacier", "Materials/Water/Glacier"),
    ("Area_Midnight", "Materials/Water/Midnight"),
]

# --- Resources and chests ----------------------------------------------------------------------

CURRENCY = "Coins"
SKINS = [
    "Skin_Classic", "Skin_Bumblebee", "Skin_Mint", "Skin_Cherry", "Skin_Midnight",
    "Skin_Tiger", "Skin_Robot", "Skin_Ghost", "Skin_Lava", "Skin_Gold",
]
TEXT_SKINS = ["Text_Plain", "Text_Neon", "Text_Candy", "Text_Frost", "Text_Fire", "Text_Gold"]
ADS_DISABLER = "NoAds"

# Skins held back until the player has finished this many matches (the shop shows them later).
SKIN_SCHEDULE = [
    ("Skin_Tiger", 5), ("Skin_Robot", 10), ("Skin_Ghost", 15), ("Skin_Lava", 25),
    ("Skin_Gold", 40), ("Text_Fire", 8), ("Text_Gold", 20),
]

BOTS_COUNT = [5, 8, 11, 14, 17, 20]

# Coins for each place, place 0 (the winner) first; the last of 21 players still gets a little.
PLACE_COINS = [100, 70, 55, 45, 40, 35, 30, 27, 24, 21, 18, 16, 14, 12, 11, 10, 9, 8, 7, 6, 5]


def item(ident, amount=1, max_amount=None, kind="Resource", weight=None):
    entry = {"Type": kind, "Ident": ident, "MinAmount": amount,
             "MaxAmount": amount if max_amount is None else max_amount}
    if weight is not None:
        entry["WeightFormula"] = weight
    return entry


def price(ident, amount, kind="Resource"):
    return {"Type": kind, "Ident": ident, "Amount": amount}


def chest(ident, chest_type, items, price_items=(), period=0):
    record = {"Ident": ident, "Type": chest_type}
    if period:
        record["PeriodForCollect"] = period
    if price_items:
        record["Price"] = list(price_items)
    record["Items"] = list(items)
    return record


def place_reward_ident(place):
    return "Place_%02d_Reward" % (place + 1)


def build_chests():
    chests = []
    for place, coins in enumerate(PLACE_COINS):
        items = [item(CURRENCY, coins)]
        if place == 0:
            items.append(item("WinnerBonus", kind="Chest"))
        elif place < 3:
            items.append(item("PodiumBonus", kind="Chest"))
        chests.append(chest(place_reward_ident(place), "PlaceReward", items))
    # Drawn once per win: mostly a handful of coins, sometimes a jackpot that grows rarer with
    # every jackpot already won.
    chests.append(chest("WinnerBonus", "Bonus", [
        item(CURRENCY, 10, 31, weight="3"),
        item(CURRENCY, 50, weight="1"),
        item(CURRENCY, 150, weight="0.6 / (1 + GOODS)"),
    ]))
    chests.append(chest("PodiumBonus", "Bonus", [
        item(CURRENCY, 5, 16, weight="1"),
        item(CURRENCY, 25, weight="0.25"),
    ]))
    chests += [
        chest("FirstStart_Welcome", "FirstStart", [
            item(CURRENCY, 150), item(SKINS[0]), item(TEXT_SKINS[0]),
        ]),
        chest("FirstStart_AndroidWelcome", "FirstStart", [item(CURRENCY, 50)]),
        chest("FirstStart_IosWelcome", "FirstStart", [item(CURRENCY, 50)]),
        chest("FreeMoney", "FreeMoney", [item(CURRENCY, 100)]),
        # The skin itself is drawn by the shop; the chest is the price of the draw.
        chest("UnlockRandomSkin", "SkinUnlock", [], [price(CURRENCY, 500)]),
        chest("UnlockRandomTextSkin", "SkinUnlock", [], [price(CURRENCY, 300)]),
        chest("Offer_StarterPack", "Product",
              [item("Skin_Gold"), item(CURRENCY, 1000), item(ADS_DISABLER)],
              [price("hexfall.starter_pack", 3, kind="Social")]),
        chest("NoAds_Product", "Product", [item(ADS_DISABLER)],
              [price("hexfall.no_ads", 2, kind="Social")]),
    ]
    return chests


# --- The document ------------------------------------------------------------------------------


def form_record(ident, tiles):
    return {"Ident": ident, "Type": "FloorForm",
            "Positions": [list(tile) for tile in build_order(tiles)]}


def build_document():
    forms, levels, problems = [], [], []

    start_idents = []
    for players in range(1, MAX_PLAYERS + 1):
        tiles = start_platform(players)
        if len(tiles) < players:
            problems.append("start platform for %d players has %d tiles" % (players, len(tiles)))
        ident = "Start_%02d" % players
        forms.append(form_record(ident, tiles))
        start_idents.append(ident)

    for level in LEVELS:
        if len(level["colors"]) < len(level["floors"]):
            problems.append("%s: fewer colours than floors" % level["Ident"])
        if not 5 <= len(level["floors"]) <= 8:
            problems.append("%s: %d floors" % (level["Ident"], len(level["floors"])))
        idents, total = [], 0
        for index, predicate in enumerate(level["floors"]):
            tiles = shape(predicate)
            total += len(tiles)
            name = "%s_Floor_%d" % (level["Ident"], index)
            if not connected(tiles):
                problems.append("%s is not one piece" % name)
            if index == 0 and len(tiles) < MAX_PLAYERS - 1:
                problems.append("%s holds %d tiles, fewer than 20 players" % (name, len(tiles)))
            low, high = PLAY_FLOOR_TILES
            if index > 0 and not low <= len(tiles) <= high:
                problems.append("%s has %d tiles" % (name, len(tiles)))
            forms.append(form_record(name, tiles))
            idents.append(name)
        if total > LEVEL_TILE_BUDGET:
            problems.append("%s has %d tiles in all" % (level["Ident"], total))
        # Players read the theme word of the identifier: "Level_01_Meadow" is "Meadow".
        levels.append({"Ident": level["Ident"], "Type": "Level",
                       "DisplayName": level["Ident"].rsplit("_", 1)[1], "FormConfigs": idents,
                       "ColorConfigs": ["FloorColor_" + c for c in level["colors"]]})

    if problems:
        raise SystemExit("generate_static_data: " + "; ".join(problems))

    resources = [{"Ident": CURRENCY, "Type": "Currency"}]
    resources += [{"Ident": s, "Type": "Skin"} for s in SKINS]
    resources += [{"Ident": s, "Type": "TextSkin"} for s in TEXT_SKINS]
    resources.append({"Ident": ADS_DISABLER, "Type": "AdsDisabler"})

    schedule = [{"SkinResourceStaticData": s, "AttemptsCount": n} for s, n in SKIN_SCHEDULE]

    return {
        "//": "Generated by tools/generate_static_data.py; edit the generator, not this file. "
              "Schema: docs/static-data.md.",
        "BaseParams": {
            "Credits": "Hexfall. Font: WenQuanYi Micro Hei (Apache License 2.0).",
            "UserFirstInitChests": ["FirstStart_Welcome"],
            "IosUserFirstInitChests": ["FirstStart_IosWelcome"],
            "AndroidUserFirstInitChests": ["FirstStart_AndroidWelcome"],
            "IosAppId": "",
        },
        "PrivacyParams": {
            "Enabled": True,
            "TermsOfServiceURL": "https://hexfall.example/terms",
            "PrivacyPolicyURL": "https://hexfall.example/privacy",
        },
        "RateUsParams": {},
        "AdsParams": {
            "IsTest": True,
            # A match and the menu around it take about a minute: an ad at most every third
            # match or so, and none in the first four or five of a session.
            "InterstitialInterval": 180,
            "InterstitialStartSessionDelay": 240,
            "ResetInterstitialShowTimeOnRewarded": True,
            "AdsDisablerResource": ADS_DISABLER,
            "AdsDisablerChest": "NoAds_Product",
            "Appodeal": {"IosAppkey": "", "AndroidAppKey": "hexfall-local-ads"},
        },
        "AnalyticsParams": {},
        "ResourcesStatic": resources,
        "ChestsStatic": build_chests(),
        "FloorFormConfigs": forms,
        "FloorColorConfigs": [{"Ident": "FloorColor_" + c, "Type": "FloorColor", "CellColor": c}
                              for c in COLORS],
        "StartFloorFormConfigs": start_idents,
        "LevelConfigs": levels,
        "AreaConfigs": [{"Ident": ident, "Type": "Area", "DecorTemplate": "",
                         "WaterMaterial": material} for ident, material in AREAS],
        "ShopData": {
            "Ident": "Shop",
            "Type": "Shop",
            "PlayerSkins": SKINS,
            "PlayerSkinUnlockRandomChest": "UnlockRandomSkin",
            "PlayerTextSkins": TEXT_SKINS,
            "PlayerTextSkinUnlockRandomChest": "UnlockRandomTextSkin",
            "FreeMoneyChest": "FreeMoney",
            "IsEnabled": True,
        },
        "GameParams": {
            "BotsCount": BOTS_COUNT,
            "MinAttemptsCountToStartUpdateBotDifficultCount": 5,
            "BotDifficultCount": [-1, 0, 0],
            "BotCountOnWin": 3,
            "BotCountOnLose": 2,
            "RatingSize": 10,
            "RatingRewards": [place_reward_ident(p) for p in range(len(PLACE_COINS))],
            "ExtraRatingRewardCount": 2,
            "MinAttemptsCountToShowAds": 2,
            "InterstialFirstSessionDelay": 40,
            "MinAttemptsCountToShowRateUs": 20,
            "RateUsDelay": 86400,
            "BaseSkin": SKINS[0],
            "BaseTextSkin": TEXT_SKINS[0],
            "ProgressStepsCount": 10,
            "MinAttemptsCountToStartShowPunchBooster": 3,
            "MinAttemptsCountToStartShowJumpBooster": 3,
            "MinAttemptsCountToShowOffer": 6,
            "OfferChest": "Offer_StarterPack",
            "DefaultSkinsFilterByAttemptsCountAndroid": schedule,
            "DefaultSkinsFilterByAttemptsCountIos": schedule,
        },
    }


def render(document):
    """Indented JSON, with each floor's positions packed several pairs to a line."""
    text = json.dumps(document, indent=2, ensure_ascii=False)
    lines, out, i = text.split("\n"), [], 0
    while i < len(lines):
        line = lines[i]
        if line.strip() == '"Positions": [':
            indent = line[: len(line) - len(line.lstrip())]
            pairs, i = [], i + 1
            while lines[i].strip() not in ("]", "],"):
                # A pair spans four lines: "[", q, r, "]".
                q = lines[i + 1].strip().rstrip(",")
                r = lines[i + 2].strip()
                pairs.append("[%s, %s]" % (q, r))
                i += 4
            closing = lines[i].strip()
            out.append(indent + '"Positions": [')
            for start in range(0, len(pairs), 10):
                chunk = ", ".join(pairs[start:start + 10])
                more = "," if start + 10 < len(pairs) else ""
                out.append(indent + "  " + chunk + more)
            out.append(indent + closing)
            i += 1
            continue
        out.append(line)
        i += 1
    return "\n".join(out) + "\n"


def preview(ident):
    """Each floor of a level as rows of tiles, the way the floor looks from above."""
    level = next((l for l in LEVELS if l["Ident"] == ident), None)
    if level is None:
        raise SystemExit("no level %s; levels: %s" % (ident, ", ".join(l["Ident"] for l in LEVELS)))
    for index, predicate in enumerate(level["floors"]):
        tiles = shape(predicate)
        print("%s floor %d: %d tiles, %s" % (ident, index, len(tiles), level["colors"][index]))
        columns = [2 * q + r for q, r in tiles]
        for r in sorted({r for _, r in tiles}, reverse=True):
            # A tile is two columns wide; odd rows sit one column over, like the floor itself.
            row = {2 * q + r for q, rr in tiles if rr == r}
            print("".join("o" if c in row else " " for c in range(min(columns), max(columns) + 1)))
        print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="fail when the committed file is not what the generator writes")
    parser.add_argument("--output", type=Path, default=OUTPUT)
    parser.add_argument("--preview", metavar="LEVEL", help="draw the floors of one level")
    args = parser.parse_args()

    if args.preview:
        preview(args.preview)
        return 0

    text = render(build_document())
    json.loads(text)  # the packed layout is still valid JSON
    if args.check:
        current = args.output.read_text(encoding="utf-8") if args.output.exists() else ""
        if current != text:
            print("%s is out of date: run tools/generate_static_data.py" % args.output,
                  file=sys.stderr)
            return 1
        return 0
    args.output.write_text(text, encoding="utf-8")
    document = json.loads(text)
    tiles = sum(len(f["Positions"]) for f in document["FloorFormConfigs"])
    print("wrote %s: %d levels, %d floor layouts, %d tiles, %d chests" % (
        args.output, len(document["LevelConfigs"]), len(document["FloorFormConfigs"]), tiles,
        len(document["ChestsStatic"])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
