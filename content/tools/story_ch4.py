"""Chapter 4 (the endings) and the side stories: memories and gift stories."""

from story_dsl import Episode

ME, DOYUN, IAN, HARAM, TAEO, SENDER, GRANDMA, KID, SEOA = 1, 2, 3, 4, 5, 6, 7, 8, 9


def ending_normal():
    e = Episode(120, "EP_ENDING_NORMAL")
    e.tell("축제가 끝나고, 마을에는 다시 평범한 아침이 찾아왔다.",
           "The festival ended, and ordinary mornings returned to the town.", bg=("bg_postoffice_day", 2, 1.0),
           bgm="PEACE", sfx="BELL")
    e.on(ME, body=1, face=1, pos=0)
    e.say(ME, "보낸 사람은 끝내 찾지 못했지만… 괜찮아.", "I never did find the sender… but that's all right.")
    e.say(ME, "이 마을 사람들의 편지를 전하는 게, 이제 내 일이니까.",
          "Delivering this town's letters is my job now.", face=90, body=1)
    e.off()
    e.show("ending_normal", eff=2, dur=1.5)
    e.tell("나는 할머니에게 답장을 썼다. '할머니, 저 여기서 잘 지내요.'",
           "I wrote Grandma a reply. 'Grandma, I'm doing well here.'", sfx="PAPER")
    e.tell("— 노멀 엔딩: 바닷가 우체국 —", "— Normal Ending: The Post Office by the Sea —", box=2, bgm="1")
    return e


ENDINGS = {
    DOYUN: (121, "bg_lighthouse_top", "ROMANCE",
            [("매일 밤 불을 켤 때마다 생각했어요. 이 불빛이 당신 창문에 닿았으면 좋겠다고.",
              "Every night when I lit the lamp, I hoped its light would reach your window."),
             ("이제는 옆에서 같이 켜 줄래요? 평생.", "Will you light it with me from now on? For good.")],
            "— 도윤 엔딩: 꺼지지 않는 불빛 —", "— Doyun Ending: The Light That Never Goes Out —"),
    IAN: (122, "bg_bakery", "ROMANCE_MOOD",
          [("새 빵 이름을 정했어요. '우체국장의 아침'. 당신을 생각하면서 만들었거든요.",
            "I named my new bread 'The Postmaster's Morning'. I baked it thinking of you."),
           ("매일 아침 제일 먼저 맛봐 줄래요? 제 옆에서요.", "Will you taste it first every morning? Right here beside me?")],
          "— 이안 엔딩: 갓 구운 아침 —", "— Ian Ending: Freshly Baked Mornings —"),
    HARAM: (123, "bg_library", "EDEN",
            [("책에는 끝이 있지만, 우리 이야기는 끝나지 않았으면 해요.",
              "Books have endings, but I hope our story never does."),
             ("다음 장은… 당신이랑 같이 쓰고 싶어요.", "I want to write the next chapter… with you.")],
            "— 하람 엔딩: 다음 장 —", "— Haram Ending: The Next Chapter —"),
    TAEO: (124, "bg_harbor_pano", "GENERAL_ALT",
           [("약속했던 섬, 드디어 가 보자. 배는 준비됐어.", "That island we promised to visit — let's finally go. The ship's ready."),
            ("항해사 자리는 비워 뒀어. 네 자리야.", "I kept the first mate's seat empty. It's yours.")],
           "— 태오 엔딩: 함께 가는 바다 —", "— Taeo Ending: The Sea We Sail Together —"),
}


def ending_char(char):
    index, bg, bgm, lines, title_ko, title_en = ENDINGS[char]
    e = Episode(index, "EP_ENDING_C%d" % char)
    e.tell("축제가 끝난 다음 날.", "The day after the festival.", bg=(bg, 2, 1.0), bgm=bgm, box=0)
    e.on(char, body=0, face=5, pos=0, eff=2)
    e.say(char, *lines[0], emo=1)
    e.say(ME, "…네. 좋아요.", "…Yes. I'd love to.", chip=1)
    e.say(char, *lines[1], face=90, body=1, emo=1)
    e.off()
    e.show("ending_c%d" % char, eff=3, dur=1.5)
    e.tell("편지 한 통에서 시작된 이야기는, 이렇게 새로운 시작이 되었다.",
           "A story that began with one letter became a new beginning.", sfx="HEART")
    e.tell(title_ko, title_en, box=2, bgm="1")
    return e


