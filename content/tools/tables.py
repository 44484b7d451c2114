"""Game tables of the scripts bundle and the texts they name (key -> (Korean, English))."""

TEXTS = {}


def text(key, ko, en):
    assert key not in TEXTS, key
    TEXTS[key] = (ko, en)
    return key


GOODS, GIFT, OBJECT, CLOTHES, PUZZLE, SELECT, RANDOM = 1, 2, 3, 4, 5, 6, 7

# code: (type, char, favor, name ko, name en, desc ko, desc en)
ITEMS = [
    (196, GOODS, 0, 0, "바다 유리", "Sea Glass", "도윤이 등대 아래에서 주운 매끈한 유리 조각.", "A smooth shard Doyun found below the lighthouse."),
    (197, GOODS, 0, 0, "꿀방울", "Honey Drop", "이안의 빵집에서 파는 작은 꿀사탕.", "A little honey candy from Ian's bakery."),
    (198, GOODS, 0, 0, "잎새 책갈피", "Leaf Bookmark", "하람이 말린 잎으로 만든 책갈피.", "A bookmark Haram pressed from a leaf."),
    (199, GOODS, 0, 0, "황동 단추", "Brass Button", "태오의 제복에서 떨어진 반짝이는 단추.", "A shiny button off Taeo's uniform."),
    (200, GOODS, 0, 0, "보석", "Gem", "해온 바다처럼 푸른 보석.", "A gem as blue as the sea of Haeon."),
    (201, GOODS, 0, 0, "힌트", "Hint", "선택이 어려울 때 길을 알려 줘요.", "Shows the way when a choice is hard."),
    (202, GOODS, 0, 0, "광고 제거권", "No-Ads Pass", "광고 없이 이야기를 즐길 수 있어요.", "Enjoy the story without ads."),
    (211, GOODS, 0, 0, "티켓", "Ticket", "특별한 선택지를 고를 때 써요.", "Used for special choices."),
    (301, OBJECT, 0, 0, "낡은 열쇠", "Old Key", "할머니 책상 서랍에 맞을 것 같은 열쇠.", "A key that might fit Grandma's desk drawer."),
    (302, OBJECT, 0, 0, "종이 등불", "Paper Lantern", "축제 밤을 밝히는 손바닥만 한 등불.", "A palm-sized lantern for the festival night."),
    (401, GIFT, 1, 10, "손편지 카드", "Handwritten Card", "누구에게나 마음을 전할 수 있는 카드.", "A card that carries your heart to anyone."),
    (402, GIFT, 2, 30, "황동 망원경", "Brass Telescope", "먼 바다의 배를 볼 수 있는 망원경.", "A telescope for spotting far-off ships."),
    (403, GIFT, 3, 30, "들꽃 꿀", "Wildflower Honey", "언덕의 들꽃에서 모은 꿀 한 병.", "A jar of honey from the hillside flowers."),
    (404, GIFT, 4, 30, "초판 시집", "First-Edition Poems", "오래전 절판된 바다 시집의 초판.", "A first edition of a long-lost book of sea poems."),
    (405, GIFT, 5, 30, "병 속의 배", "Ship in a Bottle", "작은 병 안에 든 정교한 범선.", "A tiny sailing ship inside a bottle."),
    (501, CLOTHES, 1, 0, "축제 한복", "Festival Hanbok", "등불 축제를 위한 고운 한복.", "A graceful hanbok for the lantern festival."),
    (502, CLOTHES, 1, 0, "노란 우비", "Yellow Raincoat", "비 오는 날 배달에 딱 맞는 우비.", "Just right for deliveries in the rain."),
    (521, CLOTHES, 2, 0, "등대지기 코트", "Keeper's Coat", "바닷바람을 막아 주는 두꺼운 코트.", "A thick coat against the sea wind."),
    (531, CLOTHES, 3, 0, "제빵사 앞치마", "Baker's Apron", "밀가루가 살짝 묻은 앞치마.", "An apron with a dusting of flour."),
    (541, CLOTHES, 4, 0, "독서 가디건", "Reading Cardigan", "주머니가 큰 포근한 가디건.", "A cosy cardigan with deep pockets."),
    (551, CLOTHES, 5, 0, "선장 재킷", "Captain's Jacket", "금색 단추가 달린 선장 재킷.", "A captain's jacket with gold buttons."),
    (601, PUZZLE, 0, 0, "퍼즐 조각", "Puzzle Piece", "모으면 그림 한 장이 완성돼요.", "Collect them to complete a picture."),
    (701, SELECT, 0, 0, "선택 상자", "Choice Box", "안에 든 것 중 두 가지를 골라요.", "Pick two of the things inside."),
    (801, RANDOM, 0, 0, "수수께끼 봉투", "Mystery Envelope", "무엇이 들었는지는 열어 봐야 알아요.", "Open it to find out what's inside."),
]

