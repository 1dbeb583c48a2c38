#!/usr/bin/env python3
"""Writes demo/bazaplayers.dbm, a made-up player database for trying the program.

Every name is invented. The file is what the loader reads: one player a line, sixteen
tab-separated fields (name, club, position, thirteen whole-number ratings), Windows-1251,
lines ended by CR LF. The generator is seeded, so running it again gives the same bytes.

A few rows carry values a real file may hold and the program must take as they are: a
negative rating, a zero rating, an apostrophe in a name and a double quote inside a name
(never at the start of the field, where it would open a quoted field).

Usage: tools/demodb.py [OUTPUT]   (default: demo/bazaplayers.dbm beside this folder)
"""

import random
import sys
from pathlib import Path

SEED = 2017
CLUBS = ("ATL BOS BKN CHA CHI CLE DAL DEN DET GSW HOU IND LAC LAL MEM "
         "MIA MIL MIN NOP NYK OKC ORL PHI PHX POR SAC SAS TOR UTA WAS").split()
POSITIONS = ("PG", "SG", "SF", "PF", "C")

LATIN_FIRST = ("Marcus Darnell Tobias Quentin Rashad Elijah Malik Trevon Isaiah Caleb Desmond "
               "Jerome Andre Victor Nolan Julian Grady Terrell Cedric Owen Felix Lamar Dorian "
               "Xavier Brock Silas Emmett Roland Hollis Jalen").split()
LATIN_LAST = ("Ashcombe Brannock Caldrow Dunmore Elsworth Fairleigh Garroway Hallam Inchley "
              "Jessop Kestrel Langridge Merrow Northby Oakhurst Pennick Quillan Rushworth "
              "Selwyn Thornbury Upfield Varley Whitcombe Yelland Birchall Fenwick Goodall "
              "Hartigan Dellaway Mossford Trelawny Ketteridge Alderton Brackley Penhallow").split()
CYRILLIC_FIRST = ("Иван Алексей Дмитрий Сергей Никита Павел Артём Егор Михаил Кирилл Роман Глеб "
                  "Денис Илья Тимур Олег Григорий Фёдор Степан Ярослав").split()
CYRILLIC_LAST = ("Петров Соколов Лебедев Морозов Зайцев Голубев Кузнецов Орлов Никитин Тарасов "
                 "Комаров Ершов Журавлёв Фомин Сорокин Гусев Крылов Беляев Чернов Громов Блинов "
                 "Щукин Дроздов Рябов Савельев Куликов Жуков Носков Ефимов Латышев").split()

# Typical rating of each position, in file order after the position field:
# pass, dribl, shot1, shot2, shot3, otbor, blok, podbor, skorost, vynosl, mow.
PROFILES = {
    "PG": (82, 80, 78, 62, 70, 70, 38, 42, 82, 74, 45),
    "SG": (66, 72, 80, 68, 74, 64, 42, 48, 76, 72, 52),
    "SF": (58, 62, 72, 70, 64, 60, 52, 60, 68, 72, 64),
    "PF": (48, 48, 64, 72, 48, 52, 66, 74, 58, 70, 76),
    "C": (42, 38, 56, 74, 34, 44, 78, 82, 48, 66, 84),
}

# Hand-placed oddities: (club, position, name or None, {field index: value}).
ODDITIES = (
    ("BOS", "SG", "Declan O'Brien", {}),
    ("CHI", "PG", 'Jamal "Jet" Brannock', {}),
    ("DET", "C", None, {7: -5}),  # a centre who is listed below zero from three
    ("MIA", "PG", None, {9: 0}),  # a point guard with no blocks at all
)


def rating(rng, mean):
    return max(30, min(99, round(rng.gauss(mean, 8))))


def invent_name(rng, taken):
    while True:
        if rng.random() < 0.35:
            name = f"{rng.choice(CYRILLIC_FIRST)} {rng.choice(CYRILLIC_LAST)}"
        else:
            name = f"{rng.choice(LATIN_FIRST)} {rng.choice(LATIN_LAST)}"
        if name not in taken:
            taken.add(name)
            return name


def club_positions(rng, size):
    # Two of each position, the rest spread so that no club carries more than four of a
    # position, or more than three centres.
    positions = list(POSITIONS) * 2
    while len(positions) < size:
        extra = rng.choice(POSITIONS)
        if positions.count(extra) < (3 if extra == "C" else 4):
            positions.append(extra)
    return sorted(positions, key=POSITIONS.index)


def build_rows(rng):
    sizes = [15] * 8 + [13] * 7 + [14] * 15
    rng.shuffle(sizes)
    taken = {name for _, _, name, _ in ODDITIES if name}
    rows = []
    for club, size in zip(CLUBS, sizes):
        for position in club_positions(rng, size):
            ratings = [rating(rng, mean) for mean in PROFILES[position]]
            ratings += [rng.randint(50, 100), rng.randint(50, 100)]  # forma, moral
            rows.append([invent_name(rng, taken), club, position] + ratings)
    for club, position, name, fields in ODDITIES:
        row = next(r for r in rows if r[1] == club and r[2] == position)
        if name:
            row[0] = name
        for field, value in fields.items():
            row[field] = value
    return rows


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else \
        Path(__file__).resolve().parent.parent / "demo" / "bazaplayers.dbm"
    rows = build_rows(random.Random(SEED))
    assert len(rows) <= 450
    text = "".join("\t".join(str(field) for field in row) + "\r\n" for row in rows)
    out.write_bytes(text.encode("cp1251"))
    print(f"{out}: {len(rows)} players")


if __name__ == "__main__":
    main()