def ending_hidden():
    e = Episode(125, "EP_ENDING_HIDDEN")
    e.tell("축제 다음 날 새벽, 우체국 문 앞에 누군가 서 있었다.",
           "At dawn after the festival, someone was standing at the post office door.",
           bg=("bg_postoffice_day", 2, 1.5), bgm="SOI", sfx="BELL")
    e.on(SENDER, body=0, face=92, pos=0, eff=2, dur=1.5, silent=True)
    e.say(SENDER, "네 사람 모두가 당신 곁에 있네요. 그럼 이제, 제 일도 끝났어요.",
          "All four of them are by your side. Then my work is done.")
    e.on(SENDER, body=11, face=1, pos=0, eff=2, dur=1.0)
    e.say(SEOA, "저는 민서아. 옥 선생님 밑에서 일하던 부국장이었어요.",
          "I'm Min Seoa. I was the assistant postmaster under Grandma Ok.", chip=6)
    e.say(SEOA, "선생님은 떠나기 전에, 손녀가 이 마을과 친해질 수 있게 편지를 미리 써 두셨어요.",
          "Before she passed, she wrote these letters so her granddaughter could grow close to this town.",
          face=2, body=12, chip=6)
    e.say(SEOA, "마을의 모든 날씨와 축제와 사람들을 다 알고 계셨으니까요.",
          "She knew every storm, every festival and every person here.", chip=6)
    e.say(ME, "그럼… 편지를 보낸 건, 할머니였어요?", "Then… the letters were from Grandma?", chip=1)
    e.say(SEOA, "이게 마지막 편지예요. 당신 앞으로요.", "Here is the last one. Addressed to you.", face=1, body=11, chip=6)
    e.off()
    e.on(DOYUN, body=1, face=1, pos=1, eff=2)
    e.say(DOYUN, "…우리도 같이 읽어도 될까요?", "…May we read it with you?", sfx="DOOR_SLOW")
    e.off()
    e.show("ending_hidden", eff=2, dur=2.0)
    e.say(GRANDMA, "[i]사랑하는 우리 손녀. 네 곁에 이렇게 좋은 사람들이 있으니, 할머니는 이제 안심이다.[/i]",
          "[i]My dear granddaughter. With such good people around you, I can rest easy now.[/i]", box=0,
          bgm="CLIMAX")
    e.tell("우리는 다 함께 등대에 올라, 아침 바다에 할머니의 편지를 읽어 주었다.",
           "Together we climbed the lighthouse and read Grandma's letter to the morning sea.",
           fx=("fx_custom_sparkle", 28, 1.5))
    e.tell("— 히든 엔딩: 보낸 이의 이름 —", "— Hidden Ending: The Sender's Name —", box=2, bgm="1")
    return e