ITEM_ROWS = []
for code, kind, char, favor, nko, nen, dko, den in ITEMS:
    text(code, nko, nen)
    text(3000 + code, dko, den)
    ITEM_ROWS.append({"ITEM_TYPE": kind, "ITEM_CODE": code, "ITEM_DESC": 3000 + code, "CHAR_CODE": char,
                      "FAVOR": favor})

COSTUME_ROWS = [{"ITEM_CODE": c, "CHAR_CODE": ch, "BLINK": c != 551}
                for c, ch in [(501, 1), (502, 1), (521, 2), (531, 3), (541, 4), (551, 5)]]


def shop(index, tab, kind, pay, reward, sort=0, active=True, log="", max_purchase=0, daily=0, loc=False,
         if_index=0):
    return {"INDEX": index, "LOG_NAME": log, "ITEM_DESC": 3000 + index, "ACTIVE": active, "TYPE": kind,
            "PAYMENT": {"ITEM_CODE": pay[0], "QTY": pay[1]}, "TAB": tab, "SORT_ORDER": sort, "IF_INDEX": if_index,
            "MAX_PURCHASE": max_purchase, "DAILY_MAX_PURCHASE": daily, "IS_LOCALIZATION": loc,
            "REWARD": [{"ITEM_CODE": i, "QTY": q} for i, q in reward]}


SHOP_ROWS = [
    shop(99, 0, 0, (200, 5), [], active=False),
    shop(301, 0, 3, (200, 3), [(301, 1)]),
    shop(302, 0, 3, (200, 5), [(302, 1)]),
    shop(901, 1, 1, (200, 20), [(201, 5)], sort=1, log="SHOP_HINT_PACK"),
    shop(902, 1, 1, (200, 15), [(211, 3)], sort=2, log="SHOP_TICKET_PACK"),
    shop(903, 1, 2, (200, 100), [(202, 1)], sort=3, log="SHOP_NO_ADS", max_purchase=1, loc=True),
    shop(904, 1, 1, (200, 10), [(801, 1)], sort=4, log="SHOP_MYSTERY"),
    shop(905, 1, 2, (211, 1), [(201, 1)], sort=5, daily=1),
    shop(906, 1, 1, (200, 30), [(201, 5), (211, 5)], sort=6, if_index=901),
    shop(907, 1, 1, (200, 12), [(701, 1)], sort=7),
    shop(921, 2, 0, (200, 5), [(201, 1)], sort=1),
    shop(922, 2, 0, (200, 40), [(201, 10)], sort=2),
    shop(923, 2, 0, (200, 4), [(211, 1)], sort=3),
    shop(924, 2, 0, (211, 3), [(200, 10)], sort=4),
    shop(925, 2, 2, (200, 150), [(202, 1), (200, 20)], sort=5, max_purchase=1),
    shop(401, 3, 0, (200, 3), [(401, 1)], sort=1),
    shop(402, 3, 0, (196, 5), [(402, 1)], sort=2),
    shop(403, 3, 0, (197, 5), [(403, 1)], sort=3),
    shop(404, 3, 0, (198, 5), [(404, 1)], sort=4),
    shop(405, 3, 0, (199, 5), [(405, 1)], sort=5),
    shop(501, 4, 4, (200, 30), [(501, 1)], sort=1),
    shop(502, 4, 4, (200, 20), [(502, 1)], sort=2),
    shop(521, 4, 4, (200, 25), [(521, 1)], sort=3),
    shop(531, 4, 4, (200, 25), [(531, 1)], sort=4),
    shop(541, 4, 4, (200, 25), [(541, 1)], sort=5),
    shop(551, 4, 4, (200, 25), [(551, 1)], sort=6),
    shop(951, 5, 0, (200, 10), [(196, 5)], sort=1),
    shop(952, 5, 0, (200, 10), [(197, 5)], sort=2),
    shop(953, 5, 0, (200, 10), [(198, 5)], sort=3),
    shop(954, 5, 0, (200, 10), [(199, 5)], sort=4),
]

