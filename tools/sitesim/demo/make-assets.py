#!/usr/bin/env python3
"""Rebuilds the binary files of the demo scenario: the subtitle archives in zips/ and, with
--posters, the pictures in posters/ (drawn by make_posters.cpp, which needs g++ and the
TurboJPEG development files). The HTML, XML and JSON files next to this script are written by
hand; the names below must match the routes in the *.json files.

Usage: python3 make-assets.py [--posters]
"""
import os
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

# Poster file -> seed of make_posters. One picture per movie: every site that lists the movie
# serves the same file under its own address.
POSTERS = {
    "tides.jpg": 11,
    "glass.jpg": 22,
    "station.jpg": 36,
    "gate.jpg": 44,
    "moviedb-other.jpg": 57,
}

# Invented lines; the sites of the demo serve Romanian subtitles.
LINES = {
    "tides": [
        "Mareea vine mai devreme in seara asta.",
        "Atunci inchide portile, repede!",
        "Farul nu s-a mai aprins de trei zile.",
        "Cineva a schimbat hartile.\nUita-te la coordonate.",
        "Nu pleca fara mine.",
    ],
    "glass": [
        "Totul aici e facut din sticla.\nChiar si cerul.",
        "Daca spargi un perete, orasul isi aminteste.",
        "Cat timp mai avem?",
        "Pana la rasarit. Poate mai putin.",
        "Atunci sa nu mai pierdem vremea.",
    ],
    "station": [
        "Statia raspunde la semnal.\nRepet, statia raspunde.",
        "Trimite echipa a doua pe platforma de nord.",
        "Generatorul cade din nou!",
        "Treizeci de secunde pana la andocare.",
    ],
    "gate": [
        "Poarta se deschide doar o data la o suta de ani.",
        "Si tu vrei sa treci prin ea? Singur?",
        "Nu sunt singur. Am harta bunicului.",
        "Harta aia e un desen de copil.",
    ],
}

# Archive in zips/ -> (name of the .srt inside, movie, first line of its own or None).
SUBTITLES = {
    # SP: /download/sub-<id>/
    "sp-18204.zip": ("Matrix.of.Tides.2004.DVDRip.XviD-FLOW.srt", "tides", None),
    "sp-18377.zip": ("Matrix.of.Tides.2004.720p.BluRay.x264-HDRO.srt", "tides", None),
    "sp-20518.zip": ("The.Glass.Matrix.1999.DVDRip.XviD-NORDIC.srt", "glass", None),
    "sp-20992.zip": ("The.Glass.Matrix.1999.PAL.DVDR-ROKIT.srt", "glass", None),
    "sp-24102.zip": ("The.Glass.Matrix.1999.1080p.BluRay.x264-ARCTIC.srt", "glass", None),
    "sp-30911.zip": ("Matrix.Station.2011.HDTV.XviD-LOFT.srt", "station", None),
    "sp-31002.zip": ("Matrix.Station.2011.BRRip.XviD-ZENO.srt", "station", None),
    # SubsRo: /subtitrari/download-<id>.html
    "subsro-31057.zip": ("Matrix.of.Tides.2004.DVDRip.XviD-FLOW.ro.srt", "tides", None),
    "subsro-29811.zip": ("The.Glass.Matrix.1999.DVDRip.XviD-NORDIC.ro.srt", "glass", None),
    "subsro-33460.zip": ("Beyond.the.Matrix.Gate.2008.DVDRip.XviD-KRONA.ro.srt", "gate", None),
    # Podnapisi: /ppodnapisi/download/i/<id>
    "podnapisi-2203187.zip": ("The.Glass.Matrix.1999.720p.BluRay.x264-NORDIC.srt", "glass", None),
    "podnapisi-2203455.zip": ("The.Glass.Matrix.1999.DVDRip.BDRip.XviD.srt", "glass", None),
    "podnapisi-2209871.zip": ("Matrix.Station.S01E01.HDTV.XviD-LOFT.srt", "station",
                              "Totul a inceput cu un semnal slab."),
    "podnapisi-2209903.zip": ("Matrix.Station.S01E02.HDTV.XviD-LOFT.srt", "station",
                              "Anterior in Matrix Station..."),
    "podnapisi-2209934.zip": ("Matrix.Station.S01E03.srt", "station",
                              "Anterior in Matrix Station..."),
    "podnapisi-2198012.zip": ("Matrix.of.Tides.2004.DVDRip.XviD-FLOW.srt", "tides", None),
}

ZIP_TIME = (2009, 3, 14, 21, 40, 0)  # fixed, so a rebuild gives the same bytes


def srt_time(ms):
    hours, ms = divmod(ms, 3600000)
    minutes, ms = divmod(ms, 60000)
    seconds, ms = divmod(ms, 1000)
    return f"{hours:02}:{minutes:02}:{seconds:02},{ms:03}"


def srt_text(archive, movie, opening):
    lines = ([opening] if opening else []) + LINES[movie]
    # Each archive starts its cues at its own moment, so no two .srt files are alike.
    start = 40000 + sum(archive.encode()) * 37 % 90000
    cues = []
    for number, line in enumerate(lines, 1):
        end = start + 2600 + 45 * len(line)
        cues.append(f"{number}\r\n{srt_time(start)} --> {srt_time(end)}\r\n"
                    + line.replace("\n", "\r\n") + "\r\n")
        start = end + 1800
    return "\r\n".join(cues).encode("ascii")


def write_zip(path, inner_name, data):
    info = zipfile.ZipInfo(inner_name, date_time=ZIP_TIME)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = 0o644 << 16
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr(info, data)


def make_zips():
    folder = os.path.join(HERE, "zips")
    os.makedirs(folder, exist_ok=True)
    for archive, (inner, movie, opening) in SUBTITLES.items():
        write_zip(os.path.join(folder, archive), inner, srt_text(archive, movie, opening))
    print(f"wrote {len(SUBTITLES)} archives in zips/")


def make_posters():
    folder = os.path.join(HERE, "posters")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        tool = os.path.join(scratch, "make_posters")
        subprocess.run(["g++", "-std=c++20", "-O2", "-Wall", "-Wextra", "-Werror",
                        os.path.join(HERE, "make_posters.cpp"), "-lturbojpeg", "-o", tool],
                       check=True)
        for name, seed in POSTERS.items():
            subprocess.run([tool, os.path.join(folder, name), str(seed)], check=True)
    print(f"wrote {len(POSTERS)} pictures in posters/")


def main(argv):
    if any(arg not in ("--posters",) for arg in argv):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    make_zips()
    if "--posters" in argv:
        make_posters()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
