#!/usr/bin/env python3
"""Writes every table, text table, episode script and settings record of the demo pack.

Run from anywhere: python3 content/tools/gen_data.py. The output is committed; storypack reads it.
"""

import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import directions  # noqa: E402
import story_ch1  # noqa: E402
import story_ch2  # noqa: E402
import story_ch4  # noqa: E402
import tables  # noqa: E402
import texts_setting  # noqa: E402
import texts_room  # noqa: E402
import texts_shop  # noqa: E402
import texts_mission  # noqa: E402
import texts_diary  # noqa: E402
import texts_reading  # noqa: E402
import texts_privacy  # noqa: E402
import texts_ui  # noqa: E402
import tables_tutorial  # noqa: E402
import texts_tutorial  # noqa: E402

CONTENT = os.path.dirname(HERE)
SCRIPTS = os.path.join(CONTENT, "bundles", "scripts", "Scripts")
PACKAGE = os.path.join(CONTENT, "package")
PREFIX = "Assets/Editor Default Resources/BundleResources/"


def write(path, data, rows=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if rows and isinstance(data, list):
        text = "[\n" + ",\n".join(json.dumps(r, ensure_ascii=False) for r in data) + "\n]\n"
    else:
        text = json.dumps(data, ensure_ascii=False, indent=1) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def text_rows(table):
    return [{"INDEX": k, "SCRIPT": {"KOREAN": ko, "ENGLISH": en}} for k, (ko, en) in sorted(table.items())]


def merged_texts(*sources):
    merged = {}
    for source in sources:
        for key, value in source.items():
            if key in merged and merged[key] != value:
                raise SystemExit("text key %d defined twice with different wording" % key)
            merged[key] = value
    return merged


def server_texts():
    return merged_texts(texts_ui.NAMES, texts_ui.SERVER_UI, tables.TEXTS, directions.TITLES, texts_room.ROOM_UI,
                   texts_shop.SHOP_UI, texts_mission.TEXTS, texts_diary.DIARY_UI, texts_tutorial.TUTORIAL_UI)


def review_select(entries):
    # Store reviewers cannot watch ads: the review table offers those options for free.
    out = copy.deepcopy(entries)
    for e in out:
        e["AD"] = False
    return out


def main():
    episodes = story_ch1.episodes() + story_ch2.episodes() + story_ch4.episodes()
    files = {d["DIRECTION_FILE"] for d in directions.DIRECTION_ROWS}
    assert files == {e.file for e in episodes}, files ^ {e.file for e in episodes}

    write(os.path.join(CONTENT, "pack.json"), {"version": 1, "bundlePrefix": PREFIX})
    tbl = {
        "RANDOMITEM": tables.RANDOMITEM_ROWS, "CHARACTER": tables.CHARACTER_ROWS, "MISSION": tables.MISSION_ROWS,
        "VALUE": tables.VALUE_ROWS, "ITEM": tables.ITEM_ROWS, "SHOP": tables.SHOP_ROWS,
        "TUTORIAL": tables_tutorial.ROWS, "CURRENCYSALE": tables.SALE_ROWS,
        "DIRECTION_SEQ": directions.DIRECTION_ROWS, "COSTUME": tables.COSTUME_ROWS,
        "LOBBY_CHARACTER": tables.LOBBY_ROWS, "ATTENDANCE": tables.ATTENDANCE_ROWS,
        "SELECTITEM": tables.SELECTITEM_ROWS,
    }
    for name, rows in tbl.items():
        write(os.path.join(SCRIPTS, name + ".json"), rows, rows=True)

    select = [c for e in episodes for c in e.choices]
    write(os.path.join(SCRIPTS, "SELECT.json"), select, rows=True)
    write(os.path.join(SCRIPTS, "Review", "SELECT.json"), review_select(select), rows=True)
    for e in episodes:
        write(os.path.join(SCRIPTS, "Story", e.file + ".json"), e.rows, rows=True)
        write(os.path.join(SCRIPTS, "Story", "Review", e.file + ".json"), e.review_rows(), rows=True)

    write(os.path.join(SCRIPTS, "STRING_SERVER.json"), text_rows(server_texts()), rows=True)
    write(os.path.join(PACKAGE, "Scripts", "STRING_LOCAL.json"), text_rows(merged_texts(texts_ui.LOCAL, texts_setting.LOCAL, texts_reading.LOCAL, texts_privacy.LOCAL)), rows=True)

    import settings  # noqa: E402
    for name, record in settings.RECORDS.items():
        write(os.path.join(PACKAGE, "Settings", name + ".json"), record)
    print("wrote %d episodes, %d choice options" % (len(episodes), len(select)))


if __name__ == "__main__":
    main()
