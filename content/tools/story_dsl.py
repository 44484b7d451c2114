"""A small builder for episode scripts.

An episode is a list of rows played from INDEX 1 upward. The builder keeps the stage state that the player
does not keep by itself: the character on stage and the illustration on screen are repeated on every row
until they are taken away. A choice writes the question's SELECT, one label row per option and the option's
branch rows (all carrying the option's SELECT_TYPE), and records the choice-table entries.
"""

import copy


def reward_favor(char, qty):
    return {"TYPE": 1, "ITEM_CODE": char, "QTY": qty}


def reward_item(item, qty):
    return {"TYPE": 2, "ITEM_CODE": item, "QTY": qty}


class Option:
    def __init__(self, ko, en, body=None, reward=(), pay=(0, 0), ad=False):
        self.ko, self.en, self.body = ko, en, body
        self.reward, self.pay, self.ad = list(reward), pay, ad


class Episode:
    def __init__(self, index, file):
        self.index, self.file = index, file
        self.rows, self.choices = [], []
        self.branch = 0
        self.stage = None
        self.illust = None

    # --- stage state -------------------------------------------------------------------------------------
    def on(self, code, body=1, face=0, pos=0, eff=0, dur=0, silent=False):
        """Put a character on stage; it stays on every following row until off(). A silent one never moves
        its mouth (a hooded figure whose face is in shadow)."""
        self.stage = {"CODE": code, "BODY": body, "FACE": face, "POSITION": pos}
        self.silent = silent
        self._enter = (eff, dur)

    def off(self):
        self.stage = None

    def show(self, name, kind=0, eff=0, dur=0, x=0, y=0, value=0):
        """Show an illustration (kind 0 picture, 1 cut scene, 2 video) until hide()."""
        self.illust = {"TYPE": kind, "IMAGE_NAME": name, "EFFECT": eff, "DURATION": dur, "POS_X": x, "POS_Y": y,
                       "VALUE": value}

    def hide(self):
        self.illust = None

    # --- rows ----------------------------------------------------------------------------------------------
    def row(self, who=0, ko="", en="", box=1, face=None, emo=0, eff=None, cdur=None, pos=None, body=None,
            bg=None, bgm="", sfx="", vib=0, fx=None, esc=0, speed=0, chip=None, char=True, label=False):
        row = {"INDEX": len(self.rows) + 1}
        if vib:
            row["VIB"] = vib
        if esc:
            row["ESCAPE"] = esc
        if bgm or sfx:
            row["SOUND"] = {"BGM": bgm, "SFX": sfx, "EFFECT": ""}
        if bg is not None:
            name, effect, duration, value = (bg, 0, 0, 0) if isinstance(bg, str) else (tuple(bg) + (0, 0, 0))[:4]
            row["BG"] = {"IMAGE_NAME": name, "EFFECT": effect, "DURATION": duration, "VALUE": value}
        if self.stage is not None and char and not label:
            if face is not None:
                self.stage["FACE"] = face
            if pos is not None:
                self.stage["POSITION"] = pos
            if body is not None:
                self.stage["BODY"] = body
            ch = dict(self.stage)
            enter_eff, enter_dur = getattr(self, "_enter", (0, 0))
            self._enter = (0, 0)
            ch["MOUTH"] = who != ch["CODE"] or getattr(self, "silent", False)
            ch["EMOTION"] = emo
            ch["EFFECT"] = eff if eff is not None else enter_eff
            ch["DURATION"] = cdur if cdur is not None else enter_dur
            row["CHARACTER"] = ch
        if self.illust is not None and not label:
            row["ILLUST"] = dict(self.illust)
            self.illust["EFFECT"], self.illust["DURATION"] = 0, 0
        if fx is not None:
            name, effect, duration, value = (tuple(fx) + (0, 0, 0))[:4]
            row["SCREEN_EFFECT"] = {"IMAGE_NAME": name, "EFFECT": effect, "DURATION": duration, "VALUE": value}
        if ko or en or label:
            script = {"SPEED": speed, "SELECT_TYPE": self.branch, "NAME_CODE": who,
                      "FACE_CHIP": (chip if chip is not None else (who if who > 0 else 0)),
                      "KOREAN": ko, "ENGLISH": en, "AUTO": False, "TYPE": box}
            if label:
                script["NAME_CODE"], script["FACE_CHIP"] = 0, 0
            row["SCRIPT"] = script
        elif self.branch:
            row["SCRIPT"] = {"SELECT_TYPE": self.branch, "KOREAN": "", "ENGLISH": ""}
        self.rows.append(row)
        return row

    def say(self, who, ko, en, **kw):
        return self.row(who, ko, en, **kw)

    def tell(self, ko, en, **kw):
        kw.setdefault("chip", 0)
        return self.row(0, ko, en, **kw)

    def choice(self, group, options, time_limit=0, types=None):
        """Attach a choice to the last row and write each option's label row and branch."""
        assert 1 <= len(options) <= 3
        ask = self.rows[-1]
        ask["SELECT"] = {"GROUP_CODE": group, "TIME_LIMIT": time_limit}
        outer = self.branch
        saved_stage, saved_illust = copy.deepcopy(self.stage), copy.deepcopy(self.illust)
        types = types or [1, 2, 3][:len(options)]
        for k, (opt, kind) in enumerate(zip(options, types), start=1):
            self.stage, self.illust = copy.deepcopy(saved_stage), copy.deepcopy(saved_illust)
            self.branch = kind
            label = self.row(ko=opt.ko, en=opt.en, label=True)
            entry = {"GROUP_CODE": group, "GROUP_CODE_DEV": group, "SELECT_INDEX": group * 10 + k,
                     "BUTTON_INDEX": label["INDEX"], "AD": opt.ad, "OR": [], "IF": [],
                     "PAY": {"NEED_INDEX": opt.pay[0], "NEED_QTY": opt.pay[1]}, "REWARD": opt.reward}
            self.choices.append(entry)
            if opt.body:
                opt.body(self)
        self.branch = outer
        self.stage, self.illust = saved_stage, saved_illust

    def review_rows(self):
        return copy.deepcopy(self.rows)
