"""Chapters 2 and 3: the storm night, the old key, the dates and the lantern festival."""

from story_dsl import Episode, Option, reward_favor

ME, DOYUN, IAN, HARAM, TAEO, SENDER = 1, 2, 3, 4, 5, 6


def critical_01():
    e = Episode(103, "EP_CRITICAL_01")
    e.tell("폭풍의 밤. 바다는 검은 벽처럼 일어섰다.", "The night of the storm. The sea rose like a black wall.",
           bg=("bg_harbor_storm", 2, 1.0), bgm="CLIMAX", sfx="WIND", fx=("fx_rain", 2, 1.0))
    e.on(IAN, body=2, face=2, pos=1, eff=2)
    e.say(IAN, "태오 형 배가 아직 안 들어왔대요! 무전도 끊겼고요!",
          "Taeo's ferry still hasn't come in! And the radio's gone silent!", emo=2, fx=("fx_rain", 0, 0))
    e.off()
    e.on(ME, body=2, face=3, pos=0)
    e.say(ME, "편지에 쓰여 있던 대로야. 불빛이 길이 되어 준다고 했어.",
          "It's just like the letter said. A light will guide the way.", fx=("fx_red", 3, 1.0))
    e.say(ME, "어떻게 하지? 시간이 없어!", "What do I do? There's no time!", fx=("fx_black", 5, 0.8))

    def call_haram(e):
        e.off()
        e.on(HARAM, body=0, face=0, pos=2, eff=2)
        e.say(HARAM, "기록을 찾았어요! 20년 전 폭풍 때도 배가 북쪽 암초 쪽으로 밀렸대요.",
              "I found a record! In the storm twenty years ago, boats drifted toward the north reef, too.",
              bg=("bg_library", 4, 0.6))
        e.say(HARAM, "하지만 이미 늦었을지도 몰라요…", "But it may already be too late…", face=2, body=2)
        e.off()
        e.tell("우리가 북쪽 해안에 도착했을 때, 배는 암초에 걸린 채 겨우 버티고 있었다.",
               "When we reached the north shore, the ferry was stuck on the reef, barely holding on.",
               bg=("bg_harbor_storm", 4, 0.8), sfx="EXPLODE", vib=1)
        e.tell("모두 무사했지만, 배는 한동안 바다에 나갈 수 없게 되었다.",
               "Everyone was safe, but the ferry wouldn't sail again for a long while.", esc=2, bgm="1")

    def signal_taeo(e):
        e.off()
        e.tell("나는 등대 꼭대기로 달려 올라갔다.", "I ran all the way to the top of the lighthouse.",
               bg=("bg_lighthouse_top", 4, 0.6), sfx="RUN")
        e.on(DOYUN, body=2, face=3, pos=1, eff=2)
        e.say(DOYUN, "비상등을 손으로 돌리면 신호를 보낼 수 있어요. 같이 돌려요!",
              "If we turn the backup lamp by hand we can signal him. Turn it with me!", emo=3)
        e.off()
        e.show("il_storm_cut", kind=1, eff=12, dur=0.8)
        e.tell("짧게, 길게, 짧게. 빛이 폭풍을 가르고 바다로 뻗었다.",
               "Short, long, short. The light cut through the storm and out to sea.", fx=("fx_white", 4, 0.8),
               sfx="SWING")
        e.hide()
        e.on(TAEO, body=1, face=1, pos=0, eff=8, dur=0.8)
        e.say(TAEO, "…봤어, 그 불빛! 덕분에 살았다, 우체국장!", "…I saw it, that light! You saved us, postmaster!",
              bg=("bg_harbor_pano", 2, 1.0), bgm="PEACE", emo=1, fx=("fx_custom_sparkle", 28, 1.5))
        e.say(TAEO, "이 빚은 꼭 갚을게.", "I owe you one. I won't forget it.", face=5, body=0)
        e.off()
        e.tell("그날 밤, 해온의 모든 배가 무사히 돌아왔다.", "That night, every boat of Haeon came home safe.",
               esc=1, bgm="1")

    def wait_and_pray(e):
        e.tell("나는 아무것도 하지 못하고 바다만 바라보았다.", "I could do nothing but stare at the sea.",
               fx=("fx_black", 2, 1.0))
        e.on(ME, body=2, face=91, pos=0)
        e.say(ME, "할머니… 어떻게 해야 해요?", "Grandma… what should I do?")
        e.choice(1032, [Option("기도한다", "Pray", None), Option("그래도 항구로 달려간다", "Run to the harbor anyway", None)],
                 types=[1, 2])

    e.choice(1031, [Option("도서관의 하람에게 기록을 묻는다", "Ask Haram for the old records", call_haram,
                           reward=[reward_favor(HARAM, 5)]),
                    Option("등대에서 태오에게 신호를 보낸다", "Signal Taeo from the lighthouse", signal_taeo,
                           reward=[reward_favor(TAEO, 10)]),
                    Option("그저 기다린다", "Just wait", wait_and_pray)], time_limit=10)
    e.off()
    e.tell("새벽이 되어서야 태오의 배가 부서진 돛을 달고 돌아왔다.",
           "Only at dawn did Taeo's ferry limp home with a torn sail.", bg=("bg_harbor_pano", 2, 1.5), bgm="SAD",
           fx=("fx_white", 1, 1.0))
    e.on(TAEO, body=2, face=2, pos=0, eff=2)
    e.say(TAEO, "…무사히 돌아왔으니 됐어. 다음엔 더 빨리 알려 줘.", "…We made it back, that's what counts. Warn me sooner next time.")
    e.off()
    e.tell("편지가 알려 준 것을 나는 지키지 못했다.", "I hadn't been able to act on what the letter told me.", esc=2,
           bgm="1")
    return e