# Names and descriptions of products that are not items themselves (items reuse their own texts).
PRODUCTS = {
    99: ("에피소드 변경", "Episode change", "다른 에피소드로 바꿔요.", "Switch to another episode."),
    901: ("힌트 꾸러미", "Hint Bundle", "힌트 5개가 든 꾸러미.", "A bundle of 5 hints."),
    902: ("티켓 꾸러미", "Ticket Bundle", "티켓 3장이 든 꾸러미.", "A bundle of 3 tickets."),
    903: ("광고 제거 패키지", "No-Ads Package", "광고 없이 해온 마을을 즐겨요. 한 번만 살 수 있어요.",
          "Enjoy Haeon without ads. One per account."),
    904: ("수수께끼 봉투", "Mystery Envelope", "무엇이 나올지 모르는 봉투 한 장.", "One envelope; who knows what's inside?"),
    905: ("오늘의 힌트", "Daily Hint", "하루에 한 번, 티켓으로 힌트를 바꿔요.", "Once a day, swap a ticket for a hint."),
    906: ("우체부 꾸러미", "Postmaster Bundle", "힌트 꾸러미를 산 적이 있다면 열리는 특별 꾸러미.",
          "A special bundle for those who bought the Hint Bundle."),
    907: ("선택 상자", "Choice Box", "원하는 보상 두 가지를 골라요.", "Pick the two rewards you like."),
    921: ("힌트 1개", "1 Hint", "힌트 한 개.", "One hint."),
    922: ("힌트 10개", "10 Hints", "힌트 열 개.", "Ten hints."),
    923: ("티켓 1장", "1 Ticket", "티켓 한 장.", "One ticket."),
    924: ("보석 10개", "10 Gems", "티켓으로 보석을 바꿔요.", "Trade tickets for gems."),
    925: ("광고 제거 + 보석", "No-Ads + Gems", "광고 제거권과 보석 20개.", "A No-Ads Pass and 20 gems."),
    951: ("바다 유리 5개", "5 Sea Glass", "도윤의 추억을 여는 재료.", "Opens Doyun's memories."),
    952: ("꿀방울 5개", "5 Honey Drops", "이안의 추억을 여는 재료.", "Opens Ian's memories."),
    953: ("잎새 책갈피 5개", "5 Leaf Bookmarks", "하람의 추억을 여는 재료.", "Opens Haram's memories."),
    954: ("황동 단추 5개", "5 Brass Buttons", "태오의 추억을 여는 재료.", "Opens Taeo's memories."),
}
for idx, (nko, nen, dko, den) in PRODUCTS.items():
    text(idx, nko, nen)
    text(3000 + idx, dko, den)
# Product descriptions of item-named rows.
for row in SHOP_ROWS:
    if row["INDEX"] not in PRODUCTS:
        row["ITEM_DESC"] = 3000 + row["INDEX"]

