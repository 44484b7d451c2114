"""Texts of the tutorial: the bubbles of its steps and the skip button (merged into the server texts by
gen_data.py)."""

TUTORIAL_UI = {
    5001: ("해온 우체국에 온 걸 환영해요!", "Welcome to the Haeon post office!"),
    5002: ("여기를 누르면 이야기가 이어져요.", "Tap here to continue the story."),
    5003: ("편지와 보상은 우편함으로 와요.", "Letters and rewards arrive here."),
    5004: ("여기서 다른 곳으로 이동해요.", "Move between places here."),
    5005: ("보석이에요. 누르면 상점이 열려요.", "Your gems. Tap to open the shop."),
    5006: ("해온 마을에서 즐거운 시간 보내요!", "Enjoy your stay in Haeon!"),
    # The skip button of the tour.
    5010: ("건너뛰기", "Skip"),
}