def main_03():
    e = Episode(104, "EP_MAIN_03")
    e.tell("폭풍이 지나간 아침. 마을은 물에 씻긴 것처럼 반짝였다.",
           "The morning after the storm. The town sparkled as if washed clean.", bg=("bg_postoffice_day", 3, 1.0),
           bgm="DEIN", sfx="BELL")
    e.on(HARAM, body=1, face=1, pos=0, eff=2)
    e.say(HARAM, "찾았어요. 편지 글씨와 같은 필체가 우편 기록에 있었어요.",
          "I found it. The same handwriting is in the old postal records.", emo=4)
    e.show("il_old_photo", eff=17, dur=0.8, x=0, y=80)
    e.say(HARAM, "20년 전 이 우체국의 부국장이에요. 이름은 지워져 있지만, 할머님과 함께 찍은 사진이 있어요.",
          "The assistant postmaster here, twenty years ago. The name's been rubbed out, but there's a photo of her with your grandmother.")
    e.show("il_old_photo", eff=15, dur=0.8, x=0, y=80)
    e.say(ME, "할머니 옆에 서 있는 사람… 얼굴이 잘 안 보여.", "The person next to Grandma… I can't quite see her face.", face=0, body=0)
    e.show("il_old_photo", eff=14, dur=0.6, x=0, y=80)
    e.say(HARAM, "할머님 책상 서랍에 더 많은 게 있을지도 몰라요. 잠겨 있다고 하셨죠?",
          "Your grandmother's desk drawer might hold more. You said it was locked?", face=0, body=0)
    e.hide()
    e.say(ME, "응. 열쇠를 어디 뒀는지 모르겠어.", "Yes. I have no idea where the key is.")

    def open_drawer(e):
        e.tell("찰칵. 낡은 열쇠가 서랍에 꼭 맞았다.", "Click. The old key fit the drawer perfectly.", sfx="KEY")
        e.show("il_letter", eff=9, dur=0.8, value=1.5)
        e.tell("서랍 안에는 주소 없는 편지 봉투가 수십 장, 날짜 순서대로 묶여 있었다.",
               "Inside were dozens of unaddressed envelopes, tied together in order of date.", sfx="PAPER")
        e.hide()
        e.say(HARAM, "…이건, 누군가 편지를 [b]미리[/b] 써 두었다는 뜻이에요.",
              "…This means someone wrote the letters [b]in advance[/b].", face=4, body=2, emo=4)
        e.say(HARAM, "같이 알아내 줘서 고마워요. 혼자였다면 여기까지 못 왔을 거예요.",
              "Thank you for working this out with me. I'd never have got this far alone.", face=5, body=0, emo=1)

    def leave_it(e):
        e.say(HARAM, "괜찮아요. 억지로 열 필요는 없어요. 편지가 스스로 말해 줄 때가 올 거예요.",
              "That's fine. No need to force it. The letters will tell us when it's time.", face=1, body=1)

    e.choice(1041, [Option("낡은 열쇠로 서랍을 연다", "Open the drawer with the old key", open_drawer, pay=(301, 1),
                           reward=[reward_favor(HARAM, 15)]),
                    Option("서랍은 그대로 둔다", "Leave the drawer alone", leave_it)])
    e.off()
    e.tell("그날 오후, 마을 게시판에 포스터가 붙었다.", "That afternoon, a poster went up on the town board.",
           bg=("bg_street_evening", 2, 1.0), bgm="GENERAL_CITY")
    e.on(IAN, body=1, face=1, pos=1, eff=2)
    e.say(IAN, "등불 축제가 돌아왔어요! 일 년에 한 번, 온 마을이 등불을 띄우는 날!",
          "The Lantern Festival is back! Once a year, the whole town sets lanterns afloat!", emo=6, speed=2)
    e.off()
    e.on(TAEO, body=1, face=1, pos=2, eff=2)
    e.say(TAEO, "축제 날엔 배도 쉬어. 그날만큼은 다들 바다에 소원을 빌지.",
          "Even the ferry rests on festival day. That one night, everyone makes a wish on the sea.")
    e.off()
    e.on(ME, body=1, face=1, pos=0)
    e.say(ME, "축제까지 아직 며칠 남았네. 누구랑 시간을 보내 볼까?",
          "There are still a few days until the festival. Who should I spend them with?", bgm="1")
    e.off()
    e.tell("— 축제를 앞둔 며칠이 시작되었다 —", "— The days before the festival began —", box=2, bg=("bg_black", 1, 1.0))
    return e