VALUE_ROWS = [{"INDEX": k, "VALUE": v} for k, v in [
    (30000, 5), (30001, 300), (30002, 5), (30005, 300), (30006, 10), (30007, 120), (30008, 120), (30009, 60),
    (30010, 5), (30011, 300), (30013, 5), (30014, 5), (30015, 102), (30017, 101), (30020, 5), (30027, 3),
    (30028, 5), (30029, 15), (30030, 10), (30031, 30), (30039, 6), (30040, 1800)]]

MISSIONS = [
    (1, "아침 우편 분류하기", "Sort the morning mail", "mission_postoffice", [(200, 5, 50), (201, 1, 30), (211, 1, 20)]),
    (2, "등대에 소포 배달하기", "Deliver a parcel to the lighthouse", "mission_lighthouse", [(196, 3, 60), (200, 5, 40)]),
    (3, "빵집 주문서 모으기", "Collect the bakery orders", "mission_bakery", [(197, 3, 60), (401, 1, 40)]),
    (4, "도서관 책 반납하기", "Return the library books", "mission_library", [(198, 3, 60), (201, 2, 40)]),
    (5, "저녁 여객선 마중하기", "Meet the evening ferry", "mission_harbor", [(199, 3, 60), (200, 10, 40)]),
]
MISSION_ROWS = []
for idx, ko, en, image, rewards in MISSIONS:
    text(4100 + idx, ko, en)
    MISSION_ROWS.append({"INDEX": idx, "MISSION_STRING": 4100 + idx, "IMAGE_NAME": image,
                         "REWARD": [{"ITEM_CODE": i, "QTY": q, "DT": 0, "PROB": p} for i, q, p in rewards]})

MS_2025 = 1735689600000  # 2025-01-01 00:00:00 UTC
MS_2030_END = 1924991999000  # 2030-12-31 23:59:59 UTC
SALES = [
    ("OFFERWALL_SDK", 5401, "무료 보석 이벤트", "Free gems event", "간단한 미션으로 보석을 받아요.",
     "Finish simple offers to earn gems.", MS_2025, MS_2030_END, "sale_offerwall"),
    ("MOOR_OFFER", 5403, "보석 더 받기", "More free gems", "새로운 제안이 도착했어요.", "New offers have arrived.",
     MS_2025, MS_2030_END, "sale_moor"),
    ("GEM_EVENT", 5405, "가을 편지 이벤트", "Autumn letters event", "이번 주 보석 꾸러미가 두 배!",
     "Gem bundles are doubled this week!", MS_2025, MS_2030_END, "sale_gem"),
    ("GEM_EVENT", 5407, "지난 여름 이벤트", "Last summer's event", "이미 끝난 이벤트예요.", "This event has ended.",
     1704067200000, 1706745599000, "sale_old"),
]
SALE_ROWS = []
for name, key, tko, ten, sko, sen, st, ed, image in SALES:
    text(key, tko, ten)
    text(key + 1, sko, sen)
    SALE_ROWS.append({"TYPE_NAME": name, "POPUP_SCRIPT": {"TITLE": key, "SUB": key + 1},
                      "UNIXTIME": {"STDT": st, "EDDT": ed}, "IMAGE_NAME": image})

ATTENDANCE = [
    (1, 2, "처음 온 날이네요. 등대에서 보이는 바다는 오늘도 맑아요.", "Your first day here. The sea from the lighthouse is clear today.", [(200, 20)]),
    (2, 2, "좋은 아침이에요. 밤새 등대를 지켰어요.", "Good morning. I kept the light on all night.", [(200, 5)]),
    (3, 3, "갓 구운 빵 냄새 맡고 왔죠? 하나 챙겨 가요!", "Followed the smell of fresh bread? Take one!", [(201, 1)]),
    (4, 4, "오늘 읽을 책을 골라 두었어요.", "I picked out a book for you today.", [(211, 1)]),
    (5, 5, "바람이 좋아요. 오늘도 배는 제시간에 떠요!", "Good wind today. The ferry leaves on time!", [(200, 5)]),
]
ATTENDANCE_ROWS = []
for idx, char, ko, en, rewards in ATTENDANCE:
    text(5100 + idx, ko, en)
    ATTENDANCE_ROWS.append({"INDEX": idx, "CHARACTER_CODE": char, "STRING_INDEX": 5100 + idx,
                            "REWARD": [{"ITEM_CODE": i, "QTY": q} for i, q in rewards]})

