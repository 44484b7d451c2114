"""Texts of the reading settings (read-aloud, text speed, text size) on the settings screen, in the local table
(STRING_LOCAL): the settings open from the title before the download as well.

Each entry is key -> (Korean, English).
"""

LOCAL = {
    12101: ("소리 내어 읽기", "Read aloud"),
    12102: ("글자 속도: {0}", "Text speed: {0}"),
    12103: ("글자 크기: {0}", "Text size: {0}"),
    12104: ("느리게", "Slow"),
    12105: ("보통", "Normal"),
    12106: ("빠르게", "Fast"),
    12107: ("작게", "Small"),
    12108: ("보통", "Normal"),
    12109: ("크게", "Large"),
    12110: ("이 기기에는 음성 엔진이 없어요.", "This device has no speech engine."),
    12111: ("소리 내어 읽기 불가", "Read aloud (unavailable)"),
}