DATES = {
    DOYUN: (110, "bg_lighthouse_top", "ROMANCE", 521,
            [("별이 잘 보이는 밤이에요. 오늘은 불 옆에서 같이 봐요.", "It's a good night for stars. Let's watch them by the light."),
             ("어릴 때 바다에서 길을 잃은 적이 있어요. 그때 이 등대 불빛이 저를 데려다줬어요.",
              "I got lost at sea as a kid. This lighthouse's light brought me home."),
             ("그래서 이 불을 지키고 싶었어요. …이젠 지키고 싶은 게 하나 더 생겼지만.",
              "That's why I wanted to keep it burning. …Now there's one more thing I want to protect.")],
            ("나도 이 불빛이 좋아요.", "I love this light, too."), ("별을 세어 볼까요?", "Shall we count the stars?")),
    IAN: (111, "bg_bakery", "ROMANCE_MOOD", 531,
          [("앞치마 잘 어울려요! 오늘은 우리 둘이 축제 빵을 만들어요!",
            "The apron suits you! Today the two of us are baking festival bread!"),
           ("반죽은 손의 온기로 부푸는 거래요. 우체국장님 손이 따뜻해서 잘 될 거예요.",
            "They say dough rises with the warmth of your hands. Yours are warm, so it'll turn out great."),
           ("…사실 제일 맛있게 먹어 줬으면 하는 사람은 따로 있어요. 지금 제 앞에요.",
            "…Truth is, there's one person I most want to taste it. Right in front of me.")],
          ("제가 제일 먼저 먹을게요.", "I'll be the first to taste it."), ("밀가루가 묻었어요.", "You've got flour on your nose.")),
    HARAM: (112, "bg_library", "EDEN", 541,
            [("문 닫은 도서관은 처음이죠? 오늘은 여기가 우리 둘만의 방이에요.",
              "First time in the library after closing? Tonight it's a room just for us."),
             ("이 시집, 할머님이 제일 좋아하시던 책이에요. 한 구절 읽어 줄게요.",
              "This book of poems was your grandmother's favourite. Let me read you a line."),
             ("'파도는 떠나도 바다는 남는다.' …당신이 이 마을에 남아 줬으면 좋겠어요.",
              "'The waves may leave, but the sea remains.' …I hope you'll stay in this town.")],
            ("계속 읽어 주세요.", "Please keep reading."), ("저도 한 구절 읽을게요.", "Let me read one, too.")),
    TAEO: (113, "bg_harbor_pano", "PEACE", 551,
           [("재킷 멋지네! 오늘은 내가 바다 구경시켜 줄게.", "Nice jacket! Today I'll show you the sea."),
            ("저 멀리 보이는 섬, 어릴 때부터 꼭 가 보고 싶었어. 아직 못 갔지만.",
             "See that island way out there? I've wanted to go since I was a kid. Still haven't."),
            ("언젠가 같이 가자. 네가 옆에 있으면 어떤 폭풍도 안 무서울 것 같아.",
             "Let's go together someday. With you beside me, no storm would scare me.")],
           ("약속해요.", "It's a promise."), ("키를 잡아 봐도 돼요?", "Can I take the wheel?")),
}


