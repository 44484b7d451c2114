"""Texts of the settings screen and the language popup, in the local table (STRING_LOCAL): the settings open
from the title before the download as well.

Each entry is key -> (Korean, English).
"""

LOCAL = {
    12001: ("설정", "Settings"),
    12002: ("기본", "General"),
    12003: ("개인정보", "Privacy"),
    12004: ("배경음", "Music"),
    12005: ("효과음", "Effects"),
    12006: ("알림", "Push"),
    12007: ("진동", "Vibration"),
    12008: ("언어", "Language"),
    12009: ("계정 연동", "Link account"),
    12010: ("계정 복구", "Restore account"),
    12011: ("스토리 초기화", "Reset story"),
    12012: ("문의하기", "Contact us"),
    12013: ("로그아웃", "Sign out"),
    12014: ("계정 삭제", "Delete account"),
    12016: ("개인정보 판매 거부", "Do not sell my info"),
    12017: ("이용약관", "Terms of service"),
    12018: ("개인정보처리방침", "Privacy policy"),
    12019: ("내 ID: {0}", "My ID: {0}"),
    12020: ("복사", "Copy"),
    12021: ("ID를 복사했어요.", "ID copied."),
    12022: ("로그인하면 ID가 표시돼요.", "Sign in to see your ID."),
    12023: ("언어 선택", "Choose a language"),
    12024: ("정말 삭제할까요? 모든 진행과 아이템이 사라져요.", "Really delete it? All progress and items will be lost."),
    12025: ("계정을 삭제하지 못했어요. 계정은 그대로 남아 있어요.", "The account could not be deleted. It is kept as it was."),
    12026: ("맞춤형 광고는 관심사에 맞는 광고를 보여 줘요. 끄면 일반 광고만 보여요.",
            "Personalized ads match your interests. With them off you see general ads only."),
}