text(4701, "선물 상자에서 마음에 드는 두 가지를 골라요.", "Choose the two things you like best from the box.")
SELECTITEM_ROWS = [{"INDEX": 701, "SELECT_QTY": 2, "DESC_STRING": 4701, "REWARD_LIST": [
    {"ITEM_CODE": 401, "QTY": 1, "DT": 0, "TYPE": 2},
    {"ITEM_CODE": 201, "QTY": 2, "DT": 0, "TYPE": 2},
    {"ITEM_CODE": 211, "QTY": 2, "DT": 0, "TYPE": 2},
    {"ITEM_CODE": 2, "QTY": 10, "DT": 0, "TYPE": 1}]}]

text(4801, "봉투 안에는 보석이나 힌트가 들어 있어요.", "The envelope holds gems or hints.")
RANDOMITEM_ROWS = [{"INDEX": 801, "DESC_STRING": 4801, "REWARD_LIST": [
    {"ITEM_CODE": 200, "QTY": 5, "PROB": 50}, {"ITEM_CODE": 200, "QTY": 20, "PROB": 35},
    {"ITEM_CODE": 201, "QTY": 3, "PROB": 10}, {"ITEM_CODE": 200, "QTY": 100, "PROB": 5}]}]

# Room lines: 5200 + 10c + n (n 1-3 plain visits, 6-7 after a gift); lobby lines: 5300 + 10c + n.
ROOM_LINES = {
    2: [("…왔어요? 차 한 잔 줄게요.", "…You came? I'll make you some tea."),
        ("등대 불은 제가 지킬게요. 걱정 마요.", "I'll keep the light burning. Don't worry."),
        ("바다를 오래 보고 있으면, 편지 읽는 기분이 들어요.", "Watch the sea long enough and it feels like reading a letter."),
        None, None,
        ("이걸… 저한테요? 소중히 할게요.", "This… for me? I'll treasure it."),
        ("고마워요. 오늘 밤은 이걸로 별을 볼래요.", "Thank you. Tonight I'll watch the stars with it.")],
    3: [("어서 와요! 오늘의 빵은 바다소금 크루아상!", "Welcome! Today's bread is a sea-salt croissant!"),
        ("반죽은 기다려 줘야 부풀어요. 사람 마음도요.", "Dough rises when you wait for it. So do hearts."),
        ("우체국장님, 배고프면 언제든 와요.", "Postmaster, drop by whenever you're hungry."),
        None, None,
        ("와, 이거 정말 좋은 꿀이다! 새 빵에 넣어 볼게요.", "Wow, this is great honey! I'll bake it into something new."),
        ("선물 받으니까 오븐보다 마음이 더 따뜻해요.", "A gift like this warms me more than the oven.")],
    4: [("쉿, 도서관이에요. …농담이에요, 반가워요.", "Shh, it's a library. …Kidding. Good to see you."),
        ("할머님은 매주 시집을 한 권씩 빌려 가셨어요.", "Your grandmother borrowed a book of poems every week."),
        ("편지의 글씨체, 계속 마음에 걸려요.", "The handwriting on those letters keeps bothering me."),
        None, None,
        ("이 책을 찾느라 얼마나 고생했을지… 고마워요.", "I know how hard this must have been to find… thank you."),
        ("책장 맨 앞자리에 꽂아 둘게요.", "I'll shelve it right at the front.")],
    5: [("어이, 우체국장! 오늘도 배 탈 거야?", "Hey, postmaster! Riding the ferry today?"),
        ("바다는 거짓말을 안 해. 날씨만 잘 보면 돼.", "The sea never lies. Just read the weather."),
        ("폭풍 날 일은 평생 못 잊을 거다.", "I'll never forget the night of the storm."),
        None, None,
        ("하하, 이거 내 배랑 똑같이 생겼잖아!", "Ha, it looks just like my ship!"),
        ("선물은 처음 받아 보는데… 좋네, 이거.", "Don't get gifts much… this is nice.")],
}
LOBBY_LINES = {
    1: [("오늘은 어떤 편지가 올까?", "I wonder what letters will come today."),
        ("할머니, 저 잘하고 있죠?", "Grandma, I'm doing all right, aren't I?"),
        ("우체국 일, 생각보다 재미있네.", "Post office work is more fun than I thought.")],
    2: [("등대 불은 오늘도 잘 켜졌어요.", "The light came on just fine tonight."),
        ("바람이 바뀌었어요. 비가 올지도 몰라요.", "The wind has turned. It might rain."),
        ("…보고 있었던 거 아니에요.", "…I wasn't staring at you.")],
    3: [("빵 나왔어요! 따끈할 때 먹어요!", "Bread's out! Eat it while it's warm!"),
        ("오늘 손님 1호는 우체국장님이에요.", "You're my first customer today, postmaster."),
        ("헤헤, 밀가루 묻었어요? 어디요?", "Heh, flour on my face? Where?")],
    4: [("이 문장, 당신한테 읽어 주고 싶었어요.", "I wanted to read this line to you."),
        ("편지의 비밀, 곧 풀릴 것 같아요.", "I think we'll solve the letters soon."),
        ("그렇게 보면… 책에 집중이 안 되잖아요.", "If you look at me like that… I can't read.")],
    5: [("출항 준비 끝! 같이 갈래?", "Ready to sail! Coming along?"),
        ("바다 냄새 좋지?", "Smells great out here, right?"),
        ("…뭐, 가끔은 육지도 나쁘지 않아.", "…Well, land isn't so bad now and then.")],
}