def special(char):
    index, bg, bgm, costume, lines, opt_a, opt_b = DATES[char]
    e = Episode(index, "EP_SPECIAL_01_C%d" % char)
    e.tell("축제를 사흘 앞둔 저녁.", "An evening three days before the festival.", bg=(bg, 2, 1.0), bgm=bgm, box=0)
    e.on(char, body=1, face=1, pos=0, eff=2)
    e.say(char, *lines[0], emo=6)
    e.say(char, *lines[1], face=0, body=0)
    e.say(ME, "그랬구나… 이야기해 줘서 고마워요.", "I see… thank you for telling me.", chip=1)
    e.say(char, *lines[2], face=5, body=0, emo=1)
    e.choice(index * 10 + 1,
             [Option(*opt_a, lambda e: e.say(char, "…고마워요. 이 밤을 오래 기억할게요.",
                                             "…Thank you. I'll remember this night for a long time.", face=90, body=1,
                                             emo=1), reward=[reward_favor(char, 10)]),
              Option(*opt_b, lambda e: e.say(char, "하하, 역시 당신이랑 있으면 웃게 돼요.",
                                             "Ha ha, I always end up laughing when I'm with you.", face=1, body=1,
                                             emo=6), reward=[reward_favor(char, 5)])])
    e.off()
    e.show("date_c%d_1" % char, eff=2, dur=1.5)
    e.tell("그날의 하늘은 유난히 맑았다.", "The sky that day was unusually clear.", sfx="HEART")
    e.tell("이 장면을 오래도록 잊지 못할 것 같았다.", "I knew I wouldn't forget this moment for a long time.", bgm="1")
    return e


