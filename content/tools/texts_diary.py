"""Texts of the diary and the ending screens (merged into the server texts by gen_data.py)."""

DIARY_UI = {
    # The memory purchase popup's button.
    20200: ("열기", "Open"),
    # The popup that brings the player back when an episode's script does not load.
    1511: ("이야기를 불러오지 못했어요. 잠시 후 다시 시도해 주세요.", "The story could not be loaded. Please try again later."),
}