MEMORIES = [
    (130, DOYUN, "EP_MEMORY_C2_1", "bg_lighthouse_ext",
     [("열 살 때, 폭풍 속에서 길을 잃었어요. 누군가 손전등을 흔들며 해변을 달려왔죠.",
       "When I was ten, I got lost in a storm. Someone ran along the beach waving a flashlight."),
      ("옥 할머님이었어요. 그날부터 저는 등대지기가 되기로 했어요.",
       "It was Grandma Ok. From that day on, I wanted to become the lighthouse keeper.")]),
    (134, DOYUN, "EP_MEMORY_C2_2", "bg_lighthouse_top",
     [("처음 혼자 불을 켠 밤, 할머님이 도시락을 싸 오셨어요.",
       "The first night I lit the lamp on my own, your grandmother brought me a packed dinner."),
      ("'불을 지키는 사람도 누군가 지켜 줘야 한다'고 하셨죠.",
       "She said, 'Someone has to look after the one who keeps the light.'")]),
    (131, IAN, "EP_MEMORY_C3_1", "bg_bakery",
     [("빵집을 처음 열던 날, 손님이 한 명도 없었어요.", "On the day I opened the bakery, not a single customer came."),
      ("저녁 무렵 옥 할머님이 오셔서 남은 빵을 전부 사 가셨어요. 우체국 사람들 나눠 준다고.",
       "Toward evening, Grandma Ok came and bought every loaf left. 'For the post office,' she said.")]),
    (132, HARAM, "EP_MEMORY_C4_1", "bg_library",
     [("할머님은 매주 시집을 빌려 가시면서, 책 사이에 쪽지를 끼워 두셨어요.",
       "Every week your grandmother borrowed a book of poems and left a note between the pages."),
      ("'오늘도 좋은 하루.' 그 쪽지들, 전부 모아 두었어요.", "'Have a good day.' I kept every one of those notes.")]),
    (133, TAEO, "EP_MEMORY_C5_1", "bg_harbor_pano",
     [("선장이 되고 첫 항해에서 엔진이 멈췄어. 다들 나를 못 믿었지.",
       "On my first voyage as captain, the engine died. Nobody trusted me after that."),
      ("옥 할머니만 매일 내 배를 탔어. '선장을 믿는 게 승객의 일'이라면서.",
       "Only Grandma Ok rode my ferry every day. 'Trusting the captain is a passenger's job,' she said.")]),
]


def memory(index, char, file, bg, lines):
    e = Episode(index, file)
    e.tell("— 추억 —", "— A Memory —", box=2, bg=(bg, 2, 1.0), bgm="SAD")  # fades in from black
    e.on(char, body=0, face=0, pos=0, eff=2)
    e.say(char, *lines[0])
    e.say(char, *lines[1], face=90, body=1)
    e.say(ME, "할머니다운 이야기네요.", "That sounds just like Grandma.", chip=1)
    e.say(char, "그래서 당신을 처음 봤을 때, 왠지 반가웠어요.", "That's why, when I first met you, it felt like seeing an old friend.",
          face=1, body=1, emo=1, bgm="1")
    return e


GIFTS = [
    (140, DOYUN, "EP_GIFT_C2", "bg_lighthouse_top", ("망원경이요? …저 멀리 배까지 다 보여요.", "A telescope? …I can see every ship out there."),
     ("같이 봐요. 저기, 당신 우체국 지붕도 보여요.", "Look with me. There — I can even see your post office roof.")),
    (141, IAN, "EP_GIFT_C3", "bg_bakery", ("들꽃 꿀! 이걸로 꿀빵을 구우면 대박이겠다!", "Wildflower honey! Honey buns with this will be a hit!"),
     ("첫 번째 꿀빵은 무조건 당신 거예요.", "The very first honey bun is yours, no matter what.")),
    (142, HARAM, "EP_GIFT_C4", "bg_library", ("초판 시집… 어디서 구했어요? 평생 찾던 책이에요.", "A first edition… where did you find it? I've searched for it all my life."),
     ("첫 장에 당신 이름을 적어도 될까요? 이 책을 준 사람으로.", "May I write your name on the first page? As the one who gave it to me.")),
    (143, TAEO, "EP_GIFT_C5", "bg_harbor_pano", ("병 속의 배라니! 돛까지 진짜 같잖아.", "A ship in a bottle! Even the sails look real."),
     ("조타실에 놓아둘게. 항해할 때마다 네 생각 나게.", "I'll keep it in the wheelhouse. So I think of you on every voyage.")),
]


def gift(index, char, file, bg, first, second):
    e = Episode(index, file)
    e.tell("선물을 건네자, 눈이 동그래졌다.", "When I handed over the gift, their eyes went wide.", bg=(bg, 2, 1.0),
           bgm="ROMANCE_MOOD", sfx="BAG")
    e.on(char, body=2, face=4, pos=0, eff=2)
    e.say(char, *first, emo=4)
    e.say(char, *second, face=5, body=0, emo=1)
    e.tell("작은 선물 하나에 하루가 따뜻해졌다.", "One small gift made the whole day warmer.", bgm="1")
    return e


def episodes():
    return [ending_normal()] + [ending_char(c) for c in (DOYUN, IAN, HARAM, TAEO)] + [ending_hidden()] + \
        [memory(*m) for m in MEMORIES] + [gift(*g) for g in GIFTS]
