"""Interface texts of the shop and its popups (key -> (Korean, English))."""

SHOP_UI = {
    21001: ("품절", "Sold out"),
    21002: ("광고 제거 포함", "Removes ads"),
    21003: ("광고를 보고 보석을 받아요.", "Watch an ad to earn gems."),
    # The rewarded ad's card ({0}: seconds left).
    21004: ("광고", "ADVERTISEMENT"),
    21005: ("{0}초 후 보상", "Reward in {0}"),
    21006: ("{0}초 후 닫힘", "Closes in {0}"),
    21007: ("보상 획득!", "Reward earned"),
    21008: ("시청해 주셔서 감사해요", "Thanks for watching"),
    21009: ("건너뛰기", "Skip"),
    21010: ("닫기", "Close"),
}
