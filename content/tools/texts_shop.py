"""Interface texts of the shop and its popups (key -> (Korean, English))."""

SHOP_UI = {
    21001: ("품절", "Sold out"),
    21002: ("광고 제거 포함", "Removes ads"),
    21003: ("광고를 보고 보석을 받아요.", "Watch an ad to earn gems."),
}
