"""Interface texts of the wardrobe and the rooms (key -> (Korean, English))."""

ROOM_UI = {
    20201: ("착용 중", "Wearing"),
    20202: ("로비에 세우기", "Set in lobby"),
    20203: ("기본 옷으로", "Base outfit"),
    20204: ("착용", "Worn"),
    20205: ("선물할 아이템이 없어요.", "You have no gifts to give."),
    20206: ("판매", "Sell"),
    20207: ("+{0}", "+{0}"),
    20208: ("호감도 +{0}", "Favor +{0}"),
}
