"""Texts of the privacy popups, the consent form and the offerwall's card, in the local table (STRING_LOCAL):
the consent form and the age question show before the content is downloaded.

Each entry is key -> (Korean, English). The consent form's and the wall's texts follow one another in the order
of the cards' text records.
"""

LOCAL = {
    13001: ("개인정보 보호", "Your privacy"),
    13002: ("광고 맞춤 설정을 위해 나이를 알려 주세요.", "Tell us your age so we can set up your ads."),
    13003: ("나이", "Age"),
    13004: ("눌러서 선택", "Tap to choose"),
    13005: ("맞춤형 광고 허용", "Allow personalized ads"),
    13006: ("계속", "Continue"),
    13007: ("이용약관", "Terms of service"),
    13008: ("나이 선택", "Choose your age"),
    13011: ("만 14세 이상이며 이용약관과 개인정보처리방침에 동의합니다.",
            "I am 14 or older and agree to the terms of service and the privacy policy."),
    # The consent form: title, text, disagree, agree.
    13020: ("개인정보 보호", "Your privacy"),
    13021: ("우리와 파트너는 당신에게 맞는 광고를 보여 주고 그 효과를 측정하기 위해 데이터를 사용합니다. "
            "나중에 설정에서 바꿀 수 있어요.",
            "We and our partners use your data to show ads that fit you and to measure them. "
            "You can change this later in the settings."),
    13022: ("동의 안 함", "Disagree"),
    13023: ("동의", "Agree"),
    # The offerwall's card: title, hint, pay ({0} the amount), complete, done, close.
    13030: ("무료 충전소", "Free gems"),
    13031: ("미션을 완료하고 보석을 받으세요.", "Complete an offer to earn gems."),
    13032: ("+{0} 보석", "+{0} gems"),
    13033: ("완료하기", "Complete"),
    13034: ("완료!", "Done!"),
    13035: ("닫기", "Close"),
}