def critical_02(with_hanbok):
    index, file, group = (105, "EP_CRITICAL_02", 1051) if with_hanbok else (106, "EP_CRITICAL_02_PLAIN", 1061)
    e = Episode(index, file)
    e.tell("등불 축제의 밤. 수백 개의 등불이 바다 위로 떠올랐다.",
           "The night of the Lantern Festival. Hundreds of lanterns rose over the sea.",
           bg=("bg_festival_night", 2, 1.5), bgm="ROMANCE", sfx="ZAWAZAWA")
    if with_hanbok:
        e.on(ME, body=11, face=1, pos=0, eff=2)
        e.say(ME, "한복 입길 잘했다. 할머니도 축제 때마다 이 옷을 입으셨대.",
              "I'm glad I wore the hanbok. Grandma wore one every festival, too.", emo=6)
        e.off()
        e.on(DOYUN, body=0, face=5, pos=1, eff=2)
        e.say(DOYUN, "…예뻐요. 등불보다 더.", "…You look lovely. More than the lanterns.", emo=1)
    else:
        e.on(DOYUN, body=1, face=1, pos=1, eff=2)
        e.say(DOYUN, "축제는 처음이죠? 등불 하나 띄워 봐요.", "Your first festival, right? Float a lantern.")
    e.off()
    e.show("il_letter", kind=1, eff=8, dur=0.8)
    e.tell("등불 아래에 마지막 편지가 매달려 있었다.", "The last letter hung beneath a lantern.", sfx="PAPER")
    e.say(SENDER, "[i]오늘 밤, 등대의 불은 영원히 꺼질 거예요. 지켜 줄 사람이 떠난다면.[/i]",
          "[i]Tonight the lighthouse light will go out for good, if the one who keeps it leaves.[/i]", box=0)
    e.hide()
    e.on(DOYUN, body=2, face=2, pos=0)
    e.say(DOYUN, "…사실 본사에서 연락이 왔어요. 등대를 자동으로 바꾸고, 저는 다른 곳으로 가래요.",
          "…Actually, head office called. They're automating the lighthouse and sending me somewhere else.",
          bgm="SAD")
    e.say(DOYUN, "오늘 밤 마지막 배로 떠나야 해요.", "I'm supposed to leave on tonight's last ferry.", face=91, body=2)

    def stop_him(e):
        e.say(ME, "가지 마요. 이 마을에는… 나한테는 도윤 씨가 필요해요.",
              "Don't go. This town needs you… I need you.", chip=1, face=2, body=2)
        e.say(DOYUN, "…그 말, 계속 기다리고 있었어요.", "…I've been waiting to hear that.", face=90, body=1, emo=1, bgm="ROMANCE")
        e.off()
        e.tell("도윤은 배에 오르지 않았다. 등대의 불은 그날 밤에도, 그다음 밤에도 꺼지지 않았다.",
               "Doyun didn't board the ferry. The light burned that night, and every night after.",
               bg=("bg_lighthouse_ext", 2, 1.0), fx=("fx_custom_sparkle", 28, 1.5))
        e.tell("편지가 알려 준 미래는, 이번에는 바뀌었다.", "This time, the future the letter foretold had changed.",
               esc=1, bgm="1")

    def let_him_go(e):
        e.say(ME, "…도윤 씨가 정한 길이라면, 응원할게요.", "…If that's your path, I'll cheer you on.", chip=1)
        e.say(DOYUN, "고마워요. 등대를… 부탁해요.", "Thank you. Please… look after the lighthouse.", face=91, body=2)
        e.off()
        e.tell("마지막 배가 떠났다. 자정이 되자 등대의 불이 조용히 꺼졌다.",
               "The last ferry left. At midnight, the light went quietly dark.", bg=("bg_lighthouse_ext", 1, 2.0),
               bgm="1")
        e.tell("편지는 또 한 번 옳았다.", "The letter had been right once again.", esc=2, box=2)

    e.choice(group, [Option("도윤을 붙잡는다", "Ask Doyun to stay", stop_him, reward=[reward_favor(DOYUN, 10)]),
                     Option("도윤을 보내 준다", "Let Doyun go", let_him_go)])
    return e


def episodes():
    return [critical_01(), main_03()] + [special(c) for c in (DOYUN, IAN, HARAM, TAEO)] + \
        [critical_02(True), critical_02(False)]