CHARACTER_ROWS = []
UNLOCKS = {1: 0, 2: 100, 3: 101, 4: 102, 5: 104, 6: 0}
REPLAYS = {1: [("ending_normal", 120)], 2: [("ending_c2", 121), ("date_c2_1", 110)],
           3: [("ending_c3", 122), ("date_c3_1", 111)], 4: [("ending_c4", 123), ("date_c4_1", 112)],
           5: [("ending_c5", 124), ("date_c5_1", 113)], 6: [("ending_hidden", 125)]}
for c in range(1, 7):
    script = []
    for n, line in enumerate(ROOM_LINES.get(c, []), start=1):
        if line is None:
            continue
        key = text(5200 + 10 * c + n, *line)
        script.append({"BASIC": key, "GIFT": 0} if n <= 5 else {"BASIC": 0, "GIFT": key})
    CHARACTER_ROWS.append({"INDEX": c, "MAX_FAVOR": 100, "MAP_SCRIPT": script, "UNLOCK": UNLOCKS[c],
                           "REPLAY": [{"IMAGE_NAME": i, "DIRECTION_INDEX": d} for i, d in REPLAYS[c]]})

LOBBY_ROWS = []
COSTUMES_OF = {1: [501, 502], 2: [521], 3: [531], 4: [541], 5: [551]}
for c in range(1, 6):
    for n, (line, face, gesture, blink) in enumerate(zip(LOBBY_LINES[c], (1, 2, 90), ("", "_wave", "_shy"),
                                                         (True, True, False)), start=1):
        key = text(5300 + 10 * c + n, *line)
        LOBBY_ROWS.append({"CHAR_CODE": c, "TALK": key, "FACE": face, "GESTURE": gesture, "BLINK": blink})
GESTURES = ["", "_wave", "_shy"]
