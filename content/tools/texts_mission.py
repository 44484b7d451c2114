"""Interface texts of the missions panel, its exchange popup and the attendance popup (Scripts/STRING_SERVER).

Each entry is key -> (Korean, English).
"""

TEXTS = {
    7060: ("배달 바꾸기", "Change mission"),
    7061: ("광고로 단축", "Shorten: ad"),
    7062: ("보석으로 단축", "Shorten: gems"),
    7063: ("다른 배달로 바꿀까요?", "Swap for another mission?"),
    7064: ("보석으로 바꾸기", "Swap for gems"),
    7065: ("광고 보고 바꾸기", "Swap with an ad"),
    7066: ("오늘의 출석", "Today's visit"),
    7067: ("받기", "Collect"),
    7068: ("출석 보상", "Visit reward"),
    7069: ("보상", "Reward"),
}
