"""The direction table: which episode plays at which scene, and under which conditions."""

FAVOR, CLOTHES, STORY, CHARACTER = 1, 2, 3, 4
PROLOGUE, MAIN, CRITICAL, GIFT, ENDING, SPECIAL, MEMORY, HIDDEN = range(8)

TITLES = {
    100: ("프롤로그: 보낸 이 없는 편지", "Prologue: A Letter Without a Sender"),
    101: ("1화 꺼진 등대", "Ep.1 The Light Goes Out"),
    102: ("2화 폭풍의 전조", "Ep.2 Before the Storm"),
    103: ("폭풍의 밤", "The Night of the Storm"),
    104: ("3화 잠긴 서랍", "Ep.3 The Locked Drawer"),
    105: ("등불 축제 (한복)", "The Lantern Festival (Hanbok)"),
    106: ("등불 축제", "The Lantern Festival"),
    110: ("도윤과 별 보는 밤", "Stargazing with Doyun"),
    111: ("이안과 축제 빵 굽기", "Baking with Ian"),
    112: ("하람과 닫힌 도서관", "After Hours with Haram"),
    113: ("태오와 바다 구경", "Out at Sea with Taeo"),
    120: ("노멀 엔딩", "Normal Ending"),
    121: ("도윤 엔딩", "Doyun Ending"),
    122: ("이안 엔딩", "Ian Ending"),
    123: ("하람 엔딩", "Haram Ending"),
    124: ("태오 엔딩", "Taeo Ending"),
    125: ("히든 엔딩", "Hidden Ending"),
    130: ("도윤의 추억: 손전등", "Doyun's Memory: The Flashlight"),
    131: ("이안의 추억: 첫 손님", "Ian's Memory: The First Customer"),
    132: ("하람의 추억: 책 속 쪽지", "Haram's Memory: Notes in the Pages"),
    133: ("태오의 추억: 첫 항해", "Taeo's Memory: The First Voyage"),
    134: ("도윤의 추억: 도시락", "Doyun's Memory: The Packed Dinner"),
    140: ("도윤의 선물", "A Gift for Doyun"),
    141: ("이안의 선물", "A Gift for Ian"),
    142: ("하람의 선물", "A Gift for Haram"),
    143: ("태오의 선물", "A Gift for Taeo"),
}


def cond(kind, index, qty=0):
    return {"NEED_TYPE": kind, "NEED_INDEX": index, "NEED_QTY": qty}


def entry(index, kind, cur, nxt, chapter, file, conditions=(), pay=(0, 0)):
    return {"INDEX": index, "STRING_INDEX": index, "DIRECTION_FILE": file,
            "SCENE_NUMBER": {"CURRENT": cur, "NEXT": nxt}, "TYPE": kind,
            "PAY": {"NEED_INDEX": pay[0], "NEED_QTY": pay[1]}, "IF": list(conditions), "CHAPTER": chapter}


DIRECTION_ROWS = [
    entry(100, PROLOGUE, 0, 1, 1, "EP_PROLOGUE"),
    entry(101, MAIN, 1, 2, 1, "EP_MAIN_01"),
    entry(102, MAIN, 2, 3, 1, "EP_MAIN_02"),
    entry(103, CRITICAL, 3, 4, 2, "EP_CRITICAL_01"),
    entry(104, MAIN, 4, 5, 2, "EP_MAIN_03"),
    entry(110, SPECIAL, 5, 6, 3, "EP_SPECIAL_01_C2", [cond(CLOTHES, 521, 1), cond(CHARACTER, 2)]),
    entry(111, SPECIAL, 5, 6, 3, "EP_SPECIAL_01_C3", [cond(CLOTHES, 531, 1), cond(CHARACTER, 3)]),
    entry(112, SPECIAL, 5, 6, 3, "EP_SPECIAL_01_C4", [cond(CLOTHES, 541, 1), cond(CHARACTER, 4)]),
    entry(113, SPECIAL, 5, 6, 3, "EP_SPECIAL_01_C5", [cond(CLOTHES, 551, 1), cond(CHARACTER, 5)]),
    entry(105, CRITICAL, 6, 7, 3, "EP_CRITICAL_02", [cond(CLOTHES, 501, 1)]),
    entry(106, CRITICAL, 6, 7, 3, "EP_CRITICAL_02_PLAIN"),
    entry(120, ENDING, 7, 0, 4, "EP_ENDING_NORMAL"),
    entry(121, ENDING, 7, 0, 4, "EP_ENDING_C2", [cond(FAVOR, 2, 50)]),
    entry(122, ENDING, 7, 0, 4, "EP_ENDING_C3", [cond(FAVOR, 3, 50)]),
    entry(123, ENDING, 7, 0, 4, "EP_ENDING_C4", [cond(FAVOR, 4, 50)]),
    entry(124, ENDING, 7, 0, 4, "EP_ENDING_C5", [cond(FAVOR, 5, 50)]),
    entry(125, HIDDEN, 7, 0, 4, "EP_ENDING_HIDDEN", [cond(FAVOR, c, 50) for c in (2, 3, 4, 5)]),
    entry(130, MEMORY, 0, 0, 1, "EP_MEMORY_C2_1", [cond(CHARACTER, 2), cond(FAVOR, 2, 10)], (196, 3)),
    entry(134, MEMORY, 0, 0, 1, "EP_MEMORY_C2_2", [cond(CHARACTER, 2), cond(STORY, 104)], (196, 5)),
    entry(131, MEMORY, 0, 0, 1, "EP_MEMORY_C3_1", [cond(CHARACTER, 3), cond(STORY, 102)], (197, 3)),
    entry(132, MEMORY, 0, 0, 1, "EP_MEMORY_C4_1", [cond(CHARACTER, 4), cond(STORY, 121)], (198, 3)),
    entry(133, MEMORY, 0, 0, 1, "EP_MEMORY_C5_1", [cond(CHARACTER, 5), cond(STORY, 125)], (199, 3)),
    entry(140, GIFT, 0, 0, 1, "EP_GIFT_C2", pay=(402, 1)),
    entry(141, GIFT, 0, 0, 1, "EP_GIFT_C3", pay=(403, 1)),
    entry(142, GIFT, 0, 0, 1, "EP_GIFT_C4", pay=(404, 1)),
    entry(143, GIFT, 0, 0, 1, "EP_GIFT_C5", pay=(405, 1)),
]
